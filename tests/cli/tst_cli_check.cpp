#include "../hostilefiles.h"
#include "../menuos/basictext.h"
#include "../programs/testprograms.h"
#include "clirunner.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"

#include <QRegularExpression>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(MovedSumProgram)

namespace {

QString variantWord(OsVariant variant)
{
    static const char *const words[] = { "lumo", "vardo2.8", "vardo2.16" };
    return QLatin1String(words[int(variant)]);
}

// --expect BANK=PRG for every program as the layout places it.
QStringList expectEveryProgram(const ProgramList &programs)
{
    QStringList arguments;
    for (const ProgramEntry &program : programs)
        arguments << "--expect" << QStringLiteral("%1=%2").arg(QString::number(bankOf(program.offset), 16), program.path);
    return arguments;
}

} // namespace

class TestCliCheck : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }
    void initTestCase();
    void everyKeyStartsItsBank_data();
    void everyKeyStartsItsBank();
    void menuScreenIsShownWithItsColours();
    void checkFailsWithTheReason_data();
    void checkFailsWithTheReason();
    void failedVerifyWritesNothing();
    void checkComparesWhatTheBuildStored_data();
    void checkComparesWhatTheBuildStored();
    void everyRepeatedImageIsChecked_data();
    void everyRepeatedImageIsChecked();
    void aCopyThatDiffersFails();
    void linesTheRelinkBreaksFailTheCheck_data();
    void linesTheRelinkBreaksFailTheCheck();
    void theStandInsTellWhatTheProgramDid_data();
    void theStandInsTellWhatTheProgramDid();
    void crtBootsTheSamePrograms_data();
    void crtBootsTheSamePrograms();
    void splitPairBootsAsTheWholeImage_data();
    void splitPairBootsAsTheWholeImage();
    void brokenSplitPairIsRefused_data();
    void brokenSplitPairIsRefused();
    void aProgramIsCheckedAsTheCpuReadsIt_data();
    void aProgramIsCheckedAsTheCpuReadsIt();
    void aMovedProgramIsCheckedWhereItLoads_data();
    void aMovedProgramIsCheckedWhereItLoads();
};

void TestCliCheck::initTestCase()
{
    for (int index = 0; index < OsVariantCount; ++index)
        QVERIFY(builtInOsImage(OsVariant(index)).size() == osImageLayout(OsVariant(index)).imageSize);
}

void TestCliCheck::everyKeyStartsItsBank_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QStringList>("keyArguments");     // --key BANK=CODE for build
    QTest::addColumn<QStringList>("banksStarted");     // "CODE=BANK": what each configured key starts
    QTest::addColumn<bool>("verifyWhileBuilding");     // build --verify instead of build, then check

    QTest::newRow("Lumo starts its one program without a key")
        << OsVariant::Lumo << QList<int>{ 7000 } << QStringList() << QStringList() << false;
    QTest::newRow("Vardo 2.8, eight programs under the start keys")
        << OsVariant::Vardo28 << QList<int>{ 8192 - 483, 500, 8192, 3000, 100, 7000, 1, 8192 } << QStringList()
        << QStringList{ "0x31=0", "0x32=1", "0x33=2", "0x34=3", "0x35=4", "0x36=5", "0x37=6", "0x38=7" } << false;
    QTest::newRow("Vardo 2.16, sixteen programs under the start keys, verified while building")
        << OsVariant::Vardo216 << QList<int>(16, 2500) << QStringList()
        << QStringList{ "0x31=0", "0x32=1", "0x33=2", "0x34=3", "0x35=4", "0x36=5", "0x37=6", "0x38=7",
                        "0x39=8", "0x30=9", "0x41=A", "0x42=B", "0x43=C", "0x44=D", "0x45=E", "0x46=F" }
        << true;
    QTest::newRow("Vardo 2.8 with F1, the space bar and a shifted letter")
        << OsVariant::Vardo28 << QList<int>{ 300, 300, 300 }
        << QStringList{ "--key", "0=0x85", "--key", "1=32", "--key", "2=0xC1" }
        << QStringList{ "0x85=0", "0x20=1", "0xC1=2" } << true;
    QTest::newRow("the same keys by name")
        << OsVariant::Vardo28 << QList<int>{ 300, 300, 300 }
        << QStringList{ "--key", "0=F1", "--key", "1=SPACE", "--key", "2=SHIFT+A" }
        << QStringList{ "0x85=0", "0x20=1", "0xC1=2" } << true;
    QTest::newRow("Vardo 2.16, the bank of key 0x00 is left out, equal keys start the bank compared first")
        << OsVariant::Vardo216 << QList<int>{ 300, 300, 300, 300 }
        << QStringList{ "--key", "1=0", "--key", "0=0x33", "--key", "3=0x51" }
        << QStringList{ "0x33=2", "0x51=3" } << false;
}

