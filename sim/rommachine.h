#pragma once

#include "sim/boot.h"
#include "sim/c64bus.h"
#include "sim/cartridge.h"
#include "sim/cia.h"
#include "sim/cpu6502.h"
#include "sim/iochips.h"
#include "sim/jumpwatch.h"
#include "sim/keydecode.h"
#include "sim/keymatrix.h"
#include "sim/keywait.h"
#include "sim/livekeys.h"
#include "sim/liverun.h"
#include "sim/random.h"
#include "sim/restorekey.h"
#include "sim/vic.h"
#include "sim/watchedrun.h"

#include <optional>
#include <string>
#include <vector>

namespace kelpasim {

// A PAL C64 with the cartridge inserted and the user's own KERNAL and BASIC: the CPU runs every byte
// of ROM code as it is, on the VIC-II's raster with its bad lines, CIA 1 with its timers and the keyboard matrix, CIA 2
// as plain registers, and the RESTORE key on the NMI line. The boot ends at the program's start like the stand-in machine's; the run then
// goes on for the given time and says what the program did.
class RomMachine : private IoChips
{
public:
    RomMachine(const std::vector<uint8_t> &romImage, const BootOptions &options, uint32_t seed);

    BootResult run();
    // The picture of memory as it is now, as the VIC-II would show it at the end of this frame.
    VicFrame frame() const;

    // After run() has taken the boot's result from a started program: the C64 runs on until
    // `untilCycle`, whatever the program does; it stops only where an opcode stops the 6510.
    std::optional<LiveStop> runLive(uint64_t untilCycle);
    std::optional<LiveStop> cpuStop() const;
    // The user's keys while it runs (see LiveKeys); the boot's scripted keys are over by then.
    void pressLive(int id, const MatrixKey &key) { liveKeys_.press(id, key); }
    void releaseLive(int id) { liveKeys_.release(id); }
    void pressRestore() { restoreKey_.pressAt(cycles_); }
    // The boot's watch belongs to whoever started the boot, who may be gone while the run goes on.
    void detachWatch() { watched_ = WatchedRun(nullptr); }
    ScreenState screenNow() const { return capture(); }
    uint64_t cycles() const { return cycles_; }
    int rasterLine() const { return bus_.vic().line(); }

private:
    struct ScheduledKey
    {
        uint64_t cycle = 0; // not before this cycle
        MatrixKey key;
    };

    bool read(uint16_t address, uint8_t &value) override;
    bool write(uint16_t address, uint8_t value) override;

    void advance(int cycles);
    void updateKeys();
    bool scriptDone() const;
    void atGetin();
    void atProgramStart();
    void atSecondStatement();
    // The watched jump has run: what the program finds where it went.
    void atProgramJump();
    bool jumpsThrough(uint16_t pc, uint16_t vector);
    void afterStart(uint16_t pc);
    void watchRelink();
    std::string relinkNotReturned() const;
    void finish(BootEnd end, std::string message, uint16_t address = 0);
    void finishRun(AfterStart outcome, uint16_t address, std::optional<std::string> message = std::nullopt);
    uint16_t ramWord(uint16_t address) const;
    ScreenState capture() const;
    std::string errorMessage(int number) const;
    void atErrorRoutine();
    bool atBreak(uint16_t pc, uint16_t &brkAddress);

    Random random_;
    uint32_t seed_;
    Cartridge cartridge_;
    uint64_t cycles_ = 0;
    std::shared_ptr<const C64Roms> roms_;
    C64Bus bus_;
    Cpu6502 cpu_;
    KeyMatrix matrix_;
    Cia cia1_;
    RestoreKey restoreKey_;
    uint64_t cycleLimit_;
    uint64_t runCycles_;
    WatchedRun watched_;
    JumpWatch jumpWatch_;

    LiveKeys liveKeys_;
    std::vector<ScheduledKey> keys_;
    std::size_t nextKey_ = 0;
    bool keyDown_ = false;
    uint64_t keyChangeCycle_ = 0; // when the key down is released, or when the next may be pressed
    KeyWait keyWait_;
    std::optional<uint64_t> lastGetin_;

    std::optional<uint64_t> relinkEntry_; // the cycle at which LINKPRG was entered after the start, until it returns
    uint8_t relinkStack_ = 0;             // the stack pointer on its entry
    bool started_ = false;
    bool finished_ = false;
    BootResult result_;
};

} // namespace kelpasim
