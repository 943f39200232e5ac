#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a name stands for in the file system, and opening a file for reading without waiting: the
// platform's part of reading the user's files (both implementations in filelookup.cpp). A FIFO blocks
// the open() that reads it until some program opens it for writing, which may never happen, and a
// terminal line may wait for its carrier; a stat() of the name and an open() with O_NONBLOCK never wait.

// What a name stands for once every symbolic link is followed.
enum class FileKind { File, Directory, Fifo, Socket, CharacterDevice, BlockDevice, Other };

struct FileLookup {
    std::optional<FileKind> kind;   // none when the name cannot be looked up
    QString error;                  // then why: "No such file or directory", "it is a loop of symbolic links"
    bool missing = false;           // nothing has the name, not even a symbolic link
};

FileLookup lookUpFile(const QString &name);

// Which kinds a read takes. Where nobody named the file to be read from a stream (the window's dialogs
// and drops, the files of a ROM folder, the partner of a split image), only a file: anything else is
// refused without opening it. The command line's own inputs may be FIFOs and devices as well (a
// process substitution, /dev/stdin), read like a shell command reads them, up to their limit.
enum class InputKinds { FilesOnly, StreamsToo };

struct OpenedInput {
    int descriptor = -1;            // open for reading, reads wait for data; the caller closes it
    std::optional<FileKind> kind;   // what was found; refused (no descriptor, no error) unless `kinds` takes it
    QString error;                  // when it could not be looked up or opened: why
};

OpenedInput openForReading(const QString &name, InputKinds kinds);
void closeInput(int descriptor);

struct FolderListing {
    QStringList names;   // every entry but "." and "..", whatever its kind, in the system's order
    QString error;       // when the folder cannot be listed: why
};

FolderListing listFolder(const QString &folder);

// Whether both names stand for one file on the disk, by the system's own identity of a file (device
// and inode; on Windows the volume and the file index): hard links and other spellings included.
// False when either cannot be looked up.
bool isSameFileOnDisk(const QString &first, const QString &second);
