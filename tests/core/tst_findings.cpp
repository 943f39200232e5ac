#include "core/cartridge/cartridgefindings.h"

#include "../menuos/basictext.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/menuos/menusettings.h"
#include "sysprogram.h"

#include <QTest>

Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(CartridgeTarget)

namespace {

// A program of the table: its file and its bytes. Most are SYS programs, whose kind raises nothing.
struct TableProgram {
    QString path;
    QByteArray data;
    bool basicStartAdded = false;
    std::optional<quint16> movedTo = std::nullopt;
    std::optional<QByteArray> imageEntry = std::nullopt;   // the entry of the disk image at `path`
};
using TablePrograms = QList<TableProgram>;

TableProgram sys(const QString &name, int length)
{
    return { QStringLiteral("/home/c64/games/") + name, sysProgram(length) };
}

// A SYS program taken from an entry of a disk image.
TableProgram sysFromImage(const QString &image, const QByteArray &entry, int length)
{
    return { QStringLiteral("/home/c64/games/") + image, sysProgram(length), false, std::nullopt, entry };
}

// Keys as the key lists hold them: the start keys, with some banks changed.
BankKeys keysWith(const QMap<int, int> &changes, int otherBanksFrom = MaxBanks)
{
    BankKeys keys = MenuSettings::startKeys();
    for (int bank = otherBanksFrom; bank < MaxBanks; ++bank)
        keys[bank] = 0;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change)
        keys[change.key()] = change.value();
    return keys;
}

// A program of `length` bytes stored with the move start to `loadAddress`, as the window's Yes to its
// question stores it.
TableProgram moved(const QString &name, quint16 loadAddress, int length)
{
    return { name, *withMoveStart(QByteArray(length, '\xEA'), loadAddress, loadAddress), false, loadAddress };
}

// A BASIC program stored with the BASIC start, as the window's Yes to its question stores it.
TableProgram withStart(const QString &name, const QByteArray &basic)
{
    return { name, *withBasicStart(basic), true };
}

ProgramList entries(const TablePrograms &programs)
{
    ProgramList list;
    for (const TableProgram &program : programs) {
        ProgramEntry entry{ program.data, 0, program.path, program.basicStartAdded, program.movedTo };
        entry.imageEntry = program.imageEntry;
        list << entry;
    }
    return list;
}

QStringList weighed(const Findings &findings)
{
    QStringList lines;
    for (const Finding &finding : findings)
        lines << (finding.isProblem() ? QStringLiteral("problem: ") : QStringLiteral("note: ")) + finding.sentence;
    return lines;
}

QString lines(const QString &line, int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << line;
    return all.join(u'\n');
}

const QString emptyBanksNote = QStringLiteral("; key 0x00 turns a bank's key off");
// A menu without text shows a blank screen: every row of a Vardo menu without text finds it, last.
const QString emptyTextNote =
    QStringLiteral("note: The menu text is empty: the C64 shows a blank screen, with nothing that says which key starts what");

} // namespace

class TestFindings : public QObject {
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void whatTheExampleConcerns();
    void startKeyOfEachProgram();
    void textFindingsAlone();
    void programsReachingTheCartridgeWindow_data();
    void programsReachingTheCartridgeWindow();
};

