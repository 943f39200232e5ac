/*
 * Checks how kelpabuild-cli reads its arguments and settings files and how it prints text that
 * could upset a terminal. Each test fills a temporary folder, starts the tool through runCli and
 * judges it by exit code, by output and by whether out.bin exists. The tests cover four things:
 * settings survive an import and a patch unchanged, numbers are accepted only in a strict form,
 * control characters are shown as escapes, and a help option stops a command from doing its work.
 * The _data slots supply the rows, and Qt Test calls each of them before the test of the same
 * name.
 */
#include "clirunner.h"
#include "core/menuos/menuimage.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Whether a text holds a control character other than the line end: what would move the cursor,
// recolour or clear a terminal.
bool hasRawControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x20 && c != u'\n') || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            return true;
    }
    return false;
}

// Changes single bytes in a copy of the built-in image. The offsets must lie inside the image,
// since only existing bytes are overwritten.
QByteArray builtInImageWith(OsVariant variant, const QList<QPair<int, char>> &bytes)
{
    QByteArray image = builtInOsImage(variant);
    for (const auto &[offset, value] : bytes)
        image[offset] = value;
    return image;
}

} // namespace

class TestCliParsing : public QObject {
    Q_OBJECT

private slots:
    void importThenPatchGivesTheSameBytes_data()
    {
        QTest::addColumn<QStringList>("osArguments");
        QTest::addColumn<QByteArray>("image");
        const OsImageLayout &vardo28 = osImageLayout(OsVariant::Vardo28);
        const OsImageLayout &vardo216 = osImageLayout(OsVariant::Vardo216);
        // A settings file is read line by line, so a raw line feed or carriage return in the text
        // would break its line. Import has to write both in a form that patch turns back into the
        // same bytes.
        QTest::newRow("a colour byte 0x20 and a line feed in the text")
            << QStringList() << builtInImageWith(OsVariant::Vardo28, { { vardo28.borderColourOffset, 0x20 },
                                                                      { vardo28.textOffset, 0x0A },
                                                                      { vardo28.textOffset + 1, 0x0D } });
        QByteArray rom = builtInOsImage(OsVariant::Vardo216);
        rom.resize(16 * BankSize);
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator random(216);
        for (char &byte : rom)
            byte = char(random.bounded(256));
        // The random fill has overwritten the identification byte as well; it is put back so that
        // the image still carries the mark of its OS variant.
        rom[IdentificationOffset] = char(vardo216.identificationByte());
        QTest::newRow("a whole Vardo 2.16 ROM image of random bytes") << QStringList{ "--os", "vardo2.16" } << rom;
        // The backslash starts an escape in a settings text, so a literal one must itself survive
        // the round trip. 0xE9 lies outside ASCII and takes two bytes in the UTF-8 file, and 0x00
        // could end a string early.
        QTest::newRow("a text of spaces ending in a backslash and a byte above 0x7F")
            << QStringList() << builtInImageWith(OsVariant::Vardo28, { { vardo28.textOffset, '\\' },
                                                                      { vardo28.textOffset + 1, char(0xE9) },
                                                                      { vardo28.textOffset + 2, 0x00 } });
    }

