#pragma once

#include "sim/screenstate.h"

#include <QByteArray>
#include <QImage>

// The C64's text screen as a PAL monitor shows it: 40 x 25 cells of 8 x 8 pixels inside the border.
inline constexpr int ScreenBorderLeftRight = 32;
inline constexpr int ScreenBorderTopBottom = 35;
inline constexpr int CellPixels = 8;
inline constexpr int ScreenImageWidth = 2 * ScreenBorderLeftRight + kelpasim::ScreenState::columns * CellPixels;
inline constexpr int ScreenImageHeight = 2 * ScreenBorderTopBottom + kelpasim::ScreenState::rows * CellPixels;

// One image pixel per C64 pixel: border and background from the VIC's colour registers, each cell's
// glyph pixels in its colour-RAM colour, all from the window's palette table. The glyphs come from the
// user's character ROM (4096 bytes) when given, its first 2048 bytes being the upper-case/graphics set
// that the screen shows after reset, eight bytes per screen code $00-$FF; otherwise from the window's
// C64 font.
QImage c64ScreenImage(const kelpasim::ScreenState &screen, const QByteArray &characterRom = {});

// The top-left image pixel of a character cell.
QPoint cellOrigin(int column, int row);
