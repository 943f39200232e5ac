// Writes the fixed facts of the BASIC start as 64tass symbols, so that its 6502 source is checked at
// assembly time against the very numbers that withBasicStart() patches, instead of a second copy of them.
//
// Usage: kelpa_basicstart_fields <output file>

#include "core/cartridge/basicstartlayout.h"
#include "core/menuos/6502/fieldsfile.h"
#include "core/menuos/osimagelayout.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace {

std::string fields()
{
    using namespace BasicStartLayout;
    std::ostringstream out;
    out << "; Generated at build time from BasicStartLayout; do not edit.\n"
        << "BASIC_START = " << tassHex(BasicStart) << "\n"
        << "START_LINE_SIZE = " << StartLineSize << "\n"
        << "SYS_DIGITS_OFFSET = " << SysDigitsOffset << "\n"
        << "SYS_DIGITS_COUNT = " << SysDigitsCount << "\n"
        << "WHOLE_PAGES_OFFSET = " << WholePagesOffset << "\n"
        << "LAST_PAGE_BYTES_OFFSET = " << LastPageBytesOffset << "\n"
        << "END_LOW_OFFSET = " << EndLowOffset << "\n"
        << "END_HIGH_OFFSET = " << EndHighOffset << "\n"
        << "RESOURCE_SIZE = " << ResourceSize << "\n"
        << "ROUTINE_RAM_END = " << RoutineRamEnd << "\n";
    return out.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    return writeFieldsFile(argv[0], argv[1], fields());
}
