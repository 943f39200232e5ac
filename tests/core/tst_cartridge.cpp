/*
 * Checks how a list of programs is spread over a cartridge's 8192-byte banks and turned into ROM
 * bytes and display text. Where a test needs a laid-out list, it builds the entries from lengths
 * alone, has the layout write an offset into each one, and only then passes the list on, since
 * free space, image and bars are all worked out from those offsets. The expected numbers rest on
 * the size of the menu image at the front of bank 0: 483 bytes for Vardo 2.8, 640 for Vardo 2.16
 * and 184 for Lumo. No state passes from one test to the next.
 */
#include "core/cartridge/bankdisplay.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/romimage.h"
#include "fixtureimage.h"

#include <QTest>

// Makes OsVariant known to Qt's meta-type system, through which the rows' `variant` column is
// stored and fetched.
Q_DECLARE_METATYPE(OsVariant)

namespace {

using Lengths = QList<int>;

// Programs of the given lengths whose bytes tell them apart from the fill and from each other.
ProgramList programsOf(const Lengths &lengths)
{
    ProgramList programs;
    for (int n = 0; n < lengths.size(); ++n) {
        ProgramEntry entry;
        entry.path = QStringLiteral("/home/c64/prog%1.prg").arg(n + 1);
        // The first program cycles through 0x10, 0x11, 0x12, the second through 0x11, 0x12, 0x13.
        // A sixteenth would reach no higher than 0x21, so no byte equals a fill of 0x00 or 0xFF.
        // Three does not divide 8192, so a part that lands one bank off shows as well.
        for (int i = 0; i < lengths[n]; ++i)
            entry.data.append(char(0x10 + n + (i % 3)));
        programs << entry;
    }
    return programs;
}

// The layout changes the entries in place. It takes the menu image's size as the first program's
// offset and starts each later program at the next bank boundary that is free.
ProgramList laidOut(OsVariant variant, const Lengths &lengths)
{
    ProgramList programs = programsOf(lengths);
    layoutPrograms(programs, osImageLayout(variant).imageSize);
    return programs;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with `_data` adds. QFETCH
// finds a column by name and type, so renaming or retyping a column means changing both slots; a
// mismatch shows only at run time.
class TestCartridge : public QObject {
    Q_OBJECT

private slots:
    void programFromFile_data();
    void programFromFile();
    void layout_data();
    void layout();
    void freeSpace_data();
    void freeSpace();
    void romImagePlacesProgramsInTheirBanks_data();
    void romImagePlacesProgramsInTheirBanks();
    void emptyListGivesMenuThenFill_data();
    void emptyListGivesMenuThenFill();
    void oversizedFirstProgramIsNeverCut();
    void repeatGivesEqualCopies_data();
    void repeatGivesEqualCopies();
    void evenOddSplit();
    void bankBars_data();
    void bankBars();
    void rowText();
};

void TestCartridge::programFromFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("data");
    // The load address is stored low byte first, so 01 08 is $0801, while the 08 01 of the next
    // rows is $0108 and brings up the question.
    QTest::newRow("load address $0801 stripped silently") << QByteArray("\x01\x08\xAA\xBB") << false << false
                                                          << QByteArray("\xAA\xBB");
    QTest::newRow("other load address, answered yes") << QByteArray("\x08\x01\xAA") << true << true << QByteArray("\xAA");
    QTest::newRow("other load address, answered no") << QByteArray("\x08\x01\xAA") << false << true
                                                     << QByteArray("\x08\x01\xAA");
    // With fewer than two bytes there is no complete load address, so the question is asked here
    // too. A yes takes off what there is, at most two bytes, and must not fail on a shorter file.
    QTest::newRow("empty file asks, yes") << QByteArray() << true << true << QByteArray();
    QTest::newRow("empty file asks, no") << QByteArray() << false << true << QByteArray();
    QTest::newRow("one byte 0x01 asks, yes empties it") << QByteArray("\x01") << true << true << QByteArray();
    QTest::newRow("one byte 0x01 asks, no keeps it") << QByteArray("\x01") << false << true << QByteArray("\x01");
    QTest::newRow("only the load address") << QByteArray("\x01\x08") << false << false << QByteArray();
}

void TestCartridge::programFromFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(QByteArray, data);
    bool wasAsked = false;
    // The leading `::` is needed: inside the class the plain name means this test slot, which
    // hides the function under test. The callback stands for the user's answer and also records
    // that it was called, so a needless question fails the test even when the data comes out
    // right.
    const ProgramEntry entry = ::programFromFile(file, QStringLiteral("C:/games/x.prg"), [&] {
        wasAsked = true;
        return answer;
    });
    QCOMPARE(wasAsked, asked);
    QCOMPARE(entry.data, data);
    QCOMPARE(entry.path, QStringLiteral("C:/games/x.prg"));
}

