// What the command line says before a cartridge is burned: the core's findings as warning and note
// lines, --strict refusing a cartridge with a problem, and the check's reports on keys.

#include "../core/sysprogram.h"
#include "../menuos/basictext.h"
#include "clirunner.h"

#include <QTemporaryDir>

namespace {

const QString emptyBanksNote = QStringLiteral("start empty banks; key 0x00 turns a bank's key off");

// pong (3 KB) in bank 0, tetris (12 KB) over banks 1 and 2, intro in bank 3, and the menu text of a first try.
QStringList writeFirstTry(const QDir &dir)
{
    writeFile(dir.filePath("pong.prg"), basicPrgFile(sysProgram(3 * 1024)));
    writeFile(dir.filePath("tetris.prg"), basicPrgFile(sysProgram(12 * 1024)));
    writeFile(dir.filePath("intro.prg"), basicPrgFile(sysProgram(1000)));
    writeFile(dir.filePath("menu.txt"), "1 PONG\n2 TETRIS\n3 INTRO");
    return { "--text", "menu.txt", "pong.prg", "tetris.prg", "intro.prg" };
}

} // namespace

class TestCliFindings : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }
    void firstTryWarnsOfTheMiddleOfTetris_data();
    void firstTryWarnsOfTheMiddleOfTetris();
    void quietSaysWarningsAndErrorsOnly_data();
    void quietSaysWarningsAndErrorsOnly();
    void strictRefusesAndWritesNothing_data();
    void strictRefusesAndWritesNothing();
    void noFindingsNoWords();
    void menuAndPatchSayWhatTheTextShows();
    void linesTheRelinkBreaksAreProblems_data();
    void linesTheRelinkBreaksAreProblems();
    void charactersAboveU00FFAreNamed_data();
    void charactersAboveU00FFAreNamed();
    void checkWithoutExpectationsReportsKeys();
    void checkWithExpectationsReportsKeys();
    void programsReachingTheCartridgeWindow_data();
    void programsReachingTheCartridgeWindow();
};

void TestCliFindings::firstTryWarnsOfTheMiddleOfTetris_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("build") << QStringList{ "build", "-o", "out.bin" };
    QTest::newRow("crt") << QStringList{ "crt", "-o", "out.bin" };
}

void TestCliFindings::firstTryWarnsOfTheMiddleOfTetris()
{
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    const CliRun run = runCli(dir.path(), command + writeFirstTry(QDir(dir.path())));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("warning: Key 3 (bank 2) starts in the middle of tetris.prg\n"
                                     "note: Keys 5\u20138 (banks 4\u20137) ") + emptyBanksNote + u'\n');
    QVERIFY(!readFile(dir.filePath("out.bin")).isEmpty());
}

void TestCliFindings::quietSaysWarningsAndErrorsOnly_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString middle = QStringLiteral("warning: Key 3 (bank 2) starts in the middle of tetris.prg\n");
    QTest::newRow("build: no listing, no note") << QStringList{ "build", "--quiet", "-o", "out.bin" } << "" << middle;
    // The boot on the simulated C64 finds the same: the menu's key 3 starts tetris's second bank.
    QTest::newRow("build --verify: the check's warnings only")
        << QStringList{ "build", "--quiet", "--verify", "-o", "out.bin" }
        << middle << middle;
}

void TestCliFindings::quietSaysWarningsAndErrorsOnly()
{
    QFETCH(QStringList, command);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const CliRun run = runCli(dir.path(), command + writeFirstTry(QDir(dir.path())));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
    QCOMPARE(run.err, err);
    QVERIFY(QFile::exists(QDir(dir.path()).filePath("out.bin")));
}

void TestCliFindings::strictRefusesAndWritesNothing_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::newRow("build") << QStringList{ "build", "--strict", "-o", "out.bin" };
    QTest::newRow("build, split into even and odd") << QStringList{ "build", "--strict", "--split", "-o", "out.bin" };
    QTest::newRow("crt") << QStringList{ "crt", "--strict", "-o", "out.bin" };
}

