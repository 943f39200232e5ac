/*
 * Holds the byte offsets of the three menu images in one table and derives lists and counts from
 * it. The functions read this constant table and keep no other state, so an offset changed here
 * moves the bytes that the code using the layout reads and writes.
 */
#include "core/menuos/osimagelayout.h"

namespace {

constexpr std::array<int, MaxBanks> noKeys()
{
    std::array<int, MaxBanks> keys{};
    keys.fill(NoOffset);
    return keys;
}

// Vardo 2.8 compares its key bytes in bank order, four bytes apart (CMP # / BEQ).
constexpr std::array<int, MaxBanks> vardo28Keys()
{
    std::array<int, MaxBanks> keys = noKeys();
    // Banks 0 to 7 get 121, 125 and so on up to 149; 8 to F keep NoOffset.
    for (int bank = 0; bank < 8; ++bank)
        keys[bank] = 121 + 4 * bank;
    return keys;
}

// Vardo 2.16 compares banks 2 to F first, then bank 0 and bank 1.
constexpr std::array<int, MaxBanks> vardo216Keys()
{
    std::array<int, MaxBanks> keys = noKeys();
    // Bank 2 gets 124 and bank F 124 + 4 * 13 = 176, so banks 0 and 1 continue the row at 180 and
    // 184.
    for (int bank = 2; bank < MaxBanks; ++bank)
        keys[bank] = 124 + 4 * (bank - 2);
    keys[0] = 180;
    keys[1] = 184;
    return keys;
}

// osImageLayout uses the variant's number as the index, so the rows must stay in the order of
// OsVariant.
const OsImageLayout layouts[OsVariantCount] = {
    { OsVariant::Lumo, ":/os/lumo.bin", 184, 1,
      NoOffset, 0, NoOffset, NoOffset, NoOffset, NoOffset, NoOffset, NoOffset, noKeys(), 0,
      113, 136, 123, 0xDE00 },
    { OsVariant::Vardo28, ":/os/vardo28.bin", 483, 8,
      301, 181, 482, 88, 93, 105, 98, 100, vardo28Keys(), 2,
      216, 242, 228, 0xDE00 },
    { OsVariant::Vardo216, ":/os/vardo216.bin", 640, 16,
      384, 255, 639, 88, 93, 105, 98, 100, vardo216Keys(), 3,
      299, 325, 311, 0xDF00 },
};

} // namespace

std::vector<int> OsImageLayout::settingOffsets() const
{
    // Lumo's offsets are NoOffset and must not get into the list.
    if (!hasMenu())
        return {};
    std::vector<int> offsets = { borderColourOffset, backgroundColourOffset, textColourOffset };
    for (int offset : keyOffsets) {
        if (offset != NoOffset)
            offsets.push_back(offset);
    }
    for (int i = 0; i < textRoom; ++i)
        offsets.push_back(textOffset + i);
    return offsets;
}

int OsImageLayout::keyBankCount() const
{
    int count = 0;
    for (int offset : keyOffsets)
        count += offset != NoOffset;
    return count;
}

const OsImageLayout &osImageLayout(OsVariant variant)
{
    return layouts[int(variant)];
}

bool isOsVariant(int index)
{
    return index >= 0 && index < OsVariantCount;
}

int largestOsImageSize()
{
    int largest = 0;
    for (const OsImageLayout &layout : layouts)
        largest = std::max(largest, layout.imageSize);
    return largest;
}
