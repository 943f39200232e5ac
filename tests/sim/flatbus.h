#pragma once

#include "sim/bus.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// 64 KB of plain RAM that remembers every write, for running the CPU on its own.
class FlatBus : public Bus
{
public:
    uint8_t read(uint16_t address) override { return memory[address]; }
    void write(uint16_t address, uint8_t value) override
    {
        memory[address] = value;
        writes.emplace_back(address, value);
    }

    void load(uint16_t address, const std::vector<uint8_t> &bytes)
    {
        for (uint8_t byte : bytes)
            memory[address++] = byte;
    }

    std::array<uint8_t, 65536> memory{};
    std::vector<std::pair<uint16_t, uint8_t>> writes;
};
