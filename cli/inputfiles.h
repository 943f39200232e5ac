#pragma once

#include "core/cartridge/inputfiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads an input file of at most `limit` bytes; a missing, unreadable or longer file is an error that
// names it. Every file read is remembered, so that no output replaces an input (see writeOutputs).
// A file named on the command line may be a FIFO or a device; one that the command found by itself is
// read with InputKinds::FilesOnly.
QByteArray readInputFile(const QString &path, qint64 limit, PastLimit pastLimit = PastLimit::Refuse,
                         InputKinds kinds = InputKinds::StreamsToo);

// The paths of every file the command has read.
const QStringList &inputPaths();

// A UTF-8 file as text, unchanged; invalid UTF-8 is an error.
QString readUtf8File(const QString &path);

// A UTF-8 text file as text: CRLF line ends become LF and the line end of the last line is dropped
// (a text editor ends every line, the last one included, with one). Invalid UTF-8 is an error.
QString readTextFile(const QString &path);
