/*
 * Opens the test boot on a snapshot of the cartridge as the window has it now, and carries the
 * dialog's choices back into the window's state.
 */
#include "gui/mainwindow.h"

#include "gui/testboot/testbootdialog.h"

void MainWindow::btnTestBootClicked()
{
    TestBootCartridge cartridge;
    cartridge.image = currentRomImage();
    cartridge.variant = cartridgeVariant();
    cartridge.programs = state.programList;
    cartridge.findings = cartridgeFindingsNow(CartridgeTarget::KelpaImage);
    cartridge.crtFindings = cartridgeFindingsNow(CartridgeTarget::CrtFile);
    cartridge.seed = testBootSeed;
    cartridge.choices = state.testBoot;
    auto *dialog = new TestBootDialog(std::move(cartridge), dialogs(), this);
    connect(dialog, &TestBootDialog::choicesChanged, this, [this](const TestBootChoices &choices) {
        // Choosing what is already stored stops here, so it neither sets the changed flag nor
        // refreshes the title.
        if (choices == state.testBoot)
            return;
        state.testBoot = choices;
        state.testBootChanged = true;
        refreshTitle();
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the window, without a nested event loop: the window's state cannot change under it.
    dialog->open();
}
