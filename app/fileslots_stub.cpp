#include "app/mainwindow.h"

// The file operations, connected but not yet doing anything: adding and removing programs and
// writing the ROM image (cartridge), and the menu image's save, import and patch (menuos).
// Their real bodies replace this file.

void MainWindow::addProgram0() {}

void MainWindow::btnRemoveClicked() {}

void MainWindow::btnSaveBinPressed() {}

void MainWindow::btnImportBinPressed() {}

void MainWindow::btnPatchBinPressed() {}

void MainWindow::btnGenerateSingleClicked() {}