void TestCartridge::layout_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<Lengths>("lengths");
    QTest::addColumn<QList<qint32>>("offsets");
    QTest::addColumn<qint64>("nextStart");
    // 483 + 10000 = 10483 lies in bank 1, so the second program starts at 16384. It ends at 19384,
    // which puts the third at 24576. That one ends on 32768, already a boundary, so the next start
    // is 32768 and no bank is skipped.
    QTest::newRow("10000, 3000 and 8192 bytes") << OsVariant::Vardo28 << Lengths{ 10000, 3000, 8192 }
                                                << QList<qint32>{ 483, 16384, 24576 } << qint64(32768);
    QTest::newRow("first program fills bank 0 exactly") << OsVariant::Vardo216 << Lengths{ 8192 - 640, 1 }
                                                        << QList<qint32>{ 640, 8192 } << qint64(16384);
    // The first program ends at 488, so the empty one starts at 8192 and also ends there. Its end
    // is already a boundary, which leaves 8192 to the third program: two entries may share an
    // offset when the earlier one has no bytes.
    QTest::newRow("zero length on a boundary keeps the next start") << OsVariant::Vardo28 << Lengths{ 5, 0, 7 }
                                                                    << QList<qint32>{ 483, 8192, 8192 } << qint64(16384);
    QTest::newRow("Lumo's one program") << OsVariant::Lumo << Lengths{ 100 } << QList<qint32>{ 184 } << qint64(8192);
    // 8192 + 16385 = 24577 is one byte into bank 3, and that single byte costs the whole bank: the
    // next program starts at 32768.
    QTest::newRow("spanning three banks") << OsVariant::Vardo28 << Lengths{ 1, 16385, 2 }
                                          << QList<qint32>{ 483, 8192, 32768 } << qint64(40960);
}

void TestCartridge::layout()
{
    QFETCH(OsVariant, variant);
    QFETCH(Lengths, lengths);
    QFETCH(QList<qint32>, offsets);
    QFETCH(qint64, nextStart);
    const ProgramList programs = laidOut(variant, lengths);
    QList<qint32> actual;
    for (const ProgramEntry &program : programs)
        actual << program.offset;
    QCOMPARE(actual, offsets);
    // `last()` needs a list that is not empty, so every row has to give at least one length.
    QCOMPARE(bankEndAfter(programs.last()), nextStart);
}

