#pragma once

#include "check/cartridgecontents.h"
#include "check/keystart.h"
#include "core/cartridge/basiclines.h"
#include "sim/boot.h"
#include "sim/screenstate.h"
#include "sim/vicframe.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// What one boot of a cartridge did, as verdicts: which bank a key started, what that bank holds, whether
// the program's bytes lie at $0801 and, on the real ROMs, what the program did after its start. Decided
// here once; the command line's report and the Test boot dialog only put them into words.

enum class VerdictWeight {
    Pass,      // a check that passed
    Note,      // harmless, worth knowing; no check
    Warning,   // the C64 will do something the user likely did not mean; no check
    Failure,   // a check that failed
};

// The PAL C64's clock, to tell boot times in seconds.
inline constexpr double PalCyclesPerSecond = double(kelpasim::palCyclesPerSecond);
inline double palSeconds(quint64 cycles)
{
    return double(cycles) / PalCyclesPerSecond;
}

// How a boot ended when no program started.
struct BootEnding {
    kelpasim::BootEnd end = kelpasim::BootEnd::Error;
    QString message;      // the simulator's: "waiting for a key", "cycle limit reached at $E5CD", an error
    quint64 cycles = 0;   // run in all
};

BootEnding bootEnding(const kelpasim::BootResult &boot);

// The boot without a key: the menu screen, waiting for a key (Lumo has none and starts bank 0 at once).
enum class MenuOutcome {
    NoMenu,     // Lumo
    Shown,      // the menu asks GETIN for a key and waits
    NotShown,   // it never waits for a key: `ending` says why
};

struct MenuResult {
    MenuOutcome outcome = MenuOutcome::NotShown;
    VerdictWeight weight = VerdictWeight::Failure;   // NoMenu: a note, no check
    BootEnding ending;
    std::optional<kelpasim::ScreenState> menuScreen;  // at the first GETIN call of a menu
    kelpasim::ScreenState finalScreen;                // when the boot ended
    std::optional<kelpasim::VicFrame> menuFrame;     // the pictures of the two
    kelpasim::VicFrame finalFrame;
};

MenuResult menuResult(const KeyStart &withoutKey, const OsImageLayout &layout);

// What pressing the key did: which bank's bytes the menu's copy left at $0801.
enum class KeyOutcome {
    NoBankHasKey,        // no key byte of the menu is the code, so no bank can start (the check does not boot it)
    KeyIgnored,          // the menu took the key and waits for another
    NothingStarted,      // the boot ended before BASIC's statement loop: an error, the cycle limit
    NoBankAtBasicStart,  // a program started, but no bank's bytes lie at $0801
    OtherBankStarted,    // another bank's bytes lie at $0801 than the key bytes choose
    BankStarted,         // the bank that the key bytes choose
};

// A program's bytes that lie in RAM where the CPU reads a cartridge bank: from $8000 up to its last byte
// below $A000.
struct HiddenBytes {
    int first = 0;   // C64 addresses
    int last = 0;
    int bank = 0;    // the bank that shows there, by its number in one copy of the image
};

// The bank the CPU reads at $8000-$9FFF at a moment of a boot (the simulator's number in the booted
// image), named as in one copy of the cartridge's image; none where RAM shows there.
std::optional<int> bankOfOneCopy(std::optional<std::size_t> shown, const CartridgeContents &cartridge);

// The bytes of a program of `length` bytes at `address` that a bank showing at $8000 hides.
std::optional<HiddenBytes> hiddenBytesOf(int address, qsizetype length, std::optional<int> bankShown);

// A program stored with the move start: where the start's jump took the CPU once it had moved the program.
struct MoveJump {
    int startAddress = 0;          // where the jump should take it: the program's start address
    std::optional<int> reached;    // where it took it; none: the start never jumped

    bool startReached() const { return reached == startAddress; }
};

// How a program's bytes lie in RAM, as the CPU reads them at their addresses: at $0801 after the menu's
// copy; a moved program's own bytes at their load address once its move start jumped to them.
struct Landing {
    bool fits = true;                      // no longer than the RAM from $0801 below $FF00 that the copy fills
    int loadAddress = BasicStart;          // where the compared bytes lie: $0801, or a moved program's load address
    qsizetype length = 0;                  // the bytes compared there
    std::optional<qsizetype> difference;   // the first byte from `loadAddress` that differs, as far as the copy reaches
    int found = 0;                         // RAM's byte there
    int expected = 0;                      // the program's byte there
    // In RAM as laid out, but under a bank that the CPU reads in their place after the start.
    std::optional<HiddenBytes> hidden;
    // A program stored with the move start. Where the start never jumped, the bytes compared are its
    // stored copy at $0801, as the menu's copy left them.
    std::optional<MoveJump> move;

    int address() const { return int(loadAddress + difference.value_or(0)); }
};

// RAM from $0801 against the program's bytes, and those that `bankShown` hides.
Landing landingOf(const std::vector<uint8_t> &ram, const QByteArray &program, std::optional<int> bankShown = std::nullopt);

// The landing of `program` at the start of `boot`. A program stored with the BASIC start is read where
// no bank shows: its start moves it with $01 = $36 (RAM at $8000-$BFFF), so only RAM counts for it, and
// its BASIC start's result says what BASIC reads. A program stored with the move start is read where
// and when its start jumped to it, through the bank that shows at $8000 then.
Landing landingAtStart(const kelpasim::BootResult &boot, const ExpectedProgram &program,
                       const CartridgeContents &cartridge);

