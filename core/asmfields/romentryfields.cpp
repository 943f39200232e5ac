#include "core/asmfields/fieldwriters.h"

#include "core/asmfields/fieldsfile.h"
#include "core/c64/romentries.h"

std::string romEntryFields()
{
    std::string text = "; Generated at build time from the C64's ROM entry points (romEntryPoints); do not edit.\n";
    for (const c64::RomEntryPoint &entry : c64::romEntryPoints)
        text += std::string(entry.symbol) + " = " + tassHex(entry.address) + "\n";
    return text;
}
