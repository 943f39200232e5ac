#pragma once

#include <array>
#include <cstdint>

namespace kelpasim {

// The C64's 8 x 8 keyboard matrix between CIA 1's ports: a key at position 8 x column + row connects
// port A line `column` with port B line `row`. The KERNAL drives the column lines low one at a time
// (or all at once) and reads the rows, active low.
class KeyMatrix
{
public:
    static constexpr int positions = 64;

    void press(int position) { columns_[position / 8] |= uint8_t(1u << (position % 8)); }
    void releaseAll() { columns_.fill(0); }

    // The row lines a pressed key pulls low while port A drives `columnLines` (a 0 bit drives low).
    uint8_t rowsPulledLow(uint8_t columnLines) const;

private:
    std::array<uint8_t, 8> columns_{}; // per column, a bit per pressed row
};

} // namespace kelpasim
