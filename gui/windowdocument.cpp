#include "gui/mainwindow.h"

#include "gui/mainwindowui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUndoCommand>
#include <QUndoStack>

// Every change to the cartridge is one step of the window's undo stack. A step holds the whole
// cartridge before and after it: the values are small (the programs' bytes are shared, not copied),
// and putting one back sets every widget, so that nothing a step touched can stay behind.

namespace {

// Typing in the menu editor is one step until something else changes.
constexpr int TypingId = 1;

class CartridgeChange : public QUndoCommand {
public:
    using Show = std::function<void(const CartridgeDocument &)>;

    CartridgeChange(Show show, CartridgeDocument before, CartridgeDocument after, const QString &name, bool typing)
        : show(std::move(show)), before(std::move(before)), after(std::move(after)), typing(typing)
    {
        setText(name);
    }

    void undo() override { show(before); }
    // The first redo is the push: the change is already on the screen.
    void redo() override
    {
        if (!pushed) {
            pushed = true;
            return;
        }
        show(after);
    }
    int id() const override { return typing ? TypingId : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        after = static_cast<const CartridgeChange *>(other)->after;
        setObsolete(after == before);
        return true;
    }

private:
    Show show;
    CartridgeDocument before;
    CartridgeDocument after;
    bool typing;
    bool pushed = false;
};

bool coloursDiffer(const MenuSettings &a, const MenuSettings &b)
{
    return a.borderColour != b.borderColour || a.backgroundColour != b.backgroundColour || a.textColour != b.textColour;
}

// The step's name in the Edit menu ("Undo Add program"), by what differs.
QString changeName(const CartridgeDocument &before, const CartridgeDocument &after)
{
    if (after.programs.size() > before.programs.size())
        return MainWindow::tr("Add program");
    if (after.programs.size() < before.programs.size())
        return MainWindow::tr("Remove program");
    if (after.programs != before.programs)
        return MainWindow::tr("Move programs");
    if (after.variant != before.variant)
        return MainWindow::tr("Change OS");
    if (coloursDiffer(before.menu, after.menu))
        return MainWindow::tr("Change colour");
    if (before.menu.keys != after.menu.keys)
        return MainWindow::tr("Change key");
    if (before.menu.text != after.menu.text)
        return MainWindow::tr("Edit menu text");
    if (before.padFF != after.padFF)
        return MainWindow::tr("Change fill");
    if (before.repeat != after.repeat)
        return MainWindow::tr("Change repeat");
    return MainWindow::tr("Change split");
}

bool onlyTextDiffers(const CartridgeDocument &before, const CartridgeDocument &after)
{
    CartridgeDocument withOldText = after;
    withOldText.menu.text = before.menu.text;
    return withOldText == before;
}

} // namespace

CartridgeDocument MainWindow::document() const
{
    CartridgeDocument document;
    document.variant = ui->vardoSelect->currentIndex();
    document.programs = state.programList;
    document.menu = menuSettings();
    document.padFF = ui->cbPadFF->isChecked();
    document.repeat = ui->cbCompileRepeat->currentIndex();
    document.parity = ui->cbCompileParity->currentIndex();
    return document;
}

void MainWindow::showDocument(const CartridgeDocument &document)
{
    state.showingDocument = true;
    // The programs first: the variant's change handling redraws the bars from them.
    state.programList = document.programs;
    ui->vardoSelect->setCurrentIndex(document.variant);
    ui->cbborderColor->setCurrentIndex(document.menu.borderColour);
    ui->cbScreenColor->setCurrentIndex(document.menu.backgroundColour);
    ui->cbTextColor->setCurrentIndex(document.menu.textColour);
    const auto keyLists = ui->bankKeyLists();
    for (int bank = 0; bank < MaxBanks; ++bank)
        keyLists[bank]->setCurrentIndex(document.menu.keys[bank]);
    if (ui->menuEditor->toPlainText() != document.menu.text)
        ui->menuEditor->setPlainText(document.menu.text);
    ui->cbPadFF->setChecked(document.padFF);
    ui->cbCompileRepeat->setCurrentIndex(document.repeat);
    ui->cbCompileParity->setCurrentIndex(document.parity);
    refreshProgramView();
    followProgramCount();
    state.showingDocument = false;
    state.recordedDocument = this->document();
}

void MainWindow::followProgramCount()
{
    ui->btnAdd->setEnabled(state.programList.size() < state.maxPrograms);
    // The cartridge's geometry cannot change under queued programs.
    ui->vardoSelect->setEnabled(state.programList.isEmpty());
    if (!state.programList.isEmpty())
        ui->btnRemove->setEnabled(true);
}

void MainWindow::recordChange()
{
    if (!undo || state.showingDocument || state.changeDepth > 0)
        return;
    const CartridgeDocument now = document();
    if (now == state.recordedDocument)
        return;
    const bool typing = onlyTextDiffers(state.recordedDocument, now);
    undo->push(new CartridgeChange([this](const CartridgeDocument &shown) { showDocument(shown); },
                                   state.recordedDocument, now, changeName(state.recordedDocument, now), typing));
    state.recordedDocument = now;
}

void MainWindow::runAsOneChange(const QString &name, const std::function<void()> &change)
{
    ++state.changeDepth;
    change();
    --state.changeDepth;
    if (state.changeDepth > 0 || state.showingDocument)
        return;
    const CartridgeDocument now = document();
    if (now == state.recordedDocument)
        return;
    undo->push(new CartridgeChange([this](const CartridgeDocument &shown) { showDocument(shown); },
                                   state.recordedDocument, now, name, false));
    state.recordedDocument = now;
}

void MainWindow::setUpUndo()
{
    undo = new QUndoStack(this);
    // The editor's own undo would hold its text apart from the rest: its Ctrl+Z is the window's.
    ui->menuEditor->setUndoRedoEnabled(false);
    ui->menuEditor->installEventFilter(this);
    const auto record = [this] { recordChange(); };
    for (QComboBox *list : ui->colourLists())
        connect(list, &QComboBox::currentIndexChanged, this, record);
    for (QComboBox *list : ui->bankKeyLists())
        connect(list, &QComboBox::currentIndexChanged, this, record);
    for (QComboBox *list : { ui->vardoSelect, ui->cbCompileRepeat, ui->cbCompileParity })
        connect(list, &QComboBox::currentIndexChanged, this, record);
    connect(ui->cbPadFF, &QCheckBox::toggled, this, record);
    connect(ui->menuEditor, &QPlainTextEdit::textChanged, this, record);
    connect(undo, &QUndoStack::cleanChanged, this, [this] { refreshTitle(); });
    state.startDocument = document();
    state.recordedDocument = state.startDocument;
}

bool MainWindow::hasUnsavedChanges() const
{
    // A window without a project file keeps Test boot's choices in the settings as well: nothing is lost.
    return (state.testBootChanged && !state.projectPath.isEmpty()) || (undo && !undo->isClean());
}
