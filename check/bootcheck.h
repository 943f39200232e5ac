#pragma once

#include "check/cartridgecontents.h"
#include "check/imagecopies.h"
#include "check/keyresult.h"
#include "core/menuos/osimagelayout.h"
#include "sim/boot.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The check before burning: switch a C64 on with the image in the cartridge (in the simulator), look at
// the menu, press keys and see which bank's program lands at $0801 (or, moved, at its load address).

// How far a running check has come: a long --run-time keeps each boot going for minutes.
struct BootCheckProgress {
    int boots = 0;        // the boots known so far: the one without a key, then one for each key
    int bootsDone = 0;
    quint64 cycles = 0;   // C64 cycles that all the boots have run so far, side by side
};

struct BootCheck {
    QByteArray image;
    QString imageName;
    OsVariant variant = OsVariant::Vardo28;
    QString identification;            // how the variant was found, for the report
    kelpasim::CartridgeMode mode = kelpasim::CartridgeMode::Counting;
    std::optional<QList<int>> keys;    // none given: every bank's configured key
    QList<ExpectedProgram> expectations;
    quint32 seed = 0;                  // 0: a fresh seed for each boot
    // The user's own C64 ROMs: the real KERNAL and BASIC boot the image, and each started program runs
    // on for `runCycles`; none: the simulator's stand-ins, which stop at the start.
    std::shared_ptr<const kelpasim::C64Roms> roms;
    QStringList romDescriptions;       // what the ROMs are, for the report
    quint64 runCycles = kelpasim::defaultRunSeconds * kelpasim::palCyclesPerSecond;
    // Told how far the check has come, a few times a second and whenever a boot ends; called from a
    // thread of the check's own, one call at a time, the last one (all boots done) before runBootCheck
    // returns. None: the boots run unwatched.
    std::function<void(const BootCheckProgress &)> progress;
};

// An expected program, booted with its bank's key.
enum class ProgramOutcome {
    BankHasNoKey,       // the bank's key byte is 0x00, which never matches
    KeyOfEarlierBank,   // the bank's key is also `winner`'s, which the menu compares first
    NothingStarted,     // the boot with its key started no program: `ending` says why
    TooLong,            // longer than the RAM from $0801 that the menu's copy fills
    Differs,            // a byte at $0801 on (moved: at its load address) is not the program's: `landing` says where
    OtherBasicStartChoice, // the program lies at $0801 as the other choice stores it: `basicStartInImage`
    MoveStartMissed,    // stored with the move start, which did not jump to its start address: `landing.move`
    Hidden,             // in RAM byte for byte, but a bank shows over its bytes from $8000 on: `landing.hidden`
    Landed,             // byte for byte at $0801 (moved: at its load address, the CPU at its start address)
};

struct ProgramResult {
    int bank = 0;
    QString name;
    qsizetype length = 0;
    std::optional<int> code;          // the key pressed for it; none on Lumo
    std::optional<int> winner;        // KeyOfEarlierBank
    ProgramOutcome outcome = ProgramOutcome::BankHasNoKey;
    VerdictWeight weight = VerdictWeight::Failure;
    BootEnding ending;
    Landing landing;
    std::optional<int> startedBank;   // whose bytes lie at $0801 once a program started
    std::optional<BasicStartResult> basicStart;   // landed, and stored with the BASIC start
    bool basicStartInImage = false;   // OtherBasicStartChoice: the image holds it with the BASIC start, not without
};

// What a bank's key starts, for the banks whose key a user may press: a bank of fill bytes, the middle
// of a program, none of the expected ones, or (another bank's equal key winning) nothing at all.
enum class BankKeyOutcome {
    StartsFillOnly,           // note
    StartsMiddleOfProgram,    // warning: BASIC cannot run the rest of a program
    StartsNoExpectedProgram,  // warning (with expected programs only)
    LosesToEarlierBankFill,   // note: an equal key of a bank compared first wins; this bank holds fill only
    LosesToEarlierBank,       // failure: the bank cannot be started (without expected programs only)
};

struct BankKeyResult {
    int bank = 0;
    int code = 0;
    BankKeyOutcome outcome = BankKeyOutcome::StartsFillOnly;
    VerdictWeight weight = VerdictWeight::Note;
    std::optional<int> winner;     // LosesToEarlierBank…: the bank that the menu finds first
    std::optional<int> program;    // StartsMiddleOfProgram: the expected program (index in `programs`)
};

// One verdict of a check, by the part of the result that holds it.
enum class CheckPart {
    ImageSize,       // the image is shorter than the cartridge
    Copy,            // copies[index]: a later copy of a repeated image
    Menu,
    KeyStart,        // keys[index]
    RunAfterStart,   // keys[index].run
    Program,         // programs[index]
    BasicStart,      // programs[index].basicStart
    BasicMemory,     // programs[index].basicStart: BASIC's memory ends at a bank that shows at $8000 (a note)
    BankKey,         // bankKeys[index]
};

struct CheckLocation {
    CheckPart part = CheckPart::ImageSize;
    int index = 0;
    bool operator==(const CheckLocation &) const = default;
};

struct BootCheckResult {
    QString imageName;
    QString identification;
    OsVariant variant = OsVariant::Vardo28;
    qsizetype imageSize = 0;
    qsizetype cartridgeSize = 0;        // what a cartridge image of the variant has
    kelpasim::CartridgeMode mode = kelpasim::CartridgeMode::Counting;
    quint32 seed = 0;                   // the one every boot used: the same seed repeats the run
    bool realRoms = false;              // the user's C64 ROMs ran, not the stand-ins
    quint64 runCycles = 0;              // real ROMs: how long each program ran after its start
    QStringList romDescriptions;

    bool imageCutShort = false;         // a failure: shorter than `cartridgeSize`
    int copyCount = 1;                  // the cartridge written this many times back to back
    qsizetype copySize = 0;             // the bytes of one copy
    QList<CopyResult> copies;           // copies 2 to `copyCount`, each compared with the first
    MenuResult menu;                    // NotShown: nothing else was checked
    QList<int> banksWithoutKey;         // key byte 0x00: the menu cannot start them (every bank's key pressed only)
    QList<KeyResult> keys;              // in the order pressed; Lumo: its start without a key
    QList<ProgramResult> programs;      // one per expected program, in the order given
    QList<BankKeyResult> bankKeys;      // in bank order

    int checks = 0;                     // verdicts that passed or failed; notes and warnings are none
    int failures = 0;
    std::optional<CheckLocation> firstFailure;

    bool passed() const { return failures == 0; }
    VerdictWeight weightAt(CheckLocation at) const;
};

// Every verdict of a result in the order the check made them: the image and its copies, the menu, each
// key and its run, each expected program and its BASIC start, each bank's key.
QList<CheckLocation> verdictsInOrder(const BootCheckResult &result);

// Boots the image as `check` says, the keys side by side on threads of their own; the same seed gives
// the same result.
BootCheckResult runBootCheck(const BootCheck &check);
