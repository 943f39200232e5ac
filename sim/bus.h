#pragma once

#include <cstdint>

namespace kelpasim {

// What the CPU sees of the machine: one byte per address, reads and writes only.
class Bus
{
public:
    virtual ~Bus() = default;
    virtual uint8_t read(uint16_t address) = 0;
    virtual void write(uint16_t address, uint8_t value) = 0;
};

} // namespace kelpasim

using kelpasim::Bus;