void TestCliCheck::everyKeyStartsItsBank()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<int>, lengths);
    QFETCH(QStringList, keyArguments);
    QFETCH(QStringList, banksStarted);
    QFETCH(bool, verifyWhileBuilding);

    QTemporaryDir dir;
    ProgramList programs;
    const QStringList names = writePrograms(QDir(dir.path()), lengths, osImageLayout(variant).imageSize, &programs);
    const QStringList buildArguments = QStringList{ "build", "-o", "rom.bin", "--os", variantWord(variant) } + keyArguments + names;
    // Only the programs whose bank a key can start are expected at $0801.
    ProgramList startable;
    for (const ProgramEntry &program : programs) {
        const QString bank = QString::number(bankOf(program.offset), 16).toUpper();
        if (variant == OsVariant::Lumo || banksStarted.contains(QRegularExpression(QStringLiteral(".*=%1").arg(bank))))
            startable << program;
    }
    CliRun run;
    if (verifyWhileBuilding) {
        run = runCli(dir.path(), buildArguments + QStringList{ "--verify" });
    } else {
        const CliRun built = runCli(dir.path(), buildArguments);
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));
        run = runCli(dir.path(), QStringList{ "check", "rom.bin" } + expectEveryProgram(startable));
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(readFile(dir.filePath("rom.bin")).size() > 0);

    for (const QString &started : banksStarted) {
        const QStringList keyAndBank = started.split(u'=');
        const QRegularExpression line(QStringLiteral("^Key %1 \\(.*\\): bank %2 started after \\d+ cycles, \\d+\\.\\d{3} s on a PAL C64$")
                                          .arg(keyAndBank[0], keyAndBank[1]),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(run.out.contains(line), qPrintable(started + "\n" + run.out));
    }
    QCOMPARE(run.out.count(QStringLiteral(": landed byte for byte at $0801")), startable.size());
}

void TestCliCheck::menuScreenIsShownWithItsColours()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("menu.txt"), "HELLO\nWORLD\n");
    writeFile(dir.filePath("one.prg"), basicPrgFile(programBytes(100, 1)));
    const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "--text", "menu.txt", "--border", "red", "--screen", "6",
                                              "--text-colour", "1", "one.prg" });
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));

    const CliRun run = runCli(dir.path(), { "check", "rom.bin" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains("Menu screen (border Red, background Blue), waiting for a key (the simulator's stand-ins, Kelpa "
                                 "counter mode):\n"), qPrintable(run.out));
    const QStringList screen = run.out.split(u'\n').filter(QRegularExpression("^\\|.{40}\\| "));
    QCOMPARE(screen.size(), 25);
    QCOMPARE(screen[0], QStringLiteral("|HELLO%1| White").arg(QString(35, u' ')));
    QCOMPARE(screen[1], QStringLiteral("|WORLD%1| White").arg(QString(35, u' ')));
}

void TestCliCheck::checkFailsWithTheReason_data()
{
    QTest::addColumn<int>("corruptOffset");        // -1: none; else the byte of the image that is flipped
    QTest::addColumn<qsizetype>("keepBytes");       // -1: the whole image
    QTest::addColumn<QStringList>("checkArguments");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a corrupted byte of the cartridge signature")
        << 5 << qsizetype(-1) << QStringList() << "the menu does not come up";
    QTest::newRow("a corrupted high byte of the first program's address")
        << FirstProgramHighOffset << qsizetype(-1) << QStringList{ "--expect", "0=first.prg" }
        << "Key 0x31 (1) should start bank 0, but";
    QTest::newRow("a program placed in the wrong bank")
        << -1 << qsizetype(-1) << QStringList{ "--expect", "1=first.prg" } << "Bank 1, first.prg: not at $0801";
    QTest::newRow("a key that no bank has") << -1 << qsizetype(-1) << QStringList{ "--key", "0x5A" } << "starts no bank";
    QTest::newRow("an image cut short") << -1 << qsizetype(20000) << QStringList() << "the image is 20000 bytes";
    QTest::newRow("a file that is not a cartridge image")
        << IdentificationOffset << qsizetype(-1) << QStringList() << "is not a cartridge image: byte 72 is";
}

