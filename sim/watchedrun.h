#pragma once

#include "sim/boot.h"
#include "sim/bootwatch.h"
#include "sim/keyboard.h"

#include <cstdint>

namespace kelpasim {

// A machine's run loop seen through its BootWatch (none: nothing to do). The watch is looked at once
// per 1/60 s of C64 time: a stop is then noticed within a frame, a fraction of a millisecond of the
// PC's time, and the loop pays a compare per instruction only.
class WatchedRun
{
public:
    explicit WatchedRun(BootWatch *watch) : watch_(watch) {}

    // At `cycles` from reset: whether the boot was told to stop.
    bool stopAt(uint64_t cycles)
    {
        if (!watch_ || cycles - published_ < Keyboard::frameCycles)
            return false;
        publish(cycles);
        stopped_ = watch_->stop.load(std::memory_order_relaxed);
        return stopped_;
    }

    // The run is over at `cycles`: the rest of its time counts as well.
    void end(uint64_t cycles)
    {
        if (watch_)
            publish(cycles);
    }

    // A stopped run's result says so, and nothing that a caller could take for a verdict.
    void markIfStopped(BootResult &result) const
    {
        if (!stopped_)
            return;
        result.stopped = true;
        result.end = BootEnd::Error;
        result.message = "told to stop before the boot ended";
    }

private:
    void publish(uint64_t cycles)
    {
        watch_->cycles.fetch_add(cycles - published_, std::memory_order_relaxed);
        published_ = cycles;
    }

    BootWatch *watch_;
    uint64_t published_ = 0;
    bool stopped_ = false;
};

} // namespace kelpasim
