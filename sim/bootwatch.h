#pragma once

#include <atomic>
#include <cstdint>

namespace kelpasim {

// A boot seen from another thread while it runs: how much C64 time it has run so far, and the wish to
// end it early (the window's dialog closed, another key pressed). One watch may serve several boots,
// one after the other or side by side: each adds the cycles it runs. The boot only reads `stop` and
// adds to `cycles`.
struct BootWatch
{
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> cycles{0};  // C64 cycles of the boots watched, brought up to date once per frame
};

} // namespace kelpasim
