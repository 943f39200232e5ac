#include "cli/settingsfile.h"

#include "check/clitext.h"
#include "check/printabletext.h"
#include "check/settingvalues.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "core/c64/petscii.h"
#include "core/menuos/menuimage.h"

#include <QStringList>

namespace {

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

[[noreturn]] void badLine(const QString &fileName, int lineNumber, const QString &problem)
{
    fail(QStringLiteral("%1:%2: %3").arg(fileName).arg(lineNumber).arg(problem));
}

QString colourListHelp()
{
    QStringList colours;
    for (int colour = 0; colour < C64ColourCount; ++colour)
        colours << QStringLiteral("%1 %2").arg(colour).arg(colourName(colour));
    return wrapped(cliText("Colours: %1.").arg(colours.join(QStringLiteral(", ")))) + u'\n';
}

} // namespace

QString settingsFileHelp()
{
    return cliText(
        "Settings file (printed by `import`, read by --settings FILE): UTF-8, one name=value a line,\n"
        "'#' starts a comment line, blank lines are ignored:\n"
        "  os=vardo2.8           lumo, vardo2.8 or vardo2.16\n"
        "  border=0              0 to 15, a colour name, or none (stored as 0xFF);\n"
        "                        16 to 255: a byte that names no colour, stored as it is\n"
        "  screen=8\n"
        "  text-colour=7\n"
        "  key.0=0x31            one line per bank 0 to F, code decimal or 0x hex\n"
        "  text=LINE 1\\nLINE 2   everything after '=': \\n a line break (0x0D), \\\\ a backslash,\n"
        "                        \\xHH the byte HH; any other character its Latin-1 code\n"
        "Values are taken as they stand: no blanks around numbers.\n"
        "Options on the command line override the file.\n")
        + colourListHelp();
}

QString escapeTextBytes(const QByteArray &bytes)
{
    // Spaces at the end of a line are easily lost in an editor: they are written as escapes.
    qsizetype trailingSpaces = 0;
    while (trailingSpaces < bytes.size() && bytes[bytes.size() - 1 - trailingSpaces] == ' ')
        ++trailingSpaces;
    QString line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 byte = quint8(bytes[i]);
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

std::optional<QByteArray> unescapeTextBytes(const QString &line)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'\\') {
            // As the window stores a character: its Latin-1 code, 0x00 above U+00FF.
            bytes += char(typedPetscii(line[i].unicode()));
            continue;
        }
        const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
        if (next == u'\\') {
            bytes += '\\';
            ++i;
        } else if (next == u'n') {
            bytes += char(Petscii::Return);
            ++i;
        } else if (next == u'x') {
            const QStringView digits = QStringView(line).mid(i + 2, 2);
            const std::optional<int> code = digits.size() == 2 ? parseHexDigits(digits) : std::nullopt;
            if (!code)
                return std::nullopt;
            bytes += char(*code);
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

SettingsInput parseSettingsFile(const QString &content, const QString &fileName)
{
    SettingsInput input;
    input.source = cliText("in %1").arg(fileName);
    const QStringList lines = content.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNumber = n + 1;
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            badLine(fileName, lineNumber, cliText("expected name=value, found \"%1\"").arg(line));
        const QString name = line.left(equals).trimmed();
        // The value is taken as it stands: a blank or a NUL after a number is an error, not ignored.
        const QString rawValue = line.mid(equals + 1);
        const QString &value = rawValue;
        const auto badValue = [&]() {
            badLine(fileName, lineNumber, cliText("bad value \"%1\" for %2").arg(value, name));
        };
        const auto noteMenuSetting = [&]() {
            if (input.firstMenuSetting.isEmpty())
                input.firstMenuSetting = name;
        };

        if (name == QLatin1String(osName)) {
            input.variant = parseOsVariant(value);
            if (!input.variant)
                badValue();
        } else if (name == QLatin1String(borderName) || name == QLatin1String(screenName)
                   || name == QLatin1String(textColourName)) {
            const std::optional<int> colour = parseColour(value, 0xFF);
            if (!colour)
                badValue();
            (name == QLatin1String(borderName) ? input.borderColour
             : name == QLatin1String(screenName) ? input.backgroundColour
                                                  : input.textColour) = colour;
            noteMenuSetting();
        } else if (name.startsWith(QLatin1String(keyPrefix))) {
            const std::optional<int> bank = parseBankDigit(name.mid(qsizetype(sizeof keyPrefix) - 1));
            if (!bank)
                badLine(fileName, lineNumber, cliText("unknown bank in \"%1\" (banks are 0 to F)").arg(name));
            input.keys[*bank] = parseKeyCode(value);
            if (!input.keys[*bank])
                badValue();
            noteMenuSetting();
        } else if (name == QLatin1String(textName)) {
            input.text = unescapeTextBytes(rawValue);
            if (!input.text)
                badLine(fileName, lineNumber, cliText("bad escape in the text (\\n, \\\\ and \\xHH are known)"));
            noteMenuSetting();
        } else {
            badLine(fileName, lineNumber, cliText("unknown setting \"%1\"").arg(name));
        }
    }
    return input;
}

QString formatSettingsFile(const CartridgeSettings &settings, const QString &comment)
{
    const OsImageLayout &layout = settings.layout();
    const MenuSettings &menu = settings.menu;
    QString file;
    for (const QString &line : comment.split(u'\n'))
        file += QStringLiteral("# ") + line + u'\n';
    file += QLatin1String(osName) + u'=' + osVariantWord(settings.variant) + u'\n';
    if (!layout.hasMenu())
        return file;
    file += QStringLiteral("# border %1, screen %2, text %3\n")
                .arg(colourName(menu.borderColour), colourName(menu.backgroundColour), colourName(menu.textColour));
    file += QLatin1String(borderName) + u'=' + colourWord(menu.borderColour) + u'\n';
    file += QLatin1String(screenName) + u'=' + colourWord(menu.backgroundColour) + u'\n';
    file += QLatin1String(textColourName) + u'=' + colourWord(menu.textColour) + u'\n';
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (layout.keyOffsets[bank] != NoOffset)
            file += QLatin1String(keyPrefix) + bankDigit(bank) + u'=' + keyCodeWord(menu.keys[bank]) + u'\n';
    }
    const QByteArray text = menu.textBytes ? *menu.textBytes : encodeMenuText(menu.text, int(menu.text.size()));
    file += QLatin1String(textName) + u'=' + escapeTextBytes(text) + u'\n';
    return file;
}
