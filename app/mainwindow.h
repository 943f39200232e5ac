#pragma once

#include "app/windowstate.h"
#include "cartridge/cartridgefindings.h"
#include "cartridge/inputfiles.h"
#include "cartridge/outputfiles.h"
#include "cartridge/romimage.h"
#include "menuos/menusettings.h"

#include <QMainWindow>

#include <memory>

struct MainWindowUi;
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

    // The configured menu images: the carried image with the editor's text, colours and keys.
    QByteArray buildOsImage28() const;   // menuos/osimagebuild.cpp
    QByteArray buildOsImage216() const;  // menuos/osimagebuild.cpp

public slots:
    // In the order of the slot table; each is connected in the constructor.
    void vardoChanged(int index);        // cartridge/programview.cpp
    void addProgram0();                  // cartridge/programlist.cpp
    void borderColorChanged(int index);  // editor/colourpreview.cpp
    void screenColorChanged(int index);  // editor/colourpreview.cpp
    void textColorChanged(int index);    // editor/colourpreview.cpp
    void menuTextModified();             // editor/menutextcounter.cpp
    void btnSaveBinPressed();            // menuos/osimagefiles.cpp
    void btnImportBinPressed();          // menuos/osimagefiles.cpp
    void btnPatchBinPressed();           // menuos/osimagefiles.cpp
    void btnRemoveClicked();             // cartridge/programlist.cpp
    void btnGenerateSingleClicked();     // cartridge/romoutput.cpp
    void btnTestBootClicked();           // testboot/testbootwindow.cpp

protected:
    // cartridge/programdrops.cpp: .PRG files dropped from a file manager onto the window or the list
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // cartridge/programdrops.cpp: the Delete key on the program list
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // cartridge/programlist.cpp
    void addProgramFiles(const QStringList &paths);
    bool addProgramFile(const QString &path, const QString &refusalDetail);
    // cartridge/programdrops.cpp
    void setUpProgramListMoves();
    void followMovedRows();
    // menuos/osimagebuild.cpp
    OsVariant selectedMenuVariant() const;
    MenuSettings menuSettings() const;
    void showMenuSettings(const MenuSettings &settings, const OsImageLayout &layout);
    QByteArray configuredMenuImage(OsVariant variant) const;
    QByteArray currentOsImage() const;  // what the ROM image begins with
    OsVariant cartridgeVariant() const; // the variant whose image the ROM image begins with
    // cartridge/romoutput.cpp
    RomOptions romOptions() const;       // fill, repeat and split as the page "Compile ROM image" sets them
    QByteArray currentRomImage() const;  // what "Generate ROM" writes, before an even/odd split
    // app/windowfindings.cpp
    bool goAheadDespite(const Findings &findings, const QString &question);
    Findings cartridgeFindingsNow() const;
    Findings menuTextFindingsNow() const;
    void refreshStartKeyTips();
    // menuos/osimagefiles.cpp
    bool acceptAsMenuImage(const QByteArray &bytes, OsVariant variant);
    // app/windowfiles.cpp
    UserDialogs &dialogs();
    void rememberDirectoryOf(const QString &path);
    // `moreDetail` goes under the reason in the box's informative text.
    bool readChosenFile(const QString &path, qint64 limit, PastLimit pastLimit, QByteArray &bytes,
                        const QString &moreDetail = {});
    bool writeChosenFiles(const QList<OutputFile> &files);

    std::unique_ptr<MainWindowUi> ui;
    std::unique_ptr<UserDialogs> userDialogs;
    WindowState state;
};
