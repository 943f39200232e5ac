/*
 * Passes each request straight to Qt's static dialog functions, which are modal: a call returns
 * only once the user has answered.
 */
#include "app/userdialogs.h"

#include <QFileDialog>
#include <QMessageBox>

QString StandardDialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString StandardDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                      const QString &filter)
{
    // The chosen file need not exist yet; for an existing one Qt's dialog itself asks before
    // accepting the overwrite.
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

bool StandardDialogs::askYesNo(QWidget *parent, const QString &title, const QString &text)
{
    // Escape or closing the box counts as No, the only button with a rejecting role, so it gives
    // false.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        == QMessageBox::Yes;
}

void StandardDialogs::warn(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

void StandardDialogs::reportError(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::critical(parent, title, text, QMessageBox::Ok);
}
