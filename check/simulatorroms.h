#pragma once

#include "core/romfiles/c64romfiles.h"
#include "sim/c64roms.h"

#include <memory>

// The user's ROM files as the simulator runs them (no character ROM: an empty one).
std::shared_ptr<const kelpasim::C64Roms> simulatorRoms(const C64RomSet &set);
