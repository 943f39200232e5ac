/*
 * Turns the text of a settings file into numbered name and value pairs, takes such pairs into a
 * SettingsInput, and writes a menu back out in the same form. keyedLines comes first and stops at
 * the first line without '='; each pair can then go to readSettingLine, which answers false for a
 * name that is not a menu setting, so that a caller can try names of its own. Values pass through
 * the parsers of settingvalues, the text through the escape pair at the end. Nothing is kept
 * between calls: results and problems travel in return values and reference arguments.
 */
#include "core/project/settingslines.h"

#include "core/c64/petscii.h"
#include "core/clitext.h"
#include "core/hextext.h"
#include "core/menuos/menukeys.h"
#include "core/project/settingvalues.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Reading and writing share these names, so a line from settingsLines is found again by
// readSettingLine.
constexpr char osName[] = "os";
constexpr char borderName[] = "border";
constexpr char screenName[] = "screen";
constexpr char textColourName[] = "text-colour";
constexpr char keyPrefix[] = "key.";
constexpr char textName[] = "text";

// Bytes that a text editor, the shell or a UTF-8 decoder would turn or hide: control codes, DEL and
// everything above 0x7F, so that the file stays ASCII and says each byte as it is.
bool needsEscape(quint8 byte)
{
    return byte < 0x20 || byte >= 0x7F;
}

} // namespace

QString lineError(const QString &fileName, int lineNumber, const QString &problem)
{
    return QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNumber).arg(problem);
}

KeyedLines keyedLines(const QString &content, const QString &fileName)
{
    KeyedLines keyed;
    // A text ending in a line break yields one empty last item, which the blank test below drops.
    const QStringList lines = content.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Skipped lines still advance n, so the numbers in errors match those an editor shows.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            keyed.error = lineError(fileName, n + 1,
                                    cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "expected name=value, found \"%1\"")).arg(line));
            return keyed;
        }
        // Only the name is trimmed, and only the first '=' splits: "text=a=b" has the value "a=b",
        // and "border= 3" keeps its blank, which parseNumber then refuses.
        keyed.lines << KeyedLine{ n + 1, line.left(equals).trimmed(), line.mid(equals + 1) };
    }
    return keyed;
}

// True means that the name was recognised, not that the value was good: the caller has to look at
// `problem` as well, which is left untouched on success and so should start empty. A bad value
// also clears what an earlier line had set in that field, and a repeated good one replaces it.
bool readSettingLine(const KeyedLine &line, const QString &fileName, SettingsInput &input, QString &problem)
{
    const QString &name = line.name;
    const QString &value = line.value;
    const auto badValue = [&] {
        problem = lineError(fileName, line.number,
                            cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "bad value \"%1\" for %2")).arg(value, name));
    };
    // Called for colours, keys and text but not for os, and for a bad value too.
    const auto noteMenuSetting = [&] {
        if (input.firstMenuSetting.isEmpty())
            input.firstMenuSetting = name;
    };

    if (name == QLatin1String(osName)) {
        input.variant = parseOsVariant(value);
        if (!input.variant)
            badValue();
    } else if (name == QLatin1String(borderName) || name == QLatin1String(screenName)
               || name == QLatin1String(textColourName)) {
        // Numbers past the palette are taken up to 255, so "200" is stored as 200 while "256" is a
        // bad value. The conditional below picks the field that receives the result.
        const std::optional<int> colour = parseColour(value, 0xFF);
        if (!colour)
            badValue();
        (name == QLatin1String(borderName) ? input.borderColour
         : name == QLatin1String(screenName) ? input.backgroundColour
                                              : input.textColour) = colour;
        noteMenuSetting();
    } else if (name.startsWith(QLatin1String(keyPrefix))) {
        // sizeof counts the closing NUL of the array, hence the minus 1: "key.A" leaves "A", bank
        // 10. Were keyPrefix a pointer, the length would be wrong.
        const std::optional<int> bank = parseBankDigit(name.mid(qsizetype(sizeof keyPrefix) - 1));
        if (!bank) {
            problem = lineError(fileName, line.number,
                                cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "unknown bank in \"%1\" (banks are 0 to F)")).arg(name));
            // Still true, since the name belongs to the keys; false would make it look like a name
            // unknown here.
            return true;
        }
        input.keys[*bank] = parseKeyCode(value);
        if (!input.keys[*bank])
            badValue();
        noteMenuSetting();
    } else if (name == QLatin1String(textName)) {
        input.text = unescapeTextBytes(value);
        if (!input.text)
            problem = lineError(fileName, line.number,
                                cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "bad escape in the text (\\n, \\\\ and \\xHH are known)")));
        noteMenuSetting();
    } else {
        return false;
    }
    return true;
}

