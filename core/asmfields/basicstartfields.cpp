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
        << "END_LOW_OFFSET = " << EndLowOffset << "\n"
        << "END_HIGH_OFFSET = " << EndHighOffset << "\n"
        << "FIRST_INDEX_OFFSET = " << FirstIndexOffset << "\n"
        << "PAGE_COUNT_OFFSET = " << PageCountOffset << "\n"
        << "FROM_OFFSET = " << FromOffset << "\n"
        << "TO_OFFSET = " << ToOffset << "\n"
        << "RESOURCE_SIZE = " << ResourceSize << "\n"
        << "PROGRAM_AREA_END = " << tassHex(ProgramAreaEnd) << "\n";
    return out.str();
}
