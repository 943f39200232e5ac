#include "check/bootcheck.h"

#include "check/clitext.h"
#include "check/keystart.h"
#include "check/printabletext.h"
#include "check/screentext.h"
#include "check/settingvalues.h"
#include "check/startedbank.h"
#include "core/hextext.h"
#include "core/menuos/menuimage.h"
#include "core/menuos/menukeys.h"

#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A bank that holds nothing but one fill byte (0x00 or 0xFF) from where a program would start: no
// program lies there. A bank past the image's end counts as fill.
bool holdsFillOnly(const QByteArray &image, const OsImageLayout &layout, int bank)
{
    const qsizetype start = programStart(layout, bank);
    const QByteArray bytes = image.mid(start, (bank + 1) * qsizetype(BankSize) - start);
    if (bytes.isEmpty())
        return true;
    const char fill = bytes[0];
    return (fill == '\0' || fill == char(0xFF)) && bytes.count(fill) == bytes.size();
}

// The last bank that holds bytes of a program of `length` bytes starting in `bank`.
int lastBankOf(const OsImageLayout &layout, int bank, qsizetype length)
{
    return length > 0 ? int((programStart(layout, bank) + length - 1) / BankSize) : bank;
}

QString bootTime(quint64 cycles)
{
    return cliText("%1 cycles, %2 s on a PAL C64").arg(cycles).arg(double(cycles) / PalCyclesPerSecond, 0, 'f', 3);
}

QString endReason(const kelpasim::BootResult &result)
{
    switch (result.end) {
    case kelpasim::BootEnd::WaitingForKey:
        return cliText("the menu is still waiting for a key");
    case kelpasim::BootEnd::CycleLimit:
        return cliText("no program started within %1").arg(bootTime(result.cycles));
    case kelpasim::BootEnd::Error:
    case kelpasim::BootEnd::ProgramStarted:
        break;
    }
    return QString::fromStdString(result.message);
}

class CheckRun {
public:
    CheckRun(const BootCheck &check, QTextStream &out)
        : check_(check), layout_(osImageLayout(check.variant)), out_(out)
    {
    }

    QString run();

private:
    const kelpasim::BootResult &bootWith(std::optional<int> code);
    C64RomRun romRun() const { return C64RomRun{ check_.roms, check_.runCycles }; }
    void checkRunAfterStart(const QString &what, const kelpasim::BootResult &result, std::optional<int> fillBank = {});
    void bootAhead(const QList<int> &codes);
    void passed(const QString &line) { ++checks_; out_ << line << u'\n'; }
    void failed(const QString &line)
    {
        ++checks_;
        ++failures_;
        if (firstFailure_.isEmpty())
            firstFailure_ = line;
        out_ << cliText("FAILED: ") << line << u'\n';
    }
    bool checkMenu();
    void checkKey(int code);
    void checkExpectation(const ExpectedProgram &expected);
    void checkKeysAgainstExpectations();
    void checkFillBanksAndEqualKeys();
    void checkBasicStart(const ExpectedProgram &expected, const QString &what, const kelpasim::BootResult &result);
    QList<int> keysToPress() const;
    QString keyTitle(std::optional<int> code) const;

    const BootCheck &check_;
    const OsImageLayout &layout_;
    QTextStream &out_;
    QMap<int, kelpasim::BootResult> boots_;   // by key code; -1 without a key
    int checks_ = 0;
    int failures_ = 0;
    QString firstFailure_;
    quint32 seed_ = 0;   // the same for every boot, so that a run can be repeated exactly
};

const kelpasim::BootResult &CheckRun::bootWith(std::optional<int> code)
{
    const int slot = code.value_or(-1);
    auto found = boots_.find(slot);
    if (found == boots_.end())
        found = boots_.insert(slot, startWithKey(check_.image, check_.variant, check_.mode, code, seed_, romRun()).boot);
    return *found;
}

