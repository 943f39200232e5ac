// The cartridge as a document in the window: a project saved and opened again, the question before
// unsaved work is lost, and every kind of change undone and redone.

#include "../cli/clirunner.h"
#include "../core/diskimagewriter.h"
#include "core/menuos/menuimage.h"
#include "core/project/projectfile.h"
#include "gui/keypressdialog.h"
#include "gui/mainwindowui.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QListWidget>
#include <QProgressBar>
#include <QSettings>
#include <QTest>
#include <QUndoStack>

#include <functional>

using Change = std::function<void(Fixture &)>;
// Makes the function type known to Qt's meta-type system, so that a test table can hold a change
// as a column and QFETCH can take it out again.
Q_DECLARE_METATYPE(Change)

namespace {

// What the user sees of the cartridge: the rows, the bank bars with their labels and styles, every
// choice list, the fill box and the editor's text, and which of the program buttons work.
struct Seen {
    QStringList rows;
    // One string for each progress bar: object name, value, text of its label and style sheet, so
    // a bar that only changes colour counts as a difference too.
    QStringList bars;
    // The current index of each combo box, without its name: the position in this list alone says
    // which box it was.
    QList<int> lists;
    bool padFF = false;
    QString text;
    // In the order btnAdd, btnRemove, vardoSelect, as seen() fills it.
    QList<bool> enabled;

