/*
 * Converts between written words and the values of cartridge variants, colours, key codes and
 * banks. The parse functions give nullopt for a word they cannot read; the others make words and
 * titles for output. Colours and key codes share parseNumber and its range check, while bank
 * digits are read on their own as hexadecimal without a prefix.
 */
#include "check/settingvalues.h"

#include "check/clitext.h"
#include "editor/c64palette.h"
#include "menuos/menusettings.h"
#include "ui/keynames.h"

#include <QStringList>

#include <array>

namespace {

struct VariantWord {
    OsVariant variant;
    const char *word;
    const char *title;
};

// osVariantWord and osVariantTitle index this table with the enum's number, so the entries must
// stand in the enum's order.
constexpr std::array<VariantWord, OsVariantCount> variantWords = { {
    { OsVariant::Lumo, "lumo", "Lumo" },
    { OsVariant::Vardo28, "vardo2.8", "Vardo 2.8" },
    { OsVariant::Vardo216, "vardo2.16", "Vardo 2.16" },
} };

constexpr char noColourWord[] = "none";

// A decimal word must begin with a digit, which rules out signs: "12" gives 12, "0x1F" gives 31
// and "-1" nothing. A bare "0x" takes the decimal branch and fails there.
std::optional<int> parseNumber(const QString &word, int highest)
{
    bool ok = false;
    int value = -1;
    if (word.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && word.size() > 2)
        value = word.mid(2).toInt(&ok, 16);
    else if (!word.isEmpty() && word.front().isDigit())
        value = word.toInt(&ok, 10);
    if (!ok || value < 0 || value > highest)
        return std::nullopt;
    return value;
}

} // namespace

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

std::optional<int> parseColour(const QString &word)
{
    // "none" is a valid answer and gives NoItem, so callers can tell it from a word that names no
    // colour.
    if (word.compare(QLatin1String(noColourWord), Qt::CaseInsensitive) == 0)
        return NoItem;
    if (const std::optional<int> number = parseNumber(word, C64ColourCount - 1))
        return number;
    for (int colour = 0; colour < C64ColourCount; ++colour) {
        if (word.compare(windowText(c64Palette[colour].name), Qt::CaseInsensitive) == 0
            || word.compare(QLatin1String(c64Palette[colour].name), Qt::CaseInsensitive) == 0)
            return colour;
    }
    return std::nullopt;
}

QString colourWord(int colour)
{
    return colour == NoItem ? QLatin1String(noColourWord) : QString::number(colour);
}

QString colourName(int colour)
{
    if (colour < 0 || colour >= C64ColourCount)
        return QLatin1String(noColourWord);
    return windowText(c64Palette[colour].name);
}

std::optional<int> parseKeyCode(const QString &word)
{
    return parseNumber(word, KeyCodeCount - 1);
}

QString keyCodeTitle(int code)
{
    return keyCodeWord(code) + QStringLiteral(" (") + windowText(petsciiKeyNames[code & 0xFF]) + u')';
}

std::optional<int> parseBankDigit(const QString &word)
{
    bool ok = false;
    const int bank = word.toInt(&ok, 16);
    // The length is checked because toInt would also accept "0A"; a single "a" reads as 10.
    if (word.size() != 1 || !ok || bank < 0 || bank >= MaxBanks)
        return std::nullopt;
    return bank;
}

std::optional<BankAssignment> splitBankAssignment(const QString &word)
{
    // The first equals sign splits the word: "3=a=b" gives "3" and "a=b".
    const qsizetype equals = word.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return BankAssignment{ word.left(equals), word.mid(equals + 1) };
}
