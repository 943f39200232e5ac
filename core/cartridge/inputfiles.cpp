#include "core/cartridge/inputfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The reasons why a file cannot be read are translated in the context "InputFiles"; InputFiles::tr("...")
// is how lupdate finds them.
struct InputFiles {
    Q_DECLARE_TR_FUNCTIONS(InputFiles)
};

// Read in pieces, so that a file which claims no size (a FIFO, a device) never costs more memory than
// its limit allows.
constexpr qint64 pieceSize = 64 * 1024;

} // namespace

InputFile readBoundedFile(const QString &path, qint64 limit, PastLimit pastLimit)
{
    InputFile result;
    if (QFileInfo(path).isDir()) {
        result.error = InputFiles::tr("it is a directory");
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.error = file.errorString();
        return result;
    }
    const qint64 wanted = pastLimit == PastLimit::Refuse ? limit + 1 : limit;
    while (result.bytes.size() < wanted) {
        const qint64 piece = qMin(pieceSize, wanted - result.bytes.size());
        const QByteArray bytes = file.read(piece);
        if (bytes.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                result.error = file.errorString();
                result.bytes.clear();
                return result;
            }
            break;  // the end of the file (read() gives nothing before that, even from a pipe)
        }
        result.bytes += bytes;
    }
    if (result.bytes.size() > limit) {
        result.bytes.clear();
        result.error = InputFiles::tr("it is longer than %1 bytes, the most this kind of file can hold").arg(limit);
    }
    return result;
}

bool isSameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) == 0 && ::stat(QFile::encodeName(second).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}
