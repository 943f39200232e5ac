#include "gui/mainwindow.h"

#include "gui/userdialogs.h"

#include "core/cartridge/banklayout.h"
#include "core/cartridge/filenames.h"
#include "core/diskimages/programimage.h"
#include "gui/mainwindowui.h"
#include "gui/programrows.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

namespace {

// The local .PRG files, disk and tape images and .p00 files among dropped URLs, in their order; anything
// else is not a program for the cartridge.
QStringList droppedProgramFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        const QString path = localFileName(url);   // its bytes as the file manager gave them
        if (!path.isEmpty()
            && (QFileInfo(path).suffix().compare(QLatin1String("prg"), Qt::CaseInsensitive) == 0
                || programFileKindOf(path) != ProgramFileKind::Program))
            paths << path;
    }
    return paths;
}

} // namespace

void MainWindow::setUpProgramListMoves()
{
    setAcceptDrops(true);
    // Rows move within the list only; files from outside are not the list's, so they reach the window.
    ui->programy->setDragDropMode(QAbstractItemView::InternalMove);
    ui->programy->setDefaultDropAction(Qt::MoveAction);
    ui->programy->installEventFilter(this);
    // After the drop has finished with the rows, never while the list view is still moving them.
    connect(ui->programy->model(), &QAbstractItemModel::rowsMoved, this,
            [this] { QMetaObject::invokeMethod(this, &MainWindow::followMovedRows, Qt::QueuedConnection); });
    connect(ui->programy->model(), &QAbstractItemModel::rowsRemoved, this,
            [this] { QMetaObject::invokeMethod(this, &MainWindow::followMovedRows, Qt::QueuedConnection); });
}

// The program list takes the rows' new order; the layout, the bars and the rows follow it. The keys
// stay with their banks, so a program that moves to another bank starts with that bank's key.
void MainWindow::followMovedRows()
{
    QList<int> order;
    QList<bool> seen(state.programList.size(), false);
    for (int row = 0; row < ui->programy->count(); ++row) {
        bool ok = false;
        const int position = ui->programy->item(row)->data(ProgramPositionRole).toInt(&ok);
        if (!ok || position < 0 || position >= seen.size() || seen[position])
            return;   // the rows are being rebuilt, or a drop is still under way
        seen[position] = true;
        order << position;
    }
    if (order.size() != state.programList.size())
        return;
    bool moved = false;
    ProgramList programs;
    for (int row = 0; row < order.size(); ++row) {
        programs << state.programList[order[row]];
        moved = moved || order[row] != row;
    }
    if (!moved)
        return;
    layoutPrograms(programs, state.osImageSize);
    if (!endsWithinCartridge(programs, state.maxPrograms)) {
        // The rows go back to the order that fits; no program leaves its bank.
        refreshProgramView();
        const ProgramEntry &last = programs.last();
        dialogs().warn(this, tr("Not moving!"),
                       tr("Not moving! In this order the programs do not fit on the cartridge."),
                       tr("In the new order, %1 would end %2 bytes past the end of the cartridge (%3 bytes).")
                           .arg(programName(last))
                           .arg(last.offset + last.length() - qint64(state.maxPrograms) * BankSize)
                           .arg(qint64(state.maxPrograms) * BankSize));
        return;
    }
    const int current = ui->programy->currentRow();
    state.programList = programs;
    refreshProgramView();
    ui->programy->setCurrentRow(current);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedProgramFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedProgramFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedProgramFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The questions and refusals come once the drop is over, so the file manager is not held up by them.
    QMetaObject::invokeMethod(this, [this, paths] { addProgramFiles(paths); }, Qt::QueuedConnection);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The editor would take Ctrl+Z for its own undo, which holds nothing: the window's undo has its steps.
    if (watched == ui->menuEditor && event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
            || key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)
            || key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y))
            return true;
    }
    if (watched == ui->programy && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        btnRemoveClicked();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
