/*
 * Switches the character set and copies the visible text screen, both through the bus.
 */
#include "sim/screenmemory.h"

#include <algorithm>

namespace kelpasim {

void BusScreenMemory::setLowerCaseSet(bool lowerCase)
{
    // The other bits must survive, as they also place the screen: $15 becomes $17 for lower case.
    const uint8_t pointers = bus_.ioLatch(vicMemoryPointers);
    bus_.write(vicMemoryPointers, uint8_t(lowerCase ? pointers | lowerCaseSetBit : pointers & ~lowerCaseSetBit));
}

ScreenState BusScreenMemory::capture() const
{
    ScreenState state;
    std::copy_n(bus_.ram().begin() + ScreenStart, state.screenCodes.size(), state.screenCodes.begin());
    state.colourRam = bus_.colourRam();
    state.border = bus_.border();
    state.background = bus_.background();
    return state;
}

} // namespace kelpasim
