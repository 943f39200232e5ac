#include "core/diskimages/petsciinames.h"
#include "core/diskimages/programimage.h"
#include "diskimagewriter.h"

#include <QFile>
#include <QtTest>

#include <functional>

// Programs taken from disk and tape images as a C64 user finds them there: the directory as LOAD"$",8 and
// LIST show it, each file's bytes as LOAD reads them through its sector chain, and a damaged image refused
// with the entry named, never read outside its bytes.

namespace {

// A .PRG file's bytes: the load address, then `length` bytes that differ from sector to sector.
QByteArray prgBytes(int length, quint16 loadAddress = 0x0801)
{
    QByteArray bytes;
    bytes += char(loadAddress & 0xFF);
    bytes += char(loadAddress >> 8);
    for (int i = 0; i < length; ++i)
        bytes += char((i * 7 + i / 254) & 0xFF);
    return bytes;
}

QStringList listingText(const ImageDirectory &directory)
{
    QStringList lines;
    for (const ListingLine &line : directoryListing(directory))
        lines << escapedPetsciiName(line.petscii);
    return lines;
}

using DiskDamage = std::function<void(D64Writer &, const QList<SectorPlace> &)>;

} // namespace

class TestDiskImages : public QObject {
    Q_OBJECT

private slots:
    void diskSizes_data();
    void diskSizes();
    void listingAsTheC64ShowsIt();
    void damagedDisks_data();
    void damagedDisks();
    void tapeImages_data();
    void tapeImages();
    void pc64Files_data();
    void pc64Files();
    void loadPatterns_data();
    void loadPatterns();
    void entryMatchingTakesTheFirst();
    void petsciiNames_data();
    void petsciiNames();
    void diskWrittenByCc1541();
};

// The 1541 formats 35 tracks; 40-track disks use the five tracks its head can still reach, of 17 sectors
// each. A .d64 may carry one error byte per sector behind the sectors.
void TestDiskImages::diskSizes_data()
{
    QTest::addColumn<int>("tracks");
    QTest::addColumn<bool>("errorBytes");
    QTest::addColumn<int>("size");
    QTest::newRow("35 tracks") << 35 << false << 174848;
    QTest::newRow("35 tracks with error bytes") << 35 << true << 175531;
    QTest::newRow("40 tracks") << 40 << false << 196608;
    QTest::newRow("40 tracks with error bytes") << 40 << true << 197376;
}

void TestDiskImages::diskSizes()
{
    QFETCH(int, tracks);
    QFETCH(bool, errorBytes);
    QFETCH(int, size);
    D64Writer disk(tracks, errorBytes);
    // 40,002 bytes take 158 sectors of 254 bytes: all 147 of tracks 1-7 and 11 of track 8.
    const QByteArray big = prgBytes(40000);
    const QList<SectorPlace> bigChain = disk.addFile("BIG GAME", big);
    const QByteArray small = prgBytes(10, 0xC000);
    // On a 40-track disk the small one goes to track 36, where only 17 sectors are.
    disk.addFile("SMALL", small, 0x82, tracks == 40 ? 36 : 20);
    const QByteArray bytes = disk.bytes();
    QCOMPARE(bytes.size(), size);
    QVERIFY(bigChain.last().track > 7);   // the file runs across many tracks

    const ProgramImage image = programImageFrom(bytes, ProgramFileKind::DiskImage);
    QCOMPARE(image.error, QString());
    QCOMPARE(image.directory.entries.size(), 2);
    QCOMPARE(image.directory.entries[0].name(), QByteArray("BIG GAME"));
    QCOMPARE(image.directory.entries[0].blocks, 158);
    QVERIFY(image.directory.entries[0].isProgram());
    QCOMPARE(entryFile(image, 0).bytes, big);
    QCOMPARE(entryFile(image, 1).bytes, small);
    // 664 blocks on an empty disk, less the files' (the BAM counts tracks 1-35 only).
    QCOMPARE(*image.directory.blocksFree, 664 - 158 - (tracks == 40 ? 0 : 1));
}

