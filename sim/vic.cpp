#include "sim/vic.h"

namespace kelpasim {

namespace {

constexpr uint8_t control1 = 0x11, raster = 0x12, interruptLatch = 0x19, interruptEnable = 0x1A;
constexpr uint8_t registerMask = 0x3F;
constexpr uint8_t rasterBit8 = 0x80;     // $D011 bit 7: bit 8 of the raster line and of the compare line
constexpr uint8_t interruptSources = 0x0F;
constexpr uint8_t anyInterrupt = 0x80;   // $D019 bit 7: a latched source is also enabled
constexpr uint8_t unusedLatchBits = 0x70, unusedEnableBits = 0xF0; // read as 1

} // namespace

void Vic::advance(int cycles)
{
    lineCycle_ += cycles;
    while (lineCycle_ >= cyclesPerLine) {
        lineCycle_ -= cyclesPerLine;
        if (++line_ == linesPerFrame)
            line_ = 0;
        if (line_ == compare_)
            latched_ |= rasterInterrupt;
    }
}

bool Vic::read(uint16_t address, uint8_t &value) const
{
    switch (address & registerMask) {
    case control1: value = uint8_t((control1_ & ~rasterBit8) | (line_ > 0xFF ? rasterBit8 : 0)); return true;
    case raster: value = uint8_t(line_); return true;
    case interruptLatch: value = uint8_t(latched_ | unusedLatchBits | (irq() ? anyInterrupt : 0)); return true;
    case interruptEnable: value = uint8_t(enabled_ | unusedEnableBits); return true;
    default: return false;
    }
}

bool Vic::write(uint16_t address, uint8_t value)
{
    switch (address & registerMask) {
    case control1:
        control1_ = value;
        compare_ = (compare_ & 0xFF) | (value & rasterBit8 ? 0x100 : 0);
        return true;
    case raster: compare_ = (compare_ & 0x100) | value; return true;
    case interruptLatch: latched_ &= uint8_t(~value & interruptSources); return true; // a 1 clears its bit
    case interruptEnable: enabled_ = value & interruptSources; return true;
    default: return false;
    }
}

} // namespace kelpasim
