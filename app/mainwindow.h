#pragma once

#include "app/windowstate.h"

#include <QMainWindow>

#include <memory>

struct MainWindowUi;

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

public slots:
    // In the order of the slot table; each is connected in the constructor.
    void vardoChanged(int index);        // cartridge/programview.cpp
    void addProgram0();                  // app/fileslots_stub.cpp
    void borderColorChanged(int index);  // editor/colourpreview.cpp
    void screenColorChanged(int index);  // editor/colourpreview.cpp
    void textColorChanged(int index);    // editor/colourpreview.cpp
    void menuTextModified();             // editor/menutextcounter.cpp
    void btnSaveBinPressed();            // app/fileslots_stub.cpp
    void btnImportBinPressed();          // app/fileslots_stub.cpp
    void btnPatchBinPressed();           // app/fileslots_stub.cpp
    void btnRemoveClicked();             // app/fileslots_stub.cpp
    void btnGenerateSingleClicked();     // app/fileslots_stub.cpp

private:
    std::unique_ptr<MainWindowUi> ui;
    WindowState state;
};
