/*
 * Queues key changes and applies them strictly in order: update() stops at the first one not yet
 * due, so a waiting change holds back every later one, even for other keys.
 */
#include "sim/livekeys.h"

#include <algorithm>

namespace kelpasim {

void LiveKeys::press(int id, const MatrixKey &key)
{
    queue_.push_back({true, id, key});
}

void LiveKeys::release(int id)
{
    queue_.push_back({false, id, {}});
}

bool LiveKeys::update(uint64_t cycle)
{
    bool changed = false;
    while (!queue_.empty()) {
        const Change &change = queue_.front();
        if (change.press) {
            if (cycle < nextPress_)
                break;
            down_.push_back({change.id, change.key, cycle});
            changed = true;
        } else {
            // A release whose id is not down is dropped and starts no gap.
            const auto held = std::find_if(down_.begin(), down_.end(), [&](const Down &d) { return d.id == change.id; });
            if (held != down_.end()) {
                // With a hold of 32842 cycles, a key down since cycle 1000 comes up at 33842 at
                // the earliest.
                if (cycle < held->since + holdCycles)
                    break;
                // The next press is a new one only after a scan that found this key up.
                nextPress_ = cycle + gapCycles;
                down_.erase(held);
                changed = true;
            }
        }
        queue_.pop_front();
    }
    return changed;
}

std::vector<MatrixKey> LiveKeys::down() const
{
    std::vector<MatrixKey> keys;
    for (const Down &d : down_)
        keys.push_back(d.key);
    return keys;
}

} // namespace kelpasim