    // Compares field by field, so a field added to the struct joins the comparison by itself.
    // toString() has to be extended by hand.
    bool operator==(const Seen &) const = default;
};

// QCOMPARE finds this by argument-dependent lookup, prints the text when two states differ, and
// frees it with delete[], which is why it comes from qstrdup. The enabled flags are not in the
// text: two states that differ only there print alike.
char *toString(const Seen &seen)
{
    QStringList lists;
    for (int index : seen.lists)
        lists << QString::number(index);
    return qstrdup(qPrintable(seen.rows.join(u'|') + u'\n' + seen.bars.join(u'|') + u'\n' + lists.join(u',') + u'\n'
                              + seen.text + (seen.padFF ? " padFF" : "")));
}

// Takes a snapshot by value, so it stays as it was while the window changes further. Boxes and
// bars come in the order of the window's object tree, which lets two windows built the same way be
// compared position by position.
Seen seen(Fixture &f)
{
    Seen s;
    auto *list = f.widget<QListWidget>("programy");
    for (int row = 0; row < list->count(); ++row)
        s.rows << list->item(row)->text();
    // The label of a bar is looked up as "l" followed by the bar's object name, so a new progress
    // bar in the window needs a QLabel named that way. Label text and style sheet go into one
    // arg() call, which fills both places in a single pass: a percent sign with a digit in the
    // label cannot be taken for the place of the style sheet.
    for (QProgressBar *bar : f.window.findChildren<QProgressBar *>())
        s.bars << QStringLiteral("%1 %2 %3 %4")
                      .arg(bar->objectName())
                      .arg(bar->value())
                      .arg(f.widget<QLabel>(qPrintable(u'l' + bar->objectName()))->text(), bar->styleSheet());
    for (QComboBox *combo : f.window.findChildren<QComboBox *>())
        s.lists << combo->currentIndex();
    s.padFF = f.widget<QCheckBox>("cbPadFF")->isChecked();
    s.text = f.widget<QPlainTextEdit>("menuEditor")->toPlainText();
    for (const char *name : { "btnAdd", "btnRemove", "vardoSelect" })
        s.enabled << f.widget<QWidget>(name)->isEnabled();
    return s;
}

// What "Generate ROM" writes now, nothing split.
QByteArray generatedRom(Fixture &f, const QString &name)
{
    const QString out = f.path(name);
    // The answers have to be queued before the click, because the dialogs are asked while
    // btnGenerateSingleClicked() runs.
    f.dialogs->fileAnswers << out;
    f.dialogs->yesNoAnswers << true << true;   // written despite the findings, whatever they are
    f.window.btnGenerateSingleClicked();
    // Reads back what is on disk, so each call within one fixture wants a name of its own: with a
    // name used before, a generation that wrote nothing would return the older ROM image.
    return contents(out);
}

// A cartridge of each kind of program answer: an entry of a disk image, a BASIC program wrapped in the BASIC start, one kept
// as it is, a file that loads at $C000 kept with its load address, one moved there by the move start;
// and settings off their start values.
void buildCartridge(Fixture &f)
{
    f.selectVariant(OsVariant::Vardo216);
    f.addPongTetrisIntro();
    // The second program of a disk image, which the project names by its entry.
    D64Writer disk;
    // The first two bytes are the load address, low byte first: 01 08 is $0801, where BASIC
    // programs start on the C64. The two programs differ in size, so a mix-up of the entries would
    // show.
    disk.addFile("FIRST", QByteArray("\x01\x08", 2) + sysProgram(200));
    disk.addFile("ELITE", QByteArray("\x01\x08", 2) + sysProgram(300));
    f.dialogs->entryChoices = { { 1 } };
    f.add(f.writeFile(QStringLiteral("games.d64"), disk.bytes()));
    // The choice { 1 } counts from zero and so means the second entry. A QVERIFY that fails in
    // this helper leaves only the helper: the calling test is marked as failed but runs on with a
    // cartridge built halfway.
    QVERIFY(f.window.programList().last().imageEntry == QByteArray("ELITE"));
    // A one-line BASIC program: 10 PRINT"HI" (the C64's token $99 for PRINT).
    const QByteArray basic("\x01\x08\x0b\x08\x0a\x00\x99\x22\x48\x49\x22\x00\x00\x00", 14);
    // The same 14 bytes are added twice, once answered with true and once with false. The file
    // contents cannot tell the two rows apart, so the project has to keep the answer for each
    // program.
    f.add(f.writeFile(QStringLiteral("hello.prg"), basic), { true });
    f.add(f.writeFile(QStringLiteral("kept.prg"), basic), { false });
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The load address 00 c0 reads as $C000.
    f.add(f.writeFile(QStringLiteral("c000.prg"), QByteArray("\x00\xc0\xa9\x00\x60", 5)), { false });
    // The same bytes moved to $C000 by the move start and started at $C001.
    f.dialogs->moveStartAnswers << quint16(0xC001);
    // The byte at $C000 is ea and the a9 follows at $C001, so here the start address differs from
    // the address the program is moved to. A project that stored just one of the two could not
    // give back the same ROM image.
    f.add(f.writeFile(QStringLiteral("moved.prg"), QByteArray("\x00\xc0\xea\xa9\x00\x60", 6)));
    QVERIFY(f.window.programList().last().movedTo == quint16(0xC000));
    // A setting left at its start value would look right in a newly opened window even if the
    // project file had lost it.
    f.combo("cbborderColor")->setCurrentIndex(2);
    // The index in a key list is the C64 key code itself: 0x85 is F1.
    f.combo("cbbank7Key")->setCurrentIndex(0x85);
    f.widget<QCheckBox>("cbPadFF")->setChecked(true);
    f.combo("cbCompileRepeat")->setCurrentIndex(1);
}

} // namespace

// Each test builds its own Fixture, with its own window and folder. The settings folder is what
// they share, so recent projects saved by one test are still there in the next; it is deleted with
// this object.
class TestProject : public QObject {
    Q_OBJECT

