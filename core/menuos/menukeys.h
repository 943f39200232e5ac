#pragma once

#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// How the menu answers a key: it compares the code GETIN returns with its key bytes in the order they
// lie in the image, and the first equal byte gives the bank. GETIN's 0 means "no key", so a key byte
// 0x00 never matches. Vardo 2.8 therefore compares in bank order, Vardo 2.16 banks 2 to F, then 0, then 1.

// The key byte of each bank; banks without a key byte hold 0x00.
using BankKeys = std::array<int, MaxBanks>;

// The banks that have a key byte, in the order the menu compares them.
QList<int> banksInCompareOrder(const OsImageLayout &layout);

int keyByteOf(const QByteArray &image, const OsImageLayout &layout, int bank);

// Every bank's key byte as the image holds it.
BankKeys keyBytesOf(const QByteArray &image, const OsImageLayout &layout);

// The bank the menu starts for `code`, if any bank's key byte is equal.
std::optional<int> bankForKey(const BankKeys &keys, const OsImageLayout &layout, int code);
std::optional<int> bankForKey(const QByteArray &image, const OsImageLayout &layout, int code);

// Whether GETIN can return `code` for a key press (petsciiKeys): a key byte of another code is never matched.
bool keyPressGives(int code);

// A key code as the user reads it: "0x31".
QString keyCodeWord(int code);

// The key-list name of `code`, translated: "Return / Ctrl-M", "[none]" where no key press gives it.
QString keyName(int code);

// The text of key-list item `code`: "0x", the code in two upper-case hex digits, " - " and its name,
// as in "0x0D - Return / Ctrl-M".
QString keyItemText(int code);

// What a key is called in a sentence: its key-list name ("3", "F1"), or its code ("0x61") where no key
// press gives it.
QString keyWord(int code);

// The code of a key by one of the names the key lists give it, in any case and without blanks: "A",
// "F1", "RETURN", "SPACE", "SHIFT-A" or "SHIFT+A", "CBM-Q", "CRSRDOWN". None for a name of no key.
std::optional<int> keyCodeOfName(const QString &name);

// A bank as the user reads it: one hex digit, 0 to F.
QString bankDigit(int bank);
