#include "gui/mainwindow.h"

#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/cartridge/programkind.h"
#include "core/hextext.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace {

// The detail under the load-address question: which file, and where the C64 would load it.
QString loadAddressDetail(const QString &path, const QByteArray &bytes)
{
    const QString name = QFileInfo(path).fileName();
    if (const std::optional<quint16> address = loadAddressOf(bytes))
        return MainWindow::tr("%1 loads at $%2").arg(name, hexDigits(*address, 4));
    return bytes.isEmpty() ? MainWindow::tr("%1 is empty").arg(name)
                           : MainWindow::tr("%1 has only 1 byte, no load address").arg(name);
}

// Under a refusal that stops an add of several files: the file refused and those after it, and the
// files added before it.
QString stoppedAddDetail(const QStringList &chosen, qsizetype refused)
{
    QStringList names;
    for (const QString &path : chosen)
        names << QFileInfo(path).fileName();
    QString detail = MainWindow::tr("Not added: %1").arg(names.mid(refused).join(QStringLiteral(", ")));
    if (chosen.size() > 1)
        detail += u'\n'
            + (refused == 0 ? MainWindow::tr("None of the chosen files was added.")
                            : MainWindow::tr("Added: %1").arg(names.first(refused).join(QStringLiteral(", "))));
    return detail;
}

// A BASIC program started from the cartridge finds BASIC's pointers as NEW leaves them: the user
// chooses whether it gets the BASIC start. False when the program cannot be added as chosen; the
// refusal then ends with `refusalDetail`.
bool chooseBasicStart(UserDialogs &dialogs, QWidget *window, ProgramEntry &entry, const QString &refusalDetail)
{
    if (programKind(entry.data) != ProgramKind::Basic)
        return true;
    const QString name = QFileInfo(entry.path).fileName();
    if (!dialogs.askYesNo(window, MainWindow::tr("BASIC program"),
                          MainWindow::tr("%1 is a BASIC program. Started from the cartridge, BASIC would store its "
                                         "variables over it, and it would print over the menu's screen. Add a BASIC "
                                         "start of %2 bytes, so that it runs as after power-on, LOAD and RUN (the "
                                         "screen cleared, light blue on blue, the cursor at the top left)?")
                              .arg(name)
                              .arg(basicStartSize()),
                          {}, UserDialogs::DefaultAnswer::Yes))
        return true;
    const std::optional<QByteArray> wrapped = withBasicStart(entry.data);
    if (!wrapped) {
        dialogs.warn(window, MainWindow::tr("Not adding!"),
                     MainWindow::tr("%1 is too long for a BASIC start.").arg(name),
                     MainWindow::tr("BASIC's program area ends at $9FFF, so the program may have at most %1 "
                                    "bytes; it has %2. Answer No to add it as it is.")
                             .arg(longestProgramForBasicStart())
                             .arg(entry.length())
                         + u'\n' + refusalDetail);
        return false;
    }
    entry.data = *wrapped;
    entry.basicStartAdded = true;
    return true;
}

// A program that loads elsewhere than $0801 is offered a start that moves it there, before the question
// about its first two bytes. True when it got the start; where the start cannot work, the user is told
// why and the question follows. The questions have no parent window: they are about the file.
bool chooseMoveStart(UserDialogs &dialogs, const QString &path, const QByteArray &bytes, ProgramEntry &entry)
{
    const std::optional<quint16> loadAddress = loadAddressOf(bytes);
    const QByteArray program = bytes.mid(2);
    if (!loadAddress || startsWithBasicLoadAddress(bytes) || program.isEmpty())
        return false;
    const QString name = QFileInfo(path).fileName();
    if (const std::optional<QString> refusal = moveStartRefusal(*loadAddress, program.size())) {
        dialogs.warn(nullptr, MainWindow::tr("No move start"),
                     MainWindow::tr("%1 loads at %2, but a start that moves it there cannot work.")
                         .arg(name, hexAddress(*loadAddress)),
                     MainWindow::tr("%1: %2.").arg(name, *refusal));
        return false;
    }
    const std::optional<quint16> start =
        dialogs.askMoveStart(nullptr, MainWindow::tr("Load address"),
                             MainWindow::tr("%1 loads at %2. Add a start that moves it there and starts it with SYS %3?")
                                 .arg(name, hexAddress(*loadAddress))
                                 .arg(*loadAddress),
                             *loadAddress);
    if (!start)
        return false;
    entry.data = *withMoveStart(program, *loadAddress, *start);
    entry.path = path;
    entry.movedTo = loadAddress;
    return true;
}

} // namespace

void MainWindow::addProgram0()
{
    const QStringList paths = dialogs().openFileNames(this, tr("Open File"), state.lastDir, tr("Programs (*.PRG)"));
    if (paths.isEmpty())
        return;
    addProgramFiles(paths);
}

// Each file goes through the steps of adding one, in the order given, with its own questions; the
// first refusal stops the rest, since a later file would land in another bank than the user planned.
void MainWindow::addProgramFiles(const QStringList &paths)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (!addProgramFile(paths[i], stoppedAddDetail(paths, i)))
            return;
    }
}

bool MainWindow::addProgramFile(const QString &path, const QString &refusalDetail)
{
    rememberDirectoryOf(path);
    // The add button is off when the list is full; several files at once can still reach the limit.
    if (state.programList.size() >= state.maxPrograms) {
        dialogs().warn(this, tr("Not adding!"),
                       tr("Not adding! This menu takes no more than %n program(s).", nullptr, state.maxPrograms),
                       refusalDetail);
        return false;
    }

    QByteArray bytes;
    if (!readChosenFile(path, ProgramFileLimit, PastLimit::Refuse, bytes, refusalDetail))
        return false;
    // The question has no parent window: it is about the file, asked before the space test.
    ProgramEntry entry;
    if (!chooseMoveStart(dialogs(), path, bytes, entry))
        entry = programFromFile(bytes, path, [&] {
            return dialogs().askYesNo(nullptr, tr("Warning"),
                                      tr("First 2 bytes strange. Probably it won't work, better compress it or "
                                         "something. Truncate first 2 bytes?"),
                                      loadAddressDetail(path, bytes));
        });
    if (const char *refusal = programRefusal(entry.length())) {
        dialogs().warn(this, tr("Not adding!"), tr(refusal), refusalDetail);
        return false;
    }
    if (!chooseBasicStart(dialogs(), this, entry, refusalDetail))
        return false;
    if (!hasRoomFor(state.programList, entry.length(), state.maxPrograms)) {
        dialogs().warn(this, tr("Not adding!"), tr(NoFreeSpaceText), refusalDetail);
        return false;
    }

    state.programList.append(entry);
    layoutPrograms(state.programList, state.osImageSize);
    refreshProgramView();
    ui->btnRemove->setEnabled(true);
    // The cartridge's geometry cannot change under queued programs.
    ui->vardoSelect->setEnabled(false);
    if (state.programList.size() == state.maxPrograms)
        ui->btnAdd->setEnabled(false);
    return true;
}

void MainWindow::btnRemoveClicked()
{
    const QList<QListWidgetItem *> selected = ui->programy->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's position is the program's position in the list, whatever the row's text says.
    const int position = ui->programy->row(selected.first());
    if (position >= 0 && position < state.programList.size())
        state.programList.removeAt(position);

    ui->btnAdd->setEnabled(true);
    if (state.programList.isEmpty())
        ui->vardoSelect->setEnabled(true);
    layoutPrograms(state.programList, state.osImageSize);
    refreshProgramView();
}
