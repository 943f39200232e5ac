#include "app/mainwindow.h"

#include "app/userdialogs.h"

#include <QFile>
#include <QFileInfo>

// The window's file access: a file is read or written whole within the slot that needs it, and every
// failure is told in a message box, so that nothing is silently added empty or reported as written.

bool MainWindow::readChosenFile(const QString &path, qint64 maxBytes, QByteArray &bytes, const QString &informativeText)
{
    QFile file(path);
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
        ok = file.error() == QFileDevice::NoError;
    }
    if (!ok)
        dialogs().reportError(this, tr("Cannot open!"), tr("Cannot open file for reading!"), informativeText);
    return ok;
}

bool MainWindow::writeChosenFiles(const QList<OutputFile> &files)
{
    if (writeOutputFiles(files).isEmpty())
        return true;
    dialogs().reportError(this, tr("Cannot open!"), tr("Cannot open file for writing!"));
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
