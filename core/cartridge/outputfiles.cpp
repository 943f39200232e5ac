#include "core/cartridge/outputfiles.h"

#include "core/cartridge/filenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A run that is killed between two renames leaves some targets replaced and others not; no program can
// undo that afterwards. What it leaves is harmless to a later run: its temporary and backup files have
// names of their own (random letters, created with O_EXCL), which no later run reuses or reads, and the
// backups still hold the old bytes of the targets.

namespace {

constexpr int maxSymbolicLinks = 40;       // as the kernel allows before ELOOP
constexpr int maxNameStemBytes = 64;       // of the target's name in a temporary name, to stay within NAME_MAX
constexpr int creationAttempts = 100;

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

// A hidden name beside `target` for a file of this run: ".NAME.RANDOM.SUFFIX", with NAME cut short so that
// the whole fits the file-name limit whatever the target's name.
QByteArray siblingName(const QString &target, const char *suffix)
{
    const QFileInfo info(target);
    QString stem = info.fileName();
    while (encoded(stem).size() > maxNameStemBytes)
        stem.chop(1);
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return encoded(info.absolutePath() + QStringLiteral("/.") + stem + u'.' + random + u'.' + QLatin1String(suffix));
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
int createSibling(const QString &target, const char *suffix, const QByteArray &bytes, const mode_t *mode,
                  QByteArray &name)
{
    int descriptor = -1;
    for (int attempt = 0; attempt < creationAttempts && descriptor < 0; ++attempt) {
        name = siblingName(target, suffix);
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
        const QByteArray name = siblingName(target.path, "old");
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
    return createSibling(target.path, "old", old, &target.mode, target.backup);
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

void removeLeftovers(const std::vector<Target> &targets)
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
    std::set<QString> folders;
    for (const Target &target : targets) {
        if (target.replaced)
            folders.insert(QFileInfo(target.path).absolutePath());
    }
    for (const QString &folder : folders) {
        const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) {
            ::fsync(descriptor);
            ::close(descriptor);
        }
    }
}

// Finds what each path names and writes the new bytes of every regular file beside it.
QString stage(const QList<OutputFile> &files, std::vector<Target> &targets)
{
    for (const OutputFile &file : files) {
        Target target;
        target.file = &file;
        struct stat status {};
        if (::stat(encoded(file.path).constData(), &status) == 0 && !S_ISREG(status.st_mode)
            && !S_ISDIR(status.st_mode)) {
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
        } else if (errno != ENOENT) {
            return cannotWrite(file.path, errno);
        }
        targets.push_back(target);
        Target &added = targets.back();
        if (added.device)
            continue;
        if (const int error = createSibling(added.path, "new", file.bytes, added.existed ? &added.mode : nullptr,
                                            added.temporary))
            return cannotWrite(file.path, error);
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

QString writeOutputFiles(const QList<OutputFile> &files)
{
    return writeOutputFiles(files, renameFile);
}

QString writeOutputFiles(const QList<OutputFile> &files, const ReplaceStep &replace)
{
    std::vector<Target> targets;
    targets.reserve(size_t(files.size()));
    QString problem = stage(files, targets);
    if (problem.isEmpty())
        problem = replaceAll(targets, replace);
    if (!problem.isEmpty())
        problem += rollBack(targets);
    else
        syncFolders(targets);
    removeLeftovers(targets);
    return problem;
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    if (path.isEmpty() || suffix.isEmpty() || info.fileName().contains(u'.') || (info.exists() && !info.isDir()))
        return path;
    return path + u'.' + suffix;
}
