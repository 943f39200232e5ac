#include "gui/testboot/c64screenimage.h"

#include "core/c64/palette.h"
#include "gui/testboot/c64charset.h"

#include <QColor>

namespace {

QRgb paletteColour(int colour)
{
    const C64Colour &entry = c64Palette[colour & 0x0F];
    return qRgb(entry.red, entry.green, entry.blue);
}

} // namespace

QPoint cellOrigin(int column, int row)
{
    return { ScreenBorderLeftRight + column * CellPixels, ScreenBorderTopBottom + row * CellPixels };
}

QImage c64ScreenImage(const kelpasim::ScreenState &screen, const QByteArray &characterRom)
{
    const bool fromRom = characterRom.size() == CharacterRomSize;
    using kelpasim::ScreenState;
    QImage image(ScreenImageWidth, ScreenImageHeight, QImage::Format_RGB32);
    image.fill(paletteColour(screen.border));
    const QRgb background = paletteColour(screen.background);
    const C64Charset &charset = C64Charset::fromWindowFont();
    for (int row = 0; row < ScreenState::rows; ++row) {
        for (int column = 0; column < ScreenState::columns; ++column) {
            const int cell = row * ScreenState::columns + column;
            const QRgb ink = paletteColour(screen.colourRam[cell]);
            const quint8 code = screen.screenCodes[cell];
            GlyphRows glyph{};
            if (fromRom) {
                for (int y = 0; y < GlyphBytes; ++y)
                    glyph[y] = quint8(characterRom[characterRomOffset(code) + y]);
            } else {
                glyph = charset.glyph(code);
            }
            const QPoint origin = cellOrigin(column, row);
            for (int y = 0; y < CellPixels; ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(origin.y() + y)) + origin.x();
                for (int x = 0; x < CellPixels; ++x)
                    line[x] = (glyph[y] & (0x80 >> x)) ? ink : background;
            }
        }
    }
    return image;
}
