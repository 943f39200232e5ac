#pragma once

#include <cstdint>

namespace kelpasim {

// A small, fast generator (SplitMix64) for everything the C64 leaves undefined: power-on RAM and
// registers, and the registers that ROM routines do not promise to keep. A seed repeats a run exactly.
class Random
{
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint8_t byte() { return uint8_t(next() >> 56); }

    // A seed from the operating system's entropy source, never 0.
    static uint32_t freshSeed();

private:
    uint64_t state_;
};

} // namespace kelpasim
