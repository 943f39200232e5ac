#pragma once

#include "core/diskimages/imagedirectory.h"
#include "core/diskimages/petsciinames.h"
#include "gui/userdialogs.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

// Answers the window's dialogs from a script and records what was asked.
class ScriptedDialogs : public UserDialogs {
public:
    struct Call {
        QString kind;      // "open", "save", "open several", "folder", "question", "move start", "warning",
                           // "critical", "choose entries", "information", "unsaved", "key press"
        QWidget *parent;
        QString caption;   // dialog caption or box title
        QString detail;    // start directory and filter, the box's text, or the image's listing
        QString informative = {};  // a box's informative text
        DefaultAnswer defaultAnswer = DefaultAnswer::None;  // a question's default button
        QString defaultSuffix = {};  // what a save dialog appends to a name typed without a suffix
    };

    QStringList fileAnswers;    // one per file or folder dialog, in order; "" cancels
    QList<QStringList> multiFileAnswers;  // one per several-files dialog; an empty list cancels
    QList<bool> yesNoAnswers;   // one per question
    QList<UnsavedChanges> unsavedAnswers;  // one per Save/Discard/Cancel question; none left: Cancel
    QList<std::optional<int>> keyAnswers;  // one per key-press dialog: the code, or none for a cancel
    // One per move start question: the start address the Advanced field holds as Yes is pressed, or none
    // for No. With none left the answer is No, the load-address question's turn.
    QList<std::optional<quint16>> moveStartAnswers;
    QList<QList<int>> entryChoices;  // one per image chooser: the entries chosen; an empty list cancels
    QList<Call> calls;

    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override
    {
        calls << Call{ QStringLiteral("open"), parent, caption, directory + u'|' + filter };
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    // The answer stands for the name the dialog returns, its default suffix already applied.
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter, const QString &defaultSuffix) override
    {
        calls << Call{ QStringLiteral("save"), parent, caption, directory + u'|' + filter, {}, DefaultAnswer::None,
                       defaultSuffix };
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QStringList openFileNames(QWidget *parent, const QString &caption, const QString &directory,
                              const QString &filter) override
    {
        calls << Call{ QStringLiteral("open several"), parent, caption, directory + u'|' + filter };
        return multiFileAnswers.isEmpty() ? QStringList() : multiFileAnswers.takeFirst();
    }
    QString existingFolder(QWidget *parent, const QString &caption, const QString &directory) override
    {
        calls << Call{ QStringLiteral("folder"), parent, caption, directory };
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    bool askYesNo(QWidget *parent, const QString &title, const QString &text, const QString &informativeText,
                  DefaultAnswer defaultAnswer) override
    {
        calls << Call{ QStringLiteral("question"), parent, title, text, informativeText, defaultAnswer };
        return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
    }
    // The detail is the box's text, the informative text the address the field offers ("$C000").
    std::optional<quint16> askMoveStart(QWidget *parent, const QString &title, const QString &text,
                                        quint16 startAddress) override
    {
        calls << Call{ QStringLiteral("move start"), parent, title, text,
                       QStringLiteral("$%1").arg(startAddress, 4, 16, QLatin1Char('0')).toUpper(), DefaultAnswer::Yes };
        return moveStartAnswers.isEmpty() ? std::nullopt : moveStartAnswers.takeFirst();
    }
    void warn(QWidget *parent, const QString &title, const QString &text, const QString &informativeText) override
    {
        calls << Call{ QStringLiteral("warning"), parent, title, text, informativeText };
    }
    void reportError(QWidget *parent, const QString &title, const QString &text,
                     const QString &informativeText) override
    {
        calls << Call{ QStringLiteral("critical"), parent, title, text, informativeText };
    }

    void inform(QWidget *parent, const QString &title, const QString &text,
                const QString &informativeText) override
    {
        calls << Call{ QStringLiteral("information"), parent, title, text, informativeText };
    }
    UnsavedChanges askUnsavedChanges(QWidget *parent, const QString &title, const QString &text,
                                     const QString &informativeText) override
    {
        calls << Call{ QStringLiteral("unsaved"), parent, title, text, informativeText };
        return unsavedAnswers.isEmpty() ? UnsavedChanges::Cancel : unsavedAnswers.takeFirst();
    }
    std::optional<int> pressedC64Key(QWidget *parent, const QString &title, const QString &text) override
    {
        calls << Call{ QStringLiteral("key press"), parent, title, text };
        return keyAnswers.isEmpty() ? std::nullopt : keyAnswers.takeFirst();
    }
    QList<int> chooseImageEntries(QWidget *parent, const QString &imageName, const ImageDirectory &directory) override
    {
        QStringList listing;
        for (const ListingLine &line : directoryListing(directory))
            listing << petsciiNameText(line.petscii);
        calls << Call{ QStringLiteral("choose entries"), parent, imageName, listing.join(u'\n') };
        return entryChoices.isEmpty() ? QList<int>() : entryChoices.takeFirst();
    }

    // Answers every dialog of `window` from now on; the window owns the script.
    template <typename Window> static ScriptedDialogs *installIn(Window &window)
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *dialogs = scripted.get();
        window.setDialogs(std::move(scripted));
        return dialogs;
    }

    QStringList kinds() const
    {
        QStringList result;
        for (const Call &call : calls)
            result << call.kind;
        return result;
    }
};
