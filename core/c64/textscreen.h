#pragma once

#include <cstdint>

// The C64's text screen as the KERNAL sets it up: 40 x 25 cells from $0400, each holding a screen code
// (the number of its character in the character set), with the cell's colour in colour RAM at $D800.
inline constexpr int ScreenColumns = 40;
inline constexpr int ScreenRows = 25;
inline constexpr int ScreenCells = ScreenColumns * ScreenRows;
inline constexpr uint16_t ScreenStart = 0x0400;

// COLOR: the colour that the screen editor gives every character it prints and every cell it clears.
inline constexpr uint16_t CursorColourAddress = 0x0286;

// Bit 7 of a screen code: the VIC shows the character of the low 7 bits reversed. The character ROM holds
// those 128 reversed characters itself, in its second 1 KB of each set; the screen editor sets the bit for
// what it prints in reverse mode.
inline constexpr uint8_t ReverseBit = 0x80;