    QTemporaryDir settingsFolder;

private slots:
    // The recent projects are remembered in QSettings: here in a folder of the test's own.
    void initTestCase()
    {
        // setPath() affects only QSettings objects made after it, so this has to run before the
        // first window exists. Qt Test calls initTestCase() once, ahead of the other tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    }

    // The round trip is checked at three depths: what the window shows, the bytes of the project
    // file, and the ROM image generated from it. The last one catches what has no widget, such as
    // a start address.
    void savedProjectOpensToTheSameCartridge()
    {
        Fixture f;
        buildCartridge(f);
        const QString project = f.path(QStringLiteral("games.kelpa"));
        QVERIFY(f.window.saveProjectTo(project));
        QVERIFY(!f.window.hasUnsavedChanges());
        const QByteArray rom = generatedRom(f, QStringLiteral("before.bin"));
        // 262144 bytes. Without a fixed size, two failed generations would both give empty data
        // and pass as equal further down.
        QCOMPARE(rom.size(), 2 * 16 * 8192);

        Fixture opened;
        QVERIFY(opened.window.openProject(project));
        // Already part of the full comparison that follows, but on its own it lets QCOMPARE name
        // the first row that differs.
        QCOMPARE(seen(opened).rows, seen(f).rows);
        QCOMPARE(seen(opened), seen(f));
        QVERIFY(!opened.window.hasUnsavedChanges());
        // Opened and saved again: the same bytes.
        const QString again = f.path(QStringLiteral("again.kelpa"));
        // Saved beside the first project on purpose: the file names a program relative to its own
        // folder, as in program=intro.prg, so another folder could change the lines.
        QVERIFY(opened.window.saveProjectTo(again));
        QCOMPARE(contents(again), contents(project));
        // The newest project comes first. value(0) gives an empty string for an empty list, so the
        // test fails there instead of asserting.
        QCOMPARE(opened.window.recentProjects().value(0), again);
        QCOMPARE(generatedRom(opened, QStringLiteral("after.bin")), rom);

        // The command line builds the same ROM image from the project file.
        const CliRun run = runCli(f.dir.path(), { "build", "--project", "games.kelpa", "-o", "cli.bin" });
        QCOMPARE(run.exitCode, 0);
        // The output was named without a folder and is found in the fixture's folder, the one
        // handed to runCli.
        QCOMPARE(contents(f.path(QStringLiteral("cli.bin"))), rom);
    }

    void projectNamesTheTitle()
    {
        Fixture f;
        const QString startTitle = f.window.windowTitle();
        f.add(f.writeSysPrg(QStringLiteral("pong.prg"), 100));
        QCOMPARE(f.window.windowTitle(), startTitle);   // no name yet: the title stays
        // Given without a suffix: saveProjectAs() has to add .kelpa itself, as the path checked
        // below shows.
        f.dialogs->fileAnswers << f.path(QStringLiteral("games"));
        QVERIFY(f.window.saveProjectAs());
        QCOMPARE(f.window.projectPath(), f.path(QStringLiteral("games.kelpa")));
        // windowTitle() returns the raw text with Qt's [*] placeholder. Qt draws an asterisk there
        // only while isWindowModified() is true, so the string is the same before and after a
        // change.
        QCOMPARE(f.window.windowTitle(), QStringLiteral("games.kelpa[*] - ") + startTitle);
        QVERIFY(!f.window.isWindowModified());
        f.combo("cbTextColor")->setCurrentIndex(1);
        QVERIFY(f.window.isWindowModified());
        // Being modified is measured against the saved state: undoing the one change made since
        // then brings the window back to unmodified, without another save.
        f.window.undoStack()->undo();
        QVERIFY(!f.window.isWindowModified());
    }

    // answers is what the scripted dialog replies, closed what close() must return, and saved
    // whether a project file must exist afterwards.
    void unsavedChangesAreAskedAbout_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<UserDialogs::UnsavedChanges>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        using A = UserDialogs::UnsavedChanges;
        QTest::newRow("nothing changed: no question") << false << QList<A>{} << true << false;
        QTest::newRow("cancel keeps the window") << true << QList<A>{ A::Cancel } << false << false;
        QTest::newRow("discard closes") << true << QList<A>{ A::Discard } << true << false;
        QTest::newRow("save saves, then closes") << true << QList<A>{ A::Save } << true << true;
    }
    void unsavedChangesAreAskedAbout()
    {
        QFETCH(bool, changed);
        QFETCH(QList<UserDialogs::UnsavedChanges>, answers);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        Fixture f;
        // A window that was never shown reports isVisible() as false in any case, and the check
        // after close() would then say nothing.
        f.window.show();
        if (changed)
            f.add(f.writeSysPrg(QStringLiteral("pong.prg"), 100));
        f.dialogs->unsavedAnswers = answers;
        const QString project = f.path(QStringLiteral("saved.kelpa"));
        // Queued in every row, though only the one answered with Save should use it. In the others
        // the file must not appear even though a name was at hand.
        f.dialogs->fileAnswers << project;
        // close() returns false when the window refuses the close event, which is how Cancel shows
        // here.
        QCOMPARE(f.window.close(), closed);
        QCOMPARE(f.window.isVisible(), !closed);
        // Exactly one question per close, and none for an untouched cartridge.
        QCOMPARE(f.dialogs->kinds().count(QStringLiteral("unsaved")), changed ? 1 : 0);
        QCOMPARE(QFile::exists(project), saved);
        QCOMPARE(f.widget<QListWidget>("programy")->count(), changed ? 1 : 0);
    }