void TestCliCheck::checkFailsWithTheReason()
{
    QFETCH(int, corruptOffset);
    QFETCH(qsizetype, keepBytes);
    QFETCH(QStringList, checkArguments);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    writeFile(dir.filePath("first.prg"), basicPrgFile(programBytes(9000, 1)));
    writeFile(dir.filePath("second.prg"), basicPrgFile(programBytes(2000, 2)));
    const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "first.prg", "second.prg" });
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    QByteArray image = readFile(dir.filePath("rom.bin"));
    if (corruptOffset >= 0)
        image[corruptOffset] = char(image[corruptOffset] ^ 0x5A);
    if (keepBytes >= 0)
        image.truncate(keepBytes);
    writeFile(dir.filePath("rom.bin"), image);

    const CliRun run = runCli(dir.path(), QStringList{ "check", "rom.bin" } + checkArguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith("kelpabuild-cli check: rom.bin ") && run.err.count(u'\n') == 1, qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.out + run.err));
}

void TestCliCheck::failedVerifyWritesNothing()
{
    // Bank 1's key is [none]: the menu can never start the second program.
    QTemporaryDir dir;
    const QStringList names = writePrograms(QDir(dir.path()), { 9000, 2000 }, osImageLayout(OsVariant::Vardo28).imageSize, nullptr);
    writeFile(dir.filePath("rom.bin"), "the last good image");
    const CliRun run = runCli(dir.path(), QStringList{ "build", "--verify", "--key", "2=0", "-o", "rom.bin" } + names);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("rom.bin was not written: Bank 2, prog2.prg: the bank has no key"), qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("rom.bin")), QByteArray("the last good image"));
}

void TestCliCheck::checkComparesWhatTheBuildStored_data()
{
    QTest::addColumn<QString>("buildChoice");
    QTest::addColumn<QString>("checkChoice");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("failure");
    QTest::newRow("built and checked with the BASIC start") << "wrap" << "wrap" << true << QString();
    QTest::newRow("built and checked as it is") << "keep" << "keep" << true << QString();
    // What lies at $0801 is the program as the build stored it: the check says which way, not a byte.
    QTest::newRow("built as it is, checked with the BASIC start")
        << "keep" << "wrap" << false
        << "Bank 2, game.prg: the image holds the program without the BASIC start, but --basic wrap (the default) "
           "expects it with one: --basic keep|wrap must match the build";
    QTest::newRow("built with the BASIC start, checked as it is")
        << "wrap" << "keep" << false
        << "Bank 2, game.prg: the image holds the program with the BASIC start, but --basic keep expects it without: "
           "--basic keep|wrap must match the build";
}

// --expect compares against what the cartridge holds for the file: with the BASIC start when the build
// added it. With the start, the boot goes on until BASIC runs the program itself at $0801.
void TestCliCheck::checkComparesWhatTheBuildStored()
{
    QFETCH(QString, buildChoice);
    QFETCH(QString, checkChoice);
    QFETCH(bool, passes);
    QFETCH(QString, failure);

    QTemporaryDir dir;
    writeFile(dir.filePath("filler.prg"), basicPrgFile(programBytes(9000, 1)));
    writeFile(dir.filePath("game.prg"), basicPrgFile(manyLineBasicProgram(300)));
    const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "--basic", buildChoice, "filler.prg", "game.prg" });
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    const CliRun run = runCli(dir.path(), { "check", "rom.bin", "--basic", checkChoice, "--expect", "2=game.prg" });
    QCOMPARE(run.exitCode, passes ? 0 : 1);
    if (passes) {
        QVERIFY2(run.out.contains("Bank 2, game.prg: landed byte for byte at $0801"), qPrintable(run.out));
        // The Kelpa's counter leaves a bank at $8000, where the BASIC start puts BASIC's top of memory.
        QCOMPARE(run.out.contains(QRegularExpression(
                     QStringLiteral("Bank 2, game.prg: BASIC program started after \\d+ cycles"))),
                 buildChoice == QLatin1String("wrap"));
        QCOMPARE(run.out.contains("note: Bank 2, game.prg: BASIC has 30,719 bytes free instead of 38,911: a bank "
                                  "shows at $8000\n"),
                 buildChoice == QLatin1String("wrap"));
    } else {
        QVERIFY2(run.err.contains(failure), qPrintable(run.err));
    }
}

