/*
 * Gives the window its menu bar, shortcuts and added buttons, and implements three of the commands
 * behind them. setUpActions connects each command to a method of the window and needs the widgets
 * of `ui` and the undo stack to exist already. windowAction makes the ordinary commands, while
 * undo and redo come from the stack itself, so that they follow its state. pressKeyFor changes a
 * bank's key list, and menuFromPrograms later reads those keys, with the program list, to write
 * the menu text.
 */
#include "gui/mainwindow.h"

#include "core/cartridge/banklayout.h"
#include "core/diskimages/petsciinames.h"
#include "core/menuos/menufromprograms.h"
#include "core/menuos/menukeys.h"
#include "core/menuos/osimagelayout.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>

// The window's commands beyond its buttons: a menu bar in the corner of the tabs, where it moves no
// widget of the pages, the shortcuts of every command, and the buttons that fit beside the others.

namespace {

// "Open project… (Ctrl+O)": the shortcut as the platform writes it, behind the command's name.
QString withShortcut(const QString &tip, const QKeySequence &shortcut)
{
    // Both texts go in with one arg() call, so a percent sign and digit inside a translated tip
    // are not taken for a placeholder.
    return QStringLiteral("%1 (%2)").arg(tip, shortcut.toString(QKeySequence::NativeText));
}

// Makes a command that the window owns and the menu merely shows, and returns it for the caller to
// connect. With several shortcuts the tip names the first. A standard key in the list becomes one
// QKeySequence, the platform's primary binding, not all its bindings.
QAction *windowAction(QMainWindow *window, QMenu *menu, const QString &text, const QString &tip,
                      const QList<QKeySequence> &shortcuts)
{
    auto *action = new QAction(text, window);
    action->setShortcuts(shortcuts);
    action->setToolTip(shortcuts.isEmpty() ? tip : withShortcut(tip, shortcuts.first()));
    action->setStatusTip(action->toolTip());
    // On the window, so that the shortcut works wherever the focus is, on every page.
    window->addAction(action);
    menu->addAction(action);
    return action;
}

// A button beside others on its page, the shortcut of its command named in its tooltip.
void nameShortcut(QAbstractButton *button, const QString &tip, const QKeySequence &shortcut)
{
    button->setToolTip(withShortcut(tip, shortcut));
}

} // namespace