void TestFindings::findings_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<TablePrograms>("programs");
    QTest::addColumn<BankKeys>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const OsVariant v28 = OsVariant::Vardo28;
    const OsVariant v216 = OsVariant::Vardo216;
    const BankKeys startKeys = MenuSettings::startKeys();
    // Pong (3 KB) fills part of bank 0, tetris (12 KB) banks 1 and 2, so intro lands in bank 3.
    const TablePrograms example = { sys("pong.prg", 3072), sys("tetris.prg", 12288), sys("intro.prg", 1000) };
    QTest::newRow("pong, tetris and intro with the keys 1 to 8")
        << v28 << example << startKeys << QStringLiteral("1 PONG\n2 TETRIS\n3 INTRO")
        << QStringList{ "problem: Key 3 (bank 2) starts in the middle of tetris.prg",
                        "note: Keys 5\u20138 (banks 4\u20137) start empty banks" + emptyBanksNote };

    // A program of a disk image is named as its row names it: the image, then the entry as the C64 shows it.
    QTest::newRow("a program from a disk image, named by image and entry")
        << v28 << TablePrograms{ sys("pong.prg", 3072), sysFromImage("games.d64", "TETRIS", 12288) } << startKeys
        << QStringLiteral("1 PONG\n2 TETRIS")
        << QStringList{ "problem: Key 3 (bank 2) starts in the middle of games.d64: TETRIS",
                        "note: Keys 4\u20138 (banks 3\u20137) start empty banks" + emptyBanksNote };

    TablePrograms eight;
    for (int i = 1; i <= 8; ++i)
        eight << sys(QStringLiteral("game%1.prg").arg(i), 4000);
    QTest::newRow("eight programs, one per bank, and a plain menu: nothing to say")
        << v28 << eight << startKeys << QStringLiteral("1 ONE\n2 TWO") << QStringList{};
    QTest::newRow("no programs and every key off")
        << v28 << TablePrograms{} << keysWith({}, 0) << QString() << QStringList{};

    // 20000 bytes from offset 640 reach into bank 2; the next program starts bank 3.
    QTest::newRow("a program spanning three banks")
        << v216 << TablePrograms{ sys("long.prg", 20000), sys("next.prg", 100) } << keysWith({}, 4) << QString()
        << QStringList{ "problem: Key 2 (bank 1) starts in the middle of long.prg",
                        "problem: Key 3 (bank 2) starts in the middle of long.prg" };
    QTest::newRow("Vardo 2.16 keys on empty banks, in runs of keys that follow each other")
        << v216 << TablePrograms{ sys("a.prg", 100), sys("b.prg", 100), sys("c.prg", 100), sys("d.prg", 100) }
        << startKeys << QString()
        << QStringList{ "note: Keys 5\u20139, 0, A\u2013F (banks 4\u2013F) start empty banks" + emptyBanksNote };
    QTest::newRow("keys on empty banks that do not follow each other")
        << v28 << TablePrograms{ sys("a.prg", 100) } << keysWith({ { 2, 0x85 }, { 5, 0x20 } }, 1) << QString()
        << QStringList{ "note: Keys F1, SPACE (banks 2, 5) start empty banks" + emptyBanksNote };
    QTest::newRow("one key on an empty bank")
        << v28 << TablePrograms{ sys("a.prg", 100) } << keysWith({ { 1, 0x32 } }, 1) << QString()
        << QStringList{ "note: Key 2 (bank 1) starts an empty bank" + emptyBanksNote };

    const TablePrograms two = { sys("first.prg", 100), sys("second.prg", 100) };
    QTest::newRow("a first bank's key is 0x00")
        << v28 << two << keysWith({ { 1, 0 } }, 2) << QString()
        << QStringList{ "problem: second.prg (bank 1) cannot be started: its key is 0x00, which the menu never matches" };
    // GETIN returns only the codes of the KERNAL's keyboard decode tables, which hold no 0x60-0x7F and
    // no 0xFF: the menu would match such a key byte, but no key press ever gives it.
    QTest::newRow("a first bank's key that no key press gives")
        << v28 << two << keysWith({ { 1, 0x61 } }, 2) << QString()
        << QStringList{ "problem: second.prg (bank 1) cannot be started: its key is 0x61, which no key press gives" };
    QTest::newRow("a key list with no current item stores 0xFF, which no key press gives")
        << v216 << two << keysWith({ { 0, -1 } }, 2) << QString()
        << QStringList{ "problem: first.prg (bank 0) cannot be started: its key is 0xFF, which no key press gives" };
    QTest::newRow("a key that no key press gives on an empty bank is off, as 0x00")
        << v28 << TablePrograms{ sys("a.prg", 100) } << keysWith({ { 1, 0x7F } }, 1) << QString() << QStringList{};
    QTest::newRow("Vardo 2.8: of two equal keys the lower bank's wins")
        << v28 << two << keysWith({ { 1, 0x31 } }, 2) << QString()
        << QStringList{ "problem: second.prg (bank 1) cannot be started: key 0x31 is also bank 0's, which the menu "
                        "finds first" };
    QTest::newRow("Vardo 2.8: a later bank's key equal to an earlier one's loses, even far apart")
        << v28 << TablePrograms{ sys("first.prg", 100), sys("second.prg", 9000), sys("third.prg", 100) }
        << keysWith({ { 3, 0x31 }, { 1, 0x32 } }, 4) << QString()
        << QStringList{ "problem: Key 3 (bank 2) starts in the middle of second.prg",
                        "problem: third.prg (bank 3) cannot be started: key 0x31 is also bank 0's, which the menu "
                        "finds first" };
    const TablePrograms three = { sys("first.prg", 100), sys("second.prg", 100), sys("third.prg", 100) };
    QTest::newRow("Vardo 2.16: bank 2 is compared before bank 0")
        << v216 << three << keysWith({ { 2, 0x31 } }, 3) << QString()
        << QStringList{ "problem: first.prg (bank 0) cannot be started: key 0x31 is also bank 2's, which the menu "
                        "finds first" };
    QTest::newRow("Vardo 2.16: bank 0 is compared before bank 1")
        << v216 << three << keysWith({ { 1, 0x31 } }, 3) << QString()
        << QStringList{ "problem: second.prg (bank 1) cannot be started: key 0x31 is also bank 0's, which the menu "
                        "finds first" };
    QTest::newRow("Vardo 2.16: bank F is compared before bank 1")
        << v216 << two << keysWith({ { 15, 0x32 } }, 2) << QString()
        << QStringList{ "problem: second.prg (bank 1) cannot be started: key 0x32 is also bank F's, which the menu "
                        "finds first",
                        "note: Key 2 (bank F) starts an empty bank" + emptyBanksNote };
    QTest::newRow("two equal keys where the losing bank is empty")
        << v28 << TablePrograms{ sys("first.prg", 100) } << keysWith({ { 1, 0x31 } }, 2) << QString()
        << QStringList{ "note: Key 1 of bank 1 is also bank 0's, which the menu finds first; bank 1 starts no program" };
    QTest::newRow("Lumo starts its one program without a key, however long")
        << OsVariant::Lumo << TablePrograms{ sys("big.prg", 20000) } << keysWith({}, 0) << QStringLiteral("lower")
        << QStringList{};

    // A BASIC program whose first statement is PRINT: 10 PRINT "HI".
    const QByteArray basic("\x0B\x08\x0A\x00\x99\x22" "HI" "\x22\x00\x00\x00", 12);
    QTest::newRow("a program that is not BASIC")
        << v28 << TablePrograms{ { QStringLiteral("/c64/code.prg"), QByteArray(500, char(0xA9)) } } << keysWith({}, 1)
        << QString()
        << QStringList{ "problem: code.prg (bank 0) is not BASIC: the menu starts every program through BASIC, so it "
                        "will not run as expected" };
    QTest::newRow("a BASIC program kept without its BASIC start")
        << v28 << TablePrograms{ sys("a.prg", 100), { QStringLiteral("hello.prg"), basic } } << keysWith({}, 2)
        << QString()
        << QStringList{ "problem: hello.prg (bank 1) is a BASIC program kept without its BASIC start: BASIC will store "
                        "its variables over it, and it will not run as expected" };

    // 10 SYS 2200:A=A+1: BASIC goes on behind the SYS and stores A where NEW left the start of variables.
    const QByteArray basicAfterSys("\x11\x08\x0A\x00\x9E" "2200:A\xB2" "A\xAA" "1\x00\x00\x00", 18);
    QTest::newRow("BASIC behind its first line's SYS, kept without its BASIC start")
        << v28 << TablePrograms{ { QStringLiteral("loader.prg"), basicAfterSys } } << keysWith({}, 1) << QString()
        << QStringList{ "problem: loader.prg (bank 0) is a BASIC program kept without its BASIC start: BASIC will "
                        "store its variables over it, and it will not run as expected" };

    // BASIC's relink (LINKPRG, $A533), which the BASIC start calls as LOAD does, scans a line with a one-byte
    // index from its sixth byte on: a line of 256 bytes or more makes it loop, an empty one is linked into
    // the next. The menu starts a program kept without the start at BASIC's statement loop, with no relink.
    using namespace basictoken;
    const QByteArray longLine = numberedBasicText({ { 10, QByteArray(1, Print) + "\"HI\"" }, { 120, printLineOfLength(300) },
                                                    { 130, QByteArray(1, Goto) + "10" } });
    QTest::newRow("a BASIC line of 300 bytes, with the BASIC start")
        << v28 << TablePrograms{ withStart(QStringLiteral("/c64/long.prg"), longLine) } << keysWith({}, 1) << QString()
        << QStringList{ "problem: long.prg (bank 0): line 120 is 300 bytes long: BASIC's relink after LOAD hangs on "
                        "lines of 256 bytes or more" };
    QTest::newRow("a BASIC line of 256 bytes, the first the relink cannot link")
        << v28 << TablePrograms{ withStart(QStringLiteral("edge.prg"), basicText({ printLineOfLength(256) })) }
        << keysWith({}, 1) << QString()
        << QStringList{ "problem: edge.prg (bank 0): line 10 is 256 bytes long: BASIC's relink after LOAD hangs on "
                        "lines of 256 bytes or more" };
    QTest::newRow("a BASIC line of 255 bytes, the longest the relink links")
        << v28 << TablePrograms{ withStart(QStringLiteral("fits.prg"), basicText({ printLineOfLength(255) })) }
        << keysWith({}, 1) << QString() << QStringList{};
    const QByteArray emptyLine = basicText({ QByteArray(1, Print) + "1", QByteArray(), QByteArray(1, Goto) + "10" });
    QTest::newRow("an empty BASIC line, with the BASIC start")
        << v216 << TablePrograms{ sys("a.prg", 100), withStart(QStringLiteral("gaps.prg"), emptyLine) } << keysWith({}, 2)
        << QString()
        << QStringList{ "problem: gaps.prg (bank 1): line 20 is empty: BASIC's relink after LOAD looks for a line's end "
                        "only from the second byte behind its number, so it links this line into the next one and "
                        "the program stops with ?SYNTAX ERROR" };
    QTest::newRow("the long line kept without the BASIC start is not relinked")
        << v28 << TablePrograms{ { QStringLiteral("kept.prg"), longLine } } << keysWith({}, 1) << QString()
        << QStringList{ "problem: kept.prg (bank 0) is a BASIC program kept without its BASIC start: BASIC will store "
                        "its variables over it, and it will not run as expected" };

    const TablePrograms none;
    const BankKeys noKeys = keysWith({}, 0);
    QTest::newRow("a double quote ends the menu text")
        << v28 << none << noKeys << QStringLiteral("1 PONG\n2 \"TETRIS\"\n3 INTRO")
        << QStringList{ "problem: The menu ends at the double quote in line 2: BASIC's string output stops there" };
    QTest::newRow("a character above U+00FF is stored as 0x00")
        << v216 << none << noKeys << QStringLiteral("PRICE 5\u20AC\nMORE")
        << QStringList{ "problem: The menu ends at the character \"\u20AC\" in line 1: the menu stores characters "
                        "above U+00FF as 0x00, which ends the text" };
    // An emoji is two UTF-16 units, each stored as 0x00: named whole, even where the room ends between them.
    QTest::newRow("an emoji whose second half lies past the text area")
        << v28 << none << noKeys << QString(180, u'X') + QStringLiteral("\U0001F3AE")
        << QStringList{ "problem: The menu ends at the character \"\U0001F3AE\" in line 1: the menu stores characters "
                        "above U+00FF as 0x00, which ends the text",
                        "problem: The menu text is cut after 181 characters, all that the menu has room for: the last "
                        "1 are lost",
                        "problem: Line 1 is longer than 40 characters and wraps on the C64 screen" };
    QTest::newRow("a typed 0x00 ends the menu text")
        << v28 << none << noKeys << QStringLiteral("ONE\nTWO") + QChar(0) + QStringLiteral("THREE")
        << QStringList{ "problem: The menu ends at the 0x00 character in line 2: the C64 prints the text only up to it" };
    QTest::newRow("lower-case letters show as graphics characters")
        << v28 << none << noKeys << QStringLiteral("1 Pong\n2 TETRIS\n3 intro")
        << QStringList{ "problem: Lines 1, 3 have lower-case letters, which the C64 shows as graphics characters" };
    // PETSCII's upper-case set shows 0x5C as the pound sign, 0x5F as a left arrow and 0xDC as a graphic.
    QTest::newRow("characters that PETSCII shows otherwise")
        << v28 << none << noKeys << QStringLiteral("1 FUN_RUN\n2 SPIELE F\u00DCR ALLE\n3 C:\\GAMES_\n4 $@[]")
        << QStringList{ "problem: Lines 1, 2, 3 have characters that the C64 shows otherwise: \"_\", \"\u00DC\", \"\\\"" };
    QTest::newRow("lower-case letters behind the end of the printed text do not show")
        << v28 << none << noKeys << QStringLiteral("1 PONG \"2 tetris")
        << QStringList{ "problem: The menu ends at the double quote in line 1: BASIC's string output stops there" };
    // 24 lines of 7 characters and a line feed are 192 characters; 181 fit.
    QTest::newRow("a text longer than the room")
        << v28 << none << noKeys << lines(QStringLiteral("1234567"), 24) + u'\n'
        << QStringList{ "problem: The menu text is cut after 181 characters, all that the menu has room for: the last "
                        "11 are lost" };
    QTest::newRow("a line longer than 40 characters wraps")
        << v28 << none << noKeys << QStringLiteral("1 PONG\n2 ") + QString(39, u'X')
        << QStringList{ "problem: Line 2 is longer than 40 characters and wraps on the C64 screen" };
    QTest::newRow("a line of exactly 40 characters")
        << v28 << none << noKeys << QString(40, u'X') + QStringLiteral("\nNEXT") << QStringList{};
    // 25 line breaks put the 26th line on row 25; "A" and 130 spaces of fill then wrap three more times.
    QTest::newRow("more than 25 lines scroll the screen")
        << v28 << none << noKeys << lines(QStringLiteral("A"), 26)
        << QStringList{ "problem: The menu text takes 29 rows of the C64 screen, which has 25: the screen scrolls and "
                        "its first 4 rows are lost (the spaces that fill the rest of the text area count too)" };
    QTest::newRow("25 short lines, and the fill behind them wraps past the last row")
        << v28 << none << noKeys << lines(QStringLiteral("A"), 25)
        << QStringList{ "problem: The menu text takes 28 rows of the C64 screen, which has 25: the screen scrolls and "
                        "its first 3 rows are lost (the spaces that fill the rest of the text area count too)" };
    // 24 lines of 6 characters, 24 line breaks and a last line of 13 characters fill the 181 bytes exactly.
    QTest::newRow("25 lines that fill the text area exactly")
        << v28 << none << noKeys << lines(QStringLiteral("ABCDEF"), 24) + QStringLiteral("\nLAST LINE 123")
        << QStringList{};
    // The screen editor's CHROUT takes no column for colour (0x05 white) and reverse (0x12, 0x92) codes.
    QTest::newRow("colour and reverse codes in a line of 39 characters take no column")
        << v28 << none << noKeys
        << QStringLiteral("\u0012\u0005") + QString(39, u'X') + QStringLiteral("\u0092\nNEXT") << QStringList{};
    // CHROUT's 0x93 clears the screen and puts the cursor home: what was printed before is gone.
    QTest::newRow("a clear screen code starts the screen afresh")
        << v28 << none << noKeys << lines(QStringLiteral("A"), 20) + QChar(0x93) + lines(QStringLiteral("B"), 10)
        << QStringList{};
    // CHROUT's 0x11 moves the cursor one row down without printing, and scrolls at the last row.
    QTest::newRow("cursor down codes move the text down the screen")
        << v216 << none << noKeys << QStringLiteral("TITLE") + QString(30, QChar(0x11)) + QStringLiteral("X")
        << QStringList{ "problem: The menu text takes 36 rows of the C64 screen, which has 25: the screen scrolls and "
                        "its first 11 rows are lost (the spaces that fill the rest of the text area count too)" };
    // $E8EA scrolls again while the top row is the second of a logical line: the first line of 45
    // characters leaves the screen whole, two rows at once, when the fill behind END wraps.
    QTest::newRow("a first line of two rows leaves the screen whole")
        << v28 << none << noKeys << QString(45, u'X') + u'\n' + lines(QStringLiteral("AB"), 22) + QStringLiteral("\nEND")
        << QStringList{ "problem: Line 1 is longer than 40 characters and wraps on the C64 screen",
                        "problem: The menu text takes 27 rows of the C64 screen, which has 25: the screen scrolls and "
                        "its first 2 rows are lost (the spaces that fill the rest of the text area count too)" };
    // $E792: cursor-right (0x1D) past column 39 goes to the next row as a line of its own, so the RETURN
    // after home (0x13) stops there.
    QTest::newRow("cursor-right past column 39 starts a line of its own")
        << v28 << none << noKeys
        << QString(39, u'-') + QChar(0x1D) + u'B' + QChar(0x13) + u'\n' + lines(QStringLiteral("ABC"), 24)
        << QStringList{ "problem: Line 1 is longer than 40 characters and wraps on the C64 screen",
                        "problem: The menu text takes 26 rows of the C64 screen, which has 25: the screen scrolls and "
                        "its first 1 rows are lost (the spaces that fill the rest of the text area count too)" };
    // $E6DE: a line growing into the first row of a two-row line splits that line, so RETURN stops at its
    // second row.
    QTest::newRow("a line growing into the first row of a two-row line splits it")
        << v28 << none << noKeys
        << u'\n' + QString(45, u'B') + QChar(0x13) + QString(41, u'A') + u'\n' + lines(QStringLiteral("ABC"), 23)
        << QStringList{ "problem: Line 2 is longer than 40 characters and wraps on the C64 screen" };
    // CHROUT's 0x0E switches to the lower-case character set ($D018 bit 1), where 0x61-0x7A are capitals.
    QTest::newRow("letters a-z after the switch to the lower-case set show as capitals")
        << v28 << none << noKeys << QChar(0x0E) + QStringLiteral("1 pONG\n2 tetris") << QStringList{};
    QTest::newRow("letters a-z after the switch back to the upper-case set show as graphics")
        << v28 << none << noKeys << QChar(0x0E) + QStringLiteral("1 pONG\n") + QChar(0x8E) + QStringLiteral("2 tetris")
        << QStringList{ "problem: Line 2 has lower-case letters, which the C64 shows as graphics characters" };
    QTest::newRow("problems come before notes, text findings behind the keys'")
        << v28 << TablePrograms{ sys("a.prg", 100) } << keysWith({ { 1, 0x32 } }, 1) << QStringLiteral("\"")
        << QStringList{ "problem: The menu ends at the double quote in line 1: BASIC's string output stops there",
                        "note: Key 2 (bank 1) starts an empty bank" + emptyBanksNote };
}

