#include "gui/mainwindow.h"

#include "core/cartridge/bankdisplay.h"
#include "core/menuos/osimagelayout.h"
#include "gui/mainwindowui.h"
#include "gui/programrows.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {

// Both draw the used bytes as a dark blue-grey chunk. A closed bank (a program's last bank, whose rest
// no later program can use, or every bank under Lumo, which takes one program) has a grey rest.
constexpr char FreeBankStyle[] =
    "QProgressBar::chunk {background-color: rgb(85, 85, 127); border: 1px solid black;}";
constexpr char UsedBankStyle[] =
    "QProgressBar { border: solid black; background-color: rgb(140, 140, 140);}\n"
    " QProgressBar::chunk {background-color: rgb(85, 85, 127); border: 1px solid black;}";

bool isCurrentVariant(const QComboBox *variants, OsVariant variant)
{
    return variants->currentIndex() == int(variant);
}

} // namespace

void MainWindow::refreshProgramView()
{
    ui->programy->clear();
    for (int row = 0; row < state.programList.size(); ++row) {
        const ProgramEntry &program = state.programList[row];
        auto *item = new QListWidgetItem(programRowText(row + 1, program) + (program.missing ? tr(" (missing)") : QString()));
        item->setData(ProgramPositionRole, row);
        ui->programy->addItem(item);
    }
    refreshStartKeyTips();

    // The core never addresses a bank past the sixteenth, even for an image filled to its last byte
    // or a first program longer than the whole cartridge.
    const bool lumo = isCurrentVariant(ui->vardoSelect, OsVariant::Lumo);
    const BankBars bars = bankBars(state.programList, state.osImageSize, lumo);
    const auto barWidgets = ui->bankBarWidgets();
    const auto nameLabels = ui->bankNameLabels();
    for (int bank = 0; bank < MaxBanks; ++bank) {
        QProgressBar *bar = barWidgets[bank];
        bar->setValue(bars[bank].used);
        bar->setStyleSheet(QString::fromLatin1(bars[bank].closed ? UsedBankStyle : FreeBankStyle));
        nameLabels[bank]->setText(bars[bank].label);
        bar->repaint();
    }
    recordChange();
}

// The variant sets the cartridge's geometry. It only changes while no program is queued, so no
// program needs a new place.
void MainWindow::vardoChanged(int index)
{
    const auto keyLists = ui->bankKeyLists();
    for (int bank = BankBarsPerRow; bank < MaxBanks; ++bank)
        keyLists[bank]->setEnabled(false);
    ui->label_45->hide();
    setFixedHeight(WindowHeightOneBarRow);

    if (isOsVariant(index)) {
        const OsImageLayout &layout = osImageLayout(OsVariant(index));
        state.maxPrograms = layout.bankCount;
        state.osImageSize = layout.imageSize;
        // Lumo has no menu screen: its page is disabled and the text limit stays as it was.
        ui->tab_2->setEnabled(layout.hasMenu());
        if (layout.hasMenu())
            state.menuTextLimit = layout.menuTextLimit();
        // Banks 8 to F exist only on the 128 KB cartridge: their keys and their row of bars.
        if (layout.bankCount > BankBarsPerRow) {
            for (int bank = BankBarsPerRow; bank < MaxBanks; ++bank)
                keyLists[bank]->setEnabled(true);
            ui->label_45->show();
            setFixedHeight(WindowHeightTwoBarRows);
        }
    }

    ui->Bank0->setValue(state.osImageSize);
    ui->Bank0->repaint();
    refreshProgramView();
    menuTextModified();
}
