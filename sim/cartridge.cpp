/*
 * Turns I/O writes into the bank that read() indexes, counting each write before the mode decides
 * its effect.
 */
#include "sim/cartridge.h"

namespace kelpasim {

// Rounding up makes 8193 bytes two banks; the count must not be zero, since write() divides by it.
Cartridge::Cartridge(const std::vector<uint8_t> &image, CartridgeMode mode)
    : data_(image)
    , bankCount_((image.size() + bankSize - 1) / bankSize)
    , mode_(mode)
{
    data_.resize(bankCount_ * bankSize, 0xFF);
}

void Cartridge::write(uint16_t address, uint8_t value, uint64_t cycle)
{
    ++writeCount_;
    if (writes_.size() < keptWrites)
        writes_.push_back({cycle, address, value});
    switch (mode_) {
    case CartridgeMode::Counting:
        if (address == bankSwitchRegister)
            bank_ = (bank_ + 1) % bankCount_;
        break;
    case CartridgeMode::ValueSelected:
        if (address < 0xDF00) {
            // With 16 banks, $93 selects bank 3 (19 % 16) and hides the ROM.
            bank_ = (value & bankBits) % bankCount_;
            romVisible_ = !(value & romOffBit);
        }
        break;
    }
}

} // namespace kelpasim
