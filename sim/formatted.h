#pragma once

#include <cstdio>
#include <string>

namespace kelpasim {

// A message with numbers in it, as printf's `pattern` writes them: "BRK at $%04X".
template <typename... Values>
std::string formatted(const char *pattern, Values... values)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

} // namespace kelpasim
