#pragma once

#include <cstdint>

namespace kelpasim {

// The chips behind the I/O area that a machine running the real ROMs models (CIA 1). A register they
// do not claim stays with the bus: the VIC-II, colour RAM, the SID, the cartridge's I/O area, and plain
// latches for everything else.
class IoChips
{
public:
    virtual ~IoChips() = default;
    // False when `address` is none of the chips' registers.
    virtual bool read(uint16_t address, uint8_t &value) = 0;
    virtual bool write(uint16_t address, uint8_t value) = 0;
};

} // namespace kelpasim
