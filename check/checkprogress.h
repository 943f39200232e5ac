#pragma once

#include "check/bootcheck.h"
#include "sim/bootwatch.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The progress of one check, told to BootCheck::progress from a thread of its own: the boots' threads
// only count, so the callback never runs inside a boot, nor two calls at a time. Without a callback
// there is no such thread and the boots run unwatched.
class CheckProgress
{
public:
    explicit CheckProgress(std::function<void(const BootCheckProgress &)> report);
    // The last report, with every boot done.
    ~CheckProgress();
    CheckProgress(const CheckProgress &) = delete;
    CheckProgress &operator=(const CheckProgress &) = delete;

    // What each boot of the check runs with: it adds its C64 time there.
    kelpasim::BootWatch *watch() { return report_ ? &watch_ : nullptr; }
    void bootsAdded(int count);
    void bootDone();

private:
    // Often enough for a line on a terminal to move; a boot's end is told at once.
    static constexpr std::chrono::milliseconds reportInterval{ 250 };

    void report();

    std::function<void(const BootCheckProgress &)> report_;
    kelpasim::BootWatch watch_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int boots_ = 0;
    int bootsDone_ = 0;
    bool news_ = false;
    bool finished_ = false;
    std::thread reporter_;
};
