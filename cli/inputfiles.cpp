#include "cli/inputfiles.h"

#include "cli/clifailure.h"
#include "check/clitext.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QByteArray readInputFile(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        fail(cliText("cannot read %1: it is a directory").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        fail(cliText("cannot read %1: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(cliText("cannot read %1: %2").arg(path, file.errorString()));
    return bytes;
}

QString readUtf8File(const QString &path)
{
    const QByteArray bytes = readInputFile(path);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);  // an unfinished sequence at the end is an error too
    QString text = decoder(bytes);
    if (decoder.hasError())
        fail(cliText("%1 is not UTF-8 text").arg(path));
    return text;
}

QString readTextFile(const QString &path)
{
    QString text = readUtf8File(path);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}
