#include "core/cartridge/inputfiles.h"

#include "core/cartridge/filenames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <array>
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

struct KindName {
    FileKind kind;
    const char *name;
};

constexpr std::array<KindName, 7> kindNames = {{
    { FileKind::File, QT_TRANSLATE_NOOP("InputFiles", "a file") },
    { FileKind::Directory, QT_TRANSLATE_NOOP("InputFiles", "a directory") },
    { FileKind::Fifo, QT_TRANSLATE_NOOP("InputFiles", "a FIFO") },
    { FileKind::Socket, QT_TRANSLATE_NOOP("InputFiles", "a socket") },
    { FileKind::CharacterDevice, QT_TRANSLATE_NOOP("InputFiles", "a character device") },
    { FileKind::BlockDevice, QT_TRANSLATE_NOOP("InputFiles", "a block device") },
    { FileKind::Other, QT_TRANSLATE_NOOP("InputFiles", "neither a file nor a directory") },
}};

} // namespace

QString fileKindName(FileKind kind)
{
    for (const KindName &entry : kindNames) {
        if (entry.kind == kind)
            return InputFiles::tr(entry.name);
    }
    return {};
}

QString notAFileReason(FileKind kind)
{
    return InputFiles::tr("it is %1, not a file").arg(fileKindName(kind));
}

InputFile readBoundedFile(const QString &path, qint64 limit, PastLimit pastLimit, InputKinds kinds)
{
    InputFile result;
    const OpenedInput opened = openForReading(path, kinds);
    if (opened.descriptor < 0) {
        result.error = opened.error.isEmpty() ? notAFileReason(opened.kind.value_or(FileKind::Other)) : opened.error;
        return result;
    }
    QFile file;
    if (!file.open(opened.descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        result.error = file.errorString();
        closeInput(opened.descriptor);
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
    if (isSameFileOnDisk(first, second))
        return true;
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}
