#pragma once

#include <cstdio>
#include <string>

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
