#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

// What else than a file can stand under a file's name, made in a test's own folder, and a guard for the
// steps that must never wait on it: a FIFO blocks an open() for reading until a writer comes, which in a
// test never happens.

// Ends the test program as failed when the guarded step has not come back long after it should have:
// a read that blocks on a FIFO must fail the run, not hang it. The limit measures nothing; it lies far
// beyond what any step takes, also in the sanitizer build.
class BlockingGuard {
public:
    explicit BlockingGuard(const char *step, std::chrono::seconds limit = std::chrono::seconds(120))
        : watcher([this, step, limit] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!finished.wait_for(lock, limit, [this] { return done; })) {
                  std::fprintf(stderr, "FAIL!  : %s has not come back after %lld s: it waits on something\n", step,
                               static_cast<long long>(limit.count()));
                  std::fflush(stdout);
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }
    ~BlockingGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_all();
        watcher.join();
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watcher;
};

// Whether this system has entries of `kind`: FIFOs, sockets and symbolic links are POSIX's (QFile::link
// makes a shortcut on Windows, and a symbolic link needs a privilege there).
inline bool systemHasEntriesOf(const QString &kind)
{
#ifdef _WIN32
    return kind == QLatin1String("directory") || kind == QLatin1String("file");
#else
    Q_UNUSED(kind);
    return true;
#endif
}

// Makes the entry `kind` at `path` in a test, or skips the case on a system that has no such entries.
#define KELPA_MAKE_ENTRY(path, kind)                                                                          \
    do {                                                                                                      \
        if (!systemHasEntriesOf(kind))                                                                       \
            QSKIP("FIFOs, sockets and symbolic links are POSIX's: Windows has none to put under a file's name"); \
        QVERIFY(makeEntry(path, kind));                                                                      \
    } while (false)

// Puts at `path` what `kind` names: "fifo", "link to a fifo", "directory", "socket", "link loop" (a
// symbolic link to itself), "dangling link" (a symbolic link to nothing), "file" (empty). False if the
// system would not make it.
inline bool makeEntry(const QString &path, const QString &kind)
{
    if (kind == QLatin1String("directory"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("file")) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
#ifdef _WIN32
    return false;
#else
    const QByteArray name = QFile::encodeName(path);
    const QByteArray base = QFile::encodeName(QFileInfo(path).fileName());
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("link to a fifo"))
        return ::mkfifo((name + ".fifo").constData(), 0600) == 0 && ::symlink((base + ".fifo").constData(), name.constData()) == 0;
    if (kind == QLatin1String("link loop"))
        return ::symlink(base.constData(), name.constData()) == 0;
    if (kind == QLatin1String("dangling link"))
        return ::symlink("nothing-of-this-name", name.constData()) == 0;
    if (kind == QLatin1String("socket")) {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::copy(name.cbegin(), name.cend(), address.sun_path);
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = descriptor >= 0 && ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        if (descriptor >= 0)
            ::close(descriptor);   // the socket's name stays in the folder
        return bound;
    }
    return false;
#endif
}

// How the tool names each kind in its refusals.
inline QString refusalOf(const QString &kind)
{
    if (kind == QLatin1String("fifo") || kind == QLatin1String("link to a fifo"))
        return QStringLiteral("it is a FIFO, not a file");
    if (kind == QLatin1String("directory"))
        return QStringLiteral("it is a directory, not a file");
    if (kind == QLatin1String("socket"))
        return QStringLiteral("it is a socket, not a file");
    if (kind == QLatin1String("link loop"))
        return QStringLiteral("it is a loop of symbolic links");
    if (kind == QLatin1String("dangling link"))
        return QStringLiteral("nothing-of-this-name, which is not there");
    return {};
}
