// The project file read back as written, and the lines it refuses, each with the line it names.

#include "core/project/projectfile.h"
#include "core/project/settingvalues.h"

#include <QTest>

namespace {

// A project of every kind of line: a text with escapes, each answer, a path with a ';' and a '\'.
ProjectFile fullProject()
{
    ProjectFile project;
    project.variant = OsVariant::Vardo216;
    project.menu.borderColour = 2;
    // Differs from the colours 0 to 15, so the round trip also covers a menu setting that has no
    // choice.
    project.menu.backgroundColour = NoItem;   // a list without a current item: stored as 0xFF
    project.menu.textColour = 1;
    project.menu.keys[0xA] = 0x85;            // F1
    // The length 21 counts each escape as one byte. The carriage returns, the double blank, the
    // backslash and the byte above $7F would each be lost or changed if the text were written to
    // its line raw or trimmed.
    project.menu.textBytes = QByteArray("MY GAMES\r\r1 PONG  \\ \x93", 21);
    project.rom.fillByte = 0x00;
    project.rom.repeatExponent = 2;
    project.rom.splitEvenOdd = true;
    // Across these entries both optional bools occur as unset, false and true, because "not
    // answered" has to stay apart from "answered with no". The last number of each entry is its
    // CRC: 0 and 7 need leading zeros in the file, and 0xffffffff needs the full unsigned range.
    project.programs << ProjectProgram{ QStringLiteral("games/pong.prg"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3074, 0x1a2b3c4d }
                     << ProjectProgram{ QStringLiteral("../c000.prg"), false, std::nullopt, std::nullopt, std::nullopt, 6, 0xdeadbeef }
                     << ProjectProgram{ QStringLiteral("odd;name\\x.prg"), true, true, std::nullopt, std::nullopt, 150, 0 }
                     << ProjectProgram{ QStringLiteral("basic.prg"), std::nullopt, false, std::nullopt, std::nullopt, 24, 0xffffffff }
                     << ProjectProgram{ QStringLiteral("sprites.prg"), std::nullopt, std::nullopt, 0xC003, std::nullopt, 5000, 7 }
                     // An entry whose name holds a ';' and a shifted space, the 1541's padding byte.
                     << ProjectProgram{ QStringLiteral("disks/games.d64"), std::nullopt, true, std::nullopt,
                                        QByteArray("ELITE;2\xA0", 8), 22018, 0x0badc0de };
    project.romOutput = QStringLiteral("out/cart.bin");
    project.crtOutput = QStringLiteral("cart.crt");
    return project;
}

const QString versionLine = QStringLiteral("kelpabuild-project=1\n");

} // namespace

// Each slot builds its own project or text, so the slots share no state and their order does not
// matter. A slot with a _data partner runs once per row, and a failed QCOMPARE or QVERIFY leaves
// the slot at once.
class TestProjectFile : public QObject {
    Q_OBJECT

private slots:
    void writtenTextReadsBackAsWritten()
    {
        const QString text = formatProjectFile(fullProject());
        const ProjectRead read = parseProjectFile(text, QStringLiteral("p.kelpa"));
        // Comes first so that a refused text shows its message rather than a difference in some
        // field.
        QCOMPARE(read.error, QString());
        QCOMPARE(formatProjectFile(read.project), text);
        // Equal texts alone would not prove the round trip: a field that the formatter left out
        // would be missing from both texts. The fields are therefore also compared with a freshly
        // built project.
        const ProjectFile expected = fullProject();
        QCOMPARE(read.project.variant, expected.variant);
        QCOMPARE(read.project.menu.textBytes, expected.menu.textBytes);
        QCOMPARE(read.project.menu.keys, expected.menu.keys);
        QCOMPARE(read.project.menu.backgroundColour, NoItem);
        QCOMPARE(read.project.rom.fillByte, expected.rom.fillByte);
        QCOMPARE(read.project.rom.repeatExponent, expected.rom.repeatExponent);
        QCOMPARE(read.project.rom.splitEvenOdd, expected.rom.splitEvenOdd);
        // Compares the lists entry by entry, so the order of the programs has to survive too.
        QCOMPARE(read.project.programs, expected.programs);
        QCOMPARE(read.project.romOutput, expected.romOutput);
        QCOMPARE(read.project.crtOutput, expected.crtOutput);
    }