void TestCliFindings::strictRefusesAndWritesNothing()
{
    QFETCH(QStringList, command);
    QTemporaryDir dir;
    writeFile(dir.filePath("out.bin"), "the last good image");
    const CliRun run = runCli(dir.path(), command + writeFirstTry(QDir(dir.path())));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QLatin1String("warning: Key 3 (bank 2) starts in the middle of tetris.prg\n")),
             qPrintable(run.err));
    QVERIFY2(run.err.endsWith(QStringLiteral(": 1 problem, and --strict writes nothing\n")), qPrintable(run.err));
    QCOMPARE(readFile(dir.filePath("out.bin")), QByteArray("the last good image"));
    QVERIFY(!QFile::exists(dir.filePath("out.bin.even")));

    // With the keys moved to where the programs start, only notes are left, and --strict writes.
    const CliRun mended = runCli(dir.path(), command + QStringList{ "--key", "2=0", "--key", "3=0x33" }
                                                 + writeFirstTry(QDir(dir.path())));
    QVERIFY2(mended.exitCode == 0, qPrintable(mended.err));
    QVERIFY2(!mended.err.contains(QLatin1String("warning")), qPrintable(mended.err));
}

void TestCliFindings::noFindingsNoWords()
{
    QTemporaryDir dir;
    QStringList arguments = { "build", "--strict", "-o", "out.bin", "--text", "menu.txt" };
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("game%1.prg").arg(n);
        writeFile(dir.filePath(name), basicPrgFile(sysProgram(4000)));
        arguments << name;
    }
    writeFile(dir.filePath("menu.txt"), "1 ONE  2 TWO  3 THREE  4 FOUR\n5 FIVE 6 SIX  7 SEVEN  8 EIGHT");
    const CliRun run = runCli(dir.path(), arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(readFile(dir.filePath("out.bin")).size(), 65536);
}

void TestCliFindings::menuAndPatchSayWhatTheTextShows()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("menu.txt"), "1 PONG\n2 \"TETRIS\"");
    const QString quote = QStringLiteral(
        "warning: The menu ends at the double quote in line 2: BASIC's string output stops there\n");
    const CliRun menu = runCli(dir.path(), { "menu", "--text", "menu.txt", "-o", "menu.bin" });
    QCOMPARE(menu.exitCode, 0);
    QCOMPARE(menu.err, quote);
    QCOMPARE(readFile(dir.filePath("menu.bin")).size(), 483);

    const CliRun patch = runCli(dir.path(), { "patch", "menu.bin", "--text", "menu.txt", "-o", "patched.bin" });
    QCOMPARE(patch.exitCode, 0);
    QCOMPARE(patch.err, quote);
    QCOMPARE(readFile(dir.filePath("patched.bin")), readFile(dir.filePath("menu.bin")));

    writeFile(dir.filePath("plain.txt"), "1 PONG");
    const CliRun plain = runCli(dir.path(), { "menu", "--text", "plain.txt", "-o", "plain.bin" });
    QCOMPARE(plain.err, QString());
}

void TestCliFindings::linesTheRelinkBreaksAreProblems_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("warning");
    using namespace basictoken;
    // BASIC's relink (LINKPRG, $A533), which the BASIC start calls as LOAD does, scans a line with a one-byte
    // index from the second byte behind its number: it loops on a line of 256 bytes or more, and takes the
    // next line's bytes for the end of an empty one.
    QTest::newRow("a line of 300 bytes")
        << numberedBasicText({ { 10, QByteArray(1, Print) + "\"HI\"" }, { 120, printLineOfLength(300) },
                               { 130, QByteArray(1, Goto) + "10" } })
        << "warning: game.prg (bank 0): line 120 is 300 bytes long: BASIC's relink after LOAD hangs on lines of 256 "
           "bytes or more\n";
    QTest::newRow("an empty line")
        << basicText({ QByteArray(1, Print) + "\"HI\"", QByteArray(), QByteArray(1, Goto) + "10" })
        << "warning: game.prg (bank 0): line 20 is empty: BASIC's relink after LOAD looks for a line's end only from "
           "the second byte behind its number, so it links this line into the next one and the program stops with "
           "?SYNTAX ERROR\n";
}

