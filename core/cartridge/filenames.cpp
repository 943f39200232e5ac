#include "core/cartridge/filenames.h"

#include <QDir>

// Both implementations side by side: the escaping of bytes that are no UTF-8 is Linux's (and every
// POSIX system's) part; on Windows the names are Qt's UTF-16 as they are.

namespace {

constexpr char16_t firstEscape = 0xDC80;   // holds the byte 0x80
constexpr char16_t lastEscape = 0xDCFF;    // holds the byte 0xFF

QString currentFolder();

} // namespace

std::optional<quint8> escapedNameByte(QChar unit)
{
    if (unit.unicode() < firstEscape || unit.unicode() > lastEscape)
        return std::nullopt;
    return quint8(unit.unicode() - firstEscape + 0x80);
}

QString absoluteFileName(const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(currentFolder() + u'/' + name);
}

#ifdef _WIN32

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

QString currentFolder()
{
    return QDir::currentPath();
}

} // namespace

QByteArray fileNameBytes(const QString &name)
{
    return QFile::encodeName(name);
}

QString fileNameFromBytes(const QByteArray &bytes)
{
    return QFile::decodeName(bytes);
}

// Qt takes them from the UTF-16 command line, exact.
QStringList commandLineArguments(int, char *[])
{
    return QCoreApplication::arguments();
}

QString localFileName(const QUrl &url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

std::optional<QString> symbolicLinkTarget(const QString &name)
{
    const QFileInfo info(name);
    if (!info.isSymLink())
        return std::nullopt;
    return info.symLinkTarget();
}

#else

#include <cerrno>
#include <unistd.h>

namespace {

// The length of the valid UTF-8 sequence at `at`: none for a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a code past U+10FFFF, each of which UTF-8 rules out.
int utf8SequenceLength(const QByteArray &bytes, qsizetype at)
{
    const quint8 lead = quint8(bytes[at]);
    if (lead < 0x80)
        return 1;
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((quint8(bytes[at + i]) & 0xC0) != 0x80)
            return 0;
    }
    const quint8 second = quint8(bytes[at + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

QString currentFolder()
{
    QByteArray folder(4096, '\0');
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return QDir::currentPath();   // gone or unreadable: Qt's word for it is as good as any
        folder.resize(folder.size() * 2);
    }
    return fileNameFromBytes(QByteArray(folder.constData()));
}

} // namespace

QByteArray fileNameBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype at = 0; at < name.size(); ++at) {
        const QChar unit = name[at];
        const bool pair = unit.isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate();
        if (const std::optional<quint8> byte = escapedNameByte(unit); byte && !pair) {
            bytes += char(*byte);
            continue;
        }
        bytes += QStringView(name).mid(at, pair ? 2 : 1).toUtf8();
        if (pair)
            ++at;
    }
    return bytes;
}

QString fileNameFromBytes(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = utf8SequenceLength(bytes, at);
        if (length == 0) {
            name += QChar(char16_t(firstEscape + quint8(bytes[at]) - 0x80));
            ++at;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return name;
}

QStringList commandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << fileNameFromBytes(QByteArray(argv[index]));
    return arguments;
}

QString localFileName(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    if (!url.host().isEmpty())
        return url.toLocalFile();   // "//host/path", a share: as Qt names it
    return fileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

std::optional<QString> symbolicLinkTarget(const QString &name)
{
    const QByteArray link = fileNameBytes(name);
    QByteArray target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return std::nullopt;   // no symbolic link (EINVAL), or none there
        if (length < target.size()) {
            target.truncate(length);
            break;
        }
        target.resize(target.size() * 2);   // perhaps cut short: read again with more room
    }
    const QString pointed = fileNameFromBytes(target);
    if (QDir::isAbsolutePath(pointed))
        return QDir::cleanPath(pointed);
    const QString absolute = absoluteFileName(name);
    return QDir::cleanPath(absolute.left(absolute.lastIndexOf(u'/') + 1) + pointed);
}

#endif
