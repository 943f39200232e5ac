#pragma once

#include "core/cartridge/inputfiles.h"

#include <QByteArray>
#include <QString>

// The .crt cartridge file that C64 emulators and flash cartridges read: a 64-byte header, then one
// CHIP packet per 8 KB bank, all numbers big-endian. The Kelpa is written as hardware type 19, the
// "Magic Desk" scheme: 8 KB at $8000 with EXROM active and GAME inactive, and the bank chosen by the
// value written to $DE00.

inline constexpr int MagicDeskHardwareType = 19;
inline constexpr int CrtNameSize = 32;
inline constexpr int CrtHeaderSize = 0x40;
inline constexpr int CrtChipHeaderSize = 0x10;

// The largest .crt file read: a ROM image of the largest size, one CHIP packet per bank.
inline constexpr qint64 CrtFileLimit = CrtHeaderSize + RomImageFileLimit / BankSize * (CrtChipHeaderSize + BankSize);

bool looksLikeCrtFile(const QByteArray &bytes);

// The cartridge image (whole banks) as a .crt file with `name` (at most 32 bytes) in its header.
QByteArray crtFile(const QByteArray &cartridgeImage, const QByteArray &name);

// The banks of a Magic Desk .crt file put back into one image, bank n at n x 8192 (a bank without a
// packet holds 0xFF). A file that is not such a .crt gives an error text.
struct CrtContents {
    QByteArray name;
    QByteArray image;
    QString error;
};
CrtContents readCrtFile(const QByteArray &bytes);