void TestCliFindings::linesTheRelinkBreaksAreProblems()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    writeFile(dir.filePath("game.prg"), basicPrgFile(program));
    const CliRun built = runCli(dir.path(), { "build", "-o", "out.bin", "--key", "1=0", "game.prg" });
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    QVERIFY2(built.err.startsWith(warning), qPrintable(built.err));
    QVERIFY(QFile::exists(dir.filePath("out.bin")));

    const CliRun strict = runCli(dir.path(), { "build", "--strict", "-o", "strict.bin", "--key", "1=0", "game.prg" });
    QCOMPARE(strict.exitCode, 1);
    QVERIFY2(strict.err.startsWith(warning), qPrintable(strict.err));
    QVERIFY2(strict.err.endsWith(QStringLiteral(": 1 problem, and --strict writes nothing\n")), qPrintable(strict.err));
    QVERIFY(!QFile::exists(dir.filePath("strict.bin")));

    // Kept without the BASIC start, the program is not relinked: only that it is kept is a problem.
    const CliRun kept = runCli(dir.path(), { "build", "--basic", "keep", "-o", "kept.bin", "--key", "1=0", "game.prg" });
    QVERIFY2(!kept.err.contains(QLatin1String("relink")), qPrintable(kept.err));
}

void TestCliFindings::charactersAboveU00FFAreNamed_data()
{
    QTest::addColumn<QString>("character");
    QTest::newRow("A with macron, U+0100") << QStringLiteral("\u0100");
    QTest::newRow("the euro sign, U+20AC") << QStringLiteral("\u20AC");
    QTest::newRow("an emoji, U+1F3AE: a pair of UTF-16 units") << QStringLiteral("\U0001F3AE");
}

// The menu stores every character above U+00FF as 0x00, which ends BASIC's string output there: the
// warning names the character the text file has, not the 0x00 that the image then holds.
void TestCliFindings::charactersAboveU00FFAreNamed()
{
    QFETCH(QString, character);
    QTemporaryDir dir;
    writeFile(dir.filePath("menu.txt"), (QStringLiteral("1 PLAY ") + character + QStringLiteral(" NOW\n2 MORE")).toUtf8());
    const CliRun run = runCli(dir.path(), { "menu", "--text", "menu.txt", "-o", "menu.bin" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QStringLiteral("warning: The menu ends at the character \"%1\" in line 1: the menu stores "
                                     "characters above U+00FF as 0x00, which ends the text\n")
                          .arg(character));
}

// Without --expect only the image tells what a bank holds: equal keys hide a program, fill is no program.
void TestCliFindings::checkWithoutExpectationsReportsKeys()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("one.prg"), basicPrgFile(sysProgram(100)));
    writeFile(dir.filePath("two.prg"), basicPrgFile(sysProgram(100)));
    const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "--key", "1=0x31", "one.prg", "two.prg" });
    QCOMPARE(built.exitCode, 0);
    QVERIFY2(built.err.contains(QLatin1String("warning: two.prg (bank 1) cannot be started: key 0x31 is also bank 0's")),
             qPrintable(built.err));

    const CliRun run = runCli(dir.path(), { "check", "rom.bin" });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains(QLatin1String(
                 "FAILED: Key 1 of bank 1 is also bank 0's, which the menu finds first: bank 1 cannot be started\n")),
             qPrintable(run.out));
    for (int bank = 2; bank < 8; ++bank)
        QVERIFY2(run.out.contains(QStringLiteral("note: Key %1 (bank %2) starts a bank of fill bytes only\n")
                                      .arg(bank + 1).arg(bank)),
                 qPrintable(run.out));
    QVERIFY(!run.out.contains(QLatin1String("checks passed")));
}

