#include "gui/mainwindow.h"

#include "core/cartridge/outputfiles.h"
#include "core/menuos/menuimage.h"
#include "gui/userdialogs.h"

bool MainWindow::acceptAsMenuImage(const QByteArray &bytes, OsVariant variant)
{
    if (looksLikeOsImage(bytes, osImageLayout(variant)))
        return true;
    const QString question = variant == OsVariant::Vardo216
        ? tr("It doesn't look like Vardo 2.16 image. Do you want to try to load it unconditionally?")
        : tr("It doesn't look like Vardo 2.8 image. Do you want to try to load it unconditionally?");
    return dialogs().askYesNo(this, tr("Warning"), question);
}

void MainWindow::btnSaveBinPressed()
{
    if (!goAheadDespite(menuTextFindingsNow(), tr("Write the menu image anyway?")))
        return;
    const QString suffix = QString::fromLatin1(ImageFileSuffix);
    const QString path = withDefaultSuffix(
        dialogs().saveFileName(this, tr("Save modified OS"), state.lastDir, tr(BinaryFileFilter), suffix), suffix);
    if (path.isEmpty())
        return;
    rememberDirectoryOf(path);
    writeChosenFiles({ { path, configuredMenuImage(selectedMenuVariant()) } });
}

void MainWindow::btnImportBinPressed()
{
    const QString path = dialogs().openFileName(this, tr("Load binary"), state.lastDir, tr(BinaryFileFilter));
    if (path.isEmpty())
        return;
    rememberDirectoryOf(path);
    const OsVariant variant = selectedMenuVariant();
    const OsImageLayout &layout = osImageLayout(variant);
    QByteArray bytes;
    if (!readChosenFile(path, layout.imageSize, PastLimit::UseFirstBytes, bytes) || !acceptAsMenuImage(bytes, variant))
        return;
    showMenuSettings(readMenuSettings(bytes, layout), layout);
}

void MainWindow::btnPatchBinPressed()
{
    if (!goAheadDespite(menuTextFindingsNow(), tr("Write the menu image anyway?")))
        return;
    const QString source = dialogs().openFileName(this, tr("Load binary"), state.lastDir, tr(BinaryFileFilter));
    if (source.isEmpty())
        return;
    rememberDirectoryOf(source);
    const OsVariant variant = selectedMenuVariant();
    QByteArray bytes;
    if (!readChosenFile(source, RomImageFileLimit, PastLimit::Refuse, bytes) || !acceptAsMenuImage(bytes, variant))
        return;
    const QByteArray patched = patchedOsImage(bytes, osImageLayout(variant), menuSettings());

    // The target dialog starts in its own default folder and leaves lastDir alone.
    const QString target = dialogs().saveFileName(this, tr("Save patched OS"), QString(), tr(BinaryFileFilter));
    if (target.isEmpty())
        return;
    writeChosenFiles({ { target, patched } });
}