void MainWindow::setUpActions()
{
    auto *bar = new QMenuBar(ui->tabWidget);
    bar->setObjectName(QStringLiteral("projectMenuBar"));
    // In the tabs' corner on every platform, never moved into a desktop's global menu.
    bar->setNativeMenuBar(false);
    QMenu *project = bar->addMenu(tr("&Project"));
    // Menus hide their actions' tooltips unless told otherwise.
    project->setToolTipsVisible(true);
    connect(windowAction(this, project, tr("&New"), tr("Start a new cartridge"), { QKeySequence::New }),
            &QAction::triggered, this, &MainWindow::newProject);
    connect(windowAction(this, project, tr("&Open project..."), tr("Open a project file"), { QKeySequence::Open }),
            &QAction::triggered, this, &MainWindow::openProjectChosen);
    QMenu *recent = project->addMenu(tr("Open &recent"));
    recent->setObjectName(QStringLiteral("recentProjects"));
    // Filled anew each time the Project menu opens, so the list is current, and once below so that
    // it has its content before that.
    connect(project, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    fillRecentMenu(recent);
    connect(windowAction(this, project, tr("&Save project"), tr("Save the project"), { QKeySequence::Save }),
            &QAction::triggered, this, &MainWindow::saveProject);
    connect(windowAction(this, project, tr("Save project &as..."), tr("Save the project under another name"),
                         { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) }),
            &QAction::triggered, this, &MainWindow::saveProjectAs);

    QMenu *edit = bar->addMenu(tr("&Edit"));
    edit->setToolTipsVisible(true);
    // The stack's own actions are enabled only while there is something to undo or redo, and their
    // text names the change in question.
    QAction *undoAction = undo->createUndoAction(this, tr("&Undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    QAction *redoAction = undo->createRedoAction(this, tr("&Redo"));
    redoAction->setShortcuts({ QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    for (QAction *action : { undoAction, redoAction }) {
        // The tip is fixed here from the text at this moment, without its mnemonic mark, as in
        // "Undo (Ctrl+Z)"; the stack changes the text later but not the tip. shortcut() is the
        // first of the list, so redo's tip names Ctrl+Shift+Z and not Ctrl+Y.
        action->setToolTip(withShortcut(action->text().remove(u'&'), action->shortcut()));
        addAction(action);
        edit->addAction(action);
    }
    connect(windowAction(this, edit, tr("Add programs..."), tr("Add programs"), { QKeySequence(Qt::Key_Insert) }),
            &QAction::triggered, this, [this] {
                // The action stays enabled when the button is not, so the shortcut and the menu
                // entry have to check the button themselves.
                if (ui->btnAdd->isEnabled())
                    addProgram0();
            });
    connect(windowAction(this, edit, tr("Generate ROM..."), tr("Generate ROM"), { QKeySequence(Qt::CTRL | Qt::Key_G) }),
            &QAction::triggered, this, &MainWindow::btnGenerateSingleClicked);
    connect(windowAction(this, edit, tr("Test boot..."), tr("Test boot"), { QKeySequence(Qt::CTRL | Qt::Key_T) }),
            &QAction::triggered, this, &MainWindow::testBootChecked);

    QMenu *help = bar->addMenu(tr("&Help"));
    connect(windowAction(this, help, tr("Short &help"), tr("Where things are, and the shortcuts"),
                         { QKeySequence::HelpContents }),
            &QAction::triggered, this, &MainWindow::showShortHelp);
    ui->tabWidget->setCornerWidget(bar, Qt::TopRightCorner);

    // These calls write tooltips and set no shortcut. A sequence changed at an action above has to
    // be changed here too, and in showShortHelp, which also spells the shortcuts out.
    nameShortcut(ui->btnAdd, tr("Add programs"), QKeySequence(Qt::Key_Insert));
    nameShortcut(ui->btnRemove, tr("Remove the selected program"), QKeySequence(Qt::Key_Delete));
    nameShortcut(ui->btnGenerateSingle, tr("Write the ROM image"), QKeySequence(Qt::CTRL | Qt::Key_G));
    nameShortcut(ui->btnTestBoot, tr("Boot the cartridge on the simulated C64"), QKeySequence(Qt::CTRL | Qt::Key_T));

    // Beside Generate ROM, between it and the version labels.
    auto *saveCrt = new QPushButton(tr("Save .crt..."), ui->tab_4);
    saveCrt->setObjectName(QStringLiteral("btnSaveCrt"));
    saveCrt->setGeometry(170, 90, 91, 31);
    saveCrt->setToolTip(tr("Write the cartridge as a .crt file for emulators and flash cartridges"));
    connect(saveCrt, &QPushButton::clicked, this, &MainWindow::btnSaveCrtClicked);

    // Below the last setting of the menu page's settings pane, which scrolls. The pane's grid takes the
    // size its contents ask for: in the key lists' column, narrower than they are, the button widens no
    // column and moves no setting.
    auto *fromPrograms = new QPushButton(tr("Menu from programs"));
    fromPrograms->setObjectName(QStringLiteral("btnMenuFromPrograms"));
    fromPrograms->setToolTip(tr("Write the menu text from the program list: a title line and one line per program"));
    // rowCount() is one past the last row, so the button gets a new row; columnCount() - 1 is the
    // rightmost column.
    ui->gridLayout->addWidget(fromPrograms, ui->gridLayout->rowCount(), ui->gridLayout->columnCount() - 1);
    connect(fromPrograms, &QPushButton::clicked, this, &MainWindow::menuFromPrograms);

    const auto keyLists = ui->bankKeyLists();
    for (int bank = 0; bank < MaxBanks; ++bank) {
        // With this policy Qt builds the context menu from the list's own actions, so adding the
        // action below is all it takes. The list owns the action.
        keyLists[bank]->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *press = new QAction(tr("Press the key..."), keyLists[bank]);
        press->setObjectName(QStringLiteral("pressKey%1").arg(bank));
        keyLists[bank]->addAction(press);
        // `bank` is captured by value: each action keeps its own number after the loop has moved
        // on.
        connect(press, &QAction::triggered, this, [this, bank] { pressKeyFor(bank); });
    }
}

void MainWindow::pressKeyFor(int bank)
{
    const std::optional<int> code =
        dialogs().pressedC64Key(this, tr("Press the key"),
                                tr("Press the key that is to start bank %1, as on the C64 (Escape cancels).")
                                    .arg(bankDigit(bank)));
    // The PETSCII code serves directly as the index, so the key lists need one entry per code in
    // code order: code 65, the letter A, selects entry 65. Without a code the bank keeps its key.
    if (code)
        ui->bankKeyLists()[bank]->setCurrentIndex(*code);
}

// Rewrites the whole menu text from the program list, keeping just the title. Lines typed by hand
// below the first are replaced.
void MainWindow::menuFromPrograms()
{
    const OsImageLayout &layout = osImageLayout(selectedMenuVariant());
    const QString current = ui->menuEditor->toPlainText();
    const QString firstLine = current.section(u'\n', 0, 0);
    // A first line that is not blank stays as it is, spaces included, so running the command again
    // keeps the title. Otherwise the project's file name serves without its last suffix
    // ("games.v2.prj" gives "games.v2"), and for a project not yet saved a fixed word.
    const QString title = !firstLine.trimmed().isEmpty() ? firstLine
        : !state.projectPath.isEmpty()                   ? QFileInfo(state.projectPath).completeBaseName()
                                                         : QStringLiteral("KELPA");
    const MenuSettings settings = menuSettings();
    QList<MenuLineProgram> lines;
    // The key belongs to the bank where the program's offset lies, so two programs starting in one
    // bank get the same key. A program from a disk or tape image is named by its directory entry,
    // any other by its file.
    for (const ProgramEntry &program : state.programList)
        lines << MenuLineProgram{ settings.keys[bankOf(program.offset)],
                                  program.imageEntry ? petsciiNameText(*program.imageEntry) : menuNameOfFile(program.path) };
    // The lambda refers to `title`, `lines` and `layout` in this call, so it must run before
    // runAsOneChange returns and must not be stored for later.
    runAsOneChange(tr("Menu from programs"),
                   [&] { ui->menuEditor->setPlainText(menuTextFromPrograms(title, lines, layout)); });
}

void MainWindow::showShortHelp()
{
    dialogs().inform(
        this, tr("KelpaBuild: short help"),
        tr("Compose: the programs in cartridge order (+ or Insert adds, - or Delete removes, drag to reorder) and "
           "the banks they fill. Config Vardo: the menu's colours, the key of each bank (right-click a key list "
           "to press the key), its text, and Menu from programs. Compile ROM image: fill, repeat, split, "
           "Generate ROM, Save .crt and Test boot."),
        tr("Shortcuts: Ctrl+N new, Ctrl+O open, Ctrl+S save, Ctrl+Shift+S save as, Ctrl+Z undo, Ctrl+Shift+Z or "
           "Ctrl+Y redo, Insert add programs, Delete remove, Ctrl+G Generate ROM, Ctrl+T Test boot, F1 this help.\n"
           "The manual page tells the rest: man kelpabuild"));
}
