#pragma once

#include "sim/keyboard.h"

#include <cstdint>
#include <optional>

namespace kelpasim {

// Notices a program that is waiting for the user: it keeps asking GETIN while the key buffer is empty
// and no scripted key is left to come. After 3 frames of such calls, no further key will ever arrive.
class KeyWait
{
public:
    static constexpr uint64_t waitingCycles = 3 * Keyboard::frameCycles;

    // One call of GETIN at `cycle`; `idle`: the buffer is empty and the script used up. True once the
    // calls have been idle for `waitingCycles`.
    bool waitingForUser(bool idle, uint64_t cycle)
    {
        if (!idle) {
            idleSince_.reset();
            return false;
        }
        if (!idleSince_)
            idleSince_ = cycle;
        return cycle - *idleSince_ >= waitingCycles;
    }

private:
    std::optional<uint64_t> idleSince_;
};

} // namespace kelpasim
