#include "../hostilefiles.h"
#include "../menuos/basictext.h"
#include "../programs/testprograms.h"
#include "clirunner.h"
#include "core/c64/palette.h"

#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A check of the test ROMs with its runs takes seconds in the sanitizers' builds; a regression that
// hangs fails when this is up.
constexpr int bootWaitMilliseconds = 300000;

QByteArray testRom(const char *name)
{
    return readFile(QStringLiteral(KELPA_TEST_ROM_DIR "/") + QLatin1String(name));
}

// A .PRG of the BASIC line "10 SYS 2061" and the machine code at 2061 ($080D) behind it; with another
// statement token, a line the test BASIC cannot run.
QByteArray sysProgram(const QByteArray &code, char statement = char(0x9E))
{
    QByteArray line("\x0B\x08\x0A\x00", 4);
    line += statement;
    line += QByteArray("2061\0\0\0", 7);
    return basicPrgFile(line + code);
}

// The test ROMs under the names an emulator's folder has them.
void writeRomFolder(const QDir &dir)
{
    QVERIFY(dir.mkpath(QStringLiteral("roms")));
    writeFile(dir.filePath("roms/kernal-901227-03.bin"), testRom("testkernal.bin"));
    writeFile(dir.filePath("roms/BASIC"), testRom("testbasic.bin"));
}

} // namespace

