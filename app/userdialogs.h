#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// The filter of every dialog that opens or saves a menu or ROM image (translated in the context "MainWindow").
inline constexpr char BinaryFileFilter[] = QT_TRANSLATE_NOOP("MainWindow", "Binary (*.bin);;All files (*)");

// Every file dialog and message box the window shows goes through here, so that tests can answer them.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // An empty string: cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    // Yes and No buttons, no default; true only for Yes.
    virtual bool askYesNo(QWidget *parent, const QString &title, const QString &text) = 0;
    virtual void warn(QWidget *parent, const QString &title, const QString &text) = 0;
    virtual void reportError(QWidget *parent, const QString &title, const QString &text) = 0;
};

// The standard Qt file dialogs and message boxes.
class StandardDialogs : public UserDialogs {
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    bool askYesNo(QWidget *parent, const QString &title, const QString &text) override;
    void warn(QWidget *parent, const QString &title, const QString &text) override;
    void reportError(QWidget *parent, const QString &title, const QString &text) override;
};
