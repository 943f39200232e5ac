#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// File names as the system knows them. On Linux a name is bytes, in whatever encoding the tool that
// made the file used: a name from an old Latin-1 disk or a C64 transfer tool ("caf\xE9.prg") is no
// UTF-8. Qt decodes every name as UTF-8 and turns each byte that is none into U+FFFD, whatever the
// locale, so that QFile would open, or write, "caf\xEF\xBF\xBD.prg", another file. Here such a byte
// is held as the lone surrogate U+DC80..U+DCFF (as Python's "surrogateescape" does): no valid UTF-8
// and no name that Qt decodes gives one, so the bytes come back exactly. On Windows names are UTF-16,
// exact as Qt has them. Every file name the tool opens, looks up or writes goes through here.

// The bytes the system knows `name` by.
QByteArray fileNameBytes(const QString &name);
// The name for those bytes: fileNameBytes() of it gives them back.
QString fileNameFromBytes(const QByteArray &bytes);
// The byte that `unit` holds in a name, when it is one that is no UTF-8: a message prints it as \xHH.
std::optional<quint8> escapedNameByte(QChar unit);

// The program's arguments, the names among them exact (QCoreApplication::arguments() decodes them as
// Qt decodes names).
QStringList commandLineArguments(int argc, char *argv[]);

// The local file that a file: URL names (a drop from a file manager), or "" for any other URL. File
// managers percent-encode a name's bytes; QUrl::toLocalFile() would decode them as UTF-8.
QString localFileName(const QUrl &url);

// `name` with the current folder in front unless it starts from the root, "." and ".." taken out.
QString absoluteFileName(const QString &name);
// Where the symbolic link `name` points, made absolute from the link's folder; none when `name` is no
// symbolic link.
std::optional<QString> symbolicLinkTarget(const QString &name);