QString settingsLines(OsVariant variant, const MenuSettings &menu)
{
    const OsImageLayout &layout = osImageLayout(variant);
    QString file = QLatin1String(osName) + u'=' + osVariantWord(variant) + u'\n';
    if (!layout.hasMenu())
        return file;
    // keyedLines skips this line, so it may hold translated names; the values that count are in
    // the lines below.
    file += QStringLiteral("# border %1, screen %2, text %3\n")
                .arg(colourName(menu.borderColour), colourName(menu.backgroundColour), colourName(menu.textColour));
    file += QLatin1String(borderName) + u'=' + colourWord(menu.borderColour) + u'\n';
    file += QLatin1String(screenName) + u'=' + colourWord(menu.backgroundColour) + u'\n';
    file += QLatin1String(textColourName) + u'=' + colourWord(menu.textColour) + u'\n';
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] != NoOffset)
            file += QLatin1String(keyPrefix) + bankDigit(bank) + u'=' + keyCodeWord(menu.keys[bank]) + u'\n';
    }
    // The stored bytes win over the text where both are there, so that bytes go out exactly as
    // they are held.
    const QByteArray text = menu.textBytes ? *menu.textBytes : encodeMenuText(menu.text, int(menu.text.size()));
    file += QLatin1String(textName) + u'=' + escapeTextBytes(text) + u'\n';
    return file;
}

QString escapeTextBytes(const QByteArray &bytes)
{
    // Spaces at the end of a line are easily lost in an editor: they are written as escapes.
    qsizetype trailingSpaces = 0;
    // For a text of spaces alone the size test ends the loop, and every one of them is escaped.
    while (trailingSpaces < bytes.size() && bytes[bytes.size() - 1 - trailingSpaces] == ' ')
        ++trailingSpaces;
    QString line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 byte = quint8(bytes[i]);
        // The order matters: Return is a control code as well, and would become a hex escape if
        // needsEscape were asked first.
        if (byte == '\\')
            line += QStringLiteral("\\\\");
        else if (byte == Petscii::Return)
            line += QStringLiteral("\\n");
        else if (needsEscape(byte) || i >= bytes.size() - trailingSpaces)
            line += hexEscape(byte);
        else
            line += QLatin1Char(char(byte));
    }
    return line;
}

// An empty line gives an empty array, not nullopt, so "text=" counts as a given text.
std::optional<QByteArray> unescapeTextBytes(const QString &line)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'\\') {
            // As the window stores a character: its Latin-1 code, 0x00 above U+00FF.
            bytes += char(typedPetscii(line[i].unicode()));
            continue;
        }
        // A backslash at the very end yields a null QChar, which matches no escape and ends in
        // nullopt.
        const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
        if (next == u'\\') {
            bytes += '\\';
            ++i;
        } else if (next == u'n') {
            bytes += char(Petscii::Return);
            ++i;
        } else if (next == u'x') {
            // Exactly two digits are read, and a shorter rest is refused: "\x41B" is the byte 0x41
            // followed by the letter B.
            const QStringView digits = QStringView(line).mid(i + 2, 2);
            const std::optional<int> code = digits.size() == 2 ? parseHexDigits(digits) : std::nullopt;
            if (!code)
                return std::nullopt;
            bytes += char(*code);
            // Three characters here and one from the loop pass the whole four-character escape.
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}
