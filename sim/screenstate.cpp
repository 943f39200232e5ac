#include "sim/screenstate.h"

namespace kelpasim {

char screenCodeToAscii(uint8_t screenCode)
{
    const uint8_t code = screenCode & 0x7F; // bit 7 only reverses the character
    if (code == 0x00)
        return '@';
    if (code <= 0x1A)
        return char('A' + code - 1);
    if (code == 0x1B)
        return '[';
    if (code == 0x1D)
        return ']';
    if (code >= 0x20 && code <= 0x3F)
        return char(code);
    return '?';
}

std::string ScreenState::line(int row) const
{
    std::string text;
    if (row < 0 || row >= rows)
        return text;
    text.reserve(columns);
    for (int column = 0; column < columns; ++column)
        text += screenCodeToAscii(screenCodes[row * columns + column]);
    return text;
}

} // namespace kelpasim