// A program stored with the BASIC start: whether the start handed the program itself to BASIC as LOAD
// and RUN leave it, at $0801 with the start of variables right behind it.
enum class BasicStartOutcome {
    NotHandedOver,    // BASIC's statement loop was not reached a second time
    HandedOverWrong,  // the program or the start of variables is not as LOAD and RUN leave them
    RelinkFailed,     // BASIC's relink, which the start calls as LOAD does, cannot link the program's lines
    TextHidden,       // handed over, but a bank shows over the program's bytes from $8000 on: BASIC reads the bank
    HandedOver,
};

struct BasicStartResult {
    BasicStartOutcome outcome = BasicStartOutcome::NotHandedOver;
    VerdictWeight weight = VerdictWeight::Failure;
    quint64 cycles = 0;       // from reset to BASIC running the program itself
    int variablesStart = 0;   // $2D/$2E, VARTAB
    int memoryTop = 0;        // $37/$38, MEMSIZ: $8000 where the start found a bank there, else $A000
    // TextHidden: the program's bytes from $8000 on, where a bank shows when BASIC runs it.
    std::optional<HiddenBytes> hidden;
    // RelinkFailed: what the simulator saw the relink do, or else the program's line that it cannot link.
    QString relinkFailure;
    std::optional<RelinkProblem> relinkProblem;
};

// Why the relink failed (RelinkFailed), as the simulator or the program's lines tell it.
QString relinkFailureText(const BasicStartResult &start);

// Where a bank shows at $8000, BASIC's top of memory lies there, 8 KB short of LOAD and RUN's: a note.
bool basicMemoryShort(const BasicStartResult &start);

BasicStartResult basicStartOf(const kelpasim::BootResult &boot, const QByteArray &wrapped,
                              const CartridgeContents &cartridge);

// What the program did in the run time after its start, as a C64 user names it: told by BASIC's own path
// (its error routine with an error's number, or READY. without one), not by the text on the screen.
enum class RunOutcome {
    NotRun,        // nothing started, or the stand-ins do not run the program's statements (`message` says why)
    StillRunning,
    Ended,         // READY. without an error, as after RUN: an END, the end of the program, a machine-code
                   // program's return from its SYS
    BasicError,    // BASIC's error routine: `basicError`, `basicErrorLine`, and `message` as BASIC prints it
    Crashed,       // the 6510 stopped at an opcode, or a BRK went into the KERNAL's BRK handler
    RelinkFailed,  // BASIC's relink after the start (a BASIC start's) cannot link the lines: `message`
};

struct RunAfterStart {
    RunOutcome outcome = RunOutcome::NotRun;
    // Still running or ended passes; an error or a crash fails, unless the start began no program
    // (`KeyResult::noProgram`): then whatever BASIC makes of the bank's bytes but running on is a note, as
    // the key itself is.
    VerdictWeight weight = VerdictWeight::Pass;
    quint64 cycles = 0;        // from the start to the end of the run
    int address = 0;           // where the CPU was at the end, or where it crashed
    QString area;              // "RAM", "BASIC ROM", "KERNAL ROM", "the cartridge", ...
    bool waitingForKey = false;
    int basicError = 0;        // BasicError: the number BASIC's error routine was entered with
    std::optional<int> basicErrorLine; // BasicError: the line it stopped in; none in direct mode
    QString message;           // the error line as BASIC prints it ("?SYNTAX  ERROR IN 10"), what stopped the
                               // CPU, what the relink did, or what the stand-ins do not run
    kelpasim::ScreenState screen;  // the program's screen at the end of the run
    kelpasim::VicFrame frame;      // its picture
};

struct KeyResult {
    std::optional<int> code;          // none: the boot without a key (Lumo's start)
    std::optional<int> chosenBank;    // the first key byte equal to the code, in the menu's compare order
    KeyOutcome outcome = KeyOutcome::NoBankHasKey;
    VerdictWeight weight = VerdictWeight::Failure;
    BootEnding ending;                // KeyIgnored, NothingStarted: why nothing started
    std::optional<int> startedBank;   // whose bytes lie at $0801 at the start
    // The expected program in the started bank: the one it starts, or the one whose rest it holds.
    std::optional<ProgramInBank> program;
    bool noProgram = false;           // the started bank holds no program (see keyResult)
    std::optional<Landing> landing;   // the program starting there: its bytes at $0801 (moved: at its load address)
    std::optional<BasicStartResult> basicStart;  // the program starting there, stored with the BASIC start
    quint64 startCycles = 0;          // from reset to BASIC's statement loop
    quint64 keyToStartCycles = 0;     // from the key (Lumo: reset) to the start of the program itself
    bool realRoms = false;
    kelpasim::ScreenState finalScreen; // on the real ROMs the program's screen after the run time; else at the start
                                       // (the run's own is `run.screen`)
    kelpasim::VicFrame finalFrame;     // the picture of `finalScreen`
    RunAfterStart run;

    bool started() const
    {
        return outcome == KeyOutcome::NoBankAtBasicStart || outcome == KeyOutcome::OtherBankStarted
            || outcome == KeyOutcome::BankStarted;
    }
    // The run after the start is a check of its own only after the right bank started.
    bool runChecked() const { return outcome == KeyOutcome::BankStarted && run.outcome != RunOutcome::NotRun; }
};

KeyResult keyResult(const KeyStart &start, const CartridgeContents &cartridge);

// A key that no key byte of the menu has: the check does not boot it.
KeyResult keyWithoutBank(int code);
