#pragma once

#include "core/c64/screeneditor.h"
#include "sim/c64bus.h"
#include "sim/screenstate.h"

namespace kelpasim {

// The screen editor's memory in the simulated C64: screen codes in RAM at $0400, colour RAM, COLOR at
// $0286 in RAM and the character set bit of the VIC's $D018, written through the bus as the KERNAL's
// STA $D018 writes it.
class BusScreenMemory final : public ScreenMemory
{
public:
    static constexpr uint16_t vicMemoryPointers = 0xD018;
    static constexpr uint8_t lowerCaseSetBit = 0x02;

    explicit BusScreenMemory(C64Bus &bus) : bus_(bus) {}

    uint8_t screenCode(int cell) const override { return bus_.ram()[ScreenStart + cell]; }
    void setScreenCode(int cell, uint8_t code) override { bus_.ram()[ScreenStart + cell] = code; }
    uint8_t colour(int cell) const override { return bus_.colour(cell); }
    void setColour(int cell, uint8_t colour) override { bus_.setColour(cell, colour); }
    uint8_t cursorColour() const override { return bus_.ram()[CursorColourAddress] & 0x0F; }
    void setCursorColour(uint8_t colour) override { bus_.ram()[CursorColourAddress] = colour; }
    bool lowerCaseSet() const override { return bus_.ioLatch(vicMemoryPointers) & lowerCaseSetBit; }
    void setLowerCaseSet(bool lowerCase) override;

    // What the user sees: the screen at $0400, colour RAM, border and background.
    ScreenState capture() const;

private:
    C64Bus &bus_;
};

} // namespace kelpasim