void TestDiskImages::listingAsTheC64ShowsIt()
{
    D64Writer disk;
    disk.setTitle("GAMES", "01");
    disk.addFile("ELITE", prgBytes(8000));
    disk.addFile("NOTES", prgBytes(300), 0x81);            // SEQ
    disk.addFile("LOCKED", prgBytes(10), 0xC2);            // a locked PRG
    disk.addFile("HALF WRITTEN", prgBytes(10), 0x02);      // never closed
    disk.addEntry("----------------", 0x80, { 0, 0 }, 0);  // a DEL separator line
    disk.addEntry(QByteArray("GO\xA0,8,1", 7), 0x82, { 0, 0 }, 0);  // a name that carries text behind its end
    disk.addEntry("GONE", 0x00, { 0, 0 }, 0);              // scratched: not listed
    const ProgramImage image = programImageFrom(disk.bytes(), ProgramFileKind::DiskImage);
    QCOMPARE(image.error, QString());
    // The header's name in 16 characters, the id and DOS type; each entry's blocks, then its name in
    // quotes from column 5, then the type in column 24 behind "*" for an unclosed file and before "<" for
    // a locked one.
    const QStringList expected = {
        "0 \"GAMES           \" 01 2A",
        "32   \"ELITE\"            PRG",
        "2    \"NOTES\"            SEQ",
        "1    \"LOCKED\"           PRG<",
        "1    \"HALF WRITTEN\"    *PRG",
        "0    \"----------------\" DEL",
        "0    \"GO\",8,1           PRG",
        QString::number(664 - 32 - 2 - 1 - 1) + " BLOCKS FREE.",
    };
    QCOMPARE(listingText(image.directory), expected);
    // The header is reversed from its opening quote on, as the drive sends it behind RVS ON.
    const QList<ListingLine> lines = directoryListing(image.directory);
    QCOMPARE(quint8(listingScreenCodes(lines[0])[0]), quint8(0x30));      // "0", plain
    QCOMPARE(quint8(listingScreenCodes(lines[0])[2]), quint8(0x22 | 0x80));  // the quote, reversed
    QCOMPARE(lines[1].entry, 0);
    QVERIFY(!image.directory.entries[1].isProgram());
    QVERIFY(image.directory.entries[2].isProgram());
    QVERIFY(!image.directory.entries[3].isProgram());
}

void TestDiskImages::damagedDisks_data()
{
    QTest::addColumn<DiskDamage>("damage");
    QTest::addColumn<bool>("directoryReads");
    QTest::addColumn<QString>("error");
    QTest::newRow("a chain that loops") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &chain) {
        disk.link(chain[5], chain[2]);
    }) << true << "\"ELITE\": its chain of sectors comes back to track 1, sector 2, a loop";
    QTest::newRow("a chain to a track the disk lacks") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &chain) {
        disk.link(chain[3], { 36, 0 });
    }) << true << "\"ELITE\": its chain of sectors runs outside the disk at track 36, sector 0";
    QTest::newRow("a chain to a sector the track lacks") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &chain) {
        disk.link(chain[0], { 31, 17 });   // tracks 31 on have sectors 0-16
    }) << true << "\"ELITE\": its chain of sectors runs outside the disk at track 31, sector 17";
    QTest::newRow("a chain through every sector and on") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &) {
        // Every sector of the disk linked to the next, the last back to the first: longer than the disk.
        QList<SectorPlace> all;
        for (int track = 1; track <= 35; ++track) {
            for (int sector = 0; sector < sectorsOnTrack(track); ++sector)
                all << SectorPlace{ track, sector };
        }
        for (int i = 0; i + 1 < all.size(); ++i) {
            if (all[i].track != 18 && all[i + 1].track != 18)
                disk.link(all[i], all[i + 1]);
        }
        disk.link({ 17, 20 }, { 19, 0 });
        disk.link(all.last(), { 1, 0 });
    }) << true << "\"ELITE\": its chain of sectors comes back to track 1, sector 0, a loop";
    QTest::newRow("a directory that loops") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &) {
        disk.link(disk.directorySectors().last(), disk.directorySectors().first());
    }) << false << "its directory comes back to track 18, sector 1, a loop";
    QTest::newRow("a directory that leaves the disk") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &) {
        disk.link(disk.directorySectors().last(), { 18, 19 });   // track 18 has sectors 0-18
    }) << false << "its directory runs outside the disk at track 18, sector 19";
    QTest::newRow("a sector the image marks as a read error") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &chain) {
        disk.markReadError(chain[7], 0x05);   // 23, READ ERROR: the sector's checksum is wrong
    }) << true << "\"ELITE\": its chain of sectors cannot be read at track 1, sector 7: the image marks a read error there (error byte $05)";
    QTest::newRow("an entry without a first sector") << DiskDamage([](D64Writer &disk, const QList<SectorPlace> &) {
        disk.addEntry("ELITE", 0x82, { 0, 0 }, 1);
    }) << true << "\"ELITE\": the directory gives it no first sector";
}