void TestCliFindings::checkWithExpectationsReportsKeys()
{
    QTemporaryDir dir;
    const CliRun built = runCli(dir.path(), QStringList{ "build", "-o", "rom.bin", "--key", "4=0x31" }
                                                + writeFirstTry(QDir(dir.path())));
    QCOMPARE(built.exitCode, 0);
    const CliRun run = runCli(dir.path(), { "check", "rom.bin", "--expect", "0=pong.prg", "--expect", "1=tetris.prg",
                                            "--expect", "3=intro.prg" });
    QVERIFY2(run.out.contains(QLatin1String("warning: Key 3 (bank 2) starts in the middle of tetris.prg\n")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QLatin1String("note: Key 6 (bank 5) starts a bank of fill bytes only\n")),
             qPrintable(run.out));
    QCOMPARE(run.exitCode, 0);   // every expected program lands, and a key for a fill bank does no harm

    // Bank 3 on key 1 loses to bank 0: no key starts intro.
    const CliRun hidden = runCli(dir.path(), QStringList{ "build", "-o", "rom.bin", "--key", "3=0x31" }
                                                 + writeFirstTry(QDir(dir.path())));
    QCOMPARE(hidden.exitCode, 0);
    const CliRun failing = runCli(dir.path(), { "check", "rom.bin", "--expect", "3=intro.prg" });
    QCOMPARE(failing.exitCode, 1);
    QVERIFY2(failing.out.contains(QLatin1String(
                 "FAILED: Bank 3, intro.prg: no key starts it: key 0x31 is also bank 0's, which the menu finds first\n")),
             qPrintable(failing.out));
    QVERIFY2(failing.out.contains(QLatin1String("warning: Key 1 (bank 0) starts none of the expected programs\n")),
             qPrintable(failing.out));
}

void TestCliFindings::programsReachingTheCartridgeWindow_data()
{
    QTest::addColumn<QStringList>("command");   // and its options; the program files follow
    QTest::addColumn<QString>("finding");       // the warning about the program reaching $8000, if any

    // sum.prg, 36,000 bytes from $0801, ends at $94A0; its banks 1 to 4 hold the rest of it.
    const QString hidden = QStringLiteral("warning: Bytes $8000-$94A0 of sum.prg (bank 0) are hidden: the cartridge's "
                                          "bank %1 shows there after the start\n");
    // `build` writes the Kelpa's EPROM: its counter has no "off", so a bank shows after every start.
    // After Vardo 2.8's copy and its last write to $DE00 that is bank 0 again, after Vardo 2.16's bank 7.
    QTest::newRow("build, Vardo 2.8") << QStringList{ "build", "--os", "vardo2.8", "sum.prg" } << hidden.arg(0);
    QTest::newRow("build, Vardo 2.16") << QStringList{ "build", "--os", "vardo2.16", "sum.prg" } << hidden.arg(7);
    // `crt` writes a Magic Desk: Vardo 2.8's last write, $80 to $DE00, switches its ROM off; Vardo 2.16's
    // goes to $DF00, which a Magic Desk ignores, and bank 7 still shows.
    QTest::newRow("crt, Vardo 2.8") << QStringList{ "crt", "-o", "out.crt", "--os", "vardo2.8", "sum.prg" } << QString();
    QTest::newRow("crt, Vardo 2.16") << QStringList{ "crt", "-o", "out.crt", "--os", "vardo2.16", "sum.prg" }
                                     << hidden.arg(7);
    // BASIC reads its text through whatever shows at $8000.
    QTest::newRow("build, 31,000 bytes of BASIC")
        << QStringList{ "build", "--basic", "keep", "long.prg" }
        << "warning: long.prg (bank 0) is a BASIC program of 31000 bytes, longer than the 30719 from $0801 to $7FFF: "
           "BASIC reads its text through the cartridge's bank 0, which shows at $8000 after the start\n";
    QTest::newRow("crt, Vardo 2.8, 31,000 bytes of BASIC")
        << QStringList{ "crt", "-o", "out.crt", "--basic", "keep", "long.prg" } << QString();
}

void TestCliFindings::programsReachingTheCartridgeWindow()
{
    QFETCH(QStringList, command);
    QFETCH(QString, finding);
    QTemporaryDir dir;
    writeFile(dir.filePath("sum.prg"), basicPrgFile(sysProgram(36000)));
    writeFile(dir.filePath("long.prg"), basicPrgFile(basicProgramOfLength(31000)));
    const CliRun run = runCli(dir.path(), command);
    QCOMPARE(run.exitCode, 0);
    if (finding.isEmpty()) {
        QVERIFY2(!run.err.contains(QLatin1String("are hidden")) && !run.err.contains(QLatin1String("through the cartridge")),
                 qPrintable(run.err));
    } else {
        QVERIFY2(run.err.contains(finding), qPrintable(run.err));
    }
}

QTEST_GUILESS_MAIN(TestCliFindings)
#include "tst_cli_findings.moc"
