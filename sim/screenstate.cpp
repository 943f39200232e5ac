/*
 * Turns one row of screen codes into text, giving an empty string for a row outside the screen.
 */
#include "sim/screenstate.h"

#include "core/c64/charactersets.h"

namespace kelpasim {

std::string ScreenState::line(int row) const
{
    std::string text;
    if (row < 0 || row >= rows)
        return text;
    text.reserve(columns);
    for (int column = 0; column < columns; ++column)
        text += asciiOfScreenCode(screenCodes[row * columns + column]);
    return text;
}

} // namespace kelpasim
