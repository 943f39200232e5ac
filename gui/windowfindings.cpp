#include "gui/mainwindow.h"

#include "core/menuos/menukeys.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"

#include <QListWidget>

// What the C64 will do with the cartridge is said before anything is written; the core decides, the
// window only asks whether to write anyway.

Findings MainWindow::cartridgeFindingsNow(CartridgeTarget target) const
{
    const MenuSettings settings = menuSettings();
    return cartridgeFindings(cartridgeVariant(), state.programList, settings.keys, settings.text, target);
}

Findings MainWindow::menuTextFindingsNow() const
{
    return menuTextFindings(selectedMenuVariant(), menuSettings().text);
}

bool MainWindow::goAheadDespite(const Findings &findings, const QString &question)
{
    // Notes alone are harmless and never hold the user up.
    if (!hasProblems(findings))
        return true;
    return dialogs().askToGoAhead(this, tr("Check the cartridge"), question, findingLines(findings),
                                  UserDialogs::DefaultAnswer::No);
}

void MainWindow::refreshStartKeyTips()
{
    const OsVariant variant = cartridgeVariant();
    const BankKeys keys = menuSettings().keys;
    for (int row = 0; row < ui->programy->count() && row < state.programList.size(); ++row) {
        QString tip;
        if (variant == OsVariant::Lumo)
            tip = row == 0 ? tr("Lumo starts this program at once, without a menu") : tr("No key starts this program");
        else if (const std::optional<int> key = startKeyOf(variant, state.programList, keys, row))
            tip = tr("Start key: %1").arg(keyItemText(*key));
        else
            tip = tr("No key starts this program: its bank's key is 0x00, or another bank has the same key and "
                     "the menu finds that one first");
        ui->programy->item(row)->setToolTip(tip);
    }
}
