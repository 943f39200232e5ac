#include "sim/boot.h"

#include "sim/formatted.h"
#include "sim/machine.h"
#include "sim/random.h"
#include "sim/rommachine.h"

namespace kelpasim {

std::optional<BootResult> refusedImage(const std::vector<uint8_t> &romImage)
{
    if (Cartridge::fits(romImage.size()))
        return std::nullopt;
    BootResult result;
    result.end = BootEnd::Error;
    result.message = formatted("a cartridge image holds 1 to %zu banks of %zu bytes", Cartridge::maxBanks, Cartridge::bankSize);
    // Full-size zeroed RAM lets a reader index any address of a refused result too.
    result.ram.assign(65536, 0);
    return result;
}

uint32_t bootSeed(const BootOptions &options)
{
    return options.seed != 0 ? options.seed : Random::freshSeed();
}

BootResult boot(const std::vector<uint8_t> &romImage, const BootOptions &options)
{
    if (std::optional<BootResult> refused = refusedImage(romImage))
        return std::move(*refused);
    const uint32_t seed = bootSeed(options);
    if (options.roms)
        return RomMachine(romImage, options, seed).run();
    Machine machine(romImage, options, seed);
    return machine.run();
}

} // namespace kelpasim
