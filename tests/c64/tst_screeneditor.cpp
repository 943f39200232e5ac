// The C64's screen editor as CHROUT drives it, on a screen of its own: what the user sees after a program
// printed some bytes, each case with the KERNAL's behaviour it rests on.

#include "core/c64/charactersets.h"
#include "core/c64/petscii.h"
#include "core/c64/screeneditor.h"

#include <QTest>

namespace {

constexpr uint8_t lightBlue = 14;
// Where the next character lands: the test prints it last and looks for it.
constexpr char cursorMark = '*';

QByteArray times(int count, char c) { return QByteArray(count, c); }
QByteArray code(uint8_t petscii) { return QByteArray(1, char(petscii)); }
QByteArray returns(int count) { return times(count, char(Petscii::Return)); }

// "L01\rL02\r...": `count` numbered lines of three characters, a RETURN behind each but the last.
QByteArray numberedLines(int first, int count)
{
    QByteArray lines;
    for (int line = first; line < first + count; ++line) {
        lines += QByteArray::number(line).rightJustified(2, '0').prepend('L');
        if (line + 1 < first + count)
            lines += char(Petscii::Return);
    }
    return lines;
}

// A freshly cleared screen (as CINT leaves it) after printing `bytes`.
struct Printed {
    PlainScreenMemory memory;
    ScreenEditor editor{memory};

    explicit Printed(const QByteArray &bytes)
    {
        memory.setCursorColour(lightBlue);
        editor.clear();
        for (char byte : bytes)
            editor.print(uint8_t(byte));
    }

    // The screen's rows as text, without the spaces at their ends.
    QStringList rows() const
    {
        QStringList text;
        for (int row = 0; row < ScreenRows; ++row) {
            QString line;
            for (int column = 0; column < ScreenColumns; ++column)
                line += QLatin1Char(asciiOfScreenCode(memory.screenCode(row * ScreenColumns + column)));
            while (line.endsWith(u' '))
                line.chop(1);
            text << line;
        }
        return text;
    }
};

// Rows as the test names them: `shown` from the top, the rest empty.
QStringList screenOf(const QStringList &shown)
{
    QStringList rows = shown;
    while (rows.size() < ScreenRows)
        rows << QString();
    return rows;
}

// The same, with rows given from the bottom row up to the `bottom` rows.
QStringList screenEndingWith(const QStringList &top, const QStringList &bottom)
{
    QStringList rows = top;
    while (rows.size() < ScreenRows - bottom.size())
        rows << QString();
    return rows + bottom;
}

QString line(int count, char c) { return QString(count, QLatin1Char(c)); }
QString numbered(int line) { return QStringLiteral("L%1").arg(line, 2, 10, QLatin1Char('0')); }
QStringList numberedRows(int first, int count)
{
    QStringList rows;
    for (int line = first; line < first + count; ++line)
        rows << numbered(line);
    return rows;
}

} // namespace

