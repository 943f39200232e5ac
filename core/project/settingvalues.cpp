/*
 * Translates between the words of settings and their values: OS variants, colours, key codes and
 * bank digits. parseColour and parseKeyCode try parseNumber first and look for a name only when it
 * refuses the word. A parser that cannot take a word returns nullopt and leaves the message to its
 * caller. colourWord and osVariantWord give words that the parsers read back, while colourName and
 * the titles are for showing.
 */
#include "core/project/settingvalues.h"

#include "core/c64/palette.h"
#include "core/menuos/menukeys.h"
#include "core/menuos/menusettings.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

struct VariantWord {
    OsVariant variant;
    const char *word;
    const char *title;
};

// osVariantWord and osVariantTitle index this table by the enum's value, so the entries must stand
// in the order of OsVariant.
constexpr std::array<VariantWord, OsVariantCount> variantWords = { {
    { OsVariant::Lumo, "lumo", "Lumo" },
    { OsVariant::Vardo28, "vardo2.8", "Vardo 2.8" },
    { OsVariant::Vardo216, "vardo2.16", "Vardo 2.16" },
} };

constexpr char noColourWord[] = "none";

// The colour lists' item texts, as the window translates them.
QString colourListText(const char *name)
{
    // The context has to be the one the translations are filed under; where none is found,
    // translate returns the name itself.
    return QCoreApplication::translate("MainWindow", name);
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexDigitValue(QChar c)
{
    // Setting bit 0x20 makes a capital small: 'F' is 0x46, becomes 0x66, and gives 15. Callers
    // check the character first, as anything else gives a meaningless number.
    return c <= u'9' ? c.unicode() - u'0' : (c.unicode() | 0x20) - u'a' + 10;
}

} // namespace

std::optional<quint32> parseNumber(const QString &word, quint32 highest)
{
    // A bare "0x" is too short to count as hex, so it is read as decimal and fails at the 'x'.
    const bool hex = word.size() > 2 && word[0] == u'0' && (word[1] == u'x' || word[1] == u'X');
    const QStringView digits = hex ? QStringView(word).mid(2) : QStringView(word);
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        // Only ASCII digits: QString's own conversions take signs, blanks and other scripts' digits.
        if (hex ? !isHexDigit(c) : (c < u'0' || c > u'9'))
            return std::nullopt;
        value = value * (hex ? 16 : 10) + quint64(hexDigitValue(c));
        // Testing after every digit keeps the value small enough never to overflow, however long
        // the word: with 255 as the highest, "256" goes 2, 25, 256 and is refused.
        if (value > highest)
            return std::nullopt;
    }
    return quint32(value);
}

// There is no upper limit here, so the caller must bound the length, as parseBankDigit does with
// one digit and unescapeTextBytes with two.
std::optional<int> parseHexDigits(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        if (!isHexDigit(c))
            return std::nullopt;
        value = value * 16 + hexDigitValue(c);
    }
    return digits.isEmpty() ? std::nullopt : std::optional<int>(value);
}

std::optional<OsVariant> parseOsVariant(const QString &word)
{
    for (const VariantWord &entry : variantWords) {
        if (word.compare(QLatin1String(entry.word), Qt::CaseInsensitive) == 0)
            return entry.variant;
    }
    return std::nullopt;
}

QString osVariantWord(OsVariant variant)
{
    return QLatin1String(variantWords[int(variant)].word);
}

QString osVariantWords()
{
    QStringList words;
    for (const VariantWord &entry : variantWords)
        words << QLatin1String(entry.word);
    return words.join(u'|');
}

QString osVariantTitle(OsVariant variant)
{
    return QLatin1String(variantWords[int(variant)].title);
}

std::optional<int> parseColour(const QString &word, int highestNumber)
{
    if (word.compare(QLatin1String(noColourWord), Qt::CaseInsensitive) == 0)
        return NoItem;
    if (const std::optional<quint32> number = parseNumber(word, quint32(highestNumber)))
        return int(*number);
    // Both the translated and the plain name match, so a file with plain names reads the same in
    // any window language.
    for (int colour = 0; colour < C64ColourCount; ++colour) {
        if (word.compare(colourListText(c64Palette[colour].name), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String(c64Palette[colour].name), Qt::CaseInsensitive) == 0)
            return colour;
    }
    return std::nullopt;
}

QString colourWord(int colour)
{
    // A number rather than a name keeps the line independent of the language, and keeps values
    // past the palette, which colourName shows as "none".
    return colour == NoItem ? QLatin1String(noColourWord) : QString::number(colour);
}

QString colourName(int colour)
{
    if (colour < 0 || colour >= C64ColourCount)
        return QLatin1String(noColourWord);
    return colourListText(c64Palette[colour].name);
}

std::optional<int> parseKeyCode(const QString &word)
{
    // Numbers go first, so "1" is the code 1 and not a key of that name.
    if (const std::optional<quint32> code = parseNumber(word, KeyCodeCount - 1))
        return int(*code);
    // A word of digits names a code even past 255, never a key; a name stands as a number does, no blanks around it.
    if (word.isEmpty() || word != word.trimmed()
        || std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    return keyCodeOfName(word);
}

QString keyCodeTitle(int code)
{
    return keyCodeWord(code) + QStringLiteral(" (") + keyName(code) + u')';
}

std::optional<int> parseBankDigit(const QString &word)
{
    // Without this test "1F" would give 31, past the end of the keys array that readSettingLine
    // indexes with the result.
    if (word.size() != 1)
        return std::nullopt;
    return parseHexDigits(word); // one hex digit: 0 to F, the sixteen banks
}

std::optional<BankAssignment> splitBankAssignment(const QString &word)
{
    const qsizetype equals = word.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    // Neither part is trimmed or checked, and either may be empty: "3=a=b" splits into "3" and
    // "a=b".
    return BankAssignment{ word.left(equals), word.mid(equals + 1) };
}
