/*
 * Builds and recognises the names of a target's short-lived siblings. siblingFileName() and
 * isSiblingFileNameOf() both go through nameStem() and suffix(), so a name built with a part from
 * randomSiblingPart() is recognised for the same target. Changing the stem rule in one place
 * therefore changes it for both.
 */
#include "core/cartridge/outputnames.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr qsizetype maxNameStemBytes = 64;   // with the rest of a sibling name, well within NAME_MAX (255)
constexpr qsizetype hashDigits = 8;
constexpr qsizetype randomDigits = 16;       // a 64-bit number
constexpr char hexDigits[] = "0123456789abcdef";

// The target's name as it stands in its siblings' names.
QByteArray nameStem(const QByteArray &targetName)
{
    if (targetName.size() <= maxNameStemBytes)
        return targetName;
    // 64 - 1 - 8 = 55 bytes of the name stay, so with "~" and the digits the stem is at most 64
    // bytes.
    qsizetype cut = maxNameStemBytes - 1 - hashDigits;
    // targetName[cut] is the first byte dropped. While it continues a character, the cut moves
    // back, until that character is dropped whole.
    while (cut > 0 && (quint8(targetName[cut]) & 0xC0) == 0x80)   // a UTF-8 continuation byte
        --cut;
    const QByteArray hash = QCryptographicHash::hash(targetName, QCryptographicHash::Sha1).toHex().left(hashDigits);
    return targetName.left(cut) + '~' + hash;
}

QByteArray suffix(SiblingKind kind)
{
    return kind == SiblingKind::NewBytes ? QByteArrayLiteral("new") : QByteArrayLiteral("old");
}

} // namespace

QByteArray randomSiblingPart()
{
    quint64 value = QRandomGenerator::global()->generate64();
    QByteArray digits(randomDigits, '0');
    // Filled from the last digit back, lowest four bits first, so a small value keeps its leading
    // zeros.
    for (qsizetype at = randomDigits - 1; at >= 0; --at, value >>= 4)
        digits[at] = hexDigits[value & 0xF];
    return digits;
}

QByteArray siblingFileName(const QByteArray &targetName, const QByteArray &randomPart, SiblingKind kind)
{
    return '.' + nameStem(targetName) + '.' + randomPart + '.' + suffix(kind);
}

bool isSiblingFileNameOf(const QByteArray &fileName, const QByteArray &targetName)
{
    const QByteArray prefix = '.' + nameStem(targetName) + '.';
    // The 4 is the dot and three letters of the ending. The exact length keeps the random part and
    // the ending from overlapping below.
    if (fileName.size() != prefix.size() + randomDigits + 4 || !fileName.startsWith(prefix))
        return false;
    const QByteArray randomPart = fileName.mid(prefix.size(), randomDigits);
    const bool hexadecimal = std::all_of(randomPart.cbegin(), randomPart.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
    const QByteArray end = fileName.right(4);
    return hexadecimal && (end == '.' + suffix(SiblingKind::NewBytes) || end == '.' + suffix(SiblingKind::OldBytes));
}
