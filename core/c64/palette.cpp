/*
 * Formats a colour's red, green and blue, each 0 to 255, as 27 characters of style sheet text.
 */
#include "core/c64/palette.h"

#include <cstdio>

std::string backgroundStyleSheet(const C64Colour &colour)
{
    char text[32];
    std::snprintf(text, sizeof text, colour.capitalDigits ? "background-color : #%02X%02X%02X;" : "background-color : #%02x%02x%02x;",
                  unsigned(colour.red), unsigned(colour.green), unsigned(colour.blue));
    return text;
}
