/*
 * Moves due script keys into the buffer in the machine's RAM and shifts them out from the front;
 * the key count is kept only in that RAM, so both methods read it afresh on each call.
 */
#include "sim/keyboard.h"

#include <algorithm>

namespace kelpasim {

void Keyboard::scan(std::array<uint8_t, 65536> &ram, uint64_t cycle)
{
    if (scriptUsedUp())
        return;
    const KeyPress &key = script_[next_];
    if (cycle < uint64_t(std::max(key.frame, 0)) * frameCycles)
        return;
    const uint8_t count = ram[countAddress];
    // The cap of 10 holds even if the limit in RAM is larger, so writes end at $0280.
    if (count >= std::min<int>(ram[sizeLimitAddress], bufferCapacity))
        return; // a full buffer takes nothing; the key waits for the next scan
    ram[bufferStart + count] = key.code;
    ram[countAddress] = uint8_t(count + 1);
    if (next_ == 0)
        firstKeyCycle_ = cycle;
    ++next_;
}

uint8_t Keyboard::take(std::array<uint8_t, 65536> &ram)
{
    const uint8_t count = ram[countAddress];
    if (count == 0)
        return 0;
    const uint8_t key = ram[bufferStart];
    for (int i = 1; i < count; ++i)
        ram[uint16_t(bufferStart + i - 1)] = ram[uint16_t(bufferStart + i)];
    ram[countAddress] = uint8_t(count - 1);
    return key;
}

} // namespace kelpasim