void TestCliCheck::everyRepeatedImageIsChecked_data()
{
    QTest::addColumn<QStringList>("build");   // the options of a build with --verify
    QTest::addColumn<QString>("checked");     // the file given to check
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("copySize");
    // 16 banks written 8 times are 1 MiB, a 27C080; split, two 512 KiB halves for a pair of 27C040.
    QTest::newRow("Vardo 2.16, eight copies") << QStringList{ "--os", "vardo2.16", "--repeat", "8" } << "rom.bin" << 8 << 131072;
    QTest::newRow("Vardo 2.16, eight copies, split into two halves")
        << QStringList{ "--os", "vardo2.16", "--repeat", "8", "--split" } << "rom.bin.even" << 8 << 131072;
    QTest::newRow("Vardo 2.8, four copies") << QStringList{ "--repeat", "4" } << "rom.bin" << 4 << 65536;
}

// The Kelpa's bank counter runs over every bank of the EPROM, so the C64 sees the whole repeated image:
// build --verify and check boot it once and compare each later copy with the first.
void TestCliCheck::everyRepeatedImageIsChecked()
{
    QFETCH(QStringList, build);
    QFETCH(QString, checked);
    QFETCH(int, copies);
    QFETCH(int, copySize);
    QTemporaryDir dir;
    const QStringList names = writePrograms(QDir(dir.path()), { 9000, 300 }, 0, nullptr);
    const CliRun built = runCli(dir.path(), QStringList{ "build", "--verify", "-o", "rom.bin" } + build + names);
    QVERIFY2(built.exitCode == 0, qPrintable(built.out + built.err));
    const QString lastCopy = QStringLiteral("Copy %1 of %1 (from offset %2) is the same as the first, byte for byte\n")
                                 .arg(copies).arg(qsizetype(copies - 1) * copySize);
    QVERIFY2(built.out.contains(lastCopy), qPrintable(built.out));
    QVERIFY(QFile::exists(dir.filePath(checked)));

    const CliRun run = runCli(dir.path(), { "check", checked, "--expect", "0=prog1.prg", "--expect", "2=prog2.prg" });
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(lastCopy), qPrintable(run.out));
    QVERIFY2(run.out.contains("Bank 2, prog2.prg: landed byte for byte at $0801"), qPrintable(run.out));
}

void TestCliCheck::aCopyThatDiffersFails()
{
    QTemporaryDir dir;
    const QStringList names = writePrograms(QDir(dir.path()), { 9000 }, 0, nullptr);
    const CliRun built = runCli(dir.path(), QStringList{ "build", "--os", "vardo2.16", "--repeat", "8", "-o", "rom.bin" } + names);
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    QByteArray image = readFile(dir.filePath("rom.bin"));
    QCOMPARE(image.size(), 1048576);
    image[262200] = char(image[262200] ^ 0x01);
    writeFile(dir.filePath("rom.bin"), image);

    const CliRun run = runCli(dir.path(), { "check", "rom.bin", "--key", "0x31" });
    QCOMPARE(run.exitCode, 1);
    const QString differs = QStringLiteral("copy 3 of 8 (from offset 262144) differs from the first at offset 262200");
    QVERIFY2(run.out.contains(QStringLiteral("FAILED: ") + differs + u'\n'), qPrintable(run.out));
    QVERIFY2(run.out.contains("Copy 4 of 8 (from offset 393216) is the same as the first"), qPrintable(run.out));
    QVERIFY2(run.err.endsWith(differs + u'\n'), qPrintable(run.err));
}

void TestCliCheck::linesTheRelinkBreaksFailTheCheck_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("reason");   // the simulator's
    using namespace basictoken;
    // Line 10 takes 10 bytes: the next line lies at $080B once the BASIC start has moved the program down.
    QTest::newRow("a line of 300 bytes")
        << numberedBasicText({ { 10, QByteArray(1, Print) + "\"HI\"" }, { 120, printLineOfLength(300) } })
        << "LINKPRG's one-byte index wraps in the line at $080B, which is longer than 255 bytes";
    QTest::newRow("an empty line") << basicText({ QByteArray(1, Print) + "\"HI\"", QByteArray(), QByteArray(1, Goto) + "10" })
                                   << "LINKPRG takes the next 0 byte for the end of the empty line at $080B";
}

