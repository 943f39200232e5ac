#include "cartridge/cartridgefindings.h"

#include "menuos/menuimage.h"

#include <QCoreApplication>

namespace {

// The C64's text screen, on which the menu prints its text from the top left corner (the screen editor's
// set-up has just cleared it).
constexpr int ScreenColumns = 40;
constexpr int ScreenRows = 25;
constexpr char CarriageReturn = 0x0D;
constexpr char DoubleQuote = '"';

QString findingText(const char *text)
{
    return QCoreApplication::translate("CartridgeFindings", text);
}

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

// The rows the printed bytes reach. The screen editor moves to the next row after the 40th column, and
// a RETURN after that moves one row further, so a line of exactly 40 characters leaves an empty row.
int lastRowReached(const QByteArray &printed)
{
    int row = 0;
    int column = 0;
    int lastRow = 0;
    for (char byte : printed) {
        if (byte == CarriageReturn) {
            ++row;
            column = 0;
        } else if (++column == ScreenColumns) {
            ++row;
            column = 0;
        }
        lastRow = std::max(lastRow, row);
    }
    return lastRow;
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
                                    findingText("The menu ends at the double quote in line %1: BASIC's string "
                                                "output stops there").arg(line));
        else if (kept[end] == QChar(0))
            findings << textFinding(FindingKind::TextEndsAtZero,
                                    findingText("The menu ends at the 0x00 character in line %1: the C64 prints "
                                                "the text only up to it").arg(line));
        else
            findings << textFinding(FindingKind::TextEndsAtZero,
                                    findingText("The menu ends at the character \"%1\" in line %2: the menu stores "
                                                "characters above U+00FF as 0x00, which ends the text")
                                        .arg(kept.mid(end, kept[end].isHighSurrogate() ? 2 : 1))
                                        .arg(line));
    }
    if (text.size() > room)
        findings << textFinding(FindingKind::TextCut,
                                findingText("The menu text is cut after %1 characters, all that the menu has room "
                                            "for: the last %2 are lost").arg(room).arg(text.size() - room));

    // Only what the C64 prints counts from here on.
    const QStringList lines = kept.left(end).split(u'\n');
    QList<int> lowerCaseLines;
    QList<int> longLines;
    for (int index = 0; index < lines.size(); ++index) {
        const QString &line = lines[index];
        // The C64 starts with its upper-case character set, where the codes 0x61-0x7A are graphics.
        if (std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
            lowerCaseLines << index + 1;
        if (line.size() > ScreenColumns)
            longLines << index + 1;
    }
    if (!lowerCaseLines.isEmpty())
        findings << textFinding(FindingKind::TextHasLowerCase,
                                (lowerCaseLines.size() == 1
                                     ? findingText("Line %1 has lower-case letters, which the C64 shows as graphics "
                                                   "characters")
                                     : findingText("Lines %1 have lower-case letters, which the C64 shows as "
                                                   "graphics characters"))
                                    .arg(lineList(lowerCaseLines)));
    if (!longLines.isEmpty())
        findings << textFinding(FindingKind::TextLineWraps,
                                (longLines.size() == 1
                                     ? findingText("Line %1 is longer than 40 characters and wraps on the C64 screen")
                                     : findingText("Lines %1 are longer than 40 characters and wrap on the C64 screen"))
                                    .arg(lineList(longLines)));

    // The spaces that fill the text area behind the user's text are printed too.
    const int rows = lastRowReached(area.left(end)) + 1;
    if (rows > ScreenRows)
        findings << textFinding(FindingKind::TextScrolls,
                                findingText("The menu text takes %1 rows of the C64 screen, which has 25: the "
                                            "screen scrolls and its first %2 rows are lost (the spaces that fill "
                                            "the rest of the text area count too)")
                                    .arg(rows).arg(rows - ScreenRows));
    return findings;
}