    void newAndOpenAskBeforeChangesAreLost()
    {
        Fixture f;
        f.add(f.writeSysPrg(QStringLiteral("pong.prg"), 100));
        f.dialogs->unsavedAnswers << UserDialogs::UnsavedChanges::Cancel;
        f.window.newProject();
        QCOMPARE(f.widget<QListWidget>("programy")->count(), 1);
        f.dialogs->unsavedAnswers << UserDialogs::UnsavedChanges::Cancel;
        f.window.openProjectChosen();
        // After Cancel the file dialog must not have come up at all: the question about unsaved
        // work comes before the choice of a file.
        QVERIFY(!f.dialogs->kinds().contains(QStringLiteral("open")));
        f.dialogs->unsavedAnswers << UserDialogs::UnsavedChanges::Discard;
        const Seen before = seen(f);
        f.window.newProject();
        QCOMPARE(f.widget<QListWidget>("programy")->count(), 0);
        QVERIFY(seen(f) != before);
        // A new project also empties the undo history, so the discarded cartridge cannot be
        // brought back with undo.
        QVERIFY(!f.window.undoStack()->canUndo());
        // Two cancelled questions and one answered with Discard. A cancelled one leaves the
        // changes unsaved, so the next attempt asks again.
        QCOMPARE(f.dialogs->kinds().count(QStringLiteral("unsaved")), 3);
    }

