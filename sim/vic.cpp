#include "sim/vic.h"

#include <algorithm>

namespace kelpasim {

namespace {

constexpr uint8_t control1 = 0x11, raster = 0x12, lightPenX = 0x13, lightPenY = 0x14, control2 = 0x16,
                  memoryPointers = 0x18, interruptLatch = 0x19, interruptEnable = 0x1A,
                  spriteSpriteCollision = 0x1E, spriteBackgroundCollision = 0x1F, firstColour = 0x20,
                  lastColour = 0x2E;
constexpr uint8_t registerMask = 0x3F;
constexpr uint8_t rasterBit8 = 0x80;     // $D011 bit 7: bit 8 of the raster line and of the compare line
constexpr uint8_t displayEnable = 0x10;  // $D011 bit 4: DEN
constexpr uint8_t yScrollBits = 0x07;
constexpr uint8_t interruptSources = 0x0F;
constexpr uint8_t anyInterrupt = 0x80;   // $D019 bit 7: a latched source is also enabled
// Bits without a flip-flop behind them read as 1: the unused latch and mask bits, $D016 bits 6-7,
// $D018 bit 0, the colour registers' upper nibbles, and all of the unused registers $D02F-$D03F.
constexpr uint8_t unusedLatchBits = 0x70, unusedEnableBits = 0xF0, unusedControl2Bits = 0xC0,
                  unusedPointerBits = 0x01, unusedColourBits = 0xF0;

} // namespace

bool Vic::badLine() const
{
    return displayEnabledInLine30_ && line_ >= firstBadLine && line_ <= lastBadLine
        && (line_ & yScrollBits) == (registers_[control1] & yScrollBits);
}

int Vic::advance(int cycles)
{
    int stolen = 0;
    while (cycles > 0) {
        const int step = std::min(cycles, cyclesPerLine - lineCycle_);
        const bool stalls = lineCycle_ <= badLineStallCycle && lineCycle_ + step > badLineStallCycle && badLine();
        lineCycle_ += step;
        cycles -= step;
        if (stalls) {
            stolen += badLineStolenCycles;
            cycles += badLineStolenCycles;
        }
        if (lineCycle_ < cyclesPerLine)
            continue;
        lineCycle_ = 0;
        if (++line_ == linesPerFrame)
            line_ = 0;
        if (line_ == 0)
            displayEnabledInLine30_ = false;
        else if (line_ == firstBadLine)
            displayEnabledInLine30_ = registers_[control1] & displayEnable;
        if (line_ == compare_)
            latched_ |= rasterInterrupt;
    }
    return stolen;
}

uint8_t Vic::read(uint16_t address) const
{
    const uint8_t reg = address & registerMask;
    switch (reg) {
    case control1: return uint8_t((registers_[control1] & ~rasterBit8) | (line_ > 0xFF ? rasterBit8 : 0));
    case raster: return uint8_t(line_);
    case lightPenX:
    case lightPenY: return 0; // no light pen: nothing latched
    case control2: return registers_[reg] | unusedControl2Bits;
    case memoryPointers: return registers_[reg] | unusedPointerBits;
    case interruptLatch: return uint8_t(latched_ | unusedLatchBits | (irq() ? anyInterrupt : 0));
    case interruptEnable: return uint8_t(enabled_ | unusedEnableBits);
    case spriteSpriteCollision:
    case spriteBackgroundCollision: return 0; // no collision is detected
    default:
        if (reg >= firstColour && reg <= lastColour)
            return registers_[reg] | unusedColourBits;
        return reg > lastColour ? 0xFF : registers_[reg];
    }
}

void Vic::write(uint16_t address, uint8_t value)
{
    const uint8_t reg = address & registerMask;
    switch (reg) {
    case control1:
        compare_ = (compare_ & 0xFF) | (value & rasterBit8 ? 0x100 : 0);
        if (line_ == firstBadLine && (value & displayEnable))
            displayEnabledInLine30_ = true;
        break;
    case raster: compare_ = (compare_ & 0x100) | value; break;
    case interruptLatch: latched_ &= uint8_t(~value & interruptSources); return; // a 1 clears its bit
    case interruptEnable: enabled_ = value & interruptSources; return;
    default: break;
    }
    if (reg >= firstColour && reg <= lastColour)
        value &= 0x0F;
    registers_[reg] = value;
}

} // namespace kelpasim