void TestDiskImages::damagedDisks()
{
    QFETCH(DiskDamage, damage);
    QFETCH(bool, directoryReads);
    QFETCH(QString, error);
    D64Writer disk(35, true);
    // Eight entries fill the first directory sector; the ninth opens a second, so that the chain has a link.
    for (int i = 0; i < 8; ++i)
        disk.addFile("FILLER" + QByteArray::number(i), prgBytes(10), 0x82, 30);
    QList<SectorPlace> chain = disk.addFile("ELITE", prgBytes(20000));
    damage(disk, chain);
    const ProgramImage image = programImageFrom(disk.bytes(), ProgramFileKind::DiskImage);
    if (!directoryReads) {
        QCOMPARE(image.error, error);
        return;
    }
    QCOMPARE(image.error, QString());
    const int last = int(image.directory.entries.size()) - 1;
    const EntryFile file = entryFile(image, last);
    QCOMPARE(file.error, error);
    QVERIFY(file.bytes.isEmpty());
}

void TestDiskImages::tapeImages_data()
{
    QTest::addColumn<QList<TapeFile>>("files");
    QTest::addColumn<int>("freeEntries");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QString>("lastError");
    const QByteArray game = prgBytes(5000).mid(2);
    QTest::newRow("two programs and a free entry")
        << QList<TapeFile>{ { "PONG", 0x0801, game }, { "LOADER", 0xC000, game.left(300) } } << 1
        << QStringList{ "0 \"KELPA TAPE      \"", "20   \"PONG\"             PRG", "2    \"LOADER\"           PRG" }
        << QString();
    QTest::newRow("an entry past the end of the file")
        << QList<TapeFile>{ { "PONG", 0x0801, game }, { "CUT", 0x0801, game.left(100), 400 } } << 0
        << QStringList{ "0 \"KELPA TAPE      \"", "20   \"PONG\"             PRG", "2    \"CUT\"              PRG" }
        << QStringLiteral("\"CUT\": its 400 bytes from byte 5128 run past the end of the file (5228 bytes)");
    // A writer that leaves the 1541 type at 0: a tape's file is a program.
    QTest::newRow("a file type of 0") << QList<TapeFile>{ { "OLD", 0x0801, game.left(10), -1, 0x00 } } << 0
                                      << QStringList{ "0 \"KELPA TAPE      \"", "1    \"OLD\"              PRG" }
                                      << QString();
}

