#include "sim/boot.h"

#include "sim/formatted.h"
#include "sim/machine.h"
#include "sim/random.h"
#include "sim/rommachine.h"

namespace kelpasim {

BootResult boot(const std::vector<uint8_t> &romImage, const BootOptions &options)
{
    if (!Cartridge::fits(romImage.size())) {
        BootResult result;
        result.end = BootEnd::Error;
        result.message = formatted("a cartridge image holds 1 to %zu banks of %zu bytes", Cartridge::maxBanks, Cartridge::bankSize);
        result.ram.assign(65536, 0);
        return result;
    }
    const uint32_t seed = options.seed != 0 ? options.seed : Random::freshSeed();
    if (options.roms)
        return RomMachine(romImage, options, seed).run();
    Machine machine(romImage, options, seed);
    return machine.run();
}

} // namespace kelpasim
