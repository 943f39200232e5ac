#include "gui/testboot/c64charset.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

namespace {

constexpr char fontResource[] = ":/fonts/cbm.ttf";
// The font draws a C64 pixel as 128 of its 1024 units, 7 pixels above the baseline and 1 below: at a
// pixel size of 8 each glyph fills its 8 x 8 cell with whole pixels.
constexpr int cellPixels = 8;
constexpr int baseline = 7;

GlyphRows renderedGlyph(const QRawFont &font, quint32 glyphIndex)
{
    QImage cell(cellPixels, cellPixels, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    {
        QPainter painter(&cell);
        // Sharp pixels only: an edge antialiased to half a pixel would read as a pixel that is not there.
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes({ glyphIndex });
        run.setPositions({ QPointF(0, baseline) });
        painter.setPen(Qt::black);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    GlyphRows rows{};
    for (int y = 0; y < cellPixels; ++y) {
        for (int x = 0; x < cellPixels; ++x) {
            if (qAlpha(cell.pixel(x, y)) >= 128)
                rows[y] |= quint8(0x80 >> x);
        }
    }
    return rows;
}

GlyphRows reversed(GlyphRows rows)
{
    for (quint8 &row : rows)
        row = quint8(~row);
    return rows;
}

// The glyph of `character` in `font`, or the placeholder where it has none; `found` says which.
GlyphRows glyphOf(const QRawFont &font, char16_t character, bool &found)
{
    found = character != 0 && font.isValid() && font.supportsCharacter(QChar(character));
    if (!found)
        return placeholderGlyph;
    const QList<quint32> indexes = font.glyphIndexesForString(QString(QChar(character)));
    return indexes.isEmpty() ? placeholderGlyph : renderedGlyph(font, indexes.first());
}

} // namespace

char16_t lowerCaseSetCharacter(quint8 screenCode)
{
    const int code = screenCode & ~ReverseBit;
    if (code >= 0x01 && code <= 0x1A)
        return char16_t(u'a' + code - 0x01);
    if (code >= 0x41 && code <= 0x5A)
        return char16_t(u'A' + code - 0x41);
    switch (code) {
    case 0x5E:
    case 0x5F:
    case 0x69: return 0;   // shaded and striped cells that the font does not carry
    case 0x7A: return u'\u2713';
    default: return upperCaseSetCharacter(quint8(code));
    }
}

C64Charset::C64Charset()
{
    const QRawFont font(QString::fromLatin1(fontResource), cellPixels, QFont::PreferNoHinting);
    rom_.assign(CharacterRomSize, 0);
    for (std::size_t code = 0; code < upperCaseSetCharacters.size(); ++code) {
        bool found = false;
        glyphs_[code] = glyphOf(font, upperCaseSetCharacters[code], found);
        found_[code] = found;
        lowerGlyphs_[code] = glyphOf(font, lowerCaseSetCharacter(quint8(code)), found);
        lowerFound_[code] = found;
        for (const bool lowerCase : { false, true }) {
            const GlyphRows &glyph = lowerCase ? lowerGlyphs_[code] : glyphs_[code];
            const GlyphRows inverse = reversed(glyph);
            for (int y = 0; y < GlyphBytes; ++y) {
                rom_[std::size_t(characterRomOffset(quint8(code), lowerCase) + y)] = glyph[y];
                rom_[std::size_t(characterRomOffset(quint8(code | ReverseBit), lowerCase) + y)] = inverse[y];
            }
        }
    }
}

const C64Charset &C64Charset::fromWindowFont()
{
    static const C64Charset charset;
    return charset;
}

GlyphRows C64Charset::glyph(quint8 screenCode) const
{
    const GlyphRows &rows = glyphs_[screenCode & ~ReverseBit];
    return (screenCode & ReverseBit) ? reversed(rows) : rows;
}

GlyphRows C64Charset::lowerCaseGlyph(quint8 screenCode) const
{
    const GlyphRows &rows = lowerGlyphs_[screenCode & ~ReverseBit];
    return (screenCode & ReverseBit) ? reversed(rows) : rows;
}
