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

} // namespace

C64Charset::C64Charset()
{
    const QRawFont font(QString::fromLatin1(fontResource), cellPixels, QFont::PreferNoHinting);
    for (std::size_t code = 0; code < upperCaseSetCharacters.size(); ++code) {
        const char16_t character = upperCaseSetCharacters[code];
        found_[code] = font.isValid() && font.supportsCharacter(QChar(character));
        if (!found_[code]) {
            glyphs_[code] = placeholderGlyph;
            continue;
        }
        const QList<quint32> indexes = font.glyphIndexesForString(QString(QChar(character)));
        glyphs_[code] = indexes.isEmpty() ? placeholderGlyph : renderedGlyph(font, indexes.first());
    }
}

const C64Charset &C64Charset::fromWindowFont()
{
    static const C64Charset charset;
    return charset;
}

GlyphRows C64Charset::glyph(quint8 screenCode) const
{
    GlyphRows rows = glyphs_[screenCode & ~ReverseBit];
    if (screenCode & ReverseBit) {
        for (quint8 &row : rows)
            row = quint8(~row);
    }
    return rows;
}