// BASIC's relink (LINKPRG), which the BASIC start calls as LOAD does, cannot link a line of 256 bytes or
// more (its one-byte index wraps) nor an empty one (its scan starts behind the line's first text byte).
// --verify and --expect say so with the simulator's reason and do not blame the BASIC start; without
// --expect the key's start says it.
void TestCliCheck::linesTheRelinkBreaksFailTheCheck()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writeFile(dir.filePath("game.prg"), basicPrgFile(program));
    const CliRun verified = runCli(dir.path(), { "build", "--verify", "-o", "rom.bin", "game.prg" });
    QCOMPARE(verified.exitCode, 1);
    QVERIFY2(verified.out.contains(QStringLiteral("FAILED: Bank 0, game.prg: BASIC's relink, which the BASIC start calls as "
                                                  "LOAD does, breaks the program: ") + reason),
             qPrintable(verified.out));
    QVERIFY2(!verified.out.contains("did not hand the program to BASIC"), qPrintable(verified.out));
    QVERIFY(!QFile::exists(dir.filePath("rom.bin")));

    const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "game.prg" });
    QCOMPARE(built.exitCode, 0);
    for (const QStringList &expect : { QStringList{ "--expect", "0=game.prg" }, QStringList() }) {
        const CliRun run = runCli(dir.path(), QStringList{ "check", "rom.bin", "--key", "0x31" } + expect);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("FAILED: Key 0x31 (1): BASIC's relink breaks the program: ") + reason),
                 qPrintable(run.out));
        QVERIFY2(!run.out.contains("did not hand the program to BASIC"), qPrintable(run.out));
    }
}

void TestCliCheck::theStandInsTellWhatTheProgramDid_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("output");   // parts of what the check prints; none: it tells nothing of the run

    using namespace basictoken;
    // 10 SYS 2061 and the machine code at 2061 ($080D) behind the end of the program.
    const auto sys = [](const char *code, int length) { return basicText({ QByteArray(1, Sys) + "2061" }) + QByteArray(code, length); };
    // The times after the start are a hundredth of a second or so, told in the parts around them.
    const QString ended = QStringLiteral(" s, as after RUN\n");
    const QString screen = QStringLiteral(" s after the start (the simulator's stand-ins, Kelpa counter mode):\n");
    // END and the end of the program go to READY. without an error, as after RUN: they pass.
    QTest::newRow("a program that ENDs passes")
        << basicText({ QByteArray(1, Rem) + "HI", QByteArray(1, End) }) << 0
        << QStringList{ "Key 0x31 (1): the program ended at READY after 0.0", ended, "All 3 checks passed." };
    QTest::newRow("a program that runs off its last line passes")
        << basicText({ QByteArray(1, Rem) + "HI" }) << 0 << QStringList{ "Key 0x31 (1): the program ended at READY after 0.0", ended };
    QTest::newRow("machine code that returns to BASIC passes")
        << sys("\x60", 1) << 0 << QStringList{ "Key 0x31 (1): the program ended at READY after 0.0", ended };
    QTest::newRow("machine code that loops still runs")
        << sys("\x4C\x0D\x08", 3) << 0 << QStringList{ "Key 0x31 (1): the program still runs after 3.00 s, at $080D in RAM\n" };
    // GOTO ($A8A0) finds no line 30 and stops with error 17 in line 20, as BASIC prints it.
    QTest::newRow("a BASIC error fails with BASIC's message and line, and the screen")
        << basicText({ QByteArray(1, Rem), QByteArray(1, Goto) + "30" }) << 1
        << QStringList{ "FAILED: Key 0x31 (1): the program stopped with a BASIC error after 0.0",
                        " s: ?UNDEF'D STATEMENT  ERROR IN 20\n", screen, "|?UNDEF'D STATEMENT  ERROR IN 20" };
    QTest::newRow("an opcode that stops the 6510 is a crash")
        << sys("\x02", 1) << 1
        << QStringList{ "FAILED: Key 0x31 (1): the program crashed after 0.0", " s: JAM opcode $02 at $080D in RAM\n", screen };
    // The KERNAL's BRK handler ($FE66) starts BASIC warm: the program crashed.
    QTest::newRow("a BRK is a crash")
        << sys("\x00\x00", 2) << 1 << QStringList{ "FAILED: Key 0x31 (1): the program crashed after 0.0", " s: BRK at $080D in RAM\n" };
    // PRINT is BASIC that only the C64's own ROMs run (--roms): the stand-ins follow the program no further.
    QTest::newRow("a statement the stand-ins do not run is not told")
        << basicText({ QByteArray(1, Print) + "\"HI\"" }) << 0 << QStringList();
}

