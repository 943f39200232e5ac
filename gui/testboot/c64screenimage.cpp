/*
 * Turns a VIC frame of colour numbers into an indexed image and locates character cells in it.
 */
#include "gui/testboot/c64screenimage.h"

#include "core/c64/palette.h"

#include <QColor>

#include <cstring>

QPoint cellOrigin(int column, int row)
{
    // Column 39, row 24 lies 312 pixels right of and 192 below the window's corner.
    return { ScreenBorderLeftRight + column * CellPixels, ScreenBorderTopBottom + row * CellPixels };
}

QImage c64FrameImage(const kelpasim::VicFrame &frame)
{
    using kelpasim::VicFrame;
    // The frame's colour numbers are the image's indexes into the sixteen colours: a row is copied whole.
    QImage image(VicFrame::width, VicFrame::height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const C64Colour &colour : c64Palette)
        colours << qRgb(colour.red, colour.green, colour.blue);
    image.setColorTable(colours);
    // An empty frame ends here too, before the copy could read past its data.
    if (frame.pixels.size() != std::size_t(VicFrame::width) * VicFrame::height) {
        image.fill(0);
        return image;
    }
    // Copied by row because QImage may pad its scan lines.
    for (int y = 0; y < VicFrame::height; ++y)
        std::memcpy(image.scanLine(y), frame.pixels.data() + std::size_t(y) * VicFrame::width, VicFrame::width);
    return image;
}
