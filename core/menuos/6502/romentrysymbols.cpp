// Writes the C64's ROM entry points (core/c64/romentries.h) as 64tass symbols, so that the menu images,
// the BASIC start and the test ROMs call and place the very addresses that the simulator stands in for
// and watches, instead of a copy of them each.
//
// Usage: kelpa_rom_entry_symbols <output file>

#include "core/c64/romentries.h"
#include "core/menuos/6502/fieldsfile.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::string text = "; Generated at build time from the C64's ROM entry points (romEntryPoints); do not edit.\n";
    for (const c64::RomEntryPoint &entry : c64::romEntryPoints)
        text += std::string(entry.symbol) + " = " + tassHex(entry.address) + "\n";
    return writeFieldsFile(argv[0], argv[1], text);
}
