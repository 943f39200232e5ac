// A cartridge image from outside, switched on in the simulator for a bounded number of cycles:
// the run ends in one of its ends and the machine stays within its memory.
#include "fuzzcheck.h"
#include "sim/boot.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the cartridge type and a key; the rest is the image.
    kelpasim::BootOptions options;
    options.mode = data[0] & 1 ? kelpasim::CartridgeMode::ValueSelected : kelpasim::CartridgeMode::Counting;
    options.keys.push_back({ 0, uint8_t(data[0] | 0x20) });
    options.cycleLimit = 300'000;   // a third of a second of C64 time: far enough into any boot's set-up
    options.seed = 1;
    const std::vector<uint8_t> image(data + 1, data + size);
    const kelpasim::BootResult result = kelpasim::boot(image, options);
    FUZZ_CHECK(result.ram.size() == 65536);
    FUZZ_CHECK(result.cartridgeWrites.size() <= kelpasim::Cartridge::keptWrites);
    FUZZ_CHECK(result.cartridgeWrites.size() <= result.cartridgeWriteCount);
    // The clock stops at the limit, inside the step in which it falls, whatever that step is.
    FUZZ_CHECK(result.cycles <= options.cycleLimit);
    FUZZ_CHECK(result.end != kelpasim::BootEnd::CycleLimit || result.cycles == options.cycleLimit);
    return 0;
}