// The stand-ins follow a program after its start as far as they run its BASIC (END, REM, GOTO, SYS) and
// its machine code, and the check says what a C64 user would of it.
void TestCliCheck::theStandInsTellWhatTheProgramDid()
{
    QFETCH(QByteArray, program);
    QFETCH(int, exitCode);
    QFETCH(QStringList, output);
    QTemporaryDir dir;
    writeFile(dir.filePath("program.prg"), basicPrgFile(program));
    // Stored as it is: the menu starts the program's own first line.
    const CliRun built = runCli(dir.path(), { "build", "--basic", "keep", "-o", "rom.bin", "program.prg" });
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    const CliRun run = runCli(dir.path(), { "check", "rom.bin", "--key", "0x31" });
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    for (const QString &part : output)
        QVERIFY2(run.out.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + run.out));
    if (output.isEmpty())
        QVERIFY2(!run.out.contains("Key 0x31 (1): the program"), qPrintable(run.out));
}

void TestCliCheck::crtBootsTheSamePrograms_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<int>>("lengths");

    QTest::addColumn<QString>("hidden");   // the check's line for a program that a bank hides, if one does

    QTest::newRow("Lumo") << OsVariant::Lumo << QList<int>{ 8000 } << QString();
    QTest::newRow("Vardo 2.8, three programs") << OsVariant::Vardo28 << QList<int>{ 10000, 3000, 8192 } << QString();
    // Vardo 2.16's last write goes to $DF00, which a Magic Desk ignores: the bank that the copy read last
    // (bank 2 and 7 more) still shows at $8000-$9FFF, over the program's bytes there.
    QTest::newRow("Vardo 2.16, a long program in the last banks")
        << OsVariant::Vardo216 << QList<int>{ 100, 200, 40000 }
        << "FAILED: Bank 2, prog3.prg: bytes $8000-$9FFF of prog3.prg are hidden: the cartridge's bank 9 shows there "
           "after the start\n";
}

void TestCliCheck::crtBootsTheSamePrograms()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<int>, lengths);
    QFETCH(QString, hidden);

    QTemporaryDir dir;
    ProgramList programs;
    const QStringList names = writePrograms(QDir(dir.path()), lengths, osImageLayout(variant).imageSize, &programs);
    const CliRun built = runCli(dir.path(), QStringList{ "crt", "-o", "game.crt", "--name", "KELPA", "--os", variantWord(variant) } + names);
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));

    const CliRun run = runCli(dir.path(), QStringList{ "check", "game.crt" } + expectEveryProgram(programs));
    QVERIFY2(run.exitCode == (hidden.isEmpty() ? 0 : 1), qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains("bank selected by the value written to $DE00"), qPrintable(run.out));
    QCOMPARE(run.out.count(QStringLiteral(": landed byte for byte at $0801")), programs.size() - !hidden.isEmpty());
    if (!hidden.isEmpty())
        QVERIFY2(run.out.contains(hidden), qPrintable(run.out));
}

void TestCliCheck::splitPairBootsAsTheWholeImage_data()
{
    QTest::addColumn<QString>("evenName");
    QTest::addColumn<QString>("oddName");
    QTest::addColumn<QString>("given");

    QTest::newRow("the even half given") << "rom.bin.even" << "rom.bin.odd" << "rom.bin.even";
    QTest::newRow("the odd half given") << "rom.bin.even" << "rom.bin.odd" << "rom.bin.odd";
    QTest::newRow("upper-case names, as an EPROM programmer may write them") << "ROM.BIN.EVEN" << "ROM.BIN.ODD" << "ROM.BIN.ODD";
}

void TestCliCheck::splitPairBootsAsTheWholeImage()
{
    QFETCH(QString, evenName);
    QFETCH(QString, oddName);
    QFETCH(QString, given);

    QTemporaryDir dir;
    ProgramList programs;
    const QStringList names = writePrograms(QDir(dir.path()), { 10000, 3000, 8192 }, osImageLayout(OsVariant::Vardo28).imageSize, &programs);
    const CliRun built = runCli(dir.path(), QStringList{ "build", "--split", "-o", "rom.bin" } + names);
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    QVERIFY(QDir(dir.path()).rename("rom.bin.even", evenName + ".tmp") && QDir(dir.path()).rename(evenName + ".tmp", evenName));
    QVERIFY(QDir(dir.path()).rename("rom.bin.odd", oddName + ".tmp") && QDir(dir.path()).rename(oddName + ".tmp", oddName));

    // Each program lands byte for byte at $0801 only if the two halves were put together in the order
    // the split took them apart: the even file holds the bytes at positions 0, 2, 4, ...
    const CliRun run = runCli(dir.path(), QStringList{ "check", given } + expectEveryProgram(programs));
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(QStringLiteral("(%1 and %2): Vardo 2.8").arg(evenName, oddName)), qPrintable(run.out));
    QCOMPARE(run.out.count(QStringLiteral(": landed byte for byte at $0801")), programs.size());
}

