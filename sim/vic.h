#pragma once

#include <cstdint>

namespace kelpasim {

// The VIC-II of a PAL C64 as far as the KERNAL and BASIC depend on it: the raster beam (312 lines of
// 63 cycles), the raster line in $D012 and bit 7 of $D011, the compare line written there, the
// interrupt latch $D019 and the enable mask $D01A. Bad lines and sprites, which steal cycles from the
// CPU on a real C64, are not modelled: cycle figures count the CPU's own cycles only.
class Vic
{
public:
    static constexpr int linesPerFrame = 312;
    static constexpr int cyclesPerLine = 63;
    static constexpr int cyclesPerFrame = linesPerFrame * cyclesPerLine;
    static constexpr uint16_t start = 0xD000;
    static constexpr uint16_t end = 0xD400;          // its 64 registers repeat through $D000-$D3FF
    static constexpr uint8_t rasterInterrupt = 0x01; // $D019/$D01A bit 0

    // Moves the beam on by `cycles`; crossing into the compare line sets the raster latch.
    void advance(int cycles);

    // False for the registers this model leaves to the bus.
    bool read(uint16_t address, uint8_t &value) const;
    bool write(uint16_t address, uint8_t value);

    bool irq() const { return (latched_ & enabled_) != 0; }

private:
    int line_ = 0;
    int lineCycle_ = 0;
    int compare_ = 0;
    uint8_t control1_ = 0; // $D011 as written, bit 7 aside
    uint8_t latched_ = 0;  // $D019 bits 0-3
    uint8_t enabled_ = 0;  // $D01A bits 0-3
};

} // namespace kelpasim
