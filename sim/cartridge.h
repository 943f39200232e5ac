#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelpasim {

// How the cartridge picks the bank it shows at $8000-$9FFF.
enum class CartridgeMode {
    // Bank 0 after reset, one bank further on each write to $DE00. The counter drives every address line
    // of the EPROM above the bank's 13, so it counts over all the banks the EPROM holds: in an image
    // written 8 times back to back, the step after the first copy's last bank reaches the second copy's
    // first, and a program copied on from bank F is read from there.
    Counting,
    ValueSelected, // bank = value written to $DE00-$DEFF (bits 0-5); bit 7 switches the ROM off
};

struct CartridgeWrite
{
    uint64_t cycle = 0; // cycle at which the writing instruction began
    uint16_t address = 0;
    uint8_t value = 0;
};

// A bank-switched 8 KB cartridge (EXROM low, GAME high): one bank of the image at $8000-$9FFF,
// switched by writes to its I/O area $DE00-$DFFF.
class Cartridge
{
public:
    static constexpr std::size_t bankSize = 8192;
    // The largest cartridge the tool writes: Vardo 2.16's 16 banks written 8 times back to back, 1 MiB
    // (a 27C080 EPROM). A value-selected cartridge reaches only the first 64 of them (`bankBits`).
    static constexpr std::size_t maxBanks = 128;
    static constexpr uint16_t bankSwitchRegister = 0xDE00;
    static constexpr uint16_t romOffBit = 0x80;
    static constexpr uint16_t bankBits = 0x3F;

    static bool fits(std::size_t imageSize) { return imageSize > 0 && imageSize <= bankSize * maxBanks; }

    // The image must fit; a shorter last bank is padded with $FF, as an erased EPROM reads.
    Cartridge(const std::vector<uint8_t> &image, CartridgeMode mode);

    std::size_t bankCount() const { return bankCount_; }
    bool romVisible() const { return romVisible_; }
    // The bank the cartridge shows while its ROM is visible: its number in the image, 0 up.
    std::size_t bank() const { return bank_; }

    uint8_t read(uint16_t address) const { return data_[bank_ * bankSize + (address & (bankSize - 1))]; }
    // A program may write $DE00 in a tight loop for the whole run: keeping every write would take
    // gigabytes, so the first `keptWrites` are kept and the rest only counted.
    static constexpr std::size_t keptWrites = 512;

    // A write to $DE00-$DFFF; it is counted, and kept while fewer than `keptWrites` are.
    void write(uint16_t address, uint8_t value, uint64_t cycle);

    const std::vector<CartridgeWrite> &writes() const { return writes_; } // the first ones, in order
    uint64_t writeCount() const { return writeCount_; }

private:
    std::vector<uint8_t> data_;
    std::size_t bankCount_;
    CartridgeMode mode_;
    std::size_t bank_ = 0;
    bool romVisible_ = true;
    std::vector<CartridgeWrite> writes_;
    uint64_t writeCount_ = 0;
};

} // namespace kelpasim
