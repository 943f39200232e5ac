#pragma once

#include "core/cartridge/cartridgefindings.h"
#include "core/cartridge/inputfiles.h"
#include "core/cartridge/outputfiles.h"
#include "core/cartridge/romimage.h"
#include "core/diskimages/programimage.h"
#include "core/menuos/menusettings.h"
#include "gui/windowstate.h"

#include <QMainWindow>

#include <functional>
#include <memory>

struct MainWindowUi;
struct ProjectFile;
struct ProjectProgram;
class QMenu;
class QUndoStack;
class UserDialogs;

// The one window of KelpaBuild. Every user action arrives as one of the slots below; the slots read
// the widgets, call the core and show the result.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Rebuilds the program rows and the sixteen bank displays from the program list.
    void refreshProgramView();

    int maxPrograms() const { return state.maxPrograms; }
    int osImageSize() const { return state.osImageSize; }
    int menuTextLimit() const { return state.menuTextLimit; }
    const QString &lastDir() const { return state.lastDir; }
    void setLastDir(const QString &dir) { state.lastDir = dir; }
    const ProgramList &programList() const { return state.programList; }
    // Replaces the queued programs as they are (offsets included); the caller refreshes the view.
    void setProgramList(const ProgramList &programs) { state.programList = programs; }
    // Replaces the standard file dialogs and message boxes, e.g. with scripted answers.
    void setDialogs(std::unique_ptr<UserDialogs> dialogs);
    // The seed of the Test boot's simulated C64 for what a C64 leaves to chance, so that a test's boot
    // repeats; 0, as for the user: a fresh one for each boot.
    void setTestBootSeed(quint32 seed) { testBootSeed = seed; }

    // projectfiles.cpp: the cartridge as a document
    const QString &projectPath() const { return state.projectPath; }
    bool hasUnsavedChanges() const;      // windowdocument.cpp
    QUndoStack *undoStack() const { return undo; }
    // As "Open project..." after its dialog and "Save project" to `path`; false after telling why not.
    bool openProject(const QString &path);
    bool saveProjectTo(const QString &path);
    QStringList recentProjects() const;  // newest first

public slots:
    // In the order of the slot table; each is connected in the constructor.
    void vardoChanged(int index);        // programview.cpp
    void addProgram0();                  // programlist.cpp
    void borderColorChanged(int index);  // colourpreview.cpp
    void screenColorChanged(int index);  // colourpreview.cpp
    void textColorChanged(int index);    // colourpreview.cpp
    void menuTextModified();             // menutextcounter.cpp
    void btnSaveBinPressed();            // menuimagefiles.cpp
    void btnImportBinPressed();          // menuimagefiles.cpp
    void btnPatchBinPressed();           // menuimagefiles.cpp
    void btnRemoveClicked();             // programlist.cpp
    void btnGenerateSingleClicked();     // romoutput.cpp
    void btnTestBootClicked();           // testboot/testbootwindow.cpp
    void testBootChecked();              // romoutput.cpp: Test boot, once every program is there
    void btnSaveCrtClicked();            // romoutput.cpp
    void newProject();                   // projectfiles.cpp
    void openProjectChosen();            // projectfiles.cpp
    bool saveProject();                  // projectfiles.cpp
    bool saveProjectAs();                // projectfiles.cpp
    void menuFromPrograms();             // windowactions.cpp
    void showShortHelp();                // windowactions.cpp

protected:
    // programdrops.cpp: .PRG files dropped from a file manager onto the window or the list
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // programdrops.cpp: the Delete key on the program list; the editor's Ctrl+Z, which is the window's
    bool eventFilter(QObject *watched, QEvent *event) override;
    // projectfiles.cpp: unsaved changes are asked about
    void closeEvent(QCloseEvent *event) override;

private:
    // programlist.cpp
    void addProgramFiles(const QStringList &paths);
    // `image`: the disk or tape image at `path` that the program is entry `imageEntry` of; none for a
    // program file.
    bool addProgramFile(const QString &path, const QString &refusalDetail, const ProgramImage *image = nullptr,
                        int imageEntry = 0);
    bool readProgramImage(const QString &path, ProgramImage &image, const QString &refusalDetail);
    // The entries the user chose (none: the image is left out); nothing when the image holds no program,
    // which is refused.
    std::optional<QList<int>> chosenImageEntries(const QString &path, const ProgramImage &image,
                                                 const QString &refusalDetail);
    // programdrops.cpp
    void setUpProgramListMoves();
    void followMovedRows();
    // menusettingsform.cpp
    OsVariant selectedMenuVariant() const;
    MenuSettings menuSettings() const;
    void showMenuSettings(const MenuSettings &settings, const OsImageLayout &layout);
    QByteArray configuredMenuImage(OsVariant variant) const;
    QByteArray currentOsImage() const;  // what the ROM image begins with
    OsVariant cartridgeVariant() const; // the variant whose image the ROM image begins with
    // romoutput.cpp
    RomOptions romOptions() const;       // fill, repeat and split as the page "Compile ROM image" sets them
    QByteArray currentRomImage() const;  // what "Generate ROM" writes, before an even/odd split
    // windowfindings.cpp
    bool goAheadDespite(const Findings &findings, const QString &question);
    // `target`: the Kelpa's EPROM that Generate ROM writes, or the same cartridge as a .crt.
    Findings cartridgeFindingsNow(CartridgeTarget target) const;
    Findings menuTextFindingsNow() const;
    void refreshStartKeyTips();
    // menuimagefiles.cpp
    bool acceptAsMenuImage(const QString &path, const QByteArray &bytes, OsVariant variant);
    void forgetImportedFieldsOnChange();
    const ImportedMenu *importedMenuFor(OsVariant variant) const;  // the last import, if it was of the variant
    bool readImageOrPair(const QString &path, qint64 limit, PastLimit pastLimit, QByteArray &bytes);
    // windowfiles.cpp
    UserDialogs &dialogs();
    void rememberDirectoryOf(const QString &path);
    // `moreDetail` goes under the reason in the box's informative text.
    bool readChosenFile(const QString &path, qint64 limit, PastLimit pastLimit, QByteArray &bytes,
                        const QString &moreDetail = {});
    // A read-only file is replaced only when the user says so.
    bool writeChosenFiles(const QList<OutputFile> &files);

    // windowdocument.cpp: one step of undo for every change to the cartridge
    CartridgeDocument document() const;
    void showDocument(const CartridgeDocument &document);
    void followProgramCount();
    void recordChange();
    // The widget changes that `change` makes are one step, named `name`.
    void runAsOneChange(const QString &name, const std::function<void()> &change);
    void setUpUndo();
    // projectfiles.cpp
    bool askToKeepChanges();   // false: the user cancelled, or saving failed
    void refreshTitle();
    void rememberRecentProject(const QString &path);
    void fillRecentMenu(QMenu *menu);
    ProjectFile projectFile(const QString &path) const;
    ProgramEntry openedProgram(const QString &projectPath, const ProjectProgram &line, QStringList &changed,
                               QStringList &missing) const;
    bool programsAllThere();   // false after naming the missing ones
    // windowactions.cpp
    void setUpActions();
    void pressKeyFor(int bank);

    std::unique_ptr<MainWindowUi> ui;
    std::unique_ptr<UserDialogs> userDialogs;
    WindowState state;
    quint32 testBootSeed = 0;
    QUndoStack *undo = nullptr;
};
