#pragma once

#include <cstdio>
#include <string>

// A number as the field files write it: $-prefixed hexadecimal, which 64tass reads and which is easier
// to check in the listings; four digits for an address, two for a byte.
inline std::string tassHex(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, value > 0xFF ? "$%04x" : "$%02x", unsigned(value));
    return text;
}

// Writes the 64tass symbols that a field writer made into `target`, beside it first and renamed over it,
// so that the assembler never reads half a file. Returns the program's exit status, after telling why
// on standard error.
inline int writeFieldsFile(const char *program, const std::string &target, const std::string &text)
{
    const std::string part = target + ".part";
    std::FILE *file = std::fopen(part.c_str(), "w");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0
        || std::rename(part.c_str(), target.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, target.c_str());
        return 1;
    }
    return 0;
}
