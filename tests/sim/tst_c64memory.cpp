/*
 * Drives a simulated C64 bus through its processor port and the cartridge I/O addresses, and
 * checks which memory area answers and what a read returns. Tests that need a bus build their own
 * Rig, so no state passes from one test or table row to the next. They change the memory map by
 * writing the direction and port registers, then judge the result by areaAt(), by reads through
 * the bus, by the RAM array or by the cartridge's write log. A slot whose name ends in _data fills
 * a table, and Qt Test runs the slot it is named after once for each row.
 */
#include "sim/c64bus.h"
#include "sim/cartridge.h"

#include <QTest>

using namespace kelpasim;
using Area = C64Bus::Area;

// Lets Area serve as the type of a test-table column. The macro has to stand outside any namespace
// and take the fully qualified name.
Q_DECLARE_METATYPE(kelpasim::C64Bus::Area)

namespace {

// A cartridge whose every bank is filled with its own number, so a read tells the bank.
std::vector<uint8_t> numberedBanks(int count)
{
    // The byte wraps at 256, so bank numbers stay distinct for up to 256 banks; a count of 0 gives
    // an empty image.
    std::vector<uint8_t> image;
    for (int bank = 0; bank < count; ++bank)
        image.insert(image.end(), Cartridge::bankSize, uint8_t(bank));
    return image;
}

// The member order matters: C++ initialises members in the order they are declared, and the bus is
// built from the cartridge, the random source and the clock, so it has to come last.
struct Rig
{
    // Without arguments the cartridge has four banks numbered 0 to 3 and steps through them in
    // counting mode.
    explicit Rig(std::vector<uint8_t> image = numberedBanks(4), CartridgeMode mode = CartridgeMode::Counting)
        : cartridge(image, mode), bus(cartridge, random, clock)
    {
    }
    // Tests set this after construction, and the next logged cartridge write carries the new value
    // as its cycle.
    uint64_t clock = 0;
    Random random{1};
    Cartridge cartridge;
    C64Bus bus;
};

// The width of 2 is a minimum: 0x0A gives "$0A", while 0xDE00 gives "$DE00". Comparing these
// strings instead of numbers makes a failed check print hexadecimal.
QString hex(unsigned value) { return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

} // namespace

class TestC64Memory : public QObject
{
    Q_OBJECT

private slots:
    // The low three lines pick the map. A line whose direction bit is 1 carries the port's bit,
    // and one whose direction bit is 0 reads as 1. In the last row, direction $28 leaves bits 0 to
    // 2 as inputs, so port $30 still gives 111, the same map as $37. With $2F and $38 the three
    // bits are outputs holding 000, which is all RAM.
    void banking_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("port");
        QTest::addColumn<Area>("at8000");
        QTest::addColumn<Area>("atA000");
        QTest::addColumn<Area>("atD000");
        QTest::addColumn<Area>("atE000");

        QTest::newRow("power-on: all port lines inputs, pulled up") << 0x00 << 0x00 << Area::Cartridge << Area::Basic << Area::Io << Area::Kernal;
        QTest::newRow("$37: cartridge, BASIC, I/O, KERNAL") << 0x2F << 0x37 << Area::Cartridge << Area::Basic << Area::Io << Area::Kernal;
        QTest::newRow("$36: LORAM clear takes away cartridge and BASIC") << 0x2F << 0x36 << Area::Ram << Area::Ram << Area::Io << Area::Kernal;
        QTest::newRow("$35: only I/O stays") << 0x2F << 0x35 << Area::Ram << Area::Ram << Area::Io << Area::Ram;
        QTest::newRow("$34: all RAM") << 0x2F << 0x34 << Area::Ram << Area::Ram << Area::Ram << Area::Ram;
        QTest::newRow("$33: character ROM instead of I/O") << 0x2F << 0x33 << Area::Cartridge << Area::Basic << Area::CharacterRom << Area::Kernal;
        QTest::newRow("$32: HIRAM alone shows KERNAL and character ROM") << 0x2F << 0x32 << Area::Ram << Area::Ram << Area::CharacterRom << Area::Kernal;
        QTest::newRow("$31: LORAM alone shows character ROM only") << 0x2F << 0x31 << Area::Ram << Area::Ram << Area::CharacterRom << Area::Ram;
        QTest::newRow("$30: all RAM") << 0x2F << 0x30 << Area::Ram << Area::Ram << Area::Ram << Area::Ram;
        QTest::newRow("$38, the copy's setting: all RAM") << 0x2F << 0x38 << Area::Ram << Area::Ram << Area::Ram << Area::Ram;
        QTest::newRow("lines set as inputs read as 1 whatever the port holds") << 0x28 << 0x30 << Area::Cartridge << Area::Basic << Area::Io << Area::Kernal;
    }

