#include "gui/mainwindow.h"

#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/cartridge/programkind.h"
#include "core/diskimages/petsciinames.h"
#include "core/diskimages/programimage.h"
#include "core/hextext.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// The detail under the load-address question: which program, and where the C64 would load it.
QString loadAddressDetail(const QString &name, const QByteArray &bytes)
{
    if (const std::optional<quint16> address = loadAddressOf(bytes))
        return MainWindow::tr("%1 loads at $%2").arg(name, hexDigits(*address, 4));
    return bytes.isEmpty() ? MainWindow::tr("%1 is empty").arg(name)
                           : MainWindow::tr("%1 has only 1 byte, no load address").arg(name);
}

// Under a refusal that stops an add of several programs: the one refused and those after it, and those
// added before it.
QString stoppedAddDetail(const QStringList &added, const QStringList &notAdded)
{
    QString detail = MainWindow::tr("Not added: %1").arg(notAdded.join(QStringLiteral(", ")));
    if (added.size() + notAdded.size() > 1)
        detail += u'\n'
            + (added.isEmpty() ? MainWindow::tr("None of the chosen files was added.")
                               : MainWindow::tr("Added: %1").arg(added.join(QStringLiteral(", "))));
    return detail;
}

QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

// How the questions name a program of `path`, an image's entry with its name behind the image's.
QString shownProgramName(const QString &path, const std::optional<QByteArray> &imageEntry)
{
    ProgramEntry named;
    named.path = path;
    named.imageEntry = imageEntry;
    return programName(named);
}

// A BASIC program started from the cartridge finds BASIC's pointers as NEW leaves them: the user
// chooses whether it gets the BASIC start. False when the program cannot be added as chosen; the
// refusal then ends with `refusalDetail`.
bool chooseBasicStart(UserDialogs &dialogs, QWidget *window, ProgramEntry &entry, const QString &refusalDetail)
{
    if (programKind(entry.data) != ProgramKind::Basic)
        return true;
    const QString name = programName(entry);
    if (!dialogs.askYesNo(window, MainWindow::tr("BASIC program"),
                          MainWindow::tr("%1 is a BASIC program. Started from the cartridge, BASIC would store its "
                                         "variables over it, and it would print over the menu's screen. Add a BASIC "
                                         "start of %2 bytes, so that it runs as after power-on, LOAD and RUN (the "
                                         "screen cleared, light blue on blue, the cursor at the top left)?")
                              .arg(name)
                              .arg(basicStartSize()),
                          {}, UserDialogs::DefaultAnswer::Yes)) {
        entry.basicStartChosen = false;
        return true;
    }
    const std::optional<QByteArray> wrapped = withBasicStart(entry.data);
    if (!wrapped) {
        dialogs.warn(window, MainWindow::tr("Not adding!"),
                     MainWindow::tr("%1 is too long for a BASIC start.").arg(name),
                     MainWindow::tr("BASIC's program area ends at $9FFF, so the program may have at most %1 "
                                    "bytes; it has %2. Answer No to add it as it is.")
                             .arg(longestProgramForBasicStart())
                             .arg(entry.length())
                         + u'\n' + refusalDetail);
        return false;
    }
    entry.data = *wrapped;
    entry.basicStartAdded = true;
    entry.basicStartChosen = true;
    return true;
}

