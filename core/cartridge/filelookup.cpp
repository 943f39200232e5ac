#include "core/cartridge/filelookup.h"

#include "core/cartridge/filenames.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

// The reasons are translated in the context "InputFiles", with the other reasons why an input cannot
// be read; InputFiles::tr("...") is how lupdate finds them.
struct InputFiles {
    Q_DECLARE_TR_FUNCTIONS(InputFiles)
};

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool takes(InputKinds kinds, FileKind kind)
{
    switch (kind) {
    case FileKind::File: return true;
    case FileKind::Fifo:
    case FileKind::CharacterDevice:
    case FileKind::BlockDevice: return kinds == InputKinds::StreamsToo;
    case FileKind::Directory:
    case FileKind::Socket:
    case FileKind::Other: break;
    }
    return false;
}

QString danglingLinkError(const QString &name, const QString &target)
{
    return InputFiles::tr("it is a symbolic link to %1, which is not there").arg(target.isEmpty() ? name : target);
}

// Opens what the look-up found as `kind`, which `kinds` takes: the platform's part.
OpenedInput openFound(const QString &name, FileKind kind, InputKinds kinds);

} // namespace

OpenedInput openForReading(const QString &name, InputKinds kinds)
{
    const FileLookup found = lookUpFile(name);
    if (!found.kind)
        return { -1, std::nullopt, found.error };
    if (!takes(kinds, *found.kind))
        return { -1, found.kind, {} };
    return openFound(name, *found.kind, kinds);
}

#ifdef _WIN32

// Windows has no FIFOs or devices under the names that its dialogs, a drop or a folder give: a file is
// opened as it is, and Qt's own look-up tells the kinds apart.

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

FileLookup lookUpFile(const QString &name)
{
    const QFileInfo info(name);
    if (!info.exists()) {
        if (info.isSymLink())
            return { std::nullopt, danglingLinkError(name, info.symLinkTarget()) };
        return { std::nullopt, systemError(ENOENT), true };
    }
    return { info.isDir() ? FileKind::Directory : info.isFile() ? FileKind::File : FileKind::Other, {} };
}

namespace {

OpenedInput openFound(const QString &name, FileKind kind, InputKinds)
{
    const int descriptor = ::_wopen(reinterpret_cast<const wchar_t *>(name.utf16()), _O_RDONLY | _O_BINARY);
    if (descriptor < 0)
        return { -1, kind, systemError(errno) };
    return { descriptor, kind, {} };
}

} // namespace

void closeInput(int descriptor)
{
    ::_close(descriptor);
}

FolderListing listFolder(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.isReadable())
        return { {}, systemError(EACCES) };
    return { dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted), {} };
}

// The C library's stat() of Windows has no inode (st_ino is 0 for every file): the file index is the
// identity there.
bool isSameFileOnDisk(const QString &first, const QString &second)
{
    const auto identity = [](const QString &name, BY_HANDLE_FILE_INFORMATION &info) {
        const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(name).utf16()), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool found = ::GetFileInformationByHandle(file, &info);
        ::CloseHandle(file);
        return found;
    };
    BY_HANDLE_FILE_INFORMATION a {};
    BY_HANDLE_FILE_INFORMATION b {};
    return identity(first, a) && identity(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber
           && a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

#else

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ModeKind {
    mode_t type;   // the S_IFMT bits of st_mode
    FileKind kind;
};

constexpr ModeKind modeKinds[] = {
    { S_IFREG, FileKind::File }, { S_IFDIR, FileKind::Directory }, { S_IFIFO, FileKind::Fifo },
    { S_IFSOCK, FileKind::Socket }, { S_IFCHR, FileKind::CharacterDevice }, { S_IFBLK, FileKind::BlockDevice },
};

FileKind kindOf(mode_t mode)
{
    for (const ModeKind &entry : modeKinds) {
        if ((mode & S_IFMT) == entry.type)
            return entry.kind;
    }
    return FileKind::Other;
}

// Why `name` cannot be looked up or opened: a loop and a link to nothing said as what they are, not
// as "No such file or directory" or "Too many levels of symbolic links".
QString lookupError(const QString &name, int error)
{
    if (error == ELOOP)
        return InputFiles::tr("it is a loop of symbolic links");
    struct stat link {};
    if (error == ENOENT && ::lstat(fileNameBytes(name).constData(), &link) == 0 && S_ISLNK(link.st_mode))
        return danglingLinkError(name, symbolicLinkTarget(name).value_or(QString()));
    return systemError(error);
}

} // namespace

FileLookup lookUpFile(const QString &name)
{
    struct stat status {};
    if (::stat(fileNameBytes(name).constData(), &status) != 0) {
        const int error = errno;
        struct stat link {};
        const bool missing = error == ENOENT && ::lstat(fileNameBytes(name).constData(), &link) != 0;
        return { std::nullopt, lookupError(name, error), missing };
    }
    return { kindOf(status.st_mode), {} };
}

namespace {

OpenedInput openFound(const QString &name, FileKind kind, InputKinds kinds)
{
    // A stream named on the command line is opened as a shell command opens it: a FIFO waits for its
    // writer. Anything else is opened without waiting, in case the name has become a FIFO since the
    // look-up, and what was opened is looked at again.
    const bool stream = kind != FileKind::File && kinds == InputKinds::StreamsToo;
    const int descriptor = ::open(fileNameBytes(name).constData(), O_RDONLY | O_CLOEXEC | (stream ? 0 : O_NONBLOCK));
    if (descriptor < 0)
        return { -1, kind, lookupError(name, errno) };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return { -1, kind, systemError(error) };
    }
    const FileKind opened = kindOf(status.st_mode);
    if (!takes(kinds, opened)) {
        ::close(descriptor);
        return { -1, opened, {} };
    }
    // Reads wait for data again, as the reader expects of every descriptor it reads in pieces.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK))
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return { descriptor, opened, {} };
}

} // namespace

void closeInput(int descriptor)
{
    ::close(descriptor);
}

FolderListing listFolder(const QString &folder)
{
    DIR *dir = ::opendir(fileNameBytes(folder).constData());
    if (!dir)
        return { {}, lookupError(folder, errno) };
    FolderListing listing;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            listing.names << fileNameFromBytes(name);
    }
    ::closedir(dir);
    return listing;
}

bool isSameFileOnDisk(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    return ::stat(fileNameBytes(first).constData(), &a) == 0 && ::stat(fileNameBytes(second).constData(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#endif
