#pragma once

#include "sim/boot.h"
#include "sim/screenstate.h"
#include "sim/vic.h"
#include "sim/vicframe.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelpasim {

// A key of the C64's keyboard as a live run takes it: one that types a PETSCII code (the code GETIN
// returns for it: letters, digits, Return, the cursor and function keys, RUN/STOP's $03), or the
// Commodore key, which types nothing itself and changes what the keys pressed with it type.
struct LiveKey
{
    enum class Kind : uint8_t { Typed, Commodore };
    Kind kind = Kind::Typed;
    uint8_t code = 0; // Typed: the PETSCII code

    static constexpr uint8_t runStopCode = 0x03; // what the KERNAL's decode table gives for RUN/STOP
    static LiveKey typed(uint8_t code) { return {Kind::Typed, code}; }
    static LiveKey commodore() { return {Kind::Commodore, 0}; }
    friend bool operator==(const LiveKey &, const LiveKey &) = default;
};

// Where a live run stopped and why: the stand-ins follow a program only as far as they model the KERNAL
// and BASIC (a statement or ROM routine they do not run, the READY. prompt, a BASIC error), and on any
// machine an opcode that stops the 6510 stops it.
struct LiveStop
{
    AfterStart outcome = AfterStart::NotRun;
    uint16_t address = 0;
    std::string message;
};

// The C64 after a boot has started its program, kept running frame by frame: a PAL frame is 312 raster
// lines of 63 cycles. The user's keys go to the keyboard (the matrix on the user's ROMs, the KERNAL's
// buffer with the stand-ins) and RESTORE to the NMI line.
class LiveRun
{
public:
    static constexpr uint64_t frameCycles = Vic::cyclesPerFrame;

    virtual ~LiveRun() = default;

    // Runs one frame of C64 time; nothing once the run has stopped.
    void runFrame();
    virtual void press(int id, const LiveKey &key) = 0;
    virtual void release(int id) = 0;
    virtual void pressRestore() = 0;

    // The text screen and the picture as the C64 shows them now.
    virtual ScreenState screen() const = 0;
    virtual VicFrame frame() const = 0;
    // Cycles from reset, and the line the VIC-II's beam is drawing.
    virtual uint64_t cycles() const = 0;
    virtual int rasterLine() const = 0;
    uint64_t frames() const { return frames_; }
    const std::optional<LiveStop> &stopped() const { return stop_; }
    // The user's KERNAL lacks the tables through which keys are typed on the matrix: none can be.
    virtual std::optional<std::string> keysUnavailable() const { return std::nullopt; }

    // Takes over from the boot whose result this is: a frame ends as the beam comes back to the top
    // line, the first at its next return, and a program that the machine no longer follows at the end
    // of the boot's run is stopped from the first.
    void begin(const BootResult &result);

protected:
    virtual std::optional<LiveStop> stopAtStart(const BootResult &result) const = 0;
    // Runs on until `cycle` from reset, or until the machine stops; its stop, if it did.
    virtual std::optional<LiveStop> runUntil(uint64_t cycle) = 0;

    std::optional<LiveStop> stop_;

private:
    uint64_t frames_ = 0;
    uint64_t firstFrame_ = 0; // the cycle at which the first (whole) frame would have begun
};

// A boot, as boot() runs it, whose machine goes on as a live run once its program has started (none
// where it did not, or the boot was told to stop).
struct LiveBoot
{
    BootResult result;
    std::unique_ptr<LiveRun> live;
};

LiveBoot bootLive(const std::vector<uint8_t> &romImage, const BootOptions &options = {});

} // namespace kelpasim
