#include "gui/testboot/bootrunner.h"

#include <algorithm>

BootRunner::BootRunner(QObject *parent) : QObject(parent) {}

BootRunner::~BootRunner()
{
    stop();
    // The results on their way to this object are dropped with it.
    for (Job &job : jobs_)
        job.thread.join();
}

void BootRunner::start(Boot boot, Answer answer)
{
    stop();
    const quint64 id = ++latest_;
    answer_ = std::move(answer);
    auto watch = std::make_shared<kelpasim::BootWatch>();
    Job &job = jobs_.emplace_back();
    job.id = id;
    job.watch = watch;
    // The thread owns copies of all it reads; it reaches this object only to queue the result, which the
    // destructor's wait makes safe.
    job.thread = std::thread([this, id, watch, boot = std::move(boot)] {
        const auto start = std::make_shared<const KeyStart>(boot(watch.get()));
        QMetaObject::invokeMethod(this, [this, id, start] { finished(id, start); }, Qt::QueuedConnection);
    });
}

void BootRunner::stop()
{
    for (Job &job : jobs_)
        job.watch->stop = true;
    answer_ = nullptr;
}

quint64 BootRunner::cyclesRun() const
{
    const auto job = std::find_if(jobs_.cbegin(), jobs_.cend(), [this](const Job &job) { return job.id == latest_; });
    return job != jobs_.cend() && waiting() ? job->watch->cycles.load(std::memory_order_relaxed) : 0;
}

void BootRunner::finished(quint64 id, const std::shared_ptr<const KeyStart> &start)
{
    const auto job = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job &job) { return job.id == id; });
    if (job != jobs_.end()) {
        job->thread.join();   // it has queued its result, its last work
        jobs_.erase(job);
    }
    if (id != latest_ || !answer_)
        return;
    // The answer may start the next boot, which brings an answer of its own.
    const Answer answer = std::move(answer_);
    answer_ = nullptr;
    answer(*start);
}
