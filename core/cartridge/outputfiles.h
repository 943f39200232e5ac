#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Writes a set of files (a ROM image, or its even and odd halves) all or nothing: every file is written
// whole to a temporary file beside its target and flushed to the disk; every existing target is kept
// under a backup name (a hard link); only then are the temporaries renamed over their targets. When a
// step fails, every target already replaced is put back. A target that is a symbolic link stays one: the
// file it points to is replaced. A target that is not a regular file (a device) is written directly,
// last. A new file gets the mode that the umask leaves; a replaced one keeps its mode.
struct OutputFile {
    QString path;
    QByteArray bytes;
};

// Returns an empty string on success, else a message naming the file and the operating system's reason,
// e.g. "Cannot write X.bin.even: Operation not permitted".
QString writeOutputFiles(const QList<OutputFile> &files);

// The suffix of the image files the tool writes, which a save dialog appends to a name typed without one.
inline constexpr char ImageFileSuffix[] = "bin";

// The path with "." and `suffix` appended when its file name has no suffix (no '.'), as Qt's file
// dialog completes a typed name; "out" becomes "out.bin", "out.rom" stays. An empty path (a cancelled
// dialog) stays empty, and so does the name of an existing file (a device such as /dev/full
// included): the user chose that very file.
QString withDefaultSuffix(const QString &path, const QString &suffix);

// The step that puts a finished temporary file in place of its target: returns 0, or an errno value.
// Tests pass their own to make one replacement fail.
using ReplaceStep = std::function<int(const QByteArray &temporary, const QByteArray &target)>;
QString writeOutputFiles(const QList<OutputFile> &files, const ReplaceStep &replace);
