/*
 * Builds ROM folders and single ROM files in temporary directories and checks which of them
 * findC64Roms and addC64RomFile take, which version each gets, and which errors and notes come
 * out. The bytes are made up: patternBytes fills a file and withCrc bends its end until a CRC list
 * recognises it, so the expected versions rest on the checksum alone. The data functions describe
 * a folder or an entry, the slot of the same name creates it, runs the search once and compares
 * the C64RomSet. Several cases place FIFOs, devices or link loops where a file is expected.
 */
#include "../hostilefiles.h"
#include "core/romfiles/c64romfiles.h"
#include "core/romfiles/crc32.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <array>

namespace {

// Bytes of `size` that are no ROM of anyone's, different for each `seed`.
QByteArray patternBytes(qsizetype size, int seed)
{
    QByteArray bytes(size, 0);
    // The multiplication alone repeats every 256 bytes; i / 253 shifts it along, so that blocks
    // differ too. With seed 1, byte 0 is 17 and byte 256 is 18.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed * 17 + i / 253) & 0xFF);
    return bytes;
}

// The pattern with its last four bytes chosen so that the whole has the CRC-32 `target`: a file that
// a CRC list takes for that ROM, made here without any of its bytes. Works the register back from the
// target through the four bytes (each table entry has a different top byte).
QByteArray withCrc(qsizetype size, int seed, quint32 target)
{
    const std::array<quint32, 256> &table = crc32Table();
    // Four bytes are left for the tail, so `size` must be at least 4 and the result has exactly
    // `size` bytes.
    QByteArray bytes = patternBytes(size - 4, seed);
    // CRC-32 inverts its register at the end; inverting the target gives the register as it stood
    // before that.
    quint32 reg = ~target;
    for (int step = 0; step < 4; ++step) {
        quint32 index = 0;
        // A forward step shifts zeros into the top byte before the table entry is mixed in, so the
        // register's top byte is the entry's own and names its index. The search has no other
        // bound than that.
        while ((table[index] >> 24) != (reg >> 24))
            ++index;
        // Undoes one forward step: without the table entry, the old register's upper three bytes
        // move back up, and the index fills the low byte, where the unknown file byte is still
        // mixed in.
        reg = ((reg ^ table[index]) << 8) | index;
    }
    // What is left is the register before the tail, mixed with the four tail bytes. The inverted
    // CRC of the first part is that register, so XOR leaves the tail.
    const quint32 tail = reg ^ ~crc32(bytes);
    // Low byte first, the order in which this CRC takes in its bytes.
    for (int i = 0; i < 4; ++i)
        bytes.append(char(tail >> (8 * i)));
    return bytes;
}

// A check that fails returns from this helper only; the calling slot goes on, already marked as
// failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

struct FixtureFile {
    QString name;
    QByteArray bytes;
};

} // namespace

// Needed for the test data's columns, and outside the anonymous namespace because the macro
// specialises a template of Qt.
Q_DECLARE_METATYPE(FixtureFile)

class TestRomFiles : public QObject {
    Q_OBJECT

private slots:
    // A fixed value from outside: withCrc uses the same table and function as the search, so the
    // other tests could pass with a CRC that is wrong in both places.
    void crcOfTheStandardCheckString()
    {
        QCOMPARE(crc32(QByteArray("123456789")), 0xCBF43926u);
    }

