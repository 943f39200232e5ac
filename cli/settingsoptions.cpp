/*
 * Defines the settings options for the command line parser and turns what was given into
 * SettingsInput sources. A command first adds the options, then parses, then calls one of the
 * reading functions, which look options up by the same name constants. Settings files come first
 * in the list of sources and the command line last, so that resolveSettings() lets the options
 * win. Bad values end in a usage error that names the option.
 */
#include "cli/settingsoptions.h"

#include "cli/clifailure.h"
#include "cli/inputfiles.h"
#include "cli/settingsfile.h"
#include "core/clitext.h"
#include "core/menuos/menuimage.h"
#include "core/project/settingvalues.h"

namespace {

// Without the leading dashes, as QCommandLineParser wants them; optionName() adds these for
// messages.
constexpr char osOption[] = "os";
constexpr char textOption[] = "text";
constexpr char borderOption[] = "border";
constexpr char screenOption[] = "screen";
constexpr char textColourOption[] = "text-colour";
constexpr char keyOption[] = "key";
constexpr char settingsOption[] = "settings";

QString optionName(const char *name)
{
    return QStringLiteral("--") + QLatin1String(name);
}

// Does not return, so callers may dereference the optional they have just tested.
[[noreturn]] void badOptionValue(const char *name, const QString &value, const QString &expected)
{
    failUsage(cliText("bad value \"%1\" for %2 (expected %3)").arg(value, optionName(name), expected));
}

// Empty when the option was not given, which leaves the setting to other sources. Where it was
// given, the option is also recorded as the first menu setting, unless another one already is;
// resolveSettings() needs that name to refuse menu settings with Lumo.
std::optional<int> colourOption(const QCommandLineParser &parser, const char *name, SettingsInput &input)
{
    if (!parser.isSet(QLatin1String(name)))
        return std::nullopt;
    const QString value = parser.value(QLatin1String(name));
    const std::optional<int> colour = parseColour(value);
    if (!colour)
        badOptionValue(name, value, cliText("0 to 15 or a colour name"));
    if (input.firstMenuSetting.isEmpty())
        input.firstMenuSetting = optionName(name);
    return colour;
}

// Collects the options in a fixed order, colours, keys, then text, whatever their order on the
// command line. So `--text FILE --border 1` records --border as the first menu setting. --os is
// not recorded, as it is valid without a menu.
SettingsInput commandLineSettings(const QCommandLineParser &parser)
{
    SettingsInput input;
    input.source = cliText("on the command line");
    if (parser.isSet(QLatin1String(osOption))) {
        const QString value = parser.value(QLatin1String(osOption));
        input.variant = parseOsVariant(value);
        if (!input.variant)
            badOptionValue(osOption, value, osVariantWords());
    }
    input.borderColour = colourOption(parser, borderOption, input);
    input.backgroundColour = colourOption(parser, screenOption, input);
    input.textColour = colourOption(parser, textColourOption, input);
    for (const QString &value : parser.values(QLatin1String(keyOption))) {
        // A value that cannot be split leaves bank and code empty too, so the one test below
        // covers a bad form, a bad bank and a bad code. "A=0x31" gives bank 10 and code 49.
        const std::optional<BankAssignment> assignment = splitBankAssignment(value);
        const std::optional<int> bank = assignment ? parseBankDigit(assignment->bank) : std::nullopt;
        const std::optional<int> code = assignment ? parseKeyCode(assignment->value) : std::nullopt;
        if (!bank || !code)
            badOptionValue(keyOption, value, cliText("BANK=CODE, bank 0 to F, code 0 to 255, 0x00 to 0xFF or a key name such as F1 or SHIFT+A"));
        // When a bank is given twice, the later --key replaces the earlier one.
        input.keys[*bank] = code;
        if (input.firstMenuSetting.isEmpty())
            input.firstMenuSetting = optionName(keyOption);
    }
    if (parser.isSet(QLatin1String(textOption))) {
        // A text file holds the editor's text: its line breaks are stored as the window stores them.
        const QString text = readTextFile(parser.value(QLatin1String(textOption)));
        input.text = encodeMenuText(text, int(text.size()));
        input.typedText = text;
        if (input.firstMenuSetting.isEmpty())
            input.firstMenuSetting = optionName(textOption);
    }
    return input;
}

} // namespace

