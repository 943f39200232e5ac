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
