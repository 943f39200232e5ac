#include "sim/vicframe.h"

#include <array>

namespace kelpasim {

namespace {

enum Register : uint8_t {
    SpriteXMsb = 0x10, Control1 = 0x11, SpriteEnable = 0x15, Control2 = 0x16, SpriteYExpand = 0x17,
    MemoryPointers = 0x18, SpritePriority = 0x1B, SpriteMulticolour = 0x1C, SpriteXExpand = 0x1D,
    Border = 0x20, Background0 = 0x21, SpriteMulticolour0 = 0x25, SpriteMulticolour1 = 0x26, SpriteColour0 = 0x27,
};

// $D011 and $D016 bits.
constexpr uint8_t extendedColour = 0x40, bitmapMode = 0x20, displayEnable = 0x10, rowSelect = 0x08,
                  multicolourMode = 0x10, columnSelect = 0x08, scrollBits = 0x07;

constexpr int rows = 25, columns = 40;
constexpr int firstBadLine = 0x30;   // row 0 begins YSCROLL lines below it
// The vertical border opens at line 51 and closes at 251 with 25 rows, 55 and 247 with 24; the side
// border opens at sprite X 24 and closes at 344 with 40 columns, 31 and 335 with 38.
constexpr int top25 = 51, bottom25 = 251, top24 = 55, bottom24 = 247;
constexpr int left40 = 24, right40 = 344, left38 = 31, right38 = 335;
constexpr int windowLeftX = 24;      // sprite X of the window's first pixel, where column 0 begins
constexpr int lineWidth = 504;       // sprite X positions of a PAL line (63 cycles of 8 pixels); X wraps there

constexpr uint16_t bankSize = 0x4000;
constexpr uint16_t characterRomStart = 0x1000, characterRomEnd = 0x2000; // in banks 0 and 2
constexpr uint16_t idleByte = 0x3FFF, idleByteExtended = 0x39FF; // what idle lines show
constexpr uint16_t spritePointers = 0x03F8;                       // behind the screen's 1000 codes
constexpr int spriteWidth = 24, spriteHeight = 21, spriteBytes = 64;

class VicView
{
public:
    explicit VicView(const VicMemory &memory)
        : m_(memory)
        , bankBase_(uint32_t(3 - (memory.cia2PortA & 3)) * bankSize)
        , romVisible_((memory.cia2PortA & 1) != 0)
    {
    }

    // A byte of the VIC's 16 KB: RAM of the bank, or the character ROM where banks 0 and 2 see it.
    uint8_t read(uint16_t address) const
    {
        address &= bankSize - 1;
        if (romVisible_ && address >= characterRomStart && address < characterRomEnd) {
            const std::size_t at = address - characterRomStart;
            return at < m_.characterRom.size() ? m_.characterRom[at] : 0x00;
        }
        return m_.ram[bankBase_ + address];
    }
    uint8_t reg(uint8_t r) const { return m_.registers[r]; }
    uint8_t colour(int cell) const { return m_.colourRam[std::size_t(cell)] & 0x0F; }

private:
    const VicMemory &m_;
    uint32_t bankBase_;
    bool romVisible_; // banks 0 and 2: bit 0 of the bank number clear, port bit 0 set
};

struct GraphicsPixel
{
    uint8_t colour;
    bool foreground; // in front of a sprite whose $D01B bit is set
};

// The display window's graphics, one raster line at a time.
class Graphics
{
public:
    explicit Graphics(const VicView &vic)
        : vic_(vic)
        , ecm_(vic.reg(Control1) & extendedColour)
        , bmm_(vic.reg(Control1) & bitmapMode)
        , mcm_(vic.reg(Control2) & multicolourMode)
        , yScroll_(vic.reg(Control1) & scrollBits)
        , xScroll_(vic.reg(Control2) & scrollBits)
        , screen_(uint16_t((vic.reg(MemoryPointers) >> 4) * 0x0400))
        , characters_(uint16_t(((vic.reg(MemoryPointers) >> 1) & 7) * 0x0800))
        , bitmap_(uint16_t(vic.reg(MemoryPointers) & 0x08 ? 0x2000 : 0x0000))
    {
    }

