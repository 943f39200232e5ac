#include "core/asmfields/fieldwriters.h"

#include "core/asmfields/fieldsfile.h"
#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

const OsImageLayout *layoutNamed(const std::string &name)
{
    const std::string resourceEnd = "/" + name + ".bin";
    for (int index = 0; index < OsVariantCount; ++index) {
        const OsImageLayout &layout = osImageLayout(OsVariant(index));
        const std::string path = layout.resourcePath;
        if (path.size() >= resourceEnd.size() && path.ends_with(resourceEnd))
            return &layout;
    }
    return nullptr;
}

template <typename Range>
std::string list(const Range &values, bool inHex = false)
{
    std::ostringstream out;
    out << '[';
    bool first = true;
    for (int value : values) {
        out << (first ? "" : ", ") << (inHex ? tassHex(value) : std::to_string(value));
        first = false;
    }
    out << ']';
    return out.str();
}

// The banks that have a key byte, in the order of their key bytes in the image: the order the menu
// compares them in.
std::vector<int> keyOrder(const OsImageLayout &layout)
{
    std::vector<int> banks;
    for (int bank = 0; bank < MaxBanks; ++bank)
        if (layout.keyOffsets[bank] != NoOffset)
            banks.push_back(bank);
    std::sort(banks.begin(), banks.end(),
              [&](int a, int b) { return layout.keyOffsets[a] < layout.keyOffsets[b]; });
    return banks;
}

std::string fields(const OsImageLayout &layout)
{
    const MenuSettings start;
    std::ostringstream out;
    out << "; Generated at build time from OsImageLayout and MenuSettings; do not edit.\n"
        << "CARTRIDGE_BASE = " << tassHex(CartridgeBase) << "\n"
        << "BANK_SIZE = " << BankSize << "\n"
        << "BASIC_START = " << tassHex(BasicStart) << "\n"
        << "MENU_COPY_END = " << tassHex(MenuCopyEnd) << "\n"
        << "IMAGE_SIZE = " << layout.imageSize << "\n"
        << "BANK_COUNT = " << layout.bankCount << "\n"
        << "COLOUR_RAM_PAGES = " << layout.colourRamPages << "\n"
        << "FIRST_PROGRAM_LOW_OFFSET = " << FirstProgramLowOffset << "\n"
        << "FIRST_PROGRAM_HIGH_OFFSET = " << FirstProgramHighOffset << "\n"
        << "LOAD_ADDRESS_LOW_OFFSET = " << LoadAddressLowOffset << "\n"
        << "LOAD_ADDRESS_HIGH_OFFSET = " << LoadAddressHighOffset << "\n"
        << "TEXT_OFFSET = " << layout.textOffset << "\n"
        << "TEXT_ROOM = " << layout.textRoom << "\n"
        << "TERMINATOR_OFFSET = " << layout.terminatorOffset << "\n"
        << "BORDER_COLOUR_OFFSET = " << layout.borderColourOffset << "\n"
        << "BACKGROUND_COLOUR_OFFSET = " << layout.backgroundColourOffset << "\n"
        << "TEXT_COLOUR_OFFSET = " << layout.textColourOffset << "\n"
        << "TEXT_ADDRESS_HIGH_OFFSET = " << layout.textAddressHighOffset << "\n"
        << "TEXT_ADDRESS_LOW_OFFSET = " << layout.textAddressLowOffset << "\n"
        << "KEY_OFFSETS = " << list(layout.keyOffsets) << "\n"
        << "KEY_ORDER = " << list(keyOrder(layout)) << "\n"
        << "REWIND_OFFSET = " << layout.rewindOffset << "\n"
        << "REWIND = " << tassHex(layout.identificationByte()) << "\n"
        << "BANK_SWITCH_OFFSET = " << layout.bankSwitchOffset << "\n"
        << "BANK_SWITCH_ADDRESS_OFFSET = " << layout.bankSwitchAddressOffset << "\n"
        << "LAST_CARTRIDGE_WRITE = " << tassHex(layout.lastCartridgeWrite) << "\n"
        << "START_BORDER_COLOUR = " << start.borderColour << "\n"
        << "START_BACKGROUND_COLOUR = " << start.backgroundColour << "\n"
        << "START_TEXT_COLOUR = " << start.textColour << "\n"
        << "START_KEYS = " << list(start.keys, true) << "\n";
    return out.str();
}

} // namespace

std::optional<std::string> osImageFields(const std::string &variant)
{
    const OsImageLayout *layout = layoutNamed(variant);
    if (!layout)
        return std::nullopt;
    return fields(*layout);
}
