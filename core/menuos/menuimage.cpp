/*
 * Carries menu settings between MenuSettings and the offsets of an OsImageLayout, in both
 * directions. configuredOsImage and patchedOsImage copy their input and go through
 * writeMenuSettings; the two readers share settingsOfImage and differ in their rule for colour
 * bytes. readMenuSettings folds a byte without a list item into NoItem, while
 * readExactMenuSettings keeps its number and adds the raw text. For a layout without a menu,
 * writing changes nothing and reading gives the default settings.
 */
#include "core/menuos/menuimage.h"

#include "core/c64/petscii.h"

#include <QFile>

namespace {

// Writes one byte, growing the array with 0x00 up to it where it is short.
void putByte(QByteArray &bytes, int offset, char value)
{
    // The offset has to be 0 or more: NoOffset would pass this test and index before the array, so
    // writeMenuSettings checks hasMenu() and each key offset first.
    if (offset >= bytes.size())
        bytes.resize(offset + 1, '\0');
    bytes[offset] = value;
}

void putBytes(QByteArray &bytes, int offset, const QByteArray &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        putByte(bytes, offset + int(i), values[i]);
}

// A missing byte of a short file counts as 0x00.
quint8 byteAt(const QByteArray &bytes, int offset)
{
    return offset < bytes.size() ? quint8(bytes[offset]) : 0;
}

int colourItem(quint8 byte)
{
    return byte < C64ColourCount ? byte : NoItem;
}

// 0xFF is what a list without a current item stores; every other byte is kept as the number it is.
int storedColour(quint8 byte)
{
    return byte == 0xFF ? NoItem : byte;
}

QByteArray textArea(const QByteArray &image, const OsImageLayout &layout)
{
    QByteArray area(layout.textRoom, '\0');
    for (int i = 0; i < layout.textRoom; ++i)
        area[i] = char(byteAt(image, layout.textOffset + i));
    return area;
}

// The settings of the first image-size bytes, each colour byte read by `colourOf`.
MenuSettings settingsOfImage(const QByteArray &fileBytes, const OsImageLayout &layout, int (*colourOf)(quint8))
{
    MenuSettings settings;
    if (!layout.hasMenu())
        return settings;
    const QByteArray image = fileBytes.left(layout.imageSize);
    settings.borderColour = colourOf(byteAt(image, layout.borderColourOffset));
    settings.backgroundColour = colourOf(byteAt(image, layout.backgroundColourOffset));
    settings.textColour = colourOf(byteAt(image, layout.textColourOffset));
    for (int bank = 0; bank < MaxBanks; ++bank) {
        // Vardo 2.8 has key bytes for banks 0 to 7, so 8 to F keep their start keys.
        if (layout.keyOffsets[bank] != NoOffset)
            settings.keys[bank] = byteAt(image, layout.keyOffsets[bank]);
    }
    settings.text = decodeMenuText(textArea(image, layout));
    return settings;
}

} // namespace

char settingByte(int index)
{
    return char(index & 0xFF);
}

QByteArray encodeMenuText(const QString &text, int room)
{
    // leftJustified pads but does not cut here, so the cut to the room comes first.
    const QString fitted = text.left(room).leftJustified(room, u' ');
    QByteArray area(room, ' ');
    for (int i = 0; i < room; ++i)
        area[i] = char(typedPetscii(fitted[i].unicode()));
    return area;
}

QByteArray fittedMenuTextBytes(const QByteArray &bytes, int room)
{
    return bytes.left(room).leftJustified(room, ' ');
}

QString decodeMenuText(const QByteArray &area)
{
    QString text(area.size(), u' ');
    for (qsizetype i = 0; i < area.size(); ++i)
        text[i] = QChar(typedCharacterOf(quint8(area[i])));
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

void writeMenuSettings(QByteArray &bytes, const OsImageLayout &layout, const MenuSettings &settings,
                       const MenuFields &fields)
{
    if (!layout.hasMenu())
        return;
    if (fields.borderColour)
        putByte(bytes, layout.borderColourOffset, settingByte(settings.borderColour));
    if (fields.backgroundColour)
        putByte(bytes, layout.backgroundColourOffset, settingByte(settings.backgroundColour));
    if (fields.textColour)
        putByte(bytes, layout.textColourOffset, settingByte(settings.textColour));
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (fields.keys[bank] && layout.keyOffsets[bank] != NoOffset)
            putByte(bytes, layout.keyOffsets[bank], settingByte(settings.keys[bank]));
    }
    // A set textBytes wins even when it is empty, which fills the whole area with spaces.
    if (fields.text)
        putBytes(bytes, layout.textOffset,
                 settings.textBytes ? fittedMenuTextBytes(*settings.textBytes, layout.textRoom)
                                    : encodeMenuText(settings.text, layout.textRoom));
}

QByteArray configuredOsImage(const QByteArray &base, const OsImageLayout &layout, const MenuSettings &settings)
{
    QByteArray image = base;
    writeMenuSettings(image, layout, settings);
    return image;
}

QByteArray patchedOsImage(const QByteArray &fileBytes, const OsImageLayout &layout, const MenuSettings &settings,
                          const MenuFields &fields)
{
    QByteArray bytes = fileBytes;
    writeMenuSettings(bytes, layout, settings, fields);
    return bytes;
}

bool looksLikeOsImage(const QByteArray &fileBytes, const OsImageLayout &layout)
{
    // The first program starts at $8000 plus the image size, so the low byte of its address
    // follows from the size: 483 is 0x1E3 and gives 0xE3, 640 is 0x280 and gives 0x80. One equal
    // byte is enough, so other data can match by chance.
    return fileBytes.size() > IdentificationOffset
        && quint8(fileBytes[IdentificationOffset]) == layout.identificationByte();
}

std::optional<OsVariant> recognisedVariant(const QByteArray &fileBytes)
{
    // The identification bytes 0xB8, 0xE3 and 0x80 differ, so at most one variant fits and the
    // order of the search does not matter.
    for (int index = 0; index < OsVariantCount; ++index) {
        const OsVariant variant = OsVariant(index);
        if (looksLikeOsImage(fileBytes, osImageLayout(variant)))
            return variant;
    }
    return std::nullopt;
}

MenuSettings readMenuSettings(const QByteArray &fileBytes, const OsImageLayout &layout)
{
    return settingsOfImage(fileBytes, layout, colourItem);
}

MenuSettings readExactMenuSettings(const QByteArray &fileBytes, const OsImageLayout &layout)
{
    MenuSettings settings = settingsOfImage(fileBytes, layout, storedColour);
    if (!layout.hasMenu())
        return settings;
    QByteArray area = textArea(fileBytes.left(layout.imageSize), layout);
    // The spaces cut here come back when fittedMenuTextBytes pads to the room: an area of 181
    // bytes with 100 spaces at its end is held as 81 bytes and written as 181.
    while (area.endsWith(' '))
        area.chop(1);
    settings.textBytes = area;
    return settings;
}

QByteArray builtInOsImage(OsVariant variant)
{
    QFile resource(QString::fromLatin1(osImageLayout(variant).resourcePath));
    // An empty array stands for a resource that could not be opened.
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll();
}
