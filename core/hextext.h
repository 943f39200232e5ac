#pragma once

#include <QString>
#include <QtGlobal>

// Numbers in hexadecimal as every text of the tool writes them: addresses and bytes in C64 style
// ("$0801", "$E3"), key codes as the key lists show them ("0x31"), a ROM file's CRC-32 ("195fd70f").

enum class HexLetters { Capital, Small };

// The digits alone, padded with zeros to `width`: "0801", "E3", "F".
QString hexDigits(qint64 value, int width, HexLetters letters = HexLetters::Capital);

// An address: "$0801".
QString hexAddress(qint64 address);

// A byte: "$E3".
QString hexByte(qint64 value);

// A code in C style: "0x31".
QString hexCode(qint64 code);

// "\x1B": a code as the escape that printable text and the settings and project files write.
QString hexEscape(qint64 code);
