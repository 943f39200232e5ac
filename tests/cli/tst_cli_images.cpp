/*
 * Builds small disk, tape and .p00 images once, then runs the command line against them row by row
 * and compares exit codes and printed text. The images all lie in one temporary directory that the
 * test functions share, so initTestCase must fill it before any row runs. Each data function
 * supplies an argument or options with the expected outcome, and its partner makes the run. For
 * entries that can be taken, the ROM is also read back, to prove that the right program's bytes
 * were stored.
 */
#include "../core/diskimagewriter.h"
#include "../core/sysprogram.h"
#include "clirunner.h"

#include <QTemporaryDir>
#include <QtTest>

// Programs taken from disk and tape images on the command line, as IMAGE:NAME with LOAD's patterns and as
// IMAGE#N; the directory that `list` prints; a name that answers to no entry, which lists what there is.

namespace {

// Four programs of their own lengths, so that the one stored shows which entry was taken.
const QByteArray elite = sysProgram(3000);
const QByteArray elite2 = sysProgram(3001);
const QByteArray spades = sysProgram(3002);
const QByteArray pong = sysProgram(3003);
const QByteArray loader = sysProgram(3004);

// Puts the load address $0801 in front, low byte first. The ROM and the listing's length leave
// these two bytes out: 3000 bytes of program are 3002 in the file, but list as Len:3000B.
QByteArray asPrg(const QByteArray &program)
{
    return QByteArray("\x01\x08", 2) + program;
}

} // namespace

class TestCliImages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void entriesAreTakenByNameOrNumber_data();
    void entriesAreTakenByNameOrNumber();
    void listPrintsTheDirectory_data();
    void listPrintsTheDirectory();
    void loadAddressChoicesNameTheEntry_data();
    void loadAddressChoicesNameTheEntry();

private:
    // Lives as long as the test object, so files written by one row are still there for the next.
    QTemporaryDir dir;
};

void TestCliImages::initTestCase()
{
    // When this fails, Qt Test runs none of the test functions, so no row works on a directory
    // that is not there.
    QVERIFY(dir.isValid());
    D64Writer games;
    games.setTitle("GAMES", "01");
    games.addFile("ELITE", asPrg(elite));
    games.addFile("ELITE 2", asPrg(elite2));
    // The contents are a valid program, so only the file type, 0x81 for SEQ, can be the reason for
    // refusing this entry.
    games.addFile("NOTES", asPrg(elite), 0x81);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit, C
    // and E would become part of it.
    games.addFile("\xC1" "CE", asPrg(spades));   // a shifted A: the spade on the C64's screen
    writeFile(dir.filePath("games.d64"), games.bytes());

    D64Writer damaged;
    const QList<SectorPlace> chain = damaged.addFile("ELITE", asPrg(elite));
    // The 3002 bytes fill 12 sectors of 254, so the chain has indexes 0 to 11. Pointing the
    // eleventh back at the fifth makes a loop that a reader following the links would never leave.
    damaged.link(chain[10], chain[4]);
    writeFile(dir.filePath("damaged.d64"), damaged.bytes());

    // CUT declares 500 bytes but brings only 10. Its data starts at 64 (header) + 2 * 32 (entries)
    // + 3003 (PONG) = 3131, the offset that the error message names.
    writeFile(dir.filePath("tape.t64"),
              t64Image("TAPE", { { "PONG", 0x0801, pong }, { "CUT", 0x0801, pong.left(10), 500 } }));
    writeFile(dir.filePath("loader.p00"), p00File("LOADER", asPrg(loader)));

    // A program of machine code that loads at $C000, as many on disks do.
    D64Writer high;
    // The explicit length is needed: the first byte is zero, and without a length the array would
    // end there.
    high.addFile("HIGH", QByteArray("\x00\xC0\xEE\x20\xD0\x4C\x00\xC0", 8));
    writeFile(dir.filePath("high.d64"), high.bytes());
}

