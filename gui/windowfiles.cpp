#include "gui/mainwindow.h"

#include "gui/userdialogs.h"

#include <QDir>
#include <QFileInfo>

// The window's file access: a file is read or written whole within the slot that needs it, and every
// failure is told in a message box, so that nothing is silently added empty or reported as written.

namespace {

QStringList nativePaths(const QStringList &paths)
{
    QStringList native;
    for (const QString &path : paths)
        native << QDir::toNativeSeparators(path);
    return native;
}

} // namespace

bool MainWindow::readChosenFile(const QString &path, qint64 limit, PastLimit pastLimit, QByteArray &bytes,
                                const QString &moreDetail)
{
    const InputFile file = readBoundedFile(path, limit, pastLimit);
    if (!file.error.isEmpty()) {
        QString detail = tr("%1: %2").arg(QDir::toNativeSeparators(path), file.error);
        if (!moreDetail.isEmpty())
            detail += u'\n' + moreDetail;
        dialogs().reportError(this, tr("Cannot open!"), tr("Cannot open file for reading!"), detail);
        return false;
    }
    bytes = file.bytes;
    return true;
}

bool MainWindow::writeChosenFiles(const QList<OutputFile> &files)
{
    OutputWrite written = writeOutputFiles(files, ReadOnlyTargets::Refuse);
    if (!written.readOnlyTargets.isEmpty()) {
        const QStringList paths = nativePaths(written.readOnlyTargets);
        const QString question = paths.size() == 1
            ? tr("The file is read-only. Do you want to replace it anyway?")
            : tr("The files are read-only. Do you want to replace them anyway?");
        if (!dialogs().askToGoAhead(this, tr("Warning"), question, paths.join(u'\n'), UserDialogs::DefaultAnswer::No))
            return false;
        written = writeOutputFiles(files, ReadOnlyTargets::Replace);
    }
    if (written.problem.isEmpty())
        return true;   // leftovers of a killed run that were removed on the way are no news worth a box
    QString detail = written.problem;
    if (!written.removedLeftovers.isEmpty()) {
        const QStringList paths = nativePaths(written.removedLeftovers);
        detail += u'\n'
            + (paths.size() == 1 ? tr("Removed 1 leftover file of an earlier run: %1").arg(paths.first())
                                 : tr("Removed %1 leftover files of an earlier run: %2")
                                       .arg(QString::number(paths.size()), paths.join(QLatin1String(", "))));
    }
    dialogs().reportError(this, tr("Cannot open!"), tr("Cannot open file for writing!"), detail);
    return false;
}

void MainWindow::rememberDirectoryOf(const QString &path)
{
    state.lastDir = QFileInfo(path).path();
}

UserDialogs &MainWindow::dialogs()
{
    return *userDialogs;
}

void MainWindow::setDialogs(std::unique_ptr<UserDialogs> dialogs)
{
    userDialogs = std::move(dialogs);
}