void TestCartridge::freeSpace_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<Lengths>("queued");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("accepted");
    // A first program of 49000 bytes ends in bank 6 of Vardo 2.8's eight.
    QTest::newRow("exact fit of bank 7") << OsVariant::Vardo28 << Lengths{ 49000 } << qint64(8192) << true;
    // 483 + 49000 = 49483 rounds up to 57344, which leaves 65536 - 57344 = 8192 bytes: the row
    // above fits to the byte and this one does not.
    QTest::newRow("one byte more") << OsVariant::Vardo28 << Lengths{ 49000 } << qint64(8193) << false;
    // An empty list takes a program of any length, even one beyond the 65536 bytes of the
    // cartridge. The limit applies from the second program on.
    QTest::newRow("first program longer than the cartridge") << OsVariant::Vardo28 << Lengths{} << qint64(70000) << true;
    QTest::newRow("second after an oversized first") << OsVariant::Vardo216 << Lengths{ 140000 } << qint64(1) << false;
    // The 10 bytes end at 194, but the next start is 8192, the end of Lumo's only bank. The space
    // left inside bank 0 does not count.
    QTest::newRow("Lumo takes one program") << OsVariant::Lumo << Lengths{ 10 } << qint64(1) << false;
    // The 100 bytes take bank 0 and the fourteen full programs banks 1 to 14. The next start is 15
    // * 8192 = 122880, and 8192 more bytes end exactly at 131072.
    QTest::newRow("sixteenth bank of Vardo 2.16") << OsVariant::Vardo216 << Lengths{ 100, 8192, 8192, 8192, 8192, 8192,
                                                                                     8192, 8192, 8192, 8192, 8192, 8192,
                                                                                     8192, 8192, 8192 }
                                                  << qint64(8192) << true;
}

void TestCartridge::freeSpace()
{
    QFETCH(OsVariant, variant);
    QFETCH(Lengths, queued);
    QFETCH(qint64, length);
    QFETCH(bool, accepted);
    QCOMPARE(hasRoomFor(laidOut(variant, queued), length, osImageLayout(variant).bankCount), accepted);
}

void TestCartridge::romImagePlacesProgramsInTheirBanks_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<Lengths>("lengths");
    QTest::addColumn<char>("fill");
    QTest::newRow("10000 and 3000 bytes, fill 0xFF") << OsVariant::Vardo28 << Lengths{ 10000, 3000 } << char(0xFF);
    QTest::newRow("fill 0x00") << OsVariant::Vardo28 << Lengths{ 10000, 3000 } << char(0x00);
    // 640 + 7552 = 8192, so the three programs lie end to end at 640, 8192 and 16384, with no fill
    // between them to hide an overlap.
    QTest::newRow("program ending on a bank boundary") << OsVariant::Vardo216 << Lengths{ 7552, 8192, 5 } << char(0xFF);
    QTest::newRow("zero-length program") << OsVariant::Vardo28 << Lengths{ 10, 0, 10 } << char(0xFF);
    QTest::newRow("Lumo") << OsVariant::Lumo << Lengths{ 8000 } << char(0x00);
}

void TestCartridge::romImagePlacesProgramsInTheirBanks()
{
    QFETCH(OsVariant, variant);
    QFETCH(Lengths, lengths);
    QFETCH(char, fill);
    const OsImageLayout &layout = osImageLayout(variant);
    const QByteArray menu = fixtureOsImage(variant);
    const ProgramList programs = laidOut(variant, lengths);
    const QByteArray image = singleRomImage(menu, programs, layout.bankCount, fill);

    // The expected image is built without the code under test: all fill, then the menu, then each
    // program over it. Every `replace` puts in as many bytes as it takes out, so the size stays
    // that of the cartridge as long as the programs fit.
    QByteArray expected(layout.cartridgeSize(), fill);
    expected.replace(0, menu.size(), menu);
    for (const ProgramEntry &program : programs)
        expected.replace(program.offset, program.length(), program.data);
    QCOMPARE(image.size(), expected.size());
    QCOMPARE(image, expected);
}

void TestCartridge::emptyListGivesMenuThenFill_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<int>("size");
    QTest::newRow("Lumo") << OsVariant::Lumo << 8192;
    QTest::newRow("Vardo 2.8") << OsVariant::Vardo28 << 65536;
    QTest::newRow("Vardo 2.16") << OsVariant::Vardo216 << 131072;
}

