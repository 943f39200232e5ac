/*
 * Runs the command-line program as a separate process and compares its files, listing, messages
 * and exit status with what the core functions give when called directly for the same input. Test
 * functions come in pairs: the one ending in _data fills a table, and its partner runs once per
 * row in a new temporary folder, which is also the working directory of the process, so relative
 * names in arguments and messages refer to that folder. The expected bytes come from menuImage,
 * layoutPrograms and romImage, called in that order because the program list has to be laid out
 * before it is turned into an image. Exit status 0 means done, 1 a refused input or a file that
 * cannot be read or written, and 2 a wrong use of the options. For refusals, the folder is
 * recorded before the run and has to be identical afterwards.
 */
#include "../menuos/basictext.h"
#include "clirunner.h"
#include "core/cartridge/bankdisplay.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <unistd.h>

// QTest stores table values in a QVariant, so the types used in addColumn and QFETCH have to be
// known to Qt's meta-type system. These declarations stand outside the anonymous namespace because
// the macro specialises a template of Qt's own namespace.
Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(MenuSettings)
Q_DECLARE_METATYPE(RomOptions)

namespace {

QByteArray menuImage(OsVariant variant, const MenuSettings &settings)
{
    // The layout has to belong to the same variant as the image, since it holds the offsets at
    // which the settings are put in. Taking both from one argument keeps them from drifting apart.
    return configuredOsImage(builtInOsImage(variant), osImageLayout(variant), settings);
}

// Every file of a folder with its bytes, to show that a refused command left everything as it was.
QMap<QString, QByteArray> folderContents(const QDir &dir)
{
    // A QMap is sorted by name, so two snapshots compare equal whatever order the file system
    // lists its entries in.
    QMap<QString, QByteArray> contents;
    // Hidden entries are listed too, so a temporary file left behind under a dot name makes the
    // snapshots differ. A folder has no bytes to read and is recorded by a marker; what lies
    // inside it is not looked at.
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        contents.insert(entry.fileName(), entry.isDir() ? QByteArray("<folder>") : readFile(entry.filePath()));
    return contents;
}

// The bytes with some of them changed: offset and new value.
QByteArray withBytes(QByteArray bytes, const QList<QPair<int, int>> &changes)
{
    // The argument is a copy, so the caller's image stays as it was and can serve as the input of
    // the same row. Each offset has to lie inside the array, because the assignment does not make
    // it longer. Values are given as int so that 0x85 needs no cast at the call; char keeps the
    // low eight bits.
    for (const auto &[offset, value] : changes)
        bytes[offset] = char(value);
    return bytes;
}

// The numbers in a .crt file are stored high byte first, whatever the host's byte order: the bytes
// 01 00 read as 0x0100. The position is not checked against the size, so the caller has to know
// that two bytes are there.
quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    // Reads four bytes from any address, aligned or not. As in bigEndian16, the caller answers for
    // the range; the .crt test compares the file's size before it walks through the packets.
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Runs the command line with a standard output whose reader has already gone, as `... | head -c1` leaves
// it once head has its byte: every write to it fails (EPIPE), or kills a process that takes SIGPIPE.
#ifndef _WIN32
CliRun runCliWithClosedOutput(const QString &workingDirectory, const QStringList &arguments)
{
    // ends[0] is the reading end and ends[1] the writing end. The reading end is closed before the
    // process starts, so the child inherits no copy of it; one copy left open anywhere would count
    // as a reader, and the writes would succeed.
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    ::close(ends[0]);
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // Runs in the child after the fork and before the program is loaded, when QProcess has already
    // connected its own channels, so the dup2 replaces the standard output that QProcess had set
    // up. Standard error stays with QProcess and can still be read below.
    process.setChildProcessModifier([&] { ::dup2(ends[1], STDOUT_FILENO); });
    process.start(QStringLiteral(KELPABUILD_CLI), arguments);
    CliRun run;
    // The wait has no time limit. A process killed by a signal also counts as finished, so the
    // exit status has to be checked as well.
    const bool finished = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
    ::close(ends[1]);
    // A process that failed to start or was killed returns the CliRun as it was constructed, with
    // the exit code that the caller's comparison takes as killed.
    if (!finished)
        return run;
    // QProcess gives a meaningful exit code only after a normal exit, which is why this comes
    // after the check. The out member stays empty, because nobody can read that pipe.
    run.exitCode = process.exitCode();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
#endif

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of their
// declaration. A slot named X_data is not a test of its own: it is called before X to fill the
// table, and X then runs once for each row. A new test therefore needs both declarations here,
// with names that differ only in the suffix.
class TestCliFiles : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name once before the others. If it fails, the remaining tests
    // are not run, so a broken menu image shows up as one failure here and not as many differing
    // images later.
    void initTestCase();
    void buildWritesWhatGenerateRomWrites_data();
    void buildWritesWhatGenerateRomWrites();
    void buildListsWhatEachBankHolds_data();
    void buildListsWhatEachBankHolds();
    void basicProgramsGetTheBasicStartUnlessKept_data();
    void basicProgramsGetTheBasicStartUnlessKept();
    void loadAddressMoveAddsTheMoveStart_data();
    void loadAddressMoveAddsTheMoveStart();
    void menuWritesTheConfiguredImage_data();
    void menuWritesTheConfiguredImage();
    void patchChangesOnlyTheMenuBytes_data();
    void patchChangesOnlyTheMenuBytes();
    void importedSettingsBuildTheSameMenu_data();
    void importedSettingsBuildTheSameMenu();
    void halfOfSplitImageIsReadWithItsPartnerOrRefused_data();
    void halfOfSplitImageIsReadWithItsPartnerOrRefused();
    void pairIsPatchedAsAPair_data();
    void pairIsPatchedAsAPair();
    void refusedCommandsWriteNothing_data();
    void refusedCommandsWriteNothing();
    void crtHoldsOneChipPacketPerBank_data();
    void crtHoldsOneChipPacketPerBank();
    void closedStandardOutputIsReported_data();
    void closedStandardOutputIsReported();
    void imageGoesToTheStandardOutput_data();
    void imageGoesToTheStandardOutput();
};

void TestCliFiles::initTestCase()
{
    // The cast relies on the variants being numbered from 0 without gaps up to OsVariantCount. The
    // size matters to the other tests because programs are laid out behind imageSize bytes: an
    // image of another length would shift the first program.
    for (int index = 0; index < OsVariantCount; ++index)
        QVERIFY2(builtInOsImage(OsVariant(index)).size() == osImageLayout(OsVariant(index)).imageSize,
                 "the carried menu images are part of the core");
}

void TestCliFiles::buildWritesWhatGenerateRomWrites_data()
{
    // The columns are named and typed here, and the values of a row follow in the same order.
    // QFETCH looks a column up by its name and needs exactly this type, so a changed type has to
    // be changed in the test function too.
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("menuText");   // written to menu.txt for --text
    QTest::addColumn<MenuSettings>("menu");
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("loadAddress");   // the answer to the window's question: strip, keep
    QTest::addColumn<RomOptions>("options");

    // Spells out what the command line has to assume when no output option is given. The three
    // members set in the rows below are the fill byte, the repeat count as a power of two, and
    // whether the image is split.
    const RomOptions defaults;
    QTest::newRow("nothing queued, Vardo 2.8 as the window starts")
        << OsVariant::Vardo28 << QStringList() << QByteArray() << MenuSettings() << Files() << QString() << defaults;
    // Colours are accepted as names in any case or as numbers: light blue is 14 and white is 1. A
    // key value may be decimal or hexadecimal, so 3=32 gives 0x20. The text file has CR LF line
    // ends and a last line end, while the expected text has plain line feeds and none at the end.
    QTest::newRow("three programs under Vardo 2.8, colours by name and number, keys changed")
        << OsVariant::Vardo28
        << QStringList{ "--border", "light BLUE", "--screen", "0", "--text-colour", "White", "--key", "0=0x85",
                        "--key", "3=32", "--text", "menu.txt" }
        << QByteArray("GAMES\r\n1 ONE\r\n2 TWO\r\n")
        << menuWith(14, 0, 1, { { 0, 0x85 }, { 3, 0x20 } }, QStringLiteral("GAMES\n1 ONE\n2 TWO"))
        << basicPrgFiles({ 10000, 3000, 8192 }) << QString() << defaults;
    // Each program behind the first starts in a bank of its own, so sixteen programs of 700 bytes
    // take all sixteen banks. The key's bank is a hexadecimal digit: F is index 15. --repeat 2 is
    // stored as the exponent 1, since 2 to the power 1 is 2.
    QTest::newRow("sixteen programs under Vardo 2.16, filled with 00, written twice")
        << OsVariant::Vardo216 << QStringList{ "--os", "vardo2.16", "--fill", "00", "--repeat", "2", "--key", "F=0x5A" }
        << QByteArray() << menuWith(0, 8, 7, { { 15, 0x5A } }, QString())
        << basicPrgFiles(QList<int>(16, 700)) << QString() << RomOptions{ 0x00, 1, false };
    // Lumo takes no menu options, so the settings stay at their defaults. The split leads the test
    // function into its other branch, where two files are expected in place of one.
    QTest::newRow("Lumo with one program, split into even and odd")
        << OsVariant::Lumo << QStringList{ "--os", "lumo", "--split" } << QByteArray() << MenuSettings()
        << basicPrgFiles({ 5001 }) << QString() << RomOptions{ char(0xFF), 0, true };
    // The menu takes 483 bytes, so a first program of 8192 - 483 = 7709 bytes ends exactly with
    // bank 0, and the second fills bank 1 to its last byte. The third has to start in bank 2, with
    // no empty bank between. --repeat 8 becomes the exponent 3.
    QTest::newRow("a program that ends on a bank boundary is followed directly by the next, x8")
        << OsVariant::Vardo28 << QStringList{ "--repeat", "8" } << QByteArray() << MenuSettings()
        << basicPrgFiles({ BankSize - 483, BankSize, 100 }) << QString() << RomOptions{ char(0xFF), 3, false };
    // MaxProgramLength is the longest program accepted. The refusal of one byte more is tested in
    // refusedCommandsWriteNothing.
    QTest::newRow("Lumo takes one program as long as the C64's memory, past its one bank")
        << OsVariant::Lumo << QStringList{ "--os", "lumo" } << QByteArray() << MenuSettings()
        << basicPrgFiles({ int(MaxProgramLength) }) << QString() << defaults;
    // The phrase has 7 characters, so 30 of them make 210, more than the text area has room for.
    // The expected image gets the same uncut text, so shortening it and replacing the character
    // have to come out as they do in the core. The other settings are the defaults 0, 8 and 7.
    QTest::newRow("a menu text longer than the room, with a character above U+00FF")
        << OsVariant::Vardo28 << QStringList{ "--text", "menu.txt" }
        << (QStringLiteral("PICK \u03A9 ").repeated(30)).toUtf8() << menuWith(0, 8, 7, {}, QStringLiteral("PICK \u03A9 ").repeated(30))
        << basicPrgFiles({ 10 }) << QString() << defaults;
    // The length is passed along with the bytes because a plain C string would end at the 0x00.
    // The load address is stored low byte first: 00 C0 is $C000, and 08 01 is $0108, the start
    // address $0801 with its bytes swapped. Stripping leaves the last two files with one byte
    // each.
    QTest::newRow("programs with another load address, stripped")
        << OsVariant::Vardo28 << QStringList{ "--load-address", "strip" } << QByteArray() << MenuSettings()
        << Files{ QByteArray("\x00\xC0", 2) + programBytes(300, 1), QByteArray("\x08\x01\x02", 3), QByteArray("\x60\xEA\x60", 3) }
        << QStringLiteral("strip") << defaults;
    // Kept bytes become part of the program, so the first one is 302 bytes long. The file of one
    // byte is too short for a load address and is stored whole. The last one loads at $0801, the
    // usual BASIC start, so the option has nothing to decide for it.
    QTest::newRow("programs with another load address, kept")
        << OsVariant::Vardo28 << QStringList{ "--load-address", "keep" } << QByteArray() << MenuSettings()
        << Files{ QByteArray("\x00\xC0", 2) + programBytes(300, 1), QByteArray("\x08", 1), basicPrgFile("RUN") }
        << QStringLiteral("keep") << defaults;
}

void TestCliFiles::buildWritesWhatGenerateRomWrites()
{
    QFETCH(OsVariant, variant);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, menuText);
    QFETCH(MenuSettings, menu);
    QFETCH(Files, files);
    QFETCH(QString, loadAddress);
    QFETCH(RomOptions, options);

