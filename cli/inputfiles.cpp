/*
 * Reads input files within a size limit, turns read errors into command failures and keeps the
 * list of paths that writeOutputs consults. The text readers build on each other: readTextFile on
 * readUtf8File, and that on readInputFile, so their files are remembered too.
 */
#include "cli/inputfiles.h"

#include "cli/clifailure.h"
#include "core/clitext.h"

#include <QStringDecoder>

namespace {

QStringList &readPaths()
{
    static QStringList paths;
    return paths;
}

} // namespace

QByteArray readInputFile(const QString &path, qint64 limit, PastLimit pastLimit, InputKinds kinds)
{
    // Noted before the read, so a path counts as an input even when reading it fails.
    readPaths() << path;
    InputFile file = readBoundedFile(path, limit, pastLimit, kinds);
    if (!file.error.isEmpty())
        fail(cliText("cannot read %1: %2").arg(path, file.error));
    return file.bytes;
}

const QStringList &inputPaths()
{
    return readPaths();
}

QString readUtf8File(const QString &path)
{
    const QByteArray bytes = readInputFile(path, TextFileLimit);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);  // an unfinished sequence at the end is an error too
    QString text = decoder(bytes);
    if (decoder.hasError())
        fail(cliText("%1 is not UTF-8 text").arg(path));
    return text;
}

QString readTextFile(const QString &path)
{
    QString text = readUtf8File(path);
    // Done before the chop, so a final CRLF goes whole. Only one line end is dropped: "a\r\n\r\n"
    // becomes "a\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}
