#pragma once

#include "sim/screenstate.h"
#include "sim/vicframe.h"

#include <QImage>

// The C64's picture as a PAL monitor shows it: the VIC-II's frame, the 40 x 25 cells of 8 x 8 pixels of
// its display window inside the border.
inline constexpr int ScreenBorderLeftRight = kelpasim::VicFrame::windowLeft;
inline constexpr int ScreenBorderTopBottom = kelpasim::VicFrame::windowTop;
inline constexpr int CellPixels = 8;
inline constexpr int ScreenImageWidth = kelpasim::VicFrame::width;
inline constexpr int ScreenImageHeight = kelpasim::VicFrame::height;

// One image pixel per C64 pixel, each in its colour from the window's palette table. An empty frame
// (none was drawn) is black.
QImage c64FrameImage(const kelpasim::VicFrame &frame);

// The top-left image pixel of a character cell of the display window.
QPoint cellOrigin(int column, int row);
