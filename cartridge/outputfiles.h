#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes files so that a failed or partial write never destroys what was there: every file is written
// whole to a temporary file beside its target, and only once all of them are written are they renamed
// over their targets. A target that is not a regular file (a device) is written directly.
struct OutputFile {
    QString path;
    QByteArray bytes;
};

// Returns an empty string on success, else a message naming the file that could not be written.
QString writeOutputFiles(const QList<OutputFile> &files);

// The suffix of the image files the tool writes, which a save dialog appends to a name typed without one.
inline constexpr char ImageFileSuffix[] = "bin";

// The path with "." and `suffix` appended when its file name has no suffix (no '.'), as Qt's file
// dialog completes a typed name; "out" becomes "out.bin", "out.rom" stays. An empty path (a cancelled
// dialog) stays empty, and so does the name of an existing file (a device such as /dev/full
// included): the user chose that very file.
QString withDefaultSuffix(const QString &path, const QString &suffix);
