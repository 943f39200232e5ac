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

const std::array<char16_t, 128> screenCodeCharacters = {
    // $00-$1F: @, A-Z, [, pound, ], up arrow, left arrow
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\u00A3', u']', u'\u2191', u'\u2190',
    // $20-$3F: as in ASCII
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // $40-$5F: lines, suits, rounded corners, diagonals, pi, triangle
    u'\u2501', u'\u2660', u'\u2503', u'\uE000', u'\uE001', u'\uE002', u'\uE003', u'\uE004',
    u'\uE005', u'\u256E', u'\u2570', u'\u256F', u'\uE006', u'\u2572', u'\u2571', u'\uE007',
    u'\uE008', u'\u25CF', u'\uE009', u'\u2665', u'\uE00A', u'\u256D', u'\u2573', u'\u25CB',
    u'\u2663', u'\uE00B', u'\u2666', u'\u254B', u'\uE00C', u'\uE00D', u'\u03C0', u'\u25E5',
    // $60-$7F: shifted space, blocks and eighths, checkerboards, box corners and tees, quadrants
    u'\u00A0', u'\u258C', u'\u2584', u'\u2594', u'\u2581', u'\u258F', u'\u2593', u'\u2595',
    u'\uE00E', u'\u25E4', u'\uE00F', u'\u2523', u'\u2597', u'\u2517', u'\u2513', u'\u2582',
    u'\u250F', u'\u253B', u'\u2533', u'\u252B', u'\u258E', u'\u258D', u'\uE010', u'\uE011',
    u'\uE012', u'\u2583', u'\uE013', u'\u2596', u'\u259D', u'\u251B', u'\u2598', u'\u259A',
};

C64Charset::C64Charset()
{
    const QRawFont font(QString::fromLatin1(fontResource), cellPixels, QFont::PreferNoHinting);
    for (int code = 0; code < 128; ++code) {
        const char16_t character = screenCodeCharacters[code];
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
    GlyphRows rows = glyphs_[screenCode & 0x7F];
    if (screenCode & 0x80) {
        for (quint8 &row : rows)
            row = quint8(~row);
    }
    return rows;
}
