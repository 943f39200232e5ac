#include "sim/boot.h"

namespace kelpasim {

BootResult boot(const std::vector<uint8_t> &, const BootOptions &)
{
    BootResult result;
    result.message = "not yet simulated";
    result.ram.assign(65536, 0);
    return result;
}

} // namespace kelpasim