    QTemporaryDir dir;
    // Written for every row, although only rows with --text read it. Otherwise it is an empty file
    // that the command is not told about.
    writeFile(dir.filePath(QStringLiteral("menu.txt")), menuText);
    const OsImageLayout &layout = osImageLayout(variant);
    ProgramList programs;
    QStringList names;
    // The files are added one at a time, as a user would add them in the window, and the list is
    // laid out again after each. Their names carry their position, so the order on the command
    // line is the order in the list, and with it the order in the image.
    for (int n = 0; n < files.size(); ++n) {
        names << QStringLiteral("prog%1.prg").arg(n + 1);
        writeFile(dir.filePath(names.last()), files[n]);
        // The function passed here stands for the window's question about a load address: true
        // means strip. For a file that raises no question, the answer has no effect.
        programs << programFromFile(files[n], names.last(), [&] { return loadAddress == QLatin1String("strip"); });
        layoutPrograms(programs, layout.imageSize);
    }

    // The options stand before the file names. Without --load-address, a program with an
    // unexpected load address would be refused with status 2, so the rows with such files name
    // their choice.
    const CliRun run = runCli(dir.path(), QStringList{ "build", "-o", "rom.bin" } + arguments + names);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // The same bytes as "Generate ROM" for the same window state, and the list rows as the window shows them.
    const QByteArray image = romImage(menuImage(variant, menu), programs, layout.bankCount, options);
    // For a split image, only the two halves may exist. The whole image under the plain name would
    // be a file that nobody asked for.
    if (options.splitEvenOdd) {
        const EvenOddImages halves = splitEvenOdd(image);
        QVERIFY(readFile(dir.filePath("rom.bin.even")) == halves.even);
        QVERIFY(readFile(dir.filePath("rom.bin.odd")) == halves.odd);
        QVERIFY(!QFile::exists(dir.filePath("rom.bin")));
    } else {
        QVERIFY(readFile(dir.filePath("rom.bin")) == image);
    }
    // The listing has one row for each program, followed by one row for each bank. A missing line
    // reads as an empty string through value(), so output that is too short fails the comparison
    // and does not run past the list.
    const QStringList lines = run.out.split(u'\n');
    for (int n = 0; n < programs.size(); ++n)
        QCOMPARE(lines.value(n), programRowText(n + 1, programs[n]));
    // Bank numbers are printed in upper-case hexadecimal, so bank 10 is "Bank A", and the byte
    // count is padded to four places, as in "   0". Only the start of the line is compared here;
    // the names in parentheses are covered by buildListsWhatEachBankHolds.
    const BankBars bars = bankBars(programs, layout.imageSize, variant == OsVariant::Lumo);
    for (int bank = 0; bank < layout.bankCount; ++bank)
        QVERIFY2(lines.value(programs.size() + bank).startsWith(QStringLiteral("Bank %1: %2 bytes used")
                                                                    .arg(QString::number(bank, 16).toUpper())
                                                                    .arg(bars[bank].used, 4)),
                 qPrintable(lines.value(programs.size() + bank)));
}

void TestCliFiles::buildListsWhatEachBankHolds_data()
{
    // The lengths leave out the load address. The listing is written out by hand in this table and
    // not taken from bankBars, so a mistake in the core's own count shows up as well.
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QStringList>("bankLines");

    // Bank 0 holds 483 + 6100 = 6583 bytes. Its last 1609 stay free, because a later program
    // starts at the beginning of a bank. The second takes 8192 + 8192 + 5016 = 21400 bytes, the
    // third 8192 + 1608 = 9800.
    QTest::newRow("a program over three banks and one over two")
        << QList<int>{ 6100, 21400, 9800 }
        << QStringList{ "Bank 0: 6583 bytes used (menu, prog1.prg)", "Bank 1: 8192 bytes used (prog2.prg)",
                        "Bank 2: 8192 bytes used (rest of prog2.prg)", "Bank 3: 5016 bytes used (rest of prog2.prg)",
                        "Bank 4: 8192 bytes used (prog3.prg)", "Bank 5: 1608 bytes used (rest of prog3.prg)",
                        "Bank 6:    0 bytes used", "Bank 7:    0 bytes used" };
    // Of the 483 + 10000 = 10483 bytes, 8192 fill bank 0 and 2291 go on in bank 1. The program's
    // name appears plain in the bank where it starts and as "rest of" in the next.
    QTest::newRow("the first program shares bank 0 with the menu and goes on in bank 1")
        << QList<int>{ 10000 }
        << QStringList{ "Bank 0: 8192 bytes used (menu, prog1.prg)", "Bank 1: 2291 bytes used (rest of prog1.prg)",
                        "Bank 2:    0 bytes used", "Bank 3:    0 bytes used", "Bank 4:    0 bytes used",
                        "Bank 5:    0 bytes used", "Bank 6:    0 bytes used", "Bank 7:    0 bytes used" };
    // The first program ends at 483 + 7709 = 8192, the second fills banks 1 and 2 completely. An
    // end taken as one byte further would list a rest of prog2.prg in bank 3.
    QTest::newRow("programs that end exactly on a bank boundary leave nothing in the next bank")
        << QList<int>{ BankSize - 483, 2 * BankSize }
        << QStringList{ "Bank 0: 8192 bytes used (menu, prog1.prg)", "Bank 1: 8192 bytes used (prog2.prg)",
                        "Bank 2: 8192 bytes used (rest of prog2.prg)", "Bank 3:    0 bytes used",
                        "Bank 4:    0 bytes used", "Bank 5:    0 bytes used", "Bank 6:    0 bytes used",
                        "Bank 7:    0 bytes used" };
}