    // What a user does to keep an image's settings: import them into a file and patch them back.
    void importThenPatchGivesTheSameBytes()
    {
        QFETCH(QStringList, osArguments);
        QFETCH(QByteArray, image);
        QTemporaryDir dir;
        writeFile(dir.filePath("rt.bin"), image);
        const CliRun imported = runCli(dir.path(), QStringList{ "import", "rt.bin" } + osArguments);
        // The message is compared before the exit code, so a failing import shows its text and not
        // just a number.
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.exitCode, 0);
        QVERIFY2(!hasRawControlCharacter(imported.out), qPrintable(imported.out));
        writeFile(dir.filePath("rt.txt"), imported.out.toUtf8());
        // The settings go back into the image they came from. A value that was printed or read
        // wrongly therefore shows up as a different byte in rt2.bin.
        const CliRun patched = runCli(dir.path(), QStringList{ "patch", "--settings", "rt.txt", "rt.bin", "-o", "rt2.bin" });
        QVERIFY2(patched.exitCode == 0, qPrintable(patched.err)); // warnings about odd text are fine
        QVERIFY(readFile(dir.filePath("rt2.bin")) == image);
    }

    void numbersAreParsedStrictly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("settingsFile");   // written as s.txt
        // The refusals differ by source: 2 for a bad value on the command line, 1 for a bad line
        // in the settings file.
        QTest::addColumn<int>("status");                // 0: accepted
        QTest::addColumn<QString>("named");             // what the message must name

        const QStringList menu{ "menu", "-o", "out.bin" };
        const QStringList withFile{ "menu", "--settings", "s.txt", "-o", "out.bin" };
        // The sign comes after the prefix, where a parser that strips 0x and converts the rest
        // would still take +31 as 0x31 = 49. The next two rows write the same 49 with a sign and
        // with a blank in front.
        QTest::newRow("a key code with a sign after 0x") << menu + QStringList{ "--key", "0=0x+31" } << QByteArray() << 2 << "--key";
        QTest::newRow("a key code with a plus sign") << menu + QStringList{ "--key", "0=+49" } << QByteArray() << 2 << "--key";
        QTest::newRow("a key code with a blank in front") << menu + QStringList{ "--key", "0= 49" } << QByteArray() << 2 << "--key";
        QTest::newRow("a bare 0x") << menu + QStringList{ "--key", "0=0x" } << QByteArray() << 2 << "--key";
        QTest::newRow("a colour with a blank after it") << menu + QStringList{ "--border", "1 " } << QByteArray() << 2 << "--border";
        QTest::newRow("a negative zero colour") << menu + QStringList{ "--screen", "-0" } << QByteArray() << 2 << "--screen";
        // U+0663 is the Arabic-Indic digit three. Unicode counts it as a digit, so a check by
        // character class would let it through; only 0 to 9 are allowed.
        QTest::newRow("a colour in digits of another script") << menu + QStringList{ "--border", "\u0663" } << QByteArray() << 2 << "--border";
        QTest::newRow("a seed with a blank in front")
            << QStringList{ "check", "--seed", " 5", "rom.bin" } << QByteArray() << 2 << "--seed";
        // 4294967296 is 2^32, one more than the largest 32-bit value; cut to 32 bits it would
        // silently become seed 0.
        QTest::newRow("a seed past 32 bits") << QStringList{ "check", "--seed", "4294967296", "rom.bin" } << QByteArray() << 2 << "--seed";
        QTest::newRow("a bank of --expect with a sign")
            << QStringList{ "check", "--expect", "+1=p.prg", "rom.bin" } << QByteArray() << 2 << "--expect";
        // The length is given because the constructor would otherwise stop at the NUL: 12 bytes
        // for the first line, 8 for border=1, then the NUL and the line feed make 22. The faulty
        // line is the second, hence s.txt:2.
        QTest::newRow("a NUL after a colour in a settings file") << withFile << QByteArray("os=vardo2.8\nborder=1\0\n", 22) << 1 << "s.txt:2";
        QTest::newRow("a blank after a colour in a settings file") << withFile << QByteArray("border=1 \n") << 1 << "s.txt:1";
        QTest::newRow("a sign in a key code in a settings file") << withFile << QByteArray("key.0=0x+31\n") << 1 << "s.txt:1";
        QTest::newRow("a sign in a text escape") << withFile << QByteArray("text=A\\x+F\n") << 1 << "s.txt:1";
        QTest::newRow("a blank in a text escape") << withFile << QByteArray("text=A\\x F\n") << 1 << "s.txt:1";
        QTest::newRow("a colour past 255 in a settings file") << withFile << QByteArray("screen=256\n") << 1 << "s.txt:1";
        // Prefix and digits may mix upper and lower case: 0XfF is 255, the largest value of a
        // byte, and 0x0F is 15.
        QTest::newRow("hex digits in either case are fine") << menu + QStringList{ "--key", "0=0XfF", "--border", "0x0F" }
                                                            << QByteArray() << 0 << "";
        // A leading zero does not mean octal: 007 is 7, and 049 is 49, which an octal reader would
        // refuse because of the 9.
        QTest::newRow("leading zeros are fine") << withFile << QByteArray("border=007\nkey.1=049\ntext=\\x4a\n") << 0 << "";
    }

    void numbersAreParsedStrictly()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, settingsFile);
        QFETCH(int, status);
        QFETCH(QString, named);
        QTemporaryDir dir;
        // All input files exist in each row, whether its command uses them or not, so a refusal
        // cannot come from a missing file.
        writeFile(dir.filePath("s.txt"), settingsFile);
        writeFile(dir.filePath("rom.bin"), builtInOsImage(OsVariant::Vardo28));
        writeFile(dir.filePath("p.prg"), basicPrgFile(programBytes(10, 1)));
        const CliRun run = runCli(dir.path(), arguments);
        QCOMPARE(run.exitCode, status);
        // The accepted rows name nothing, and an empty string is contained in any message, so this
        // check only binds the refusals.
        QVERIFY2(run.err.contains(named), qPrintable(run.err));
        // A refused run must not leave an image. The check rows name no output file, so there the
        // file is simply absent.
        QCOMPARE(QFile::exists(dir.filePath("out.bin")), status == 0);
    }

    void controlCharactersAreEscapedInMessages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("escaped");   // how the message shows the name
        // The expected form is a backslash, x and two upper-case hexadecimal digits: ESC becomes
        // \x1B here, and the bell further down becomes \x07. The rest of the name stays readable.
        const QString escName = QStringLiteral("red\x1B[31m.prg");
        QTest::newRow("a missing program whose name holds ESC")
            << QStringList{ "build", "-o", "out.bin", escName } << QStringLiteral("red\\x1B[31m.prg");
        // The expected quotation mark closes right after the J, so the carriage return before the
        // equals sign must not appear as part of the setting's name.
        QTest::newRow("a settings line that holds ESC and CR")
            << QStringList{ "menu", "--settings", "esc.txt", "-o", "out.bin" } << QStringLiteral("unknown setting \"sparkle\\x1B[2J\"");
        QTest::newRow("a check report naming an image with a carriage return")
            << QStringList{ "check", "--seed", "1", "--os", "vardo2.8", QStringLiteral("cr\r.bin") } << QStringLiteral("cr\\x0D.bin");
        QTest::newRow("an unknown command with a bell") << QStringList{ "bu\aild" } << QStringLiteral("bu\\x07ild");
    }

    void controlCharactersAreEscapedInMessages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, escaped);
        QTemporaryDir dir;
        writeFile(dir.filePath("esc.txt"), "os=vardo2.8\nsparkle\x1B[2J\r=3\n");
