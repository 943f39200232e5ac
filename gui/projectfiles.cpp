/*
 * Turns the window's contents into project text and back. Saving gathers the widgets, the options
 * and the program list into a ProjectFile and writes it. Opening parses that text, reads each
 * program again from its own file, replays the answers kept on its line, and only then puts the
 * result on screen. A new, opened or saved project updates state.projectPath and the undo stack
 * before refreshTitle reads the state. openProject does not ask about unsaved changes itself, so a
 * caller that could lose them has to go through askToKeepChanges first.
 */
#include "gui/mainwindow.h"

#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/cartridge/programkind.h"
#include "core/diskimages/petsciinames.h"
#include "core/diskimages/programimage.h"
#include "core/project/projectfile.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QUndoStack>

// The cartridge as a document: a project file opened, saved and named in the title, and the question
// before unsaved changes would be lost.

namespace {

// The projects opened or saved last, newest first, as the window remembers them between runs.
constexpr char settingsOrganisation[] = "KelpaBuild";
constexpr char settingsApplication[] = "KelpaBuild";
constexpr char recentProjectsKey[] = "projects/recent";
constexpr int RecentProjectCount = 8;

// Only marked for translation here; tr() looks it up where it is used, so the context named here
// has to stay that of the class calling tr().
constexpr char ProjectFilter[] = QT_TRANSLATE_NOOP("MainWindow", "KelpaBuild projects (*.kelpa);;All files (*)");

QSettings rememberedProjects()
{
    // QSettings cannot be copied, so it has to be returned as an unnamed temporary; a named local
    // would not compile.
    return QSettings(QLatin1String(settingsOrganisation), QLatin1String(settingsApplication));
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QStringList MainWindow::recentProjects() const
{
    return rememberedProjects().value(QLatin1String(recentProjectsKey)).toStringList();
}

void MainWindow::rememberRecentProject(const QString &path)
{
    // The absolute path makes a project reached by different relative paths one entry. Removing it
    // before prepending moves a known project to the front instead of listing it twice. With eight
    // others remembered, a new one makes nine, and the cut to RecentProjectCount drops the oldest.
    QStringList recent = recentProjects();
    const QString whole = QFileInfo(path).absoluteFilePath();
    recent.removeAll(whole);
    recent.prepend(whole);
    rememberedProjects().setValue(QLatin1String(recentProjectsKey), recent.mid(0, RecentProjectCount));
}

void MainWindow::fillRecentMenu(QMenu *menu)
{
    // Clearing also deletes the actions the menu owns, and their connections go with them, so
    // refilling does not pile up handlers.
    menu->clear();
    const QStringList recent = recentProjects();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The path goes in last, so a percent sign in it is not taken for a place marker. The
        // number after the ampersand is the entry's shortcut key, from 1 to 8.
        QAction *action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        // The path is captured by value because the action fires long after the local list is
        // gone.
        connect(action, &QAction::triggered, this, [this, path] {
            if (askToKeepChanges())
                openProject(path);
        });
    }
    menu->setEnabled(!recent.isEmpty());
}

void MainWindow::refreshTitle()
{
    // The modified mark needs the title's place for it: only a named project has one.
    if (state.projectPath.isEmpty()) {
        setWindowModified(false);
        setWindowTitle(state.startTitle);
        return;
    }
    // The title is set before the modified mark, since Qt warns when a window is marked modified
    // while its title has no [*]. Both names go in with one arg() call, so a %2 within a file name
    // stays as it is.
    setWindowTitle(tr("%1[*] - %2").arg(fileNameOf(state.projectPath), state.startTitle));
    setWindowModified(hasUnsavedChanges());
}

// True means the caller may replace or close the document: nothing was unsaved, it has been saved,
// or the user gave it up.
bool MainWindow::askToKeepChanges()
{
    if (!hasUnsavedChanges())
        return true;
    const QString name = state.projectPath.isEmpty() ? tr("The cartridge") : fileNameOf(state.projectPath);
    switch (dialogs().askUnsavedChanges(this, tr("Unsaved changes"), tr("%1 has changes that are not saved.").arg(name),
                                        tr("Save them in a project file, discard them, or cancel and go on working."))) {
    case UserDialogs::UnsavedChanges::Save:
        // A save that fails, or whose file dialog is cancelled, returns false and so counts as
        // Cancel: the document stays open.
        return saveProject();
    case UserDialogs::UnsavedChanges::Discard:
        return true;
    case UserDialogs::UnsavedChanges::Cancel:
        break;
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (askToKeepChanges())
        event->accept();
    else
        event->ignore();
}

void MainWindow::newProject()
{
    if (!askToKeepChanges())
        return;
    showDocument(state.startDocument);
    state.projectPath.clear();
    state.romOutput.clear();
    state.crtOutput.clear();
    state.testBoot = {};
    state.testBootChanged = false;
    // Cleared after showDocument, so that no undo step can lead back into the document just left.
    undo->clear();
    refreshTitle();
}

void MainWindow::openProjectChosen()
{
    if (!askToKeepChanges())
        return;
    const QString path = dialogs().openFileName(this, tr("Open project"), state.lastDir, tr(ProjectFilter));
    if (path.isEmpty())
        return;
    rememberDirectoryOf(path);
    openProject(path);
}

bool MainWindow::saveProject()
{
    if (state.projectPath.isEmpty())
        return saveProjectAs();
    return saveProjectTo(state.projectPath);
}

bool MainWindow::saveProjectAs()
{
    const QString suffix = QString::fromLatin1(ProjectFileSuffix);
    const QString start = state.projectPath.isEmpty() ? state.lastDir : state.projectPath;
    const QString path = withDefaultSuffix(dialogs().saveFileName(this, tr("Save project"), start, tr(ProjectFilter), suffix),
                                           suffix);
    // The test for a cancelled dialog comes after the suffix is added, so it relies on
    // withDefaultSuffix leaving an empty path empty.
    if (path.isEmpty())
        return false;
    rememberDirectoryOf(path);
    return saveProjectTo(path);
}

// `path` is where the project is about to be written, and the output and ROM folder paths are made
// relative to it. state.projectPath would be wrong here: during Save As it still names the old
// place, or nothing.
ProjectFile MainWindow::projectFile(const QString &path) const
{
    ProjectFile project;
    // The index is tested before the cast because a combo box without a selection gives -1.
    project.variant = isOsVariant(ui->vardoSelect->currentIndex()) ? OsVariant(ui->vardoSelect->currentIndex())
                                                                    : OsVariant::Vardo28;
    project.menu = menuSettings();
    project.rom = romOptions();
    for (const ProgramEntry &program : state.programList)
        project.programs << projectProgram(path, program);
    if (!state.romOutput.isEmpty())
        project.romOutput = projectRelativePath(path, state.romOutput);
    if (!state.crtOutput.isEmpty())
        project.crtOutput = projectRelativePath(path, state.crtOutput);
    project.testBoot = state.testBoot;
    // An unset folder and an empty one are both kept as they were copied; only a real path is made
    // relative.
    if (state.testBoot.romFolder && !state.testBoot.romFolder->isEmpty())
        project.testBoot.romFolder = projectRelativePath(path, *state.testBoot.romFolder);
    return project;
}

bool MainWindow::saveProjectTo(const QString &path)
{
    // Nothing in the state changes until the write has succeeded, so after a failure the document
    // still counts as unsaved under its old name.
    if (!writeChosenFiles({ { path, formatProjectFile(projectFile(path)).toUtf8() } }))
        return false;
    state.projectPath = QFileInfo(path).absoluteFilePath();
    rememberRecentProject(path);
    state.testBootChanged = false;
    // Marks the present undo position as the saved one, so undoing back to it later makes the
    // stack clean again.
    undo->setClean();
    refreshTitle();
    return true;
}

// A program as its project line's answers make it. A question the line has no answer for (the file
// has changed since) is answered as it was: nothing stripped, no BASIC start added.
ProgramEntry MainWindow::openedProgram(const QString &projectPath, const ProjectProgram &line, QStringList &changed,
                                       QStringList &missing) const
{
    const QString path = projectFilePath(projectPath, line.path);
    const ProgramFileKind kind = programFileKindOf(path);
    InputFile file = readBoundedFile(path, fileLimitOf(kind));
    // A disk or tape image, or a .p00 file: the entry of the saved name, byte for byte.
    if (file.error.isEmpty() && kind != ProgramFileKind::Program) {
        const ProgramImage image = programImageFrom(file.bytes, kind);
        // An unreadable image yields no entry. A .p00 file holds one program, so it is entry 0
        // whatever name was saved. A disk or tape image is searched for the saved name, and a line
        // without one finds nothing.
        const std::optional<int> entry = !image.error.isEmpty() ? std::nullopt
            : !holdsSeveralFiles(kind)                          ? std::optional<int>(0)
            : line.imageEntry                                   ? entryNamed(image.directory, *line.imageEntry)
                                                                : std::nullopt;
        const EntryFile entryBytes = entry ? entryFile(image, *entry) : EntryFile{};
        file.bytes = entryBytes.bytes;
        // The first cause wins: the image itself, then the entry that is gone, then the entry's
        // own read error. An empty text means success, which the next test relies on.
        file.error = !image.error.isEmpty() ? image.error
            : !entry                        ? tr("no entry \"%1\" any more").arg(petsciiNameText(line.imageEntry.value_or(QByteArray())))
                                            : entryBytes.error;
    }
    if (!file.error.isEmpty()) {
        missing << tr("%1: %2").arg(QDir::toNativeSeparators(path), file.error);
        // The line is turned into a placeholder instead of being dropped, so saving the project
        // again does not lose the program.
        return missingProgram(projectPath, line);
    }
    ProgramEntry program = programFromFile(file.bytes, path, [&] { return line.loadAddressStripped.value_or(false); });
    const std::optional<quint16> loadAddress = loadAddressOf(file.bytes);
    // The same order as when a program is added: the move start first, then the BASIC start.
    // withMoveStart takes the program without its two address bytes, hence mid(2). If it yields
    // nothing, the program stays as programFromFile made it.
    if (line.moveStart && loadAddress && !startsWithBasicLoadAddress(file.bytes)) {
        if (const std::optional<QByteArray> moved = withMoveStart(file.bytes.mid(2), *loadAddress, *line.moveStart)) {
            program.data = *moved;
            program.movedTo = loadAddress;
            // Adding with a move start skips the question about the first two bytes, so no answer
            // to it is kept.
            program.loadAddressStripped.reset();
        }
    }
    // The kind is judged on the bytes as they now stand, with any move start in place. If the file
    // has grown too long for a BASIC start, the choice stays recorded but the bytes are left
    // unwrapped.
    if (programKind(program.data) == ProgramKind::Basic && line.basicStartChosen) {
        program.basicStartChosen = line.basicStartChosen;
        const std::optional<QByteArray> wrapped = *line.basicStartChosen ? withBasicStart(program.data) : std::nullopt;
        if (wrapped) {
            program.data = *wrapped;
            program.basicStartAdded = true;
        }
    }
    program.imageEntry = line.imageEntry;
    if (changedSinceSaved(line, program))
        changed << tr("%1: %2 bytes then, %3 now").arg(QDir::toNativeSeparators(programPathName(program))).arg(line.size).arg(program.fileSize);
    return program;
}

bool MainWindow::openProject(const QString &path)
{
    // Everything is read into locals first, so a project that cannot be read or parsed leaves the
    // window's document untouched.
    const InputFile file = readBoundedFile(path, TextFileLimit);
    QString error = file.error;
    ProjectRead read;
    if (error.isEmpty()) {
        const QString text = QString::fromUtf8(file.bytes);
        read = parseProjectFile(text, QDir::toNativeSeparators(path));
        // fromUtf8 replaces invalid bytes, so encoding the text again shows whether any were
        // there: a lone FF comes back as the three bytes EF BF BD. This error takes precedence
        // over the parser's, which saw the altered text.
        error = text.toUtf8() != file.bytes ? tr("the file is not UTF-8 text") : read.error;
    }
    if (!error.isEmpty()) {
        dialogs().reportError(this, tr("Cannot open!"), tr("Cannot open the project!"),
                              tr("%1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    const ProjectFile &project = read.project;
    // Starting from the startup document gives whatever is not set below its startup value, not
    // that of the document on screen.
    CartridgeDocument opened = state.startDocument;
    opened.variant = int(project.variant);
    opened.menu = project.menu;
    opened.menu.textBytes.reset();   // the editor holds the text
    opened.padFF = project.rom.fillByte != 0;
    opened.repeat = project.rom.repeatExponent;
    opened.parity = project.rom.splitEvenOdd ? 1 : 0;
    QStringList changed;
    QStringList missing;
    for (const ProjectProgram &line : project.programs)
        opened.programs << openedProgram(path, line, changed, missing);
    // The layout comes from the project's own variant, because state.osImageSize still belongs to
    // the document on screen until showDocument has run.
    const OsImageLayout &layout = osImageLayout(project.variant);
    layoutPrograms(opened.programs, layout.imageSize);

    showDocument(opened);
    // Set before the output paths and the ROM folder, which are resolved against it.
    state.projectPath = QFileInfo(path).absoluteFilePath();
    state.romOutput = project.romOutput.isEmpty() ? QString() : projectFilePath(state.projectPath, project.romOutput);
    state.crtOutput = project.crtOutput.isEmpty() ? QString() : projectFilePath(state.projectPath, project.crtOutput);
    state.testBoot = project.testBoot;
    if (project.testBoot.romFolder && !project.testBoot.romFolder->isEmpty())
        state.testBoot.romFolder = projectFilePath(state.projectPath, *project.testBoot.romFolder);
    state.testBootChanged = false;
    undo->clear();
    rememberRecentProject(path);
    refreshTitle();

    QStringList news;
    if (!changed.isEmpty())
        news << tr("Read anew, changed since the project was saved:\n%1").arg(changed.join(u'\n'));
    if (!missing.isEmpty())
        news << tr("Missing, kept in the project without bytes until the file is back:\n%1").arg(missing.join(u'\n'));
    // Programs that have grown too large do not stop the opening, because the user needs the list
    // on screen to remove one.
    if (!endsWithinCartridge(opened.programs, layout.bankCount))
        news << tr("The programs no longer fit on the cartridge: remove one before generating the ROM.");
    if (!news.isEmpty())
        dialogs().warn(this, tr("Project opened"), tr("Some program files are not as the project saved them."),
                       news.join(QStringLiteral("\n\n")));
    return true;
}

bool MainWindow::programsAllThere()
{
    QStringList missing;
    for (const ProgramEntry &program : state.programList) {
        // This reads the mark set when the project was opened and does not look at the disk, so a
        // file put back counts only once the project is opened again.
        if (program.missing)
            missing << QDir::toNativeSeparators(program.path);
    }
    if (missing.isEmpty())
        return true;
    dialogs().warn(this, tr("Missing programs"), tr("Some programs of the project are missing."),
                   tr("Put the files back and open the project again, or remove them from the list:\n%1")
                       .arg(missing.join(u'\n')));
    return false;
}
