/*
 * Finds the bank a boot started by comparing RAM with the bytes that a copy from each bank would
 * leave there; a single differing byte rules a bank out.
 */
#include "check/startedbank.h"

#include <algorithm>

qsizetype programStart(const OsImageLayout &layout, int bank)
{
    return layout.copyStart(bank);
}

std::optional<qsizetype> firstDifference(const std::vector<uint8_t> &ram, const QByteArray &bytes, qsizetype from,
                                         qsizetype length, int address)
{
    // Nothing checks bounds here: `address + length` must stay within `ram`, and `from + length`
    // within `bytes`.
    for (qsizetype i = 0; i < length; ++i) {
        if (ram[address + i] != quint8(bytes[from + i]))
            return i;
    }
    return std::nullopt;
}

bool bankCopied(const std::vector<uint8_t> &ram, const QByteArray &image, const OsImageLayout &layout, int bank)
{
    const qsizetype start = programStart(layout, bank);
    if (start >= image.size())
        return false;
    // A copy that would run past the image's end is compared only up to that end.
    return !firstDifference(ram, image, start, std::min(image.size() - start, qsizetype(MenuCopyLength)));
}

std::optional<int> bankAtBasicStart(const std::vector<uint8_t> &ram, const QByteArray &image,
                                    const OsImageLayout &layout, std::optional<int> likely)
{
    if (likely && bankCopied(ram, image, layout, *likely))
        return likely;
    // An image may hold more whole banks than the layout counts; those are tried too.
    const int banks = int(std::max<qsizetype>(layout.bankCount, image.size() / BankSize));
    for (int bank = 0; bank < banks; ++bank) {
        if (bankCopied(ram, image, layout, bank))
            return bank;
    }
    return std::nullopt;
}
