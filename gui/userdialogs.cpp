/*
 * Answers the window's questions with real Qt dialogs, each run with exec() or a static call, so a
 * method returns once the user has answered. Plain message boxes go through showMessageBox, the
 * Yes/No ones by way of askWithIcon, while askMoveStart builds its own box because it puts an
 * extra field into it. Nothing is kept between calls. Cancelling comes back in the result itself,
 * as an empty string or list, false, Cancel or no value, and callers have to test for that.
 */
#include "gui/userdialogs.h"

#include "core/hextext.h"
#include "core/project/settingvalues.h"
#include "gui/imageentrychooser.h"
#include "gui/keypressdialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// Runs one box and returns the standard button pressed. NoButton as default or escape button means
// that nothing is set and Qt picks by its own rules.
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

// Turns the three-way default into a button: None becomes NoButton, which showMessageBox leaves
// unset, so Return then does what the platform decides.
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
    // A dialog object takes the place of the static getSaveFileName, which has no parameter for a
    // default suffix. With "bin" set, a typed "menu" is returned as "menu.bin".
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, which callers read as cancelled, where
    // first() would fail an assertion or read out of bounds.
    return dialog.selectedFiles().value(0);
}

bool StandardDialogs::askYesNo(QWidget *parent, const QString &title, const QString &text,
                               const QString &informativeText, DefaultAnswer defaultAnswer)
{
    return askWithIcon(QMessageBox::Question, parent, title, text, informativeText, defaultAnswer);
}

// Overrides the base version, which would show the question icon by way of askYesNo: the buttons
// and the answer are the same, the icon is a warning.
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

void StandardDialogs::inform(QWidget *parent, const QString &title, const QString &text, const QString &informativeText)
{
    showMessageBox(QMessageBox::Information, parent, title, text, informativeText, QMessageBox::Ok,
                   QMessageBox::NoButton);
}

UserDialogs::UnsavedChanges StandardDialogs::askUnsavedChanges(QWidget *parent, const QString &title,
                                                               const QString &text, const QString &informativeText)
{
    // Save is what Return presses: the safe answer; Escape and closing the box keep everything as it is.
    const int answer = showMessageBox(QMessageBox::Warning, parent, title, text, informativeText,
                                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                      QMessageBox::Save, QMessageBox::Cancel);
    // Whatever is neither Save nor Discard ends as Cancel, so changes are given up only for an
    // explicit Discard.
    return answer == QMessageBox::Save      ? UnsavedChanges::Save
         : answer == QMessageBox::Discard ? UnsavedChanges::Discard
                                          : UnsavedChanges::Cancel;
}

std::optional<int> StandardDialogs::pressedC64Key(QWidget *parent, const QString &title, const QString &text)
{
    KeyPressDialog dialog(title, text, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.code();
}

QList<int> StandardDialogs::chooseImageEntries(QWidget *parent, const QString &imageName,
                                               const ImageDirectory &directory)
{
    ImageEntryChooser chooser(imageName, directory, parent);
    // An accepted chooser with nothing selected and a cancelled one can both give an empty list;
    // callers treat them alike.
    return chooser.exec() == QDialog::Accepted ? chooser.chosenEntries() : QList<int>();
}

// Tries the $ form first and leaves the rest to parseNumber. " $C003 " is trimmed, loses its $ and
// gives 0xC003, the same address as 49155 typed in decimal.
std::optional<quint16> parseTypedAddress(const QString &text)
{
    const QString word = text.trimmed();
    if (word.startsWith(u'$')) {
        const QStringView digits = QStringView(word).mid(1);
        // Four hex digits reach $FFFF at most, so the cast to quint16 below cuts nothing off. The
        // limit counts digits, not value: $10000 is refused, and so is $0C003.
        if (digits.size() > 4)
            return std::nullopt;
        if (const std::optional<int> value = parseHexDigits(digits))
            return quint16(*value);
        return std::nullopt;
    }
    // The bound 0xFFFF keeps this cast in range as the digit count does for the $ form.
    if (const std::optional<quint32> value = parseNumber(word, 0xFFFF))
        return quint16(*value);
    return std::nullopt;
}

// Shows the question with an address field inside the box and gives the address only for Yes. The
// box lives on the stack, and so do the widgets it takes over: the field has to be read before
// this returns.
std::optional<quint16> StandardDialogs::askMoveStart(QWidget *parent, const QString &title, const QString &text,
                                                     quint16 startAddress)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);

    auto *advanced = new QGroupBox(QCoreApplication::translate("MainWindow", "Advanced"));
    auto *form = new QFormLayout(advanced);
    auto *address = new QLineEdit(hexAddress(startAddress));
    address->setObjectName(QStringLiteral("moveStartAddress"));
    address->setToolTip(QCoreApplication::translate("MainWindow", "Where the program starts once it is moved: $C003, 0xC003 or 49155"));
    form->addRow(QCoreApplication::translate("MainWindow", "Start at:"), address);
    // The box's grid ends with its buttons' row: the field goes in above them.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // The buttons are taken out and put back below the new field, both across all columns. A
        // grid's rowCount() does not shrink when a widget leaves: with the buttons in the last of
        // 3 rows, Advanced goes to row 3, the count becomes 4 and the buttons go to row 4. It is
        // therefore asked again for the second addWidget.
        QDialogButtonBox *buttons = box.findChild<QDialogButtonBox *>();
        const int columns = grid->columnCount();
        if (buttons)
            grid->removeWidget(buttons);
        grid->addWidget(advanced, grid->rowCount(), 0, 1, columns);
        if (buttons)
            grid->addWidget(buttons, grid->rowCount(), 0, 1, columns);
    }
    // Yes can be pressed only while the text reads as an address. Typing a fifth digit, as in
    // $C0031, disables it until the digit is deleted. The connection is made after the field got
    // its first text, so Yes starts enabled.
    QAbstractButton *yes = box.button(QMessageBox::Yes);
    QObject::connect(address, &QLineEdit::textChanged, yes,
                     [yes](const QString &typed) { yes->setEnabled(parseTypedAddress(typed).has_value()); });
    if (box.exec() != QMessageBox::Yes)
        return std::nullopt;
    // Parsed by the same function that enables Yes, so the address returned is the one the check
    // accepted.
    return parseTypedAddress(address->text());
}
