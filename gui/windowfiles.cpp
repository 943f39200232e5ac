#include "gui/mainwindow.h"

#include "gui/userdialogs.h"

#include <QDir>
#include <QFileInfo>

// The window's file access: a file is read or written whole within the slot that needs it, and every
// failure is told in a message box, so that nothing is silently added empty or reported as written.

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
    const QString problem = writeOutputFiles(files);
    if (problem.isEmpty())
        return true;
    dialogs().reportError(this, tr("Cannot open!"), tr("Cannot open file for writing!"), problem);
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
