/*
 * Merges the pressed rows of each column whose line is 0: $FD reads column 1 alone.
 */
#include "sim/keymatrix.h"

namespace kelpasim {

uint8_t KeyMatrix::rowsPulledLow(uint8_t columnLines) const
{
    uint8_t rows = 0;
    for (int column = 0; column < 8; ++column) {
        if (!(columnLines & (1u << column)))
            rows |= columns_[column];
    }
    return rows;
}

} // namespace kelpasim
