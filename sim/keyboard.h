#pragma once

#include "sim/boot.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kelpasim {

// The user at the keyboard, as the KERNAL sees them: scripted key presses that the interrupt's
// keyboard scan moves into the KERNAL's buffer ($0277, count at $C6, size limit at $0289), one per
// scan, and GETIN takes out again.
class Keyboard
{
public:
    static constexpr uint16_t bufferStart = 0x0277;
    static constexpr uint16_t countAddress = 0x00C6;
    static constexpr uint16_t sizeLimitAddress = 0x0289;
    static constexpr int bufferCapacity = 10;
    static constexpr uint64_t frameCycles = 16421; // 1/60 s on a PAL C64: the KERNAL's timer interrupt

    explicit Keyboard(std::vector<KeyPress> script) : script_(std::move(script)) {}

    // The interrupt's scan: the next scripted key whose frame has come enters the buffer if it has room.
    void scan(std::array<uint8_t, 65536> &ram, uint64_t cycle);
    // GETIN's part: the oldest key in the buffer, or 0 when it is empty.
    uint8_t take(std::array<uint8_t, 65536> &ram);

    // A key the user types while the C64 runs: the next scan takes it, after the keys typed before.
    void type(uint8_t code) { script_.push_back({0, code}); }

    bool scriptUsedUp() const { return next_ == script_.size(); }
    uint64_t firstKeyCycle() const { return firstKeyCycle_; }

private:
    std::vector<KeyPress> script_;
    std::size_t next_ = 0;
    uint64_t firstKeyCycle_ = 0;
};

} // namespace kelpasim