class TestScreenEditor : public QObject
{
    Q_OBJECT

private slots:
    void printedScreen_data()
    {
        QTest::addColumn<QByteArray>("bytes");     // `cursorMark` is printed behind them
        QTest::addColumn<QStringList>("screen");   // the rows the user sees
        QTest::addColumn<int>("scrolledRows");     // rows that left the screen at the top

        const QByteArray mark(1, cursorMark);
        QTest::newRow("capitals, digits and punctuation as themselves")
            << QByteArray("HELLO, C64! 1-8") << screenOf({ QStringLiteral("HELLO, C64! 1-8*") }) << 0;
        // Only printable codes take a cell; colour, reverse and character-set codes change the state.
        QTest::newRow("colour, reverse and character-set codes take no cell")
            << QByteArray("A") + code(0x05) + code(Petscii::ReverseOn) + code(Petscii::ReverseOff)
                   + code(Petscii::LowerCaseSet) + code(Petscii::UpperCaseSet) + "B"
            << screenOf({ QStringLiteral("AB*") }) << 0;
        // $E6B6: past column 39 a line of one row takes the next row as its second.
        QTest::newRow("a 41st character goes on in the next row")
            << times(41, 'A') << screenOf({ line(40, 'A'), QStringLiteral("A*") }) << 0;
        // $E891: RETURN goes below the whole logical line, which after 40 characters holds the empty row.
        QTest::newRow("RETURN after exactly 40 characters leaves an empty row")
            << times(40, 'X') + returns(1) << screenOf({ line(40, 'X'), QString(), QStringLiteral("*") }) << 0;
        // $E6F6: the 80th character fills the line's second row; the next line starts below it.
        QTest::newRow("80 characters fill a two-row line and the next line starts below")
            << times(80, 'X') << screenOf({ line(40, 'X'), line(40, 'X'), QStringLiteral("*") }) << 0;
        QTest::newRow("shifted RETURN starts a new line as RETURN does")
            << QByteArray("A") + code(Petscii::ShiftedReturn) << screenOf({ QStringLiteral("A"), QStringLiteral("*") }) << 0;
        // $E544: clear screen empties every row and puts the cursor home.
        QTest::newRow("clear screen in the middle starts a blank screen")
            << QByteArray("ABC") + returns(1) + "DEF" + code(Petscii::Clear) << screenOf({ QStringLiteral("*") }) << 0;
        QTest::newRow("home goes to the top left corner")
            << QByteArray("ABC") + returns(1) + "DEF" + code(Petscii::Home) << screenOf({ QStringLiteral("*BC"), QStringLiteral("DEF") }) << 0;
        // $E832 and $E701: cursor up on the top row and cursor left in the corner do nothing.
        QTest::newRow("cursor up and left in the top left corner stay there")
            << code(Petscii::CursorUp) + code(Petscii::CursorLeft) << screenOf({ QStringLiteral("*") }) << 0;
        // $E701: cursor left from column 0 goes to the last column of the row above.
        QTest::newRow("cursor left from column 0 goes to column 39 of the row above")
            << QByteArray("A") + returns(1) + code(Petscii::CursorLeft)
            << screenOf({ QStringLiteral("A") + line(38, ' ') + QLatin1Char(cursorMark) }) << 0;
        // $E7AD: cursor down keeps the column and scrolls at the bottom row.
        QTest::newRow("cursor down past the bottom row scrolls and keeps the column")
            << QByteArray("TOP") + times(ScreenRows, char(Petscii::CursorDown))
            << screenEndingWith({}, { QStringLiteral("   *") }) << 1;
        // $E8EA: the rows move up and the bottom row is cleared.
        QTest::newRow("a RETURN below the bottom row scrolls the screen up")
            << numberedLines(1, 26) + returns(1) << screenOf(numberedRows(3, 24) << QStringLiteral("*")) << 2;
        // Home is the top left corner of the screen as it stands, however far it scrolled.
        QTest::newRow("home after a scroll goes to the top row as it is now")
            << numberedLines(1, 26) + code(Petscii::Home) << screenOf(QStringList{ QStringLiteral("*02") } + numberedRows(3, 24)) << 1;
        // $E6CD: the 40th character on the bottom row takes the row below into the line, so the screen
        // scrolls at once, before anything is printed there.
        QTest::newRow("a 40-character line on the bottom row scrolls the screen at once")
            << numberedLines(1, 24) + returns(1) + times(40, 'Y')
            << screenOf(numberedRows(2, 23) << line(40, 'Y') << QStringLiteral("*")) << 1;
        // $E8EA scrolls again while the top row is the second of a logical line: a two-row line leaves the
        // screen whole, and the cursor stays on the row above the new empty bottom row.
        QTest::newRow("a two-row line at the top leaves the screen whole")
            << times(45, 'X') + returns(1) + numberedLines(3, 23) + returns(1)
            << screenEndingWith(numberedRows(3, 23) << QStringLiteral("*"), { QString() }) << 2;
        // $E792: cursor-right at the end of a line goes to the next line without taking that row into its
        // own, so the first row stays a line of one row and leaves the screen alone.
        QTest::newRow("cursor-right past column 39 starts the next row as a line of its own")
            << times(39, '-') + code(Petscii::CursorRight) + "Y" + returns(24)
            << screenEndingWith({ QStringLiteral("Y") }, { QStringLiteral("*") }) << 1;
        // $E6DE: the row after the one that a line grows into starts a line of its own, even where it was
        // the second row of a line: RETURN from the grown line stops there.
        QTest::newRow("a line growing into the first row of a two-row line splits that line")
            << returns(1) + times(45, 'B') + code(Petscii::Home) + times(41, 'A') + returns(1)
            << screenOf({ line(40, 'A'), QStringLiteral("A") + line(39, 'B'), QStringLiteral("*BBBB") }) << 0;
    }

