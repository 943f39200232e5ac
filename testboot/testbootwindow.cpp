#include "app/mainwindow.h"

#include "testboot/testbootdialog.h"

void MainWindow::btnTestBootClicked()
{
    TestBootCartridge cartridge;
    cartridge.image = currentRomImage();
    cartridge.variant = cartridgeVariant();
    cartridge.programs = state.programList;
    // The findings about the cartridge (keys that start nothing, programs no key starts, ...) go into
    // cartridge.findings here, from the core's cartridge findings.
    auto *dialog = new TestBootDialog(std::move(cartridge), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the window, without a nested event loop: the window's state cannot change under it.
    dialog->open();
}
