#include "core/diskimages/imagedirectory.h"

#include "core/c64/petscii.h"
#include "core/c64/textscreen.h"

#include <array>

namespace {

// The 1541's names of the five file types; types 5-7 do not exist and list as "???".
constexpr std::array<const char *, 5> fileTypeNames = { "DEL", "SEQ", "PRG", "USR", "REL" };

// BASIC's LIST puts the drive's lines under their numbers (the blocks): the opening quote stands in
// column 5 for any number of up to three digits.
constexpr int QuoteColumn = 5;
// The quoted name takes the 16 characters of the name field and its two quotes.
constexpr int NameFieldSize = 16;

// The listing shows padding as blanks: a shifted space there is a space.
QByteArray withPaddingAsSpaces(QByteArray bytes)
{
    bytes.replace(ShiftedSpace, ' ');
    return bytes;
}

// The name field as the 1541 quotes it: the closing quote at the first shifted space, the rest of the field
// (which a name may carry behind its end) after it, the field's width kept.
QByteArray quotedNameField(const QByteArray &field)
{
    QByteArray padded = field.left(NameFieldSize);
    padded += QByteArray(NameFieldSize - padded.size(), ShiftedSpace);
    QByteArray quoted = '"' + padded + '"';
    const qsizetype end = padded.indexOf(ShiftedSpace);
    if (end >= 0) {
        quoted[1 + end] = '"';
        quoted[quoted.size() - 1] = ' ';
    }
    return withPaddingAsSpaces(quoted);
}

QByteArray lineNumber(int number)
{
    QByteArray line = QByteArray::number(number) + ' ';
    while (line.size() < QuoteColumn)
        line += ' ';
    return line;
}

} // namespace

QByteArray ImageEntry::name() const
{
    const qsizetype end = nameField.indexOf(ShiftedSpace);
    return end < 0 ? nameField : nameField.left(end);
}

QString fileTypeName(quint8 typeByte)
{
    const int type = typeByte & FileTypeBits;
    return QLatin1String(type < int(fileTypeNames.size()) ? fileTypeNames[type] : "???");
}

QList<ListingLine> directoryListing(const ImageDirectory &directory)
{
    QList<ListingLine> lines;
    QByteArray title = directory.title.left(NameFieldSize);
    title += QByteArray(NameFieldSize - title.size(), ' ');
    QByteArray header = "0 \"" + withPaddingAsSpaces(title) + '"';
    if (!directory.id.isEmpty())
        header += ' ' + withPaddingAsSpaces(directory.id);
    // The drive sends the header behind RVS ON: reversed from its opening quote on.
    lines << ListingLine{ header, 2, -1 };
    for (int index = 0; index < directory.entries.size(); ++index) {
        const ImageEntry &entry = directory.entries[index];
        QByteArray line = lineNumber(entry.blocks) + quotedNameField(entry.nameField);
        line += (entry.typeByte & ClosedBit) ? ' ' : '*';
        line += fileTypeName(entry.typeByte).toLatin1();
        if (entry.typeByte & LockedBit)
            line += '<';
        lines << ListingLine{ line, -1, index };
    }
    if (directory.blocksFree)
        lines << ListingLine{ QByteArray::number(*directory.blocksFree) + " BLOCKS FREE.", -1, -1 };
    return lines;
}

QByteArray listingScreenCodes(const ListingLine &line)
{
    QByteArray codes;
    for (qsizetype column = 0; column < line.petscii.size(); ++column) {
        quint8 code = quotedScreenCodeOf(quint8(line.petscii[column]));
        if (line.reversedFrom >= 0 && column >= line.reversedFrom)
            code |= ReverseBit;
        codes += char(code);
    }
    return codes;
}

bool loadPatternMatches(const QByteArray &pattern, const QByteArray &name)
{
    for (qsizetype i = 0;; ++i) {
        if (i < pattern.size() && pattern[i] == '*')
            return true;
        if (i == pattern.size() || i == name.size())
            return i == pattern.size() && i == name.size();
        if (pattern[i] != '?' && pattern[i] != name[i])
            return false;
    }
}

std::optional<int> entryMatching(const ImageDirectory &directory, const QByteArray &pattern)
{
    for (int index = 0; index < directory.entries.size(); ++index) {
        const ImageEntry &entry = directory.entries[index];
        if ((entry.typeByte & FileTypeBits) != quint8(C64FileType::Del) && loadPatternMatches(pattern, entry.name()))
            return index;
    }
    return std::nullopt;
}
