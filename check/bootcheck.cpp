/*
 * Boots a cartridge image in the simulator, first without a key and then with keys, and judges
 * what started against the expected programs. CheckRun::run() fills one result part by part: the
 * image and its copies, the menu, the keys, the programs and the banks' keys. Boots are kept by
 * key code, so the program checks reuse those that the key pass ran. Afterwards tally() walks the
 * verdicts in the order of verdictsInOrder() and counts passes and failures.
 */
#include "check/bootcheck.h"

#include "check/checkprogress.h"
#include "check/keystart.h"
#include "check/startedbank.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/programkind.h"
#include "core/menuos/menukeys.h"

#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// A BASIC program as the other choice stores it: with the BASIC start where it is expected without, or
// the other way round. None for a program that only ever lies at $0801 as it is, and for a moved one,
// which BASIC never runs as its text.
std::optional<QByteArray> storedTheOtherWay(const ExpectedProgram &expected)
{
    if (expected.movedTo)
        return std::nullopt;
    if (expected.basicStartAdded)
        return programInsideBasicStart(expected.data);
    if (programKind(expected.data) == ProgramKind::Basic)
        return withBasicStart(expected.data);
    return std::nullopt;
}

// The state of one check. It refers to the BootCheck instead of copying it, so that must outlive
// the run.
class CheckRun {
public:
    explicit CheckRun(const BootCheck &check)
        : check_(check), layout_(osImageLayout(check.variant)),
          contents_{ check.image, check.variant, check.expectations, false }, progress_(check.progress)
    {
    }

    BootCheckResult run();

private:
    const KeyStart &bootWith(std::optional<int> code);
    C64RomRun romRun() const { return C64RomRun{ check_.roms, check_.runCycles, {} }; }
    void bootAhead(const QList<int> &codes);
    QList<int> keysToPress();
    ProgramResult checkExpectation(const ExpectedProgram &expected);
    QList<BankKeyResult> keysAgainstExpectations() const;
    QList<BankKeyResult> fillBanksAndEqualKeys() const;

    const BootCheck &check_;
    const OsImageLayout &layout_;
    const CartridgeContents contents_;
    BootCheckResult result_;
    QMap<int, KeyStart> boots_;   // by key code; -1 without a key
    CheckProgress progress_;
    quint32 seed_ = 0;   // the same for every boot, so that a run can be repeated exactly
};

// Runs the boot for a key on the first request and answers later ones from boots_. On a cartridge
// without a menu, the menu verdict, the key verdict and the programs all ask for slot -1, so it
// boots once.
const KeyStart &CheckRun::bootWith(std::optional<int> code)
{
    const int slot = code.value_or(-1);
    auto found = boots_.find(slot);
    if (found == boots_.end()) {
        progress_.bootsAdded(1);
        found = boots_.insert(slot, startWithKey(check_.image, check_.variant, check_.mode, code, seed_, romRun(),
                                                 progress_.watch()));
        progress_.bootDone();
    }
    return *found;
}