void TestFindings::findings()
{
    QFETCH(OsVariant, variant);
    QFETCH(TablePrograms, programs);
    QFETCH(BankKeys, keys);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    if (text.isEmpty() && osImageLayout(variant).hasMenu())
        expected << emptyTextNote;
    const Findings found = cartridgeFindings(variant, entries(programs), keys, text);
    QCOMPARE(weighed(found), expected);
    QCOMPARE(hasProblems(found), expected.join(u'\n').startsWith(QLatin1String("problem")));
}

void TestFindings::whatTheExampleConcerns()
{
    const ProgramList programs = { sysProgramEntry(QStringLiteral("pong.prg"), 3072),
                                   sysProgramEntry(QStringLiteral("tetris.prg"), 12288),
                                   sysProgramEntry(QStringLiteral("intro.prg"), 1000) };
    const Findings found = cartridgeFindings(OsVariant::Vardo28, programs, MenuSettings::startKeys(),
                                             QStringLiteral("1 PONG\n2 TETRIS\n3 INTRO"));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].kind, FindingKind::KeyStartsMiddleOfProgram);
    QCOMPARE(found[0].banks, QList<int>{ 2 });
    QCOMPARE(found[0].programs, QList<int>{ 1 });
    QCOMPARE(found[1].kind, FindingKind::KeysOnEmptyBanks);
    QCOMPARE(found[1].weight, FindingWeight::Note);
    QCOMPARE(found[1].banks, (QList<int>{ 4, 5, 6, 7 }));
}

