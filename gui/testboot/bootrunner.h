#pragma once

#include "check/keystart.h"
#include "sim/bootwatch.h"

#include <QObject>

#include <functional>
#include <list>
#include <memory>
#include <thread>

// The Test boot dialog's boots, each on a thread of its own so that the window never waits for one: on
// the user's ROMs a boot runs seconds of C64 time past the program's start, and with a KERNAL that loops
// it runs to the cycle limit. Only the boot started last is answered: starting another tells the one
// before to stop and drops its result, as the outcome shown is always that of the latest key or choice.
class BootRunner : public QObject
{
    Q_OBJECT

public:
    using Boot = std::function<KeyStart(kelpasim::BootWatch *)>;
    using Answer = std::function<void(const KeyStart &)>;

    explicit BootRunner(QObject *parent = nullptr);
    // Tells every boot to stop and waits for its thread, which ends within a frame of C64 time.
    ~BootRunner() override;

    // Runs `boot` on a thread of its own and hands its result to `answer` on this object's thread, unless
    // another boot is started or stop() is called before the result arrives.
    void start(Boot boot, Answer answer);
    // No answer is to come: every boot still running is told to stop.
    void stop();

    // A started boot's answer is still to come.
    bool waiting() const { return bool(answer_); }
    // A boot's thread still runs, or has ended and is still to be collected.
    bool busy() const { return !jobs_.empty(); }
    // The C64 time that the boot to be answered has run so far.
    quint64 cyclesRun() const;

private:
    struct Job {
        quint64 id = 0;
        std::shared_ptr<kelpasim::BootWatch> watch;
        std::thread thread;
    };

    void finished(quint64 id, const std::shared_ptr<const KeyStart> &start);

    std::list<Job> jobs_;
    quint64 latest_ = 0;
    Answer answer_;   // the latest boot's, until it is given or dropped
};