void TestCliFiles::buildListsWhatEachBankHolds()
{
    QFETCH(QList<int>, lengths);
    QFETCH(QStringList, bankLines);

    QTemporaryDir dir;
    // The fourth argument would receive the program list for building an expected image. This test
    // compares text only, so it passes none.
    const QStringList names = writePrograms(QDir(dir.path()), lengths, osImageLayout(OsVariant::Vardo28).imageSize, nullptr);
    const CliRun run = runCli(dir.path(), QStringList{ "build" } + names);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList lines = run.out.split(u'\n');
    // Skips the program rows, one for each length, and takes as many lines as there are banks in
    // the table.
    QCOMPARE(lines.mid(lengths.size(), bankLines.size()), bankLines);
}

void TestCliFiles::basicProgramsGetTheBasicStartUnlessKept_data()
{
    // The column holds the program without its load address, which the test adds when it writes
    // the file. The wrapped flag decides both the expected bytes and the note in the listing.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<bool>("wrapped");
    const QByteArray basic = manyLineBasicProgram(20);
    // 0x9E is the BASIC token for SYS. A line with this token and four digits takes 10 bytes:
    // link, line number, token, digits and closing zero. With the two zeros that end the program,
    // the machine code starts 12 bytes behind $0801, at 2049 + 12 = 2061.
    const QByteArray sys = basicText({ QByteArray(1, char(0x9E)) + "2061" }) + programBytes(500, 3);
    // BASIC goes on behind the SYS and stores variables: it is wrapped like any BASIC program.
    const QByteArray basicAfterSys = basicText({ QByteArray(1, char(0x9E)) + "2072", QByteArray(1, basictoken::Goto) + "10" })
        + programBytes(501, 3);
    // Both commands take the same options and have to treat a program alike, so each case is run
    // for both. The command is part of the row's name, which keeps the names distinct.
    for (const QString command : { "build", "crt" }) {
        const QByteArray c = command.toLatin1();
        QTest::addRow("%s: a BASIC program gets the start by default", c.data()) << command << QStringList() << basic << true;
        QTest::addRow("%s: --basic wrap", c.data()) << command << QStringList{ "--basic", "wrap" } << basic << true;
        QTest::addRow("%s: --basic keep stores today's bytes", c.data()) << command << QStringList{ "--basic", "keep" } << basic << false;
        QTest::addRow("%s: a SYS program is never wrapped", c.data()) << command << QStringList() << sys << false;
        QTest::addRow("%s: BASIC behind its first line's SYS gets the start by default", c.data())
            << command << QStringList() << basicAfterSys << true;
    }
}

void TestCliFiles::basicProgramsGetTheBasicStartUnlessKept()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, program);
    QFETCH(bool, wrapped);

    QTemporaryDir dir;
    // The filler takes the place behind the menu in bank 0 and ends at 483 + 3000 = 3483, so
    // game.prg starts at the beginning of bank 1. Its bytes can then be looked up as one whole
    // bank, and the listing shows that the filler gets no note.
    writeFile(dir.filePath("filler.prg"), basicPrgFile(programBytes(3000, 1)));
    writeFile(dir.filePath("game.prg"), basicPrgFile(program));
    const QString output = command == QLatin1String("crt") ? QStringLiteral("game.crt") : QStringLiteral("rom.bin");
    const CliRun run = runCli(dir.path(), QStringList{ command, "-o", output } + arguments + QStringList{ "filler.prg", "game.prg" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    // withBasicStart returns an optional, which is empty for a program that is too long. The
    // programs of this table are short, so it can be dereferenced without a check.
    const QByteArray stored = wrapped ? *withBasicStart(program) : program;
    ProgramList programs{ { programBytes(3000, 1), 0, "filler.prg" }, { stored, 0, "game.prg" } };
    layoutPrograms(programs, osImageLayout(OsVariant::Vardo28).imageSize);
    const QByteArray image = romImage(menuImage(OsVariant::Vardo28, MenuSettings()), programs, 8, RomOptions{});
    // A ROM file is the image itself and is compared whole. In a .crt file, headers stand between
    // the banks, so only the 8192 bytes of bank 1 are searched for, as one unbroken run.
    if (command == QLatin1String("build"))
        QVERIFY(readFile(dir.filePath(output)) == image);
    else
        QVERIFY(readFile(dir.filePath(output)).contains(image.mid(BankSize, BankSize)));  // bank 1's CHIP packet
    const QStringList lines = run.out.split(u'\n');
    // The first row has to come out without a note in every case: the filler's bytes are not a
    // BASIC program. The note follows the normal row text, so the length shown in that row is the
    // stored one, with the start included.
    QCOMPARE(lines.value(0), programRowText(1, programs[0]));
    QCOMPARE(lines.value(1), programRowText(2, programs[1]) + (wrapped ? QStringLiteral(" (BASIC start added)") : QString()));
}

void TestCliFiles::loadAddressMoveAddsTheMoveStart_data()
{
    // The message column has two uses, chosen by the status: for 0 it is what follows the
    // program's row in the listing, compared exactly, and otherwise it is a part of the text on
    // standard error.
    QTest::addColumn<QString>("value");       // of --load-address
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("start");           // the start address stored; -1: no move start
    QTest::addColumn<QString>("message");     // the row's note, or the refusal on standard error
    const QByteArray c000 = QByteArray("\x00\xC0", 2) + programBytes(500, 3);
    const QByteArray at1000 = QByteArray("\x00\x10", 2) + programBytes(300, 4);

    // Without an address, the program is started where it loads: $C000 is 49152. The listing gives
    // the load address in hexadecimal and the start in decimal, as it would be typed behind SYS.
    QTest::newRow("move: started at the load address")
        << "move" << c000 << 0 << 0xC000 << " (move start added: loads at $C000, starts with SYS 49152)";
    // The bytes still go to $1000; only the start differs, three bytes further on. 0x1003 is 4099,
    // so this row and the next have to give the same image.
    QTest::newRow("move=0x1003: started behind it")
        << "move=0x1003" << at1000 << 0 << 0x1003 << " (move start added: loads at $1000, starts with SYS 4099)";
    QTest::newRow("move=4099 in decimal, as SYS takes it")
        << "move=4099" << at1000 << 0 << 0x1003 << " (move start added: loads at $1000, starts with SYS 4099)";
    // A program for $0801 is already where the menu puts it, so the option changes nothing, and
    // the empty message demands a row without a note.
    QTest::newRow("move leaves a program for $0801 as it is")
        << "move" << basicPrgFile(programBytes(200, 5)) << 0 << -1 << "";

    // Refused, with the reason: each where the move cannot work.
    QTest::newRow("over the mover in the stack page")
        << "move" << QByteArray("\x00\x01", 2) + programBytes(100, 6) << 1 << -1
        << "prog.prg: no move start to $0100: its bytes at $0100-$0163 would overwrite the move start while it runs: "
           "the processor port and the mover at $0000-$0138";
    // One byte too many: 4096 bytes from $C000 end at $CFFF, the 4097th falls on $D000.
    QTest::newRow("into the I/O area")
        << "move" << c000.left(2) + programBytes(4097, 7) << 1 << -1
        << "prog.prg: no move start to $C000: its bytes at $C000-$D000 would reach the I/O area $D000-$DFFF, where "
           "the move reaches no RAM";
    // Again by one byte: 4096 bytes from $F000 end at $FFFF, and the 4097th would need the address
    // $10000. The start lies above the I/O area, so this limit is the one that is reported.
    QTest::newRow("past $FFFF")
        << "move" << QByteArray("\x00\xF0", 2) + programBytes(4097, 8) << 1 << -1
        << "prog.prg: no move start to $F000: its 4097 bytes from $F000 would run past $FFFF";
    QTest::newRow("a file of one byte has no load address")
        << "move" << QByteArray("\x60", 1) << 1 << -1 << "prog.prg: no move start: a file of 1 byte(s) has no load address";

    // An empty address, one that needs 17 bits, the dollar notation, a word that only begins with
    // move, and a negative number. These are faults of the command line, so the status is 2,
    // unlike the refused programs above. The expected text stops before the end of the message,
    // since contains() needs only a part.
    for (const char *bad : { "move=", "move=0x10000", "move=$C000", "moved", "move=-1" })
        QTest::addRow("--load-address %s is a usage error", bad)
            << bad << c000 << 2 << -1
            << QStringLiteral("bad value \"%1\" for --load-address (expected strip, keep, move or move=ADDR").arg(bad);
}

// The move start stores the program's own bytes behind the start, which the listing names; where it
// cannot work, nothing is written and the reason is told.
void TestCliFiles::loadAddressMoveAddsTheMoveStart()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(int, start);
    QFETCH(QString, message);

    QTemporaryDir dir;
    writeFile(dir.filePath("prog.prg"), file);
    const CliRun run = runCli(dir.path(), QStringList{ "build", "--load-address", value, "-o", "rom.bin", "prog.prg" });
    QCOMPARE(run.exitCode, status);
    // A refused row ends here. The code below takes a load address from the first two bytes, which
    // the file of one byte does not have.
    if (status != 0) {
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(dir.filePath("rom.bin")));
        return;
    }
    const QByteArray program = file.mid(2);
    // The low byte comes first: 00 C0 gives 0x00 | 0xC0 << 8 = 0xC000. The casts to quint8 matter
    // where char is signed, because 0xC0 would become a negative number there and the OR would set
    // the wrong bits.
    const quint16 loadAddress = quint16(quint8(file[0]) | quint8(file[1]) << 8);
    // A start of -1 marks the row in which the plain bytes are stored. In the others,
    // withMoveStart has to succeed, as its result is dereferenced unchecked; rows where it cannot
    // have left the function above.
    ProgramList programs{ { start < 0 ? program : *withMoveStart(program, loadAddress, quint16(start)), 0, "prog.prg" } };
    layoutPrograms(programs, osImageLayout(OsVariant::Vardo28).imageSize);
    QVERIFY(readFile(dir.filePath("rom.bin")) == romImage(menuImage(OsVariant::Vardo28, MenuSettings()), programs, 8, RomOptions{}));
    QCOMPARE(run.out.split(u'\n').value(0), programRowText(1, programs[0]) + message);
}

