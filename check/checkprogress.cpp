/*
 * Counts boots under a mutex and has one thread pass the counts to the callback, woken by a change
 * or after reportInterval, when only the cycles may have moved.
 */
#include "check/checkprogress.h"

CheckProgress::CheckProgress(std::function<void(const BootCheckProgress &)> report) : report_(std::move(report))
{
    if (report_)
        reporter_ = std::thread(&CheckProgress::report, this);
}

CheckProgress::~CheckProgress()
{
    if (!reporter_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_one();
    reporter_.join();
}

void CheckProgress::bootsAdded(int count)
{
    if (!report_)
        return;
    {
        const std::lock_guard lock(mutex_);
        boots_ += count;
        news_ = true;
    }
    changed_.notify_one();
}

void CheckProgress::bootDone()
{
    if (!report_)
        return;
    {
        const std::lock_guard lock(mutex_);
        ++bootsDone_;
        news_ = true;
    }
    changed_.notify_one();
}

void CheckProgress::report()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait_for(lock, reportInterval, [this] { return news_ || finished_; });
        // Read under the same lock as the counts, so the report that ends the loop holds whatever
        // was counted before the destructor.
        const bool last = finished_;
        news_ = false;
        const BootCheckProgress progress{ boots_, bootsDone_, watch_.cycles.load(std::memory_order_relaxed) };
        // A slow callback must not hold up the boots' counting; news set meanwhile ends the next
        // wait at once.
        lock.unlock();
        report_(progress);
        if (last)
            return;
        lock.lock();
    }
}