    // Lumo has no menu: its project says the variant only, and reads back to the start values.
    void lumoProjectHasNoMenuLines()
    {
        ProjectFile project;
        project.variant = OsVariant::Lumo;
        const QString text = formatProjectFile(project);
        // The key.N lines stand for the menu here. The search covers the whole text, so a program
        // path that holds "key." would fail this check if it were added to the project.
        QVERIFY(!text.contains(QStringLiteral("key.")));
        const ProjectRead read = parseProjectFile(text, QStringLiteral("p.kelpa"));
        QCOMPARE(read.error, QString());
        QCOMPARE(formatProjectFile(read.project), text);
    }

    // The Test boot choices: each line only when the project holds the choice, and read back as written.
    void testBootChoicesReadBack_data()
    {
        QTest::addColumn<int>("cartridge");   // -1: not chosen
        QTest::addColumn<bool>("hasRoms");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("lines");
        QTest::newRow("none") << -1 << false << QString() << QString();
        QTest::newRow("Kelpa mode only") << int(TestBootCartridgeMode::Kelpa) << false << QString()
                                         << "testboot.cartridge=kelpa\n";
        QTest::newRow("Magic Desk on the stand-ins") << int(TestBootCartridgeMode::MagicDesk) << true << QString()
                                                     << "testboot.cartridge=magicdesk\ntestboot.roms=standins\n";
        QTest::newRow("a ROM folder") << -1 << true << "../roms/c64" << "testboot.roms=../roms/c64\n";
        // The bare word standins is taken by the built-in choice, so a real folder of that name
        // has to be written as ./standins to be read back as a folder.
        QTest::newRow("a folder named as the stand-ins") << -1 << true << "standins" << "testboot.roms=./standins\n";
    }
    void testBootChoicesReadBack()
    {
        QFETCH(int, cartridge);
        QFETCH(bool, hasRoms);
        QFETCH(QString, folder);
        QFETCH(QString, lines);
        ProjectFile project = fullProject();
        // Without a choice the optionals stay unset, and -1 is never cast to a mode.
        if (cartridge >= 0)
            project.testBoot.cartridge = TestBootCartridgeMode(cartridge);
        if (hasRoms)
            project.testBoot.romFolder = folder;
        const QString text = formatProjectFile(project);
        // Pins both the place and the order of the lines: they follow crt= at the very end,
        // cartridge before roms. With empty lines the text has to end with the crt= line, which
        // shows that an unset choice writes nothing.
        QVERIFY(text.endsWith(QStringLiteral("crt=") + project.crtOutput + u'\n' + lines));
        const ProjectRead read = parseProjectFile(text, QStringLiteral("p.kelpa"));
        QCOMPARE(read.error, QString());
        QCOMPARE(read.project.testBoot.cartridge.has_value(), cartridge >= 0);
        // Has to stay ahead of the dereference below: if the folder was not read back, the slot
        // ends here.
        QCOMPARE(read.project.testBoot.romFolder.has_value(), hasRoms);
        // Compared as resolved paths, because "./standins" and "standins" differ as strings but
        // name the same folder, /home/u/c64/standins.
        if (hasRoms)
            QCOMPARE(projectFilePath(QStringLiteral("/home/u/c64/games.kelpa"), *read.project.testBoot.romFolder),
                     projectFilePath(QStringLiteral("/home/u/c64/games.kelpa"), folder));
        // Also checks which cartridge mode was read, as only its presence is compared above:
        // another mode would write another testboot.cartridge line.
        QCOMPARE(formatProjectFile(read.project), text);
    }