void TestCliFiles::menuWritesTheConfiguredImage_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<MenuSettings>("menu");

    QTest::newRow("Vardo 2.8 as the window starts") << OsVariant::Vardo28 << QStringList() << MenuSettings();
    // The variant's name is accepted in upper case and the bank digit in lower case: a is bank 10.
    // 133 and 0x85 are the same value in two notations. NoItem is what the colour "none" is stored
    // as, and the screen colour, which is not given, stays at its default 8.
    QTest::newRow("Vardo 2.16 with keys of banks 8 to F, F1 and [none]")
        << OsVariant::Vardo216
        << QStringList{ "--os", "VARDO2.16", "--key", "8=133", "--key", "a=0", "--key", "1=0xff", "--border", "15",
                        "--text-colour", "none" }
        << menuWith(15, 8, NoItem, { { 8, 0x85 }, { 10, 0 }, { 1, 0xFF } }, QString());
}

void TestCliFiles::menuWritesTheConfiguredImage()
{
    QFETCH(OsVariant, variant);
    QFETCH(QStringList, arguments);
    QFETCH(MenuSettings, menu);

    QTemporaryDir dir;
    const CliRun run = runCli(dir.path(), QStringList{ "menu", "-o", "menu.bin" } + arguments);
    // Neither menu has a text: its screen stays blank.
    QCOMPARE(run.err, QStringLiteral("note: The menu text is empty: the C64 shows a blank screen, with nothing that says "
                                     "which key starts what\n"));
    QCOMPARE(run.exitCode, 0);
    // The file is the menu image alone, not filled up to a bank and without programs, so it is
    // compared with menuImage and not with romImage.
    QVERIFY(readFile(dir.filePath("menu.bin")) == menuImage(variant, menu));
}

void TestCliFiles::patchChangesOnlyTheMenuBytes_data()
{
    // The expected column is the input with single bytes changed, not an image built anew from
    // settings. This way a byte that patch changes without being asked shows up, even one that no
    // setting describes.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("menuText");   // written to menu.txt for --text
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("inPlace");

    const OsImageLayout &vardo28 = osImageLayout(OsVariant::Vardo28);
    const OsImageLayout &vardo216 = osImageLayout(OsVariant::Vardo216);
    ProgramList programs;
    for (int n = 0; n < 3; ++n)
        programs << ProgramEntry{ programBytes(9000, n), 0, QString() };
    layoutPrograms(programs, vardo28.imageSize);
    // The colours and the text differ from the defaults, so a patch that fell back to default
    // settings for the options not given would be noticed.
    const QByteArray wholeRom = romImage(menuImage(OsVariant::Vardo28, menuWith(1, 2, 3, {}, "OLD")), programs, 8, {});

    // Exactly two bytes may differ: the border colour and the key of bank 2. The programs behind
    // the menu are part of the comparison.
    QTest::newRow("a whole ROM image keeps its programs and every setting that no option changes")
        << wholeRom << QStringList{ "--border", "5", "--key", "2=0x41" } << QByteArray()
        << withBytes(wholeRom, { { vardo28.borderColourOffset, 5 }, { vardo28.keyOffsets[2], 0x41 } }) << false;

    // A colour byte of 16 or more reads as no colour and would come back as 0xFF; a key byte of
    // any value, and the text area, are what the image has.
    QByteArray own216 = menuImage(OsVariant::Vardo216, menuWith(6, 11, 1, { { 0, 0x85 }, { 9, 0 }, { 15, 0xFF } }, "OLD"));
    // 0x1E is 30, above the highest colour number 15. Reading the settings and writing them all
    // back would lose this value, so the row passes only if bytes without an option are left
    // alone.
    own216[vardo216.borderColourOffset] = char(0x1E);
    const QByteArray newText("GAMES\n1 PONG\n2 TETRIS");
    QByteArray newText216 = own216;
    // Text is encoded to the full length of its area, so replacing the area keeps the size of the
    // image and leaves nothing of the old text behind a shorter new one.
    newText216.replace(vardo216.textOffset, vardo216.textRoom, encodeMenuText(QString::fromLatin1(newText), vardo216.textRoom));
    QTest::newRow("--text alone keeps the colours and keys of a Vardo 2.16 image, recognised by byte 72")
        << own216 << QStringList{ "--text", "menu.txt" } << newText << newText216 << false;

    QByteArray lineFeed28 = menuImage(OsVariant::Vardo28, menuWith(0, 8, 7, {}, "A"));
    // The byte is set in the finished image, past the text encoding, so the row shows whether
    // patch copies the text area as it is or decodes and encodes it again.
    lineFeed28[vardo28.textOffset + 1] = '\n';
    QTest::newRow("a line feed byte in the text stays when only a key changes")
        << lineFeed28 << QStringList{ "--key", "7=0x20" } << QByteArray()
        << withBytes(lineFeed28, { { vardo28.keyOffsets[7], 0x20 } }) << false;

    const QByteArray shortFile = builtInOsImage(OsVariant::Vardo216).left(100);
    QByteArray grown = shortFile;
    // The gap between the 100 bytes that exist and the start of the text is expected as zeros.
    // resize() only adds bytes here, because the text area starts behind byte 100.
    grown.resize(vardo216.textOffset, '\0');
    grown += encodeMenuText(QString::fromLatin1(newText), vardo216.textRoom);
    QTest::newRow("a file shorter than the menu grows to the end of the text area")
        << shortFile << QStringList{ "--os", "vardo2.16", "--text", "menu.txt" } << newText << grown << false;
    // With no setting to write, there is nothing to grow for, so the 100 bytes have to come out as
    // they went in.
    QTest::newRow("a short file that no option changes stays as it was")
        << shortFile << QStringList{ "--os", "vardo2.16" } << QByteArray() << shortFile << false;

    const QByteArray image216 = builtInOsImage(OsVariant::Vardo216);
    // The expected byte lies at the Vardo 2.8 offset although the image is of the other variant.
    // --force switches the recognition off, and --os alone then decides which offsets are used.
    QTest::newRow("a Vardo 2.16 image patched unconditionally at the Vardo 2.8 offsets")
        << image216 << QStringList{ "--os", "vardo2.8", "--force", "--screen", "6" } << QByteArray()
        << withBytes(image216, { { vardo28.backgroundColourOffset, 6 } }) << false;
    // Grey is colour 12. Input and output are one file, so the whole input has to be read before
    // the output replaces it.
    QTest::newRow("the same file as source and target is replaced")
        << wholeRom << QStringList{ "--text-colour", "grey" } << QByteArray()
        << withBytes(wholeRom, { { vardo28.textColourOffset, 12 } }) << true;
}

void TestCliFiles::patchChangesOnlyTheMenuBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, menuText);
    QFETCH(QByteArray, expected);
    QFETCH(bool, inPlace);

    QTemporaryDir dir;
    writeFile(dir.filePath("in.bin"), input);
    writeFile(dir.filePath("menu.txt"), menuText);
    const QString output = inPlace ? QStringLiteral("in.bin") : QStringLiteral("out.bin");
    const CliRun run = runCli(dir.path(), QStringList{ "patch", "in.bin", "-o", output } + arguments);
    // Standard error has to be completely empty, so a note would fail the row as well as an error.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    const QByteArray written = readFile(dir.filePath(output));
    // The sizes are compared first, so that the loop below cannot read past the end of the written
    // file. The loop then names the first byte that differs, which says more than two long arrays
    // printed side by side.
    QCOMPARE(written.size(), expected.size());
    for (qsizetype at = 0; at < expected.size(); ++at)
        QVERIFY2(written[at] == expected[at], qPrintable(QStringLiteral("byte %1").arg(at)));
}

