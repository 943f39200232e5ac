#include "core/cartridge/cartridgefindings.h"

#include "core/menuos/menuimage.h"

#include <QSet>

namespace {

// The C64's text screen, on which the menu prints its text from the top left corner (the screen editor's
// set-up has just cleared it).
constexpr int ScreenColumns = 40;
constexpr int ScreenRows = 25;
constexpr char CarriageReturn = 0x0D;
constexpr char DoubleQuote = '"';

Finding textFinding(FindingKind kind, const QString &sentence)
{
    return { kind, FindingWeight::Problem, {}, {}, sentence };
}

// "2" or "2, 5": 1-based line numbers.
QString lineList(const QList<int> &lines)
{
    QStringList words;
    for (int line : lines)
        words << QString::number(line);
    return words.join(QStringLiteral(", "));
}

// What the printed bytes do on the C64's screen, as the KERNAL's screen editor (CHROUT) shows them: only
// printable codes and cursor-right take a column; colour, reverse and character-set codes take none; the
// cursor codes move it. Past column 39 a one-row logical line grows into the next row, and RETURN moves
// below the whole logical line, so a line of exactly 40 characters leaves an empty row.
struct PrintedScreen {
    int rowsTaken = 1;                  // rows from the top of the screen (or the last clear screen) down
    QList<int> wrappingLines;           // 1-based lines of the user's text that run past column 39
    QList<int> lowerCaseGraphicsLines;  // lines whose a-z are printed while the upper-case set shows
    QList<int> otherCharacterLines;     // lines with other characters that PETSCII shows otherwise
    QString otherCharacters;            // those characters, each once, in the order they come
};

// Characters that the editor shows as themselves but PETSCII's upper-case set does not: 0x5C is the
// pound sign, 0x5E and 0x5F are arrows, 0x60 and 0x7B-0x7F are graphics, and so is every code from 0xA1
// up (0xA0 is the shifted space, which looks like a space).
bool showsOtherwise(quint8 code)
{
    return code == 0x5C || code == 0x5E || code == 0x5F || code == 0x60 || (code >= 0x7B && code <= 0x7F)
        || code >= 0xA1;
}

PrintedScreen printedScreen(const QByteArray &printed, const QString &typed)
{
    enum : char {
        LowerCaseSet = 0x0E,
        CursorDown = 0x11,
        Home = 0x13,
        CursorRight = 0x1D,
        UpperCaseSet = char(0x8E),
        ShiftedReturn = char(0x8D),
        CursorUp = char(0x91),
        Clear = char(0x93),
        CursorLeft = char(0x9D),
    };
    PrintedScreen screen;
    // Rows are counted from the top of the screen as it was after the last clear; `top` is the first row
    // still on screen once it has scrolled.
    int row = 0, column = 0, top = 0, lowestRow = 0;
    QSet<int> continuationRows;  // rows that are the second half of a logical line
    bool upperCaseSet = true;    // the C64 starts with its upper-case character set
    int line = 1;                // the user's line that the byte belongs to
    int wrappedLine = 0;         // the user's line whose characters reached past column 39, if any

    const auto toRow = [&](int next) {
        row = next;
        top = std::max(top, row - (ScreenRows - 1));
        lowestRow = std::max(lowestRow, row);
    };
    const auto startRow = [&](int next, bool continuation) {
        column = 0;
        toRow(next);
        if (continuation)
            continuationRows.insert(row);
        else
            continuationRows.remove(row);
    };
    const auto advance = [&](bool typedByUser) {
        if (++column < ScreenColumns)
            return;
        startRow(row + 1, !continuationRows.contains(row));
        if (typedByUser)
            wrappedLine = line;
    };
    const auto addOnce = [](QList<int> &lines, int line) {
        if (lines.isEmpty() || lines.last() != line)
            lines << line;
    };

    for (qsizetype i = 0; i < printed.size(); ++i) {
        const char byte = printed[i];
        const quint8 code = quint8(byte);
        const bool typedByUser = i < typed.size();
        const bool controlCode = code < 0x20 || (code >= 0x80 && code < 0xA0);
        if (!controlCode) {
            if (typedByUser && wrappedLine == line)
                addOnce(screen.wrappingLines, line);
            if (typedByUser && upperCaseSet && code >= 'a' && code <= 'z')
                addOnce(screen.lowerCaseGraphicsLines, line);
            if (typedByUser && upperCaseSet && showsOtherwise(code)) {
                addOnce(screen.otherCharacterLines, line);
                if (!screen.otherCharacters.contains(typed[i]))
                    screen.otherCharacters += typed[i];
            }
            advance(typedByUser);
            continue;
        }
        switch (byte) {
        case CarriageReturn:
        case ShiftedReturn: {
            int last = row;
            while (continuationRows.contains(last + 1))
                ++last;
            startRow(last + 1, false);
            wrappedLine = 0;
            break;
        }
        case CursorRight: advance(typedByUser); break;
        case CursorDown: toRow(row + 1); break;
        case CursorUp: row = std::max(top, row - 1); break;
        case CursorLeft:
            if (column > 0)
                --column;
            else if (row > top) {
                --row;
                column = ScreenColumns - 1;
            }
            break;
        case Home:
            row = top;
            column = 0;
            break;
        case Clear:
            // What was printed before is gone; the screen starts afresh.
            row = column = top = lowestRow = 0;
            continuationRows.clear();
            wrappedLine = 0;
            break;
        case LowerCaseSet: upperCaseSet = false; break;
        case UpperCaseSet: upperCaseSet = true; break;
        default: break;  // colours, reverse: no column
        }
        if (typedByUser && typed[i] == u'\n')
            ++line;
    }
    screen.rowsTaken = lowestRow + 1;
    return screen;
}

} // namespace

