#include "gui/mainwindow.h"

#include "core/cartridge/outputfiles.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/importedmenu.h"
#include "core/menuos/menuimage.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>

bool MainWindow::acceptAsMenuImage(const QString &path, const QByteArray &bytes, OsVariant variant)
{
    // A half may pass the test by chance, its byte 72 being another byte of the image, so it is asked about.
    const std::optional<EvenOddHalf> half = menuImageHalf(bytes);
    if (!half && looksLikeOsImage(bytes, osImageLayout(variant)))
        return true;
    const QString question = variant == OsVariant::Vardo216
        ? tr("It doesn't look like Vardo 2.16 image. Do you want to try to load it unconditionally?")
        : tr("It doesn't look like Vardo 2.8 image. Do you want to try to load it unconditionally?");
    QString detail;
    if (half == EvenOddHalf::Even)
        detail = tr("%1 is the even half of a split image (the image's bytes 0, 2, 4, ...): no menu byte lies at "
                    "its place there, so loading or patching it reads or changes the wrong bytes. Choose the image "
                    "before the split.").arg(QDir::toNativeSeparators(path));
    else if (half == EvenOddHalf::Odd)
        detail = tr("%1 is the odd half of a split image (the image's bytes 1, 3, 5, ...): no menu byte lies at "
                    "its place there, so loading or patching it reads or changes the wrong bytes. Choose the image "
                    "before the split.").arg(QDir::toNativeSeparators(path));
    return dialogs().askYesNo(this, tr("Warning"), question, detail);
}

void MainWindow::forgetImportedFieldsOnChange()
{
    // An import keeps its bytes only after its own selections, so only the changes after it reach these.
    auto whenChanged = [this](auto drop) {
        return [this, drop] {
            if (state.importedMenu)
                drop(state.importedMenu->untouched);
        };
    };
    connect(ui->cbborderColor, &QComboBox::currentIndexChanged, this,
            whenChanged([](MenuFields &fields) { fields.borderColour = false; }));
    connect(ui->cbScreenColor, &QComboBox::currentIndexChanged, this,
            whenChanged([](MenuFields &fields) { fields.backgroundColour = false; }));
    connect(ui->cbTextColor, &QComboBox::currentIndexChanged, this,
            whenChanged([](MenuFields &fields) { fields.textColour = false; }));
    const auto keyLists = ui->bankKeyLists();
    for (int bank = 0; bank < MaxBanks; ++bank)
        connect(keyLists[bank], &QComboBox::currentIndexChanged, this,
                whenChanged([bank](MenuFields &fields) { fields.keys[bank] = false; }));
    connect(ui->menuEditor, &QPlainTextEdit::textChanged, this,
            whenChanged([](MenuFields &fields) { fields.text = false; }));
    // Another variant has its bytes at other offsets: nothing of the import applies to it.
    connect(ui->vardoSelect, &QComboBox::currentIndexChanged, this, [this] { state.importedMenu.reset(); });
}

const ImportedMenu *MainWindow::importedMenuFor(OsVariant variant) const
{
    return state.importedMenu && state.importedMenu->variant == variant ? &*state.importedMenu : nullptr;
}

// A file named NAME.even or NAME.odd is one half of a split image: it is read with the other half
// beside it and the two are joined, as they lie on the 16-bit bus. Anything else is read as it is.
bool MainWindow::readImageOrPair(const QString &path, qint64 limit, PastLimit pastLimit, QByteArray &bytes)
{
    const std::optional<SplitImageNames> names = splitImageNames(path);
    if (!names)
        return readChosenFile(path, limit, pastLimit, bytes);
    EvenOddImages halves;
    if (!readChosenFile(names->even, RomImageFileLimit / 2, PastLimit::Refuse, halves.even)
        || !readChosenFile(names->odd, RomImageFileLimit / 2, PastLimit::Refuse, halves.odd))
        return false;
    if (halves.even.size() != halves.odd.size()) {
        dialogs().reportError(this, tr("Cannot open!"), tr("The two halves of the split image differ in size."),
                              tr("%1 has %2 bytes and %3 has %4.")
                                  .arg(QDir::toNativeSeparators(names->even))
                                  .arg(halves.even.size())
                                  .arg(QDir::toNativeSeparators(names->odd))
                                  .arg(halves.odd.size()));
        return false;
    }
    bytes = joinEvenOdd(halves);
    if (pastLimit == PastLimit::UseFirstBytes)
        bytes.truncate(limit);
    return true;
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
    if (!readImageOrPair(path, layout.imageSize, PastLimit::UseFirstBytes, bytes)
        || !acceptAsMenuImage(path, bytes, variant))
        return;
    runAsOneChange(tr("Import settings"), [&] { showMenuSettings(readMenuSettings(bytes, layout), layout); });
    // Kept only now, so that the selections just made do not count as the user's changes.
    state.importedMenu = ImportedMenu{ variant, readExactMenuSettings(bytes, layout), MenuFields{} };
}

void MainWindow::btnPatchBinPressed()
{
    const OsVariant variant = selectedMenuVariant();
    const ImportedMenu *imported = importedMenuFor(variant);
    // A text written back as it was imported is the image's own, not this patch's to judge.
    if (!(imported && imported->untouched.text)
        && !goAheadDespite(menuTextFindingsNow(), tr("Write the menu image anyway?")))
        return;
    const QString source = dialogs().openFileName(this, tr("Load binary"), state.lastDir, tr(BinaryFileFilter));
    if (source.isEmpty())
        return;
    rememberDirectoryOf(source);
    QByteArray bytes;
    if (!readImageOrPair(source, RomImageFileLimit, PastLimit::Refuse, bytes)
        || !acceptAsMenuImage(source, bytes, variant))
        return;
    // The lists and the editor cannot show every byte; the fields untouched since an import keep its bytes.
    const MenuSettings settings = imported ? withUntouchedFieldsAsImported(menuSettings(), *imported) : menuSettings();
    const QByteArray patched = patchedOsImage(bytes, osImageLayout(variant), settings);

    // The target dialog starts in its own default folder and leaves lastDir alone.
    const QString suffix = QString::fromLatin1(ImageFileSuffix);
    const QString target = withDefaultSuffix(
        dialogs().saveFileName(this, tr("Save patched OS"), QString(), tr(BinaryFileFilter), suffix), suffix);
    if (target.isEmpty())
        return;
    // A pair goes back as a pair, TARGET.even and TARGET.odd (or the pair the name is one half of).
    if (splitImageNames(source)) {
        const std::optional<SplitImageNames> targetPair = splitImageNames(target);
        writeChosenFiles(romOutputFiles(targetPair ? targetPair->base : target, patched, true));
        return;
    }
    writeChosenFiles({ { target, patched } });
}