// A program that loads elsewhere than $0801 is offered a start that moves it there, before the question
// about its first two bytes. True when it got the start; where the start cannot work, the user is told
// why and the question follows. The questions have no parent window: they are about the file, which they
// call `name`.
bool chooseMoveStart(UserDialogs &dialogs, const QString &path, const QString &name, const QByteArray &bytes,
                     ProgramEntry &entry)
{
    const std::optional<quint16> loadAddress = loadAddressOf(bytes);
    const QByteArray program = bytes.mid(2);
    if (!loadAddress || startsWithBasicLoadAddress(bytes) || program.isEmpty())
        return false;
    if (const std::optional<QString> refusal = moveStartRefusal(*loadAddress, program.size())) {
        dialogs.warn(nullptr, MainWindow::tr("No move start"),
                     MainWindow::tr("%1 loads at %2, but a start that moves it there cannot work.")
                         .arg(name, hexAddress(*loadAddress)),
                     MainWindow::tr("%1: %2.").arg(name, *refusal));
        return false;
    }
    const std::optional<quint16> start =
        dialogs.askMoveStart(nullptr, MainWindow::tr("Load address"),
                             MainWindow::tr("%1 loads at %2. Add a start that moves it there and starts it with SYS %3?")
                                 .arg(name, hexAddress(*loadAddress))
                                 .arg(*loadAddress),
                             *loadAddress);
    if (!start)
        return false;
    entry.data = *withMoveStart(program, *loadAddress, *start);
    entry.path = path;
    entry.movedTo = loadAddress;
    noteFileBytes(entry, bytes);
    return true;
}

} // namespace

void MainWindow::addProgram0()
{
    const QStringList paths = dialogs().openFileNames(
        this, tr("Open File"), state.lastDir,
        tr("C64 programs and images (*.prg *.PRG *.d64 *.D64 *.t64 *.T64 *.p00 *.P00);;Programs (*.prg *.PRG);;"
           "Disk images (*.d64 *.D64);;Tape images (*.t64 *.T64);;PC64 files (*.p00 *.P00);;All files (*)"));
    if (paths.isEmpty())
        return;
    addProgramFiles(paths);
}

// Each file goes through the steps of adding one, in the order given, with its own questions; a disk or
// tape image first asks which of its programs, each of which then goes through the same steps. The first
// refusal stops the rest, since a later program would land in another bank than the user planned.
void MainWindow::addProgramFiles(const QStringList &paths)
{
    // One step of undo for the files added together.
    runAsOneChange(paths.size() == 1 ? tr("Add program") : tr("Add programs"), [&] {
        QStringList added;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QStringList later = fileNames(paths.mid(i + 1));
            // Refused before anything of the file is added, the file and those after it are not added.
            const QString wholeFileDetail = stoppedAddDetail(added, QStringList{ QFileInfo(paths[i]).fileName() } + later);
            if (!holdsSeveralFiles(programFileKindOf(paths[i]))) {
                if (!addProgramFile(paths[i], wholeFileDetail))
                    return;
                added << programName(state.programList.last());
                continue;
            }
            ProgramImage image;
            if (!readProgramImage(paths[i], image, wholeFileDetail))
                return;
            const std::optional<QList<int>> chosen = chosenImageEntries(paths[i], image, wholeFileDetail);
            if (!chosen)
                return;
            QStringList chosenNames;
            for (const int entry : *chosen)
                chosenNames << shownProgramName(paths[i], image.directory.entries[entry].name());
            for (qsizetype j = 0; j < chosen->size(); ++j) {
                if (!addProgramFile(paths[i], stoppedAddDetail(added, chosenNames.mid(j) + later), &image, (*chosen)[j]))
                    return;
                added << chosenNames[j];
            }
        }
    });
}

bool MainWindow::readProgramImage(const QString &path, ProgramImage &image, const QString &refusalDetail)
{
    const ProgramFileKind kind = programFileKindOf(path);
    QByteArray bytes;
    if (!readChosenFile(path, fileLimitOf(kind), PastLimit::Refuse, bytes, refusalDetail))
        return false;
    image = programImageFrom(bytes, kind);
    if (image.error.isEmpty())
        return true;
    dialogs().reportError(this, tr("Not adding!"),
                          tr("%1 cannot be read as a disk or tape image.").arg(QFileInfo(path).fileName()),
                          tr("%1: %2").arg(QDir::toNativeSeparators(path), image.error) + u'\n' + refusalDetail);
    return false;
}

