#include "gui/mainwindowui.h"

#include "core/c64/keynames.h"
#include "core/c64/palette.h"
#include "core/clitext.h"
#include "core/menuos/menukeys.h"
#include "core/menuos/menusettings.h"
#include "gui/captions.h"

#include <QStringList>

namespace {

template <std::size_t N>
QStringList translated(const std::array<const char *, N> &texts)
{
    QStringList items;
    for (const char *text : texts)
        items << windowText(text);
    return items;
}

// A list is cleared and refilled whole, so it never holds anything but these items.
void fill(QComboBox *list, const QStringList &items)
{
    list->clear();
    list->insertItems(0, items);
}

} // namespace

void MainWindowUi::setupUi(QMainWindow *window)
{
    Ui::MainWindow::setupUi(window);
    fillChoiceLists();
    selectStartItems();
}

void MainWindowUi::retranslateUi(QMainWindow *window)
{
    Ui::MainWindow::retranslateUi(window);
    fillChoiceLists();
}

// The lists' items, index by index the value they stand for: the variant, the C64 colour number, the key
// code, the repeat exponent and the split. With keyItemText of the core, the one place where the lists read the core's
// colour and key tables.
void MainWindowUi::fillChoiceLists()
{
    fill(vardoSelect, translated(osVariantCaptions));
    QStringList colours;
    for (const C64Colour &colour : c64Palette)
        colours << windowText(colour.name);
    for (QComboBox *list : colourLists())
        fill(list, colours);
    QStringList keys;
    for (int code = 0; code < KeyCodeCount; ++code)
        keys << keyItemText(code);
    for (QComboBox *list : bankKeyLists())
        fill(list, keys);
    fill(cbCompileRepeat, translated(repeatCaptions));
    fill(cbCompileParity, translated(parityCaptions));
}

// The menu as first shown answers to the keys 1 to 9, 0, A to F in the start colours; the border list
// keeps its first item, black, and so do the repeat and split lists.
void MainWindowUi::selectStartItems()
{
    tabWidget->setCurrentWidget(tab_2);
    vardoSelect->setCurrentIndex(int(OsVariant::Vardo28));
    const MenuSettings start;
    const auto keyLists = bankKeyLists();
    for (int bank = 0; bank < MaxBanks; ++bank)
        keyLists[bank]->setCurrentIndex(start.keys[bank]);
    cbScreenColor->setCurrentIndex(start.backgroundColour);
    cbTextColor->setCurrentIndex(start.textColour);
}

std::array<QProgressBar *, MaxBanks> MainWindowUi::bankBarWidgets() const
{
    return { Bank0, Bank1, Bank2, Bank3, Bank4, Bank5, Bank6, Bank7,
             Bank8, Bank9, BankA, BankB, BankC, BankD, BankE, BankF };
}

std::array<QLabel *, MaxBanks> MainWindowUi::bankNameLabels() const
{
    return { lBank0, lBank1, lBank2, lBank3, lBank4, lBank5, lBank6, lBank7,
             lBank8, lBank9, lBankA, lBankB, lBankC, lBankD, lBankE, lBankF };
}

std::array<QComboBox *, MaxBanks> MainWindowUi::bankKeyLists() const
{
    return { cbbank0Key, cbbank1Key, cbbank2Key, cbbank3Key, cbbank4Key, cbbank5Key, cbbank6Key, cbbank7Key,
             cbbank8Key, cbbank9Key, cbbankAKey, cbbankBKey, cbbankCKey, cbbankDKey, cbbankEKey, cbbankFKey };
}

std::array<QComboBox *, 3> MainWindowUi::colourLists() const
{
    return { cbborderColor, cbScreenColor, cbTextColor };
}
