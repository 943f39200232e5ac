#pragma once

#include "sim/bootwatch.h"
#include "sim/c64roms.h"
#include "sim/cartridge.h"
#include "sim/screenstate.h"
#include "sim/vicframe.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelpasim {

// The PAL C64's clock: cycles per second of C64 time.
inline constexpr uint64_t palCyclesPerSecond = 985248;
// How long a program runs after its start on the real ROMs unless told otherwise.
inline constexpr uint64_t defaultRunSeconds = 3;

// A key the user presses: the PETSCII code that GETIN returns for it, pressed once `frame`
// 1/60 s frames have passed since reset.
struct KeyPress
{
    int frame = 0;
    uint8_t code = 0;
};

struct BootOptions
{
    CartridgeMode mode = CartridgeMode::Counting;
    std::vector<KeyPress> keys;
    // C64 cycles from power-on after which a boot whose program has not started ends with CycleLimit. The
    // clock never passes it: the step in which it falls (an instruction, an interrupt's entry, a stand-in's
    // ROM routine) is the last, and the boot's cycles are then the limit. A started program runs
    // `runCycles` on top.
    uint64_t cycleLimit = 60'000'000;
    uint32_t seed = 0; // 0: a fresh random seed each run for everything the C64 leaves undefined
    // With the stand-ins: how long a program whose first line is "SYS n" may run from its start until it
    // hands a BASIC program to BASIC's statement loop (a BASIC start); past it the run ends, still running.
    uint64_t sysRunCycles = 3'000'000;
    // When the user presses RESTORE, in cycles from reset: one NMI (see RestoreKey). 0: never.
    uint64_t restoreCycle = 0;
    // The C64's own ROMs (the user's files). With them the real KERNAL and BASIC run instead of the
    // stand-ins, and keys are pressed on the keyboard matrix.
    std::shared_ptr<const C64Roms> roms;
    // How long the program runs on past its start (see ProgramRun): on the user's ROMs whatever it does,
    // with the stand-ins as far as their BASIC goes.
    uint64_t runCycles = defaultRunSeconds * palCyclesPerSecond;
    // With the stand-ins, the character ROM that the VIC-II sees at $1000-$1FFF of banks 0 and 2 in the
    // frames drawn (4096 bytes; empty: all of it $00). The user's ROMs bring their own.
    std::vector<uint8_t> characterRom;
    // Another thread's view of the run: the cycles it has run, and a stop that ends it early (see
    // BootResult::stopped). None: the boot runs to its end.
    BootWatch *watch = nullptr;
    // The address of the instruction that hands the CPU to the program proper some time after the start:
    // a move start's jump at the end of its mover in the stack page. The first time the CPU runs it after
    // the start, the boot keeps what the program finds there (BootResult::programJump). None: no jump is
    // watched.
    std::optional<uint16_t> programJump;
};

// What the program did after its start, told by BASIC's own path: its error routine ERROR ($A437) goes on
// through IERROR ($0300) with the error's number in X (bit 7 set: no error, as END, the end of the
// program and the warm start have it), and READY. through IMAIN ($0302) to the direct-mode loop.
enum class AfterStart {
    NotRun,     // the program never started; with the stand-ins also a statement or a ROM routine that they
                // do not run (`message`), past which they do not follow the program
    Running,    // still running when the time was up
    Ended,      // READY. without an error: an END, the end of the program (a machine-code program that
                // returns from its SYS among them)
    BasicError, // BASIC's error routine with an error number, then READY.
    Crashed,    // the CPU met an opcode that stops it, or a BRK that the KERNAL's BRK handler took
};

struct ProgramRun
{
    AfterStart outcome = AfterStart::NotRun;
    uint64_t cycles = 0;       // C64 cycles from the start to the end of the run
    uint16_t address = 0;      // where the CPU was at the end: still running, in the input loop, or the crash
    std::string area;          // what the CPU saw there: "RAM", "BASIC ROM", "KERNAL ROM", "the cartridge", ...
    int basicError = 0;        // BasicError: the number X held at BASIC's error routine (1 to 30), else 0
    std::optional<uint16_t> errorLine; // BasicError: CURLIN then; none in direct mode
    // BasicError: the line as BASIC prints it ("?SYNTAX  ERROR IN 10"), the message read from BASIC's
    // table; Crashed: what stopped the CPU; NotRun: what the stand-ins do not run.
    std::string message;
    bool askingForKey = false; // GETIN was called in the run's last 1/60 s
    ScreenState screen;        // the screen at the end of the run
    VicFrame frame;            // the picture then
};

enum class BootEnd {
    ProgramStarted, // BASIC's statement loop at $A7AE was reached
    WaitingForKey,  // every scripted key is used up and the program keeps asking GETIN for another
    Error,          // the C64 would crash or hang here; `message` and `errorAddress` say where
    CycleLimit,     // `errorAddress` is where the program was when time ran out
};

