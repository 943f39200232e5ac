/*
 * Lays out the menu image and the programs as ROM bytes, and converts between a whole image and
 * its even and odd halves. romImage() pads one image to its full size before repeating it, so the
 * copies are identical in length and content. romOutputFiles() splits a finished image with
 * splitEvenOdd(), and menuImageHalf() uses the same split on a menu's header to recognise a half
 * that is read back.
 */
#include "core/cartridge/romimage.h"

#include "core/cartridge/banklayout.h"
#include "core/menuos/menuimage.h"
#include "core/menuos/osimagelayout.h"

namespace {

// Only grows the image; one already at or past `size` is left alone.
void fillTo(QByteArray &image, qint64 size, char fillByte)
{
    if (image.size() < size)
        image.append(size - image.size(), fillByte);
}

} // namespace

QByteArray singleRomImage(const QByteArray &osImage, const ProgramList &programs, int maxPrograms, char fillByte)
{
    QByteArray image = osImage;
    for (const ProgramEntry &program : programs) {
        image.append(program.data);
        // The fill end comes from the program alone, while its bytes land wherever the image ends,
        // so the offsets must already be laid out in list order.
        fillTo(image, bankEndAfter(program), fillByte);
    }
    // Widened to 64 bits before the multiplication, so that a large bank count does not overflow
    // int.
    fillTo(image, qint64(maxPrograms) * BankSize, fillByte);
    return image;
}

QByteArray repeatedImage(const QByteArray &image, int repeatExponent)
{
    // Exponent 0 gives the image once, 3 gives 8 copies. A negative exponent would be an undefined
    // shift.
    return image.repeated(qsizetype(1) << repeatExponent);
}

QByteArray romImage(const QByteArray &osImage, const ProgramList &programs, int maxPrograms, const RomOptions &options)
{
    return repeatedImage(singleRomImage(osImage, programs, maxPrograms, options.fillByte), options.repeatExponent);
}

EvenOddImages splitEvenOdd(const QByteArray &image)
{
    EvenOddImages halves;
    // An odd length gives the even half the extra byte: 5 bytes split into 3 and 2.
    halves.even.reserve(image.size() / 2 + 1);
    halves.odd.reserve(image.size() / 2);
    for (qsizetype i = 0; i < image.size(); ++i)
        (i % 2 == 0 ? halves.even : halves.odd).append(image[i]);
    return halves;
}

QByteArray joinEvenOdd(const EvenOddImages &halves)
{
    QByteArray image;
    image.reserve(halves.even.size() + halves.odd.size());
    // Runs to the longer half's end: 3 even bytes and 1 odd byte give even[0], odd[0], even[1],
    // even[2].
    for (qsizetype i = 0; i < qMax(halves.even.size(), halves.odd.size()); ++i) {
        if (i < halves.even.size())
            image.append(halves.even[i]);
        if (i < halves.odd.size())
            image.append(halves.odd[i]);
    }
    return image;
}

std::optional<EvenOddHalf> menuImageHalf(const QByteArray &fileBytes)
{
    // Two start vectors and the signature: what the KERNAL's reset looks for, the same in every variant.
    constexpr int headerSize = 9;
    for (int index = 0; index < OsVariantCount; ++index) {
        const QByteArray header = builtInOsImage(OsVariant(index)).left(headerSize);
        if (header.size() < headerSize)
            continue;  // a build without the carried image
        // 9 header bytes give 5 even and 4 odd ones; a file shorter than the half it is compared
        // with does not match.
        const EvenOddImages halves = splitEvenOdd(header);
        if (fileBytes.startsWith(halves.even))
            return EvenOddHalf::Even;
        if (fileBytes.startsWith(halves.odd))
            return EvenOddHalf::Odd;
    }
    return std::nullopt;
}

QList<OutputFile> romOutputFiles(const QString &path, const QByteArray &image, bool splitIntoEvenOdd)
{
    if (!splitIntoEvenOdd)
        return { { path, image } };
    const EvenOddImages halves = splitEvenOdd(image);
    return { { path + QStringLiteral(".odd"), halves.odd }, { path + QStringLiteral(".even"), halves.even } };
}

std::optional<SplitImageNames> splitImageNames(const QString &path)
{
    const QLatin1String even(".even");
    const QLatin1String odd(".odd");
    const bool givenEven = path.endsWith(even, Qt::CaseInsensitive);
    if (!givenEven && !path.endsWith(odd, Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype suffixLength = givenEven ? even.size() : odd.size();
    const QString suffix = path.right(suffixLength);
    // Only a suffix wholly in upper case gets an upper-case partner: ROM.Even is paired with
    // ROM.odd.
    const bool upper = suffix == suffix.toUpper();
    const QString partner = upper ? QString(givenEven ? odd : even).toUpper() : QString(givenEven ? odd : even);
    SplitImageNames names;
    names.base = path.chopped(suffixLength);
    names.givenEven = givenEven;
    names.even = givenEven ? path : names.base + partner;
    names.odd = givenEven ? names.base + partner : path;
    return names;
}
