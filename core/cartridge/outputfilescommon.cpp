#include "core/cartridge/outputfiles.h"

#include <QFileInfo>

// What writing outputs means on every platform; outputfiles.cpp (POSIX) and outputfiles_windows.cpp
// hold the platform's way of doing it.

QString writeOutputFiles(const QList<OutputFile> &files)
{
    return writeOutputFiles(files, ReadOnlyTargets::Refuse, replaceFile).problem;
}

QString writeOutputFiles(const QList<OutputFile> &files, const ReplaceStep &replace)
{
    return writeOutputFiles(files, ReadOnlyTargets::Refuse, replace).problem;
}

OutputWrite writeOutputFiles(const QList<OutputFile> &files, ReadOnlyTargets readOnly)
{
    return writeOutputFiles(files, readOnly, replaceFile);
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    if (path.isEmpty() || suffix.isEmpty() || info.fileName().contains(u'.') || (info.exists() && !info.isDir()))
        return path;
    return path + u'.' + suffix;
}