class TestCliRealRoms : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }
    // The menu starts the program at BASIC's statement loop; on the (test) ROMs it runs on, and the check
    // says what a C64 user would: a loop still runs when the time is up; END and the end of the program
    // (where a SYS that returns leads too) go to READY. without an error, through IERROR ($0300) with
    // X = $80, which passes; BASIC's error routine (IERROR with the error's number in X) prints its message
    // and the line in CURLIN, which fails; BRK goes through the KERNAL's BRK handler ($FE66) to BASIC's warm
    // start, and an opcode that stops the 6510 stops it: crashes. Each screen says which machine and
    // cartridge mode it comes from.
    void programRunsPastItsStart_data()
    {
        QTest::addColumn<QString>("command");      // build: the Kelpa's image; crt: a Magic Desk .crt
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("output");   // parts of what the check prints

        using namespace basictoken;
        const QStringList roms{ "--roms", "roms" };
        // The times after the start are a hundredth of a second or so, told in the parts around them.
        const QString kelpaScreen = QStringLiteral(" s after the start (the C64's own KERNAL and BASIC, Kelpa counter mode):\n");
        const QString ended = QStringLiteral(" s, as after RUN\n");
        const QByteArray loop = sysProgram(QByteArray("\x4C\x0D\x08", 3));
        QTest::newRow("a program that loops is reported as running")
            << "build" << "vardo2.8" << loop << roms << 0
            << QStringList{ "Key 0x31 (1): bank 0 started", "Key 0x31 (1): the program still runs after 3.00 s, at $080D in RAM",
                            QDir::toNativeSeparators("KERNAL: roms/kernal-901227-03.bin, unknown version"),
                            "All 3 checks passed." };
        QTest::newRow("Lumo's program, run for half a second, from the ROM files given one by one")
            << "build" << "lumo" << loop
            << QStringList{ "--kernal", "roms/kernal-901227-03.bin", "--basic-rom", "roms/BASIC", "--run-time", "0.5" } << 0
            << QStringList{ "Bank 0: the program still runs after 0.50 s, at $080D in RAM" };
        QTest::newRow("a program that ENDs passes")
            << "build" << "vardo2.8" << basicPrgFile(basicText({ QByteArray(1, Rem) + "HI", QByteArray(1, End) })) << roms << 0
            << QStringList{ "Key 0x31 (1): the program ended at READY after 0.0", ended, "All 3 checks passed." };
        QTest::newRow("a program that runs off its last line passes")
            << "build" << "vardo2.16" << basicPrgFile(basicText({ QByteArray(1, Rem) + "HI" })) << roms << 0
            << QStringList{ "Key 0x31 (1): the program ended at READY after 0.0", ended };
        QTest::newRow("machine code that returns to BASIC passes")
            << "build" << "vardo2.8" << sysProgram(QByteArray("\x60", 1)) << roms << 0
            << QStringList{ "Key 0x31 (1): the program ended at READY after 0.0", ended };
        QTest::newRow("a BASIC error is a failure with BASIC's message and line, shown with the screen")
            << "build" << "vardo2.8" << basicPrgFile(basicText({ QByteArray(1, Rem), QByteArray(1, Goto) + "30" })) << roms << 1
            << QStringList{ "FAILED: Key 0x31 (1): the program stopped with a BASIC error after 0.0",
                            " s: ?UNDEF'D STATEMENT  ERROR IN 20\n",
                            kelpaScreen, "|?UNDEF'D STATEMENT  ERROR IN 20", "|READY." };
        QTest::newRow("a line BASIC cannot run is a syntax error in it")
            << "build" << "vardo2.16" << sysProgram(QByteArray(), char(0x99)) << roms << 1
            << QStringList{ "FAILED: Key 0x31 (1): the program stopped with a BASIC error after 0.0", " s: ?SYNTAX  ERROR IN 10\n",
                            "|?SYNTAX  ERROR IN 10" };
        QTest::newRow("a BRK is a crash, shown with the screen")
            << "build" << "vardo2.8" << sysProgram(QByteArray("\x00\x00", 2)) << roms << 1
            << QStringList{ "FAILED: Key 0x31 (1): the program crashed after 0.0", " s: BRK at $080D in RAM\n", kelpaScreen };
        QTest::newRow("a JAM opcode is a crash")
            << "build" << "vardo2.8" << sysProgram(QByteArray("\x02", 1)) << roms << 1
            << QStringList{ "FAILED: Key 0x31 (1): the program crashed after 0.0", " s: JAM opcode $02 at $080D in RAM\n" };
        QTest::newRow("a Magic Desk .crt says so with its screen")
            << "crt" << "vardo2.8" << sysProgram(QByteArray("\x02", 1)) << roms << 1
            << QStringList{ " s after the start (the C64's own KERNAL and BASIC, Magic Desk value mode):\n" };
    }

    void programRunsPastItsStart()
    {
        QFETCH(QString, command);
        QFETCH(QString, variant);
        QFETCH(QByteArray, program);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QStringList, output);
        QTemporaryDir dir;
        writeRomFolder(QDir(dir.path()));
        writeFile(dir.filePath("program.prg"), program);
        // Stored as it is: the menu starts the program's own first line, whose run the rows describe.
        const CliRun built = runCli(dir.path(), { command, "--os", variant, "--basic", "keep", "-o", "rom.bin", "program.prg" });
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));

        QStringList arguments{ "check", "rom.bin" };
        if (variant != QLatin1String("lumo"))
            arguments << "--key" << "0x31"; // only bank 0 holds a program
        const CliRun run = runCli(dir.path(), arguments + options);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
        for (const QString &part : output)
            QVERIFY2(run.out.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + run.out));
    }

    // BASIC's relink (LINKPRG at $A533), which the BASIC start calls as LOAD does, wraps its one-byte index
    // on a line of 256 bytes or more and loops there for ever: the CPU still runs when the time is up, but
    // the program never reached RUN. That fails the check, with and without --expect, and the BASIC start
    // is not blamed for it.
    void relinkThatNeverReturnsFails_data()
    {
        QTest::addColumn<QStringList>("expect");
        QTest::newRow("without --expect") << QStringList();
        QTest::newRow("with --expect") << QStringList{ "--expect", "0=game.prg" };
    }

    void relinkThatNeverReturnsFails()
    {
        QFETCH(QStringList, expect);
        QTemporaryDir dir;
        writeRomFolder(QDir(dir.path()));
        const QByteArray program = numberedBasicText({ { 10, QByteArray(1, basictoken::Print) + "\"HI\"" },
                                                       { 120, printLineOfLength(300) } });
        writeFile(dir.filePath("game.prg"), basicPrgFile(program));
        const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "game.prg" });
        QVERIFY2(built.exitCode == 0 && built.err.contains("line 120 is 300 bytes long"), qPrintable(built.err));

        const CliRun run = runCli(dir.path(), QStringList{ "check", "rom.bin", "--roms", "roms", "--key", "0x31" } + expect);
        QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral(
                     "FAILED: Key 0x31 \\(1\\): BASIC's relink breaks the program: LINKPRG at \\$A533 had not returned "
                     "when the run ended, 2\\.\\d\\d s after it began: the program never reached RUN; no relink takes "
                     "that long: it loops for ever\n"))),
                 qPrintable(run.out));
        QVERIFY2(!run.out.contains("still runs") && !run.out.contains("checks passed"), qPrintable(run.out));
        QVERIFY2(!run.out.contains("did not hand the program to BASIC"), qPrintable(run.out));
    }

    // A key on a bank of fill bytes starts no program: the C64's BASIC finds no line it can run there
    // ($FF bytes: a line of link $FFFF and number 65535, which CURLIN takes for direct mode, of the token for
    // pi, a syntax error; $00 bytes: the end of the program, READY.). That is worth a note, as the key
    // itself is, not a failure of the cartridge's programs.
    void keyOnAFillBankIsANote_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("note");   // behind the time
        QTest::newRow("banks of $FF, as an erased EPROM")
            << "ff" << " s: ?SYNTAX  ERROR (bank 1 holds fill bytes only)\n";
        QTest::newRow("banks of $00")
            << "00" << " s, as after RUN (bank 1 holds fill bytes only)\n";
    }

    void keyOnAFillBankIsANote()
    {
        QFETCH(QString, fill);
        QFETCH(QString, note);
        QTemporaryDir dir;
        writeRomFolder(QDir(dir.path()));
        writeFile(dir.filePath("program.prg"), sysProgram(QByteArray("\x4C\x0D\x08", 3)));
        const CliRun built = runCli(dir.path(), { "build", "--fill", fill, "-o", "rom.bin", "program.prg" });
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));
        const CliRun run = runCli(dir.path(), { "check", "rom.bin", "--roms", "roms", "--run-time", "0.2" });
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains("Key 0x31 (1): the program still runs after 0.20 s"), qPrintable(run.out));
        QVERIFY2(run.out.contains(QRegularExpression(QStringLiteral("\nnote: Key 0x32 \\(2\\): .* after 0\\.0\\d")
                                                     + QRegularExpression::escape(note))),
                 qPrintable(run.out));
        QVERIFY2(!run.out.contains("FAILED"), qPrintable(run.out));
    }

    // A long --run-time keeps the check busy for minutes: on a terminal a line on standard error tells
    // how far it has come and is cleared before the report; a pipe or a file gets the report alone, as
    // it always has. The terminal is the one `script` (util-linux) gives the command.
    void progressIsShownOnATerminalOnly()
    {
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("util-linux's script, which runs a command on a terminal of its own, is not installed");
        QTemporaryDir dir;
        writeRomFolder(QDir(dir.path()));
        writeFile(dir.filePath("program.prg"), sysProgram(QByteArray("\x4C\x0D\x08", 3)));
        const CliRun built = runCli(dir.path(), { "build", "--basic", "keep", "-o", "rom.bin", "program.prg" });
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));
        const QStringList arguments{ "check", "rom.bin", "--roms", "roms", "--run-time", "2", "--seed",
                                     QString::number(testSeed()) };

        const CliRun piped = runCli(dir.path(), arguments);
        QVERIFY2(piped.exitCode == 0, qPrintable(piped.out + piped.err));
        QCOMPARE(piped.err, QString());

        QStringList command{ QStringLiteral(KELPABUILD_CLI) };
        command << arguments;
        for (QString &word : command)
            word = u'\'' + word + u'\'';
        QProcess terminal;
        terminal.setWorkingDirectory(dir.path());
        terminal.start(script, { "--quiet", "--return", "--command", command.join(u' '), "/dev/null" });
        QVERIFY(terminal.waitForFinished(bootWaitMilliseconds));
        QCOMPARE(terminal.exitCode(), 0);
        // The terminal ends its lines with CR LF; the line of the progress is drawn again after a lone CR.
        const QString shown = QString::fromUtf8(terminal.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const qsizetype cleared = shown.lastIndexOf(u'\r');
        QVERIFY2(cleared > 0, qPrintable(shown));
        const QString progress = shown.left(cleared);
        QVERIFY2(progress.startsWith(QStringLiteral("\rBooting: ")), qPrintable(progress));
        // The boot without a key and one for each of the eight keys, the last line before the report.
        QVERIFY2(progress.contains(QStringLiteral("Booting: 9 of 9 boots done, ")), qPrintable(progress));
        QVERIFY2(progress.trimmed().endsWith(QStringLiteral("s of C64 time...")), qPrintable(progress));
        QCOMPARE(shown.mid(cleared + 1), piped.out);
    }

    // check --screenshot: the PNG of the picture the C64 shows at the end of each program's run, the
    // border included (384 x 272), in the C64's palette. vicmcbitmap sets a brown border (9) around a
    // multicolour bitmap whose first pixels are bits 00, which show $D021's dark grey (11). One key
    // booted writes the file as named; several write one per bank, its digit after a dash.
    void screenshotOfEachProgram_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("screenshot");
        QTest::addColumn<QStringList>("files");   // the first one's is the program's picture
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("one key: the file as named")
            << "vardo2.8" << QStringList{ "--key", "0x31" } << "shot.png" << QStringList{ "shot.png" }
            << QStringList{ "shot-0.png" };
        QTest::newRow("Lumo's start: the file as named") << "lumo" << QStringList() << "shot.png" << QStringList{ "shot.png" }
                                                         << QStringList{ "shot-0.png" };
        QTest::newRow("every bank's key: one file for each bank")
            << "vardo2.8" << QStringList() << "shots.png"
            << QStringList{ "shots-0.png", "shots-1.png", "shots-7.png" } << QStringList{ "shots.png" };
        QTest::newRow("two keys, a name without a suffix")
            << "vardo2.8" << QStringList{ "--key", "0x31", "--key", "0x32" } << "shot"
            << QStringList{ "shot-0", "shot-1" } << QStringList{ "shot", "shot-2" };
    }

    void screenshotOfEachProgram()
    {
        QFETCH(QString, variant);
        QFETCH(QStringList, options);
        QFETCH(QString, screenshot);
        QFETCH(QStringList, files);
        QFETCH(QStringList, absent);
        QTemporaryDir dir;
        writeRomFolder(QDir(dir.path()));
        const QByteArray program = testProgram("vicmcbitmap");
        QVERIFY2(!program.isEmpty(), "the test program was not assembled");
        writeFile(dir.filePath("bitmap.prg"), basicPrgFile(program));
        const CliRun built = runCli(dir.path(), { "build", "--os", variant, "-o", "rom.bin", "bitmap.prg" });
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));

        const CliRun run = runCli(dir.path(), QStringList{ "check", "rom.bin", "--roms", "roms", "--run-time", "0.5",
                                                           "--screenshot", screenshot } + options, bootWaitMilliseconds);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        for (const QString &file : files) {
            const QImage image(dir.filePath(file));
            QVERIFY2(!image.isNull(), qPrintable(file + QStringLiteral(" is no PNG file")));
            QCOMPARE(image.size(), QSize(384, 272));
        }
        const auto colour = [](int index) {
            const C64Colour &c = c64Palette[std::size_t(index)];
            return qRgb(c.red, c.green, c.blue);
        };
        const QImage picture(dir.filePath(files.first()));
        QCOMPARE(picture.pixel(0, 0), colour(9));
        QCOMPARE(picture.pixel(32, 35), colour(11)); // the window's top left pixel, raster line 51
        for (const QString &file : absent)
            QVERIFY2(!QFile::exists(dir.filePath(file)), qPrintable(file));
    }

    // A screenshot that cannot be written is an error of the outputs, as for every command: exit 1
    // naming it, after the report.
    void screenshotThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("screenshot");
        QTest::addColumn<QString>("error");
        // The system's own reason: Windows names a missing folder in a path apart from a missing file.
