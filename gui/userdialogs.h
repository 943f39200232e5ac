#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QWidget;
struct ImageDirectory;

// The filter of every dialog that opens or saves a menu or ROM image (translated in the context "MainWindow").
inline constexpr char BinaryFileFilter[] = QT_TRANSLATE_NOOP("MainWindow", "Binary (*.bin);;All files (*)");

// Every file dialog and message box the window shows goes through here, so that tests can answer them.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // An empty string: cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    // `defaultSuffix` (without the dot) completes a name typed without a suffix before the dialog
    // asks whether to replace an existing file, so that the question is about the file written.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter, const QString &defaultSuffix = {}) = 0;
    // Several files at once, in the order chosen; an empty list: cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                                      const QString &filter) = 0;
    // A folder that exists; an empty string: cancelled.
    virtual QString existingFolder(QWidget *parent, const QString &caption, const QString &directory) = 0;

    // Which button Return presses in a question; None leaves it to the platform.
    enum class DefaultAnswer { None, Yes, No };

    // Yes and No buttons; true only for Yes. Closing the box or Escape answers No.
    // `informativeText` is a box's second, smaller text: the file, the reason, the details.
    virtual bool askYesNo(QWidget *parent, const QString &title, const QString &text,
                          const QString &informativeText = {}, DefaultAnswer defaultAnswer = DefaultAnswer::None) = 0;
    virtual void warn(QWidget *parent, const QString &title, const QString &text,
                      const QString &informativeText = {}) = 0;
    // A question whether to go ahead despite a risk: a warning box with Yes and No, otherwise as askYesNo
    // (and answered by it, unless a dialog set shows it otherwise).
    virtual bool askToGoAhead(QWidget *parent, const QString &title, const QString &text,
                              const QString &informativeText, DefaultAnswer defaultAnswer)
    {
        return askYesNo(parent, title, text, informativeText, defaultAnswer);
    }
    virtual void reportError(QWidget *parent, const QString &title, const QString &text,
                             const QString &informativeText = {}) = 0;
    // An information box with OK: the short help, what opening a project found.
    virtual void inform(QWidget *parent, const QString &title, const QString &text,
                        const QString &informativeText = {}) = 0;

    // What to do with changes that are not saved before they would be lost; closing the box is Cancel.
    enum class UnsavedChanges { Save, Discard, Cancel };
    virtual UnsavedChanges askUnsavedChanges(QWidget *parent, const QString &title, const QString &text,
                                             const QString &informativeText) = 0;

    // One key pressed on the PC keyboard as the C64 key it stands for (gui/testboot/c64keys.h): its
    // PETSCII code; none when the user cancels.
    virtual std::optional<int> pressedC64Key(QWidget *parent, const QString &title, const QString &text) = 0;

    // A question whether to add a start that moves a program to its load address, Yes the default, with
    // an "Advanced" field for the address it starts at, `startAddress` until the user types another.
    // Yes gives the address; No, closing the box or Escape none. (Answered by askYesNo, with the address
    // offered, unless a dialog set shows it otherwise.)
    virtual std::optional<quint16> askMoveStart(QWidget *parent, const QString &title, const QString &text,
                                                quint16 startAddress)
    {
        if (!askYesNo(parent, title, text, {}, DefaultAnswer::Yes))
            return std::nullopt;
        return startAddress;
    }
    // The programs chosen from a disk or tape image's directory: their indexes in it, in its order; an
    // empty list: cancelled. A dialog set that shows no chooser chooses nothing.
    virtual QList<int> chooseImageEntries(QWidget *parent, const QString &imageName, const ImageDirectory &directory)
    {
        Q_UNUSED(parent) Q_UNUSED(imageName) Q_UNUSED(directory)
        return {};
    }
};

// An address as the Advanced field takes it: $ and hex digits as the C64's monitors write it, 0x and hex
// digits, or decimal as SYS takes it; none for anything else or past $FFFF.
std::optional<quint16> parseTypedAddress(const QString &text);

// The standard Qt file dialogs and message boxes.
class StandardDialogs : public UserDialogs {
public:
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter, const QString &defaultSuffix) override;
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                              const QString &filter) override;
    QString existingFolder(QWidget *parent, const QString &caption, const QString &directory) override;
    bool askYesNo(QWidget *parent, const QString &title, const QString &text, const QString &informativeText,
                  DefaultAnswer defaultAnswer) override;
    void warn(QWidget *parent, const QString &title, const QString &text, const QString &informativeText) override;
    bool askToGoAhead(QWidget *parent, const QString &title, const QString &text, const QString &informativeText,
                      DefaultAnswer defaultAnswer) override;
    void reportError(QWidget *parent, const QString &title, const QString &text,
                     const QString &informativeText) override;
    void inform(QWidget *parent, const QString &title, const QString &text, const QString &informativeText) override;
    UnsavedChanges askUnsavedChanges(QWidget *parent, const QString &title, const QString &text,
                                     const QString &informativeText) override;
    std::optional<int> pressedC64Key(QWidget *parent, const QString &title, const QString &text) override;

    std::optional<quint16> askMoveStart(QWidget *parent, const QString &title, const QString &text,
                                        quint16 startAddress) override;
    QList<int> chooseImageEntries(QWidget *parent, const QString &imageName, const ImageDirectory &directory) override;
};
