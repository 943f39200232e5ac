#include "gui/mainwindow.h"

#include "core/cartridge/crtfile.h"
#include "core/cartridge/romimage.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"

#include <QCheckBox>
#include <QComboBox>

void MainWindow::btnGenerateSingleClicked()
{
    if (!programsAllThere())
        return;
    if (!goAheadDespite(cartridgeFindingsNow(CartridgeTarget::KelpaImage), tr("Write the ROM image anyway?")))
        return;
    // The pair's names are the chosen name with ".even" and ".odd" appended, so it takes no ".bin".
    const bool splitEvenOdd = romOptions().splitEvenOdd;
    const QString suffix = splitEvenOdd ? QString() : QString::fromLatin1(ImageFileSuffix);
    const QString path = withDefaultSuffix(
        dialogs().saveFileName(this, tr("Save OS"), state.lastDir, tr(BinaryFileFilter), suffix), suffix);
    if (path.isEmpty())
        return;
    rememberDirectoryOf(path);

    // An even/odd pair is for two 8-bit EPROMs on a 16-bit bus; neither file is replaced unless both can be.
    if (writeChosenFiles(romOutputFiles(path, currentRomImage(), splitEvenOdd)))
        state.romOutput = path;
}

void MainWindow::btnSaveCrtClicked()
{
    if (!programsAllThere()
        || !goAheadDespite(cartridgeFindingsNow(CartridgeTarget::CrtFile), tr("Write the .crt file anyway?")))
        return;
    const QString suffix = QStringLiteral("crt");
    const QString path = withDefaultSuffix(
        dialogs().saveFileName(this, tr("Save .crt"), state.lastDir, tr("Cartridge files (*.crt);;All files (*)"), suffix),
        suffix);
    if (path.isEmpty())
        return;
    rememberDirectoryOf(path);
    // The bytes of the command line's `crt` without --name: one copy, no split, the header's name empty.
    const QByteArray image = singleRomImage(currentOsImage(), state.programList, state.maxPrograms, romOptions().fillByte);
    if (writeChosenFiles({ { path, crtFile(image, QByteArray()) } }))
        state.crtOutput = path;
}

void MainWindow::testBootChecked()
{
    if (programsAllThere())
        btnTestBootClicked();
}

RomOptions MainWindow::romOptions() const
{
    RomOptions options;
    options.fillByte = ui->cbPadFF->isChecked() ? char(0xFF) : char(0x00);
    options.repeatExponent = qBound(0, ui->cbCompileRepeat->currentIndex(), 3);
    options.splitEvenOdd = ui->cbCompileParity->currentIndex() == 1;
    return options;
}

QByteArray MainWindow::currentRomImage() const
{
    return romImage(currentOsImage(), state.programList, state.maxPrograms, romOptions());
}
