#pragma once

#include "core/menuos/osimagelayout.h"

#include <QtGlobal>

#include <optional>

// Which bank, if any, still shows at $8000-$9FFF once the program runs. The menu's copy ends in the
// bank it read last, and then makes one more cartridge write (the layout's lastCartridgeWrite, of the
// value $80). Where a bank still shows, a program's bytes from $8000 on lie in RAM under it: the CPU
// reads the cartridge in their place, and BASIC reads its text there through the bank.

// The cartridge an image is meant for, which decides how the C64 picks the bank.
enum class CartridgeTarget {
    KelpaImage,  // the Kelpa's EPROM (`build`, Generate ROM): one bank further on each write to $DE00
    CrtFile,     // a Magic Desk .crt (`crt`): the bank is the value written to $DE00-$DEFF, bit 7 the ROM off
};

// The bytes from $0801 that lie below the cartridge's window at $8000: what a program or BASIC text can
// use where a bank shows after the start.
inline constexpr int BytesBelowCartridgeWindow = CartridgeBase - BasicStart;
static_assert(BytesBelowCartridgeWindow == 30719, "the findings' texts name the number");
inline constexpr int CartridgeWindowEnd = CartridgeBase + BankSize;   // $A000, where BASIC ROM begins

// The last byte of a program of `length` bytes at $0801 that lies in the window $8000-$9FFF; none for a
// program that ends below it. Past $9FFF lies BASIC ROM over RAM, as after LOAD, whatever the cartridge does.
std::optional<int> lastByteInCartridgeWindow(qint64 length);

// The first and last address in the window of `length` bytes from `address` (a program that the move
// start put at its load address); none for bytes that lie outside it.
struct AddressRange {
    int first;
    int last;
};
std::optional<AddressRange> bytesInCartridgeWindow(int address, qint64 length);

// Whether a bank shows there after the start of any program: always on the Kelpa, whose counter has no
// "off"; on a Magic Desk unless the menu's last write goes to $DE00-$DEFF, where its $80 switches the ROM off.
bool bankShowsAfterStart(OsVariant variant, CartridgeTarget target);

// The bank that shows there after the start of the program in `startBank`, by its number in one copy of
// an image of `imageBanks` banks (a repeated image shows the same bank of a later copy); none where no
// bank shows.
std::optional<int> bankShownAfterStart(OsVariant variant, CartridgeTarget target, int startBank, int imageBanks);