    // The pixel at sprite X `x` of raster line `line` inside the window.
    GraphicsPixel at(int x, int line) const
    {
        const int first = firstBadLine + yScroll_;
        const int row = (line - first) / 8;
        const int gx = x - windowLeftX - xScroll_;
        if (gx < 0) // shifted in by XSCROLL: background
            return {vic_.reg(Background0), false};
        if (line < first || row >= rows)
            return idle(gx);
        const int cell = row * columns + gx / 8;
        if (gx / 8 >= columns)
            return {vic_.reg(Background0), false};
        const int cellLine = (line - first) % 8;
        const int bit = 7 - gx % 8;
        const uint8_t code = vic_.read(uint16_t(screen_ + cell));
        GraphicsPixel pixel = bmm_ ? bitmapPixel(cell, cellLine, bit, code) : textPixel(cell, cellLine, bit, code);
        if (ecm_ && (bmm_ || mcm_))
            pixel.colour = 0; // no valid mode: the VIC shows black, its foreground still hides sprites
        return pixel;
    }

private:
    // Lines of the window without a row: the byte at $3FFF ($39FF with ECM) in black on the background.
    GraphicsPixel idle(int gx) const
    {
        const uint8_t byte = vic_.read(ecm_ ? idleByteExtended : idleByte);
        const bool set = (byte >> (7 - gx % 8)) & 1;
        return {set ? uint8_t(0) : vic_.reg(Background0), set};
    }

    static int pair(uint8_t byte, int bit) { return (byte >> (bit & ~1)) & 3; }

    GraphicsPixel textPixel(int cell, int cellLine, int bit, uint8_t code) const
    {
        const uint8_t colour = vic_.colour(cell);
        const uint8_t glyph = ecm_ ? uint8_t(code & 0x3F) : code;
        const uint8_t byte = vic_.read(uint16_t(characters_ + glyph * 8 + cellLine));
        if (mcm_ && (colour & 0x08)) {
            // Multicolour cells (colour RAM bit 3): pairs of bits, 00 and 01 behind sprites, 10 and 11 in front.
            const int p = pair(byte, bit);
            const uint8_t colours[4] = {vic_.reg(Background0), vic_.reg(Background0 + 1), vic_.reg(Background0 + 2),
                                        uint8_t(colour & 0x07)};
            return {uint8_t(colours[p] & 0x0F), p >= 2};
        }
        const bool set = (byte >> bit) & 1;
        const uint8_t background = ecm_ ? vic_.reg(uint8_t(Background0 + (code >> 6))) : vic_.reg(Background0);
        return {uint8_t((set ? (mcm_ ? colour & 0x07 : colour) : background) & 0x0F), set};
    }

    GraphicsPixel bitmapPixel(int cell, int cellLine, int bit, uint8_t code) const
    {
        const uint8_t byte = vic_.read(uint16_t(bitmap_ + cell * 8 + cellLine));
        if (mcm_) {
            const int p = pair(byte, bit);
            const uint8_t colours[4] = {vic_.reg(Background0), uint8_t(code >> 4), uint8_t(code & 0x0F), vic_.colour(cell)};
            return {uint8_t(colours[p] & 0x0F), p >= 2};
        }
        const bool set = (byte >> bit) & 1;
        return {uint8_t(set ? code >> 4 : code & 0x0F), set};
    }