    void changedAndMissingProgramsOnOpen()
    {
        Fixture f;
        f.addPongTetrisIntro();
        const QString project = f.path(QStringLiteral("games.kelpa"));
        QVERIFY(f.window.saveProjectTo(project));
        const QByteArray saved = contents(project);
        // Overwrites the program after the project recorded its size. The file is two bytes longer
        // than the number given, for the load address: 3 * 1024 + 10 = 3082, and 3084 on disk.
        f.writeSysPrg(QStringLiteral("pong.prg"), 3 * 1024 + 10);   // 3074 bytes then, 3084 now
        QVERIFY(QFile::remove(f.path(QStringLiteral("intro.prg"))));

        Fixture opened;
        QVERIFY(opened.window.openProject(project));
        // Opening succeeds in spite of both problems; they are told in a single warning, the last
        // dialog shown.
        const ScriptedDialogs::Call told = opened.dialogs->calls.last();
        QCOMPARE(told.kind, QStringLiteral("warning"));
        QVERIFY2(told.informative.contains(QDir::toNativeSeparators(f.path(QStringLiteral("pong.prg")))
                                           + QStringLiteral(": 3074 bytes then, 3084 now")),
                 qPrintable(told.informative));
        QVERIFY2(told.informative.contains(QStringLiteral("Missing")) && told.informative.contains(QDir::toNativeSeparators(f.path(QStringLiteral("intro.prg")))),
                 qPrintable(told.informative));
        // The missing one keeps its row and its line; the changed one is read anew.
        const QList<ProgramEntry> &programs = opened.window.programList();
        QCOMPARE(programs.size(), 3);
        // length() leaves out the two bytes of the load address: 3082 for a file of 3084 bytes.
        QCOMPARE(programs[0].length(), 3 * 1024 + 10);
        QVERIFY(programs[2].missing);
        QVERIFY(opened.widget<QListWidget>("programy")->item(2)->text().endsWith(QStringLiteral(" (missing)")));
        const QString again = f.path(QStringLiteral("again.kelpa"));
        QVERIFY(opened.window.saveProjectTo(again));
        const QStringList before = QString::fromUtf8(saved).split(u'\n');
        const QStringList after = QString::fromUtf8(contents(again)).split(u'\n');
        // filter() keeps the lines that contain the text. The line of the missing program has to
        // come through unchanged, since its file can no longer be read to make a new one.
        QCOMPARE(after.filter(QStringLiteral("program=intro.prg")), before.filter(QStringLiteral("program=intro.prg")));
        // The changed program gets its new size on saving, so opening again.kelpa has 3084 to
        // compare with.
        QVERIFY(after.filter(QStringLiteral("program=pong.prg; size=3084;")).size() == 1);

        // Nothing is generated without it.
        opened.dialogs->fileAnswers << f.path(QStringLiteral("rom.bin"));
        opened.window.btnGenerateSingleClicked();
        QCOMPARE(opened.dialogs->calls.last().caption, QStringLiteral("Missing programs"));
        // A file name was queued for the output, so the missing ROM image is due to the window's
        // refusal and not to a lack of an answer.
        QVERIFY(!QFile::exists(f.path(QStringLiteral("rom.bin"))));
    }