    // Checks both ends of each switched region, so a boundary that is off by one page shows up.
    // QTEST compares with the current row's value in the named column.
    void banking()
    {
        QFETCH(int, direction);
        QFETCH(int, port);
        Rig rig;
        rig.bus.write(C64Bus::processorPortDirection, uint8_t(direction));
        rig.bus.write(C64Bus::processorPort, uint8_t(port));
        for (uint16_t address = 0x0000; address < 0x8000; address += 0x1000)
            QCOMPARE(rig.bus.areaAt(address), Area::Ram);
        QTEST(rig.bus.areaAt(0x8000), "at8000");
        QTEST(rig.bus.areaAt(0x9FFF), "at8000");
        QTEST(rig.bus.areaAt(0xA000), "atA000");
        QTEST(rig.bus.areaAt(0xBFFF), "atA000");
        QCOMPARE(rig.bus.areaAt(0xC000), Area::Ram);
        QTEST(rig.bus.areaAt(0xD000), "atD000");
        QTEST(rig.bus.areaAt(0xDFFF), "atD000");
        QTEST(rig.bus.areaAt(0xE000), "atE000");
        QTEST(rig.bus.areaAt(0xFFFF), "atE000");
    }

    // Direction $2F makes bits 0 to 3 and 5 outputs, which read back what was written: $E7 AND $2F
    // = $27. Of the inputs, bit 4 reads as 1 and bits 6 and 7 read as 0 although the port was
    // given ones there, so the result is $27 + $10 = $37.
    void portReadsBackAsOnTheC64()
    {
        Rig rig;
        rig.bus.write(C64Bus::processorPortDirection, 0x2F);
        rig.bus.write(C64Bus::processorPort, 0xE7);
        QCOMPARE(hex(rig.bus.read(C64Bus::processorPort)), hex(0x37));
        QCOMPARE(hex(rig.bus.read(C64Bus::processorPortDirection)), hex(0x2F));
    }

    // The writes happen while ROM is mapped. The reads that follow must still show ROM, and the
    // bytes appear once port value $34 maps RAM over all three places.
    void writesUnderRomReachRam()
    {
        Rig rig;
        for (uint16_t address : {0x8000, 0xA000, 0xE000})
            rig.bus.write(address, 0x5A);
        QCOMPARE(hex(rig.bus.read(0x8000)), hex(0x00)); // still cartridge bank 0
        QCOMPARE(hex(rig.bus.read(0xA000)), hex(C64Bus::romFiller));
        rig.bus.write(C64Bus::processorPortDirection, 0x2F);
        rig.bus.write(C64Bus::processorPort, 0x34);
        for (uint16_t address : {0x8000, 0xA000, 0xE000})
            QCOMPARE(hex(rig.bus.read(address)), hex(0x5A));
    }

    // I/O registers and the RAM at the same addresses are separate stores, and the port decides
    // which one an access reaches. The border keeps the low four bits of $1A, which is $0A, and
    // reads back as $FA.
    void writesToVisibleIoMissRam()
    {
        Rig rig;
        rig.bus.write(0xD020, 0x1A);
        rig.bus.write(0xD800, 0xF3);
        QCOMPARE(hex(rig.bus.read(0xD020)), hex(0xFA)); // 4 bits; the rest read as 1
        QCOMPARE(rig.bus.border(), uint8_t(0x0A));
        // Colour RAM is four bits wide, so the upper half of the byte read is masked off before
        // the comparison.
        QCOMPARE(hex(rig.bus.read(0xD800) & 0x0F), hex(0x03));
        QCOMPARE(rig.bus.colour(0), uint8_t(0x03));
        // Taken straight from the RAM array while I/O is still mapped, to compare with the bus
        // read after the switch.
        const uint8_t ramBelow = rig.bus.ram()[0xD020];
        rig.bus.write(C64Bus::processorPortDirection, 0x2F);
        rig.bus.write(C64Bus::processorPort, 0x34);
        QCOMPARE(hex(rig.bus.read(0xD020)), hex(ramBelow));
        // With RAM mapped here, the byte lands in RAM and the border colour must stay $0A.
        rig.bus.write(0xD020, 0x77);
        QCOMPARE(rig.bus.border(), uint8_t(0x0A));
        QCOMPARE(hex(rig.bus.read(0xD020)), hex(0x77));
    }

    void romReadsGiveOnlyTheHardwareVectors()
    {
        Rig rig;
        // Three addresses, low byte first: $FE43 for NMI, $FCE2 for reset and $FF48 for IRQ.
        const std::vector<uint8_t> vectors = {0x43, 0xFE, 0xE2, 0xFC, 0x48, 0xFF};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(hex(rig.bus.read(uint16_t(0xFFFA + i))), hex(vectors[i]));
        // $FFF9 is the byte just below the vectors, and $FCE2 is where the reset vector points;
        // both give filler like the rest of the ROM.
        for (uint16_t address : {0xA000, 0xAB1E, 0xE000, 0xFCE2, 0xFFE4, 0xFFF9})
            QCOMPARE(hex(rig.bus.read(address)), hex(C64Bus::romFiller));
        rig.bus.write(C64Bus::processorPortDirection, 0x2F);
        rig.bus.write(C64Bus::processorPort, 0x35);
        rig.bus.write(0xFFFE, 0x00);
        rig.bus.write(0xFFFF, 0xC0);
        QCOMPARE(hex(rig.bus.read(0xFFFE)), hex(0x00)); // with RAM there, RAM's IRQ vector
        QCOMPARE(hex(rig.bus.read(0xFFFF)), hex(0xC0));
    }