void TestCliImages::entriesAreTakenByNameOrNumber_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("stored");   // the program's bytes in the ROM behind the menu
    QTest::addColumn<QString>("message");     // what the listing or the error says

    QTest::newRow("a name") << "games.d64:ELITE" << 0 << elite << "1. Off:483B Len:3000B games.d64: ELITE";
    QTest::newRow("a name typed in small letters") << "games.d64:elite" << 0 << elite << "games.d64: ELITE";
    QTest::newRow("* takes the first that answers") << "games.d64:EL*" << 0 << elite << "games.d64: ELITE";
    // The pattern asks for a seventh character, so ELITE does not answer although it comes first.
    QTest::newRow("? stands for one character") << "games.d64:ELITE ?" << 0 << elite2 << "games.d64: ELITE 2";
    QTest::newRow("a number") << "games.d64#2" << 0 << elite2 << "games.d64: ELITE 2";
    QTest::newRow("a shifted letter as \\xHH") << "games.d64:\\xC1CE" << 0 << spades
                                              << QString::fromUtf16(u"games.d64: \u2660CE");
    QTest::newRow("a tape's entry") << "tape.t64:PONG" << 0 << pong << "tape.t64: PONG";
    QTest::newRow("a tape's entry by number") << "tape.t64#1" << 0 << pong << "tape.t64: PONG";
    QTest::newRow("a .p00 file as a program file") << "loader.p00" << 0 << loader << "loader.p00: LOADER";

    QTest::newRow("a name that answers to nothing lists the entries")
        << "games.d64:PONG" << 1 << QByteArray()
        << "games.d64: no entry answers to \"PONG\"; it holds #1 \"ELITE\" PRG, #2 \"ELITE 2\" PRG, #3 \"NOTES\" "
           "SEQ, #4 \"\\xC1CE\" PRG";
    QTest::newRow("a number past the entries") << "games.d64#5" << 2 << QByteArray() << "games.d64 has no entry #5";
    QTest::newRow("an entry that is no program") << "games.d64:NOTES" << 1 << QByteArray()
                                                 << "games.d64: NOTES is a SEQ file, not a program (PRG)";
    QTest::newRow("an image without an entry") << "games.d64" << 2 << QByteArray()
                                               << "games.d64 is an image: name an entry as games.d64:NAME or games.d64#N";
    QTest::newRow("a damaged chain") << "damaged.d64:ELITE" << 1 << QByteArray()
                                     << "damaged.d64: \"ELITE\": its chain of sectors comes back to track 1, sector 4, a loop";
    QTest::newRow("a tape entry past the end of the file")
        << "tape.t64:CUT" << 1 << QByteArray() << "tape.t64: \"CUT\": its 500 bytes from byte 3131 run past the end";
    QTest::newRow("an image that is not there") << "gone.d64:ELITE" << 1 << QByteArray() << "cannot read gone.d64";
}

void TestCliImages::entriesAreTakenByNameOrNumber()
{
    QFETCH(QString, argument);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    // An out.bin left by an earlier row would make a failing row look as if it had written one.
    QFile::remove(dir.filePath("out.bin"));
    const CliRun run = runCli(dir.path(), { "build", "-o", "out.bin", argument });
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(dir.filePath("out.bin")));
        return;
    }
    QFile image(dir.filePath("out.bin"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    // The first program lies directly behind the menu, at offset 483 as the listing shows.
    QCOMPARE(image.readAll().mid(osImageLayout(OsVariant::Vardo28).imageSize, stored.size()), stored);
}

void TestCliImages::listPrintsTheDirectory_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QStringList>("lines");
    // Blocks are sectors of 254 bytes, rounded up: 3002 bytes make 12, and four such files leave
    // 664 - 48 = 616 free. The type column is padded by the name's own characters, so \xC1, one
    // character printed as four, pushes PRG three columns to the right.
    QTest::newRow("a disk") << "games.d64"
                            << QStringList{ "0 \"GAMES           \" 01 2A", "12   \"ELITE\"            PRG",
                                            "12   \"ELITE 2\"          PRG", "12   \"NOTES\"            SEQ",
                                            "12   \"\\xC1CE\"              PRG", "616 BLOCKS FREE." };
    // CUT's 2 blocks come from the 500 bytes it declares, not from the 10 present; listing it is
    // no error, only taking it is.
    QTest::newRow("a tape") << "tape.t64"
                            << QStringList{ "0 \"TAPE            \"", "12   \"PONG\"             PRG",
                                            "2    \"CUT\"              PRG" };
    QTest::newRow("a .p00 file") << "loader.p00"
                                 << QStringList{ "0 \"                \"", "12   \"LOADER\"           PRG" };
}

void TestCliImages::listPrintsTheDirectory()
{
    QFETCH(QString, image);
    QFETCH(QStringList, lines);
    const CliRun run = runCli(dir.path(), { "list", image });
    QCOMPARE(run.exitCode, 0);
    // The whole output is compared, so an extra or missing line fails too.
    QCOMPARE(run.out, lines.join(u'\n') + u'\n');
}

// A program of an image that loads elsewhere than $0801 meets the same choices as a file, named by image
// and entry.
void TestCliImages::loadAddressChoicesNameTheEntry_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no choice given") << QStringList() << 2
                                     << "high.d64: HIGH: the first 2 bytes are not 01 08 (load address $0801)";
    QTest::newRow("moved to its load address")
        << QStringList{ "--load-address", "move" } << 0
        << "B high.d64: HIGH (move start added: loads at $C000, starts with SYS 49152)";
    // Len:8B counts the two bytes of the load address: kept, the file is stored as it is, unlike a
    // program for $0801.
    QTest::newRow("kept") << QStringList{ "--load-address", "keep" } << 0 << "1. Off:483B Len:8B high.d64: HIGH";
}

void TestCliImages::loadAddressChoicesNameTheEntry()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const CliRun run = runCli(dir.path(), QStringList{ "build" } + options + QStringList{ "high.d64:HIGH" });
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
}

QTEST_GUILESS_MAIN(TestCliImages)
#include "tst_cli_images.moc"
