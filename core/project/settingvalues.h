#pragma once

#include "core/menuos/menukeys.h"
#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"

#include <QString>

#include <optional>

// The words a user types for a setting on the command line or in a settings file, and back.

// A number as the command line and settings files take it: ASCII digits, or 0x and hex digits; no sign,
// no blanks, nothing after it. None when anything else is there or the value exceeds `highest`.
std::optional<quint32> parseNumber(const QString &word, quint32 highest);
// One or more hex digits and nothing else.
std::optional<int> parseHexDigits(QStringView digits);

// "lumo", "vardo2.8", "vardo2.16" (any case).
std::optional<OsVariant> parseOsVariant(const QString &word);
QString osVariantWord(OsVariant variant);
QString osVariantWords();          // "lumo|vardo2.8|vardo2.16", for help and messages
QString osVariantTitle(OsVariant variant);  // "Vardo 2.8", as the window's messages name it

// A colour: its C64 number 0 to 15 or its name in the colour list (any case); "none" is a list
// without a current item (NoItem), which the menu stores as 0xFF. A settings file may carry any
// colour byte an image holds (`highestNumber` 255), one that names no C64 colour as its number.
std::optional<int> parseColour(const QString &word, int highestNumber = C64ColourCount - 1);
QString colourWord(int colour);     // the number, or "none"
QString colourName(int colour);     // "Light blue", or "none"

// A key code as the menu compares it: 0 to 255, decimal or 0x hex, or the name of its key
// (keyCodeOfName: "F1", "SHIFT+A"). A number comes first: "1" is the code 1, the key 1 is 0x31.
std::optional<int> parseKeyCode(const QString &word);
QString keyCodeTitle(int code);     // "0x31 (1)": the code and the key-list caption

// A bank as one hex digit 0 to F (bankDigit() is the core's).
std::optional<int> parseBankDigit(const QString &word);

// "BANK=VALUE" split at the first '='.
struct BankAssignment {
    QString bank;
    QString value;
};
std::optional<BankAssignment> splitBankAssignment(const QString &word);
