#include "core/asmfields/fieldwriters.h"

#include "core/asmfields/fieldsfile.h"
#include "core/cartridge/basicstartlayout.h"
#include "core/menuos/osimagelayout.h"

#include <sstream>
#include <string>

std::string basicStartFields()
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
