#pragma once

#include "sim/bus.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// 64 KB of plain RAM that remembers every access, for running the CPU on its own.
class FlatBus : public Bus
{
public:
    struct Access
    {
        bool write;
        uint16_t address;
        uint8_t value;
    };

    uint8_t read(uint16_t address) override
    {
        accesses.push_back({false, address, memory[address]});
        return memory[address];
    }
    void write(uint16_t address, uint8_t value) override
    {
        memory[address] = value;
        writes.emplace_back(address, value);
        accesses.push_back({true, address, value});
    }

    void load(uint16_t address, const std::vector<uint8_t> &bytes)
    {
        for (uint8_t byte : bytes)
            memory[address++] = byte;
    }

    std::array<uint8_t, 65536> memory{};
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    std::vector<Access> accesses; // reads and writes in the order the CPU made them
};
