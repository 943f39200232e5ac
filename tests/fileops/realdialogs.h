#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the standard dialogs that come up while a slot runs, as a user would: a file dialog gets the
// next name typed into its name field, a message box the next button (NoButton presses Escape). A
// dialog that finds no answer left, or one that stays up for two seconds, is closed, so that a test
// fails instead of hanging.
struct RealDialogs {
    QStringList typedNames;
    QList<QMessageBox::StandardButton> buttons;
    QStringList seen;          // a file dialog's caption; a box's "title:text"
    QStringList informative;   // each box's informative text

    void run(const std::function<void()> &action)
    {
        int ticks = 0;
        QTimer answerer;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            ++ticks;
            // A box first: the file dialog that asks whether to replace a file stays up under its box.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(top);
                if (!box || !box->isVisible())
                    continue;
                seen << box->windowTitle() + u':' + box->text();
                informative << box->informativeText();
                const QMessageBox::StandardButton button =
                    buttons.isEmpty() || ticks > 100 ? QMessageBox::NoButton : buttons.takeFirst();
                if (button == QMessageBox::NoButton)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->button(button)->click();
                return;
            }
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (ticks > 100 || !name || typedNames.isEmpty()) {
                    dialog->reject();
                    return;
                }
                seen << dialog->windowTitle();
                name->setText(typedNames.takeFirst());
                // Queued: a box that the dialog opens on accepting must find this answerer free again.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                return;
            }
        });
        answerer.start(20);
        action();
        answerer.stop();
    }
};