void TestCartridge::emptyListGivesMenuThenFill()
{
    QFETCH(OsVariant, variant);
    QFETCH(int, size);
    const QByteArray menu = fixtureOsImage(variant);
    // Default options have to mean a single copy and a fill of 0xFF; the size and the last
    // comparison pin down both.
    const QByteArray image = romImage(menu, {}, osImageLayout(variant).bankCount, RomOptions{});
    QCOMPARE(image.size(), size);
    QCOMPARE(image.left(menu.size()), menu);
    QCOMPARE(image.mid(menu.size()), QByteArray(size - menu.size(), char(0xFF)));
}

void TestCartridge::oversizedFirstProgramIsNeverCut()
{
    const ProgramList programs = laidOut(OsVariant::Vardo28, { 70000 });
    const QByteArray image = singleRomImage(fixtureOsImage(OsVariant::Vardo28), programs, 8, char(0xFF));
    // 483 + 70000 = 70483 bytes need nine banks, 9 * 8192 = 73728, although the bank count passed
    // in is 8. The image grows past the cartridge's size rather than lose the program's end.
    QCOMPARE(image.size(), 73728);   // up to the end of the bank that holds the last byte
    QCOMPARE(image.mid(483, 70000), programs[0].data);
}

void TestCartridge::repeatGivesEqualCopies_data()
{
    QTest::addColumn<int>("exponent");
    QTest::newRow("x1") << 0;
    QTest::newRow("x2") << 1;
    QTest::newRow("x4") << 2;
    QTest::newRow("x8") << 3;
}

void TestCartridge::repeatGivesEqualCopies()
{
    QFETCH(int, exponent);
    const ProgramList programs = laidOut(OsVariant::Vardo216, { 20000, 300 });
    const QByteArray menu = fixtureOsImage(OsVariant::Vardo216);
    // The fill is given as 0xFF here because the options below leave theirs at the default; with
    // different fills the copies could not match.
    const QByteArray single = singleRomImage(menu, programs, 16, char(0xFF));
    RomOptions options;
    options.repeatExponent = exponent;
    const QByteArray image = romImage(menu, programs, 16, options);
    // The option is a power of two: exponent 3 gives 8 copies, 1048576 bytes in all.
    const int copies = 1 << exponent;
    QCOMPARE(image.size(), 131072 * copies);
    for (int copy = 0; copy < copies; ++copy)
        QVERIFY(image.mid(qsizetype(copy) * 131072, 131072) == single);
}

void TestCartridge::evenOddSplit()
{
    const QByteArray menu = fixtureOsImage(OsVariant::Lumo);
    const QByteArray image = romImage(menu, {}, 1, RomOptions{});
    const EvenOddImages halves = splitEvenOdd(image);
    QCOMPARE(halves.even.size(), 4096);
    QCOMPARE(halves.odd.size(), 4096);
    QCOMPARE(halves.even[0], menu[0]);
    QCOMPARE(halves.odd[0], menu[1]);
    // A byte's lowest address bit picks the half and the remaining bits its place there: byte 5 of
    // the image is byte 2 of the odd half.
    for (int i = 0; i < image.size(); ++i)
        QCOMPARE((i % 2 ? halves.odd : halves.even)[i / 2], image[i]);
    // With an odd number of bytes the even half is one longer, and joining has to cope with the
    // unequal halves.
    const EvenOddImages odd = splitEvenOdd(QByteArray("abc"));
    QCOMPARE(odd.even, QByteArray("ac"));
    QCOMPARE(odd.odd, QByteArray("b"));

    // The two EPROMs read back and put together again give the image byte for byte.
    QVERIFY(joinEvenOdd(halves) == image);
    QCOMPARE(joinEvenOdd(odd), QByteArray("abc"));
}

