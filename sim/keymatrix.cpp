#include "sim/keymatrix.h"

namespace kelpasim {

bool KeyMatrix::anyPressed() const
{
    for (uint8_t rows : columns_) {
        if (rows != 0)
            return true;
    }
    return false;
}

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