void TestCliCheck::brokenSplitPairIsRefused_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("removed");      // empty: none
    QTest::addColumn<qsizetype>("oddBytes");   // -1: as written
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("oddKind");      // what stands under rom.bin.odd instead (tests/hostilefiles.h)

    QTest::newRow("the odd half missing")
        << "rom.bin.even" << "rom.bin.odd" << qsizetype(-1) << "its odd half rom.bin.odd is not there" << QString();
    QTest::newRow("the even half missing")
        << "rom.bin.odd" << "rom.bin.even" << qsizetype(-1) << "its even half rom.bin.even is not there" << QString();
    QTest::newRow("halves of different sizes")
        << "rom.bin.even" << QString() << qsizetype(30000)
        << "rom.bin.even has 32768 bytes and rom.bin.odd has 30000; the two halves of one image have the same size"
        << QString();
    // The half found beside the one named is read only if it is a file: a FIFO would wait for ever.
    QTest::newRow("the odd half a directory") << "rom.bin.even" << "rom.bin.odd" << qsizetype(-1)
                                              << "its odd half rom.bin.odd is a directory, not a file" << "directory";
    QTest::newRow("the odd half a FIFO") << "rom.bin.even" << "rom.bin.odd" << qsizetype(-1)
                                         << "its odd half rom.bin.odd is a FIFO, not a file" << "fifo";
}

void TestCliCheck::brokenSplitPairIsRefused()
{
    QFETCH(QString, given);
    QFETCH(QString, removed);
    QFETCH(qsizetype, oddBytes);
    QFETCH(QString, reason);
    QFETCH(QString, oddKind);

    QTemporaryDir dir;
    const QStringList names = writePrograms(QDir(dir.path()), { 10000 }, osImageLayout(OsVariant::Vardo28).imageSize, nullptr);
    const CliRun built = runCli(dir.path(), QStringList{ "build", "--split", "-o", "rom.bin" } + names);
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    if (!removed.isEmpty())
        QVERIFY(QFile::remove(dir.filePath(removed)));
    if (oddBytes >= 0)
        writeFile(dir.filePath("rom.bin.odd"), readFile(dir.filePath("rom.bin.odd")).left(oddBytes));
    if (!oddKind.isEmpty())
        KELPA_MAKE_ENTRY(dir.filePath("rom.bin.odd"), oddKind);

    const CliRun run = runCli(dir.path(), { "check", given }, 60 * 1000);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.count(u'\n') == 1 && run.err.contains(reason), qPrintable(run.err));
}

void TestCliCheck::aProgramIsCheckedAsTheCpuReadsIt_data()
{
    QTest::addColumn<QStringList>("build");   // writes the cartridge for sum.prg
    QTest::addColumn<QStringList>("check");   // checks it, expecting sum.prg in bank 0
    QTest::addColumn<QString>("verdict");

    const QStringList expect = { "--expect", "0=sum.prg" };
    // sum.prg adds up its own 36,000 bytes, $0801-$94A0. On the Kelpa a bank shows at $8000-$9FFF once it
    // runs (after Vardo 2.8's copy and its last write to $DE00, bank 0): it reads the bank's bytes there,
    // not its own, and computes a wrong sum.
    const QString hidden = QStringLiteral("FAILED: Bank 0, sum.prg: bytes $8000-$94A0 of sum.prg are hidden: the "
                                          "cartridge's bank 0 shows there after the start\n");
    QTest::newRow("Kelpa, Vardo 2.8") << QStringList{ "build", "-o", "rom.bin", "sum.prg" }
                                      << QStringList{ "check", "rom.bin" } + expect << hidden;
    QTest::newRow("Kelpa, Vardo 2.8, build --verify")
        << QStringList{ "build", "--verify", "-o", "rom.bin", "sum.prg" } << QStringList() << hidden;
    // As a Magic Desk, Vardo 2.8's last write of $80 to $DE00 switches the ROM off: RAM shows at $8000.
    QTest::newRow("Magic Desk, Vardo 2.8") << QStringList{ "crt", "-o", "sum.crt", "sum.prg" }
                                           << QStringList{ "check", "sum.crt" } + expect
                                           << "Bank 0, sum.prg: landed byte for byte at $0801 (36000 bytes)\n";
}

