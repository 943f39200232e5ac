#include "core/cartridge/outputfiles.h"

#include "core/cartridge/filenames.h"
#include "core/cartridge/outputnames.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

// Windows' way of writing the set whole or not at all. It differs from the POSIX writer where Windows
// does: no hard links are assumed (FAT and exFAT, the file systems of the USB sticks that EPROM burners
// read, have none), so the backup of an old file is a copy; a rename over an existing file is
// MoveFileExW with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH, which returns only once the
// rename is on the disk; the read-only mark is the file's attribute. No folder lock is needed: every
// file of a run is held open, without delete sharing, from its creation until just before its own
// rename or removal, and Windows refuses to delete a file held so; a later run removes a leftover only
// after opening it alone. Paths are UTF-16, so any name that the file system takes can be written; the
// bytes that pass through the replace step are the paths' UTF-8.

namespace {

constexpr int maxSymbolicLinks = 63;   // as Windows follows before ERROR_CANT_RESOLVE_FILENAME
constexpr int creationAttempts = 100;
constexpr DWORD directoryNotSupported = 336;   // ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW's headers lack
// The attributes that a replaced file keeps; the others (compressed, encrypted) are the folder's.
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                                 | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The system's own words for an error code, as Explorer would show them, without the closing full stop
// and line break that FormatMessage adds.
QString systemReason(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    ::LocalFree(text);
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason.isEmpty() ? QStringLiteral("error %1").arg(error) : reason;
}

QString cannotWrite(const QString &path, DWORD error)
{
    return QCoreApplication::translate("OutputFiles", "Cannot write %1: %2")
        .arg(QDir::toNativeSeparators(path), systemReason(error));
}

// The path as the replace step and Windows take it: whole, with backslashes, as UTF-8 bytes.
QByteArray encoded(const QString &path)
{
    return QDir::toNativeSeparators(absoluteFileName(path)).toUtf8();
}

// The path for Windows' calls: "\\?\" in front of a whole path lifts the limit of 260 characters (a long
// name in a deep folder is no rarity) and takes the name as it is, which is why the names that Windows
// would change are refused before; a device's path ("\\.\NUL") stays as it is.
std::wstring wide(const QByteArray &path)
{
    const QString name = QString::fromUtf8(path);
    if (name.startsWith(QLatin1String("\\\\?\\")) || name.startsWith(QLatin1String("\\\\.\\")))
        return name.toStdWString();
    if (name.startsWith(QLatin1String("\\\\")))
        return (QStringLiteral("\\\\?\\UNC\\") + name.mid(2)).toStdWString();
    if (name.size() >= 3 && name[1] == u':' && name[2] == u'\\')
        return (QStringLiteral("\\\\?\\") + name).toStdWString();
    return name.toStdWString();
}

std::wstring wide(const QString &path)
{
    return wide(encoded(path));
}

QString folderOf(const QString &path)
{
    const QString absolute = absoluteFileName(path);
    return absolute.left(absolute.lastIndexOf(u'/'));
}

QString nameOf(const QString &path)
{
    const QString absolute = absoluteFileName(path);
    return absolute.mid(absolute.lastIndexOf(u'/') + 1);
}

// The names that Windows keeps for its devices in every folder: "aux.bin" is the serial port AUX on
// Windows 10 and before, whatever the folder.
bool isDeviceName(const QString &stem)
{
    static const QStringList devices = { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                         QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$") };
    const QString name = stem.trimmed().toUpper();
    if (devices.contains(name))
        return true;
    return name.size() == 4 && (name.startsWith(QLatin1String("COM")) || name.startsWith(QLatin1String("LPT")))
           && name[3] >= u'1' && name[3] <= u'9';
}

// A name that Windows would turn into another: a device's name with a suffix ("aux.bin" writes to AUX,
// not to a file), and a name ending in a dot or a space, which Windows drops ("rom.bin." writes
// "rom.bin"). A bare device name ("NUL") is that device, written as Linux writes /dev/null.
bool isRefusedName(const QString &name)
{
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return name != QLatin1String(".") && name != QLatin1String("..");
    const qsizetype dot = name.indexOf(u'.');
    return dot > 0 && isDeviceName(name.left(dot));
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle(handle) {}
    Handle(Handle &&other) noexcept : handle(std::exchange(other.handle, INVALID_HANDLE_VALUE)) {}
    Handle &operator=(Handle &&other) noexcept
    {
        std::swap(handle, other.handle);
        return *this;
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle() { close(); }

    bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle; }
    BOOL close()
    {
        const BOOL closed = isOpen() ? ::CloseHandle(handle) : TRUE;
        handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
};

// Opens what a path names without reading or writing it, to ask what it is; a folder too.
Handle openToLookAt(const std::wstring &path)
{
    return Handle(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// Whether the file open as `file` is the one the standard output writes to.
bool isStandardOutputsFile(const Handle &file)
{
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    BY_HANDLE_FILE_INFORMATION fileInfo {};
    BY_HANDLE_FILE_INFORMATION outputInfo {};
    return file.isOpen() && output && output != INVALID_HANDLE_VALUE && ::GetFileType(output) == FILE_TYPE_DISK
           && ::GetFileInformationByHandle(file.get(), &fileInfo) && ::GetFileInformationByHandle(output, &outputInfo)
           && fileInfo.dwVolumeSerialNumber == outputInfo.dwVolumeSerialNumber
           && fileInfo.nFileIndexHigh == outputInfo.nFileIndexHigh && fileInfo.nFileIndexLow == outputInfo.nFileIndexLow;
}

struct Target {
    const OutputFile *file = nullptr;
    QString path;              // the file itself, symbolic links followed
    bool device = false;       // not a file on a disk (NUL, CON, a pipe): written directly
    bool standardOutput = false;   // the standard output's own file: written through it
    bool existed = false;
    DWORD attributes = 0;      // the old file's, kept by the new one
    QByteArray temporary;      // the finished new bytes, until renamed
    Handle temporaryHandle;    // held until just before the rename
    QByteArray backup;         // a copy of the old file, while the set is replaced
    Handle backupHandle;
    bool replaced = false;
};

DWORD resolveTarget(const QString &path, QString &resolved)
{
    QString current = absoluteFileName(path);
    for (int hops = 0; hops <= maxSymbolicLinks; ++hops) {
        const std::optional<QString> target = symbolicLinkTarget(current);
        if (!target) {
            resolved = current;
            return ERROR_SUCCESS;
        }
        current = absoluteFileName(*target);
    }
    return ERROR_CANT_RESOLVE_FILENAME;
}

DWORD writeAll(HANDLE handle, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const DWORD piece = DWORD(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.constData() + done, piece, &written, nullptr))
            return ::GetLastError();
        done += written;
    }
    return ERROR_SUCCESS;
}

// Opens a file of this run, or an earlier run's leftover, alone: no other handle may read, write or
// delete it until this one is closed.
Handle openAlone(const std::wstring &path, DWORD access, DWORD creation)
{
    return Handle(::CreateFileW(path.c_str(), access, 0, nullptr, creation,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// Creates a new file beside `target` that holds `bytes`, on the disk before it is renamed, and keeps
// it open. It gets the old file's attributes, read-only included, once written.
DWORD createSibling(const QString &target, SiblingKind kind, const QByteArray &bytes, DWORD attributes,
                    QByteArray &name, Handle &handle)
{
    const QByteArray folder = encoded(folderOf(target));
    const QByteArray stem = nameOf(target).toUtf8();
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < creationAttempts && !handle.isOpen(); ++attempt) {
        name = folder + '\\' + siblingFileName(stem, randomSiblingPart(), kind);
        handle = Handle(::CreateFileW(wide(name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
        error = handle.isOpen() ? ERROR_SUCCESS : ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    if (!error)
        error = writeAll(handle.get(), bytes);
    if (!error && !::FlushFileBuffers(handle.get()))
        error = ::GetLastError();
    if (!error && attributes) {
        FILE_BASIC_INFO basic {};
        basic.FileAttributes = attributes;
        if (!::SetFileInformationByHandle(handle.get(), FileBasicInfo, &basic, sizeof basic))
            error = ::GetLastError();
    }
    if (error) {
        if (handle.isOpen()) {
            FILE_DISPOSITION_INFO remove { TRUE };
            ::SetFileInformationByHandle(handle.get(), FileDispositionInfo, &remove, sizeof remove);
        }
        handle.close();
        name.clear();
    }
    return error;
}

DWORD readWhole(const QString &path, QByteArray &bytes)
{
    Handle file(::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen())
        return ::GetLastError();
    char piece[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), piece, sizeof piece, &got, nullptr))
            return ::GetLastError();
        if (got == 0)
            return ERROR_SUCCESS;
        bytes.append(piece, got);
    }
}

DWORD keepBackup(Target &target)
{
    QByteArray old;
    if (const DWORD error = readWhole(target.path, old))
        return error;
    return createSibling(target.path, SiblingKind::OldBytes, old, target.attributes & ~FILE_ATTRIBUTE_READONLY,
                         target.backup, target.backupHandle);
}

DWORD writeDevice(const Target &target)
{
    if (target.standardOutput) {
        const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
        const DWORD error = writeAll(output, target.file->bytes);
        return error || ::FlushFileBuffers(output) ? error : ::GetLastError();
    }
    Handle device(::CreateFileW(target.path.toStdWString().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!device.isOpen())
        return ::GetLastError();
    DWORD error = writeAll(device.get(), target.file->bytes);
    if (!device.close() && !error)
        error = ::GetLastError();
    return error;
}

// Removes a file of this run, which it holds open.
void removeOwn(QByteArray &name, Handle &handle)
{
    if (name.isEmpty())
        return;
    if (handle.isOpen()) {
        FILE_BASIC_INFO basic {};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(handle.get(), FileBasicInfo, &basic, sizeof basic);
        FILE_DISPOSITION_INFO remove { TRUE };
        ::SetFileInformationByHandle(handle.get(), FileDispositionInfo, &remove, sizeof remove);
        handle.close();
    } else {   // closed for its rename, which failed: it may carry the old file's read-only attribute
        ::SetFileAttributesW(wide(name).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(wide(name).c_str());
    }
    name.clear();
}

// Puts back every target already replaced; returns what could not be put back.
QString rollBack(std::vector<Target> &targets)
{
    QString problems;
    for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
        if (!target->replaced)
            continue;
        const QByteArray path = encoded(target->path);
        bool restored = false;
        if (target->backup.isEmpty()) {
            ::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            restored = ::DeleteFileW(wide(path).c_str());
        } else {
            target->backupHandle.close();
            restored = replaceFile(target->backup, path) == 0;
            if (restored && target->attributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesW(wide(path).c_str(), target->attributes);
        }
        if (restored) {
            target->backup.clear();
            target->replaced = false;
        } else if (!target->backup.isEmpty()) {
            problems += QCoreApplication::translate("OutputFiles", "; %1 could not be put back, its old bytes are in %2")
                            .arg(QDir::toNativeSeparators(target->path), QString::fromUtf8(target->backup));
            target->backup.clear();  // the only copy of the old bytes: it stays
        }
    }
    return problems;
}

void removeOwnFiles(std::vector<Target> &targets)
{
    for (Target &target : targets) {
        removeOwn(target.temporary, target.temporaryHandle);
        removeOwn(target.backup, target.backupHandle);
    }
}

// Finds what each path names; collects the targets that are read-only.
QString resolveTargets(const QList<OutputFile> &files, std::vector<Target> &targets, QStringList &readOnly)
{
    for (const OutputFile &file : files) {
        Target target;
        target.file = &file;
        if (isDeviceName(nameOf(file.path))) {
            target.path = QStringLiteral("\\\\.\\") + nameOf(file.path).trimmed();
            target.device = true;
            targets.push_back(std::move(target));
            continue;
        }
        if (isRefusedName(nameOf(file.path)))
            return cannotWrite(file.path, ERROR_INVALID_NAME);
        if (const DWORD error = resolveTarget(file.path, target.path))
            return cannotWrite(file.path, error);
        if (isRefusedName(nameOf(target.path)))
            return cannotWrite(file.path, ERROR_INVALID_NAME);
        const std::wstring path = wide(target.path);
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND)
                return cannotWrite(file.path, error);
            target.path = absoluteFileName(target.path);
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            return cannotWrite(file.path, directoryNotSupported);
        } else {
            const Handle found = openToLookAt(path);
            target.device = found.isOpen() && ::GetFileType(found.get()) != FILE_TYPE_DISK;
            if (target.device)
                target.path = QString::fromStdWString(path);
            // `build -o out.bin > out.bin`: the shell holds the file open as the standard output, and
            // Windows renames nothing over an open file. The bytes go through the standard output,
            // as they do to a pipe.
            target.standardOutput = !target.device && isStandardOutputsFile(found);
            target.device = target.device || target.standardOutput;
            target.existed = !target.device;
            target.attributes = attributes & keptAttributes;
            if (target.existed && attributes & FILE_ATTRIBUTE_READONLY)
                readOnly << file.path;
        }
        targets.push_back(std::move(target));
    }
    return {};
}

// Removes the temporary and backup files that an earlier run left beside `target`: files whose names
// siblingFileName() gives for it, nothing else, and only those that nobody holds open: a run that is
// writing right now holds each of its own.
QStringList removeLeftoversOf(const Target &target)
{
    const QString folder = folderOf(target.path);
    const QByteArray name = nameOf(target.path).toUtf8();
    WIN32_FIND_DATAW entry;
    const HANDLE listing = ::FindFirstFileW(wide(folder + QStringLiteral("/*")).c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE)
        return {};
    QStringList found;
    do {
        const QString entryName = QString::fromWCharArray(entry.cFileName);
        if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            && isSiblingFileNameOf(entryName.toUtf8(), name))
            found << folder + u'/' + entryName;
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
    std::sort(found.begin(), found.end());
    QStringList removed;
    for (const QString &path : found) {
        Handle leftover = openAlone(wide(path), DELETE | FILE_WRITE_ATTRIBUTES, OPEN_EXISTING);
        if (!leftover.isOpen())
            continue;   // held by a live run, or gone
        FILE_BASIC_INFO basic {};
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        ::SetFileInformationByHandle(leftover.get(), FileBasicInfo, &basic, sizeof basic);
        FILE_DISPOSITION_INFO remove { TRUE };
        if (::SetFileInformationByHandle(leftover.get(), FileDispositionInfo, &remove, sizeof remove))
            removed << path;
    }
    return removed;
}

QStringList removeEarlierLeftovers(const std::vector<Target> &targets)
{
    QStringList removed;
    for (const Target &target : targets) {
        if (!target.device)
            removed += removeLeftoversOf(target);
    }
    return removed;
}

QString createTemporaries(std::vector<Target> &targets)
{
    for (Target &target : targets) {
        if (target.device)
            continue;
        if (const DWORD error = createSibling(target.path, SiblingKind::NewBytes, target.file->bytes,
                                              target.attributes, target.temporary, target.temporaryHandle))
            return cannotWrite(target.file->path, error);
    }
    return {};
}

QString replaceAll(std::vector<Target> &targets, const ReplaceStep &replace)
{
    for (Target &target : targets) {
        if (target.existed) {
            if (const DWORD error = keepBackup(target))
                return cannotWrite(target.file->path, error);
        }
    }
    for (Target &target : targets) {
        if (target.device)
            continue;
        target.temporaryHandle.close();
        if (const int error = replace(target.temporary, encoded(target.path)))
            return cannotWrite(target.file->path, DWORD(error));
        target.temporary.clear();
        target.replaced = true;
    }
    for (const Target &target : targets) {
        if (!target.device)
            continue;
        if (const DWORD error = writeDevice(target))
            return cannotWrite(target.file->path, error);
    }
    return {};
}

} // namespace

// A read-only target is replaced only when the user said so (ReadOnlyTargets::Replace), and then its
// attribute is lifted for the rename alone: the new file carries it again.
int replaceFile(const QByteArray &temporary, const QByteArray &target)
{
    const std::wstring to = wide(target);
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && attributes & FILE_ATTRIBUTE_READONLY;
    if (readOnly)
        ::SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (::MoveFileExW(wide(temporary).c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    const DWORD error = ::GetLastError();
    if (readOnly)
        ::SetFileAttributesW(to.c_str(), attributes);
    return int(error);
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

    result.removedLeftovers = removeEarlierLeftovers(targets);
    result.problem = createTemporaries(targets);
    if (result.problem.isEmpty())
        result.problem = replaceAll(targets, replace);
    if (!result.problem.isEmpty())
        result.problem += rollBack(targets);
    removeOwnFiles(targets);
    return result;
}

bool isStreamOrStandardOutput(const QString &path)
{
    if (isDeviceName(nameOf(path)))
        return true;
    const Handle file = openToLookAt(wide(path));
    if (!file.isOpen())
        return false;   // a file still to be made is a file of its own
    return ::GetFileType(file.get()) != FILE_TYPE_DISK || isStandardOutputsFile(file);
}