    const VicView &vic_;
    bool ecm_, bmm_, mcm_;
    int yScroll_, xScroll_;
    uint16_t screen_, characters_, bitmap_;
};

struct SpritePixel
{
    int8_t sprite = -1; // the sprite that shows here (the lowest number in front), -1: none
    uint8_t colour = 0;
};

// One raster line of the eight sprites, by sprite X.
class SpriteLine
{
public:
    SpriteLine(const VicView &vic, int line)
    {
        const uint8_t enabled = vic.reg(SpriteEnable);
        const uint16_t pointers = uint16_t((vic.reg(MemoryPointers) >> 4) * 0x0400 + spritePointers);
        for (int n = 7; n >= 0; --n) {
            if (!(enabled & (1 << n)))
                continue;
            const bool tall = vic.reg(SpriteYExpand) & (1 << n), wide = vic.reg(SpriteXExpand) & (1 << n);
            // Its first line shows one raster line below its Y coordinate.
            const int dy = line - (vic.reg(uint8_t(1 + 2 * n)) + 1);
            if (dy < 0 || dy >= spriteHeight * (tall ? 2 : 1))
                continue;
            const int spriteLine = tall ? dy / 2 : dy;
            const uint16_t data = uint16_t(vic.read(uint16_t(pointers + n)) * spriteBytes + spriteLine * 3);
            const uint32_t bits = uint32_t(vic.read(data) << 16 | vic.read(uint16_t(data + 1)) << 8 | vic.read(uint16_t(data + 2)));
            const int x0 = vic.reg(uint8_t(2 * n)) | (vic.reg(SpriteXMsb) & (1 << n) ? 0x100 : 0);
            const bool multicolour = vic.reg(SpriteMulticolour) & (1 << n);
            const uint8_t colours[4] = {0, vic.reg(SpriteMulticolour0), vic.reg(uint8_t(SpriteColour0 + n)),
                                        vic.reg(SpriteMulticolour1)};
            for (int px = 0; px < spriteWidth * (wide ? 2 : 1); ++px) {
                const int column = wide ? px / 2 : px;
                const int shift = 23 - column;
                const int p = multicolour ? int((bits >> (shift & ~1)) & 3) : ((bits >> shift) & 1 ? 2 : 0);
                if (p == 0)
                    continue;
                SpritePixel &pixel = pixels_[std::size_t((x0 + px) % lineWidth)];
                pixel.sprite = int8_t(n);
                pixel.colour = colours[p] & 0x0F;
            }
        }
    }

    const SpritePixel &at(int x) const { return pixels_[std::size_t(x)]; }

private:
    std::array<SpritePixel, lineWidth> pixels_{};
};

} // namespace

VicFrame drawVicFrame(const VicMemory &memory)
{
    const VicView vic(memory);
    VicFrame frame;
    frame.pixels.assign(std::size_t(VicFrame::width) * VicFrame::height, vic.reg(Border) & 0x0F);
    // DEN clear in line $30: the border never opens in this frame.
    if (!(vic.reg(Control1) & displayEnable))
        return frame;
    const bool rows25 = vic.reg(Control1) & rowSelect, columns40 = vic.reg(Control2) & columnSelect;
    const int top = rows25 ? top25 : top24, bottom = rows25 ? bottom25 : bottom24;
    const int left = columns40 ? left40 : left38, right = columns40 ? right40 : right38;
    const Graphics graphics(vic);
    const uint8_t priority = vic.reg(SpritePriority);
    for (int line = top; line < bottom; ++line) {
        const SpriteLine sprites(vic, line);
        uint8_t *row = frame.pixels.data() + std::size_t(line - VicFrame::firstRasterLine) * VicFrame::width;
        for (int x = left; x < right; ++x) {
            const GraphicsPixel pixel = graphics.at(x, line);
            const SpritePixel &sprite = sprites.at(x);
            const bool spriteShows = sprite.sprite >= 0 && !(pixel.foreground && (priority & (1 << sprite.sprite)));
            row[x + VicFrame::spriteXOffset] = spriteShows ? sprite.colour : pixel.colour;
        }
    }
    return frame;
}

} // namespace kelpasim