void TestFindings::startKeyOfEachProgram()
{
    const ProgramList programs = { sysProgramEntry(QStringLiteral("pong.prg"), 3072),
                                   sysProgramEntry(QStringLiteral("tetris.prg"), 12288),
                                   sysProgramEntry(QStringLiteral("intro.prg"), 1000) };
    const BankKeys keys = MenuSettings::startKeys();
    // Intro lies in bank 3, whose key is 4, whatever the menu text says.
    QCOMPARE(startKeyOf(OsVariant::Vardo28, programs, keys, 2), std::optional<int>(0x34));
    QCOMPARE(startKeyOf(OsVariant::Vardo28, programs, keys, 1), std::optional<int>(0x32));
    BankKeys equal = keys;
    equal[3] = 0x31;
    QCOMPARE(startKeyOf(OsVariant::Vardo28, programs, equal, 2), std::nullopt);
    BankKeys unpressable = keys;
    unpressable[3] = 0x61;
    QCOMPARE(startKeyOf(OsVariant::Vardo28, programs, unpressable, 2), std::nullopt);
    QCOMPARE(startKeyOf(OsVariant::Lumo, programs, keys, 0), std::nullopt);
}

void TestFindings::textFindingsAlone()
{
    QVERIFY(menuTextFindings(OsVariant::Lumo, QStringLiteral("\"")).isEmpty());
    const Findings found = menuTextFindings(OsVariant::Vardo216, QStringLiteral("a\""));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].kind, FindingKind::TextEndsAtQuote);
    QCOMPARE(found[1].kind, FindingKind::TextHasLowerCase);
}