    // Each row holds a function that runs later, on the Fixture the test builds, and the text its
    // undo step must carry. The lambdas capture nothing, because no Fixture exists yet while the
    // table is filled.
    void everyChangeIsOneStepOfUndo_data()
    {
        QTest::addColumn<bool>("withPrograms");
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("name");
        QTest::newRow("add") << true << Change([](Fixture &f) { f.add(f.writeSysPrg(QStringLiteral("extra.prg"), 500)); })
                             << "Add program";
        QTest::newRow("add several") << true << Change([](Fixture &f) {
            // Two files in one dialog answer: both programs must arrive in one step, and its name
            // is in the plural.
            f.dialogs->multiFileAnswers << QStringList{ f.writeSysPrg(QStringLiteral("a.prg"), 50), f.writeSysPrg(QStringLiteral("b.prg"), 60) };
            f.window.addProgram0();
        }) << "Add programs";
        QTest::newRow("remove") << true << Change([](Fixture &f) {
            f.widget<QListWidget>("programy")->setCurrentRow(1);
            f.window.btnRemoveClicked();
        }) << "Remove program";
        QTest::newRow("reorder") << true << Change([](Fixture &f) {
            auto *list = f.widget<QListWidget>("programy");
            list->setCurrentRow(2);
            // Moves the last row to the front through the list's model. A failing QVERIFY in here
            // ends only the lambda, not the test that called it.
            QVERIFY(list->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
            // No event loop runs between the change and the checks, so events posted by the move
            // are delivered here.
            QCoreApplication::sendPostedEvents();
        }) << "Move programs";
        QTest::newRow("variant") << false << Change([](Fixture &f) { f.selectVariant(OsVariant::Vardo216); }) << "Change OS";
        QTest::newRow("variant to Lumo") << false << Change([](Fixture &f) { f.selectVariant(OsVariant::Lumo); }) << "Change OS";
        QTest::newRow("colour") << true << Change([](Fixture &f) { f.combo("cbScreenColor")->setCurrentIndex(3); })
                                << "Change colour";
        QTest::newRow("key") << true << Change([](Fixture &f) { f.combo("cbbank3Key")->setCurrentIndex(0x85); })
                             << "Change key";
        QTest::newRow("key by pressing") << true << Change([](Fixture &f) {
            f.dialogs->keyAnswers << 0xC1;   // Shift+A
            // The action is a child of the combo box and is found by its object name. trigger()
            // runs its handler at once, so the key answer must already be queued.
            f.widget<QComboBox>("cbbank2Key")->findChild<QAction *>(QStringLiteral("pressKey2"))->trigger();
            QCOMPARE(f.combo("cbbank2Key")->currentIndex(), 0xC1);
        }) << "Change key";
        QTest::newRow("fill") << true << Change([](Fixture &f) { f.widget<QCheckBox>("cbPadFF")->toggle(); })
                              << "Change fill";
        QTest::newRow("repeat") << true << Change([](Fixture &f) { f.combo("cbCompileRepeat")->setCurrentIndex(3); })
                                << "Change repeat";
        QTest::newRow("split") << true << Change([](Fixture &f) { f.combo("cbCompileParity")->setCurrentIndex(1); })
                               << "Change split";
        // Seven key presses, Return and the six of "4 MORE", have to merge into one step.
        QTest::newRow("typing") << true << Change([](Fixture &f) {
            auto *editor = f.widget<QPlainTextEdit>("menuEditor");
            editor->moveCursor(QTextCursor::End);
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, QStringLiteral("4 MORE"));
        }) << "Edit menu text";
        // Colour, key and text all change in one import, yet a single undo must take all of them
        // back. The file is the built-in image with these settings written into it.
        QTest::newRow("import settings") << true << Change([](Fixture &f) {
            MenuSettings imported;
            imported.borderColour = 5;
            imported.keys[0] = 0x85;
            imported.text = QStringLiteral("IMPORTED");
            const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
            f.dialogs->fileAnswers << f.writeFile(QStringLiteral("menu.bin"),
                                                  configuredOsImage(builtInOsImage(OsVariant::Vardo28), layout, imported));
            f.window.btnImportBinPressed();
            QCOMPARE(f.combo("cbborderColor")->currentIndex(), 5);
        }) << "Import settings";
        QTest::newRow("menu from programs") << true << Change([](Fixture &f) {
            f.window.menuFromPrograms();
            // The keys of the banks the programs start in: pong 1, tetris 2, intro 4.
            QCOMPARE(f.widget<QPlainTextEdit>("menuEditor")->toPlainText(),
                     QStringLiteral("1 PONG\n1  PONG\n2  TETRIS\n4  INTRO"));
        }) << "Menu from programs";
    }
    void everyChangeIsOneStepOfUndo()
    {
        QFETCH(bool, withPrograms);
        QFETCH(Change, change);
        QFETCH(QString, name);
        Fixture f;
        if (withPrograms) {
            f.addPongTetrisIntro();
        } else {
            // The bars show the form's own start values until the list first redraws them.
            f.add(f.writeSysPrg(QStringLiteral("gone.prg"), 10));
            f.widget<QListWidget>("programy")->setCurrentRow(0);
            f.window.btnRemoveClicked();
        }
        // A step of another kind last, so that typing starts a step of its own.
        f.combo("cbTextColor")->setCurrentIndex(1);
        QUndoStack *undo = f.window.undoStack();
        // Counted after the preparation, whose own steps are on the stack already: the change must
        // add exactly one to them.
        const int steps = undo->count();
        const Seen before = seen(f);
        change(f);
        const Seen after = seen(f);
        // Guards the checks below: a change that altered nothing visible would pass every
        // comparison after undo.
        QVERIFY(after != before);
        QCOMPARE(undo->count(), steps + 1);
        QCOMPARE(undo->undoText(), name);
        undo->undo();
        const Seen undone = seen(f);
        // The fields are compared one at a time first, so that a failure names the part that did
        // not come back. For enabled this is the only place that shows it, as toString() leaves it
        // out.
        QCOMPARE(undone.rows, before.rows);
        QCOMPARE(undone.bars, before.bars);
        QCOMPARE(undone.lists, before.lists);
        QCOMPARE(undone.text, before.text);
        QCOMPARE(undone.enabled, before.enabled);
        QCOMPARE(seen(f), before);
        undo->redo();
        QCOMPARE(seen(f), after);
        // The second undo starts from the state that redo made, so a redo that looks right but
        // spoils what undo needs is caught here.
        undo->undo();
        QCOMPARE(seen(f), before);
    }

