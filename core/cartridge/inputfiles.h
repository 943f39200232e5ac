#pragma once

#include "core/cartridge/filelookup.h"
#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QString>

// Reading the files that a user or a script hands the tool. Nothing is read whole on trust: a file may be
// a FIFO, a terminal or /dev/zero, so every read stops one byte past the most that its kind can hold,
// and where only a file is taken, nothing else is even opened (see InputKinds).

// A .PRG file: the load address and at most 64 KB, all that a 16-bit address can reach.
inline constexpr qint64 ProgramFileLimit = 65536 + 2;
// A .d64 disk image: 40 tracks with an error byte per sector. A .t64 tape image: far more than any tape
// holds (a C64 tape fits a few hundred KB even with a fast loader). A .p00 file: a program behind its
// 26-byte header.
inline constexpr qint64 DiskImageFileLimit = 197376;
inline constexpr qint64 TapeImageFileLimit = 4 * 1024 * 1024;
inline constexpr qint64 Pc64FileLimit = 26 + ProgramFileLimit;
// A ROM image: the largest cartridge (16 banks) written up to 8 times back to back.
inline constexpr qint64 RomImageFileLimit = 8 * qint64(MaxBanks) * BankSize;
// A settings file or a menu text: far more than any menu holds, small enough to read whole.
inline constexpr qint64 TextFileLimit = 1024 * 1024;

// What a file past its limit does: it is refused, or only the first `limit` bytes are used (a menu
// image inside a larger ROM image, of which an operation reads the menu only).
enum class PastLimit { Refuse, UseFirstBytes };

struct InputFile {
    QByteArray bytes;
    QString error;   // empty when the file was read: the reason, e.g. "it is a FIFO, not a file"
};

// Reads at most limit + 1 bytes of the file at `path`. A kind that `kinds` does not take (a directory,
// a socket; with InputKinds::FilesOnly a FIFO or a device too), an unreadable file, or (with
// PastLimit::Refuse) a file longer than `limit` is an error; a file too long is one whose reason names
// the limit.
InputFile readBoundedFile(const QString &path, qint64 limit, PastLimit pastLimit = PastLimit::Refuse,
                          InputKinds kinds = InputKinds::FilesOnly);

// "a FIFO", "a directory": the kind as the reasons name it.
QString fileKindName(FileKind kind);
// "it is a FIFO, not a file": why a read that takes only files refuses this kind.
QString notAFileReason(FileKind kind);

// Whether two paths name one file: the same device and inode (a hard link, a symbolic link), or the same
// canonical path. A path that names no file is no other file.
bool isSameFile(const QString &first, const QString &second);