void TestCliFiles::importedSettingsBuildTheSameMenu_data()
{
    // The menu column is mostly what readMenuSettings takes from the source, because not all
    // settings survive being stored in an image. The overrides are given to build, after the
    // settings file.
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("importArguments");
    QTest::addColumn<QStringList>("overrides");
    QTest::addColumn<MenuSettings>("menu");     // what the window would hold after "Import settings" and the changes
    QTest::addColumn<QString>("identification");

    const OsImageLayout &vardo28 = osImageLayout(OsVariant::Vardo28);
    const OsImageLayout &vardo216 = osImageLayout(OsVariant::Vardo216);
    const QByteArray start28 = menuImage(OsVariant::Vardo28, MenuSettings());
    QTest::newRow("Vardo 2.8 as the window starts")
        << OsVariant::Vardo28 << start28 << QStringList() << QStringList() << readMenuSettings(start28, vardo28)
        << QStringLiteral("looks like a Vardo 2.8 image");

    // The text collects characters that are awkward in a settings file made of lines: a backslash,
    // an empty line, leading blanks, a tab, control characters, and the signs = and #, of which #
    // also begins a comment line. All have to come back unchanged through the file.
    const MenuSettings everything = menuWith(
        1, 2, 3, { { 0, 0 }, { 1, 0x85 }, { 2, 0xFF }, { 9, 0x20 }, { 15, 0x5C } },
        QStringLiteral("TOP\\LINE\n\n  \u00E9\u00FF\t\u007F\u009F=#x\nEND"));
    const QByteArray every216 = menuImage(OsVariant::Vardo216, everything);
    QTest::newRow("every setting changed under Vardo 2.16, the text with escapes")
        << OsVariant::Vardo216 << every216 << QStringList{ "--os", "vardo2.16" } << QStringList()
        << readMenuSettings(every216, vardo216) << QStringLiteral("looks like a Vardo 2.16 image");
    // The same source and result as the row before, but without --os. The settings file still has
    // to name Vardo 2.16, because the build is not told the variant either.
    QTest::newRow("a Vardo 2.16 image without --os, recognised by its byte 72 as check recognises it")
        << OsVariant::Vardo216 << every216 << QStringList() << QStringList() << readMenuSettings(every216, vardo216)
        << QStringLiteral("looks like a Vardo 2.16 image");

    QByteArray oddColours = start28;
    oddColours[vardo28.borderColourOffset] = char(0x20);
    oddColours[vardo28.textOffset + 3] = '\0';
    MenuSettings oddColoursKept = readMenuSettings(oddColours, vardo28);
    // readMenuSettings takes 0x20, which is 32, as no colour. The expected border is therefore set
    // by hand to the raw byte, which the import has to write and the build has to put back.
    oddColoursKept.borderColour = 0x20; // the settings file carries the byte, so that nothing is lost
    QTest::newRow("a colour byte of 16 or more is carried as its number; a 0x00 in the text stays")
        << OsVariant::Vardo28 << oddColours << QStringList() << QStringList() << oddColoursKept
        << QStringLiteral("looks like a Vardo 2.8 image");

    ProgramList programs{ ProgramEntry{ programBytes(20000, 3), 0, QString() } };
    layoutPrograms(programs, vardo28.imageSize);
    // These settings include keys for banks 9 and 15, which Vardo 2.8 does not have. The expected
    // values are for this reason read back from the image below and not taken from the original
    // settings.
    const QByteArray rom = romImage(menuImage(OsVariant::Vardo28, everything), programs, 8, {});
    MenuSettings overridden = readMenuSettings(rom, vardo28);
    // The two options change just these members; the other colours, the keys and the text have to
    // come from the file. Red is colour 2.
    overridden.borderColour = 2;
    overridden.keys[1] = 0x41;
    QTest::newRow("a whole ROM image, with options that override the settings file")
        << OsVariant::Vardo28 << rom << QStringList() << QStringList{ "--border", "red", "--key", "1=0x41" }
        << overridden << QStringLiteral("looks like a Vardo 2.8 image");

    // The cut leaves settings behind byte 200 without a source. The import and readMenuSettings
    // have to agree on what they count as in that case.
    const QByteArray shortFile = every216.left(200);
    QTest::newRow("a short file counts its missing bytes as 0x00")
        << OsVariant::Vardo216 << shortFile << QStringList{ "--os", "vardo2.16" } << QStringList()
        << readMenuSettings(shortFile, vardo216) << QStringLiteral("looks like a Vardo 2.16 image");
    // The identification says that the image doesn't match, but with --force the bytes at the
    // Vardo 2.16 offsets are taken all the same, whatever they hold.
    QTest::newRow("a Vardo 2.8 image read unconditionally as Vardo 2.16")
        << OsVariant::Vardo216 << start28 << QStringList{ "--os", "vardo2.16", "--force" } << QStringList()
        << readMenuSettings(start28, vardo216) << QStringLiteral("doesn't look like a Vardo 2.16 image");
}

void TestCliFiles::importedSettingsBuildTheSameMenu()
{
    QFETCH(OsVariant, variant);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, importArguments);
    QFETCH(QStringList, overrides);
    QFETCH(MenuSettings, menu);
    QFETCH(QString, identification);

    QTemporaryDir dir;
    writeFile(dir.filePath("source.bin"), source);
    // The settings go to standard output and are saved by the test, as a shell would do with a
    // redirection. The identification is a comment line in that same text, so build has to skip it
    // when it reads the file.
    const CliRun imported = runCli(dir.path(), QStringList{ "import", "source.bin" } + importArguments);
    QCOMPARE(imported.err, QString());
    QCOMPARE(imported.exitCode, 0);
    QVERIFY2(imported.out.contains(QStringLiteral("# Identification: ") + identification), qPrintable(imported.out));
    writeFile(dir.filePath("settings.txt"), imported.out.toUtf8());

    const CliRun built = runCli(dir.path(), QStringList{ "build", "--settings", "settings.txt", "-o", "rom.bin" } + overrides);
    // Only error lines have to be absent, so a note on standard error does not fail the row.
    // Standard error of the import above has to be empty altogether.
    QCOMPARE(errorLines(built.err), QString());
    QCOMPARE(built.exitCode, 0);
    const OsImageLayout &layout = osImageLayout(variant);
    // The expected image has no programs, even for the row whose source is a whole ROM: an import
    // takes over the menu's settings and nothing else.
    QVERIFY(readFile(dir.filePath("rom.bin")) == romImage(menuImage(variant, menu), {}, layout.bankCount, {}));
}

void TestCliFiles::halfOfSplitImageIsReadWithItsPartnerOrRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("told");   // on standard output for an import that works, else on standard error

    // The heading names the image without its suffix and then both halves, which shows that the
    // second file was found from the name of the first.
    QTest::newRow("import of the even half reads both halves")
        << QStringList{ "import", "cart.bin.even" } << 0 << "# Menu settings of cart.bin (cart.bin.even and cart.bin.odd)";
    // The partner's name follows the case of the given one: .ODD is paired with .EVEN. On a file
    // system that ignores case, both spellings are one file, which does no harm because their
    // contents are equal.
    QTest::newRow("import of the odd half, named in upper case")
        << QStringList{ "import", "CART.BIN.ODD" } << 0 << "# Menu settings of CART.BIN (CART.BIN.EVEN and CART.BIN.ODD)";
    QTest::newRow("import of a half under another name")
        << QStringList{ "import", "renamed.bin" } << 1 << "renamed.bin is the even half of a split image";
    // --force overrides the question of whether a file looks like a menu image, but not this
    // refusal: without the partner, no setting could be read from its right place.
    QTest::newRow("import --force of a half under another name")
        << QStringList{ "import", "--force", "renamed.bin" } << 1 << "renamed.bin is the even half of a split image";
    // The message has to name the file that is absent, not the one that was given.
    QTest::newRow("import of a half whose partner is not beside it")
        << QStringList{ "import", "lonely.bin.odd" } << 1 << "lonely.bin.even";
    QTest::newRow("patch of a half under another name")
        << QStringList{ "patch", "renamed.bin", "--border", "2", "-o", "out.bin" } << 1
        << "renamed.bin is the even half of a split image";
    // The output is the input itself, so this row also shows that the refusal comes before
    // anything is written.
    QTest::newRow("patch --force of a half under another name")
        << QStringList{ "patch", "--force", "renamed.bin", "--border", "2", "-o", "renamed.bin" } << 1
        << "renamed.bin is the even half of a split image";
}

void TestCliFiles::pairIsPatchedAsAPair_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("even");
    QTest::addColumn<QString>("odd");
    QTest::newRow("the even half named, a new pair")
        << QStringList{ "patch", "cart.bin.even", "--border", "2", "-o", "out.bin" } << "out.bin.even" << "out.bin.odd";
    // A suffix on the output name is not doubled: new.bin.odd stands for the pair new.bin, and
    // both halves are written.
    QTest::newRow("the output named as a half")
        << QStringList{ "patch", "cart.bin.even", "--border", "2", "-o", "new.bin.odd" } << "new.bin.even" << "new.bin.odd";
    QTest::newRow("the odd half in place, both halves replaced")
        << QStringList{ "patch", "cart.bin.odd", "--border", "2", "-o", "cart.bin.odd" } << "cart.bin.even" << "cart.bin.odd";
}