void addOsOption(QCommandLineParser &parser, const QString &description)
{
    // An empty description selects the usual line, which addSettingsOptions() relies on for
    // StartValues.
    parser.addOption({ QLatin1String(osOption),
                       description.isEmpty() ? cliText("Menu OS variant: %1 (default vardo2.8).").arg(osVariantWords())
                                             : description,
                       cliText("VARIANT") });
}

// Adds --os itself, so a command must not call addOsOption() as well: the parser refuses a name
// that is already in use. `defaults` changes only the help texts.
void addSettingsOptions(QCommandLineParser &parser, SettingsDefaults defaults)
{
    const bool fresh = defaults == SettingsDefaults::StartValues;
    const QString imageOwn = cliText("(default: the image's own).");
    addOsOption(parser, fresh ? QString()
                              : cliText("Menu OS variant: %1 (default: the one byte 72 shows, else vardo2.8).")
                                    .arg(osVariantWords()));
    // The defaults are only words in the help. The parser gets no default values, so an option
    // that was not given stays absent and cannot hide a value from a settings file. A change of
    // the start values has to be repeated in these texts.
    parser.addOptions({
        { QLatin1String(textOption), cliText("Menu text from FILE (UTF-8, LF or CRLF line ends; the last line end is dropped)."),
          cliText("FILE") },
        { QLatin1String(borderOption),
          cliText("Border colour: 0 to 15 or a colour name %1").arg(fresh ? cliText("(default 0, Black).") : imageOwn),
          cliText("COLOUR") },
        { QLatin1String(screenOption),
          cliText("Screen (background) colour %1").arg(fresh ? cliText("(default 8, Orange).") : imageOwn), cliText("COLOUR") },
        { QLatin1String(textColourOption), cliText("Text colour %1").arg(fresh ? cliText("(default 7, Yellow).") : imageOwn),
          cliText("COLOUR") },
        { QLatin1String(keyOption),
          cliText("Key of a bank: bank 0 to F, code decimal or 0x hex or the key's name (A, F1, RETURN, SHIFT+A) %1")
              .arg(fresh ? cliText("(default keys 1-9, 0, A-F).") : imageOwn),
          cliText("BANK=CODE") },
        { QLatin1String(settingsOption), cliText("Read settings from FILE (as `import` prints them); options override it."),
          cliText("FILE") },
    });
}

CartridgeSettings settingsFromOptions(const QCommandLineParser &parser)
{
    return resolveSettings(settingsSources(parser));
}

QList<SettingsInput> settingsSources(const QCommandLineParser &parser)
{
    // With border=5 in a file, `--border 2 --settings FILE` still gives 2: the options go last
    // wherever they were typed. The list has at least this one source, even when no option was
    // given.
    QList<SettingsInput> sources;
    for (const QString &path : parser.values(QLatin1String(settingsOption))) {
        sources << parseSettingsFile(readUtf8File(path), path);
    }
    sources << commandLineSettings(parser);
    return sources;
}

// Looks at the option alone; an os= line in a settings file has no say here.
OsVariant variantFromOption(const QCommandLineParser &parser)
{
    return givenVariant(parser).value_or(OsVariant::Vardo28);
}

// Empty means only that --os is absent. A value that names no variant is a usage error, so callers
// never mistake it for a missing option.
std::optional<OsVariant> givenVariant(const QCommandLineParser &parser)
{
    if (!parser.isSet(QLatin1String(osOption)))
        return std::nullopt;
    const QString value = parser.value(QLatin1String(osOption));
    const std::optional<OsVariant> variant = parseOsVariant(value);
    if (!variant)
        badOptionValue(osOption, value, osVariantWords());
    return variant;
}