// A BASIC program handed to BASIC's statement loop by the SYS of the program's first line: the state
// in which BASIC begins to run it.
struct BasicProgramStart
{
    uint64_t cycles = 0;          // cycles from reset to the second arrival at $A7AE
    bool interruptsEnabled = false;
    uint16_t programStart = 0;    // $2B/$2C, TXTTAB
    uint16_t variablesStart = 0;  // $2D/$2E, VARTAB: BASIC stores its first variable here
    uint16_t memoryTop = 0;       // $37/$38, MEMSIZ: BASIC keeps its strings below it
    std::vector<uint8_t> ram;     // the 65536 bytes of RAM at that moment
    std::optional<std::size_t> bankShown; // what the CPU reads at $8000-$9FFF then (see BootResult::bankShownAtStart)
    ScreenState screen;           // what the screen shows at that moment, where the program's PRINT goes on
};

// The watched jump (BootOptions::programJump) as the CPU ran it: where it went, and the memory that the
// program finds there.
struct ProgramJump
{
    uint64_t cycles = 0;          // cycles from reset to the jump's end
    uint16_t target = 0;          // where the CPU went on: the program's start address
    std::vector<uint8_t> ram;     // the 65536 bytes of RAM then
    std::optional<std::size_t> bankShown; // what the CPU reads at $8000-$9FFF then (see BootResult::bankShownAtStart)
};

struct BootResult
{
    BootEnd end = BootEnd::Error;
    std::string message;          // "program started", "BASIC program started", "no cartridge signature", or the error
    uint16_t errorAddress = 0;    // where an error happened or the cycle limit struck
    uint64_t cycles = 0;          // cycles run in all
    uint64_t startCycles = 0;     // cycles from reset to reaching $A7AE
    bool interruptsEnabledAtStart = false; // I flag clear at $A7AE: the program's keyboard, TI and RUN/STOP work
    // The cartridge bank (its number in the image) that the CPU reads at $8000-$9FFF when the program
    // starts, over the RAM that holds the program's bytes there; none where it reads that RAM.
    std::optional<std::size_t> bankShownAtStart;
    uint64_t firstKeyCycle = 0;   // cycle at which the first scripted key reached the buffer (0: none)
    // The 65536 bytes of RAM at the end of the boot; with the stand-ins, once a program started, at its start.
    std::vector<uint8_t> ram;
    ScreenState menuScreen;       // at the first GETIN ($FFE4) call: the menu as shown
    VicFrame menuFrame;           // the picture then
    bool menuShown = false;       // whether GETIN was called at all
    // At the end of the run; with the stand-ins at the start as `ram`, or where a first line's SYS hands a
    // BASIC program over (the run's own screen is `afterStart.screen`).
    ScreenState finalScreen;
    VicFrame finalFrame;          // the picture when `finalScreen` was taken
    std::vector<CartridgeWrite> cartridgeWrites; // the first writes to $DE00-$DFFF in order (Cartridge::keptWrites)
    uint64_t cartridgeWriteCount = 0;            // all writes to $DE00-$DFFF
    uint32_t seed = 0;            // the seed used, to repeat a run exactly
    // Told to stop through the options' watch before the boot ended: `end` is Error, and nothing else
    // says anything about the cartridge.
    bool stopped = false;
    // Set when the program's first line "SYS n" led back to the statement loop within the options'
    // sysRunCycles; the result's other fields are those of the first arrival. A SYS program that goes
    // on with its own code, hangs, crashes or waits for a key leaves the first arrival's result alone;
    // what it does is `afterStart`.
    std::optional<BasicProgramStart> basicProgram;
    // BASIC's relink of the lines (LINKPRG at $A533), called after the program's start (by a BASIC start),
    // did not link them as LOAD must: it met a line it cannot link (the stand-ins), or it had not returned
    // when the run ended (the user's ROMs). Empty when it ran and returned, or never ran.
    std::string relinkFailure;
    // The watched jump after the program's start; none where the CPU never ran it.
    std::optional<ProgramJump> programJump;
    // On the real ROMs only (the stand-ins keep these in `ram` and `finalScreen`):
    bool realRoms = false;
    uint64_t menuCycle = 0;       // cycle of the first GETIN call
    ScreenState startScreen;      // when the program started
    std::vector<uint8_t> startRam; // the 65536 bytes of RAM when the program started
    ProgramRun afterStart;
};

// RAM as the program found it at its start, what the menu copied: `ram` with the stand-ins, which keep
// it from there.
inline const std::vector<uint8_t> &ramAtStart(const BootResult &result)
{
    return result.realRoms ? result.startRam : result.ram;
}

// Switches on a C64 with the cartridge image inserted and runs it until the boot ends. The screens
// are the screen memory that the VIC-II shows: $0400 with the stand-ins; on the real ROMs the video
// matrix that $D018 and CIA 2's port A select. The frames beside them are the VIC-II's whole picture
// on both machines.
// The image holds 1 to Cartridge::maxBanks banks of 8192 bytes; a shorter last bank is padded with $FF.
BootResult boot(const std::vector<uint8_t> &romImage, const BootOptions &options = {});

// The result of a boot of an image that no cartridge holds; none for one that fits.
std::optional<BootResult> refusedImage(const std::vector<uint8_t> &romImage);
// The options' seed, or a fresh one where they leave it to chance.
uint32_t bootSeed(const BootOptions &options);

} // namespace kelpasim