// Two 8-bit EPROMs on a 16-bit bus: the halves are patched as the image they make together, and the
// menu's border byte lands in the half that holds its position.
void TestCliFiles::pairIsPatchedAsAPair()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, even);
    QFETCH(QString, odd);
    QTemporaryDir dir;
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    const QByteArray rom = romImage(menuImage(OsVariant::Vardo28, MenuSettings()), {}, layout.bankCount, {});
    const EvenOddImages halves = splitEvenOdd(rom);
    writeFile(dir.filePath("cart.bin.even"), halves.even);
    writeFile(dir.filePath("cart.bin.odd"), halves.odd);

    const CliRun run = runCli(dir.path(), arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    MenuSettings red;
    red.borderColour = 2;
    // The border is the only setting that changes, so the joined result has to equal an image
    // built with that border from the start. This also covers the half in which no byte changes:
    // it still has to be written, complete.
    const QByteArray expected = romImage(menuImage(OsVariant::Vardo28, red), {}, layout.bankCount, {});
    // joinEvenOdd takes the even half first. A file that was not written reads as something other
    // than its half, and the comparison fails.
    QVERIFY(joinEvenOdd({ readFile(dir.filePath(even)), readFile(dir.filePath(odd)) }) == expected);
}

// A split image's half holds every second byte of the image: none of its bytes lies where a menu has it.
void TestCliFiles::halfOfSplitImageIsReadWithItsPartnerOrRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, told);

    QTemporaryDir dir;
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo216);
    QByteArray menu = menuImage(OsVariant::Vardo216, menuWith(5, 6, 1, { { 0, 0x85 }, { 15, 0 } }, "SPLIT"));
    // 0x42 is 66, not a valid colour, and is set in the finished image because the settings would
    // not carry it. It appears again below as border=66, so the value shows that the byte came
    // from its exact position.
    menu[layout.borderColourOffset] = char(0x42);
    const QByteArray rom = romImage(menu, {}, layout.bankCount, {});
    const EvenOddImages halves = splitEvenOdd(rom);
    writeFile(dir.filePath("cart.bin"), rom);
    writeFile(dir.filePath("cart.bin.even"), halves.even);
    writeFile(dir.filePath("cart.bin.odd"), halves.odd);
    writeFile(dir.filePath("CART.BIN.EVEN"), halves.even);
    writeFile(dir.filePath("CART.BIN.ODD"), halves.odd);
    writeFile(dir.filePath("renamed.bin"), halves.even);
    writeFile(dir.filePath("lonely.bin.odd"), halves.odd);
    // Taken after the last input is written, so a difference can only come from the command. The
    // import rows write nothing either, and the comparison therefore applies to refused and
    // successful rows alike.
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    const CliRun run = runCli(dir.path(), arguments);
    QVERIFY2(run.exitCode == status, qPrintable(run.err));
    QVERIFY2((status == 0 ? run.out : run.err).contains(told), qPrintable(run.out + run.err));
    QCOMPARE(folderContents(dir.path()), before);
    if (status != 0)
        return;
    // The settings of the image before the split, byte for byte.
    const auto settingLines = [](const QString &settingsFile) {
        // Keeps lines whose first character is something other than #. Empty lines have no first
        // character and drop out too. The comment lines have to go because they name the source,
        // which differs between the two imports.
        return settingsFile.split(u'\n').filter(QRegularExpression(QStringLiteral("^[^#]")));
    };
    const CliRun whole = runCli(dir.path(), { "import", "cart.bin" });
    QCOMPARE(whole.exitCode, 0);
    // Checks one known value first. Without it, two imports that were wrong in the same way would
    // still compare equal.
    QVERIFY(settingLines(whole.out).contains(QStringLiteral("border=66")));
    QCOMPARE(settingLines(run.out), settingLines(whole.out));
}

void TestCliFiles::refusedCommandsWriteNothing_data()
{
    // Status 2 is for a command line that is wrong in itself, status 1 for one that fails on a
    // file or its content. The last column is a part of the message, usually the option or the
    // file that is to blame.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("named");   // what the one-line message must name

    QTest::newRow("an unknown option") << QStringList{ "build", "--frobnicate", "-o", "out.bin" } << 2 << "frobnicate";
    // Colours run from 0 to 15, so 16 is the first number out of range. In the same way, 256 below
    // is the first key code that does not fit into a byte.
    QTest::newRow("a colour out of range") << QStringList{ "build", "--border", "16", "-o", "out.bin" } << 2 << "--border";
    QTest::newRow("a colour that is not in the list") << QStringList{ "menu", "--screen", "pink", "-o", "out.bin" } << 2 << "pink";
    QTest::newRow("a key code above 255") << QStringList{ "build", "--key", "0=256", "-o", "out.bin" } << 2 << "--key";
    QTest::newRow("a key for a bank that Vardo 2.8 has no key for")
        << QStringList{ "menu", "--key", "9=0x41", "-o", "out.bin" } << 2 << "bank 9";
    QTest::newRow("a repeat count the window does not offer") << QStringList{ "build", "--repeat", "3", "-o", "out.bin" } << 2 << "--repeat";
    QTest::newRow("menu options with Lumo") << QStringList{ "build", "--os", "lumo", "--text", "menu.txt", "-o", "out.bin" } << 2 << "--text";
    QTest::newRow("menu settings from a settings file with Lumo")
        << QStringList{ "build", "--settings", "good.txt", "--os", "lumo", "-o", "out.bin" } << 2 << "good.txt";
    QTest::newRow("the menu image of Lumo") << QStringList{ "menu", "--os", "lumo", "-o", "out.bin" } << 2 << "Lumo";
    QTest::newRow("no output name") << QStringList{ "menu" } << 2 << "-o";
    QTest::newRow("a crt name longer than 32 characters")
        << QStringList{ "crt", "--name", QString(33, u'N'), "-o", "out.bin" } << 2 << "--name";
    // odd.prg loads at $C000, and no --load-address says what to do with that. The command line
    // cannot ask as the window does, so it counts as an option that was left out.
    QTest::newRow("a program whose load address nobody decided on")
        << QStringList{ "build", "-o", "out.bin", "good.prg", "odd.prg" } << 2 << "odd.prg";
    QTest::newRow("a program file that is not there") << QStringList{ "build", "-o", "out.bin", "gone.prg" } << 1 << "gone.prg";
    QTest::newRow("a text file that is not there") << QStringList{ "build", "--text", "gone.txt", "-o", "out.bin" } << 1 << "gone.txt";
    QTest::newRow("a text file that is not UTF-8") << QStringList{ "menu", "--text", "latin1.txt", "-o", "out.bin" } << 1 << "latin1.txt";
    QTest::newRow("a settings file with a setting it does not know")
        << QStringList{ "build", "--settings", "bad.txt", "-o", "out.bin" } << 1 << "bad.txt:2";
    // big.prg has 65536 - 483 - 2000 = 63053 bytes and leaves 2000 free at the end of bank 7. The
    // 100 bytes of good.prg would fit there, but a later program needs the start of a bank, and no
    // bank is left.
    QTest::newRow("no free space for the second program")
        << QStringList{ "build", "-o", "out.bin", "big.prg", "good.prg" } << 1
        << "good.prg: Not adding! No free space! Move programs not to waste so much or compress!";
    QTest::newRow("a second program for Lumo") << QStringList{ "crt", "--os", "lumo", "-o", "out.bin", "good.prg", "again.prg" }
                                               << 1 << "again.prg";
    // Refused content, as a program that does not fit: exit status 1, as the README says.
    QTest::newRow("a BASIC program too long for the BASIC start")
        << QStringList{ "build", "-o", "out.bin", "longbasic.prg" } << 1 << "longbasic.prg";
    QTest::newRow("a bad value for --basic") << QStringList{ "build", "--basic", "maybe", "-o", "out.bin" } << 2 << "--basic";
    QTest::newRow("an output in a folder that is not there") << QStringList{ "build", "-o", "nowhere/out.bin" } << 1 << "nowhere";
    // A folder stands where the even half should go, so that half cannot be written. The odd half
    // already exists and has to keep its old content, or the two files would no longer belong
    // together.
    QTest::newRow("split output whose even file cannot be written")
        << QStringList{ "build", "--split", "-o", "blocked.bin" } << 1 << "blocked.bin.even";
    QTest::newRow("import of a file that doesn't look like a Vardo 2.8 image")
        << QStringList{ "import", "good.prg" } << 1 << "good.prg";
    QTest::newRow("import of a Lumo image, which has no menu settings")
        << QStringList{ "import", "lumo.bin" } << 1 << "lumo.bin";
    QTest::newRow("patch of a file that doesn't look like a Vardo 2.16 image")
        << QStringList{ "patch", "--os", "vardo2.16", "menu28.bin", "-o", "out.bin" } << 1 << "menu28.bin";
    QTest::newRow("patch of a Lumo image, which has no menu settings")
        << QStringList{ "patch", "lumo.bin", "--border", "3", "-o", "out.bin" } << 1 << "lumo.bin";
    QTest::newRow("patch of a folder") << QStringList{ "patch", "blocked.bin.even", "-o", "out.bin" } << 1 << "blocked.bin.even";

    // Every input is read up to the most its kind can hold, from a file, a folder or a device alike:
    // 65538 bytes of a program, 1 MiB of a settings or text file, 8 x 128 KB of a ROM image, and that
    // as a .crt file of 128 CHIP packets of 8208 bytes behind its 64-byte header (1050688 bytes).
    QTest::newRow("a program file one byte past the most a program holds")
        << QStringList{ "build", "-o", "out.bin", "huge.prg" } << 1 << "cannot read huge.prg: it is longer than 65538 bytes";
    // An endless input. The command can only report it if it stops reading soon after the limit;
    // waiting for the end of the file would never return.
    QTest::newRow("/dev/zero as a program") << QStringList{ "build", "-o", "out.bin", "/dev/zero" } << 1
                                            << "cannot read /dev/zero: it is longer than 65538 bytes";
    QTest::newRow("a folder as a program") << QStringList{ "build", "-o", "out.bin", "blocked.bin.even" } << 1
                                           << "cannot read blocked.bin.even: it is a directory";
    QTest::newRow("/dev/zero as a settings file") << QStringList{ "build", "--settings", "/dev/zero", "-o", "out.bin" } << 1
                                                  << "cannot read /dev/zero: it is longer than 1048576 bytes";
    QTest::newRow("a menu text one byte past its limit") << QStringList{ "menu", "--text", "huge.txt", "-o", "out.bin" } << 1
                                                         << "cannot read huge.txt: it is longer than 1048576 bytes";
    QTest::newRow("check of /dev/zero") << QStringList{ "check", "/dev/zero" } << 1
                                        << "cannot read /dev/zero: it is longer than 1050688 bytes";
    QTest::newRow("check of a ROM image one byte past the largest") << QStringList{ "check", "huge.bin" } << 1
                                                                    << "cannot read huge.bin: it is longer than 1048576 bytes";
    QTest::newRow("check of a .crt file one byte past the largest") << QStringList{ "check", "huge.crt" } << 1
                                                                    << "cannot read huge.crt: it is longer than 1050688 bytes";
    // The image is in order here; the file that is too long is the one given with --expect. It
    // gets the limit of a program, not that of an image.
    QTest::newRow("check of a program that is /dev/zero")
        << QStringList{ "check", "menu28.bin", "--expect", "0=/dev/zero" } << 1 << "cannot read /dev/zero: it is longer than 65538 bytes";
    QTest::newRow("patch of a ROM image one byte past the largest")
        << QStringList{ "patch", "--force", "huge.bin", "-o", "out.bin" } << 1 << "cannot read huge.bin: it is longer than 1048576 bytes";
    QTest::newRow("patch of /dev/zero") << QStringList{ "patch", "--force", "/dev/zero", "-o", "out.bin" } << 1
                                        << "cannot read /dev/zero: it is longer than 1048576 bytes";
    // Here, no length is reported: the import stops after the bytes of a menu, and those are all
    // zero and match no variant.
    QTest::newRow("import of /dev/zero reads only a menu image's bytes") << QStringList{ "import", "/dev/zero" } << 1
                                                                         << "/dev/zero doesn't look like a Vardo 2.8 image";

    // No menu can start a program longer than the memory from $0801 to $FEFF, nor tell an empty one from the next.
    QTest::newRow("a program of 63232 bytes") << QStringList{ "build", "-o", "out.bin", "long.prg" } << 1
                                              << "long.prg: Not adding! The program is longer than 63231 bytes";
    QTest::newRow("a program of 63232 bytes alone on a Lumo cartridge")
        << QStringList{ "crt", "--os", "lumo", "-o", "out.bin", "long.prg" } << 1 << "long.prg: Not adding! The program is longer";
    QTest::newRow("a program file of only its load address") << QStringList{ "build", "-o", "out.bin", "good.prg", "empty.prg" }
                                                             << 1 << "empty.prg: Not adding! The program is empty!";
    QTest::newRow("a one-byte program file whose byte is stripped")
        << QStringList{ "build", "--load-address", "strip", "-o", "out.bin", "onebyte.prg" } << 1
        << "onebyte.prg: Not adding! The program is empty!";

    // An output never replaces an input, under any name.
    QTest::newRow("an output that is a program") << QStringList{ "build", "-o", "good.prg", "good.prg" } << 1
                                                 << "cannot write good.prg: it is the input good.prg";
    QTest::newRow("an output that is the menu text") << QStringList{ "build", "--text", "menu.txt", "-o", "menu.txt" } << 1
                                                     << "cannot write menu.txt: it is the input menu.txt";
    QTest::newRow("an output that is the settings file") << QStringList{ "menu", "--settings", "good.txt", "-o", "good.txt" }
                                                         << 1 << "cannot write good.txt: it is the input good.txt";
    QTest::newRow("a patch whose output is its settings file")
        << QStringList{ "patch", "--settings", "good.txt", "menu28.bin", "-o", "good.txt" } << 1
        << "cannot write good.txt: it is the input good.txt";
    // The two names differ, so a comparison of names would not notice it: link.prg points to
    // good.prg, and writing through it would destroy the program. The message gives both names.
    QTest::newRow("an output that is a link to a program") << QStringList{ "crt", "-o", "link.prg", "good.prg" } << 1
                                                           << "cannot write link.prg: it is the input good.prg";
    // The output name itself is free, but splitting adds a suffix, and cart.bin.odd is then the
    // program being read. The check has to look at the names that are really written.
    QTest::newRow("the odd half of a split image that is a program")
        << QStringList{ "build", "--split", "-o", "cart.bin", "cart.bin.odd" } << 1
        << "cannot write cart.bin.odd: it is the input cart.bin.odd";
}

