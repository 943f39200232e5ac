/*
 * Redraws 32-bit entropy until a seed is nonzero.
 */
#include "sim/random.h"

#include <random>

namespace kelpasim {

uint32_t Random::freshSeed()
{
    std::random_device device;
    // Zero forces the first draw.
    uint32_t seed = 0;
    while (seed == 0)
        seed = device();
    return seed;
}

} // namespace kelpasim
