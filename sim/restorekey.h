#pragma once

#include <cstdint>

namespace kelpasim {

// The RESTORE key. It is no part of the keyboard matrix: through a monostable it pulls the C64's NMI
// line low once per press, and the 6510 takes an NMI on that falling edge whatever its I flag says.
// The CPU then goes through $FFFA/$FFFB as it sees them at that moment (the KERNAL's vector when the
// KERNAL is mapped in, RAM otherwise).
class RestoreKey
{
public:
    // `pressCycle`: cycles from reset to the press; 0 for a key that is never pressed.
    explicit RestoreKey(uint64_t pressCycle) : pressCycle_(pressCycle) {}

    // True once, at the first call at or after the press: the NMI line's falling edge.
    bool pressedBy(uint64_t cycle)
    {
        if (pressCycle_ == 0 || cycle < pressCycle_)
            return false;
        pressCycle_ = 0;
        return true;
    }

    // A press at `cycle`, after reset, as the user makes it while the C64 runs.
    void pressAt(uint64_t cycle) { pressCycle_ = cycle > 0 ? cycle : 1; }

private:
    uint64_t pressCycle_;
};

} // namespace kelpasim
