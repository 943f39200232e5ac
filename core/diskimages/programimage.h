#pragma once

#include "core/diskimages/imagedirectory.h"

#include <QByteArray>
#include <QString>

// The files a C64 program comes in: a .PRG file as it is, or an entry of a .d64 disk image, a .t64 tape
// image or a .p00 file (PC64's one C64 file under a header). Told apart by the name's suffix, as the C64
// user names them.
enum class ProgramFileKind { Program, DiskImage, TapeImage, Pc64File };

ProgramFileKind programFileKindOf(const QString &path);
// Whether the user chooses among the image's entries: a disk or a tape image.
bool holdsSeveralFiles(ProgramFileKind kind);
// The most bytes a file of the kind can hold, for the bounded reader (core/cartridge/inputfiles.h).
qint64 fileLimitOf(ProgramFileKind kind);

// An image read: its bytes and directory, or why its directory cannot be read ("its directory comes back
// to track 18, sector 1, a loop").
struct ProgramImage {
    QByteArray bytes;
    ImageDirectory directory;
    QString error;
};

// The directory of an image of `kind` (not ProgramFileKind::Program). Nothing is read outside `bytes`;
// a directory that loops or leaves the disk is an error.
ProgramImage programImageFrom(const QByteArray &bytes, ProgramFileKind kind);

// An entry's bytes as a .PRG file holds them, its load address first; or, for a damaged image, the reason,
// which names the entry ("\"ELITE\": its chain of sectors comes back to track 17, sector 3, a loop").
struct EntryFile {
    QByteArray bytes;
    QString error;
};
EntryFile entryFile(const ProgramImage &image, int entry);

// The formats, each in its own file.
ProgramImage diskImageFrom(const QByteArray &bytes);        // d64image.cpp
EntryFile diskEntryFile(const ProgramImage &image, const ImageEntry &entry);
ProgramImage tapeImageFrom(const QByteArray &bytes);        // t64image.cpp
ProgramImage pc64FileFrom(const QByteArray &bytes);         // pc64file.cpp
