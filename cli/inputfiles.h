#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole input file; a missing or unreadable file is an error that names it.
QByteArray readInputFile(const QString &path);

// A UTF-8 file as text, unchanged; invalid UTF-8 is an error.
QString readUtf8File(const QString &path);

// A UTF-8 text file as text: CRLF line ends become LF and the line end of the last line is dropped
// (a text editor ends every line, the last one included, with one). Invalid UTF-8 is an error.
QString readTextFile(const QString &path);