#ifdef _WIN32
        QTest::newRow("in a folder that does not exist") << "none/shot.png" << "Cannot write none\\shot.png: Path not found";
#else
        QTest::newRow("in a folder that does not exist") << "none/shot.png" << "Cannot write none/shot.png: No such file or directory";
#endif
        QTest::newRow("the input image itself") << "rom.bin" << "cannot write rom.bin: it is the input rom.bin, which it would replace";
        QTest::newRow("an empty name") << "" << "bad value \"\" for --screenshot";
    }

    void screenshotThatCannotBeWritten()
    {
        QFETCH(QString, screenshot);
        QFETCH(QString, error);
        QTemporaryDir dir;
        writeRomFolder(QDir(dir.path()));
        writeFile(dir.filePath("program.prg"), sysProgram(QByteArray("\x4C\x0D\x08", 3)));
        QCOMPARE(runCli(dir.path(), { "build", "-o", "rom.bin", "program.prg" }).exitCode, 0);
        const CliRun run = runCli(dir.path(), { "check", "rom.bin", "--roms", "roms", "--run-time", "0.1", "--key", "0x31",
                                                "--screenshot", screenshot }, bootWaitMilliseconds);
        QCOMPARE(run.exitCode, screenshot.isEmpty() ? 2 : 1);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        QVERIFY(readFile(dir.filePath("rom.bin")).size() > 0);
    }

    void romFilesThatCannotBeUsed_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");

        QTest::newRow("a KERNAL without BASIC")
            << QStringList{ "--kernal", "roms/kernal-901227-03.bin" } << 2 << "--kernal and --basic-rom go together";
        QTest::newRow("a run time without ROMs") << QStringList{ "--run-time", "2" } << 2 << "--run-time needs the C64's ROMs";
        QTest::newRow("a negative run time")
            << QStringList{ "--roms", "roms", "--run-time", "-1" } << 2 << "bad value \"-1\" for --run-time";
        QTest::newRow("a run time behind a space")
            << QStringList{ "--roms", "roms", "--run-time", " 1" } << 2 << "bad value \" 1\" for --run-time";
        QTest::newRow("a run time with a sign")
            << QStringList{ "--roms", "roms", "--run-time", "+1" } << 2 << "bad value \"+1\" for --run-time";
        QTest::newRow("a run time in another notation")
            << QStringList{ "--roms", "roms", "--run-time", "1e0" } << 2 << "bad value \"1e0\" for --run-time";
        QTest::newRow("a BASIC file of the wrong size")
            << QStringList{ "--roms", "roms", "--basic-rom", "program.prg" } << 1 << "has 17 bytes; a BASIC has 8192";
        QTest::newRow("a folder without the ROMs")
            << QStringList{ "--roms", "." } << 1 << "no KERNAL file";
    }

    void romFilesThatCannotBeUsed()
    {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        QTemporaryDir dir;
        writeRomFolder(QDir(dir.path()));
        writeFile(dir.filePath("program.prg"), sysProgram(QByteArray("\x4C\x0D\x08", 3)));
        const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "program.prg" });
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));
        const CliRun run = runCli(dir.path(), QStringList{ "check", "rom.bin" } + options);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }

    void romFolderEntriesSaidAsTheyAre_data()
    {
        QTest::addColumn<QString>("kernal");        // what stands under bad/kernal (tests/hostilefiles.h)
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("normalUser");       // run as a user other than root
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");

        const QStringList folder{ "--roms", "bad" };
        const QString file = QStringLiteral("the KERNAL file bad/kernal cannot be read: ");
        // A link to a FIFO would block the check for ever: refused unopened.
        QTest::newRow("kernal a symbolic link to a FIFO") << "link to a fifo" << folder << false << 1 << file + "it is a FIFO, not a file";
        QTest::newRow("kernal a FIFO") << "fifo" << folder << false << 1 << file + "it is a FIFO, not a file";
        QTest::newRow("kernal a directory") << "directory" << folder << false << 1 << file + "it is a directory, not a file";
        QTest::newRow("kernal a socket") << "socket" << folder << false << 1 << file + "it is a socket, not a file";
        QTest::newRow("kernal a loop of symbolic links") << "link loop" << folder << false << 1 << file + "it is a loop of symbolic links";
        QTest::newRow("--kernal on a loop of symbolic links")
            << "link loop" << QStringList{ "--kernal", "bad/kernal", "--basic-rom", "bad/basic" } << false << 1
            << file + "it is a loop of symbolic links";
        QTest::newRow("an unreadable kernal") << "unreadable" << folder << true << 1 << file + "Permission denied";
        QTest::newRow("a folder without execute permission") << "closed folder" << folder << true << 1 << file + "Permission denied";
        QTest::newRow("--roms naming a file") << "" << QStringList{ "--roms", "rom.bin" } << false << 1
                                              << "the ROM folder rom.bin is a file, not a folder";
        // Not the current folder, which the user did not name.
        QTest::newRow("--roms with an empty name") << "" << QStringList{ "--roms", "" } << false << 2
                                                   << "bad value \"\" for --roms (expected the name of a folder)";
    }

    void romFolderEntriesSaidAsTheyAre()
    {
        QFETCH(QString, kernal);
        QFETCH(QStringList, options);
        QFETCH(bool, normalUser);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
#ifdef _WIN32
        if (kernal == QLatin1String("unreadable") || kernal == QLatin1String("closed folder"))
            QSKIP("a file or a folder closed by its mode bits is POSIX's; Windows' mode is the read-only attribute");
#endif
        QTemporaryDir dir;
        writeFile(dir.filePath("program.prg"), sysProgram(QByteArray("\x4C\x0D\x08", 3)));
        QVERIFY(QDir(dir.path()).mkdir("bad"));
        writeFile(dir.filePath("bad/basic"), testRom("testbasic.bin"));
        if (kernal == QLatin1String("unreadable")) {
            writeFile(dir.filePath("bad/kernal"), testRom("testkernal.bin"));
            QVERIFY(QFile::setPermissions(dir.filePath("bad/kernal"), QFile::Permissions()));
        } else if (kernal == QLatin1String("closed folder")) {
            // Its names can be listed, but nothing in it looked up or opened.
            writeFile(dir.filePath("bad/kernal"), testRom("testkernal.bin"));
            QVERIFY(QFile::setPermissions(dir.filePath("bad"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                                   | QFile::ReadOther));
        } else if (!kernal.isEmpty()) {
            KELPA_MAKE_ENTRY(dir.filePath("bad/kernal"), kernal);
        }
        QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther | QFile::ExeOther
                                                      | QFile::ReadGroup | QFile::ExeGroup));
        const CliRun built = runCli(dir.path(), { "build", "-o", "rom.bin", "program.prg" });
        QVERIFY2(built.exitCode == 0, qPrintable(built.err));

        const QStringList arguments = QStringList{ "check", "rom.bin" } + options;
        const CliRun run = normalUser ? runCliAsNormalUser(dir.path(), arguments) : runCli(dir.path(), arguments, 60 * 1000);
        // The folder opened again, so that the temporary folder can go.
        QFile::setPermissions(dir.filePath("bad"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestCliRealRoms)
#include "tst_cli_realroms.moc"
