#include "app/mainwindow.h"

#include "app/userdialogs.h"
#include "cartridge/banklayout.h"
#include "ui/mainwindowui.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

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
    const ProgramEntry entry = programFromFile(bytes, path, [this] {
        return dialogs().askYesNo(nullptr, tr("Warning"),
                                  tr("First 2 bytes strange. Probably it won't work, better compress it or "
                                     "something. Truncate first 2 bytes?"));
    });
    if (const char *refusal = programRefusal(entry.length())) {
        dialogs().warn(this, tr("Not adding!"), tr(refusal));
        return;
    }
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
