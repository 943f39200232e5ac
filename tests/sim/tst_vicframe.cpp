#include "../programs/testprograms.h"
#include "../testseed.h"
#include "sim/boot.h"
#include "sim/c64bus.h"
#include "sim/vicframe.h"
#include "testcartridge.h"
#include "testroms.h"

#include <QTest>

#include <array>
#include <functional>

using namespace kelpasim;

namespace {

// The VIC-II's geometry on a PAL C64, as the picture of a frame shows it: raster line 16 is its top
// line and sprite X -8 its left edge. The border opens at raster line 51 and closes at 251 with 25 rows
// (55 and 247 with 24), opens at sprite X 24 and closes at 344 with 40 columns (31 and 335 with 38).
// Row 0 of the characters begins YSCROLL lines below line $30, column 0 XSCROLL pixels right of X 24.
constexpr int pictureTopLine = 16, pictureLeftX = -8;

// What a test program set up: the border's size and colour, the scroll, and the colour of each pixel of
// the display window by its cell (0-999), its line (0-7) and its pixel (0-7, from the left) in the cell.
struct Screen
{
    uint8_t border = 0;
    bool rows25 = true;
    bool columns40 = true;
    int yScroll = 3;
    int xScroll = 0;
    std::function<uint8_t(int cell, int line, int pixel)> graphics;
    // Where a sprite shows, its colour; none: the graphics (given the raster line, sprite X and the
    // graphics' colour there).
    std::function<std::optional<uint8_t>(int line, int x, int cell, int cellLine, int pixel)> sprites;
};

uint8_t expectedAt(const Screen &screen, int x, int y)
{
    const int line = y + pictureTopLine, spriteX = x + pictureLeftX;
    const int top = screen.rows25 ? 51 : 55, bottom = screen.rows25 ? 251 : 247;
    const int left = screen.columns40 ? 24 : 31, right = screen.columns40 ? 344 : 335;
    if (line < top || line >= bottom || spriteX < left || spriteX >= right)
        return screen.border;
    const int gx = spriteX - 24 - screen.xScroll, gy = line - 0x30 - screen.yScroll;
    const int cell = gy / 8 * 40 + gx / 8;
    if (screen.sprites) {
        if (const std::optional<uint8_t> sprite = screen.sprites(line, spriteX, cell, gy % 8, gx % 8))
            return *sprite;
    }
    return screen.graphics(cell, gy % 8, gx % 8);
}

// The first pixel where the frame is not the foretold picture.
QString firstDifference(const VicFrame &frame, const Screen &screen)
{
    if (frame.pixels.size() != std::size_t(VicFrame::width * VicFrame::height))
        return QStringLiteral("the frame has %1 pixels").arg(frame.pixels.size());
    for (int y = 0; y < VicFrame::height; ++y) {
        for (int x = 0; x < VicFrame::width; ++x) {
            const uint8_t expected = expectedAt(screen, x, y);
            if (frame.at(x, y) != expected)
                return QStringLiteral("pixel %1,%2 (raster line %3, sprite X %4) is %5, not %6")
                    .arg(x).arg(y).arg(y + pictureTopLine).arg(x + pictureLeftX).arg(frame.at(x, y)).arg(expected);
        }
    }
    return {};
}

bool bitAt(uint8_t byte, int pixel) { return (byte >> (7 - pixel)) & 1; }
int pairAt(uint8_t byte, int pixel) { return (byte >> (6 - (pixel & 6))) & 3; } // multicolour: two pixels a pair

// The test programs fill memory with "offset in its page EOR pattern" (tests/programs/vicscreen.inc).
uint8_t filled(int offset, uint8_t pattern) { return uint8_t((offset & 0xFF) ^ pattern); }

// A character ROM of the test's own: no two neighbouring bytes alike.
std::vector<uint8_t> testCharacterRom()
{
    std::vector<uint8_t> rom(C64Roms::characterSize);
    for (std::size_t i = 0; i < rom.size(); ++i)
        rom[i] = uint8_t(i * 13 + (i >> 8));
    return rom;
}

// The SYS address of the program's first line "10 SYS n".
uint16_t sysAddress(const QByteArray &program)
{
    return uint16_t(program.mid(5, program.indexOf('\0', 5) - 5).toInt());
}

// A cartridge that copies `program` to $0801 and jumps to its SYS address, as RUN and SYS would start it,
// with the stand-ins' KERNAL never called: the program's own set-up is all the VIC-II gets.
TestCartridge startingProgram(const QByteArray &program)
{
    constexpr uint16_t copiedFrom = 0x8100, source = 0xFB, destination = 0xFD;
    const int pages = int(program.size() + 255) / 256;
    TestCartridge cartridge;
    cartridge.bytes({0x78, 0xA9, copiedFrom & 0xFF, 0x85, source, 0xA9, copiedFrom >> 8, 0x85, source + 1,
                     0xA9, 0x01, 0x85, destination, 0xA9, 0x08, 0x85, destination + 1, 0xA2, pages, 0xA0, 0x00});
    const uint16_t copy = cartridge.here();
    cartridge.bytes({0xB1, source, 0x91, destination, 0xC8}).branch(0xD0, copy);      // LDA (),Y STA (),Y INY BNE
    cartridge.bytes({0xE6, source + 1, 0xE6, destination + 1, 0xCA}).branch(0xD0, copy); // INC INC DEX BNE
    cartridge.jmp(sysAddress(program));
    cartridge.image.resize(copiedFrom - TestCartridge::base, 0xEA);
    cartridge.image.insert(cartridge.image.end(), program.begin(), program.end());
    return cartridge;
}

// The frame when the program has long set its screen up and waits in its loop.
VicFrame frameOf(const char *program)
{
    const QByteArray bytes = testProgram(program);
    if (bytes.isEmpty())
        return {};
    BootOptions options;
    options.seed = testSeed();
    options.cycleLimit = 1'000'000;
    options.characterRom = testCharacterRom();
    return boot(startingProgram(bytes).image, options).finalFrame;
}

// Sprites of vicsprites.s: data of sprite n from $3000 + 64 n, three bytes a line.
struct Sprite
{
    int x, y;
    uint8_t colour;
    bool multicolour, wide, tall, behindForeground;
};
constexpr std::array<Sprite, 4> testSprites = {{
    {40, 60, 1, false, false, false, true},
    {48, 66, 5, true, true, true, false},
    {300, 100, 3, false, true, false, false},
    {60, 70, 8, false, false, false, false},
}};
constexpr uint8_t spriteMulticolour0 = 2, spriteMulticolour1 = 7; // $D025 (bits 01), $D026 (bits 11)

// A sprite's pixel at raster line `line`, sprite X `x`: its colour, or none where it is transparent or
// does not reach. Its first line shows one line below its Y; expanded, each pixel is two wide or tall.
std::optional<uint8_t> spritePixel(int n, int line, int x)
{
    const Sprite &sprite = testSprites[std::size_t(n)];
    const int dy = line - (sprite.y + 1), dx = x - sprite.x;
    if (dy < 0 || dy >= (sprite.tall ? 42 : 21) || dx < 0 || dx >= (sprite.wide ? 48 : 24))
        return std::nullopt;
    const int row = sprite.tall ? dy / 2 : dy, column = sprite.wide ? dx / 2 : dx;
    const uint8_t byte = filled(64 * n + 3 * row + column / 8, 0xC6);
    if (!sprite.multicolour)
        return bitAt(byte, column % 8) ? std::optional<uint8_t>(sprite.colour) : std::nullopt;
    const uint8_t colours[4] = {0, spriteMulticolour0, sprite.colour, spriteMulticolour1};
    const int pair = pairAt(byte, column % 8);
    return pair ? std::optional<uint8_t>(colours[pair]) : std::nullopt;
}

// Memory for a frame drawn without a program: RAM, colour RAM and registers as the test sets them.
struct FrameRig
{
    std::vector<uint8_t> ram = std::vector<uint8_t>(65536, 0);
    std::vector<uint8_t> colourRam = std::vector<uint8_t>(1024, 1);
    std::vector<uint8_t> registers = std::vector<uint8_t>(Vic::registerCount, 0);
    std::vector<uint8_t> characterRom = std::vector<uint8_t>(C64Roms::characterSize, 0xFF);
    uint8_t portA = 0xFF;