#ifdef _WIN32
        // Only the row that needs this file is skipped; the others run on Windows too.
        if (arguments.contains(QStringLiteral("cr\r.bin")))
            QSKIP("Windows refuses control characters in file names: there is no image cr\\r.bin to name");
#else
        writeFile(dir.filePath("cr\r.bin"), QByteArray(100, '\0'));
#endif
        const CliRun run = runCli(dir.path(), arguments);
        QVERIFY(run.exitCode != 0);
        // Both streams are joined because a check reports on its result while other commands print
        // an error, and neither stream may carry a raw control character.
        QVERIFY2(!hasRawControlCharacter(run.out + run.err), qPrintable(run.out + run.err));
        QVERIFY2((run.out + run.err).contains(escaped), qPrintable(run.out + run.err));
    }

    void helpOptionsPrintHelpAndDoNothingElse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");   // the first line of the help

        // Three spellings for four commands make twelve rows. The option stands directly after the
        // command, between other arguments, or at the very end, so it must be noticed wherever it
        // appears.
        for (const char *help : { "--help", "-h", "--help-all" }) {
            const QString option = QLatin1String(help);
            // The expected usage ends with a blank after the command's name, so the help of a
            // command with a longer name would not match.
            QTest::addRow("menu %s", help) << QStringList{ "menu", option, "-o", "out.bin" }
                                           << QStringLiteral("Usage: kelpabuild-cli menu ");
            QTest::addRow("build %s", help) << QStringList{ "build", "-o", "out.bin", option, "p.prg" }
                                            << QStringLiteral("Usage: kelpabuild-cli build ");
            QTest::addRow("crt %s", help) << QStringList{ "crt", "-o", "out.bin", "p.prg", option }
                                          << QStringLiteral("Usage: kelpabuild-cli crt ");
            QTest::addRow("patch %s", help) << QStringList{ "patch", "in.bin", "--border", "2", "-o", "out.bin", option }
                                            << QStringLiteral("Usage: kelpabuild-cli patch ");
        }
    }

    // Every command's help lists -h, --help and --help-all: each prints the help, and the command's work
    // (an image written, a file replaced) is not done.
    void helpOptionsPrintHelpAndDoNothingElse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        QTemporaryDir dir;
        // The inputs are present and valid, so a missing out.bin shows that the help option held
        // the command back and not that an input was lacking.
        writeFile(dir.filePath("p.prg"), basicPrgFile(programBytes(100, 1)));
        writeFile(dir.filePath("in.bin"), builtInOsImage(OsVariant::Vardo28));
        const CliRun run = runCli(dir.path(), arguments);
        QCOMPARE(run.exitCode, 0);
        // The help belongs on standard output and must begin with the usage line, so no other text
        // may come before it.
        QVERIFY2(run.out.startsWith(usage), qPrintable(run.out));
        QVERIFY(!QFile::exists(dir.filePath("out.bin")));
    }
};

QTEST_GUILESS_MAIN(TestCliParsing)
#include "tst_cli_parsing.moc"