    void folderSearch_data()
    {
        QTest::addColumn<QList<FixtureFile>>("files");
        QTest::addColumn<QStringList>("chosen");      // file names of KERNAL, BASIC, character ROM ("" none)
        QTest::addColumn<QStringList>("versions");    // their versions ("" unknown)
        QTest::addColumn<QStringList>("errors");      // parts that each error must contain
        QTest::addColumn<int>("notes");

        // The seeds give each file its own bytes; the three targets are the checksums that the
        // rows below expect to be recognised as 901227-03, 901226-01 and 901225-01.
        const QByteArray kernal = withCrc(8192, 1, 0xdbe3e7c7u);
        const QByteArray basic = withCrc(8192, 2, 0xf833d117u);
        const QByteArray characters = withCrc(4096, 3, 0xec4272eeu);

        QTest::newRow("VICE's names without suffix")
            << QList<FixtureFile>{ { "kernal", kernal }, { "basic", basic }, { "chargen", characters } }
            << QStringList{ "kernal", "basic", "chargen" } << QStringList{ "901227-03", "901226-01", "901225-01" }
            << QStringList() << 0;
        QTest::newRow("part numbers as suffixes, upper case")
            << QList<FixtureFile>{ { "KERNAL-901227-03.BIN", kernal }, { "Basic.901226-01.bin", basic },
                                   { "CHARGEN_901225-01.ROM", characters } }
            << QStringList{ "KERNAL-901227-03.BIN", "Basic.901226-01.bin", "CHARGEN_901225-01.ROM" }
            << QStringList{ "901227-03", "901226-01", "901225-01" } << QStringList() << 0;
        QTest::newRow("unknown versions are used with a note")
            << QList<FixtureFile>{ { "kernal.bin", patternBytes(8192, 4) }, { "basic.bin", patternBytes(8192, 5) },
                                   { "chargen.bin", patternBytes(4096, 6) } }
            << QStringList{ "kernal.bin", "basic.bin", "chargen.bin" } << QStringList{ "", "", "" }
            << QStringList() << 3;
        QTest::newRow("no character ROM is a note, not an error")
            << QList<FixtureFile>{ { "kernal", kernal }, { "basic", basic } }
            << QStringList{ "kernal", "basic", "" } << QStringList{ "901227-03", "901226-01", "" }
            << QStringList() << 1;
        // The one note is for the character ROM that is not there, as in the row before; the file
        // passed over adds none.
        QTest::newRow("a known version wins over another file of the same name")
            << QList<FixtureFile>{ { "kernal-jiffydos.bin", patternBytes(8192, 7) }, { "kernal.bin", kernal },
                                   { "basic", basic } }
            << QStringList{ "kernal.bin", "basic", "" } << QStringList{ "901227-03", "901226-01", "" }
            << QStringList() << 1;
        QTest::newRow("a KERNAL of the wrong size is an error")
            << QList<FixtureFile>{ { "kernal", patternBytes(16384, 8) }, { "basic", basic } }
            << QStringList{ "", "basic", "" } << QStringList{ "", "901226-01", "" }
            << QStringList{ "KERNAL", "16384 bytes", "8192" } << 1;
        // No note here: the error about the size takes the place of the one about an absent
        // character ROM.
        QTest::newRow("a character ROM of the wrong size is an error")
            << QList<FixtureFile>{ { "kernal", kernal }, { "basic", basic }, { "chargen", patternBytes(8192, 9) } }
            << QStringList{ "kernal", "basic", "" } << QStringList{ "901227-03", "901226-01", "" }
            << QStringList{ "character ROM", "8192 bytes", "4096" } << 0;
        // basics.txt has the very bytes of the recognised BASIC, yet it is not taken: the name
        // decides what is looked at, the checksum only the version.
        QTest::newRow("no BASIC file is an error")
            << QList<FixtureFile>{ { "kernal", kernal }, { "basics.txt", basic } }
            << QStringList{ "kernal", "", "" } << QStringList{ "901227-03", "", "" }
            << QStringList{ "no BASIC file" } << 1;
    }

    void folderSearch()
    {
        QFETCH(QList<FixtureFile>, files);
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, versions);
        QFETCH(QStringList, errors);
        QFETCH(int, notes);
        QTemporaryDir dir;
        for (const FixtureFile &file : files)
            writeFile(dir.filePath(file.name), file.bytes);

