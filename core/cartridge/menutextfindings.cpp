#include "core/cartridge/cartridgefindings.h"

#include "core/c64/charactersets.h"
#include "core/c64/screeneditor.h"
#include "core/menuos/menuimage.h"


namespace {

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

// What the printed text does on the C64's screen, as the screen editor shows it.
struct PrintedScreen {
    int rowsTaken = 1;                  // rows from the top of the screen (or the last clear screen) down
    QList<int> wrappingLines;           // 1-based lines of the user's text that run past column 39
    QList<int> lowerCaseGraphicsLines;  // lines whose a-z are printed while the upper-case set shows
    QList<int> otherCharacterLines;     // lines with other characters that PETSCII shows otherwise
    QString otherCharacters;            // those characters, each once, in the order they come
};

// The menu prints on the screen that the KERNAL's set-up has just cleared, from the top left corner.
// `typed` holds the user's characters of the first bytes of `printed`; the fill behind them is printed
// too.
PrintedScreen printedScreen(const QByteArray &printed, const QString &typed)
{
    PlainScreenMemory memory;
    ScreenEditor editor(memory);
    editor.clear();
    PrintedScreen screen;
    int line = 1;         // the user's line that the byte belongs to
    int wrappedLine = 0;  // the user's line whose characters ran past column 39, if any

    const auto addOnce = [](QList<int> &lines, int line) {
        if (lines.isEmpty() || lines.last() != line)
            lines << line;
    };

    for (qsizetype i = 0; i < printed.size(); ++i) {
        const quint8 code = quint8(printed[i]);
        const bool typedByUser = i < typed.size();
        const bool upperCaseSet = !editor.lowerCaseSet();
        const PrintedByte shown = editor.print(code);
        if (typedByUser && shown.tookCell) {
            if (wrappedLine == line)
                addOnce(screen.wrappingLines, line);
            const TypedLook look = upperCaseSet ? upperCaseSetLook(code) : TypedLook::AsTyped;
            if (look == TypedLook::LowerCaseGraphic)
                addOnce(screen.lowerCaseGraphicsLines, line);
            if (look == TypedLook::Otherwise) {
                addOnce(screen.otherCharacterLines, line);
                if (!screen.otherCharacters.contains(typed[i]))
                    screen.otherCharacters += typed[i];
            }
        }
        if (shown.startedLine)
            wrappedLine = 0;
        if (typedByUser && shown.ranPastRowEnd)
            wrappedLine = line;
        if (typedByUser && typed[i] == u'\n')
            ++line;
    }
    screen.rowsTaken = editor.rowsTaken();
    return screen;
}

} // namespace

Findings menuTextFindings(OsVariant variant, const QString &text)
{
    const OsImageLayout &layout = osImageLayout(variant);
    Findings findings;
    if (!layout.hasMenu())
        return findings;
    if (text.isEmpty()) {
        findings << Finding{ FindingKind::TextEmpty, FindingWeight::Note, {}, {},
                             CartridgeFindings::tr("The menu text is empty: the C64 shows a blank screen, with "
                                                   "nothing that says which key starts what") };
        return findings;
    }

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
        else  // an emoji is a pair of UTF-16 units, taken whole even where the room ends between them
            findings << textFinding(FindingKind::TextEndsAtZero,
                                    CartridgeFindings::tr("The menu ends at the character \"%1\" in line %2: the menu "
                                                          "stores characters above U+00FF as 0x00, which ends the text")
                                        .arg(text.mid(end, kept[end].isHighSurrogate() ? 2 : 1))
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
