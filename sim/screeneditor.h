#pragma once

#include "sim/c64bus.h"
#include "sim/screenstate.h"

#include <array>
#include <cstdint>

namespace kelpasim {

// The KERNAL screen editor's output side, as far as printing text shows on screen: PETSCII to screen
// codes at $0400 with the cursor colour from $0286 in colour RAM, colour and reverse control codes,
// RETURN, cursor moves, clear and home, and scrolling at the bottom. Like the KERNAL it joins two
// rows into one logical line when text runs past column 39, so RETURN after exactly 40 characters
// leaves an empty row.
class ScreenEditor
{
public:
    static constexpr uint16_t screenStart = 0x0400;
    static constexpr uint16_t cursorColourAddress = 0x0286;
    static constexpr uint8_t space = 0x20;

    explicit ScreenEditor(C64Bus &bus) : bus_(bus) {}

    // Fills the screen with spaces in the cursor colour and puts the cursor home.
    void clear();
    void print(uint8_t petscii);
    ScreenState capture() const;

    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

private:
    void putScreenCode(uint8_t code);
    void advance();
    void carriageReturn();
    void moveToNextRow(bool continuation);
    void scrollUp();
    void clearRow(int row);
    uint8_t cursorColour() const { return bus_.ram()[cursorColourAddress] & 0x0F; }

    C64Bus &bus_;
    int row_ = 0, column_ = 0;
    bool reverse_ = false;
    std::array<bool, ScreenState::rows> continuesAbove_{}; // row is the second half of a logical line
};

} // namespace kelpasim
