#pragma once

#include "../core/sysprogram.h"
#include "gui/mainwindow.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>

// A window whose dialogs answer from a script.
struct Fixture {
    MainWindow window;
    ScriptedDialogs *dialogs;
    QTemporaryDir dir;

    Fixture()
    {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window.setDialogs(std::move(scripted));
    }

    template <typename T> T *widget(const char *name) { return window.findChild<T *>(QString::fromLatin1(name)); }
    QComboBox *combo(const char *name) { return widget<QComboBox>(name); }

    void selectVariant(OsVariant variant) { combo("vardoSelect")->setCurrentIndex(int(variant)); }

    QString path(const QString &name) const { return dir.filePath(name); }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    // A .PRG of `length` program bytes behind the load address $0801.
    QString writePrg(const QString &name, int length, char seed = 1) const
    {
        QByteArray bytes("\x01\x08");
        for (int i = 0; i < length; ++i)
            bytes.append(char(seed + i * 3));
        return writeFile(name, bytes);
    }

    // A .PRG of a SYS line and machine code, `length` bytes behind the load address $0801.
    QString writeSysPrg(const QString &name, int length) const
    {
        return writeFile(name, QByteArray("\x01\x08", 2) + sysProgram(length));
    }

    // The programs of a first try: pong (3 KB) in bank 0, tetris (12 KB) over banks 1 and 2, intro in bank 3.
    void addPongTetrisIntro()
    {
        add(writeSysPrg(QStringLiteral("pong.prg"), 3 * 1024));
        add(writeSysPrg(QStringLiteral("tetris.prg"), 12 * 1024));
        add(writeSysPrg(QStringLiteral("intro.prg"), 1000));
        widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("1 PONG\n2 TETRIS\n3 INTRO"));
    }

    // One file chosen in the add dialog; an empty name cancels it.
    void add(const QString &file, QList<bool> answers = {})
    {
        dialogs->multiFileAnswers << (file.isEmpty() ? QStringList() : QStringList{ file });
        dialogs->yesNoAnswers << answers;
        window.addProgram0();
    }
};

inline QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
