#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kelpasim {

// The picture of one PAL frame as a monitor shows it: the display window of 320 x 200 pixels (25 rows of
// 40 characters) inside the border. Sprite coordinates (X 24, Y 50 at the window's top left) and raster
// lines map onto it: x = sprite X + 8, y = raster line - 16.
struct VicFrame
{
    static constexpr int width = 384;
    static constexpr int height = 272;
    static constexpr int windowLeft = 32;   // the 40-column window's first pixel
    static constexpr int windowTop = 35;    // the 25-row window's first line, raster line 51
    static constexpr int windowWidth = 320;
    static constexpr int windowHeight = 200;
    static constexpr int firstRasterLine = 16;   // the picture's top line
    static constexpr int spriteXOffset = windowLeft - 24;

    std::vector<uint8_t> pixels; // width * height colour indices 0-15, row by row

    uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + std::size_t(x)]; }
};

// What the VIC-II reads to draw a frame.
struct VicMemory
{
    std::span<const uint8_t> ram;          // the 65536 bytes of RAM
    std::span<const uint8_t> colourRam;    // 1024 nibbles of $D800-$DBFF
    std::span<const uint8_t> registers;    // its 64 registers as written
    uint8_t cia2PortA = 0xFF;              // CIA 2's port A lines; bits 0-1 choose the bank, inverted
    std::span<const uint8_t> characterRom; // 4096 bytes; shorter: the missing bytes read as $00
};

// The frame as the raster finds memory and the registers at its end: no change within the frame shows.
VicFrame drawVicFrame(const VicMemory &memory);

} // namespace kelpasim