void TestCliFiles::refusedCommandsWriteNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, named);
#ifdef _WIN32
    // The row is skipped before any file is made. The test looks at the expected message, since
    // that names the file the row is about.
    if (named.contains(QLatin1String("/dev/")))
        QSKIP("/dev/zero is POSIX's endless file; Windows has no such device");
    if (named.contains(QLatin1String("link.prg")))
        QSKIP("QFile::link makes a shortcut (.lnk) on Windows, not a second name of the program");
#endif

    QTemporaryDir dir;
    // An earlier result under the usual output name. It has to survive each refusal, so a command
    // may not empty or replace the output before it knows that it will succeed.
    writeFile(dir.filePath("out.bin"), "the last good image");
    writeFile(dir.filePath("blocked.bin.odd"), "the last odd half");
    QVERIFY(QDir(dir.path()).mkdir("blocked.bin.even"));
    writeFile(dir.filePath("menu.txt"), "HELLO");
    // 0xC9 announces a second byte in UTF-8, but the file ends there, so the text is not valid.
    writeFile(dir.filePath("latin1.txt"), "CAF\xC9");
    writeFile(dir.filePath("good.txt"), "os=vardo2.8\nborder=3\n");
    // The first line is valid and the unknown setting stands on the second, which the message has
    // to give as bad.txt:2.
    writeFile(dir.filePath("bad.txt"), "os=vardo2.8\nsparkle=3\n");
    writeFile(dir.filePath("good.prg"), basicPrgFile(programBytes(100, 1)));
    writeFile(dir.filePath("again.prg"), basicPrgFile(programBytes(100, 2)));
    writeFile(dir.filePath("odd.prg"), QByteArray("\x00\xC0", 2) + programBytes(100, 3));
    writeFile(dir.filePath("big.prg"), basicPrgFile(programBytes(8 * BankSize - 483 - 2000, 4)));
    writeFile(dir.filePath("menu28.bin"), menuImage(OsVariant::Vardo28, MenuSettings()));
    writeFile(dir.filePath("lumo.bin"), builtInOsImage(OsVariant::Lumo));
    writeFile(dir.filePath("long.prg"), basicPrgFile(programBytes(63232, 5)));
    writeFile(dir.filePath("empty.prg"), basicPrgFile(QByteArray()));
    writeFile(dir.filePath("onebyte.prg"), "\x60");
    writeFile(dir.filePath("cart.bin.odd"), basicPrgFile(programBytes(100, 6)));
    // The target is given without a folder, so the link is resolved from the folder in which it
    // lies.
    QVERIFY(QFile::link(QStringLiteral("good.prg"), dir.filePath("link.prg")));
    // The large files only where a row reads them.
    const QMap<QString, QByteArray> largeFiles{
        { QStringLiteral("huge.prg"), QByteArray(65538 + 1, '\x01') },
        { QStringLiteral("huge.txt"), QByteArray(1048576 + 1, 'A') },
        { QStringLiteral("huge.bin"), QByteArray(1048576 + 1, '\xE3') },
        { QStringLiteral("huge.crt"), QByteArray("C64 CARTRIDGE   ").leftJustified(1050688 + 1, '\0') },
    };
    // Each of these files is one byte longer than its limit and about 1 MiB in size, apart from
    // the program. Writing them for every row would also make each folder snapshot read them
    // twice.
    for (auto large = largeFiles.cbegin(); large != largeFiles.cend(); ++large) {
        if (arguments.contains(large.key()))
            writeFile(dir.filePath(large.key()), large.value());
    }
    // One byte longer than the longest program that can take the BASIC start, and a real BASIC
    // program, so the start is attempted and fails for its length alone.
    writeFile(dir.filePath("longbasic.prg"), basicPrgFile(basicProgramOfLength(int(longestProgramForBasicStart()) + 1)));
    const QMap<QString, QByteArray> before = folderContents(QDir(dir.path()));

    const CliRun run = runCli(dir.path(), arguments);
    QCOMPARE(run.exitCode, status);
    // The message has to be one single line: one line feed, and that at the very end. Usage text
    // or a second message for the same fault would fail here.
    const QString errors = errorLines(run.err);
    QVERIFY2(errors.count(u'\n') == 1 && errors.endsWith(u'\n'), qPrintable(run.err));
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
    // Besides changed bytes, this finds files that were added, such as an unfinished output or one
    // half of a split image.
    QCOMPARE(folderContents(QDir(dir.path())), before);
}