void TestFindings::programsReachingTheCartridgeWindow_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<CartridgeTarget>("target");
    QTest::addColumn<TablePrograms>("programs");
    QTest::addColumn<QStringList>("expected");

    const OsVariant v28 = OsVariant::Vardo28;
    const OsVariant v216 = OsVariant::Vardo216;
    const CartridgeTarget kelpa = CartridgeTarget::KelpaImage;
    const CartridgeTarget crt = CartridgeTarget::CrtFile;
    // 36,000 bytes from $0801 end at $94A0. After the start the CPU reads $8000-$9FFF from the bank the
    // menu's copy left there, not from the RAM under it that holds the program's bytes.
    const TablePrograms sum = { sys("sum.prg", 36000) };
    // The Kelpa's counter: the copy's 7 steps past bank 0 and Vardo 2.8's last write to $DE00 make 8, bank 0
    // of its 8 banks again.
    QTest::newRow("Vardo 2.8, Kelpa: 36,000 bytes")
        << v28 << kelpa << sum
        << QStringList{ "problem: Bytes $8000-$94A0 of sum.prg (bank 0) are hidden: the cartridge's bank 0 shows "
                        "there after the start" };
    // Vardo 2.8 writes $80 to $DE00 last: a Magic Desk switches its ROM off, and RAM shows.
    QTest::newRow("Vardo 2.8, .crt: the ROM is off") << v28 << crt << sum << QStringList{};
    QTest::newRow("Lumo, .crt: the ROM is off") << OsVariant::Lumo << crt << sum << QStringList{};
    // Vardo 2.16 writes its $80 to $DF00, which neither cartridge takes: bank 7, where the copy ended.
    for (const CartridgeTarget target : { kelpa, crt })
        QTest::addRow("Vardo 2.16, %s: 36,000 bytes", target == kelpa ? "Kelpa" : ".crt")
            << v216 << target << sum
            << QStringList{ "problem: Bytes $8000-$94A0 of sum.prg (bank 0) are hidden: the cartridge's bank 7 "
                            "shows there after the start" };
    // $0801-$7FFF is all RAM: 30,719 bytes end right below the window.
    QTest::newRow("Vardo 2.8, Kelpa: 30,719 bytes end at $7FFF")
        << v28 << kelpa << TablePrograms{ sys("fits.prg", 30719) } << QStringList{};
    QTest::newRow("Vardo 2.8, Kelpa: 30,720 bytes reach $8000")
        << v28 << kelpa << TablePrograms{ sys("one.prg", 30720) }
        << QStringList{ "problem: Bytes $8000-$8000 of one.prg (bank 0) are hidden: the cartridge's bank 0 shows "
                        "there after the start" };
    // Past $9FFF lies BASIC ROM over RAM, as after LOAD: the bank hides $8000-$9FFF.
    QTest::newRow("Vardo 2.16, Kelpa: a program in bank 2 past $9FFF")
        << v216 << kelpa << TablePrograms{ sys("a.prg", 100), sys("b.prg", 100), sys("long.prg", 45000) }
        << QStringList{ "problem: Bytes $8000-$9FFF of long.prg (bank 2) are hidden: the cartridge's bank 9 shows "
                        "there after the start" };
    // BASIC reads its text, line links and all, through what the CPU sees at $8000.
    const TableProgram basic = { QStringLiteral("long.bas"), basicProgramOfLength(31000) };
    const QString keptBasic = QStringLiteral(
        "problem: long.bas (bank 0) is a BASIC program kept without its BASIC start: BASIC will store its variables "
        "over it, and it will not run as expected");
    QTest::newRow("Vardo 2.8, Kelpa: 31,000 bytes of BASIC")
        << v28 << kelpa << TablePrograms{ basic }
        << QStringList{ keptBasic,
                        "problem: long.bas (bank 0) is a BASIC program of 31000 bytes, longer than the 30719 from $0801 to $7FFF: "
                        "BASIC reads its text through the cartridge's bank 0, which shows at $8000 after the start" };
    QTest::newRow("Vardo 2.8, .crt: 31,000 bytes of BASIC") << v28 << crt << TablePrograms{ basic } << QStringList{ keptBasic };
    // The move start puts a program's bytes at its load address: those in $8000-$9FFF are hidden, whatever
    // its bytes at $0801 reach, which the move reads with no bank showing.
    QTest::newRow("Vardo 2.8, Kelpa: moved to $7000, 8 KB")
        << v28 << kelpa << TablePrograms{ moved(QStringLiteral("at7000.prg"), 0x7000, 8192) }
        << QStringList{ "problem: Bytes $8000-$8FFF of at7000.prg (bank 0) are hidden: the cartridge's bank 0 shows "
                        "there after the start" };
    QTest::newRow("Vardo 2.16, Kelpa: moved to $9000, into BASIC ROM's area")
        << v216 << kelpa << TablePrograms{ moved(QStringLiteral("at9000.prg"), 0x9000, 8192) }
        << QStringList{ "problem: Bytes $9000-$9FFF of at9000.prg (bank 0) are hidden: the cartridge's bank 7 shows "
                        "there after the start" };
    QTest::newRow("Vardo 2.8, .crt: moved to $7000, the ROM is off")
        << v28 << crt << TablePrograms{ moved(QStringLiteral("at7000.prg"), 0x7000, 8192) } << QStringList{};
    QTest::newRow("Vardo 2.8, Kelpa: moved to $A000, above the window")
        << v28 << kelpa << TablePrograms{ moved(QStringLiteral("atA000.prg"), 0xA000, 8192) } << QStringList{};
    QTest::newRow("Vardo 2.8, Kelpa: moved down to $0400, stored past $8000 but ending below it")
        << v28 << kelpa << TablePrograms{ moved(QStringLiteral("at0400.prg"), 0x0400, 31000) } << QStringList{};
    QTest::newRow("Vardo 2.8, Kelpa: BASIC with its start, ending below $8000")
        << v28 << kelpa << TablePrograms{ withStart(QStringLiteral("short.bas"), basicProgramOfLength(30000)) }
        << QStringList{};
}

// Only the keys of the programs' first banks are on: no key starts the middle of a long program.
void TestFindings::programsReachingTheCartridgeWindow()
{
    QFETCH(OsVariant, variant);
    QFETCH(CartridgeTarget, target);
    QFETCH(TablePrograms, programs);
    QFETCH(QStringList, expected);

    ProgramList list = entries(programs);
    layoutPrograms(list, osImageLayout(variant).imageSize);
    QMap<int, int> firstBanks;
    for (const ProgramEntry &program : list)
        firstBanks[bankOf(program.offset)] = MenuSettings::startKeys()[bankOf(program.offset)];
    const Findings found = cartridgeFindings(variant, list, keysWith(firstBanks, 0), QStringLiteral("1 GAME"), target);
    QCOMPARE(weighed(found), expected);
}

QTEST_GUILESS_MAIN(TestFindings)
#include "tst_findings.moc"