void TestDiskImages::tapeImages()
{
    QFETCH(QList<TapeFile>, files);
    QFETCH(int, freeEntries);
    QFETCH(QStringList, listing);
    QFETCH(QString, lastError);
    const ProgramImage image = programImageFrom(t64Image("KELPA TAPE", files, freeEntries), ProgramFileKind::TapeImage);
    QCOMPARE(image.error, QString());
    QCOMPARE(listingText(image.directory), listing);
    for (int i = 0; i < files.size(); ++i) {
        const EntryFile file = entryFile(image, i);
        if (i == files.size() - 1 && !lastError.isEmpty()) {
            QCOMPARE(file.error, lastError);
            continue;
        }
        // The tape holds the bytes without their load address, which LOAD takes from the entry.
        QCOMPARE(file.error, QString());
        QCOMPARE(file.bytes, QByteArray(1, char(files[i].loadAddress & 0xFF)) + char(files[i].loadAddress >> 8)
                                 + files[i].bytes);
    }
}

void TestDiskImages::pc64Files_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("a program") << p00File("ELITE", prgBytes(100)) << QString() << QByteArray("ELITE");
    QTest::newRow("a name of 16 characters") << p00File("SIXTEEN CHARS!!!", prgBytes(2)) << QString()
                                             << QByteArray("SIXTEEN CHARS!!!");
    QTest::newRow("no header") << prgBytes(100) << QStringLiteral("it does not begin as a .p00 file does (\"C64File\")")
                               << QByteArray();
    QTest::newRow("a header cut short") << p00File("ELITE", {}).left(20)
                                        << QStringLiteral("it does not begin as a .p00 file does (\"C64File\")")
                                        << QByteArray();
}

void TestDiskImages::pc64Files()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    QFETCH(QByteArray, name);
    const ProgramImage image = programImageFrom(file, ProgramFileKind::Pc64File);
    QCOMPARE(image.error, error);
    if (!error.isEmpty())
        return;
    QCOMPARE(image.directory.entries.size(), 1);
    QCOMPARE(image.directory.entries[0].name(), name);
    QCOMPARE(entryFile(image, 0).bytes, file.mid(26));
}

// The 1541 compares a LOAD name character by character: ? takes any one, * the rest whatever follows it.
void TestDiskImages::loadPatterns_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("the same name") << QByteArray("ELITE") << QByteArray("ELITE") << true;
    QTest::newRow("a shorter name is not a prefix") << QByteArray("ELI") << QByteArray("ELITE") << false;
    QTest::newRow("a longer name") << QByteArray("ELITE2") << QByteArray("ELITE") << false;
    QTest::newRow("* takes the rest") << QByteArray("EL*") << QByteArray("ELITE") << true;
    QTest::newRow("* takes no rest") << QByteArray("ELITE*") << QByteArray("ELITE") << true;
    QTest::newRow("what follows * is not looked at") << QByteArray("E*XYZ") << QByteArray("ELITE") << true;
    QTest::newRow("* alone takes any name") << QByteArray("*") << QByteArray("") << true;
    QTest::newRow("? takes one character") << QByteArray("EL?TE") << QByteArray("ELITE") << true;
    QTest::newRow("? needs a character") << QByteArray("ELITE?") << QByteArray("ELITE") << false;
    QTest::newRow("? and *") << QByteArray("?L*") << QByteArray("ELITE") << true;
    QTest::newRow("a shifted letter is another character") << QByteArray("\xC5LITE") << QByteArray("ELITE") << false;
}

void TestDiskImages::loadPatterns()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, name);
    QFETCH(bool, matches);
    QCOMPARE(loadPatternMatches(pattern, name), matches);
}

void TestDiskImages::entryMatchingTakesTheFirst()
{
    D64Writer disk;
    disk.addEntry("GAME", 0x80, { 0, 0 }, 0);   // a DEL entry, which holds nothing to load
    disk.addFile("GAME DOCS", prgBytes(10), 0x81);
    disk.addFile("GAME", prgBytes(10));
    const ProgramImage image = programImageFrom(disk.bytes(), ProgramFileKind::DiskImage);
    QCOMPARE(entryMatching(image.directory, "GAME"), std::optional<int>(2));
    QCOMPARE(entryMatching(image.directory, "GAME*"), std::optional<int>(1));
    QCOMPARE(entryMatching(image.directory, "*"), std::optional<int>(1));
    QCOMPARE(entryMatching(image.directory, "PONG"), std::nullopt);
}

