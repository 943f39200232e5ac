/*
 * Turns the first usable key press into a C64 key code and closes the dialog with it. The
 * constructor leaves keyboard focus to the dialog itself, and event() takes key presses before
 * QDialog can use them for moving focus or pressing buttons. A caller reads code() once the dialog
 * is accepted.
 */
#include "gui/keypressdialog.h"

#include "gui/testboot/c64keys.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KeyPressDialog::KeyPressDialog(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent), hint_(new QLabel(this))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    layout->addWidget(hint_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // Cancel still answers a mouse click, but can't hold the focus and so can't receive Space or
    // Return.
    for (QAbstractButton *button : buttons->buttons())
        button->setFocusPolicy(Qt::NoFocus);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setFocusPolicy(Qt::StrongFocus);
}

bool KeyPressDialog::event(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QDialog::event(event);
    auto *key = static_cast<QKeyEvent *>(event);
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;   // the window's shortcuts wait until the key is taken
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Shift alone is half a key: the C64 code comes with the key pressed while it is held.
    if (key->key() == Qt::Key_Shift)
        return true;
    code_ = c64KeyCode(key->key(), key->modifiers());
    // Tests whether there is a code, not its value, so key code 0 is accepted too.
    if (code_)
        accept();
    else
        hint_->setText(tr("The C64 has no key for that one. Press another key, or Escape."));
    return true;
}
