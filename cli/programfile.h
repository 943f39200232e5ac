#pragma once

#include "core/diskimages/programimage.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A program as the command line names it: a .PRG file, a .p00 file, or an entry of a disk or tape image,
// IMAGE.d64:NAME (the first entry that LOAD"NAME",8 would take, * and ? as the 1541 reads them) or
// IMAGE.d64#N (the image's N-th entry as `list` shows it), the same for .t64.
struct ProgramFile {
    QString path;                         // the file read: the image for an entry
    QByteArray bytes;                     // as a .PRG file holds them, load address first
    std::optional<QByteArray> imageEntry; // the entry's PETSCII name, for a program from an image
    QString name;                         // how messages name it: "games.d64: ELITE"
};

// Reads the program that `argument` names. A file that cannot be read, a damaged image and an entry that
// is no program are errors; a name that answers to no entry is one that lists what the image holds, and
// so is an image named without an entry.
ProgramFile readProgramFile(const QString &argument);

// Reads a disk or tape image, or a .p00 file, named whole; anything else, or a damaged directory, is an error.
ProgramImage readProgramImageFile(const QString &path);

// The help's description of the programs a command takes.
QString programArgumentsHelp();