    VicFrame draw() const { return drawVicFrame({ram, colourRam, registers, portA, characterRom}); }
};

// A pixel of the display window: column 0, row 0's top line.
constexpr int windowX = VicFrame::windowLeft, windowY = VicFrame::windowTop;

} // namespace

Q_DECLARE_METATYPE(Screen)

class TestVicFrame : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    // Each graphics mode's program, its frame against the picture foretold from what it stored.
    void graphicsModes_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<Screen>("screen");

        // Standard text: a character's 1 bits in the cell's colour RAM colour, its 0 bits in $D021.
        // Characters from RAM at $6000 of bank 1, which CIA 2's port A chose.
        Screen standard;
        standard.border = 2;
        standard.graphics = [](int cell, int line, int pixel) {
            return bitAt(filled((cell & 0xFF) * 8 + line, 0x5A), pixel) ? uint8_t(cell & 0x0F) : uint8_t(6);
        };
        QTest::newRow("standard text, screen and characters moved") << "vicstandard" << standard;

        // Multicolour text: a cell whose colour has bit 3 set shows pairs of bits, 00 $D021, 01 $D022,
        // 10 $D023, 11 the colour's bits 0-2; the others are standard cells. Bank 2 sees the character
        // ROM at $9000.
        Screen multicolour;
        multicolour.border = 14;
        multicolour.graphics = [rom = testCharacterRom()](int cell, int line, int pixel) {
            const uint8_t colour = cell & 0x0F, byte = rom[std::size_t((cell & 0xFF) * 8 + line)];
            if (!(colour & 0x08))
                return bitAt(byte, pixel) ? colour : uint8_t(6);
            const uint8_t colours[4] = {6, 2, 5, uint8_t(colour & 0x07)};
            return colours[pairAt(byte, pixel)];
        };
        QTest::newRow("multicolour text from the character ROM in bank 2") << "vicmulticolour" << multicolour;

        // Extended background colour: a screen code's bits 6-7 choose $D021-$D024 for its 0 bits, bits
        // 0-5 the character; scrolled by YSCROLL 5 and XSCROLL 2 behind 24 rows and 38 columns.
        Screen extended;
        extended.border = 4;
        extended.rows25 = false;
        extended.columns40 = false;
        extended.yScroll = 5;
        extended.xScroll = 2;
        extended.graphics = [](int cell, int line, int pixel) {
            const int code = cell & 0xFF;
            const uint8_t backgrounds[4] = {9, 10, 11, 12};
            return bitAt(filled((code & 0x3F) * 8 + line, 0x3C), pixel) ? uint8_t(cell & 0x0F) : backgrounds[code >> 6];
        };
        QTest::newRow("extended background colour, 24 rows, 38 columns, scrolled") << "vicextended" << extended;

        // Hires bitmap: eight bytes a cell; 1 bits in the screen byte's high nibble, 0 bits in its low.
        Screen hires;
        hires.border = 7;
        hires.graphics = [](int cell, int line, int pixel) {
            const int code = cell & 0xFF;
            return uint8_t(bitAt(filled(cell * 8 + line, 0xA5), pixel) ? code >> 4 : code & 0x0F);
        };
        QTest::newRow("hires bitmap") << "vichires" << hires;

        // Multicolour bitmap: 00 $D021, 01 the screen byte's high nibble, 10 its low, 11 colour RAM.
        Screen multicolourBitmap;
        multicolourBitmap.border = 9;
        multicolourBitmap.graphics = [](int cell, int line, int pixel) {
            const int code = (cell & 0xFF) ^ 0xFF;
            const uint8_t colours[4] = {11, uint8_t(code >> 4), uint8_t(code & 0x0F), uint8_t(cell & 0x0F)};
            return colours[pairAt(filled(cell * 8 + line, 0x1E), pixel)];
        };
        QTest::newRow("multicolour bitmap in bank 3 under the KERNAL") << "vicmcbitmap" << multicolourBitmap;

        // Sprites: the lowest-numbered sprite with a pixel there shows, over the text unless its $D01B
        // bit puts it behind the text's 1 bits; the border covers them.
        Screen sprites;
        sprites.border = 6;
        const auto textByte = [](int cell, int line) { return filled((cell & 0xFF) * 8 + line, 0x0F); };
        sprites.graphics = [textByte](int cell, int line, int pixel) {
            return bitAt(textByte(cell, line), pixel) ? uint8_t(cell & 0x0F) : uint8_t(0);
        };
        sprites.sprites = [textByte](int line, int x, int cell, int cellLine, int pixel) -> std::optional<uint8_t> {
            for (int n = 0; n < int(testSprites.size()); ++n) {
                if (const std::optional<uint8_t> colour = spritePixel(n, line, x)) {
                    if (testSprites[std::size_t(n)].behindForeground && bitAt(textByte(cell, cellLine), pixel))
                        return std::nullopt;
                    return colour;
                }
            }
            return std::nullopt;
        };
        QTest::newRow("sprites: expanded, multicolour, behind the text, overlapping, X beyond 255")
            << "vicsprites" << sprites;
    }

    void graphicsModes()
    {
        QFETCH(QString, program);
        QFETCH(Screen, screen);
        const VicFrame frame = frameOf(program.toLatin1().constData());
        QVERIFY2(!frame.pixels.empty(), "the test program was not assembled");
        const QString difference = firstDifference(frame, screen);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The character ROM shows at $1000-$1FFF of banks 0 and 2 only; banks 1 and 3 have RAM there.
    // CIA 2's port A bits 0-1 give the bank inverted.
    void characterRomInBanksZeroAndTwo_data()
    {
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("colour"); // of the window's first pixel: 1 bits of the ROM, or the RAM's 0 bits
        QTest::newRow("bank 0") << 0 << 1;
        QTest::newRow("bank 1") << 1 << 0;
        QTest::newRow("bank 2") << 2 << 1;
        QTest::newRow("bank 3") << 3 << 0;
    }

    void characterRomInBanksZeroAndTwo()
    {
        QFETCH(int, bank);
        QFETCH(int, colour);
        FrameRig rig;
        rig.portA = uint8_t(0xFC | (3 - bank));
        rig.registers[0x11] = 0x1B;
        rig.registers[0x16] = 0x08;
        rig.registers[0x18] = 0x14; // screen at $0400, characters at $1000 of the bank
        QCOMPARE(int(rig.draw().at(windowX, windowY)), colour);
    }

    // The window as modes and DEN show it: DEN clear leaves the border colour everywhere; the three
    // mode combinations without a mode (ECM with MCM or BMM) show black.
    void displayOffAndInvalidModes_data()
    {
        QTest::addColumn<int>("control1");
        QTest::addColumn<int>("control2");
        QTest::addColumn<int>("windowColour");
        QTest::newRow("display on, standard text in the colour RAM colour") << 0x1B << 0x08 << 9;
        QTest::newRow("display off: all border") << 0x0B << 0x08 << 5;
        QTest::newRow("extended colour with multicolour text") << 0x5B << 0x18 << 0;
        QTest::newRow("extended colour with hires bitmap") << 0x7B << 0x08 << 0;
        QTest::newRow("extended colour with multicolour bitmap") << 0x7B << 0x18 << 0;
    }

    void displayOffAndInvalidModes()
    {
        QFETCH(int, control1);
        QFETCH(int, control2);
        QFETCH(int, windowColour);
        FrameRig rig;
        rig.registers[0x11] = uint8_t(control1);
        rig.registers[0x16] = uint8_t(control2);
        rig.registers[0x18] = 0x14;
        rig.registers[0x20] = 5;
        rig.registers[0x21] = 3;
        for (uint16_t i = 0; i < 0x2000; ++i)
            rig.ram[0x2000 + i] = 0xFF; // a bitmap of 1 bits, colours 1 on 1 from screen codes $11
        for (uint16_t i = 0; i < 1000; ++i)
            rig.ram[0x0400 + i] = 0x11;
        rig.colourRam.assign(1024, 0x09); // multicolour cells: pairs 11 in colour 1, 9 in standard text
        const VicFrame frame = rig.draw();
        QCOMPARE(int(frame.at(0, 0)), 5);
        QCOMPARE(int(frame.at(windowX + 100, windowY + 100)), windowColour);
    }

    // CIA 2's port A: lines set as inputs ($DD02 bit clear) read high whatever $DD00 holds, so at
    // power-on the VIC-II sees bank 0; as outputs they drive $DD00's bits.
    void vicBankFromCia2PortA_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("lines");
        QTest::newRow("inputs: pulled high, bank 0") << 0x00 << 0x00 << 0x03;
        QTest::newRow("outputs: $DD00 bits 0-1 = 0, bank 3") << 0x03 << 0x00 << 0x00;
        QTest::newRow("outputs: $DD00 bits 0-1 = 2, bank 1") << 0x03 << 0x02 << 0x02;
        QTest::newRow("bit 0 an input, bit 1 low: bank 2") << 0x02 << 0x00 << 0x01;
    }

    void vicBankFromCia2PortA()
    {
        QFETCH(int, direction);
        QFETCH(int, port);
        QFETCH(int, lines);
        uint64_t clock = 0;
        Random random(testSeed());
        Cartridge cartridge(std::vector<uint8_t>(Cartridge::bankSize, 0xFF), CartridgeMode::Counting);
        C64Bus bus(cartridge, random, clock);
        bus.write(C64Bus::cia2DirectionA, uint8_t(direction));
        bus.write(C64Bus::cia2PortA, uint8_t(port));
        QCOMPARE(bus.cia2PortALines() & 3, lines);
    }

    // The stand-ins' CINT writes the KERNAL's table of VIC-II registers as the KERNAL does: the display
    // on with 25 rows of 40 columns, a light blue border (14) around the blue (6) window, which shows
    // the cleared screen's spaces (here a character ROM of $00 bytes).
    void standInCintSwitchesTheDisplayOn_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("colour");
        QTest::newRow("the window's top left pixel") << windowX << windowY << 6;
        QTest::newRow("the window's bottom right pixel") << windowX + 319 << windowY + 199 << 6;
        QTest::newRow("left of the window") << windowX - 1 << windowY << 14;
        QTest::newRow("right of the window") << windowX + 320 << windowY << 14;
        QTest::newRow("above the window") << windowX << windowY - 1 << 14;
        QTest::newRow("below the window") << windowX << windowY + 200 << 14;
    }

    void standInCintSwitchesTheDisplayOn()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, colour);
        TestCartridge cartridge;
        cartridge.kernalSetup().stop();
        BootOptions options;
        options.seed = testSeed();
        const BootResult result = boot(cartridge.image, options);
        QCOMPARE(int(result.finalFrame.at(x, y)), colour);
    }

    // What a program reads back from the VIC-II's registers: the bits without a flip-flop read 1.
    void registersReadBack_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        QTest::newRow("$D000 sprite 0 X, all 8 bits") << 0xD000 << 0xA7 << 0xA7;
        QTest::newRow("$D015 sprite enable") << 0xD015 << 0x5A << 0x5A;
        QTest::newRow("$D016 bits 6-7 read 1") << 0xD016 << 0x08 << 0xC8;
        QTest::newRow("$D018 bit 0 reads 1") << 0xD018 << 0x14 << 0x15;
        QTest::newRow("$D027 sprite colour, 4 bits") << 0xD027 << 0x3C << 0xFC;
        QTest::newRow("$D02F unused: $FF") << 0xD02F << 0x00 << 0xFF;
        QTest::newRow("repeated every 64 bytes: $D040 is $D000") << 0xD040 << 0x21 << 0x21;
    }

    void registersReadBack()
    {
        QFETCH(int, address);
        QFETCH(int, written);
        QFETCH(int, read);
        Vic vic;
        vic.write(uint16_t(address), uint8_t(written));
        QCOMPARE(int(vic.read(uint16_t(address))), read);
        QCOMPARE(int(vic.read(uint16_t(address & ~0x40))), read);
    }

    // Bad lines: with the display on, the VIC-II takes 40 cycles and 3 of the handover from the CPU
    // on each raster line $30-$F7 whose low three bits are YSCROLL, 25 a frame; with it off none. A
    // loop that counts its turns from line 256 until line 255 of the next frame (311 lines of 63 cycles)
    // gets that much less of the CPU.
    void badLinesHoldTheCpuUp_data()
    {
        QTest::addColumn<bool>("realRoms"); // the stand-ins' machine, or the one on the (test) ROMs
        QTest::addColumn<int>("control1");
        QTest::addColumn<int>("badLines");
        for (const bool realRoms : {false, true}) {
            const char *machine = realRoms ? "test ROMs" : "stand-ins";
            QTest::addRow("%s: display off", machine) << realRoms << 0x0B << 0;
            QTest::addRow("%s: display on, YSCROLL 3", machine) << realRoms << 0x1B << 25;
            QTest::addRow("%s: display on, YSCROLL 7, 24 rows", machine) << realRoms << 0x17 << 25;
            QTest::addRow("%s: display on, YSCROLL 0", machine) << realRoms << 0x18 << 25;
        }
    }

    void badLinesHoldTheCpuUp()
    {
        QFETCH(bool, realRoms);
        QFETCH(int, control1);
        QFETCH(int, badLines);
        TestCartridge cartridge;
        cartridge.bytes({0x78}).poke(0xD011, uint8_t(control1)).poke(0x02, 0).poke(0x03, 0).bytes({0xA9, 0xFF});
        const uint16_t untilLine255 = cartridge.here();
        cartridge.withWord(0xCD, 0xD012).branch(0xD0, untilLine255); // CMP $D012, BNE
        const uint16_t whileLine255 = cartridge.here();
        cartridge.withWord(0xCD, 0xD012).branch(0xF0, whileLine255); // CMP $D012, BEQ
        const uint16_t turn = cartridge.here();
        cartridge.bytes({0xE6, 0x02, 0xD0, 0x02, 0xE6, 0x03});       // INC $02, BNE +2, INC $03
        cartridge.withWord(0xCD, 0xD012).branch(0xD0, turn).stop();  // CMP $D012, BNE turn
        BootOptions options;
        options.seed = testSeed();
        if (realRoms)
            options.roms = testRoms();
        const BootResult result = boot(cartridge.image, options);
        QCOMPARE(result.end, BootEnd::Error);
        const int turns = result.ram[0x02] | result.ram[0x03] << 8;
        // 15 cycles a turn (INC 5, BNE 3, CMP 4, BNE 3), 4 more when the low byte wraps round.
        const int cpuCycles = 15 * turns + 4 * (turns / 256);
        const int expected = 311 * Vic::cyclesPerLine - badLines * (40 + 3);
        QVERIFY2(qAbs(cpuCycles - expected) <= 2 * 15,
                 qPrintable(QStringLiteral("%1 turns: %2 cycles of the CPU's, not %3").arg(turns).arg(cpuCycles).arg(expected)));
    }
};

QTEST_APPLESS_MAIN(TestVicFrame)
#include "tst_vicframe.moc"
