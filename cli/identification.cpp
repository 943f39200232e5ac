/*
 * Decides which variant an image file is read as and refuses files that don't fit, judging by the
 * byte at IdentificationOffset. In `patch`, refuseSplitHalf comes first, then variantToRead picks
 * the variant, and requireOsImage tests the file against it. The refusals share their wording
 * through identificationResult.
 */
#include "cli/identification.h"

#include "cli/clifailure.h"
#include "core/cartridge/romimage.h"
#include "core/clitext.h"
#include "core/hextext.h"
#include "core/menuos/menuimage.h"
#include "core/project/settingvalues.h"

namespace {

// What byte 72 holds; for a file that fails the test, which variant has that byte.
QString whatByte72Is(const QByteArray &fileBytes, bool nameOtherVariant)
{
    // The offset counts from 0, so a file needs at least 73 bytes: one of exactly 72 ends at byte
    // 71 and is caught here, before the index below would run past its end.
    if (fileBytes.size() <= IdentificationOffset)
        return cliText("the file has only %1 bytes, no byte 72").arg(fileBytes.size());
    // char may be signed; without quint8 a byte such as 0xE3 would become -29.
    const int value = quint8(fileBytes[IdentificationOffset]);
    QString text = cliText("byte 72 is %1").arg(hexByte(value));
    // There is no break, so each variant whose identification byte equals the value is named.
    for (int index = 0; index < OsVariantCount && nameOtherVariant; ++index) {
        if (osImageLayout(OsVariant(index)).identificationByte() == value)
            text += cliText(", as in a %1 image").arg(osVariantTitle(OsVariant(index)));
    }
    return text;
}

} // namespace

QString identificationResult(const QByteArray &fileBytes, OsVariant variant)
{
    const OsImageLayout &layout = osImageLayout(variant);
    // False, because the sentence already names the variant that this byte stands for.
    if (looksLikeOsImage(fileBytes, layout))
        return cliText("looks like a %1 image (%2)").arg(osVariantTitle(variant), whatByte72Is(fileBytes, false));
    return cliText("doesn't look like a %1 image (%2; the image has %3 there)")
        .arg(osVariantTitle(variant), whatByte72Is(fileBytes, true), hexByte(layout.identificationByte()));
}

void requireOsImage(const QByteArray &fileBytes, OsVariant variant, const QString &path, bool force)
{
    // force skips only this test; refuseSplitHalf takes no such flag.
    if (!force && !looksLikeOsImage(fileBytes, osImageLayout(variant)))
        fail(cliText("%1 %2; --force reads it unconditionally").arg(path, identificationResult(fileBytes, variant)));
}

void refuseSplitHalf(const QByteArray &fileBytes, const QString &path, const QString &whatToDo)
{
    const std::optional<EvenOddHalf> half = menuImageHalf(fileBytes);
    if (!half)
        return;
    const QString which = *half == EvenOddHalf::Even ? cliText("the even half of a split image (its bytes 0, 2, 4, ...)")
                                                     : cliText("the odd half of a split image (its bytes 1, 3, 5, ...)");
    fail(cliText("%1 is %2, so no menu byte lies at its place there: %3").arg(path, which, whatToDo));
}

OsVariant variantToRead(const QByteArray &fileBytes, std::optional<OsVariant> given, const QString &path)
{
    if (given)
        return *given;
    // An unrecognised file becomes Vardo 2.8 here without complaint, so the caller must still run
    // requireOsImage on the result.
    const OsVariant variant = recognisedVariant(fileBytes).value_or(OsVariant::Vardo28);
    // Reached only when no variant was given; a given one is returned above unchecked, which is
    // why runPatch calls requireMenuVariant on it beforehand.
    if (!osImageLayout(variant).hasMenu())
        fail(cliText("%1 %2; Lumo has no menu settings").arg(path, identificationResult(fileBytes, variant)));
    return variant;
}
