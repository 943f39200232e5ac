#pragma once

#include <array>
#include <cstdint>

namespace kelpasim {

// The VIC-II of a PAL C64: its 47 registers as a program writes and reads them, the raster beam (312
// lines of 63 cycles), the raster line in $D012 and bit 7 of $D011, the compare line written there,
// the interrupt latch $D019 and the enable mask $D01A, and the bad lines on which it takes the bus
// from the CPU to fetch a row's screen codes and colours. Sprites' own fetches (2 cycles each a line
// a sprite shows) and the collision registers are not modelled: cycle figures count the CPU's cycles
// and the bad lines' stalls.
class Vic
{
public:
    static constexpr int linesPerFrame = 312;
    static constexpr int cyclesPerLine = 63;
    static constexpr int cyclesPerFrame = linesPerFrame * cyclesPerLine;
    static constexpr uint16_t start = 0xD000;
    static constexpr uint16_t end = 0xD400;          // its 64 registers repeat through $D000-$D3FF
    static constexpr int registerCount = 64;
    static constexpr uint8_t rasterInterrupt = 0x01; // $D019/$D01A bit 0
    // Bad lines lie in raster lines $30-$F7 where the line's low three bits equal YSCROLL ($D011 bits
    // 0-2), in a frame in which the display was switched on (DEN, $D011 bit 4) at some time in line $30.
    static constexpr int firstBadLine = 0x30, lastBadLine = 0xF7;
    // On a bad line BA falls in cycle 12; the CPU runs on for up to three cycles that only write, then
    // the VIC holds the bus for cycles 15-54: 40 cycles of fetches and the 3 of the handover.
    static constexpr int badLineStallCycle = 12;
    static constexpr int badLineStolenCycles = 40 + 3;

    // Moves the beam on by `cycles` of the CPU's; crossing into the compare line sets the raster latch.
    // Returns the cycles that bad lines took from the CPU on the way, which pass on the beam as well:
    // the CPU's clock moves on by `cycles` plus those.
    int advance(int cycles);

    uint8_t read(uint16_t address) const;
    void write(uint16_t address, uint8_t value);

    bool irq() const { return (latched_ & enabled_) != 0; }
    int line() const { return line_; }

    // The registers as last written, the colours' four bits only: what the picture is drawn from.
    // $D019 and $D01A are kept as the latch and the mask above, not here.
    const std::array<uint8_t, registerCount> &registers() const { return registers_; }

private:
    bool badLine() const;

    int line_ = 0;
    int lineCycle_ = 0;
    int compare_ = 0;
    bool displayEnabledInLine30_ = false;
    std::array<uint8_t, registerCount> registers_{};
    uint8_t latched_ = 0;  // $D019 bits 0-3
    uint8_t enabled_ = 0;  // $D01A bits 0-3
};

} // namespace kelpasim
