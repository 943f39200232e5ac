#pragma once

#include <cstdint>

namespace kelpasim {

class Machine;

// Runs, in place of the ROM code, the routine whose entry point is `address` in visible ROM, and
// returns as that routine would. False when no stand-in exists there: that ROM code cannot run here.
bool runStandIn(Machine &machine, uint16_t address);

} // namespace kelpasim
