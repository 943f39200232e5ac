/*
 * Ranks the banks by where their key bytes lie in the image and lets the first byte equal to a
 * code decide the bank.
 */
#include "check/menukeys.h"

#include <algorithm>

QList<int> banksInCompareOrder(const OsImageLayout &layout)
{
    QList<int> banks;
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] != NoOffset)
            banks << bank;
    }
    std::sort(banks.begin(), banks.end(),
              [&](int a, int b) { return layout.keyOffsets[a] < layout.keyOffsets[b]; });
    return banks;
}

int keyByteOf(const QByteArray &image, const OsImageLayout &layout, int bank)
{
    const int offset = layout.keyOffsets[bank];
    return offset != NoOffset && offset < image.size() ? quint8(image[offset]) : 0;
}

std::optional<int> bankForKey(const QByteArray &image, const OsImageLayout &layout, int code)
{
    // keyByteOf also gives 0 for a byte beyond a short image, so code 0 would otherwise match such
    // a bank.
    if (code == 0)
        return std::nullopt;
    for (int bank : banksInCompareOrder(layout)) {
        if (keyByteOf(image, layout, bank) == code)
            return bank;
    }
    return std::nullopt;
}