// On the real ROMs: what the program did in the time after its start. Back in BASIC's direct mode
// (an error, END, a BRK) or a crash is a failure, shown with the screen. A key on `fillBank`, a bank of
// fill bytes, starts no program, so what BASIC makes of the fill is a note, as the key itself is.
void CheckRun::checkRunAfterStart(const QString &what, const kelpasim::BootResult &result, std::optional<int> fillBank)
{
    const kelpasim::ProgramRun &run = result.afterStart;
    const QString time = cliText("%1 s").arg(double(run.cycles) / PalCyclesPerSecond, 0, 'f', 2);
    QString failure;
    switch (run.outcome) {
    case kelpasim::AfterStart::Running:
        passed(cliText("%1: the program still runs after %2, at %3 in %4%5")
                   .arg(what, time, hexAddress(run.address), QString::fromStdString(run.area),
                        run.askingForKey ? cliText(", waiting for a key") : QString()));
        return;
    case kelpasim::AfterStart::DirectMode:
        failure = cliText("%1: BASIC is back in direct mode after %2%3")
                      .arg(what, time, run.message.empty() ? QString()
                                                           : QStringLiteral(": ") + QString::fromStdString(run.message));
        break;
    case kelpasim::AfterStart::Crashed:
        failure = cliText("%1: the program crashed after %2: %3").arg(what, time, QString::fromStdString(run.message));
        break;
    case kelpasim::AfterStart::NotRun:
        return;
    }
    if (fillBank) {
        out_ << cliText("note: %1 (bank %2 holds fill bytes only)\n").arg(failure, bankDigit(*fillBank));
        return;
    }
    failed(failure);
    out_ << cliText("The screen %1 after the start:\n").arg(time);
    for (const QString &line : screenLines(result.finalScreen))
        out_ << line << u'\n';
}