        const C64RomSet set = findC64Roms(dir.path());
        // In the order of the lists in the data: KERNAL, BASIC, character ROM.
        const std::optional<C64RomFile> *roms[] = { &set.kernal, &set.basic, &set.characters };
        for (int i = 0; i < C64RomKindCount; ++i) {
            // Only the file name is compared, since the temporary folder has another path in each
            // run. A ROM that was not found counts as an empty name.
            QCOMPARE(*roms[i] ? QFileInfo((*roms[i])->path).fileName() : QString(), chosen[i]);
            QCOMPARE(*roms[i] ? (*roms[i])->version : QString(), versions[i]);
        }
        if (errors.isEmpty()) {
            QVERIFY2(set.errors.isEmpty(), qPrintable(set.errors.join(u'\n')));
            QVERIFY(set.usable());
        } else {
            QCOMPARE(set.errors.size(), 1);
            for (const QString &part : errors)
                QVERIFY2(set.errors.first().contains(part), qPrintable(set.errors.first()));
            QVERIFY(!set.usable());
        }
        QCOMPARE(set.notes.size(), notes);
    }

    void entriesThatAreNoFiles_data()
    {
        QTest::addColumn<QString>("kind");     // what stands under the name `kernal` (tests/hostilefiles.h)
        QTest::addColumn<bool>("alsoAFile");   // a good kernal-901227-03.bin beside it

        for (const char *kind : { "fifo", "link to a fifo", "directory", "socket", "link loop", "dangling link" })
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        QTest::newRow("a FIFO beside a good KERNAL file") << "fifo" << true;
    }

    // An emulator's folder where `kernal` is no file: the search says what it is, and never opens a FIFO,
    // which would wait for a writer for ever (and the Test boot dialog, which remembers the folder, with it).
    void entriesThatAreNoFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, alsoAFile);
        QTemporaryDir dir;
        KELPA_MAKE_ENTRY(dir.filePath("kernal"), kind);
        // A good BASIC, so that the KERNAL entry is the only cause of an error; the absent
        // character ROM is just a note.
        writeFile(dir.filePath("basic"), withCrc(8192, 2, 0xf833d117u));
        if (alsoAFile)
            writeFile(dir.filePath("kernal-901227-03.bin"), withCrc(8192, 1, 0xdbe3e7c7u));

        const BlockingGuard guard("the search of the ROM folder");
        const C64RomSet set = findC64Roms(dir.path());
        // With a readable candidate beside it, the FIFO under the plain name does not even count
        // as an error.
        if (alsoAFile) {
            QVERIFY2(set.usable(), qPrintable(set.errors.join(u'\n')));
            QCOMPARE(QFileInfo(set.kernal->path).fileName(), QStringLiteral("kernal-901227-03.bin"));
            return;
        }
        QVERIFY(!set.usable());
        QCOMPARE(set.errors.size(), 1);
        const QString said = QStringLiteral("the KERNAL file %1 cannot be read: ").arg(dir.filePath("kernal"));
        QVERIFY2(set.errors.first().startsWith(said) && set.errors.first().endsWith(refusalOf(kind)),
                 qPrintable(set.errors.first()));
    }

    void folderThatIsNoFolder_data()
    {
        QTest::addColumn<QString>("kind");   // what stands under the folder's name; "" for an empty name
        QTest::addColumn<QString>("error");

        QTest::newRow("a file") << "file" << "the ROM folder %1 is a file, not a folder";
        QTest::newRow("a FIFO") << "fifo" << "the ROM folder %1 is a FIFO, not a folder";
        QTest::newRow("a loop of symbolic links") << "link loop" << "the ROM folder %1 cannot be read: it is a loop of symbolic links";
        QTest::newRow("no name at all, which is not the current folder") << "" << "no ROM folder given: the name is empty";
    }

    void folderThatIsNoFolder()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString folder = kind.isEmpty() ? QString() : dir.filePath("roms");
        if (!kind.isEmpty())
            KELPA_MAKE_ENTRY(folder, kind);
        const BlockingGuard guard("the search of the ROM folder");
        const C64RomSet set = findC64Roms(folder);
        // The whole list is compared, so a second message would fail as well. The text for the
        // empty name has no %1 to fill, and arg() would complain about it.
        QCOMPARE(set.errors, QStringList{ kind.isEmpty() ? error : error.arg(folder) });
    }

    void aMissingFolderIsAnError()
    {
        QTemporaryDir dir;
        // Nothing creates this folder. One error is expected for it, not one more for each ROM
        // that cannot be found in it.
        const C64RomSet set = findC64Roms(dir.filePath("no such folder"));
        QVERIFY(!set.usable());
        QCOMPARE(set.errors.size(), 1);
    }

    void fileGivenOnItsOwnKeepsItsName()
    {
        QTemporaryDir dir;
        // Seed 10 gives other bytes than the KERNAL above with the same checksum, which is enough
        // for the version, whatever the file is called.
        writeFile(dir.filePath("my own kernal.rom"), withCrc(8192, 10, 0xdbe3e7c7u));
        C64RomSet set;
        addC64RomFile(set, C64RomKind::Kernal, dir.filePath("my own kernal.rom"));
        // The second file fails after the first was taken: its error must not cost the set its
        // KERNAL.
        addC64RomFile(set, C64RomKind::Basic, dir.filePath("missing.rom"));
        QVERIFY(set.kernal);
        QCOMPARE(set.kernal->version, QStringLiteral("901227-03"));
        QCOMPARE(set.errors.size(), 1);
        QVERIFY2(set.errors.first().contains("missing.rom"), qPrintable(set.errors.first()));
    }

    void aFileThatIsNoRomIsRefusedUnread_data()
    {
        QTest::addColumn<QString>("path");        // "" for a folder made here
        QTest::addColumn<QString>("reason");

        QTest::newRow("an endless device") << QStringLiteral("/dev/zero") << QStringLiteral("longer than");
        QTest::newRow("a folder") << QString() << QStringLiteral("directory");
    }

    // `check --kernal /dev/zero` or a folder given as a ROM file: an error naming the file, read no
    // further than far past any ROM's size, never read until the memory runs out.
    void aFileThatIsNoRomIsRefusedUnread()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (path.isEmpty())
            path = dir.path();
        if (!QFileInfo::exists(path))
            QSKIP("this system has no such device");
        C64RomSet set;
        addC64RomFile(set, C64RomKind::Kernal, path);
        QVERIFY(!set.kernal);
        QCOMPARE(set.errors.size(), 1);
        QVERIFY2(set.errors.first().contains(path) && set.errors.first().contains(reason), qPrintable(set.errors.first()));
    }
};

// No window is used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestRomFiles)
#include "tst_romfiles.moc"
