#include "app/mainwindow.h"

#include "app/userdialogs.h"
#include "cartridge/banklayout.h"
#include "cartridge/basicstart.h"
#include "cartridge/programkind.h"
#include "ui/mainwindowui.h"

#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace {

// A BASIC program started from the cartridge finds BASIC's pointers as NEW leaves them: the user
// chooses whether it gets the BASIC start. False when the program cannot be added as chosen.
bool chooseBasicStart(UserDialogs &dialogs, QWidget *window, ProgramEntry &entry)
{
    if (programKind(entry.data) != ProgramKind::Basic)
        return true;
    const QString name = QFileInfo(entry.path).fileName();
    if (!dialogs.askYesNo(window, MainWindow::tr("BASIC program"),
                          MainWindow::tr("%1 is a BASIC program. Started from the cartridge, BASIC would store its "
                                         "variables over it. Add a BASIC start of %2 bytes, so that it runs as "
                                         "after LOAD and RUN?")
                              .arg(name)
                              .arg(basicStartSize()),
                          {}, UserDialogs::DefaultAnswer::Yes))
        return true;
    const std::optional<QByteArray> wrapped = withBasicStart(entry.data);
    if (!wrapped) {
        dialogs.warn(window, MainWindow::tr("Not adding!"),
                     MainWindow::tr("%1 is too long for a BASIC start.").arg(name),
                     MainWindow::tr("The start's routine must lie below $8000, so the program may have at most %1 "
                                    "bytes; it has %2. Answer No to add it as it is.")
                         .arg(longestProgramForBasicStart())
                         .arg(entry.length()));
        return false;
    }
    entry.data = *wrapped;
    entry.basicStartAdded = true;
    return true;
}

} // namespace

void MainWindow::addProgram0()
{
    const QString path = dialogs().openFileName(this, tr("Open File"), state.lastDir, tr("Programs (*.PRG)"));
    if (path.isEmpty())
        return;
    rememberDirectoryOf(path);

    QByteArray bytes;
    if (!readChosenFile(path, ProgramFileLimit, PastLimit::Refuse, bytes))
        return;
    // The question has no parent window: it is about the file, asked before the space test.
    ProgramEntry entry = programFromFile(bytes, path, [this] {
        return dialogs().askYesNo(nullptr, tr("Warning"),
                                  tr("First 2 bytes strange. Probably it won't work, better compress it or "
                                     "something. Truncate first 2 bytes?"));
    });
    if (const char *refusal = programRefusal(entry.length())) {
        dialogs().warn(this, tr("Not adding!"), tr(refusal));
        return;
    }
    if (!chooseBasicStart(dialogs(), this, entry))
        return;
    if (!hasRoomFor(state.programList, entry.length(), state.maxPrograms)) {
        dialogs().warn(this, tr("Not adding!"), tr(NoFreeSpaceText));
        return;
    }

    state.programList.append(entry);
    layoutPrograms(state.programList, state.osImageSize);
    refreshProgramView();
    ui->btnRemove->setEnabled(true);
    // The cartridge's geometry cannot change under queued programs.
    ui->vardoSelect->setEnabled(false);
    if (state.programList.size() == state.maxPrograms)
        ui->btnAdd->setEnabled(false);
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
