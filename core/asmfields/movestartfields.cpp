#include "core/asmfields/fieldwriters.h"

#include "core/asmfields/fieldsfile.h"
#include "core/cartridge/movestartlayout.h"
#include "core/menuos/osimagelayout.h"

#include <sstream>
#include <string>

std::string moveStartFields()
{
    using namespace MoveStartLayout;
    std::ostringstream out;
    out << "; Generated at build time from MoveStartLayout; do not edit.\n"
        << "BASIC_START = " << tassHex(BasicStart) << "\n"
        << "START_LINE_SIZE = " << StartLineSize << "\n"
        << "FIRST_INDEX_OFFSET = " << FirstIndexOffset << "\n"
        << "PAGE_COUNT_OFFSET = " << PageCountOffset << "\n"
        << "DOWNWARDS_OFFSET = " << DownwardsOffset << "\n"
        << "DOWN_FROM_OFFSET = " << DownFromOffset << "\n"
        << "DOWN_TO_OFFSET = " << DownToOffset << "\n"
        << "UP_FROM_OFFSET = " << UpFromOffset << "\n"
        << "UP_TO_OFFSET = " << UpToOffset << "\n"
        << "START_OFFSET = " << StartOffset << "\n"
        << "RESOURCE_SIZE = " << ResourceSize << "\n"
        << "MOVER_END = " << tassHex(MoverEnd) << "\n"
        << "START_JUMP = " << tassHex(StartJump) << "\n"
        << "IO_AREA_FIRST = " << tassHex(IoAreaFirst) << "\n";
    return out.str();
}
