#include "core/cartridge/outputfiles.h"

#include "core/cartridge/outputnames.h"
#include "core/cartridge/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A run that is killed between two renames leaves some targets replaced and others not; no program can
// undo that afterwards. What it leaves beside them, its temporary and backup files (outputnames.h), is
// removed by the next run for the same target; until then the backups still hold the old bytes.

namespace {

constexpr int maxSymbolicLinks = 40;       // as the kernel allows before ELOOP
constexpr int creationAttempts = 100;
constexpr int sharedLockAttempts = 1000;   // a millisecond apart

QString cannotWrite(const QString &path, int error)
{
    return QCoreApplication::translate("OutputFiles", "Cannot write %1: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

struct Target {
    const OutputFile *file = nullptr;
    QString path;              // the file itself, symbolic links followed
    bool device = false;       // not a regular file: written directly
    bool existed = false;
    mode_t mode = 0;
    QByteArray temporary;      // the finished new bytes, until renamed
    QByteArray backup;         // a second name of the old file, while the set is replaced
    bool replaced = false;
};

// The file a path names once every symbolic link is followed; a link to a missing file names that file.
int resolveTarget(const QString &path, QString &resolved)
{
    QString current = absoluteFileName(path);
    for (int hops = 0; hops <= maxSymbolicLinks; ++hops) {
        const std::optional<QString> target = symbolicLinkTarget(current);
        if (!target) {
            resolved = current;
            return 0;
        }
        current = *target;
    }
    return ELOOP;
}

QByteArray encoded(const QString &path)
{
    return fileNameBytes(path);
}

// The folder and the name of `path` as the system knows them; string work only, so that a name's bytes
// that are no UTF-8 stay exact (QFileInfo would decode them).
QByteArray folderBytesOf(const QString &path)
{
    const QByteArray absolute = encoded(absoluteFileName(path));
    const qsizetype slash = absolute.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : absolute.left(slash);
}

QByteArray nameBytesOf(const QString &path)
{
    const QByteArray absolute = encoded(absoluteFileName(path));
    return absolute.mid(absolute.lastIndexOf('/') + 1);
}

// A hidden name beside `target` for a file of this run, new each time.
QByteArray siblingName(const QString &target, SiblingKind kind)
{
    return folderBytesOf(target) + '/' + siblingFileName(nameBytesOf(target), randomSiblingPart(), kind);
}

int writeAll(int descriptor, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        done += written;
    }
    return 0;
}

// Creates a new file beside `target` that holds `bytes`, flushed to the disk so that a rename never puts
// an empty or half-written file in place after a power loss. Mode 0666 leaves the choice to the umask,
// unless `mode` (the replaced file's) is given.
int createSibling(const QString &target, SiblingKind kind, const QByteArray &bytes, const mode_t *mode,
                  QByteArray &name)
{
    int descriptor = -1;
    for (int attempt = 0; attempt < creationAttempts && descriptor < 0; ++attempt) {
        name = siblingName(target, kind);
        descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        const int error = errno;
        name.clear();
        return error;
    }
    int error = writeAll(descriptor, bytes);
    if (!error && mode && ::fchmod(descriptor, *mode) != 0)
        error = errno;
    if (!error && ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        name.clear();
    }
    return error;
}

int readWhole(const QString &path, QByteArray &bytes)
{
    const int descriptor = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    char piece[65536];
    int error = 0;
    for (;;) {
        const ssize_t got = ::read(descriptor, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        bytes.append(piece, got);
    }
    ::close(descriptor);
    return error;
}

// Keeps the old file under a second name: a hard link, or where the file system has none, a copy.
int keepBackup(Target &target)
{
    for (int attempt = 0; attempt < creationAttempts; ++attempt) {
        const QByteArray name = siblingName(target.path, SiblingKind::OldBytes);
        if (::link(encoded(target.path).constData(), name.constData()) == 0) {
            target.backup = name;
            return 0;
        }
        if (errno != EEXIST)
            break;
    }
    QByteArray old;
    if (const int error = readWhole(target.path, old))
        return error;
    return createSibling(target.path, SiblingKind::OldBytes, old, &target.mode, target.backup);
}

int writeDevice(const Target &target)
{
    const int descriptor = ::open(encoded(target.path).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int error = writeAll(descriptor, target.file->bytes);
    if (::close(descriptor) != 0 && !error)
        error = errno;
    return error;
}

int renameFile(const QByteArray &from, const QByteArray &to)
{
    return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Puts back every target already replaced; returns what could not be put back.
QString rollBack(std::vector<Target> &targets)
{
    QString problems;
    for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
        if (!target->replaced)
            continue;
        const QByteArray path = encoded(target->path);
        const bool restored = target->backup.isEmpty() ? ::unlink(path.constData()) == 0
                                                       : renameFile(target->backup, path) == 0;
        if (restored) {
            target->backup.clear();
            target->replaced = false;
        } else if (!target->backup.isEmpty()) {
            problems += QCoreApplication::translate("OutputFiles", "; %1 could not be put back, its old bytes are in %2")
                            .arg(QDir::toNativeSeparators(target->path), fileNameFromBytes(target->backup));
            target->backup.clear();  // the only copy of the old bytes: it stays
        }
    }
    return problems;
}

void removeOwnFiles(const std::vector<Target> &targets)
{
    for (const Target &target : targets) {
        if (!target.temporary.isEmpty())
            ::unlink(target.temporary.constData());
        if (!target.backup.isEmpty())
            ::unlink(target.backup.constData());
    }
}

// The renames themselves reach the disk only with their folder.
void syncFolders(const std::vector<Target> &targets)
{
    std::set<QByteArray> folders;
    for (const Target &target : targets) {
        if (target.replaced)
            folders.insert(folderBytesOf(target.path));
    }
    for (const QByteArray &folder : folders) {
        const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) {
            ::fsync(descriptor);
            ::close(descriptor);
        }
    }
}

bool inGroupOfThisUser(gid_t group)
{
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The write bit that applies to this user, as the kernel would pick it for anybody but root.
bool writableByThisUser(const struct stat &status)
{
    if (status.st_uid == ::geteuid())
        return status.st_mode & S_IWUSR;
    if (inGroupOfThisUser(status.st_gid))
        return status.st_mode & S_IWGRP;
    return status.st_mode & S_IWOTH;
}

bool isStream(const struct stat &status)
{
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// Finds what each path names; collects the targets that are read-only for this user.
QString resolveTargets(const QList<OutputFile> &files, std::vector<Target> &targets, QStringList &readOnly)
{
    for (const OutputFile &file : files) {
        Target target;
        target.file = &file;
        struct stat status {};
        if (::stat(encoded(file.path).constData(), &status) == 0 && isStream(status)) {
            // A device, a FIFO or a pipe, also through a link such as /dev/stdout, whose last link
            // (/proc/self/fd/1 -> "pipe:[...]") names no file: it is opened under the name given.
            target.path = file.path;
            target.device = true;
            targets.push_back(target);
            continue;
        }
        if (const int error = resolveTarget(file.path, target.path))
            return cannotWrite(file.path, error);
        if (::stat(encoded(target.path).constData(), &status) == 0) {
            if (S_ISDIR(status.st_mode))
                return cannotWrite(file.path, EISDIR);
            target.device = !S_ISREG(status.st_mode);
            target.existed = !target.device;
            target.mode = status.st_mode & 07777;
            if (target.existed && !writableByThisUser(status))
                readOnly << file.path;
        } else if (errno != ENOENT) {
            return cannotWrite(file.path, errno);
        }
        targets.push_back(target);
    }
    return {};
}

// Another run of the tool may be writing beside the same targets right now (the window and a script, two
// makes at once), and its temporary and backup files must stay. Every run holds a shared lock (flock) on
// the folder of each target while its files are there, and removes what earlier runs left only while it
// holds the folder's exclusive lock, that is while no other run has files in it. A killed process loses its
// locks, so what it left is found unlocked. (A lock on each temporary would not do: a backup is a second
// name of the user's file, whose lock may be anybody's.)
class FolderLocks {
public:
    FolderLocks() = default;
    FolderLocks(const FolderLocks &) = delete;
    FolderLocks &operator=(const FolderLocks &) = delete;
    ~FolderLocks()
    {
        for (const Lock &lock : locks)
            ::close(lock.descriptor);
    }

    // Locks the folder; returns whether this run has it to itself for now.
    bool lockAlone(const QByteArray &folder)
    {
        const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status {};
        if (descriptor < 0)
            return false;
        if (::fstat(descriptor, &status) != 0) {
            ::close(descriptor);
            return false;
        }
        for (const Lock &lock : locks) {
            if (lock.device == status.st_dev && lock.inode == status.st_ino) {
                ::close(descriptor);
                return lock.alone;
            }
        }
        const bool alone = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
        if (!alone)
            holdShared(descriptor);
        locks.push_back({ status.st_dev, status.st_ino, descriptor, alone });
        return alone;
    }

    // From now on other runs may write in the folders too.
    void share()
    {
        for (Lock &lock : locks) {
            if (lock.alone)
                holdShared(lock.descriptor);
            lock.alone = false;
        }
    }

private:
    // A run holds a folder alone only while it removes leftovers, a few milliseconds: waiting for it is
    // short. An exclusive lock held longer is no run of this tool, and the files are written without one.
    static void holdShared(int descriptor)
    {
        for (int attempt = 0; attempt < sharedLockAttempts; ++attempt) {
            if (::flock(descriptor, LOCK_SH | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR))
                return;
            ::usleep(1000);
        }
    }

    struct Lock {
        dev_t device;
        ino_t inode;
        int descriptor;
        bool alone;
    };
    std::vector<Lock> locks;
};

// Removes the temporary and backup files that an earlier run left beside `target`: regular files whose
// names siblingFileName() gives for it, nothing else.
QStringList removeLeftoversOf(const Target &target)
{
    const QByteArray folder = folderBytesOf(target.path);
    const QByteArray name = nameBytesOf(target.path);
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return {};
    QList<QByteArray> found;
    while (const dirent *entry = ::readdir(listing)) {
        if (isSiblingFileNameOf(QByteArray(entry->d_name), name))
            found << folder + '/' + entry->d_name;
    }
    ::closedir(listing);
    std::sort(found.begin(), found.end());
    QStringList removed;
    for (const QByteArray &path : found) {
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode) && ::unlink(path.constData()) == 0)
            removed << fileNameFromBytes(path);
    }
    return removed;
}

QStringList removeEarlierLeftovers(const std::vector<Target> &targets, FolderLocks &locks)
{
    QStringList removed;
    for (const Target &target : targets) {
        if (!target.device && locks.lockAlone(folderBytesOf(target.path)))
            removed += removeLeftoversOf(target);
    }
    locks.share();
    return removed;
}

// Writes the new bytes of every regular file beside it.
QString createTemporaries(std::vector<Target> &targets)
{
    for (Target &target : targets) {
        if (target.device)
            continue;
        if (const int error = createSibling(target.path, SiblingKind::NewBytes, target.file->bytes,
                                            target.existed ? &target.mode : nullptr, target.temporary))
            return cannotWrite(target.file->path, error);
    }
    return {};
}

QString replaceAll(std::vector<Target> &targets, const ReplaceStep &replace)
{
    for (Target &target : targets) {
        if (target.existed) {
            if (const int error = keepBackup(target))
                return cannotWrite(target.file->path, error);
        }
    }
    for (Target &target : targets) {
        if (target.device)
            continue;
        if (const int error = replace(target.temporary, encoded(target.path)))
            return cannotWrite(target.file->path, error);
        target.temporary.clear();
        target.replaced = true;
    }
    // A device cannot be put back: it is written once every file is in place.
    for (const Target &target : targets) {
        if (!target.device)
            continue;
        if (const int error = writeDevice(target))
            return cannotWrite(target.file->path, error);
    }
    return {};
}

} // namespace

int replaceFile(const QByteArray &temporary, const QByteArray &target)
{
    return renameFile(temporary, target);
}

OutputWrite writeOutputFiles(const QList<OutputFile> &files, ReadOnlyTargets readOnly, const ReplaceStep &replace)
{
    OutputWrite result;
    std::vector<Target> targets;
    targets.reserve(size_t(files.size()));
    QStringList readOnlyTargets;
    result.problem = resolveTargets(files, targets, readOnlyTargets);
    if (result.problem.isEmpty() && !readOnlyTargets.isEmpty() && readOnly == ReadOnlyTargets::Refuse) {
        result.readOnlyTargets = readOnlyTargets;
        result.problem = QCoreApplication::translate("OutputFiles", "%1 is read-only")
                             .arg(QDir::toNativeSeparators(readOnlyTargets.first()));
    }
    if (!result.problem.isEmpty())
        return result;

    FolderLocks locks;   // held until every file of this run is gone again
    result.removedLeftovers = removeEarlierLeftovers(targets, locks);
    result.problem = createTemporaries(targets);
    if (result.problem.isEmpty())
        result.problem = replaceAll(targets, replace);
    if (!result.problem.isEmpty())
        result.problem += rollBack(targets);
    else
        syncFolders(targets);
    removeOwnFiles(targets);
    return result;
}

bool isStreamOrStandardOutput(const QString &path)
{
    struct stat file {};
    if (::stat(encoded(path).constData(), &file) != 0)
        return false;   // a file still to be made is a file of its own
    if (isStream(file))
        return true;
    struct stat output {};
    return ::fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == file.st_dev && output.st_ino == file.st_ino;
}