    void printedScreen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, screen);
        QFETCH(int, scrolledRows);
        const Printed printed(bytes + cursorMark);
        QCOMPARE(printed.rows(), screen);
        QCOMPARE(printed.editor.scrolledRows(), scrolledRows);
        QCOMPARE(printed.editor.rowsTaken() > ScreenRows, scrolledRows > 0);
    }

    void screenCodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("codes");   // of the first cells of the top row

        // $E716 and $E7D4: the PETSCII halves as the screen codes of the upper-case set.
        QTest::newRow("@, A-Z, [ and digits") << QByteArray("@AZ[09") << QByteArray("\x00\x01\x1A\x1B\x30\x39", 6);
        QTest::newRow("a-z are the graphics $41-$5A") << QByteArray("az") << QByteArray("\x41\x5A");
        QTest::newRow("shifted letters $C1-$DA are the same graphics") << QByteArray("\xC1\xDA") << QByteArray("\x41\x5A");
        QTest::newRow("$A0-$BF are $60-$7F, $FF is pi") << QByteArray("\xA0\xBF\xFF") << QByteArray("\x60\x7F\x5E");
        // $E693: reverse mode sets bit 7 of what it prints; RETURN ($E891) ends it, shifted RETURN too.
        QTest::newRow("reverse on prints reversed characters until reverse off")
            << code(Petscii::ReverseOn) + "AB" + code(Petscii::ReverseOff) + "C" << QByteArray("\x81\x82\x03");
        QTest::newRow("RETURN ends reverse mode")
            << code(Petscii::ReverseOn) + "A" + returns(1) + code(Petscii::CursorUp) + code(Petscii::CursorRight) + "B"
            << QByteArray("\x81\x02");
        QTest::newRow("shifted RETURN ends reverse mode")
            << code(Petscii::ReverseOn) + "A" + code(Petscii::ShiftedReturn) + code(Petscii::CursorUp)
                   + code(Petscii::CursorRight) + "B"
            << QByteArray("\x81\x02");
        QTest::newRow("clear screen keeps reverse mode") << code(Petscii::ReverseOn) + "A" + code(Petscii::Clear) + "B"
                                                         << QByteArray("\x82");
    }

    void screenCodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, codes);
        const Printed printed(bytes);
        QByteArray shown;
        for (int cell = 0; cell < codes.size(); ++cell)
            shown += char(printed.memory.screenCode(cell));
        QCOMPARE(shown.toHex(' '), codes.toHex(' '));
    }

    // Every character takes the cursor colour at $0286 that the colour codes set ($E8CB); cleared and
    // scrolled-in cells take it too.
    void coloursComeFromTheCursorColour()
    {
        const Printed printed(QByteArray("A") + code(0x1C) + "B" + returns(25) + code(0x05) + code(Petscii::Clear));
        QCOMPARE(int(printed.memory.cursorColour()), 1);
        for (int cell = 0; cell < ScreenCells; ++cell)
            QCOMPARE(int(printed.memory.colour(cell)), 1);

        const Printed red(QByteArray("A") + code(0x1C) + "B" + returns(24));
        QCOMPARE(int(red.memory.colour(0)), int(lightBlue));
        QCOMPARE(int(red.memory.colour(1)), 2);
        QCOMPARE(int(red.memory.colour(ScreenCells - 1)), int(lightBlue));
        const Printed scrolled(QByteArray("A") + code(0x1C) + returns(25));
        QCOMPARE(int(scrolled.memory.colour(ScreenCells - 1)), 2);
    }

    // $EC44: 0x0E switches the VIC to the lower-case set (bit 1 of $D018), 0x8E back.
    void characterSetCodes()
    {
        QVERIFY(!Printed("A").editor.lowerCaseSet());
        QVERIFY(Printed(code(Petscii::LowerCaseSet) + "a").editor.lowerCaseSet());
        QVERIFY(!Printed(code(Petscii::LowerCaseSet) + code(Petscii::UpperCaseSet)).editor.lowerCaseSet());
    }
};

QTEST_APPLESS_MAIN(TestScreenEditor)
#include "tst_screeneditor.moc"
