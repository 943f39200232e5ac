#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelpasim {

// The C64's own ROM contents, as the user's ROM files hold them: with these the simulator runs the
// real KERNAL and BASIC instead of its stand-ins.
struct C64Roms
{
    static constexpr std::size_t kernalSize = 8192;    // $E000-$FFFF
    static constexpr std::size_t basicSize = 8192;     // $A000-$BFFF
    static constexpr std::size_t characterSize = 4096; // $D000-$DFFF while CHAREN is clear
    static constexpr uint16_t basicStart = 0xA000;
    static constexpr uint16_t characterStart = 0xD000;
    static constexpr uint16_t kernalStart = 0xE000;

    std::vector<uint8_t> kernal;
    std::vector<uint8_t> basic;
    std::vector<uint8_t> characters; // may be empty: the character ROM then reads as $00

    bool complete() const
    {
        return kernal.size() == kernalSize && basic.size() == basicSize
            && (characters.empty() || characters.size() == characterSize);
    }
};

} // namespace kelpasim