void TestCliCheck::aProgramIsCheckedAsTheCpuReadsIt()
{
    QFETCH(QStringList, build);
    QFETCH(QStringList, check);
    QFETCH(QString, verdict);

    QTemporaryDir dir;
    writeFile(dir.filePath("sum.prg"), basicPrgFile(selfSumProgram()));
    const CliRun built = runCli(dir.path(), build);
    const CliRun &run = check.isEmpty() ? built : runCli(dir.path(), check);
    if (!check.isEmpty())
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    const bool passes = !verdict.startsWith(QLatin1String("FAILED"));
    QVERIFY2(run.exitCode == (passes ? 0 : 1), qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(verdict), qPrintable(run.out));
    QCOMPARE(run.out.contains(QLatin1String("landed byte for byte")), passes);
    if (check.isEmpty())
        QVERIFY(!QFile::exists(dir.filePath("rom.bin")));
}

void TestCliCheck::aMovedProgramIsCheckedWhereItLoads_data()
{
    QTest::addColumn<MovedSumProgram>("sum");
    QTest::addColumn<QString>("command");     // build or crt
    QTest::addColumn<QString>("buildMove");   // --load-address for the build
    QTest::addColumn<QString>("checkMove");   // --load-address for the check
    QTest::addColumn<QString>("verdict");

    const MovedSumProgram c000 = movedSumPrograms[0];
    const MovedSumProgram at1000 = movedSumPrograms[1];
    QTest::newRow("$C000") << c000 << "build" << "move" << "move"
                           << "Bank 0, sum.prg: landed byte for byte at $C000 (4000 bytes), started at $C000\n";
    QTest::newRow("$1000 started at $1003")
        << at1000 << "build" << "move=0x1003" << "move=0x1003"
        << "Bank 0, sum.prg: landed byte for byte at $1000 (4096 bytes), started at $1003\n";
    QTest::newRow("$1000 started at $1003, checked for a start at $1000")
        << at1000 << "build" << "move=0x1003" << "move"
        << "FAILED: Bank 0, sum.prg: its move start jumped to $1003, not to the start address $1000\n";
    // After Vardo 2.8's copy and its last write to $DE00 the Kelpa shows bank 0 at $8000-$9FFF, over the
    // program's bytes there; as a Magic Desk that write of $80 switches the ROM off.
    QTest::newRow("$7000-$8FFF on the Kelpa")
        << movedSumIntoCartridgeWindow << "build" << "move" << "move"
        << "FAILED: Bank 0, sum.prg: bytes $8000-$8FFF of sum.prg are hidden: the cartridge's bank 0 shows there "
           "after the start\n";
    QTest::newRow("$7000-$8FFF on a Magic Desk")
        << movedSumIntoCartridgeWindow << "crt" << "move" << "move"
        << "Bank 0, sum.prg: landed byte for byte at $7000 (8192 bytes), started at $7000\n";
    // Its copy behind the move start runs from $0801 to $816E, but the program itself ends at $7FEB.
    QTest::newRow("$0800-$7FEB on the Kelpa")
        << movedSumBelowCartridgeWindow << "build" << "move" << "move"
        << "Bank 0, sum.prg: landed byte for byte at $0800 (30700 bytes), started at $0800\n";
    QTest::newRow("$C000 stored without the move start")
        << c000 << "build" << "strip" << "move"
        << "FAILED: Bank 0, sum.prg: not at $0801: $0801 holds $A9 where the program has $0B";
}

// A program that loads elsewhere than $0801, built with the move start and checked as one: the report
// names its load address and its start address, and the bytes there that a bank hides.
void TestCliCheck::aMovedProgramIsCheckedWhereItLoads()
{
    QFETCH(MovedSumProgram, sum);
    QFETCH(QString, command);
    QFETCH(QString, buildMove);
    QFETCH(QString, checkMove);
    QFETCH(QString, verdict);

    QTemporaryDir dir;
    QByteArray file;
    file.append(char(sum.loadAddress & 0xFF)).append(char(sum.loadAddress >> 8)).append(testProgram(sum.name));
    writeFile(dir.filePath("sum.prg"), file);
    const CliRun built = runCli(dir.path(), { command, "--load-address", buildMove, "-o", "cart.bin", "sum.prg" });
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    const CliRun run = runCli(dir.path(), { "check", "cart.bin", "--load-address", checkMove, "--expect", "0=sum.prg" });
    const bool passes = !verdict.startsWith(QLatin1String("FAILED"));
    QVERIFY2(run.exitCode == (passes ? 0 : 1), qPrintable(run.out + run.err));
    QVERIFY2(run.out.contains(verdict), qPrintable(run.out));
    QCOMPARE(run.out.contains(QLatin1String("landed byte for byte")), passes);
}

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_cli_check.moc"