    // The key-press dialog takes a key as the C64 key it stands for: Shift+A is $C1 and F1 $85 (the
    // KERNAL's keyboard tables), Return $0D; the PC's Ctrl has no C64 counterpart here, and Escape, which
    // the C64 lacks, cancels.
    void keyPressDialogTakesOneC64Key_data()
    {
        // Keys, modifiers and results travel as plain int. In result and code, -1 stands for "not
        // finished" and "no key taken".
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("code");
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << int(QDialog::Accepted) << 0x85;
        QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << int(QDialog::Accepted) << 0xC1;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << int(QDialog::Accepted) << 0x0D;
        QTest::newRow("Ctrl+A waits on") << int(Qt::Key_A) << int(Qt::ControlModifier) << -1 << -1;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << 0 << int(QDialog::Rejected) << -1;
    }
    void keyPressDialogTakesOneC64Key()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, result);
        QFETCH(int, code);
        // Shown with show() and not exec(), which would block until the dialog ends, before the
        // test could send its key.
        KeyPressDialog dialog(QStringLiteral("Press the key"), QStringLiteral("Bank 0"));
        dialog.show();
        // -1 is neither Accepted (1) nor Rejected (0), so it stays only if the dialog is still
        // waiting, as it must be after Ctrl+A.
        int finished = -1;
        connect(&dialog, &QDialog::finished, this, [&finished](int r) { finished = r; });
        QTest::keyClick(&dialog, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(finished, result);
        // code() is an optional; an empty one becomes -1, which no row uses as a real key code.
        QCOMPARE(dialog.code().value_or(-1), code);
    }

    // Ctrl+Z undoes where the change was made, in the editor too, whose own undo would hold nothing.
    void shortcutsUndoAndRedo_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QKeyCombination>("redo");
        QTest::newRow("editor, Ctrl+Shift+Z") << "menuEditor" << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
        QTest::newRow("editor, Ctrl+Y") << "menuEditor" << QKeyCombination(Qt::CTRL, Qt::Key_Y);
        QTest::newRow("program list, Ctrl+Y") << "programy" << QKeyCombination(Qt::CTRL, Qt::Key_Y);
    }
    void shortcutsUndoAndRedo()
    {
        QFETCH(QString, widget);
        QFETCH(QKeyCombination, redo);
        Fixture f;
        f.window.show();
        // Key presses and focus need an active window, which a test run does not get by itself on
        // every platform.
        QApplication::setActiveWindow(&f.window);
        auto *editor = f.widget<QPlainTextEdit>("menuEditor");
        QTest::keyClicks(editor, QStringLiteral("HI"));
        QCOMPARE(editor->toPlainText(), QStringLiteral("HI"));
        QWidget *target = f.widget<QWidget>(qPrintable(widget));
        // The keys go to this widget, while the text checked is the editor's in every row: from
        // the program list too, undo must reach the typing.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        // One Ctrl+Z takes away both letters, since typing in a row is one step.
        QCOMPARE(editor->toPlainText(), QString());
        QTest::keyClick(target, redo.key(), redo.keyboardModifiers());
        QCOMPARE(editor->toPlainText(), QStringLiteral("HI"));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The .moc file is included below because a class with Q_OBJECT is defined in this source
// file itself.
QTEST_MAIN(TestProject)
#include "tst_project.moc"
