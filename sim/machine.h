#pragma once

#include "sim/boot.h"
#include "sim/c64bus.h"
#include "sim/cartridge.h"
#include "sim/cpu6502.h"
#include "sim/jumpwatch.h"
#include "sim/keyboard.h"
#include "sim/keywait.h"
#include "sim/liverun.h"
#include "sim/random.h"
#include "sim/restorekey.h"
#include "sim/screenmemory.h"
#include "sim/watchedrun.h"

#include <optional>
#include <string>

namespace kelpasim {

// A PAL C64 with the cartridge inserted, from power-on until the boot ends. The CPU runs the
// cartridge's code; where it reaches visible ROM, a stand-in does what the ROM routine would.
class Machine
{
public:
    // What a ROM routine may leave in a register without promising anything.
    enum Undefined : unsigned { A = 1, X = 2, Y = 4, Flags = 8, AllRegisters = A | X | Y | Flags };

    Machine(const std::vector<uint8_t> &romImage, const BootOptions &options, uint32_t seed);

    BootResult run();

    // After run() has taken the boot's result from a started program: runs on until `untilCycle`, and
    // says where the program went where the stand-ins do not follow (none while they do).
    std::optional<LiveStop> runLive(uint64_t untilCycle);
    void pressRestore();
    // The boot's watch belongs to whoever started the boot, who may be gone while the run goes on.
    void detachWatch() { watched_ = WatchedRun(nullptr); }
    // What the screen shows now.
    ScreenState screenNow() const { return screenShown(); }

    // For the stand-ins.
    Cpu6502 &cpu() { return cpu_; }
    C64Bus &bus() { return bus_; }
    std::array<uint8_t, 65536> &ram() { return bus_.ram(); }
    ScreenEditor &screen() { return screen_; }
    Keyboard &keyboard() { return keyboard_; }
    uint64_t cycles() const { return cycles_; }
    // The picture of memory as it is now, as the VIC-II would show it at the end of this frame.
    VicFrame frame() const;
    // What a stand-in's ROM routine takes; the clock stops at the cycle limit (see advance).
    void addCycles(int cycles) { advance(unsigned(cycles)); }
    uint16_t ramWord(uint16_t address) const;
    void setRamWord(uint16_t address, uint16_t value);
    // Gives the chosen registers fresh pseudo-random values; N, V, Z and C for Flags.
    void scramble(unsigned undefined);
    void startTimer();
    // The program asks for a key for the first time: what the screen shows now is the menu.
    void noteMenuShown();
    // GETIN returned `key`: notices a program that keeps waiting for keys that will never come.
    void noteGetin(uint8_t key);
    // The boot ends (before the program's start). After the start the run ends instead, the stand-ins
    // following the program no further (NotRun, with `message`), except that a program waiting for a key
    // goes on.
    void finish(BootEnd end, std::string message, uint16_t address = 0);
    // The CPU stopped at `address` (an opcode that stops it, a BRK into the KERNAL's handler): an error of
    // the boot before the program's start, the program's crash after it.
    void crash(std::string message, uint16_t address);
    // BASIC's statement loop starts the program at $0801: the boot is over, and the program runs on for
    // the options' runCycles. With `firstLineSys` its first line is a SYS whose code may hand a BASIC
    // program to the statement loop, for the options' sysRunCycles.
    void noteProgramStarted(bool firstLineSys);
    // After the program's start.
    bool afterStart() const { return running_; }
    // Whether the program is running from its first line's SYS on and has handed no BASIC program over.
    bool runningSys() const { return runningSys_; }
    // The statement loop is reached again from the SYS: a BASIC program starts, with BASIC's pointers
    // in `start`; it runs on.
    void noteBasicProgramStarted(BasicProgramStart start);
    // BASIC's relink cannot link the lines as LOAD must (`reason`): kept for the result when it runs in the
    // first line's SYS, as a BASIC start calls it; the first reason stands.
    void noteRelinkFailure(const std::string &reason);
    // What the program does after its start: the run ends with `outcome` at `address`.
    ProgramRun &programRun() { return result_.afterStart; }
    void endRun(AfterStart outcome, uint16_t address, std::string message = {});

private:
    // The screen memory as the VIC-II shows it, with the stand-in screen editor's cursor.
    ScreenState screenShown() const;
    void captureEnd();
    // The watched jump has run: what the program finds where it went.
    void noteProgramJump();
    void finishRun();
    void advance(uint64_t cycles);
    bool step();

    Random random_;
    uint32_t seed_;
    Cartridge cartridge_;
    uint64_t cycles_ = 0;
    C64Bus bus_;
    Cpu6502 cpu_;
    BusScreenMemory screenMemory_;
    ScreenEditor screen_;
    Keyboard keyboard_;
    RestoreKey restoreKey_;
    std::vector<uint8_t> characterRom_;
    uint64_t cycleLimit_;
    uint16_t stepAddress_ = 0; // where the instruction, interrupt or stand-in that runs now began
    bool timerRunning_ = false;
    uint64_t nextTimerInterrupt_ = 0;
    KeyWait keyWait_;
    bool finished_ = false;
    uint64_t runCycles_;
    uint64_t sysRunCycles_;
    bool running_ = false;    // the program has started
    uint64_t runEnd_ = 0;
    bool runningSys_ = false;
    uint64_t sysRunEnd_ = 0;
    std::optional<uint64_t> lastGetin_; // after the start
    WatchedRun watched_;
    JumpWatch jumpWatch_;
    BootResult result_;
};

} // namespace kelpasim