    void badLinesAreNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no version line")
            << "os=vardo2.8\n" << "p.kelpa:1: not a KelpaBuild project: the first line is not kelpabuild-project=1";
        // No line exists to be named, so the message has the file name without a number.
        QTest::newRow("empty file") << "" << "p.kelpa: not a KelpaBuild project: no kelpabuild-project=1 line";
        QTest::newRow("newer version") << "# made later\nkelpabuild-project=2\n"
                                       << "p.kelpa:2: project version \"2\" is not known (this KelpaBuild reads version 1)";
        QTest::newRow("unknown name") << versionLine + "os=lumo\ncolour=3\n" << "p.kelpa:3: unknown name \"colour\"";
        QTest::newRow("repeated setting") << versionLine + "border=1\n\nborder=2\n" << "p.kelpa:4: border given a second time";
        // A second value is refused, not taken in place of the first. The row above checks this
        // for a menu setting, this one for a line of the project itself.
        QTest::newRow("repeated project line") << versionLine + "fill=00\nfill=ff\n" << "p.kelpa:3: fill given a second time";
        QTest::newRow("bad setting value") << versionLine + "screen=16x\n" << "p.kelpa:2: bad value \"16x\" for screen";
        // Being a well-formed hex byte is not enough: ee is refused, while the 00 of the row
        // before is taken.
        QTest::newRow("bad fill") << versionLine + "fill=ee\n" << "p.kelpa:2: bad value \"ee\" for fill";
        // Two separate limits: 3 lies within 1 to 8 but is no power of 2, and 16 in the next row
        // is a power of 2 but past 8.
        QTest::newRow("repeat not a power of 2") << versionLine + "repeat=3\n" << "p.kelpa:2: bad value \"3\" for repeat";
        QTest::newRow("repeat past 8") << versionLine + "repeat=16\n" << "p.kelpa:2: bad value \"16\" for repeat";
        QTest::newRow("unknown answer")
            << versionLine + "program=a.prg; moved=0x1000; size=2; crc32=00000000\n"
            << "p.kelpa:2: unknown answer \"moved\" for a.prg";
        // Each answer would be valid alone; only the pair is refused.
        QTest::newRow("load and move")
            << versionLine + "program=a.prg; load=keep; move=0xC000; size=2; crc32=00000000\n"
            << "p.kelpa:2: load and move given for a.prg: a move start keeps the load address";
        // One more than the largest 16-bit address. Cut to 16 bits it would turn into 0, so the
        // range has to be checked before any narrowing.
        QTest::newRow("move past $FFFF")
            << versionLine + "program=a.prg; move=0x10000; size=2; crc32=00000000\n"
            << "p.kelpa:2: bad value \"0x10000\" for move of a.prg";
        // Both values are known ones, so the repeat itself is the error and the later answer does
        // not win.
        QTest::newRow("answer twice")
            << versionLine + "program=a.prg; load=strip; load=keep; size=2; crc32=00000000\n"
            << "p.kelpa:2: load given twice for a.prg";
        QTest::newRow("bad answer")
            << versionLine + "program=a.prg; basic=yes; size=2; crc32=00000000\n"
            << "p.kelpa:2: bad value \"yes\" for basic of a.prg";
        QTest::newRow("no size") << versionLine + "program=a.prg; crc32=00000000\n"
                                 << "p.kelpa:2: missing size or crc32 for a.prg";
        // Four digits are a valid hex number but too short for this field; the other rows write
        // all eight, zeros included.
        QTest::newRow("short crc") << versionLine + "program=a.prg; size=2; crc32=1234\n"
                                   << "p.kelpa:2: bad value \"1234\" for crc32 of a.prg";
        // In the file this path is a\b.prg, and \b is not one of the two known escapes. The
        // message quotes everything behind program=, answers included.
        QTest::newRow("bad path escape") << versionLine + "program=a\\b.prg; size=2; crc32=00000000\n"
                                         << "p.kelpa:2: bad program path \"a\\b.prg; size=2; crc32=00000000\" (\\; and \\\\ are known)";
        QTest::newRow("unknown cartridge mode") << versionLine + "testboot.cartridge=ocean\n"
                                                << "p.kelpa:2: bad value \"ocean\" for testboot.cartridge";
        QTest::newRow("no ROM folder") << versionLine + "testboot.roms=\n" << "p.kelpa:2: bad value \"\" for testboot.roms";
        QTest::newRow("line without a value") << versionLine + "fill=00\njust words\n"
                                              << "p.kelpa:3: expected name=value, found \"just words\"";
    }
    // Looks at the message only; what the project holds after a refused line is not checked.
    void badLinesAreNamed()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(parseProjectFile(text, QStringLiteral("p.kelpa")).error, error);
    }

    // The key names of --key and key.N lines: the names of the key lists, as the C64 keyboard gives
    // the code (the KERNAL's decode tables: Shift+A is $C1, F1 $85, Return $0D); numbers stay codes.
    void keysByName_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("code");
        QTest::newRow("a letter") << "A" << 0x41;
        QTest::newRow("a shifted letter, with +") << "SHIFT+A" << 0xC1;
        QTest::newRow("a shifted letter, as the list writes it") << "Shift-A" << 0xC1;
        QTest::newRow("a function key") << "F1" << 0x85;
        // The small f also shows that case does not matter.
        QTest::newRow("F2 is the shifted F1") << "f2" << 0x89;
        QTest::newRow("Return, one of its two names") << "RETURN" << 0x0D;
        QTest::newRow("the space bar") << "SPACE" << 0x20;
        QTest::newRow("a cursor key, its blank left out") << "CRSRDOWN" << 0x11;
        QTest::newRow("the Commodore key") << "CBM+Q" << 0xAB;
        // The sign that joins SHIFT+A is a key of its own when it stands alone, so a word must not
        // be split at + or - without a look at what is around it.
        QTest::newRow("plus is its own key") << "+" << 0x2B;
        QTest::newRow("minus too") << "-" << 0x2D;
        // Numbers win over key names: "1" is code 1, not the key 1. That key's code is $31 and has
        // to be given as in the next row.
        QTest::newRow("a digit is a code") << "1" << 0x01;
        QTest::newRow("a hex code") << "0x31" << 0x31;
        QTest::newRow("past 255") << "256" << -1;
        // A blank inside a name may be left out, as in CRSRDOWN, but one in front is not trimmed
        // away.
        QTest::newRow("a blank in front") << " A" << -1;
        QTest::newRow("no such key") << "F9" << -1;
        QTest::newRow("the name of codes no key gives") << "[none]" << -1;
    }
    void keysByName()
    {
        QFETCH(QString, word);
        QFETCH(int, code);
        // Codes are 0 to 255, so -1 cannot be mistaken for one and can stand for "refused".
        QCOMPARE(parseKeyCode(word).value_or(-1), code);
    }

    // A program's path as the project writes it and back, from the project's folder.
    void programPathsAreRelativeToTheProject_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("written");
        QTest::newRow("beside") << "/home/u/c64/games.kelpa" << "/home/u/c64/pong.prg" << "pong.prg";
        QTest::newRow("below") << "/home/u/c64/games.kelpa" << "/home/u/c64/prg/pong.prg" << "prg/pong.prg";
        QTest::newRow("above") << "/home/u/c64/games.kelpa" << "/home/u/pong.prg" << "../pong.prg";
    }
    void programPathsAreRelativeToTheProject()
    {
        QFETCH(QString, project);
        QFETCH(QString, program);
        QFETCH(QString, written);
        QCOMPARE(projectRelativePath(project, program), written);
        // The way back has to give the same string, not just the same file: for "above",
        // ../pong.prg seen from /home/u/c64 has to come out as /home/u/pong.prg, with the ".."
        // resolved.
        QCOMPARE(projectFilePath(project, written), program);
    }
};

// Runs the slots without any application object, so code tested here cannot count on a
// QCoreApplication instance.
QTEST_APPLESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
