/*
 * Turns a finished boot check result into the text of a report. verdictsInOrder supplies the
 * locations to report, sentenceAt picks the sentence builder for each by its part, and
 * weightPrefix puts the verdict's weight in front. A full report adds a header, screens, the seed
 * and the totals, while a quiet one keeps to warnings and failures. firstFailureText goes through
 * the same sentenceAt, so its sentence reads as in the report, without the prefix. The builders
 * dereference optional fields according to the outcome, so each outcome must come with the fields
 * its sentence names.
 */
#include "cli/bootcheckreport.h"

#include "check/printabletext.h"
#include "check/screentext.h"
#include "cli/commandline.h"
#include "core/cartridge/cartridgefindings.h"
#include "core/clitext.h"
#include "core/hextext.h"
#include "core/menuos/menukeys.h"
#include "core/project/settingvalues.h"

#include <QFileInfo>

namespace {

QString bootTime(quint64 cycles)
{
    return cliText("%1 cycles, %2 s on a PAL C64").arg(cycles).arg(palSeconds(cycles), 0, 'f', 3);
}

// How long a program ran after its start.
QString runTime(const RunAfterStart &run)
{
    return cliText("%1 s").arg(palSeconds(run.cycles), 0, 'f', 2);
}

// Gives the reason as a clause that other sentences end with, hence no capital and no full stop in
// the texts written here. An error brings its own message. ProgramStarted has no wording here
// either and gives whatever message the ending carries.
QString endReason(const BootEnding &ending)
{
    switch (ending.end) {
    case kelpasim::BootEnd::WaitingForKey:
        return cliText("the menu is still waiting for a key");
    case kelpasim::BootEnd::CycleLimit:
        return cliText("no program started within %1").arg(bootTime(ending.cycles));
    case kelpasim::BootEnd::Error:
    case kelpasim::BootEnd::ProgramStarted:
        break;
    }
    return ending.message;
}

QString keyTitle(std::optional<int> code)
{
    return code ? cliText("Key %1").arg(keyCodeTitle(*code)) : cliText("Without a key");
}

QString imageSizeSentence(const BootCheckResult &result)
{
    return cliText("the image is %1 bytes, a %2 cartridge image %3 bytes")
        .arg(result.imageSize)
        .arg(osVariantTitle(result.variant))
        .arg(result.cartridgeSize);
}

// The text for a differing copy starts in lower case so that it reads on behind a prefix such as
// "FAILED: "; the one for an equal copy is a sentence of its own.
QString copySentence(const BootCheckResult &result, const CopyResult &copy)
{
    const QString which = cliText("%1 of %2 (from offset %3)").arg(copy.number).arg(result.copyCount).arg(copy.offset);
    // `difference` is tested for presence, not for its value: a difference at offset 0 is still a
    // difference.
    if (copy.difference)
        return cliText("copy %1 differs from the first at offset %2").arg(which).arg(*copy.difference);
    return cliText("Copy %1 is the same as the first, byte for byte").arg(which);
}

// The machine and the cartridge mode that a screen of the report comes from.
QString machineAndMode(const BootCheckResult &result)
{
    return cliText("%1, %2").arg(result.realRoms ? cliText("the C64's own KERNAL and BASIC") : cliText("the simulator's stand-ins"),
                                 result.mode == kelpasim::CartridgeMode::Counting ? cliText("Kelpa counter mode")
                                                                                  : cliText("Magic Desk value mode"));
}

// menuScreen must be set when the outcome is Shown. That sentence ends in a colon because
// printBootCheckReport prints the screen right below it.
QString menuSentence(const BootCheckResult &result)
{
    const MenuResult &menu = result.menu;
    switch (menu.outcome) {
    case MenuOutcome::NoMenu:
        return cliText("Lumo shows no menu screen and starts bank 0 at once.");
    case MenuOutcome::Shown:
        return cliText("Menu screen (border %1, background %2), waiting for a key (%3):")
            .arg(colourName(menu.menuScreen->border), colourName(menu.menuScreen->background), machineAndMode(result));
    case MenuOutcome::NotShown:
        break;
    }
    return cliText("the menu does not come up: %1").arg(endReason(menu.ending));
}

// Lumo's start without a key: bank 0, the only one it starts.
QString lumoStartSentence(const KeyResult &start)
{
    if (start.outcome == KeyOutcome::BankStarted)
        return cliText("Bank 0 started after %1").arg(bootTime(start.startCycles));
    // Two failures meet here: a program started but bank 0's bytes are not in place, or nothing
    // started and the ending tells why.
    return cliText("bank 0 should start, but %1")
        .arg(start.started() ? cliText("its bytes are not at $0801") : endReason(start.ending));
}

QString keyStartSentence(const KeyResult &key)
{
    // A result without a code is Lumo's start. It has to leave here, since the cases below
    // dereference `code`.
    if (!key.code)
        return lumoStartSentence(key);
    const QString title = keyTitle(key.code);
    // A key that no bank has may come without a chosen bank. The fallback 0 only keeps this line
    // valid then, as the sentence for NoBankHasKey does not use `chosen`.
    const QString chosen = bankDigit(key.chosenBank.value_or(0));
    switch (key.outcome) {
    case KeyOutcome::NoBankHasKey:
        return cliText("%1 starts no bank: no key byte of the menu is %2").arg(title, keyCodeWord(*key.code));
    // Both outcomes share one sentence; endReason supplies what differs, such as a menu still
    // waiting or the cycle limit reached.
    case KeyOutcome::KeyIgnored:
    case KeyOutcome::NothingStarted:
        return cliText("%1 should start bank %2, but %3").arg(title, chosen, endReason(key.ending));
    case KeyOutcome::OtherBankStarted:
        // startedBank must be set for this outcome and for BankStarted, but not for
        // NoBankAtBasicStart, whose text names no started bank.
        return cliText("%1 should start bank %2, but %3")
            .arg(title, chosen, cliText("bank %1's bytes are at $0801").arg(bankDigit(*key.startedBank)));
    case KeyOutcome::NoBankAtBasicStart:
        return cliText("%1 should start bank %2, but %3").arg(title, chosen, cliText("no bank's bytes are at $0801"));
    case KeyOutcome::BankStarted:
        break;
    }
    return cliText("%1: bank %2 started after %3").arg(title, bankDigit(*key.startedBank), bootTime(key.startCycles));
}

// Cases that break fill `sentence` and may get the remark about fill bytes at the end;
// StillRunning returns at once and never gets it. NotRun leaves the sentence empty.
QString runSentence(const KeyResult &key)
{
    const RunAfterStart &run = key.run;
    const QString what = key.code ? keyTitle(key.code) : cliText("Bank 0");
    const QString time = runTime(run);
    QString sentence;
    switch (run.outcome) {
    case RunOutcome::StillRunning:
        // All five texts go into one arg call, which replaces the markers in a single pass, so a
        // percent sign inside an inserted text is not taken for a marker.
        return cliText("%1: the program still runs after %2, at %3 in %4%5")
            .arg(what, time, hexAddress(run.address), run.area, run.waitingForKey ? cliText(", waiting for a key") : QString());
    case RunOutcome::Ended:
        sentence = cliText("%1: the program ended at READY after %2, as after RUN").arg(what, time);
        break;
    case RunOutcome::BasicError:
        sentence = cliText("%1: the program stopped with a BASIC error after %2: %3").arg(what, time, run.message);
        break;
    case RunOutcome::Crashed:
        sentence = cliText("%1: the program crashed after %2: %3 in %4").arg(what, time, run.message, run.area);
        break;
    case RunOutcome::RelinkFailed:
        // A failed relink is told without a run time, unlike the other outcomes that have a
        // sentence.
        sentence = cliText("%1: BASIC's relink breaks the program: %2").arg(what, run.message);
        break;
    case RunOutcome::NotRun:
        break;
    }
    // The remark explains why a bad end carries so little weight: a crash in a bank without a
    // program is told as a note with "holds fill bytes only" behind it. With any other weight the
    // sentence stays as it is.
    if (key.noProgram && run.weight == VerdictWeight::Note)
        return cliText("%1 (bank %2 holds fill bytes only)").arg(sentence, bankDigit(*key.startedBank));
    return sentence;
}

QString programTitle(const ProgramResult &program)
{
    // The name passes through printable, so an ESC in it appears as \x1B and does not reach the
    // terminal.
    return cliText("Bank %1, %2").arg(bankDigit(program.bank), printable(program.name));
}

QString hiddenSentence(const HiddenBytes &hidden, const ProgramResult &program)
{
    // The directory is cut off before the name is escaped, so the sentence shows the bare file
    // name, while programTitle shows the name as it is stored.
    return hiddenBytesText(hidden.first, hidden.last, printable(QFileInfo(program.name).fileName()), hidden.bank);
}

// The outcomes that break off early need few fields: BankHasNoKey uses no code at all,
// KeyOfEarlierBank needs both `code` and `winner`. From Differs on, the sentences mostly draw on
// `landing`.
QString programSentence(const ProgramResult &program)
{
    const QString what = programTitle(program);
    switch (program.outcome) {
    case ProgramOutcome::BankHasNoKey:
        return cliText("%1: the bank has no key (0x00), the menu cannot start it").arg(what);
    case ProgramOutcome::KeyOfEarlierBank:
        return cliText("%1: no key starts it: key %2 is also bank %3's, which the menu finds first")
            .arg(what, keyCodeWord(*program.code), bankDigit(*program.winner));
    case ProgramOutcome::NothingStarted:
        return cliText("%1: %2: %3").arg(what, keyTitle(program.code), endReason(program.ending));
    case ProgramOutcome::TooLong:
        return cliText("%1: %2 bytes do not fit into the RAM from $0801").arg(what).arg(program.length);
    // Names the load address first and then the exact address that differs, with the byte found
    // and the byte expected there. The started bank comes last, which helps to tell a wrong bank
    // from a damaged copy.
    case ProgramOutcome::Differs: {
        const QString started = program.startedBank ? cliText("bank %1 started").arg(bankDigit(*program.startedBank))
                                                    : cliText("no bank's bytes are at $0801");
        return cliText("%1: not at %2: %3 holds %4 where the program has %5 (%6: %7)")
            .arg(what, hexAddress(program.landing.loadAddress), hexAddress(program.landing.address()),
                 hexByte(program.landing.found), hexByte(program.landing.expected), keyTitle(program.code), started);
    }
    case ProgramOutcome::MoveStartMissed: {
        const MoveJump &move = *program.landing.move;
        // An empty `reached` means the jump was never seen. Otherwise it holds the address jumped
        // to: with a start address of $C000 and a jump to $C003, both appear in the sentence
        // below.
        if (!move.reached)
            return cliText("%1: its move start never jumped to the start address %2").arg(what, hexAddress(move.startAddress));
        return cliText("%1: its move start jumped to %2, not to the start address %3")
            .arg(what, hexAddress(*move.reached), hexAddress(move.startAddress));
    }
    case ProgramOutcome::OtherBasicStartChoice:
        // The choice is between whole sentences, not fragments, and both have the single marker
        // %1, so one arg call serves either.
        return (program.basicStartInImage
                    ? cliText("%1: the image holds the program with the BASIC start, but --basic keep expects it "
                              "without: --basic keep|wrap must match the build")
                    : cliText("%1: the image holds the program without the BASIC start, but --basic wrap (the "
                              "default) expects it with one: --basic keep|wrap must match the build"))
            .arg(what);
    case ProgramOutcome::Hidden:
        return cliText("%1: %2").arg(what, hiddenSentence(*program.landing.hidden, program));
    case ProgramOutcome::Landed:
        break;
    }
    const Landing &landing = program.landing;
    // A program behind a move start is also told by its start address, which may differ from the
    // address it was loaded to.
    if (landing.move)
        return cliText("%1: landed byte for byte at %2 (%3 bytes), started at %4")
            .arg(what, hexAddress(landing.loadAddress))
            .arg(landing.length)
            .arg(hexAddress(landing.move->startAddress));
    return cliText("%1: landed byte for byte at %2 (%3 bytes)").arg(what, hexAddress(landing.loadAddress)).arg(landing.length);
}

// `basicStart` must be set: it is dereferenced before the outcome is looked at, so this may be
// called only for a program that has such a result.
QString basicStartSentence(const ProgramResult &program)
{
    const QString what = programTitle(program);
    const BasicStartResult &start = *program.basicStart;
    switch (start.outcome) {
    case BasicStartOutcome::NotHandedOver:
        return cliText("%1: the BASIC start did not hand the program to BASIC").arg(what);
    case BasicStartOutcome::HandedOverWrong:
        return cliText("%1: the BASIC start left the program or the start of variables ($2D/$2E = %2) wrong")
            .arg(what, hexAddress(start.variablesStart));
    case BasicStartOutcome::RelinkFailed:
        return cliText("%1: BASIC's relink, which the BASIC start calls as LOAD does, breaks the program: %2")
            .arg(what, relinkFailureText(start));
    case BasicStartOutcome::TextHidden:
        return cliText("%1: %2").arg(what, hiddenSentence(*start.hidden, program));
    case BasicStartOutcome::HandedOver:
        break;
    }
    // BASIC's memory short of LOAD and RUN's follows as a note of its own.
    const char *sentence = basicMemoryShort(start)
        ? QT_TRANSLATE_NOOP("kelpabuild-cli", "%1: BASIC program started after %2 (variables from %3)")
        : QT_TRANSLATE_NOOP("kelpabuild-cli", "%1: BASIC program started as after LOAD and RUN after %2 (variables from %3)");
    // cliText gets a variable here, which Qt's lupdate cannot collect. The literals are therefore
    // marked with QT_TRANSLATE_NOOP where they are chosen, and both must keep the same three
    // markers.
    return cliText(sentence).arg(what, bootTime(start.cycles), hexAddress(start.variablesStart));
}

QString bankKeySentence(const BootCheckResult &result, const BankKeyResult &bank)
{
    const QString key = cliText("Key %1 (bank %2)").arg(keyWord(bank.code), bankDigit(bank.bank));
    // A lambda, because `winner` may be dereferenced only for the two outcomes in which an earlier
    // bank has the same key; building the text up front would read it for the others too.
    const auto equalKey = [&]() {
        return cliText("Key %1 of bank %2 is also bank %3's, which the menu finds first")
            .arg(keyWord(bank.code), bankDigit(bank.bank), bankDigit(*bank.winner));
    };
    switch (bank.outcome) {
    case BankKeyOutcome::StartsFillOnly:
        return cliText("%1 starts a bank of fill bytes only").arg(key);
    case BankKeyOutcome::StartsMiddleOfProgram:
        return cliText("%1 starts in the middle of %2").arg(key, QFileInfo(result.programs[*bank.program].name).fileName());
    case BankKeyOutcome::StartsNoExpectedProgram:
        return cliText("%1 starts none of the expected programs").arg(key);
    case BankKeyOutcome::LosesToEarlierBankFill:
        return cliText("%1; bank %2 holds fill bytes only").arg(equalKey(), bankDigit(bank.bank));
    case BankKeyOutcome::LosesToEarlierBank:
        break;
    }
    // Reached for LosesToEarlierBank: unlike the fill case above, the sentence adds that the bank
    // cannot be started.
    return cliText("%1: bank %2 cannot be started").arg(equalKey(), bankDigit(bank.bank));
}

// The part decides which list `index` counts in: copies for Copy, keys for KeyStart and
// RunAfterStart, bankKeys for BankKey, and programs for Program, BasicStart and BasicMemory. Index
// 2 with KeyStart and with RunAfterStart thus means the same key, told once for its start and once
// for its run. ImageSize and Menu ignore the index. A new part needs a case here, or it falls
// through to bankKeys.
QString sentenceAt(const BootCheckResult &result, CheckLocation at)
{
    switch (at.part) {
    case CheckPart::ImageSize:
        return imageSizeSentence(result);
    case CheckPart::Copy:
        return copySentence(result, result.copies[at.index]);
    case CheckPart::Menu:
        return menuSentence(result);
    case CheckPart::KeyStart:
        return keyStartSentence(result.keys[at.index]);
    case CheckPart::RunAfterStart:
        return runSentence(result.keys[at.index]);
    case CheckPart::Program:
        return programSentence(result.programs[at.index]);
    case CheckPart::BasicStart:
        return basicStartSentence(result.programs[at.index]);
    case CheckPart::BasicMemory:
        return cliText("%1: %2").arg(programTitle(result.programs[at.index]), basicMemoryNoteText());
    case CheckPart::BankKey:
        break;
    }
    return bankKeySentence(result, result.bankKeys[at.index]);
}

// The blank after the colon belongs to the prefix, so a passed check, whose prefix is empty,
// starts at the left margin.
QString weightPrefix(VerdictWeight weight)
{
    switch (weight) {
    case VerdictWeight::Failure:
        return cliText("FAILED: ");
    case VerdictWeight::Warning:
        return cliText("warning: ");
    case VerdictWeight::Note:
        return cliText("note: ");
    case VerdictWeight::Pass:
        break;
    }
    return QString();
}

void printScreen(const kelpasim::ScreenState &screen, QTextStream &out)
{
    for (const QString &line : screenLines(screen))
        out << line << u'\n';
}

void printHeader(const BootCheckResult &result, QTextStream &out)
{
    const char *modeText = result.mode == kelpasim::CartridgeMode::Counting
        ? "Kelpa cartridge, one bank further on each write to $DE00"
        : "Magic Desk cartridge, bank selected by the value written to $DE00";
    out << cliText("%1: %2, %3 bytes (%4)\n")
               .arg(printable(result.imageName), result.identification)
               .arg(result.imageSize)
               .arg(cliText(modeText));
    if (result.realRoms) {
        out << cliText("On the C64's own ROMs, each program run for %1 s after its start (the VIC-II's bad lines "
                       "and sprites are not modelled: cycles are the CPU's own):\n")
                   .arg(palSeconds(result.runCycles), 0, 'f', 2);
        for (const QString &line : result.romDescriptions)
            out << QStringLiteral("  ") << line << u'\n';
    }
}

} // namespace