// The boots of `codes` side by side: each key's boot is a C64 of its own, and a program that hangs
// takes each of them to the cycle limit, 17 times 60 million cycles for a Vardo 2.16 image.
void CheckRun::bootAhead(const QList<int> &codes)
{
    // Codes already booted or listed twice are dropped, so that each boot is run and counted once:
    // 65, 66, 65 with nothing booted yet gives two boots.
    QList<int> missing;
    for (int code : codes) {
        if (!boots_.contains(code) && !missing.contains(code))
            missing << code;
    }
    // Sized before the threads start, so that no element moves: each worker writes only to the
    // elements whose index it drew, which needs no lock.
    std::vector<KeyStart> results(std::size_t(missing.size()));
    std::atomic<qsizetype> next = 0;
    progress_.bootsAdded(int(missing.size()));
    const auto work = [&]() {
        // The atomic counter hands each index to one worker. A worker that finishes early draws
        // the next index, so one long boot does not hold up the others.
        for (qsizetype index = next++; index < missing.size(); index = next++) {
            results[std::size_t(index)] = startWithKey(check_.image, check_.variant, check_.mode, missing[index], seed_,
                                                       romRun(), progress_.watch());
            progress_.bootDone();
        }
    };
    // hardware_concurrency() may return 0, hence the lower bound of 1. The calling thread works
    // too: 17 keys on 8 cores start 7 threads besides it. With nothing missing, no thread starts
    // and work() returns at once.
    const qsizetype threads = std::min<qsizetype>(missing.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (qsizetype i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    // The map is filled only after every worker has been joined, since QMap does not allow writes
    // from several threads.
    for (qsizetype index = 0; index < missing.size(); ++index)
        boots_.insert(missing[index], std::move(results[std::size_t(index)]));
}

// Keys given with the check are returned as they are, repeats included. Otherwise equal keys are
// pressed once: banks with the key bytes 65, 0, 65, 66 give the keys 65 and 66, and bank 1 is
// noted as having none.
QList<int> CheckRun::keysToPress()
{
    if (check_.keys)
        return *check_.keys;
    QList<int> keys;
    for (int bank = 0; bank < layout_.bankCount; ++bank) {
        const int code = keyByteOf(check_.image, layout_, bank);
        if (code == 0)
            result_.banksWithoutKey << bank;
        else if (!keys.contains(code))
            keys << code;
    }
    return keys;
}

// Tests one expected program step by step and returns at the first test that fails, since the
// later ones build on it. The result's weight starts as Failure, so the early returns need not set
// it; only a program that gets through to the end is set to Pass.
ProgramResult CheckRun::checkExpectation(const ExpectedProgram &expected)
{
    ProgramResult program;
    program.bank = expected.bank;
    program.name = expected.name;
    program.length = expected.data.size();
    // Without a menu the code stays empty, which makes bootWith() below return the boot without a
    // key.
    if (layout_.hasMenu()) {
        program.code = keyByteOf(check_.image, layout_, expected.bank);
        if (*program.code == 0) {
            program.outcome = ProgramOutcome::BankHasNoKey;
            return program;
        }
        const std::optional<int> winner = bankForKey(check_.image, layout_, *program.code);
        // An empty winner is unequal to any bank number, so a key that finds no bank ends here
        // too.
        if (winner != expected.bank) {
            program.outcome = ProgramOutcome::KeyOfEarlierBank;
            program.winner = winner;
            return program;
        }
    }
    // Usually this boot has been run by bootAhead(). If the caller's own key list left this key
    // out, it is booted now.
    const KeyStart &start = bootWith(program.code);
    if (!start.started()) {
        program.outcome = ProgramOutcome::NothingStarted;
        program.ending = bootEnding(start.boot);
        return program;
    }
    const std::vector<uint8_t> &ram = kelpasim::ramAtStart(start.boot);
    program.startedBank = bankAtBasicStart(ram, check_.image, layout_, expected.bank);
    program.landing = landingAtStart(start.boot, expected, contents_);
    // The length is tested before the bytes, so that a program that does not fit is reported as
    // too long and not as differing.
    if (!program.landing.fits) {
        program.outcome = ProgramOutcome::TooLong;
        return program;
    }
    if (program.landing.difference) {
        program.outcome = ProgramOutcome::Differs;
        // Only a program that differs is compared with its other form. If there is no other form,
        // or that differs too, the outcome stays Differs.
        if (const std::optional<QByteArray> other = storedTheOtherWay(expected); other && !landingOf(ram, *other).difference) {
            program.outcome = ProgramOutcome::OtherBasicStartChoice;
            // The image holds the opposite of what was expected: a program expected without the
            // BASIC start was found with it, which gives true.
            program.basicStartInImage = !expected.basicStartAdded;
        }
        return program;
    }
    if (program.landing.move && !program.landing.move->startReached()) {
        program.outcome = ProgramOutcome::MoveStartMissed;
        return program;
    }
    if (program.landing.hidden) {
        program.outcome = ProgramOutcome::Hidden;
        return program;
    }
    program.outcome = ProgramOutcome::Landed;
    program.weight = VerdictWeight::Pass;
    // The BASIC start must hand the program itself to BASIC as LOAD and RUN leave it: at $0801, the start
    // of variables right behind it.
    if (expected.basicStartAdded)
        program.basicStart = basicStartOf(start.boot, expected.data, contents_);
    return program;
}

// With the programs expected, each key should start one of them. A key that starts the rest of an
// expected program starts it in its middle, which BASIC cannot run; the boots themselves pass, so this
// is a warning, as when the cartridge is built. A bank whose equal key loses is checked with the
// expectations.
QList<BankKeyResult> CheckRun::keysAgainstExpectations() const
{
    QList<BankKeyResult> banks;
    for (int bank = 0; bank < layout_.bankCount; ++bank) {
        const int code = keyByteOf(check_.image, layout_, bank);
        // A bank that its own key does not start has nothing to report here.
        if (bankForKey(check_.image, layout_, code) != bank)
            continue;
        const std::optional<ProgramInBank> program = programInBank(check_.expectations, layout_, bank);
        if (program && program->startsThere)
            continue;
        BankKeyResult found;
        found.bank = bank;
        found.code = code;
        // The programs are asked before the fill bytes: a bank in the middle of a program may hold
        // nothing but zeros and still belong to it.
        if (program) {
            found.outcome = BankKeyOutcome::StartsMiddleOfProgram;
            found.weight = VerdictWeight::Warning;
            found.program = program->index;
        } else if (holdsFillOnly(check_.image, layout_, bank)) {
            found.outcome = BankKeyOutcome::StartsFillOnly;
        } else {
            found.outcome = BankKeyOutcome::StartsNoExpectedProgram;
            found.weight = VerdictWeight::Warning;
        }
        banks << found;
    }
    return banks;
}

// Without expectations only the image tells what a bank holds: a bank of fill bytes holds no program.
QList<BankKeyResult> CheckRun::fillBanksAndEqualKeys() const
{
    QList<BankKeyResult> banks;
    for (int bank = 0; bank < layout_.bankCount; ++bank) {
        const int code = keyByteOf(check_.image, layout_, bank);
        const std::optional<int> winner = bankForKey(check_.image, layout_, code);
        if (!winner)
            continue;
        const bool fillOnly = holdsFillOnly(check_.image, layout_, bank);
        BankKeyResult found;
        found.bank = bank;
        found.code = code;
        // A bank that wins its own key and holds more than fill is as it should be and gets no
        // entry.
        if (*winner == bank) {
            if (!fillOnly)
                continue;
            found.outcome = BankKeyOutcome::StartsFillOnly;
        } else {
            found.winner = winner;
            // If banks 0 and 3 both have the key 65 and bank 0 is found, bank 3 gets the entry
            // with winner 0. It is a failure if bank 3 holds data, which no key can then start,
            // and a note if it holds only fill.
            found.outcome = fillOnly ? BankKeyOutcome::LosesToEarlierBankFill : BankKeyOutcome::LosesToEarlierBank;
            found.weight = fillOnly ? VerdictWeight::Note : VerdictWeight::Failure;
        }
        banks << found;
    }
    return banks;
}

BootCheckResult CheckRun::run()
{
    seed_ = check_.seed;
    // Zero stands for "no seed given", so a zero from the generator is drawn again. The seed must
    // be settled before the first boot, and the result records it so that the run can be repeated.
    while (seed_ == 0)
        seed_ = QRandomGenerator::system()->generate();
    result_.imageName = check_.imageName;
    result_.identification = check_.identification;
    result_.variant = check_.variant;
    result_.imageSize = check_.image.size();
    result_.cartridgeSize = layout_.cartridgeSize();
    result_.mode = check_.mode;
    result_.seed = seed_;
    result_.realRoms = bool(check_.roms);
    result_.runCycles = check_.runCycles;
    result_.romDescriptions = check_.romDescriptions;
    result_.imageCutShort = check_.image.size() < layout_.cartridgeSize();
    const ImageCopies copies = imageCopies(check_.image, layout_, check_.expectations);
    result_.copyCount = copies.count;
    result_.copySize = copies.size;
    result_.copies = copies.later;

    // This boot comes first because the rest depends on it: if the menu is not shown, the result
    // returns with its key, program and bank lists empty.
    result_.menu = menuResult(bootWith(std::nullopt), layout_);
    if (result_.menu.outcome == MenuOutcome::NotShown)
        return result_;
    if (layout_.hasMenu()) {
        const QList<int> keys = keysToPress();
        QList<int> starting;
        // A key that no bank answers is not booted; it gets its verdict from keyWithoutBank().
        for (int code : keys) {
            if (bankForKey(check_.image, layout_, code))
                starting << code;
        }
        bootAhead(starting);
        // The results are read back in the order of `keys`, whichever thread finished first. The
        // loop takes all keys, not only the starting ones, so that those without a bank keep their
        // place.
        for (int code : keys)
            result_.keys << (starting.contains(code) ? keyResult(bootWith(code), contents_) : keyWithoutBank(code));
    } else {
        result_.keys << keyResult(bootWith(std::nullopt), contents_);
    }
    for (const ExpectedProgram &expected : check_.expectations)
        result_.programs << checkExpectation(expected);
    if (layout_.hasMenu())
        result_.bankKeys = check_.expectations.isEmpty() ? fillBanksAndEqualKeys() : keysAgainstExpectations();
    return result_;
}

// Notes and warnings change neither counter, so a result with warnings can still pass. As the
// verdicts come in order, the first failure met is the one to keep.
void tally(BootCheckResult &result)
{
    for (const CheckLocation &at : verdictsInOrder(result)) {
        const VerdictWeight weight = result.weightAt(at);
        if (weight == VerdictWeight::Pass || weight == VerdictWeight::Failure)
            ++result.checks;
        if (weight == VerdictWeight::Failure) {
            ++result.failures;
            if (!result.firstFailure)
                result.firstFailure = at;
        }
    }
}

} // namespace

// The index must fit the list that the part names, and BasicStart needs a program that has that
// result, as it is read unchecked. Locations from verdictsInOrder() of the same, unchanged result
// meet both conditions.
VerdictWeight BootCheckResult::weightAt(CheckLocation at) const
{
    switch (at.part) {
    case CheckPart::ImageSize:
        return imageCutShort ? VerdictWeight::Failure : VerdictWeight::Pass;
    case CheckPart::Copy:
        return copies[at.index].weight;
    case CheckPart::Menu:
        return menu.weight;
    case CheckPart::KeyStart:
        return keys[at.index].weight;
    case CheckPart::RunAfterStart:
        return keys[at.index].run.weight;
    case CheckPart::Program:
        return programs[at.index].weight;
    case CheckPart::BasicStart:
        return programs[at.index].basicStart->weight;
    case CheckPart::BasicMemory:
        return VerdictWeight::Note;
    case CheckPart::BankKey:
        return bankKeys[at.index].weight;
    }
    // Reached only by a value outside the enumeration. As the switch has no default, a compiler
    // can warn about a new part without a case.
    return VerdictWeight::Note;
}

QList<CheckLocation> verdictsInOrder(const BootCheckResult &result)
{
    QList<CheckLocation> verdicts;
    // The size is listed only when it fails, so an image of full length does not add to the passed
    // checks.
    if (result.imageCutShort)
        verdicts << CheckLocation{ CheckPart::ImageSize };
    for (int index = 0; index < result.copies.size(); ++index)
        verdicts << CheckLocation{ CheckPart::Copy, index };
    verdicts << CheckLocation{ CheckPart::Menu };
    for (int index = 0; index < result.keys.size(); ++index) {
        verdicts << CheckLocation{ CheckPart::KeyStart, index };
        // The run follows its own key directly: with two keys, of which only the second has its
        // run checked, the order is KeyStart 0, KeyStart 1, RunAfterStart 1.
        if (result.keys[index].runChecked())
            verdicts << CheckLocation{ CheckPart::RunAfterStart, index };
    }
    for (int index = 0; index < result.programs.size(); ++index) {
        verdicts << CheckLocation{ CheckPart::Program, index };
        if (const std::optional<BasicStartResult> &start = result.programs[index].basicStart) {
            verdicts << CheckLocation{ CheckPart::BasicStart, index };
            if (basicMemoryShort(*start))
                verdicts << CheckLocation{ CheckPart::BasicMemory, index };
        }
    }
    for (int index = 0; index < result.bankKeys.size(); ++index)
        verdicts << CheckLocation{ CheckPart::BankKey, index };
    return verdicts;
}

BootCheckResult runBootCheck(const BootCheck &check)
{
    BootCheckResult result = CheckRun(check).run();
    // Counting waits until the run has returned, because it needs the finished lists.
    tally(result);
    return result;
}