Findings menuTextFindings(OsVariant variant, const QString &text)
{
    const OsImageLayout &layout = osImageLayout(variant);
    Findings findings;
    if (!layout.hasMenu())
        return findings;

    const int room = layout.textRoom;
    const QString kept = text.left(room);
    const QByteArray area = encodeMenuText(text, room);
    // BASIC's string output at $AB1E takes the string up to the first 0x00 or double quote.
    qsizetype end = 0;
    while (end < area.size() && area[end] != '\0' && area[end] != DoubleQuote)
        ++end;
    if (end < area.size()) {
        const int line = int(kept.left(end).count(u'\n')) + 1;
        if (area[end] == DoubleQuote)
            findings << textFinding(FindingKind::TextEndsAtQuote,
                                    CartridgeFindings::tr("The menu ends at the double quote in line %1: BASIC's "
                                                          "string output stops there").arg(line));
        else if (kept[end] == QChar(0))
            findings << textFinding(FindingKind::TextEndsAtZero,
                                    CartridgeFindings::tr("The menu ends at the 0x00 character in line %1: the C64 "
                                                          "prints the text only up to it").arg(line));
        else
            findings << textFinding(FindingKind::TextEndsAtZero,
                                    CartridgeFindings::tr("The menu ends at the character \"%1\" in line %2: the menu "
                                                          "stores characters above U+00FF as 0x00, which ends the text")
                                        .arg(kept.mid(end, kept[end].isHighSurrogate() ? 2 : 1))
                                        .arg(line));
    }
    if (text.size() > room)
        findings << textFinding(FindingKind::TextCut,
                                CartridgeFindings::tr("The menu text is cut after %1 characters, all that the menu has "
                                                      "room for: the last %2 are lost")
                                    .arg(room)
                                    .arg(text.size() - room));

    // Only what the C64 prints counts from here on; the spaces that fill the text area behind the user's
    // text are printed too.
    const PrintedScreen screen = printedScreen(area.left(end), kept.left(end));
    const QList<int> &lowerCaseLines = screen.lowerCaseGraphicsLines;
    const QList<int> &longLines = screen.wrappingLines;
    if (!lowerCaseLines.isEmpty())
        findings << textFinding(FindingKind::TextHasLowerCase,
                                (lowerCaseLines.size() == 1
                                     ? CartridgeFindings::tr("Line %1 has lower-case letters, which the C64 shows as "
                                                             "graphics characters")
                                     : CartridgeFindings::tr("Lines %1 have lower-case letters, which the C64 shows as "
                                                             "graphics characters"))
                                    .arg(lineList(lowerCaseLines)));
    if (!screen.otherCharacterLines.isEmpty()) {
        QStringList shown;
        for (QChar c : screen.otherCharacters)
            shown << QStringLiteral("\"%1\"").arg(c);
        findings << textFinding(FindingKind::TextShowsOtherwise,
                                (screen.otherCharacterLines.size() == 1
                                     ? CartridgeFindings::tr("Line %1 has characters that the C64 shows otherwise: %2")
                                     : CartridgeFindings::tr("Lines %1 have characters that the C64 shows "
                                                             "otherwise: %2"))
                                    .arg(lineList(screen.otherCharacterLines), shown.join(QStringLiteral(", "))));
    }
    if (!longLines.isEmpty())
        findings << textFinding(FindingKind::TextLineWraps,
                                (longLines.size() == 1
                                     ? CartridgeFindings::tr("Line %1 is longer than 40 characters and wraps on the "
                                                             "C64 screen")
                                     : CartridgeFindings::tr("Lines %1 are longer than 40 characters and wrap on the "
                                                             "C64 screen"))
                                    .arg(lineList(longLines)));

    const int rows = screen.rowsTaken;
    if (rows > ScreenRows)
        findings << textFinding(FindingKind::TextScrolls,
                                CartridgeFindings::tr("The menu text takes %1 rows of the C64 screen, which has 25: "
                                                      "the screen scrolls and its first %2 rows are lost (the spaces "
                                                      "that fill the rest of the text area count too)")
                                    .arg(rows).arg(rows - ScreenRows));
    return findings;
}