void printBootCheckReport(const BootCheckResult &result, QTextStream &out)
{
    if (quiet()) {
        // The warnings and failures alone, each on its line; the failure that ends the run follows it.
        for (const CheckLocation &at : verdictsInOrder(result)) {
            const VerdictWeight weight = result.weightAt(at);
            if (weight == VerdictWeight::Failure || weight == VerdictWeight::Warning)
                out << weightPrefix(weight) << sentenceAt(result, at) << u'\n';
        }
        // QTextStream buffers its output; the flush puts these lines out before a failure text
        // that is written after the return.
        out.flush();
        return;
    }
    printHeader(result, out);
    for (const CheckLocation &at : verdictsInOrder(result)) {
        const VerdictWeight weight = result.weightAt(at);
        // Lumo's lack of a menu is a plain fact of the variant, said without a "note: ".
        const bool plain = at.part == CheckPart::Menu && result.menu.outcome == MenuOutcome::NoMenu;
        out << (plain ? QString() : weightPrefix(weight)) << sentenceAt(result, at) << u'\n';
        // The screen has to follow its sentence directly, as that ends in a colon. Banks without a
        // key are listed only when the menu was shown.
        if (at.part == CheckPart::Menu && result.menu.outcome == MenuOutcome::Shown) {
            printScreen(*result.menu.menuScreen, out);
            for (int bank : result.banksWithoutKey)
                out << cliText("Bank %1 has no key (0x00): the menu cannot start it.\n").arg(bankDigit(bank));
        }
        // Only a failed run shows its screen; warnings and notes keep to their sentence. `index`
        // counts in `keys` here, as it does in sentenceAt.
        if (at.part == CheckPart::RunAfterStart && weight == VerdictWeight::Failure) {
            const KeyResult &key = result.keys[at.index];
            out << cliText("The screen %1 after the start (%2):\n").arg(runTime(key.run), machineAndMode(result));
            printScreen(key.run.screen, out);
        }
    }
    // One arg call replaces both %1 markers: seed 42 gives "Seed 42 (--seed 42 repeats this run)."
    out << cliText("Seed %1 (--seed %1 repeats this run).\n").arg(result.seed);
    if (result.passed())
        out << cliText("All %1 checks passed.\n").arg(result.checks);
    else
        out << cliText("%1 of %2 checks FAILED.\n").arg(result.failures).arg(result.checks);
    out.flush();
}

// Returns the bare sentence without prefix or line break, and an empty string when no check
// failed.
QString firstFailureText(const BootCheckResult &result)
{
    return result.firstFailure ? sentenceAt(result, *result.firstFailure) : QString();
}
