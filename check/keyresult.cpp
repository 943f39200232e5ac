#include "check/keyresult.h"

#include "check/imagecopies.h"
#include "check/startedbank.h"
#include "core/cartridge/bankafterstart.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/cartridgefindings.h"
#include "core/cartridge/movestart.h"

#include <algorithm>

namespace {

KeyOutcome keyOutcome(const KeyStart &start)
{
    if (!start.started())
        return start.ignored() ? KeyOutcome::KeyIgnored : KeyOutcome::NothingStarted;
    if (!start.startedBank)
        return KeyOutcome::NoBankAtBasicStart;
    return start.startedBank == start.chosenBank ? KeyOutcome::BankStarted : KeyOutcome::OtherBankStarted;
}

// Whether the bank a start began holds no program, so that what BASIC makes of its bytes is no
// program's fault. With every program of the cartridge known (the window's list), a bank that none of
// them covers; else (an image file's check, told only what to expect) a bank of fill bytes that a key
// started. Lumo's start without a key is the cartridge's only one: its bank 0 must hold a program.
bool startsNoProgram(const CartridgeContents &cartridge, const KeyStart &start, int bank,
                     const std::optional<ProgramInBank> &program)
{
    if (cartridge.everyProgram)
        return !program;
    return start.code && holdsFillOnly(cartridge.image, cartridge.layout(), bank);
}

RunAfterStart runAfterStart(const kelpasim::BootResult &boot, bool noProgram)
{
    const kelpasim::ProgramRun &run = boot.afterStart;
    RunAfterStart after;
    after.cycles = run.cycles;
    after.address = run.address;
    after.area = QString::fromStdString(run.area);
    after.waitingForKey = run.askingForKey;
    after.message = QString::fromStdString(run.message);
    after.screen = run.screen;
    after.frame = run.frame;
    const VerdictWeight stopped = noProgram ? VerdictWeight::Note : VerdictWeight::Failure;
    // A program whose lines the relink breaks never runs as after LOAD and RUN, however long the C64 goes
    // on: on the user's ROMs it may still be "running" inside the relink.
    if (!boot.relinkFailure.empty()) {
        after.outcome = RunOutcome::RelinkFailed;
        after.message = QString::fromStdString(boot.relinkFailure);
        after.weight = stopped;
        return after;
    }
    switch (run.outcome) {
    case kelpasim::AfterStart::NotRun:
        break;
    case kelpasim::AfterStart::Running:
        after.outcome = RunOutcome::StillRunning;
        break;
    case kelpasim::AfterStart::Ended:
        // READY. as after RUN: a program that is done. Where no program lies, BASIC found none to run.
        after.outcome = RunOutcome::Ended;
        after.weight = noProgram ? VerdictWeight::Note : VerdictWeight::Pass;
        break;
    case kelpasim::AfterStart::BasicError:
        after.outcome = RunOutcome::BasicError;
        after.basicError = run.basicError;
        if (run.errorLine)
            after.basicErrorLine = *run.errorLine;
        after.weight = stopped;
        break;
    case kelpasim::AfterStart::Crashed:
        after.outcome = RunOutcome::Crashed;
        after.weight = stopped;
        break;
    }
    return after;
}

} // namespace

BootEnding bootEnding(const kelpasim::BootResult &boot)
{
    return BootEnding{ boot.end, QString::fromStdString(boot.message), boot.cycles };
}

MenuResult menuResult(const KeyStart &withoutKey, const OsImageLayout &layout)
{
    const kelpasim::BootResult &boot = withoutKey.boot;
    MenuResult menu;
    menu.ending = bootEnding(boot);
    menu.finalScreen = boot.finalScreen;
    menu.finalFrame = boot.finalFrame;
    if (!layout.hasMenu()) {
        menu.outcome = MenuOutcome::NoMenu;
        menu.weight = VerdictWeight::Note;
        return menu;
    }
    if (boot.menuShown) {
        menu.menuScreen = boot.menuScreen;
        menu.menuFrame = boot.menuFrame;
    }
    if (boot.menuShown && boot.end == kelpasim::BootEnd::WaitingForKey) {
        menu.outcome = MenuOutcome::Shown;
        menu.weight = VerdictWeight::Pass;
    }
    return menu;
}

std::optional<int> bankOfOneCopy(std::optional<std::size_t> shown, const CartridgeContents &cartridge)
{
    if (!shown)
        return std::nullopt;
    // The Kelpa's counter runs on through every copy of a repeated image: a later copy's bank is the
    // first copy's bank of the same number.
    const qsizetype copySize = imageCopies(cartridge.image, cartridge.layout(), cartridge.programs).size;
    const qsizetype copyBanks = std::max<qsizetype>(1, (copySize + BankSize - 1) / BankSize);
    return int(qsizetype(*shown) % copyBanks);
}

std::optional<HiddenBytes> hiddenBytesOf(int address, qsizetype length, std::optional<int> bankShown)
{
    const std::optional<AddressRange> window = bytesInCartridgeWindow(address, length);
    if (!bankShown || !window)
        return std::nullopt;
    return HiddenBytes{ window->first, window->last, *bankShown };
}