    void countingCartridgeStepsOnEachWriteToDE00()
    {
        // Three banks give the sequence 0, 1, 2, 0. The values written differ ($55, $00, $80) to
        // show that counting ignores them.
        Rig rig(numberedBanks(3));
        QCOMPARE(rig.bus.read(0x8000), uint8_t(0));
        rig.clock = 100;
        rig.bus.write(0xDE00, 0x55);
        QCOMPARE(rig.bus.read(0x9FFF), uint8_t(1));
        rig.bus.write(0xDE01, 0x00);
        rig.bus.write(0xDF00, 0x00);
        QCOMPARE(rig.bus.read(0x8000), uint8_t(1)); // only $DE00 steps the bank
        rig.bus.write(0xDE00, 0x00);
        QCOMPARE(rig.bus.read(0x8000), uint8_t(2));
        rig.bus.write(0xDE00, 0x80);
        QCOMPARE(rig.bus.read(0x8000), uint8_t(0)); // past the last bank it wraps to bank 0
        const auto &writes = rig.cartridge.writes();
        // The log takes the writes to $DE01 and $DF00 too, although they step nothing: three steps
        // and two others make five entries.
        QCOMPARE(writes.size(), std::size_t(5));
        QCOMPARE(writes[0].cycle, uint64_t(100));
        QCOMPARE(hex(writes[0].address), hex(0xDE00));
        QCOMPARE(hex(writes[0].value), hex(0x55));
        QCOMPARE(hex(writes[2].address), hex(0xDF00));
    }

    void valueSelectedCartridgeShowsTheWrittenBank_data()
    {
        // The Rig has four banks and starts at bank 0. Value $41 loses bit 6 and selects bank 1;
        // value 5 selects 5 modulo 4, also bank 1.
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bank");      // -1: ROM off, RAM shows
        QTest::newRow("value 2 selects bank 2") << 0xDE00 << 0x02 << 2;
        QTest::newRow("any address of $DE00-$DEFF selects") << 0xDE7F << 0x03 << 3;
        QTest::newRow("bit 6 is not part of the bank number") << 0xDE00 << 0x41 << 1;
        QTest::newRow("a bank past the image wraps modulo its bank count") << 0xDE00 << 0x05 << 1;
        QTest::newRow("bit 7 switches the ROM off") << 0xDE00 << 0x80 << -1;
        QTest::newRow("a write to $DF00 selects nothing") << 0xDF00 << 0x02 << 0;
    }

    void valueSelectedCartridgeShowsTheWrittenBank()
    {
        QFETCH(int, address);
        QFETCH(int, value);
        QFETCH(int, bank);
        Rig rig(numberedBanks(4), CartridgeMode::ValueSelected);
        // $EE matches none of the bank numbers 0 to 3, so a read of it can come only from RAM.
        rig.bus.ram()[0x8000] = 0xEE;
        rig.bus.write(uint16_t(address), uint8_t(value));
        if (bank < 0) {
            QCOMPARE(rig.bus.areaAt(0x8000), Area::Ram);
            QCOMPARE(hex(rig.bus.read(0x8000)), hex(0xEE));
        } else {
            QCOMPARE(rig.bus.areaAt(0x8000), Area::Cartridge);
            QCOMPARE(rig.bus.read(0x8000), uint8_t(bank));
        }
        // The write is logged whether or not it selected anything, as in the $DF00 row.
        QCOMPARE(rig.cartridge.writes().size(), std::size_t(1));
    }

    void shortLastBankIsPaddedWithFF()
    {
        // One full bank and 10 bytes more make two banks. After one step the second bank shows its
        // 10 bytes at $8000 to $8009 and padding from $800A to the end of the window.
        std::vector<uint8_t> image(Cartridge::bankSize + 10, 0x11);
        Rig rig(image);
        QCOMPARE(rig.cartridge.bankCount(), std::size_t(2));
        rig.bus.write(0xDE00, 0);
        QCOMPARE(hex(rig.bus.read(0x8009)), hex(0x11));
        QCOMPARE(hex(rig.bus.read(0x800A)), hex(0xFF));
        QCOMPARE(hex(rig.bus.read(0x9FFF)), hex(0xFF));
    }

    void imageSizesThatFit_data()
    {
        // The rows stand on both sides of each limit: 0 and 1 byte, then exactly 128 banks and one
        // byte beyond.
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one byte") << 1 << true;
        // The largest cartridge the tool writes: Vardo 2.16's 16 banks written 8 times, 1 MiB.
        QTest::newRow("128 banks, an eight-fold Vardo 2.16 image") << int(128 * Cartridge::bankSize) << true;
        QTest::newRow("one byte more than 128 banks") << int(128 * Cartridge::bankSize + 1) << false;
    }

    void imageSizesThatFit()
    {
        QFETCH(int, size);
        QTEST(Cartridge::fits(std::size_t(size)), "fits");
    }
};

QTEST_GUILESS_MAIN(TestC64Memory)
#include "tst_c64memory.moc"
