/*
 * Fills the main window's existing widgets with their visible text, looking captions up in the
 * "MainWindow" translation context. Plain captions are set one by one, while combo box entries are
 * first gathered into a QStringList and then replace the box's items. A run also empties the menu
 * editor and the bank names and drops list selections, so it resets user input as well as changing
 * the language.
 */
#include "gui/mainwindowui.h"

#include "core/c64/keynames.h"
#include "core/c64/palette.h"
#include "core/menuos/menukeys.h"
#include "gui/captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

namespace {

// Without a matching translation the source text itself comes back, so the English captions need
// no catalogue.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// Keeps the table's order, so an entry's array index is also its row in the combo box. N is
// deduced, so a table can grow without a change here.
template <std::size_t N>
QStringList translated(const std::array<const char *, N> &texts)
{
    QStringList items;
    for (const char *text : texts)
        items << tr(text);
    return items;
}

// Row n is entry n of c64Palette, the same numbering that c64FrameImage uses for its colour table.
QStringList colourItems()
{
    QStringList items;
    for (const C64Colour &colour : c64Palette)
        items << tr(colour.name);
    return items;
}

// A list is cleared and refilled whole, so it never holds anything but these items.
void fill(QComboBox *list, const QStringList &items)
{
    // Clearing drops the current selection too; a choice made earlier does not survive a refill.
    list->clear();
    list->insertItems(0, items);
}

} // namespace

void MainWindowUi::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(tr("build Kelpa"));

    // Page "Compose".
    fill(vardoSelect, translated(osVariantCaptions));
    label_2->setText(tr("OS"));
    btnAdd->setText(tr("+"));
    btnRemove->setText(tr("-"));
    // The page's position is looked up, so the caption stays with its page if the tabs are
    // reordered.
    tabWidget->setTabText(tabWidget->indexOf(tab), tr("Compose"));

    // Page "Config Vardo".
    menuEditor->setToolTip(tr("Avoid using lower case - they won't work"));
    menuEditor->setPlainText(QString());
    btnSaveBin->setText(tr("To new BIN"));
    btnImportBin->setText(tr("Import settings"));
    btnPatchBin->setText(tr("Patch existing BIN"));
    label_21->setText(tr("Chars left:"));
    lbcharAvailable->setText(tr("181"));
    label->setText(tr("Border"));
    label_4->setText(tr("Screen"));
    label_5->setText(tr("Text"));
    // Built once and shared by all the colour lists, so each name is translated a single time.
    const QStringList colours = colourItems();
    for (QComboBox *list : colourLists())
        fill(list, colours);
    // The label numbers do not follow the bank order: bank 3 is label_11 but bank 4 is label_10.
    label_6->setText(tr("Bank 0 key"));
    label_7->setText(tr("Bank 1 key"));
    label_9->setText(tr("Bank 2 key"));
    label_11->setText(tr("Bank 3 key"));
    label_10->setText(tr("Bank 4 key"));
    label_8->setText(tr("Bank 5 key"));
    label_14->setText(tr("Bank 6 key"));
    label_13->setText(tr("Bank 7 key"));
    label_27->setText(tr("Bank 8 key"));
    label_28->setText(tr("Bank 9 key"));
    label_24->setText(tr("Bank A key"));
    label_25->setText(tr("Bank B key"));
    label_26->setText(tr("Bank C key"));
    label_29->setText(tr("Bank D key"));
    label_35->setText(tr("Bank E key"));
    label_36->setText(tr("Bank F key"));
    QStringList keys;
    // Counting from 0 without gaps makes the row equal the key code: code 5 is row 5, and the last
    // row is KeyCodeCount - 1.
    for (int code = 0; code < KeyCodeCount; ++code)
        keys << keyItemText(code);
    for (QComboBox *list : bankKeyLists())
        fill(list, keys);
    tabWidget->setTabText(tabWidget->indexOf(tab_2), tr("Config Vardo"));

    // Page "Compile ROM image".
    fill(cbCompileRepeat, translated(repeatCaptions));
    label_22->setText(tr("Repeat:"));
    btnGenerateSingle->setText(tr("Generate ROM"));
    label_30->setText(tr("Parity:"));
    // MainWindow::romOptions reads these lists by position: row 1 here means the even/odd split,
    // and the repeat list's row, bounded to 0 to 3, is the repeat exponent. Reordering the
    // captions would change the ROM written.
    fill(cbCompileParity, translated(parityCaptions));
    label_33->setText(tr("for C64 cartridges"));
    label_32->setText(tr("ROM builder for the Kelpa"));
    label_34->setText(tr("Menus: Lumo, Vardo 2.8, Vardo 2.16"));
    label_31->setText(tr("KelpaBuild v.0.2"));
    label_23->setText(tr("04.2013"));
    cbPadFF->setText(tr("Pad with 0xFF instead of 0x00"));
    btnTestBoot->setText(tr("Test boot..."));
    tabWidget->setTabText(tabWidget->indexOf(tab_4), tr("Compile ROM image"));

    // Bank captions, and the marker that more banks follow in the second row.
    label_3->setText(tr(" OS, B0"));
    label_12->setText(tr("B1"));
    label_15->setText(tr("B2"));
    label_16->setText(tr("B3"));
    label_17->setText(tr("B4"));
    label_18->setText(tr("B5"));
    label_19->setText(tr("B6"));
    label_20->setText(tr("B7"));
    label_40->setText(tr("B8"));
    label_42->setText(tr("B9"));
    label_37->setText(tr("BA"));
    label_38->setText(tr("BB"));
    label_39->setText(tr("BC"));
    label_44->setText(tr("BD"));
    label_43->setText(tr("BE"));
    label_41->setText(tr("BF"));
    for (QLabel *name : bankNameLabels())
        name->setText(QString());
    label_45->setText(tr(". . ."));
}
