#include "gui/userdialogs.h"

#include "gui/imageentrychooser.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

int showMessageBox(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                   const QString &informativeText, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton,
                   QMessageBox::StandardButton escapeButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setInformativeText(informativeText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(escapeButton);
    return box.exec();
}

bool askWithIcon(QMessageBox::Icon icon, QWidget *parent, const QString &title, const QString &text,
                 const QString &informativeText, UserDialogs::DefaultAnswer defaultAnswer)
{
    using Answer = UserDialogs::DefaultAnswer;
    const QMessageBox::StandardButton defaultButton = defaultAnswer == Answer::Yes ? QMessageBox::Yes
        : defaultAnswer == Answer::No                                              ? QMessageBox::No
                                                                                   : QMessageBox::NoButton;
    // Escape answers No whatever the platform's message box would pick.
    return showMessageBox(icon, parent, title, text, informativeText, QMessageBox::Yes | QMessageBox::No, defaultButton,
                          QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

QString StandardDialogs::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QStringList StandardDialogs::openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                           const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

QString StandardDialogs::existingFolder(QWidget *parent, const QString &caption, const QString &directory)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

QString StandardDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                      const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

bool StandardDialogs::askYesNo(QWidget *parent, const QString &title, const QString &text,
                               const QString &informativeText, DefaultAnswer defaultAnswer)
{
    return askWithIcon(QMessageBox::Question, parent, title, text, informativeText, defaultAnswer);
}

bool StandardDialogs::askToGoAhead(QWidget *parent, const QString &title, const QString &text,
                                   const QString &informativeText, DefaultAnswer defaultAnswer)
{
    return askWithIcon(QMessageBox::Warning, parent, title, text, informativeText, defaultAnswer);
}

void StandardDialogs::warn(QWidget *parent, const QString &title, const QString &text, const QString &informativeText)
{
    showMessageBox(QMessageBox::Warning, parent, title, text, informativeText, QMessageBox::Ok, QMessageBox::NoButton);
}

void StandardDialogs::reportError(QWidget *parent, const QString &title, const QString &text,
                                  const QString &informativeText)
{
    showMessageBox(QMessageBox::Critical, parent, title, text, informativeText, QMessageBox::Ok,
                   QMessageBox::NoButton);
}

QList<int> StandardDialogs::chooseImageEntries(QWidget *parent, const QString &imageName,
                                               const ImageDirectory &directory)
{
    ImageEntryChooser chooser(imageName, directory, parent);
    return chooser.exec() == QDialog::Accepted ? chooser.chosenEntries() : QList<int>();
}
