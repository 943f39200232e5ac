#include "core/cartridge/bankafterstart.h"

#include <algorithm>

namespace {

// The Kelpa counts the writes to $DE00 alone. A Magic Desk takes the value of a write to $DE00-$DEFF as
// its bank, its bit 7 switching the ROM off, and ignores $DF00-$DFFF.
constexpr std::uint16_t BankCounterRegister = 0xDE00;
constexpr std::uint16_t MagicDeskRegistersEnd = 0xDF00;

// Every menu's last write stores $80 (CARTRIDGE_OFF, checked where the menus are assembled).
bool lastWriteSwitchesMagicDeskOff(const OsImageLayout &layout)
{
    return layout.lastCartridgeWrite < MagicDeskRegistersEnd;
}

} // namespace

bool bankShowsAfterStart(OsVariant variant, CartridgeTarget target)
{
    return target == CartridgeTarget::KelpaImage || !lastWriteSwitchesMagicDeskOff(osImageLayout(variant));
}

std::optional<int> bankShownAfterStart(OsVariant variant, CartridgeTarget target, int startBank, int imageBanks)
{
    if (!bankShowsAfterStart(variant, target) || imageBanks < 1)
        return std::nullopt;
    const OsImageLayout &layout = osImageLayout(variant);
    // The copy fills RAM up to $FEFF whatever the program's length, reading on through the banks behind
    // the start bank. Each step to a bank writes that bank's number to $DE00 (the menus' key chain steps
    // from bank 0 the same way), so the counter and the value both end at the bank read last.
    int bank = (layout.copyStart(startBank) + MenuCopyLength - 1) / BankSize;
    // The last write, to $DE00, moves the Kelpa's counter one bank further.
    if (target == CartridgeTarget::KelpaImage && layout.lastCartridgeWrite == BankCounterRegister)
        ++bank;
    return bank % imageBanks;
}

std::optional<int> lastByteInCartridgeWindow(qint64 length)
{
    if (const std::optional<AddressRange> range = bytesInCartridgeWindow(BasicStart, length))
        return range->last;
    return std::nullopt;
}

std::optional<AddressRange> bytesInCartridgeWindow(int address, qint64 length)
{
    const qint64 end = address + length;
    if (end <= CartridgeBase || address >= CartridgeWindowEnd)
        return std::nullopt;
    return AddressRange{ std::max<int>(address, CartridgeBase), int(std::min<qint64>(end, CartridgeWindowEnd) - 1) };
}
