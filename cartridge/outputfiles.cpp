/*
 * Writes a batch of files in two passes, and completes typed file names. The first pass refuses
 * directories, writes devices at once and stages the bytes for each other target in a hidden
 * temporary file; the second gives each temporary its permissions and renames it over the target.
 * An early return in the first pass drops the staged temporaries, which delete themselves.
 */
#include "cartridge/outputfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A device such as /dev/full cannot be replaced by renaming a file over it: it is written directly.
bool isSpecialFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

bool writeAll(QFile &file, const QByteArray &bytes)
{
    // QFile buffers what it is given, so a full disk may show only at the flush.
    return file.write(bytes) == bytes.size() && file.flush();
}

QString cannotWrite(const QString &path)
{
    return QCoreApplication::translate("OutputFiles", "Cannot write %1").arg(QDir::toNativeSeparators(path));
}

} // namespace

QString writeOutputFiles(const QList<OutputFile> &files)
{
    struct Staged {
        const OutputFile *file;
        std::unique_ptr<QTemporaryFile> temporary;
    };
    std::vector<Staged> staged;

    for (const OutputFile &file : files) {
        const QFileInfo target(file.path);
        if (target.isDir())
            return cannotWrite(file.path);
        if (isSpecialFile(file.path)) {
            QFile device(file.path);
            if (!device.open(QIODevice::WriteOnly) || !writeAll(device, file.bytes))
                return cannotWrite(file.path);
            continue;
        }
        // The temporary lies in the target's own directory because a rename cannot cross file
        // systems.
        auto temporary = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                                                          + QStringLiteral(".XXXXXX"));
        if (!temporary->open() || !writeAll(*temporary, file.bytes))
            return cannotWrite(file.path);
        staged.push_back(Staged{ &file, std::move(temporary) });
    }

    // Everything is on disk now; only renames remain, which replace each target whole.
    for (Staged &item : staged) {
        QTemporaryFile &temporary = *item.temporary;
        const QFileInfo target(item.file->path);
        const bool existed = target.exists();
        // QTemporaryFile creates its file for the owner alone, and the rename would carry that
        // over to the target.
        const QFile::Permissions permissions = existed ? target.permissions()
                                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                             | QFile::ReadOther;
        temporary.setPermissions(permissions);
        temporary.close();
        const QByteArray from = QFile::encodeName(temporary.fileName());
        const QByteArray to = QFile::encodeName(target.absoluteFilePath());
        if (std::rename(from.constData(), to.constData()) != 0)
            return cannotWrite(item.file->path);
        // Until here a failed return still deletes the temporary; from now on its file is the
        // target.
        temporary.setAutoRemove(false);
    }
    return {};
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    // An existing directory does not stop the suffix: beside a directory "out", the name "out"
    // becomes "out.bin".
    if (path.isEmpty() || suffix.isEmpty() || info.fileName().contains(u'.') || (info.exists() && !info.isDir()))
        return path;
    return path + u'.' + suffix;
}
