#pragma once

#include "sim/keyboard.h"
#include "sim/keydecode.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace kelpasim {

// The keys a user holds down during a live run, as the keyboard matrix sees them. The KERNAL scans the
// matrix once per 1/60 s interrupt and takes a key on the first scan that finds it down, a second press
// of the same key only after a scan that found it up. So a key let go before it has been down for two
// scans stays down until then, and a press that follows a release waits for a gap of as long: keys
// typed faster than the scans come each as a press of their own, in order. Keys held together (a
// game's controls, Shift with a letter) are down together.
class LiveKeys
{
public:
    static constexpr uint64_t holdCycles = 2 * Keyboard::frameCycles;
    static constexpr uint64_t gapCycles = 2 * Keyboard::frameCycles;

    // `id` tells the key apart from others held at the same time; its release names it again.
    void press(int id, const MatrixKey &key);
    void release(int id);

    // Applies the presses and releases that are due at `cycle`; true when the keys down changed.
    bool update(uint64_t cycle);
    bool pending() const { return !queue_.empty(); }
    // The keys down, each with the modifier its code needs.
    std::vector<MatrixKey> down() const;

private:
    struct Change
    {
        bool press = false;
        int id = 0;
        MatrixKey key;
    };
    struct Down
    {
        int id = 0;
        MatrixKey key;
        uint64_t since = 0;
    };

    std::deque<Change> queue_;
    std::vector<Down> down_;
    uint64_t nextPress_ = 0; // a press waits for this cycle: the gap after a release
};

} // namespace kelpasim