void TestCartridge::bankBars_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<Lengths>("lengths");
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<QList<int>>("closed");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("empty list") << OsVariant::Vardo28 << Lengths{} << QList<int>{ 483 } << QList<int>{}
                                << QStringList{};
    // A bar counts the bytes used from the start of its bank, the menu included: 10483 bytes fill
    // bank 0 and leave 10483 - 8192 = 2291 in bank 1. The closed bank is the one that holds the
    // offset just behind the program, here 10483.
    QTest::newRow("10000-byte first program") << OsVariant::Vardo28 << Lengths{ 10000 } << QList<int>{ 8192, 2291 }
                                              << QList<int>{ 1 } << QStringList{ QStringLiteral(" prog1.prg") };
    // The offset behind the program is 8192, which belongs to bank 1, so bank 1 is closed although
    // nothing in it is used, and the full bank 0 is not.
    QTest::newRow("program ending on a bank boundary")
        << OsVariant::Vardo28 << Lengths{ 8192 - 483 } << QList<int>{ 8192, 0 } << QList<int>{ 1 }
        << QStringList{ QStringLiteral(" prog1.prg") };
    QTest::newRow("zero-length second program")
        << OsVariant::Vardo28 << Lengths{ 100, 0 } << QList<int>{ 583, 0 } << QList<int>{ 0, 1 }
        << QStringList{ QStringLiteral(" prog1.prg"), QStringLiteral(" prog2.prg") };
    const QList<int> allFull(MaxBanks, 8192);
    // Each program ends on the boundary that closes the following bank, so banks 1 to 15 are
    // closed. The last one ends at 131072, behind the last bar, and closes none.
    Lengths fullCartridge{ 8192 - 640 };
    QStringList fullLabels{ QStringLiteral(" prog1.prg") };
    for (int bank = 1; bank < MaxBanks; ++bank) {
        fullCartridge << 8192;
        fullLabels << QStringLiteral(" prog%1.prg").arg(bank + 1);
    }
    QTest::newRow("Vardo 2.16 filled to its last byte")
        << OsVariant::Vardo216 << fullCartridge << allFull
        << QList<int>{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } << fullLabels;
    // The program ends at 140640, in what would be bank 17. The bars stop at bank 15: all are full
    // and none is closed.
    QTest::newRow("first program past bank F") << OsVariant::Vardo216 << Lengths{ 140000 } << allFull << QList<int>{}
                                               << QStringList{ QStringLiteral(" prog1.prg") };
    QTest::newRow("Lumo greys every bar") << OsVariant::Lumo << Lengths{ 10 } << QList<int>{ 194 }
                                          << QList<int>{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }
                                          << QStringList{ QStringLiteral(" prog1.prg") };
}

void TestCartridge::bankBars()
{
    QFETCH(OsVariant, variant);
    QFETCH(Lengths, lengths);
    QFETCH(QList<int>, used);
    QFETCH(QList<int>, closed);
    QFETCH(QStringList, labels);
    const ProgramList programs = laidOut(variant, lengths);
    const BankBars bars = ::bankBars(programs, osImageLayout(variant).imageSize, variant == OsVariant::Lumo);
    // Every bar is checked, also those past a row's short lists, which must be unused and
    // unlabelled. `labels` is indexed by bank, which works because in each row the programs start
    // in banks 0, 1, 2 and so on without a gap.
    for (int bank = 0; bank < MaxBanks; ++bank) {
        QCOMPARE(bars[bank].used, bank < used.size() ? used[bank] : 0);
        QCOMPARE(bars[bank].closed, closed.contains(bank));
        QCOMPARE(bars[bank].label, bank < labels.size() ? labels[bank] : QString());
    }
}

void TestCartridge::rowText()
{
    ProgramEntry entry;
    entry.data = QByteArray(10000, 'x');
    entry.offset = 483;
    // The `%1` in the file name must come through untouched. Text put together with chained
    // `arg()` calls would take it for a placeholder once the path is in and write a later value
    // over it.
    entry.path = QStringLiteral("/home/c64/game %1.prg");
    QCOMPARE(programRowText(10, entry), QStringLiteral("10. Off:483B Len:10000B /home/c64/game %1.prg"));
}

// Runs the tests without creating an application object, so nothing tested here may depend on one,
// such as an event loop or a window.
QTEST_APPLESS_MAIN(TestCartridge)
#include "tst_cartridge.moc"
