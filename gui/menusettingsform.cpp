/*
 * Carries the menu settings between the window's widgets and MenuSettings, and builds the OS image
 * from them. A list's index is itself the stored value, so the item order fixes what reaches the
 * image.
 */
#include "gui/mainwindow.h"

#include "core/menuos/menuimage.h"
#include "gui/mainwindowui.h"

#include <QComboBox>
#include <QPlainTextEdit>

OsVariant MainWindow::selectedMenuVariant() const
{
    // Any index but Vardo 2.16's builds the Vardo 2.8 menu.
    return ui->vardoSelect->currentIndex() == int(OsVariant::Vardo216) ? OsVariant::Vardo216 : OsVariant::Vardo28;
}

MenuSettings MainWindow::menuSettings() const
{
    MenuSettings settings;
    settings.borderColour = ui->cbborderColor->currentIndex();
    settings.backgroundColour = ui->cbScreenColor->currentIndex();
    settings.textColour = ui->cbTextColor->currentIndex();
    const auto keyLists = ui->bankKeyLists();
    for (int bank = 0; bank < MaxBanks; ++bank)
        settings.keys[bank] = keyLists[bank]->currentIndex();
    settings.text = ui->menuEditor->toPlainText();
    return settings;
}

// A list already on the wanted index sends no change signal; the others run their slots before
// this returns.
void MainWindow::showMenuSettings(const MenuSettings &settings, const OsImageLayout &layout)
{
    // Selecting runs each list's usual change handling, so the preview follows.
    ui->cbborderColor->setCurrentIndex(settings.borderColour);
    ui->cbScreenColor->setCurrentIndex(settings.backgroundColour);
    ui->cbTextColor->setCurrentIndex(settings.textColour);
    const auto keyLists = ui->bankKeyLists();
    for (int bank = 0; bank < MaxBanks; ++bank) {
        // A bank without a key offset in this layout has no key to show, so its list keeps its
        // selection.
        if (layout.keyOffsets[bank] != NoOffset)
            keyLists[bank]->setCurrentIndex(settings.keys[bank]);
    }
    // insertPlainText adds at the cursor, so the old text has to go first.
    ui->menuEditor->clear();
    ui->menuEditor->insertPlainText(settings.text);
}

QByteArray MainWindow::configuredMenuImage(OsVariant variant) const
{
    // Lumo's layout has no menu settings, so its image comes out as carried.
    return configuredOsImage(builtInOsImage(variant), osImageLayout(variant), menuSettings());
}

OsVariant MainWindow::cartridgeVariant() const
{
    // Lumo is tested first because selectedMenuVariant() answers Vardo28 for it: with Lumo
    // selected, the ROM image begins with Lumo while a saved menu image is Vardo 2.8's.
    const bool lumo = ui->vardoSelect->currentIndex() == int(OsVariant::Lumo);
    return lumo ? OsVariant::Lumo : selectedMenuVariant();
}

QByteArray MainWindow::currentOsImage() const
{
    return configuredMenuImage(cartridgeVariant());
}
