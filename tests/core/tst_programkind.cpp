/*
 * Checks how programKind() sorts the bytes of a program loaded at $0801 into Sys, Basic or
 * NotBasic, and what programKindName() calls the three. basicText() builds well-formed BASIC
 * texts, and patched() and chopped() damage them where a row needs a broken chain. Qt Test runs
 * kind_data() first and then kind() once for each of its rows, so a new case is only a new row.
 */
#include "core/cartridge/programkind.h"

#include <QTest>

// Lets addColumn() and QFETCH carry a ProgramKind through Qt's metatype system; the macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ProgramKind)

namespace {

// BASIC text as the C64 stores it from $0801: each line is its link (the address of the next line),
// its number, its tokens and a 0 byte; a link of 0x0000 ends the program.
struct BasicLine {
    int number;
    QByteArray tokens;
};

// Starts at $0801 and works out each link from the size of its line: two bytes of link, two of
// number, the tokens and the 0 byte. The SYS line below has five token bytes, so its link is $0801
// + 10 = $080B, stored low byte first as 0B 08.
QByteArray basicText(const QList<BasicLine> &lines)
{
    QByteArray text;
    int address = 0x0801;
    for (const BasicLine &line : lines) {
        const int next = address + 2 + 2 + int(line.tokens.size()) + 1;
        text += char(next & 0xFF);
        text += char(next >> 8);
        text += char(line.number & 0xFF);
        text += char(line.number >> 8);
        text += line.tokens;
        // A char, not a string: appending "\0" would add nothing.
        text += '\0';
        address = next;
    }
    text += QByteArray(2, '\0');
    return text;
}

constexpr char SYS = char(0x9E), POKE = char(0x97), PRINT = char(0x99), GOTO = char(0x89), END = char(0x80);

// The text takes 12 bytes, so 2061 ($080D) is the first address behind it. QByteArray(1, SYS) has
// to come first, as a plain char + "2061" would be pointer arithmetic.
const QByteArray sysLine = basicText({ { 10, QByteArray(1, SYS) + "2061" } });
const QByteArray threeLines = basicText({ { 10, QByteArray(1, PRINT) + "\"HELLO\"" },
                                          { 20, QByteArray("A=5:") + PRINT + "A" },
                                          { 30, QByteArray(1, GOTO) + "10" } });

QByteArray patched(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

} // namespace

class TestProgramKind : public QObject {
    Q_OBJECT

private slots:
    void kind_data();
    void kind();
    void names();
};

void TestProgramKind::kind_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<ProgramKind>("kind");

    // The length 6 is given because the code holds a 0 byte, at which QByteArray would otherwise
    // stop.
    QTest::newRow("one SYS line and machine code behind it")
        << sysLine + QByteArray("\xA9\x00\x8D\x20\xD0\x60", 6) << ProgramKind::Sys;
    QTest::newRow("SYS behind spaces, which BASIC skips")
        << basicText({ { 0, QByteArray("  ") + SYS + "2064" } }) << ProgramKind::Sys;
    QTest::newRow("POKE, then SYS: the first statement is not SYS")
        << basicText({ { 10, QByteArray(1, POKE) + "53280,0:" + SYS + "2064" } }) << ProgramKind::Basic;
    QTest::newRow("three BASIC lines") << threeLines << ProgramKind::Basic;
    QTest::newRow("BASIC with bytes behind its end") << threeLines + QByteArray("\x01\x02\x03", 3) << ProgramKind::Basic;
    // Pairs with the END row below: a colon alone does not make a second statement, a token behind
    // it does.
    QTest::newRow("SYS behind, spaces and a colon with nothing behind it: still one statement")
        << basicText({ { 10, QByteArray(1, SYS) + "2064 : " } }) << ProgramKind::Sys;
    // The machine code reads its parameters behind the SYS itself, as BASIC's CHRGET would.
    QTest::newRow("SYS with a parameter string that holds a colon: still one statement")
        << basicText({ { 10, QByteArray(1, SYS) + "2064,\"A:B\"" } }) << ProgramKind::Sys;
    // BASIC goes on with the text after the SYS returns: its variables must not land on the program.
    QTest::newRow("SYS line first, BASIC lines behind")
        << basicText({ { 1, QByteArray(1, SYS) + "49152" }, { 2, QByteArray(1, END) } }) << ProgramKind::Basic;
    QTest::newRow("SYS, then more statements in its line")
        << basicText({ { 10, QByteArray(1, SYS) + "2200:A=A+1:" + GOTO + "10" } }) << ProgramKind::Basic;
    QTest::newRow("SYS, then more statements behind spaces")
        << basicText({ { 10, QByteArray(1, SYS) + "2200 :  " + END } }) << ProgramKind::Basic;
    // The second line's link is raised by one: the first line's 0 byte is no longer right before it.
    QTest::newRow("a broken chain") << patched(threeLines, 0, char(quint8(threeLines[0]) + 1)) << ProgramKind::NotBasic;
    // The link becomes $0801, the line's own address, so a walk that followed it would never get
    // on.
    QTest::newRow("a link pointing backwards") << patched(patched(threeLines, 0, char(0x01)), 1, char(0x08))
                                               << ProgramKind::NotBasic;
    // The link becomes $090B, while the 12 bytes end at $080C.
    QTest::newRow("a link past the program's end") << patched(sysLine, 1, char(0x09)) << ProgramKind::NotBasic;
    // The last line's link now points right behind the last byte, where no end link can be read.
    QTest::newRow("a missing terminator") << threeLines.chopped(2) << ProgramKind::NotBasic;
    QTest::newRow("half a terminator") << threeLines.chopped(1) << ProgramKind::NotBasic;
    QTest::newRow("an empty program") << QByteArray() << ProgramKind::NotBasic;
    QTest::newRow("one byte") << QByteArray(1, '\x0B') << ProgramKind::NotBasic;
    // A valid end link is not enough: a BASIC text needs at least one line.
    QTest::newRow("two bytes: the end of a text without lines") << QByteArray(2, '\0') << ProgramKind::NotBasic;
    QTest::newRow("two bytes of a link") << QByteArray("\x0B\x08", 2) << ProgramKind::NotBasic;
    // Read as a link, 78 A9 is $A978, far behind these nine bytes.
    QTest::newRow("machine code at $0801") << QByteArray("\x78\xA9\x00\x8D\x20\xD0\x4C\x00\x08", 9)
                                           << ProgramKind::NotBasic;
}

void TestProgramKind::kind()
{
    QFETCH(QByteArray, program);
    QFETCH(ProgramKind, kind);
    QCOMPARE(programKind(program), kind);
}

void TestProgramKind::names()
{
    QCOMPARE(programKindName(ProgramKind::Basic), QStringLiteral("BASIC"));
    QCOMPARE(programKindName(ProgramKind::Sys), QStringLiteral("SYS"));
    QCOMPARE(programKindName(ProgramKind::NotBasic), QStringLiteral("not BASIC"));
}

// Runs the slots under a QCoreApplication, without a GUI. The .moc include has to follow because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestProgramKind)
#include "tst_programkind.moc"
