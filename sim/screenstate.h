#pragma once

#include "core/c64/textscreen.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelpasim {

// What the user sees of the C64's text screen: 40 x 25 screen codes at $0400, colour RAM and the
// border and background colours.
struct ScreenState
{
    static constexpr int columns = ScreenColumns;
    static constexpr int rows = ScreenRows;

    std::array<uint8_t, columns * rows> screenCodes{};
    std::array<uint8_t, 1024> colourRam{};   // 4-bit values of $D800-$DBFF
    uint8_t border = 0;                      // $D020 low nibble
    uint8_t background = 0;                  // $D021 low nibble
    // Where the screen editor prints next, the cursor: its row (TBLX, $D6) and its column in that row
    // (PNTR, $D3, which counts on to 79 in a logical line of two rows, taken modulo 40).
    int cursorRow = 0;
    int cursorColumn = 0;

    // One row as text, each screen code as asciiOfScreenCode gives it.
    std::string line(int row) const;
};

} // namespace kelpasim
