#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Hand-assembled 6502 for cartridge images in the tests: the CBM80 header, then code from $8009.
class TestCartridge
{
public:
    static constexpr uint16_t base = 0x8000;

    TestCartridge() : image{0x09, 0x80, 0x09, 0x80, 0xC3, 0xC2, 0xCD, 0x38, 0x30} {}

    uint16_t here() const { return uint16_t(base + image.size()); }

    TestCartridge &bytes(std::initializer_list<int> code)
    {
        for (int byte : code)
            image.push_back(uint8_t(byte));
        return *this;
    }
    TestCartridge &withWord(int opcode, uint16_t address) { return bytes({opcode, address & 0xFF, address >> 8}); }
    // A relative branch (BNE, BEQ, ...) to `target`: the offset counts from the instruction after it.
    TestCartridge &branch(int opcode, uint16_t target) { return bytes({opcode, uint8_t(target - (here() + 2))}); }
    TestCartridge &jsr(uint16_t address) { return withWord(0x20, address); }
    TestCartridge &jmp(uint16_t address) { return withWord(0x4C, address); }
    TestCartridge &storeA(uint16_t address) { return withWord(0x8D, address); }
    TestCartridge &poke(uint16_t address, uint8_t value) { return bytes({0xA9, value}).storeA(address); }
    TestCartridge &pokeBytes(uint16_t address, const std::vector<uint8_t> &values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            poke(uint16_t(address + i), values[i]);
        return *this;
    }

    // The machine set-up of a cartridge boot, as the KERNAL's reset would do it without the RAM test:
    // port, IOINIT, zero pages 0-3, top of memory $A000, RAMTAS's tail, RESTOR, CINT, BASIC's vectors,
    // RAM set-up and NEW, then interrupts off and the stack at $FB.
    TestCartridge &kernalSetup()
    {
        bytes({0x78, 0xD8, 0xA2, 0xFF, 0x9A, 0xA9, 0x37, 0x85, 0x01});
        jsr(0xFDA3);
        bytes({0xA9, 0x00, 0xA8, 0x99, 0x02, 0x00, 0x99, 0x00, 0x02, 0x99, 0x00, 0x03, 0xC8, 0xD0, 0xF4});
        bytes({0xA2, 0x00, 0xA0, 0xA0});
        for (uint16_t routine : {0xFE2D, 0xFD90, 0xFD15, 0xFF5B, 0xE453, 0xE3BF, 0xA644})
            jsr(routine);
        return bytes({0x78, 0xA2, 0xFB, 0x9A});
    }

    // Prints `text` (its bytes as they are, then a 0x00) through BASIC's STROUT.
    TestCartridge &print(const std::string &text)
    {
        const uint16_t textAddress = uint16_t(here() + 10);
        bytes({0xA9, textAddress & 0xFF, 0xA0, textAddress >> 8});
        jsr(0xAB1E);
        jmp(uint16_t(textAddress + text.size() + 1));
        for (char c : text)
            image.push_back(uint8_t(c));
        image.push_back(0x00);
        return *this;
    }

    // Waits in GETIN for a key other than 0 and leaves it in A.
    TestCartridge &waitForKey()
    {
        const uint16_t loop = here();
        jsr(0xFFE4);
        return branch(0xF0, loop); // BEQ
    }

    // A, X, Y and P (as PHP pushes it) to four bytes from `address`.
    TestCartridge &storeRegisters(uint16_t address)
    {
        bytes({0x08});
        storeA(address);
        withWord(0x8E, uint16_t(address + 1));
        withWord(0x8C, uint16_t(address + 2));
        bytes({0x68});
        return storeA(uint16_t(address + 3));
    }

    // Puts code in RAM at `address` that leaves $99 at `marker` and stops, for code that the test
    // expects to be reached from elsewhere (an interrupt or a vector).
    TestCartridge &placeMarkingStop(uint16_t address, uint16_t marker)
    {
        return pokeBytes(address, {0xA9, 0x99, 0x8D, uint8_t(marker), uint8_t(marker >> 8), 0x02});
    }

    // Copies `code` to $0340 and jumps there: code that switches the cartridge away must run in RAM.
    static constexpr uint16_t ramCode = 0x0340;
    TestCartridge &runInRam(const std::vector<uint8_t> &code)
    {
        return pokeBytes(ramCode, code).jmp(ramCode);
    }

    // BASIC: text pointer to the program, CLR, then the statement loop.
    TestCartridge &startBasic() { return jsr(0xA659).jmp(0xA7AE); }

    // A JAM opcode, which locks the 6510: the run ends here with an error naming this address.
    TestCartridge &stop() { return bytes({0x02}); }

    std::vector<uint8_t> image;
};