// Names are PETSCII: the C64 shows a shifted letter as a graphic, a control code in quotes as a reversed
// character. The command line prints every byte the listing does not show as ASCII as \xHH, and reads
// what it printed back as the same bytes.
void TestDiskImages::petsciiNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("letters, digits, punctuation") << QByteArray("ELITE 2.0!") << "ELITE 2.0!" << "ELITE 2.0!";
    QTest::newRow("a shifted letter: the spade") << QByteArray("\xC1" "CE", 3) << QString::fromUtf16(u"\u2660CE") << "\\xC1CE";
    QTest::newRow("the pound sign and the arrows") << QByteArray("\x5C\x5E\x5F") << QString::fromUtf16(u"\u00A3\u2191\u2190")
                                                   << "\\x5C\\x5E\\x5F";
    QTest::newRow("a Commodore-key graphic: the checkerboard") << QByteArray("\xA6") << QString(QChar(0x2593))
                                                              << "\\xA6";
    QTest::newRow("a control code shows reversed") << QByteArray("\x13" "A", 2) << "SA" << "\\x13A";
}

void TestDiskImages::petsciiNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    QFETCH(QString, escaped);
    QCOMPARE(petsciiNameText(name), shown);
    QCOMPARE(escapedPetsciiName(name), escaped);
    QCOMPARE(typedPetsciiName(escaped), std::optional<QByteArray>(name));
    // The characters the window shows type back to the keys' codes, and letters of either case to the
    // unshifted letters.
    if (!name.contains('\x13'))
        QCOMPARE(typedPetsciiName(shown), std::optional<QByteArray>(name));
    QCOMPARE(typedPetsciiName(QStringLiteral("elite")), std::optional<QByteArray>("ELITE"));
    QCOMPARE(typedPetsciiName(QStringLiteral("\\x4")), std::nullopt);
}

// A disk as the field's own tool writes it: cc1541 put the test program selfsum, 36,002 bytes as a .PRG,
// across several tracks, and the same bytes once more as a SEQ file.
void TestDiskImages::diskWrittenByCc1541()
{
#ifndef KELPA_CC1541_DISK
    QSKIP("cc1541 was not found when the tests were built");
#else
    QFile disk(QStringLiteral(KELPA_CC1541_DISK));
    QVERIFY(disk.open(QIODevice::ReadOnly));
    QFile program(QStringLiteral(KELPA_CC1541_PROGRAM));
    QVERIFY(program.open(QIODevice::ReadOnly));
    const QByteArray prg = program.readAll();
    const ProgramImage image = programImageFrom(disk.readAll(), ProgramFileKind::DiskImage);
    QCOMPARE(image.error, QString());
    QCOMPARE(listingText(image.directory).first(), QStringLiteral("0 \"KELPA TESTS     \" KB 2A"));
    QCOMPARE(image.directory.entries.size(), 2);
    QCOMPARE(image.directory.entries[0].name(), QByteArray("SELFSUM"));
    QVERIFY(image.directory.entries[0].isProgram());
    QCOMPARE(image.directory.entries[0].blocks, int((prg.size() + 253) / 254));
    QCOMPARE(entryFile(image, 0).bytes, prg);
    QCOMPARE(fileTypeName(image.directory.entries[1].typeByte), QStringLiteral("SEQ"));
    QCOMPARE(entryFile(image, 1).bytes, prg);
    QCOMPARE(*image.directory.blocksFree, 664 - 2 * image.directory.entries[0].blocks);
#endif
}

QTEST_GUILESS_MAIN(TestDiskImages)
#include "tst_diskimages.moc"
