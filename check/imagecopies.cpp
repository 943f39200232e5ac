/*
 * Finds how often the cartridge is repeated in an image, then compares each later copy with the
 * first. The count follows from the size of one copy where the layout or bank 0's program tells
 * it, else from splitting the image into like parts. With a known size the bytes play no part in
 * the count, so a damaged copy still counts and shows up as a failure.
 */
#include "check/imagecopies.h"

#include "core/cartridge/banklayout.h"
#include "core/cartridge/romimage.h"
#include "sim/cartridge.h"

#include <algorithm>

namespace {

// The simulator's cartridge takes the largest image the tool writes, so that it boots every one whole.
static_assert(kelpasim::Cartridge::maxBanks == std::size_t(MaxBanks) << LargestRepeatExponent,
              "the simulated cartridge holds the largest repeated image");
static_assert(kelpasim::Cartridge::bankSize == std::size_t(BankSize), "the simulator's banks are the cartridge's");

bool copiesAlike(const QByteArray &image, int count)
{
    const qsizetype size = image.size() / count;
    const QByteArrayView first = QByteArrayView(image).first(size);
    for (int copy = 1; copy < count; ++copy) {
        if (QByteArrayView(image).sliced(copy * size, size) != first)
            return false;
    }
    return true;
}

// The size of one copy, where the image's own bytes do not have to tell it.
std::optional<qsizetype> copySize(const OsImageLayout &layout, const QList<ExpectedProgram> &expectations)
{
    if (layout.hasMenu())
        return layout.cartridgeSize();
    for (const ExpectedProgram &program : expectations) {
        if (program.bank == 0)
            return std::max<qsizetype>(layout.cartridgeSize(), bankEndAfter(layout.imageSize, program.data.size()));
    }
    return std::nullopt;
}

int copyCount(const QByteArray &image, const OsImageLayout &layout, const QList<ExpectedProgram> &expectations)
{
    const std::optional<qsizetype> size = copySize(layout, expectations);
    // Largest count first: eight like copies also split into two or four like parts, and a smaller
    // count would take several copies for one.
    for (int exponent = LargestRepeatExponent; exponent > 0; --exponent) {
        const int count = 1 << exponent;
        if (size) {
            if (image.size() == count * *size)
                return count;
            continue;
        }
        const qsizetype part = image.size() / count;
        // Without an even division, copiesAlike would leave the bytes behind the last part
        // uncompared.
        if (image.size() % count == 0 && part % BankSize == 0 && part >= layout.cartridgeSize()
            && copiesAlike(image, count))
            return count;
    }
    return 1;
}

} // namespace

ImageCopies imageCopies(const QByteArray &image, const OsImageLayout &layout, const QList<ExpectedProgram> &expectations)
{
    ImageCopies copies;
    copies.count = copyCount(image, layout, expectations);
    // Leaves no remainder: copyCount returns more than 1 only where the image's size is an exact
    // multiple.
    copies.size = image.size() / copies.count;
    const QByteArrayView first = QByteArrayView(image).first(copies.size);
    for (int number = 2; number <= copies.count; ++number) {
        CopyResult copy;
        copy.number = number;
        copy.offset = (number - 1) * copies.size;
        const QByteArrayView bytes = QByteArrayView(image).sliced(copy.offset, copies.size);
        const auto [inFirst, inCopy] = std::mismatch(first.begin(), first.end(), bytes.begin());
        if (inCopy != bytes.end()) {
            // Counted from the image's start: with copies of 65536 bytes, a mismatch at byte 5 of
            // copy 2 gives 65541.
            copy.difference = copy.offset + (inCopy - bytes.begin());
            copy.weight = VerdictWeight::Failure;
        }
        copies.later << copy;
    }
    return copies;
}