// The boots of `codes` side by side: each key's boot is a C64 of its own, and a program that hangs
// takes each of them to the cycle limit, 17 times 60 million cycles for a Vardo 2.16 image.
void CheckRun::bootAhead(const QList<int> &codes)
{
    QList<int> missing;
    for (int code : codes) {
        if (!boots_.contains(code) && !missing.contains(code))
            missing << code;
    }
    std::vector<kelpasim::BootResult> results(std::size_t(missing.size()));
    std::atomic<qsizetype> next = 0;
    const auto work = [&]() {
        for (qsizetype index = next++; index < missing.size(); index = next++)
            results[std::size_t(index)] = startWithKey(check_.image, check_.variant, check_.mode, missing[index], seed_,
                                                       romRun()).boot;
    };
    const qsizetype threads = std::min<qsizetype>(missing.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (qsizetype i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    for (qsizetype index = 0; index < missing.size(); ++index)
        boots_.insert(missing[index], std::move(results[std::size_t(index)]));
}

QString CheckRun::keyTitle(std::optional<int> code) const
{
    return code ? cliText("Key %1").arg(keyCodeTitle(*code)) : cliText("Without a key");
}

bool CheckRun::checkMenu()
{
    const kelpasim::BootResult &result = bootWith(std::nullopt);
    if (!layout_.hasMenu()) {
        out_ << cliText("Lumo shows no menu screen and starts bank 0 at once.\n");
        return true;
    }
    if (!result.menuShown || result.end != kelpasim::BootEnd::WaitingForKey) {
        failed(cliText("the menu does not come up: %1").arg(endReason(result)));
        return false;
    }
    passed(cliText("Menu screen (border %1, background %2), waiting for a key:")
               .arg(colourName(result.menuScreen.border), colourName(result.menuScreen.background)));
    for (const QString &line : screenLines(result.menuScreen))
        out_ << line << u'\n';
    return true;
}

QList<int> CheckRun::keysToPress() const
{
    if (check_.keys)
        return *check_.keys;
    QList<int> keys;
    for (int bank = 0; bank < layout_.bankCount; ++bank) {
        const int code = keyByteOf(check_.image, layout_, bank);
        if (code == 0)
            out_ << cliText("Bank %1 has no key (0x00): the menu cannot start it.\n").arg(bankDigit(bank));
        else if (!keys.contains(code))
            keys << code;
    }
    return keys;
}

void CheckRun::checkKey(int code)
{
    const std::optional<int> expected = bankForKey(check_.image, layout_, code);
    if (!expected) {
        failed(cliText("%1 starts no bank: no key byte of the menu is %2").arg(keyTitle(code), keyCodeWord(code)));
        return;
    }
    const kelpasim::BootResult &result = bootWith(code);
    if (result.end != kelpasim::BootEnd::ProgramStarted) {
        failed(cliText("%1 should start bank %2, but %3").arg(keyTitle(code), bankDigit(*expected), endReason(result)));
        return;
    }
    const std::optional<int> started = bankAtBasicStart(ramAtStart(result), check_.image, layout_, expected);
    if (started != expected) {
        const QString found = started ? cliText("bank %1's bytes are at $0801").arg(bankDigit(*started))
                                      : cliText("no bank's bytes are at $0801");
        failed(cliText("%1 should start bank %2, but %3").arg(keyTitle(code), bankDigit(*expected), found));
        return;
    }
    passed(cliText("%1: bank %2 started after %3").arg(keyTitle(code), bankDigit(*started), bootTime(result.startCycles)));
    checkRunAfterStart(keyTitle(code), result,
                       holdsFillOnly(check_.image, layout_, *started) ? started : std::nullopt);
}

void CheckRun::checkExpectation(const ExpectedProgram &expected)
{
    const QString what = cliText("Bank %1, %2").arg(bankDigit(expected.bank), printable(expected.name));
    std::optional<int> code;
    if (layout_.hasMenu()) {
        code = keyByteOf(check_.image, layout_, expected.bank);
        if (*code == 0) {
            failed(cliText("%1: the bank has no key (0x00), the menu cannot start it").arg(what));
            return;
        }
        const std::optional<int> winner = bankForKey(check_.image, layout_, *code);
        if (winner != expected.bank) {
            failed(cliText("%1: no key starts it: key %2 is also bank %3's, which the menu finds first")
                       .arg(what, keyCodeWord(*code), bankDigit(*winner)));
            return;
        }
    }
    const kelpasim::BootResult &result = bootWith(code);
    if (result.end != kelpasim::BootEnd::ProgramStarted) {
        failed(cliText("%1: %2: %3").arg(what, keyTitle(code), endReason(result)));
        return;
    }
    if (expected.data.size() > MenuCopyLength) {
        failed(cliText("%1: %2 bytes do not fit into the RAM from $0801").arg(what).arg(expected.data.size()));
        return;
    }
    const std::vector<uint8_t> &ram = ramAtStart(result);
    if (const std::optional<qsizetype> at = firstDifference(ram, expected.data, 0, expected.data.size())) {
        const std::optional<int> started = bankAtBasicStart(ram, check_.image, layout_, expected.bank);
        const QString startedText = started ? cliText("bank %1 started").arg(bankDigit(*started))
                                            : cliText("no bank's bytes are at $0801");
        failed(cliText("%1: not at $0801: %2 holds %3 where the program has %4 (%5: %6)")
                   .arg(what, hexAddress(int(BasicStart + *at)), hexByte(ram[BasicStart + *at]),
                        hexByte(quint8(expected.data[*at])), keyTitle(code), startedText));
        return;
    }
    passed(cliText("%1: landed byte for byte at $0801 (%2 bytes)").arg(what).arg(expected.data.size()));
    if (expected.basicStartAdded)
        checkBasicStart(expected, what, result);
}

// The BASIC start must hand the program itself to BASIC as LOAD and RUN leave it: at $0801, the start of
// variables right behind it.
void CheckRun::checkBasicStart(const ExpectedProgram &expected, const QString &what, const kelpasim::BootResult &result)
{
    if (!result.basicProgram) {
        failed(cliText("%1: the BASIC start did not hand the program to BASIC").arg(what));
        return;
    }
    const kelpasim::BasicProgramStart &start = *result.basicProgram;
    if (!basicStartHandedOver(start, expected.data)) {
        failed(cliText("%1: the BASIC start left the program or the start of variables ($2D/$2E = %2) wrong")
                   .arg(what, hexAddress(start.variablesStart)));
        return;
    }
    passed(cliText("%1: BASIC program started as after LOAD and RUN after %2 (variables from %3)")
               .arg(what, bootTime(start.cycles), hexAddress(start.variablesStart)));
}

// With the programs expected, each key should start one of them. A key that starts the rest of an
// expected program starts it in its middle, which BASIC cannot run; the boots themselves pass, so this
// is a warning, as when the cartridge is built.
void CheckRun::checkKeysAgainstExpectations()
{
    for (int bank = 0; bank < layout_.bankCount; ++bank) {
        const int code = keyByteOf(check_.image, layout_, bank);
        if (bankForKey(check_.image, layout_, code) != bank)
            continue;  // no key, or another bank's equal key wins: checked with the expectations
        const auto startsHere = [&](const ExpectedProgram &e) { return e.bank == bank; };
        if (std::any_of(check_.expectations.cbegin(), check_.expectations.cend(), startsHere))
            continue;
        const QString key = cliText("Key %1 (bank %2)").arg(keyWord(code), bankDigit(bank));
        const auto inside = std::find_if(check_.expectations.cbegin(), check_.expectations.cend(),
                                         [&](const ExpectedProgram &e) {
                                             return e.bank < bank && bank <= lastBankOf(layout_, e.bank, e.data.size());
                                         });
        if (inside != check_.expectations.cend())
            out_ << cliText("warning: %1 starts in the middle of %2\n").arg(key, QFileInfo(inside->name).fileName());
        else if (holdsFillOnly(check_.image, layout_, bank))
            out_ << cliText("note: %1 starts a bank of fill bytes only\n").arg(key);
        else
            out_ << cliText("warning: %1 starts none of the expected programs\n").arg(key);
    }
}

// Without expectations only the image tells what a bank holds: a bank of fill bytes holds no program.
void CheckRun::checkFillBanksAndEqualKeys()
{
    for (int bank = 0; bank < layout_.bankCount; ++bank) {
        const int code = keyByteOf(check_.image, layout_, bank);
        const std::optional<int> winner = bankForKey(check_.image, layout_, code);
        if (!winner)
            continue;
        const bool fillOnly = holdsFillOnly(check_.image, layout_, bank);
        if (*winner == bank) {
            if (fillOnly)
                out_ << cliText("note: Key %1 (bank %2) starts a bank of fill bytes only\n").arg(keyWord(code), bankDigit(bank));
            continue;
        }
        const QString equal = cliText("Key %1 of bank %2 is also bank %3's, which the menu finds first")
                                  .arg(keyWord(code), bankDigit(bank), bankDigit(*winner));
        if (fillOnly)
            out_ << cliText("note: %1; bank %2 holds fill bytes only\n").arg(equal, bankDigit(bank));
        else
            failed(cliText("%1: bank %2 cannot be started").arg(equal, bankDigit(bank)));
    }
}

QString CheckRun::run()
{
    seed_ = check_.seed;
    while (seed_ == 0)
        seed_ = QRandomGenerator::system()->generate();
    const char *modeText = check_.mode == kelpasim::CartridgeMode::Counting
        ? "Kelpa cartridge, one bank further on each write to $DE00"
        : "Magic Desk cartridge, bank selected by the value written to $DE00";
    out_ << cliText("%1: %2, %3 bytes (%4)\n")
                .arg(printable(check_.imageName), check_.identification)
                .arg(check_.image.size())
                .arg(cliText(modeText));
    if (check_.roms) {
        out_ << cliText("On the C64's own ROMs, each program run for %1 s after its start (the VIC-II's bad lines "
                        "and sprites are not modelled: cycles are the CPU's own):\n")
                    .arg(double(check_.runCycles) / PalCyclesPerSecond, 0, 'f', 2);
        for (const QString &line : check_.romDescriptions)
            out_ << QStringLiteral("  ") << line << u'\n';
    }
    if (check_.image.size() < layout_.cartridgeSize())
        failed(cliText("the image is %1 bytes, a %2 cartridge image %3 bytes")
                   .arg(check_.image.size())
                   .arg(osVariantTitle(check_.variant))
                   .arg(layout_.cartridgeSize()));

    if (checkMenu()) {
        if (layout_.hasMenu()) {
            const QList<int> keys = keysToPress();
            QList<int> starting;
            for (int code : keys) {
                if (bankForKey(check_.image, layout_, code))
                    starting << code;
            }
            bootAhead(starting);
            for (int code : keys)
                checkKey(code);
        } else {
            const kelpasim::BootResult &result = bootWith(std::nullopt);
            if (result.end == kelpasim::BootEnd::ProgramStarted && bankCopied(ramAtStart(result), check_.image, layout_, 0)) {
                passed(cliText("Bank 0 started after %1").arg(bootTime(result.startCycles)));
                checkRunAfterStart(cliText("Bank 0"), result);
            } else
                failed(cliText("bank 0 should start, but %1").arg(result.end == kelpasim::BootEnd::ProgramStarted
                                                                       ? cliText("its bytes are not at $0801")
                                                                       : endReason(result)));
        }
        for (const ExpectedProgram &expected : check_.expectations)
            checkExpectation(expected);
        if (layout_.hasMenu()) {
            if (check_.expectations.isEmpty())
                checkFillBanksAndEqualKeys();
            else
                checkKeysAgainstExpectations();
        }
    }

    out_ << cliText("Seed %1 (--seed %1 repeats this run).\n").arg(seed_);
    if (failures_ == 0)
        out_ << cliText("All %1 checks passed.\n").arg(checks_);
    else
        out_ << cliText("%1 of %2 checks FAILED.\n").arg(failures_).arg(checks_);
    out_.flush();
    return firstFailure_;
}

} // namespace

QString runBootCheck(const BootCheck &check, QTextStream &out)
{
    return CheckRun(check, out).run();
}