void TestCliFiles::crtHoldsOneChipPacketPerBank_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<char>("fillByte");
    QTest::addColumn<QByteArray>("name");

    // The name shorter than its field needs zeros behind it, while the row with 32 characters
    // fills the field to the last byte and leaves no room for a closing zero.
    QTest::newRow("three programs under Vardo 2.8, named")
        << OsVariant::Vardo28 << QStringList{ "--name", "MY GAMES" } << QList<int>{ 10000, 3000, 8192 } << char(0xFF)
        << QByteArray("MY GAMES");
    QTest::newRow("Vardo 2.16 filled with 00, without a name")
        << OsVariant::Vardo216 << QStringList{ "--os", "vardo2.16", "--fill", "00" } << QList<int>{ 500, 500 } << char(0)
        << QByteArray();
    QTest::newRow("Lumo, a name of exactly 32 characters")
        << OsVariant::Lumo << QStringList{ "--os", "lumo", "--name", QString(32, u'K') } << QList<int>{ 7000 } << char(0xFF)
        << QByteArray(32, 'K');
}

void TestCliFiles::crtHoldsOneChipPacketPerBank()
{
    QFETCH(OsVariant, variant);
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, lengths);
    QFETCH(char, fillByte);
    QFETCH(QByteArray, name);

    QTemporaryDir dir;
    const OsImageLayout &layout = osImageLayout(variant);
    ProgramList programs;
    // Writes the files and fills the list at the same time, laid out behind the menu of this
    // variant, so both the command and the expected image start from the same programs.
    const QStringList names = writePrograms(QDir(dir.path()), lengths, layout.imageSize, &programs);
    const CliRun run = runCli(dir.path(), QStringList{ "crt", "-o", "game.crt" } + arguments + names);
    QCOMPARE(errorLines(run.err), QString());
    QCOMPARE(run.exitCode, 0);
    const QByteArray crt = readFile(dir.filePath("game.crt"));
    // The .crt holds the image once, neither repeated nor split, so the expected bytes come from
    // singleRomImage, which takes the fill byte but no further output options.
    const QByteArray image = singleRomImage(menuImage(variant, MenuSettings()), programs, layout.bankCount, fillByte);

    // The header: signature, its own length, version 1.0, hardware type 19, EXROM low, GAME high, the name.
    QCOMPARE(crt.left(16), QByteArray("C64 CARTRIDGE   "));
    // The signature is compared before this, so an empty or much too short file has already ended
    // the test when the numbers are read at fixed positions.
    QCOMPARE(bigEndian32(crt, 0x10), quint32(0x40));
    QCOMPARE(bigEndian16(crt, 0x14), quint16(0x0100));
    QCOMPARE(bigEndian16(crt, 0x16), quint16(19));
    QCOMPARE(int(crt[0x18]), 0);
    QCOMPARE(int(crt[0x19]), 1);
    QCOMPARE(crt.mid(0x1A, 6), QByteArray(6, '\0'));
    // The field has 32 bytes in any case: "MY GAMES" is followed by 24 zeros, no name gives 32
    // zeros.
    QCOMPARE(crt.mid(0x20, 32), name + QByteArray(32 - name.size(), '\0'));

    // One ROM packet of 8 KB at $8000 per bank, in bank order, holding that bank of the image.
    const int packetSize = 0x10 + BankSize;
    // A packet has 16 bytes of header and 8192 of data, 8208 together. For the eight banks of
    // Vardo 2.8 this makes 64 + 8 * 8208 = 65728 bytes. With the size confirmed, the reads in the
    // loop stay inside the file.
    QCOMPARE(crt.size(), 0x40 + layout.bankCount * packetSize);
    for (int bank = 0; bank < layout.bankCount; ++bank) {
        // Packets follow each other without a gap: bank 2 starts at 64 + 2 * 8208 = 16480.
        const qsizetype at = 0x40 + qsizetype(bank) * packetSize;
        QCOMPARE(crt.mid(at, 4), QByteArray("CHIP"));
        // The length in a packet counts its own header too, so it is 8208; the size of the data
        // alone, 8192, stands at offset 14.
        QCOMPARE(bigEndian32(crt, at + 4), quint32(packetSize));
        QCOMPARE(bigEndian16(crt, at + 8), quint16(0));
        QCOMPARE(bigEndian16(crt, at + 10), quint16(bank));
        QCOMPARE(bigEndian16(crt, at + 12), quint16(0x8000));
        QCOMPARE(bigEndian16(crt, at + 14), quint16(BankSize));
        QVERIFY2(crt.mid(at + 16, BankSize) == image.mid(qsizetype(bank) * BankSize, BankSize), qPrintable(QString::number(bank)));
    }
}

void TestCliFiles::closedStandardOutputIsReported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("written");   // whether out.bin holds the new image afterwards

    // The failed listing does not undo the work: the image is complete and stays, but the status
    // has to tell that the output was lost.
    QTest::newRow("build prints its listing, and still writes the image")
        << QStringList{ "build", "-o", "out.bin", "good.prg" } << 1 << true;
    QTest::newRow("import prints nothing but the settings") << QStringList{ "import", "menu28.bin" } << 1 << false;
    QTest::newRow("a refused program stays refused") << QStringList{ "build", "-o", "out.bin", "gone.prg" } << 1 << false;
    // Nothing is sent to standard output, so the closed pipe does not matter and the command
    // succeeds.
    QTest::newRow("menu prints nothing and succeeds") << QStringList{ "menu", "-o", "out.bin" } << 0 << true;
    QTest::newRow("the list of commands") << QStringList{ "--help" } << 1 << false;
    QTest::newRow("the version") << QStringList{ "--version" } << 1 << false;
}

void TestCliFiles::closedStandardOutputIsReported()
{
#ifdef _WIN32
    QSKIP("a pipe whose reader has gone is made with pipe() and dup2() in the child, which Windows' QProcess has not");
#else
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(bool, written);

    QTemporaryDir dir;
    writeFile(dir.filePath("out.bin"), "the last good image");
    writeFile(dir.filePath("good.prg"), basicPrgFile(programBytes(100, 1)));
    writeFile(dir.filePath("menu28.bin"), menuImage(OsVariant::Vardo28, MenuSettings()));
    // The arguments name files in the temporary folder, which this helper makes the working
    // directory just as runCli does.
    const CliRun run = runCliWithClosedOutput(dir.path(), arguments);
    QCOMPARE(run.exitCode, status);   // -1: killed by SIGPIPE
    // The row with the missing program fails for its own reason before a listing is printed, so
    // its message is about that file and is not compared here.
    if (status != 0 && !arguments.contains(QStringLiteral("gone.prg")))
        QVERIFY2(run.err.contains(QStringLiteral("cannot write the standard output")), qPrintable(run.err));
    // Compares two truth values: whether the old content is gone, and whether it should be. Rows
    // that never write to out.bin expect it unchanged.
    QCOMPARE(readFile(dir.filePath("out.bin")) != QByteArray("the last good image"), written);
#endif
}

void TestCliFiles::imageGoesToTheStandardOutput_data()
{
    QTest::addColumn<QString>("output");

    QTest::newRow("-o /dev/stdout") << QStringLiteral("/dev/stdout");
    QTest::newRow("-o /proc/self/fd/1") << QStringLiteral("/proc/self/fd/1");
}

// `menu -o /dev/stdout | xxd`: the standard output is a pipe, which Linux names by a link that points
// to no file ("pipe:[...]"), so it is written as it is, not replaced through a file beside it.
void TestCliFiles::imageGoesToTheStandardOutput()
{
#ifdef _WIN32
    // QSKIP returns from the function, and the rest is still compiled on Windows because it uses
    // nothing that is missing there. This differs from closedStandardOutputIsReported, where the
    // helper does not exist on Windows.
    QSKIP("/dev/stdout and /proc/self/fd/1 are Linux's names of the standard output; Windows has none");
#endif
    QFETCH(QString, output);

    QTemporaryDir dir;
    // Started directly and not through runCli, whose output is text: an image is binary and has to
    // be compared as bytes.
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(KELPABUILD_CLI), { QStringLiteral("menu"), QStringLiteral("-o"), output });
    // While it waits, QProcess reads the pipe into its own buffer, so an image larger than the
    // pipe can hold does not block the command.
    QVERIFY(process.waitForFinished(-1));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // Exact equality also means that nothing else may be printed: one line of a listing in the
    // same stream would spoil the image.
    QCOMPARE(process.readAllStandardOutput(), menuImage(OsVariant::Vardo28, MenuSettings()));
}

// Runs with a QCoreApplication, so no display is needed. The .moc file has to be included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_cli_files.moc"