namespace {

// RAM from `address` against the first `length` bytes of `program` (all of them that RAM holds there).
Landing landingAt(const std::vector<uint8_t> &ram, int address, const QByteArray &program, qsizetype length,
                  std::optional<int> bankShown)
{
    Landing landing;
    landing.loadAddress = address;
    landing.length = program.size();
    landing.difference = firstDifference(ram, program, 0, std::min(length, qsizetype(ram.size()) - address), address);
    if (landing.difference) {
        landing.found = ram[address + *landing.difference];
        landing.expected = quint8(program[*landing.difference]);
    }
    landing.hidden = hiddenBytesOf(address, program.size(), bankShown);
    return landing;
}

// The move start jumps to the program only once it has moved its bytes from their stored copy at $0801
// to the load address: they are read there and then, through whatever bank shows at $8000 by then (the
// move itself reads the copy with RAM at $8000-$9FFF). Without that jump only the stored copy tells
// what went wrong.
Landing movedLanding(const kelpasim::BootResult &boot, const ExpectedProgram &program, const CartridgeContents &cartridge)
{
    const MoveJump move{ moveStartAddress(program.data),
                         boot.programJump ? std::optional<int>(boot.programJump->target) : std::nullopt };
    Landing landing = landingOf(kelpasim::ramAtStart(boot), program.data);
    if (boot.programJump && landing.fits) {
        const QByteArray own = programInsideMoveStart(program.data);
        landing = landingAt(boot.programJump->ram, *program.movedTo, own, own.size(),
                            bankOfOneCopy(boot.programJump->bankShown, cartridge));
    }
    landing.move = move;
    return landing;
}

} // namespace

Landing landingOf(const std::vector<uint8_t> &ram, const QByteArray &program, std::optional<int> bankShown)
{
    Landing landing = landingAt(ram, BasicStart, program, std::min(program.size(), qsizetype(MenuCopyLength)), bankShown);
    landing.fits = program.size() <= MenuCopyLength;
    return landing;
}

Landing landingAtStart(const kelpasim::BootResult &boot, const ExpectedProgram &program,
                       const CartridgeContents &cartridge)
{
    if (program.movedTo)
        return movedLanding(boot, program, cartridge);
    const std::optional<int> shown = program.basicStartAdded
        ? std::nullopt
        : bankOfOneCopy(boot.bankShownAtStart, cartridge);
    return landingOf(kelpasim::ramAtStart(boot), program.data, shown);
}

bool basicMemoryShort(const BasicStartResult &start)
{
    return start.memoryTop == CartridgeBase;
}

BasicStartResult basicStartOf(const kelpasim::BootResult &boot, const QByteArray &wrapped,
                              const CartridgeContents &cartridge)
{
    BasicStartResult result;
    if (!boot.relinkFailure.empty()) {
        result.outcome = BasicStartOutcome::RelinkFailed;
        result.relinkFailure = QString::fromStdString(boot.relinkFailure);
        return result;
    }
    if (boot.basicProgram) {
        const kelpasim::BasicProgramStart &start = *boot.basicProgram;
        result.cycles = start.cycles;
        result.variablesStart = start.variablesStart;
        result.memoryTop = start.memoryTop;
        if (basicStartHandedOver(start, wrapped)) {
            // BASIC reads its text where it lies, through whatever bank shows at $8000 by then.
            result.hidden = hiddenBytesOf(BasicStart, programInsideBasicStart(wrapped).size(),
                                          bankOfOneCopy(start.bankShown, cartridge));
            result.outcome = result.hidden ? BasicStartOutcome::TextHidden : BasicStartOutcome::HandedOver;
            result.weight = result.hidden ? VerdictWeight::Failure : VerdictWeight::Pass;
            return result;
        }
        result.outcome = BasicStartOutcome::HandedOverWrong;
    }
    // The relink links the lines as LOAD does; where it cannot, the lines at $0801 are not the program's,
    // whatever the start did (an empty line's relink returns, and the run goes on into the wrong link).
    const QList<RelinkProblem> problems = relinkProblems(programInsideBasicStart(wrapped));
    if (!problems.isEmpty()) {
        result.outcome = BasicStartOutcome::RelinkFailed;
        result.relinkProblem = problems.first();
    }
    return result;
}

QString relinkFailureText(const BasicStartResult &start)
{
    if (start.relinkProblem)
        return relinkProblemText(*start.relinkProblem);
    return start.relinkFailure;
}

KeyResult keyResult(const KeyStart &start, const CartridgeContents &cartridge)
{
    const kelpasim::BootResult &boot = start.boot;
    KeyResult result;
    result.code = start.code;
    result.chosenBank = start.chosenBank;
    result.outcome = keyOutcome(start);
    result.weight = result.outcome == KeyOutcome::BankStarted ? VerdictWeight::Pass : VerdictWeight::Failure;
    result.ending = bootEnding(boot);
    result.startedBank = start.startedBank;
    result.startCycles = boot.startCycles;
    result.keyToStartCycles = start.keyToStartCycles();
    result.realRoms = boot.realRoms;
    result.finalScreen = boot.finalScreen;
    result.finalFrame = boot.finalFrame;
    if (start.startedBank) {
        const int bank = *start.startedBank;
        result.program = programInBank(cartridge.programs, cartridge.layout(), bank);
        result.noProgram = startsNoProgram(cartridge, start, bank, result.program);
        if (result.program && result.program->startsThere) {
            const ExpectedProgram &program = cartridge.programs[result.program->index];
            result.landing = landingAtStart(boot, program, cartridge);
            if (program.basicStartAdded)
                result.basicStart = basicStartOf(boot, program.data, cartridge);
        }
    }
    result.run = runAfterStart(boot, result.noProgram);
    return result;
}

KeyResult keyWithoutBank(int code)
{
    KeyResult result;
    result.code = code;
    return result;
}