std::optional<QList<int>> MainWindow::chosenImageEntries(const QString &path, const ProgramImage &image,
                                                         const QString &refusalDetail)
{
    const QString name = QFileInfo(path).fileName();
    const bool anyProgram = std::any_of(image.directory.entries.cbegin(), image.directory.entries.cend(),
                                        [](const ImageEntry &entry) { return entry.isProgram(); });
    if (!anyProgram) {
        QStringList listing;
        for (const ListingLine &line : directoryListing(image.directory))
            listing << petsciiNameText(line.petscii);
        dialogs().warn(this, tr("Not adding!"),
                       tr("%1 holds no program: none of its entries is a PRG file.").arg(name),
                       listing.join(u'\n') + u'\n' + refusalDetail);
        return std::nullopt;
    }
    // Choosing none leaves the image out and goes on with the other files.
    return dialogs().chooseImageEntries(this, name, image.directory);
}

bool MainWindow::addProgramFile(const QString &path, const QString &refusalDetail, const ProgramImage *image,
                                int imageEntry)
{
    rememberDirectoryOf(path);
    // The add button is off when the list is full; several files at once can still reach the limit.
    if (state.programList.size() >= state.maxPrograms) {
        dialogs().warn(this, tr("Not adding!"),
                       tr("Not adding! This menu takes no more than %n program(s).", nullptr, state.maxPrograms),
                       refusalDetail);
        return false;
    }

    // A .p00 file is one program under PC64's header.
    ProgramImage pc64File;
    if (!image && programFileKindOf(path) == ProgramFileKind::Pc64File) {
        if (!readProgramImage(path, pc64File, refusalDetail))
            return false;
        image = &pc64File;
        imageEntry = 0;
    }
    QByteArray bytes;
    std::optional<QByteArray> entryName;
    if (image) {
        entryName = image->directory.entries[imageEntry].name();
        const EntryFile file = entryFile(*image, imageEntry);
        if (!file.error.isEmpty()) {
            dialogs().reportError(this, tr("Not adding!"),
                                  tr("%1 cannot be read.").arg(shownProgramName(path, entryName)),
                                  tr("%1: %2").arg(QDir::toNativeSeparators(path), file.error) + u'\n' + refusalDetail);
            return false;
        }
        bytes = file.bytes;
    } else if (!readChosenFile(path, ProgramFileLimit, PastLimit::Refuse, bytes, refusalDetail)) {
        return false;
    }
    const QString name = shownProgramName(path, entryName);
    // The question has no parent window: it is about the file, asked before the space test.
    ProgramEntry entry;
    if (!chooseMoveStart(dialogs(), path, name, bytes, entry))
        entry = programFromFile(bytes, path, [&] {
            return dialogs().askYesNo(nullptr, tr("Warning"),
                                      tr("First 2 bytes strange. Probably it won't work, better compress it or "
                                         "something. Truncate first 2 bytes?"),
                                      loadAddressDetail(name, bytes));
        });
    entry.imageEntry = entryName;
    if (const char *refusal = programRefusal(entry.length())) {
        dialogs().warn(this, tr("Not adding!"), tr(refusal), refusalDetail);
        return false;
    }
    if (!chooseBasicStart(dialogs(), this, entry, refusalDetail))
        return false;
    if (!hasRoomFor(state.programList, entry.length(), state.maxPrograms)) {
        dialogs().warn(this, tr("Not adding!"), tr(NoFreeSpaceText), refusalDetail);
        return false;
    }

    state.programList.append(entry);
    layoutPrograms(state.programList, state.osImageSize);
    refreshProgramView();
    ui->btnRemove->setEnabled(true);
    // The cartridge's geometry cannot change under queued programs.
    ui->vardoSelect->setEnabled(false);
    if (state.programList.size() == state.maxPrograms)
        ui->btnAdd->setEnabled(false);
    return true;
}

void MainWindow::btnRemoveClicked()
{
    const QList<QListWidgetItem *> selected = ui->programy->selectedItems();
    if (selected.isEmpty())
        return;
    // The row's position is the program's position in the list, whatever the row's text says.
    const int position = ui->programy->row(selected.first());
    if (position >= 0 && position < state.programList.size())
        state.programList.removeAt(position);

    ui->btnAdd->setEnabled(true);
    if (state.programList.isEmpty())
        ui->vardoSelect->setEnabled(true);
    layoutPrograms(state.programList, state.osImageSize);
    refreshProgramView();
}
