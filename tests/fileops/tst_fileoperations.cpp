/*
 * Drives the main window's file operations (add, remove, import, save, patch and generate) and
 * compares both the dialogs they raise and the bytes they write. A test queues its answers in the
 * fixture's script, calls the window's slot, which runs to its end before it returns, and then
 * reads the recorded calls, the widgets and the files. Answers have to be queued beforehand and in
 * the order of the dialogs, since an empty queue means cancel or No. Expected images are computed
 * with the core's own functions, so these tests check that the window passes its settings on, not
 * how the core encodes them.
 */
#include "../hostilefiles.h"
#include "../menuos/basictext.h"
#include "../testseed.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"
#include "gui/mainwindow.h"
#include "realdialogs.h"
#include "scripteddialogs.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <functional>

// Lets the enumeration be a column of test data; the macro has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(OsVariant)

namespace {

// The title is the same for a failed read and a failed write; the tests tell the two apart by the
// text of the box.
const QString CannotOpen = QStringLiteral("Cannot open!");
// The refusal when the banks left cannot hold the program. Programs that could never run are
// refused under the same caption with other texts.
const QString NotAdding = QStringLiteral("Not adding! No free space! Move programs not to waste so much or compress!");

// The program as the window stores it once the two bytes of the load address are gone, for
// building the expected list.
QByteArray prgData(const QString &path)
{
    return contents(path).mid(2);
}

// A menu image whose settings bytes are drawn from `seed`, among them those the lists and the editor
// cannot show: a colour byte of 16 to 254 (no list item) and one of 0xFF (what a list without an item
// stores), and in the text 0x0A (shown as a line break, which is stored as 0x0D) and 0xA0 (shown as a
// space); half of them end in spaces, which the editor does not show.
QByteArray drawnMenuImage(OsVariant variant, quint32 seed)
{
    const OsImageLayout &layout = osImageLayout(variant);
    // The same seed draws the same image, so a failure can be repeated with the seed that
    // firstDifference prints.
    QRandomGenerator random(seed);
    QByteArray image = builtInOsImage(variant);
    const int colourOffsets[] = { layout.borderColourOffset, layout.backgroundColourOffset, layout.textColourOffset };
    // One of the three colours gets 0xFF, the others 16 to 254 (the upper bound of bounded() is
    // excluded). Seeds that follow one another take turns: with 7, 8 and 9 it is the second, the
    // third and the first colour.
    const int noItem = int(seed % 3);
    for (int colour = 0; colour < 3; ++colour)
        image[colourOffsets[colour]] = char(colour == noItem ? 0xFF : random.bounded(16, 255));
    // A variant has no key byte for some banks; NoOffset marks them and must not be used as an
    // index.
    for (int offset : layout.keyOffsets) {
        if (offset != NoOffset)
            image[offset] = char(random.bounded(256));
    }
    for (int i = 0; i < layout.textRoom; ++i)
        image[layout.textOffset + i] = char(random.bounded(256));
    // Put in after the random fill, which might draw none of them. The places stay clear of the
    // last 8 bytes, which the next step may fill with spaces; two draws may still fall on the same
    // place.
    for (char shownAsAnother : { '\x0A', '\xA0', '\x0A', '\xA0', '\x0D', '\0' })
        image[layout.textOffset + random.bounded(layout.textRoom - 8)] = shownAsAnother;
    if (seed % 2 == 0)
        image.replace(layout.textOffset + layout.textRoom - 8, 8, QByteArray(8, ' '));
    return image;
}

// Where two files first differ, for a failure message.
QByteArray firstDifference(const QByteArray &written, const QByteArray &expected)
{
    // If one file is the beginning of the other, this stops at the shorter length; for equal files
    // it is their common size.
    qsizetype at = 0;
    while (at < written.size() && at < expected.size() && written[at] == expected[at])
        ++at;
    return QStringLiteral("%1 bytes written, %2 expected, first difference at offset %3 (seed %4)")
        .arg(written.size())
        .arg(expected.size())
        .arg(at)
        .arg(testSeed())
        .toUtf8();
}

// Presses the button of a window operation that writes a file: "To new BIN", "Generate ROM" or "Patch
// existing BIN" (which first asks for the image to patch: `source`).
void writeThrough(Fixture &f, const QString &operation, const QString &source, const QString &target)
{
    // The script hands out file names in the order of the dialogs, and a patch asks for its source
    // before its target. The other two operations ask for one name only, so the source must not be
    // queued for them: they would write over it.
    if (operation == QLatin1String("patch"))
        f.dialogs->fileAnswers << source;
    f.dialogs->fileAnswers << target;
    // Any name other than "save" and "generate" ends in the patch branch.
    if (operation == QLatin1String("save"))
        f.window.btnSaveBinPressed();
    else if (operation == QLatin1String("generate"))
        f.window.btnGenerateSingleClicked();
    else
        f.window.btnPatchBinPressed();
}

// The permission bits without the file type. A file that cannot be examined gives 0, which no
// comparison with 0444 takes for a read-only file.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Generate ROM into `out` with only bank 0's key on (no key starts the middle of a program or an empty
// bank), its question answered No: what it asked.
ScriptedDialogs::Call generateRomAnsweredNo(Fixture &f, const QString &out)
{
    // The lists are named by hexadecimal digit, so bank 10 is cbbankAKey. The index in a list is
    // the key code itself, and code 0 switches the key off.
    for (int bank = 1; bank < MaxBanks; ++bank)
        f.combo(qPrintable(QStringLiteral("cbbank%1Key").arg(QString::number(bank, 16).toUpper())))->setCurrentIndex(0);
    // A menu text, without which the menu's blank screen is a note of its own.
    f.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("1 GAME"));
    f.dialogs->yesNoAnswers << false;
    // After a No no file dialog should come. The name is queued all the same, so that a window
    // that goes on regardless writes to `out`, where the caller looks for a file.
    f.dialogs->fileAnswers << out;
    f.window.btnGenerateSingleClicked();
    // Returned as a copy. Some dialog must have come up, since last() needs a list that is not
    // empty.
    return f.dialogs->calls.last();
}

} // namespace

class TestFileOperations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void addWithOrWithoutLoadAddress_data();
    void addWithOrWithoutLoadAddress();
    void basicProgramAsksForTheBasicStart_data();
    void basicProgramAsksForTheBasicStart();
    void wrappedProgramTakesItsStoredLengthInTheBanks();
    void basicProgramTooLongForTheStart();
    void addOfUnreadableFileChangesNothing();
    void addRefusesProgramsThatCanNeverRun_data();
    void addRefusesProgramsThatCanNeverRun();
    void readsStopAtTheLimitOfTheKind_data();
    void readsStopAtTheLimitOfTheKind();
    void cancelledAddLeavesLastDir();
    void refusedAddKeepsListButMovesLastDir();
    void addButtonFollowsTheList_data();
    void addButtonFollowsTheList();
    void removeTakesTheSelectedRow();
    void generateWritesTheCoreImage_data();
    void generateWritesTheCoreImage();
    void generateEvenOddPair();
    void saveThenImportRestoresEverything_data();
    void saveThenImportRestoresEverything();
    void importOfShortFile();
    void importOfForeignFile_data();
    void importOfForeignFile();
    void importOfColourOutsidePalette();
    void patchOfRomImageKeepsEverythingElse();
    void patchToTheSameFileReplacesIt();
    void patchAfterImportChangesWhatTheUserChanged_data();
    void patchAfterImportChangesWhatTheUserChanged();
    void patchJudgesOnlyATextTheUserWrote_data();
    void patchJudgesOnlyATextTheUserWrote();
    void halfOfSplitImageIsToldInTheQuestion_data();
    void halfOfSplitImageIsToldInTheQuestion();
    void failedWritesLeaveFilesAndSaySo_data();
    void failedWritesLeaveFilesAndSaySo();
    void failedSecondHalfLeavesThePair();
    void readOnlyTargetIsReplacedOnlyOnYes_data();
    void readOnlyTargetIsReplacedOnlyOnYes();
    void leftoversOfAKilledRunGoQuietly_data();
    void leftoversOfAKilledRunGoQuietly();
    void realDialogsAreAnswered();
    void problemsAskBeforeWriting_data();
    void problemsAskBeforeWriting();
    void linesTheRelinkBreaksAreAskedAbout_data();
    void linesTheRelinkBreaksAreAskedAbout();
    void aProgramReachingTheCartridgeWindowIsAskedAbout();
    void notesAloneNeverAsk();
    void theFirstTryWarnsOfTheMiddleOfTetris();
    void rowTooltipNamesTheStartKey();
};

// Qt Test runs this before all other slots and skips them if it fails. The sizes matter further
// down: with Vardo 2.8 a first program is expected at offset 483, right behind the menu image.
void TestFileOperations::initTestCase()
{
    // Every comparison below starts from the carried menu images.
    QCOMPARE(builtInOsImage(OsVariant::Lumo).size(), 184);
    QCOMPARE(builtInOsImage(OsVariant::Vardo28).size(), 483);
    QCOMPARE(builtInOsImage(OsVariant::Vardo216).size(), 640);
}

void TestFileOperations::addWithOrWithoutLoadAddress_data()
{
    QTest::addColumn<QByteArray>("file");
    // These answer the Yes/No questions only. The move start has a queue of its own that stays
    // empty here, which the script takes as No.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("asked");   // the boxes after the add dialog
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("$0801 stripped without asking") << QByteArray("\x01\x08\x0B\x08") << QList<bool>{} << QStringList{}
                                                   << QByteArray("\x0B\x08");
    // The move start comes first; answered No, the question about the first 2 bytes follows.
    QTest::newRow("other start, no move, Yes strips")
        << QByteArray("\x00\xC0\xEA", 3) << QList<bool>{ true } << QStringList{ "move start", "question" }
        << QByteArray("\xEA");
    // $0108 lies in the stack page, where the move start's mover runs: the window says why there is none.
    QTest::newRow("other start, no move possible, No keeps")
        << QByteArray("\x08\x01\xEA") << QList<bool>{ false } << QStringList{ "warning", "question" }
        << QByteArray("\x08\x01\xEA");
    // A single byte cannot hold a load address, so there is no address to move to and just the
    // question about the first 2 bytes is left.
    QTest::newRow("one byte asks, No keeps it") << QByteArray("\x60") << QList<bool>{ false } << QStringList{ "question" }
                                               << QByteArray("\x60");
}

void TestFileOperations::addWithOrWithoutLoadAddress()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, data);
    Fixture f;
    const QString path = f.writeFile(QStringLiteral("GAME.PRG"), file);
    f.add(path, answers);

    // The several-files dialog comes first; any other box that appears in between makes the lists
    // differ.
    QCOMPARE(f.dialogs->kinds(), QStringList{ "open several" } + asked);
    QCOMPARE(f.dialogs->calls[0].caption, QStringLiteral("Open File"));
    // The part before the bar is the start directory, empty because the window has not opened a
    // file yet.
    QCOMPARE(f.dialogs->calls[0].detail,
             QStringLiteral("|C64 programs and images (*.prg *.PRG *.d64 *.D64 *.t64 *.T64 *.p00 *.P00);;Programs "
                            "(*.prg *.PRG);;Disk images (*.d64 *.D64);;Tape images (*.t64 *.T64);;PC64 files (*.p00 "
                            "*.P00);;All files (*)"));
    if (!asked.isEmpty()) {
        // The last box is the question about the first 2 bytes in each row that asks at all. It
        // has no parent window, unlike the BASIC question below.
        const ScriptedDialogs::Call &question = f.dialogs->calls.last();
        QCOMPARE(question.parent, nullptr);
        QCOMPARE(question.caption, QStringLiteral("Warning"));
    }
    QCOMPARE(f.window.programList().size(), 1);
    QCOMPARE(f.window.programList()[0].data, data);
    // 483 is the size of the Vardo 2.8 menu image: the first program shares bank 0 with the menu
    // and begins right behind it.
    QCOMPARE(f.window.programList()[0].offset, 483);
    QCOMPARE(f.window.lastDir(), f.dir.path());
    QCOMPARE(f.widget<QListWidget>("programy")->item(0)->text(),
             QStringLiteral("1. Off:483B Len:%1B %2").arg(data.size()).arg(path));
    // With a program in the list the variant is fixed; removeTakesTheSelectedRow checks that an
    // emptied list frees it again.
    QVERIFY(!f.combo("vardoSelect")->isEnabled());
}

void TestFileOperations::basicProgramAsksForTheBasicStart_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("wrapped");
    const QByteArray basic = oneLineBasicProgram();
    // In BASIC's line format the SYS token and four digits make a line of 10 bytes, with the two
    // zeros of the program's end 12. From $0801 that reaches $080C, so 2061, which is $080D, is
    // the address of the $60 (RTS) behind it.
    const QByteArray sys = basicText({ QByteArray(1, char(0x9E)) + "2061" }) + "\x60";
    QTest::newRow("BASIC program, Yes adds the BASIC start") << basic << QList<bool>{ true } << true << true;
    QTest::newRow("BASIC program, No stores it as it is") << basic << QList<bool>{ false } << true << false;
    QTest::newRow("SYS program is never asked about") << sys << QList<bool>{} << false << false;
    // BASIC goes on behind the SYS and stores a variable: it needs the start as much as any BASIC program.
    const QByteArray basicAfterSys = basicText({ QByteArray(1, char(0x9E)) + "2200:A" + basictoken::Equals + "A"
                                                 + basictoken::Plus + "1:" + basictoken::Goto + "10" });
    QTest::newRow("BASIC behind a SYS, Yes adds the BASIC start") << basicAfterSys << QList<bool>{ true } << true << true;
    // No BASIC line stands at the start, so there is nothing for a BASIC start to run, although
    // the file loads at $0801.
    QTest::newRow("machine code without BASIC is never asked about") << QByteArray("\x78\xEE\x20\xD0") << QList<bool>{}
                                                                      << false << false;
}

void TestFileOperations::basicProgramAsksForTheBasicStart()
{
    QFETCH(QByteArray, program);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, wrapped);
    Fixture f;
    // The load address $0801 in front keeps the questions about other addresses away, so that a
    // second dialog can only be the one about BASIC.
    const QString path = f.writeFile(QStringLiteral("GAME.PRG"), QByteArray("\x01\x08") + program);
    f.add(path, answers);

    QCOMPARE(f.dialogs->kinds(), asked ? QStringList({ "open several", "question" }) : QStringList{ "open several" });
    if (asked) {
        const ScriptedDialogs::Call &question = f.dialogs->calls[1];
        QCOMPARE(question.parent, &f.window);
        QCOMPARE(question.caption, QStringLiteral("BASIC program"));
        QCOMPARE(question.detail, QStringLiteral("GAME.PRG is a BASIC program. Started from the cartridge, BASIC would "
                                                 "store its variables over it, and it would print over the menu's "
                                                 "screen. Add a BASIC start of %1 bytes, so that it runs as after "
                                                 "power-on, LOAD and RUN (the screen cleared, light blue on blue, the "
                                                 "cursor at the top left)?")
                                      .arg(basicStartSize()));
        // Yes is the default here, whereas the questions before a doubtful write default to No.
        QCOMPARE(question.defaultAnswer, UserDialogs::DefaultAnswer::Yes);
    }
    // withBasicStart gives an optional, empty for a program too long for the start; these programs
    // are short, so it can be dereferenced.
    const QByteArray stored = wrapped ? *withBasicStart(program) : program;
    QCOMPARE(f.window.programList().size(), 1);
    QCOMPARE(f.window.programList()[0].data, stored);
    // The list shows the stored length, with the BASIC start counted in, and not the length of the
    // file.
    QCOMPARE(f.widget<QListWidget>("programy")->item(0)->text(),
             QStringLiteral("1. Off:483B Len:%1B %2").arg(stored.size()).arg(path));
}

// With Vardo 2.8, behind a first program whose last byte lies in bank 6, a BASIC program of exactly
// 8192 bytes fills bank 7 as it is; with the BASIC start it is longer than the bank and is refused.
void TestFileOperations::wrappedProgramTakesItsStoredLengthInTheBanks()
{
    // The menu's 483 bytes and 49000 of the first program end at offset 49482, and bank 6 begins
    // at 49152. The next program therefore starts with bank 7 at 57344 and has 8192 bytes up to
    // the end of the 65536.
    for (const bool addStart : { true, false }) {
        Fixture f;
        f.add(f.writePrg(QStringLiteral("big.prg"), 49000));
        f.add(f.writeFile(QStringLiteral("BASIC.PRG"), QByteArray("\x01\x08") + basicProgramOfLength(BankSize)),
              { addStart });
        // When the program is stored as it is, the question about BASIC remains the last box; with
        // the start added, the refusal follows it.
        QCOMPARE(f.dialogs->calls.last().kind, addStart ? QStringLiteral("warning") : QStringLiteral("question"));
        QCOMPARE(f.window.programList().size(), addStart ? 1 : 2);
        if (addStart)
            QCOMPARE(f.dialogs->calls.last().detail, NotAdding);
    }
}

// BASIC's program area ends at $9FFF, where BASIC ROM begins: a longer BASIC program can be added only
// as it is.
void TestFileOperations::basicProgramTooLongForTheStart()
{
    // One byte over the limit, so the answer alone decides between the two results.
    const QByteArray program = basicProgramOfLength(int(longestProgramForBasicStart()) + 1);
    for (const bool addStart : { true, false }) {
        Fixture f;
        f.add(f.writeFile(QStringLiteral("LONG.PRG"), QByteArray("\x01\x08") + program), { addStart });
        if (addStart) {
            QCOMPARE(f.dialogs->kinds(), QStringList({ "open several", "question", "warning" }));
            QCOMPARE(f.dialogs->calls.last().caption, QStringLiteral("Not adding!"));
            QCOMPARE(f.dialogs->calls.last().detail, QStringLiteral("LONG.PRG is too long for a BASIC start."));
            // A Yes that cannot be carried out adds nothing at all; the window does not fall back
            // to storing the program without the start.
            QVERIFY(f.window.programList().isEmpty());
        } else {
            QCOMPARE(f.window.programList().size(), 1);
            QCOMPARE(f.window.programList()[0].data, program);
        }
    }
}

void TestFileOperations::addOfUnreadableFileChangesNothing()
{
    Fixture f;
    // This file is never created. The dialog returns its name as if it had vanished between
    // choosing and reading.
    f.add(f.path(QStringLiteral("vanished.prg")));
    QCOMPARE(f.dialogs->kinds(), (QStringList{ "open several", "critical" }));
    QCOMPARE(f.dialogs->calls[1].caption, CannotOpen);
    QCOMPARE(f.dialogs->calls[1].detail, QStringLiteral("Cannot open file for reading!"));
    QCOMPARE(f.dialogs->calls[1].parent, &f.window);
    QVERIFY(f.window.programList().isEmpty());
    // A failed add must not lock the choice of the variant, since the list is still empty.
    QVERIFY(f.combo("vardoSelect")->isEnabled());
}

void TestFileOperations::addRefusesProgramsThatCanNeverRun_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("refusal");   // the "Not adding!" box's text; empty: added

    // The menu copies a program to $0801 and stops below $FF00: 63231 bytes are the most that can run.
    const QByteArray load("\x01\x08");
    const QString tooLong = QString::fromLatin1(ProgramTooLongText);
    const QString empty = QString::fromLatin1(EmptyProgramText);
    // $0801 is 2049, and 2049 + 63231 is 65280, or $FF00. One byte more would therefore be copied
    // to $FF00 itself.
    QTest::newRow("63232 bytes behind $0801") << OsVariant::Vardo28 << load + QByteArray(63232, '\xEA') << QList<bool>{}
                                              << tooLong;
    // The file starts with two filler bytes instead of $0801. Only after the Yes has cut them off
    // are 63232 bytes left, so the length has to be judged after the question.
    QTest::newRow("63232 bytes once the other load address is truncated")
        << OsVariant::Vardo216 << QByteArray(63234, '\xEA') << QList<bool>{ true } << tooLong;
    QTest::newRow("63232 bytes alone on a Lumo cartridge") << OsVariant::Lumo << load + QByteArray(63232, '\xEA')
                                                           << QList<bool>{} << tooLong;
    // The longest program that can run, on a variant with a single bank of 8192 bytes: the one
    // program is not held to the size of the bank.
    QTest::newRow("Lumo takes 63231 bytes, past its one bank") << OsVariant::Lumo << load + QByteArray(63231, '\xEA')
                                                               << QList<bool>{} << QString();
    QTest::newRow("a file of only the load address $0801") << OsVariant::Vardo28 << load << QList<bool>{} << empty;
    // Cutting 2 bytes off a file that has none must give an empty program, which is then refused
    // like any other.
    QTest::newRow("an empty file truncated") << OsVariant::Vardo28 << QByteArray() << QList<bool>{ true } << empty;
    QTest::newRow("an empty file kept") << OsVariant::Vardo28 << QByteArray() << QList<bool>{ false } << empty;
    QTest::newRow("one byte truncated to nothing") << OsVariant::Vardo28 << QByteArray("\x60") << QList<bool>{ true } << empty;
}

void TestFileOperations::addRefusesProgramsThatCanNeverRun()
{
    QFETCH(OsVariant, variant);
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, refusal);
    Fixture f;
    f.selectVariant(variant);
    f.add(f.writeFile(QStringLiteral("GAME.PRG"), file), answers);
    if (refusal.isEmpty()) {
        QCOMPARE(f.window.programList().size(), 1);
        // The accepted row has the load address in front, which is stripped, so two bytes fewer
        // are stored.
        QCOMPARE(f.window.programList()[0].length(), file.size() - 2);
        return;
    }
    QCOMPARE(f.dialogs->calls.last().kind, QStringLiteral("warning"));
    QCOMPARE(f.dialogs->calls.last().caption, QStringLiteral("Not adding!"));
    QCOMPARE(f.dialogs->calls.last().detail, refusal);
    // A refusal leaves no trace: no entry, no row in the list, and the variant can still be
    // chosen.
    QVERIFY(f.window.programList().isEmpty());
    QCOMPARE(f.widget<QListWidget>("programy")->count(), 0);
    QVERIFY(f.combo("vardoSelect")->isEnabled());
}

void TestFileOperations::readsStopAtTheLimitOfTheKind_data()
{
    QTest::addColumn<QString>("operation");   // "add", "patch"
    QTest::addColumn<QString>("source");      // a device, "<folder>", "<fifo>", or a file of `length` bytes
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("reason");      // what the informative text says after the path

    // A program file holds at most 64 KB and its load address, a ROM image 8 x 128 KB.
    QTest::newRow("add of a program file one byte too long")
        << "add" << "GAME.PRG" << qint64(65539) << "it is longer than 65538 bytes";
    // The window reads files only: a device or a FIFO chosen in a dialog is refused unopened.
    QTest::newRow("add of /dev/zero") << "add" << "/dev/zero" << qint64(0) << "it is a character device, not a file";
    QTest::newRow("add of a folder") << "add" << "<folder>" << qint64(0) << "it is a directory";
    QTest::newRow("patch of a ROM image one byte too long")
        << "patch" << "rom.bin" << qint64(1048577) << "it is longer than 1048576 bytes";
    QTest::newRow("patch of /dev/zero") << "patch" << "/dev/zero" << qint64(0) << "it is a character device, not a file";
    QTest::newRow("patch of a FIFO, which would wait for a writer") << "patch" << "<fifo>" << qint64(0)
                                                                     << "it is a FIFO, not a file";
}

void TestFileOperations::readsStopAtTheLimitOfTheKind()
{
    QFETCH(QString, operation);
    QFETCH(QString, source);
    QFETCH(qint64, length);
    QFETCH(QString, reason);
    Fixture f;
    QString path = source;
    if (source == QLatin1String("<folder>")) {
        // The folder ends in .prg, so that nothing but its being a folder speaks against it.
        QDir(f.dir.path()).mkdir(QStringLiteral("folder.prg"));
        path = f.path(QStringLiteral("folder.prg"));
    } else if (source == QLatin1String("<fifo>")) {
        path = f.path(QStringLiteral("rom.bin"));
        KELPA_MAKE_ENTRY(path, QStringLiteral("fifo"));
    } else if (!source.startsWith(u'/')) {
        // The file begins with a real menu image. A patch then has no reason to ask whether it is
        // one, and the length is the only thing wrong. It is filled up to `length`, which must be
        // no less than the 483 bytes of the image.
        QByteArray bytes = builtInOsImage(OsVariant::Vardo28);
        bytes.append(QByteArray(length - bytes.size(), '\xEA'));
        path = f.writeFile(source, bytes);
    } else if (!QFile::exists(source)) {
        QSKIP("this system has no such device");
    }
    // Only the patch takes these two names; adding goes through the several-files dialog, which
    // has its own queue of answers.
    f.dialogs->fileAnswers << path << f.path(QStringLiteral("patched.bin"));
    {
        // The block ends the guard's life right after the reading, before the comparisons.
        const BlockingGuard guard("reading the chosen file");
        if (operation == QLatin1String("add"))
            f.add(path);
        else
            f.window.btnPatchBinPressed();
    }

    // The add dialog takes several files; no save dialog after a refused patch.
    const QString opened = operation == QLatin1String("add") ? QStringLiteral("open several") : QStringLiteral("open");
    QCOMPARE(f.dialogs->kinds(), (QStringList{ opened, "critical" }));
    QCOMPARE(f.dialogs->calls[1].caption, CannotOpen);
    QCOMPARE(f.dialogs->calls[1].detail, QStringLiteral("Cannot open file for reading!"));
    // The box names the path as the platform writes it, then the reason, so the user learns which
    // file was refused and why.
    QVERIFY2(f.dialogs->calls[1].informative.startsWith(QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason),
             qPrintable(f.dialogs->calls[1].informative));
    QVERIFY(f.window.programList().isEmpty());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("patched.bin"))));
}

void TestFileOperations::cancelledAddLeavesLastDir()
{
    Fixture f;
    // A folder that the test itself does not use, so that any change to it shows.
    f.window.setLastDir(QStringLiteral("/somewhere"));
    f.add(QString());
    QCOMPARE(f.window.lastDir(), QStringLiteral("/somewhere"));
    QVERIFY(f.window.programList().isEmpty());
}

void TestFileOperations::refusedAddKeepsListButMovesLastDir()
{
    Fixture f;
    // As above, 483 + 49000 bytes reach into bank 6, which leaves bank 7 with its 8192 bytes: 8193
    // is one too many.
    f.add(f.writePrg(QStringLiteral("big.prg"), 49000));
    QDir(f.dir.path()).mkdir(QStringLiteral("more"));
    const QString fits = f.writePrg(QStringLiteral("more/fits.prg"), 8192);
    const QString tooBig = f.writePrg(QStringLiteral("more/toobig.prg"), 8193);
    // Forgets the folder of the first add, so that the value checked below can only come from the
    // refused one.
    f.window.setLastDir(QString());
    f.add(tooBig);
    QCOMPARE(f.dialogs->calls.last().kind, QStringLiteral("warning"));
    QCOMPARE(f.dialogs->calls.last().caption, QStringLiteral("Not adding!"));
    QCOMPARE(f.dialogs->calls.last().detail, NotAdding);
    QCOMPARE(f.window.programList().size(), 1);
    QCOMPARE(f.widget<QListWidget>("programy")->count(), 1);
    // The folder is remembered as soon as a file was chosen in it, whether or not the program is
    // taken.
    QCOMPARE(f.window.lastDir(), f.path(QStringLiteral("more")));
    f.add(fits);   // an exact fit of the last bank
    QCOMPARE(f.window.programList().size(), 2);
    // 57344, the start of the last bank: a program after the first begins at a bank's start, not
    // behind the last byte used.
    QCOMPARE(f.window.programList()[1].offset, 7 * 8192);
}

void TestFileOperations::addButtonFollowsTheList_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::newRow("Lumo is full after one") << OsVariant::Lumo;
    QTest::newRow("Vardo 2.8 after eight") << OsVariant::Vardo28;
    QTest::newRow("Vardo 2.16 after sixteen") << OsVariant::Vardo216;
}

void TestFileOperations::addButtonFollowsTheList()
{
    QFETCH(OsVariant, variant);
    Fixture f;
    f.selectVariant(variant);
    // Each program takes at least one bank, so even programs of 100 bytes use up the list after as
    // many adds as there are banks.
    const int banks = osImageLayout(variant).bankCount;
    auto *add = f.widget<QPushButton>("btnAdd");
    for (int n = 0; n < banks; ++n) {
        // Checked before each add, so that a button switched off too early fails as well as one
        // switched off too late.
        QVERIFY(add->isEnabled());
        f.add(f.writePrg(QStringLiteral("p%1.prg").arg(n), 100));
    }
    QCOMPARE(f.window.programList().size(), banks);
    QVERIFY(!add->isEnabled());
    QVERIFY(!f.combo("vardoSelect")->isEnabled());
}

void TestFileOperations::removeTakesTheSelectedRow()
{
    Fixture f;
    f.selectVariant(OsVariant::Vardo216);
    // Sixteen short programs, one in each bank, with different lengths and names, so that it can
    // be told which one went.
    for (int n = 1; n <= 16; ++n)
        f.add(f.writePrg(QStringLiteral("p%1.prg").arg(n), 100 * n));
    auto *rows = f.widget<QListWidget>("programy");
    f.window.btnRemoveClicked();   // nothing selected: nothing happens
    QCOMPARE(f.window.programList().size(), 16);

    // Rows count from 0, so row 11 is the twelfth program, p12.prg.
    rows->setCurrentRow(11);
    f.window.btnRemoveClicked();
    QCOMPARE(f.window.programList().size(), 15);
    for (const ProgramEntry &entry : f.window.programList())
        QVERIFY(!entry.path.endsWith(QStringLiteral("/p12.prg")));
    QCOMPARE(f.window.programList()[11].path, f.path(QStringLiteral("p13.prg")));
    // p13 has moved up from bank 12 to bank 11, offset 90112. Without the new layout it would keep
    // its old offset and leave a gap.
    QCOMPARE(f.window.programList()[11].offset, 11 * 8192);   // laid out again
    QVERIFY(f.widget<QPushButton>("btnAdd")->isEnabled());
    QVERIFY(!f.combo("vardoSelect")->isEnabled());

    while (!f.window.programList().isEmpty()) {
        // Selected anew each time: with nothing selected the button does nothing, and this loop
        // would not end.
        rows->setCurrentRow(0);
        f.window.btnRemoveClicked();
    }
    QVERIFY(f.combo("vardoSelect")->isEnabled());
}

void TestFileOperations::generateWritesTheCoreImage_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<bool>("padFF");
    QTest::addColumn<int>("repeat");
    // The last column is an exponent: 0 writes the image once, 2 four times and 3 eight times.
    QTest::newRow("Vardo 2.8, empty list, start settings") << OsVariant::Vardo28 << QList<int>{} << true << 0;
    QTest::newRow("Vardo 2.8, two programs, fill 0x00") << OsVariant::Vardo28 << QList<int>{ 10000, 3000 } << false << 0;
    // Behind the 640 bytes of the menu, 20000 bytes end in bank 2. The single byte then has bank 3
    // to itself, and the 8192 bytes fill bank 4 exactly.
    QTest::newRow("Vardo 2.16, x4") << OsVariant::Vardo216 << QList<int>{ 20000, 1, 8192 } << true << 2;
    QTest::newRow("Lumo, x8") << OsVariant::Lumo << QList<int>{ 5000 } << true << 3;
    QTest::newRow("Lumo, one program as long as the C64's memory, past its one bank, x2")
        << OsVariant::Lumo << QList<int>{ int(MaxProgramLength) } << true << 1;
}

void TestFileOperations::generateWritesTheCoreImage()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<int>, lengths);
    QFETCH(bool, padFF);
    QFETCH(int, repeat);
    Fixture f;
    f.selectVariant(variant);
    f.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("1 GAME\n2 DEMO"));
    f.combo("cbborderColor")->setCurrentIndex(6);
    f.widget<QCheckBox>("cbPadFF")->setChecked(padFF);
    f.combo("cbCompileRepeat")->setCurrentIndex(repeat);
    ProgramList expectedPrograms;
    for (int n = 0; n < lengths.size(); ++n) {
        const QString prg = f.writePrg(QStringLiteral("p%1.prg").arg(n), lengths[n], char(n * 16));
        f.add(prg);
        // The offset 0 is only a placeholder; layoutPrograms below sets the real ones, with the
        // size of the menu image as the first free place.
        expectedPrograms << ProgramEntry{ prgData(prg), 0, prg };
    }
    layoutPrograms(expectedPrograms, osImageLayout(variant).imageSize);

    const QString out = f.path(QStringLiteral("rom.bin"));
    f.dialogs->fileAnswers << out;
    // These programs are no BASIC: writing them anyway gives the bytes the core computes, check or not.
    f.dialogs->yesNoAnswers << true;
    // The Yes for the check was queued after all adds, because a question during an add takes its
    // answer from the same list.
    f.window.btnGenerateSingleClicked();
    QCOMPARE(f.dialogs->calls.last().caption, QStringLiteral("Save OS"));
    // Only an add has moved the last folder here, so with no programs the save dialog starts
    // without one.
    const QString startDir = lengths.isEmpty() ? QString() : f.dir.path();
    QCOMPARE(f.dialogs->calls.last().detail, startDir + QStringLiteral("|Binary (*.bin);;All files (*)"));

    const OsImageLayout &layout = osImageLayout(variant);
    // Just the text and the border colour are set: the other values of a new MenuSettings have to
    // equal what the window shows at the start, or the images differ.
    MenuSettings settings;
    settings.text = QStringLiteral("1 GAME\n2 DEMO");
    settings.borderColour = 6;
    const QByteArray menu = configuredOsImage(builtInOsImage(variant), layout, settings);
    RomOptions options;
    options.fillByte = padFF ? char(0xFF) : char(0);
    options.repeatExponent = repeat;
    const QByteArray expected = romImage(menu, expectedPrograms, layout.bankCount, options);
    const QByteArray written = contents(out);
    // The sizes come first, since a wrong size says more than the plain "not equal" of the next
    // line.
    QCOMPARE(written.size(), expected.size());
    QVERIFY(written == expected);
    QCOMPARE(written.left(layout.imageSize), menu);
}

void TestFileOperations::generateEvenOddPair()
{
    Fixture f;
    f.selectVariant(OsVariant::Lumo);
    // Index 1 splits the image into two files, which get .even and .odd behind the chosen name.
    f.combo("cbCompileParity")->setCurrentIndex(1);
    const QString out = f.path(QStringLiteral("rom.bin"));
    // An old half that is longer or shorter than the new one must be replaced as a whole.
    f.writeFile(QStringLiteral("rom.bin.even"), "old even");
    f.dialogs->fileAnswers << out;
    f.window.btnGenerateSingleClicked();
    const QByteArray image = romImage(builtInOsImage(OsVariant::Lumo), {}, 1, RomOptions{});
    const QByteArray even = contents(out + QStringLiteral(".even"));
    const QByteArray odd = contents(out + QStringLiteral(".odd"));
    // One bank of 8192 bytes split in two. Counting starts at 0, so the even half holds bytes 0,
    // 2, 4 and the odd one bytes 1, 3, 5.
    QCOMPARE(even.size(), 4096);
    QCOMPARE(odd.size(), 4096);
    QCOMPARE(even, splitEvenOdd(image).even);
    QCOMPARE(odd, splitEvenOdd(image).odd);
    QCOMPARE(even[0], image[0]);
    QCOMPARE(odd[0], image[1]);
    // The chosen name is only the stem of the two names; no third file may appear under it.
    QVERIFY(!QFile::exists(out));
}

void TestFileOperations::saveThenImportRestoresEverything_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::newRow("Vardo 2.8") << OsVariant::Vardo28;
    QTest::newRow("Vardo 2.16") << OsVariant::Vardo216;
}

void TestFileOperations::saveThenImportRestoresEverything()
{
    QFETCH(OsVariant, variant);
    const OsImageLayout &layout = osImageLayout(variant);
    // An empty line and spaces at the end of a line have to survive the way through the file.
    const QString text = QStringLiteral("KELPA MENU\n\n1 - GAME   \n2 - DEMO");
    Fixture writer;
    writer.selectVariant(variant);
    writer.widget<QPlainTextEdit>("menuEditor")->setPlainText(text);
    const char *lists[] = { "cbborderColor", "cbScreenColor", "cbTextColor" };
    // 13, 14 and 15: three different colours, so that two lists swapped in writing or reading
    // would show.
    for (int i = 0; i < 3; ++i)
        writer.combo(lists[i])->setCurrentIndex(13 + i);
    const QList<QComboBox *> keys = writer.window.findChildren<QComboBox *>(QRegularExpression(QStringLiteral("^cbbank.Key$")));
    QCOMPARE(keys.size(), 16);
    for (QComboBox *key : keys)
        key->setCurrentIndex(0x80 + key->objectName().mid(6, 1).toInt(nullptr, 16));
    const QString file = writer.path(QStringLiteral("menu.bin"));
    writer.dialogs->fileAnswers << file;
    writer.window.btnSaveBinPressed();
    QCOMPARE(writer.dialogs->calls.last().caption, QStringLiteral("Save modified OS"));
    QCOMPARE(contents(file).size(), layout.imageSize);

    // A second window, so that what it shows can come from nothing but the file.
    Fixture reader;
    reader.selectVariant(variant);
    reader.dialogs->fileAnswers << file;
    reader.window.btnImportBinPressed();
    QCOMPARE(reader.dialogs->kinds(), QStringList{ "open" });
    QCOMPARE(reader.dialogs->calls[0].caption, QStringLiteral("Load binary"));
    QCOMPARE(reader.widget<QPlainTextEdit>("menuEditor")->toPlainText(), text);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(reader.combo(lists[i])->currentIndex(), 13 + i);
    for (int bank = 0; bank < MaxBanks; ++bank) {
        const QString name = QStringLiteral("cbbank%1Key").arg(QString::number(bank, 16).toUpper());
        // Where the image has no key byte for a bank, the import has nothing to set and the list
        // keeps its start key.
        const int expected = layout.keyOffsets[bank] != NoOffset ? 0x80 + bank : MenuSettings::startKeys()[bank];
        QCOMPARE(reader.window.findChild<QComboBox *>(name)->currentIndex(), expected);
    }
    QCOMPARE(reader.window.lastDir(), QFileInfo(file).path());
}

void TestFileOperations::importOfShortFile()
{
    Fixture f;
    // Long enough to hold the identification at byte 72, but cut off before the first byte of the
    // text area.
    QByteArray shortFile = builtInOsImage(OsVariant::Vardo28).left(110);
    const QString file = f.writeFile(QStringLiteral("short.bin"), shortFile);
    f.dialogs->fileAnswers << file;
    f.window.btnImportBinPressed();
    QCOMPARE(f.dialogs->kinds(), QStringList{ "open" });   // byte 72 is there
    QCOMPARE(f.combo("cbbank0Key")->currentIndex(), 0);      // a missing byte reads as 0x00
    // The editor gets one NUL for each of the 181 bytes of the text area, instead of a shorter
    // text or the one it had before.
    QCOMPARE(f.widget<QPlainTextEdit>("menuEditor")->toPlainText(), QString(181, QChar(0)));
}

void TestFileOperations::importOfForeignFile_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes loads it anyway") << true;
    QTest::newRow("No changes nothing") << false;
}

void TestFileOperations::importOfForeignFile()
{
    QFETCH(bool, answer);
    Fixture f;
    f.selectVariant(OsVariant::Vardo216);
    // The size is right for Vardo 2.16, so it is the content that raises the question.
    QByteArray foreign(640, '\0');
    // Byte 93 is the screen colour of this variant; the 3 shows whether the file was taken over.
    foreign[93] = 3;
    const QString file = f.writeFile(QStringLiteral("foreign.bin"), foreign);
    f.dialogs->fileAnswers << file;
    f.dialogs->yesNoAnswers << answer;
    f.window.btnImportBinPressed();
    QCOMPARE(f.dialogs->kinds(), (QStringList{ "open", "question" }));
    QCOMPARE(f.dialogs->calls[1].caption, QStringLiteral("Warning"));
    QCOMPARE(f.dialogs->calls[1].detail,
             QStringLiteral("It doesn't look like Vardo 2.16 image. Do you want to try to load it unconditionally?"));
    // After a No the start values are still there: colour 8, and 0x46, the letter F, for bank F.
    QCOMPARE(f.combo("cbScreenColor")->currentIndex(), answer ? 3 : 8);
    QCOMPARE(f.combo("cbbankFKey")->currentIndex(), answer ? 0 : 0x46);
    // The folder is remembered with either answer, as with a refused add.
    QCOMPARE(f.window.lastDir(), f.dir.path());
}

void TestFileOperations::importOfColourOutsidePalette()
{
    Fixture f;
    QByteArray image = builtInOsImage(OsVariant::Vardo28);
    // Byte 88 is the border colour of Vardo 2.8. The list ends with 15, so 16 has no item and none
    // is selected.
    image[88] = 16;
    f.dialogs->fileAnswers << f.writeFile(QStringLiteral("odd.bin"), image);
    f.window.btnImportBinPressed();
    QCOMPARE(f.combo("cbborderColor")->currentIndex(), -1);
    const QString saved = f.path(QStringLiteral("saved.bin"));
    f.dialogs->fileAnswers << saved;
    f.window.btnSaveBinPressed();
    // To new BIN writes what the widgets show, and the index -1 cut down to a byte is 0xFF. A
    // patch after an import would keep the 16; patchAfterImportChangesWhatTheUserChanged has that
    // case.
    QCOMPARE(quint8(contents(saved)[88]), quint8(0xFF));
}

void TestFileOperations::patchOfRomImageKeepsEverythingElse()
{
    Fixture f;
    f.selectVariant(OsVariant::Vardo216);
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo216);
    QByteArray rom = builtInOsImage(OsVariant::Vardo216);
    // Fills up all 16 banks. The high byte is mixed in, so that blocks of 256 bytes differ and a
    // part written to the wrong place shows.
    for (int i = rom.size(); i < 131072; ++i)
        rom.append(char(i ^ (i >> 8)));
    const QString source = f.writeFile(QStringLiteral("rom.bin"), rom);
    f.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("PATCHED"));
    f.combo("cbTextColor")->setCurrentIndex(1);
    const QString target = f.path(QStringLiteral("patched.bin"));
    f.dialogs->fileAnswers << source << target;
    // Set after the files are written, so that only the patch can bring the folder back to the
    // temporary one.
    f.window.setLastDir(QStringLiteral("/elsewhere"));
    f.window.btnPatchBinPressed();
    QCOMPARE(f.dialogs->kinds(), (QStringList{ "open", "save" }));
    QCOMPARE(f.dialogs->calls[1].caption, QStringLiteral("Save patched OS"));
    // The save dialog gets no start directory, although the window has a last folder.
    QCOMPARE(f.dialogs->calls[1].detail, QStringLiteral("|Binary (*.bin);;All files (*)"));
    QCOMPARE(f.window.lastDir(), f.dir.path());

    MenuSettings settings;
    settings.text = QStringLiteral("PATCHED");
    settings.textColour = 1;
    // The patch changes the menu's settings inside the long file; the line below it checks the
    // banks behind the menu on their own, without relying on the core's function.
    QCOMPARE(contents(target), patchedOsImage(rom, layout, settings));
    QCOMPARE(contents(target).mid(layout.imageSize), rom.mid(layout.imageSize));
}

void TestFileOperations::patchToTheSameFileReplacesIt()
{
    Fixture f;
    const QByteArray image = builtInOsImage(OsVariant::Vardo28);
    const QString file = f.writeFile(QStringLiteral("menu.bin"), image);
    f.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("SAME"));
    // Source and target are the same name: the image has to be read completely before the target
    // is replaced.
    f.dialogs->fileAnswers << file << file;
    f.window.btnPatchBinPressed();
    MenuSettings settings;
    settings.text = QStringLiteral("SAME");
    QCOMPARE(contents(file), configuredOsImage(image, osImageLayout(OsVariant::Vardo28), settings));
}

using WindowChange = std::function<void(Fixture &)>;
// The function travels through the test data as a QVariant, which needs the type to be declared.
Q_DECLARE_METATYPE(WindowChange)

void TestFileOperations::patchAfterImportChangesWhatTheUserChanged_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QByteArray>("image");       // imported, then patched in place
    QTest::addColumn<WindowChange>("change");    // what the user does in between
    QTest::addColumn<QByteArray>("expected");

    // For the rows in which patching right after the import must give back the file byte for byte.
    const WindowChange nothing = [](Fixture &) {};
    for (OsVariant variant : { OsVariant::Vardo28, OsVariant::Vardo216 }) {
        const char *name = variant == OsVariant::Vardo28 ? "Vardo 2.8" : "Vardo 2.16";
        for (quint32 n = 0; n < 6; ++n) {
            // Six seeds in a row: each of the three colours is the one with 0xFF twice, and three
            // of the images end in spaces.
            const QByteArray image = drawnMenuImage(variant, testSeed() + n);
            QTest::addRow("%s image %u with odd bytes, nothing changed: not one byte differs", name, n + 1)
                << variant << image << nothing << image;
        }
        QByteArray rom = drawnMenuImage(variant, testSeed() + 7);
        // Fills the file up to the whole cartridge, because the bytes behind the menu have to
        // survive too.
        for (int i = rom.size(); i < osImageLayout(variant).cartridgeSize(); ++i)
            rom.append(char(i * 13 ^ i >> 9));
        QTest::addRow("%s whole ROM image with odd menu bytes, nothing changed", name) << variant << rom << nothing << rom;
    }

    // The text alone holds what the editor shows as another byte: the colours and keys are list items.
    const OsImageLayout &layout216 = osImageLayout(OsVariant::Vardo216);
    QByteArray textOnly = builtInOsImage(OsVariant::Vardo216);
    // The literal is split after \x0A and \xA0 because a hexadecimal escape goes on as long as
    // digits follow: "\x0A2" would be read as one number, and so would "\xA0D".
    const QByteArray lines("1\xA0GAME\x0A" "2\xA0" "DEMO");
    textOnly.replace(layout216.textOffset, lines.size(), lines);
    QTest::newRow("Vardo 2.16 text with line feeds and no-break spaces, nothing changed")
        << OsVariant::Vardo216 << textOnly << nothing << textOnly;

    // One image with every kind of byte the widgets show as another.
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    QByteArray odd = builtInOsImage(OsVariant::Vardo28);
    odd[layout.borderColourOffset] = char(0x20);
    odd[layout.backgroundColourOffset] = char(0xFE);
    odd[layout.textColourOffset] = char(0xFF);
    // Each code from 0 to 255 is an item of the key lists, so these must come back unchanged even
    // where the same value in the text would be shown as something else.
    const int keys[] = { 0x00, 0xFF, 0xA0, 0x0A, 0x0D, 0x85, 0x60, 0xE0 };
    for (int bank = 0; bank < 8; ++bank)
        odd[layout.keyOffsets[bank]] = char(keys[bank]);
    // The length 9 is given because the text contains a NUL, at which the literal would end
    // otherwise.
    odd.replace(layout.textOffset, 9, QByteArray("A\x0A" "B\xA0" "C\x0D" "D\0E", 9));
    // Works on a copy, so `odd` stays as it is for the next row.
    const auto withBytes = [&odd](const QList<QPair<int, int>> &changes) {
        QByteArray bytes = odd;
        for (const auto &[offset, value] : changes)
            bytes[offset] = char(value);
        return bytes;
    };
    // Written from the editor, the line feed is stored as RETURN and the no-break space as a space.
    QByteArray textAsShown = odd;
    // The text begins A, $0A, B, $A0: the line feed is at 1 and the no-break space at 3. The
    // RETURN at 5 and the NUL at 7 are left as they are.
    textAsShown[layout.textOffset + 1] = '\x0D';
    textAsShown[layout.textOffset + 3] = ' ';

    QTest::newRow("border colour picked: only its byte changes")
        << OsVariant::Vardo28 << odd << WindowChange([](Fixture &f) { f.combo("cbborderColor")->setCurrentIndex(2); })
        << withBytes({ { layout.borderColourOffset, 2 } });
    QTest::newRow("screen colour picked")
        << OsVariant::Vardo28 << odd << WindowChange([](Fixture &f) { f.combo("cbScreenColor")->setCurrentIndex(6); })
        << withBytes({ { layout.backgroundColourOffset, 6 } });
    QTest::newRow("text colour picked")
        << OsVariant::Vardo28 << odd << WindowChange([](Fixture &f) { f.combo("cbTextColor")->setCurrentIndex(1); })
        << withBytes({ { layout.textColourOffset, 1 } });
    QTest::newRow("bank 3's key picked")
        << OsVariant::Vardo28 << odd << WindowChange([](Fixture &f) { f.combo("cbbank3Key")->setCurrentIndex(0x85); })
        << withBytes({ { layout.keyOffsets[3], 0x85 } });
    QByteArray newText = odd;
    newText.replace(layout.textOffset, layout.textRoom, encodeMenuText(QStringLiteral("NEW\nMENU"), layout.textRoom));
    QTest::newRow("text replaced: the whole text area as the editor has it, nothing else")
        << OsVariant::Vardo28 << odd
        << WindowChange([](Fixture &f) { f.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("NEW\nMENU")); })
        << newText;
    // The editor shows the same text as before, and still the bytes change: what counts is that
    // the user edited it, not whether the text differs in the end.
    QTest::newRow("a character typed and deleted again: the text is written from the editor")
        << OsVariant::Vardo28 << odd
        << WindowChange([](Fixture &f) {
               auto *editor = f.widget<QPlainTextEdit>("menuEditor");
               // At the end, so that the X and its removal touch no character of the image.
               editor->moveCursor(QTextCursor::End);
               editor->insertPlainText(QStringLiteral("X"));
               editor->textCursor().deletePreviousChar();
           })
        << textAsShown;
    // Changing the variant counts as changing everything. The three colours have no item and
    // become 0xFF, the text is encoded from the editor, and the keys stay, being real items.
    QByteArray allAsShown = textAsShown;
    for (int offset : { layout.borderColourOffset, layout.backgroundColourOffset, layout.textColourOffset })
        allAsShown[offset] = char(0xFF);
    QTest::newRow("variant switched and back: every field as the widgets show it")
        << OsVariant::Vardo28 << odd << WindowChange([](Fixture &f) {
               f.selectVariant(OsVariant::Vardo216);
               f.selectVariant(OsVariant::Vardo28);
           })
        << allAsShown;
    QTest::newRow("To new BIN in between changes no widget")
        << OsVariant::Vardo28 << odd << WindowChange([](Fixture &f) {
               f.dialogs->fileAnswers << f.path(QStringLiteral("new.bin"));
               // The text holds bytes that the check may ask about. A Yes lets the file be
               // written; if no question comes, the answer stays queued for the patch.
               f.dialogs->yesNoAnswers << true;
               f.window.btnSaveBinPressed();
           })
        << odd;
    QTest::newRow("a cancelled import in between keeps the first")
        << OsVariant::Vardo28 << odd << WindowChange([](Fixture &f) {
               f.dialogs->fileAnswers << QString();
               f.window.btnImportBinPressed();
           })
        << odd;
    const QByteArray other = drawnMenuImage(OsVariant::Vardo28, testSeed() + 11);
    QTest::newRow("another image imported in between: its bytes are written")
        << OsVariant::Vardo28 << odd << WindowChange([other](Fixture &f) {
               f.dialogs->fileAnswers << f.writeFile(QStringLiteral("other.bin"), other);
               f.window.btnImportBinPressed();
           })
        << other;
}

void TestFileOperations::patchAfterImportChangesWhatTheUserChanged()
{
    QFETCH(OsVariant, variant);
    QFETCH(QByteArray, image);
    QFETCH(WindowChange, change);
    QFETCH(QByteArray, expected);
    Fixture f;
    f.selectVariant(variant);
    const QString file = f.writeFile(QStringLiteral("menu.bin"), image);
    f.dialogs->fileAnswers << file;
    f.window.btnImportBinPressed();
    // No question: the odd bytes are all settings, and the image is still recognised.
    QCOMPARE(f.dialogs->kinds(), QStringList{ "open" });
    change(f);

    // The calls of the import and of the change are dropped, so that an error box found below
    // belongs to the patch.
    f.dialogs->calls.clear();
    // The file on disk still holds the first image. Where another one was imported in between, its
    // settings must therefore come from the window and not from the file being patched.
    f.dialogs->fileAnswers << file << file;
    f.dialogs->yesNoAnswers << true;   // a text changed since may ask about its findings
    f.window.btnPatchBinPressed();
    QCOMPARE(f.dialogs->kinds().filter(QStringLiteral("critical")), QStringList());
    const QByteArray written = contents(file);
    // Compared as a whole, with the first differing offset in the message, because a dump of an
    // entire ROM image would not help.
    QVERIFY2(written == expected, firstDifference(written, expected).constData());
}

void TestFileOperations::patchJudgesOnlyATextTheUserWrote_data()
{
    QTest::addColumn<QString>("typed");   // appended to the imported text; empty: the text as imported
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("the text as imported is the image's own: no question")
        << QString() << QStringList{ "open", "save" };
    // The findings are asked about before the file to patch is even chosen.
    QTest::newRow("a text edited since: its findings are asked about")
        << QStringLiteral("x") << QStringList{ "question", "open", "save" };
}

void TestFileOperations::patchJudgesOnlyATextTheUserWrote()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, asked);
    Fixture f;
    QByteArray image = builtInOsImage(OsVariant::Vardo28);
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    image.replace(layout.textOffset, 8, QByteArray("GAME\0OLD", 8));   // the menu shows only "GAME": a problem finding
    const QString file = f.writeFile(QStringLiteral("menu.bin"), image);
    f.dialogs->fileAnswers << file;
    f.window.btnImportBinPressed();
    f.widget<QPlainTextEdit>("menuEditor")->moveCursor(QTextCursor::End);
    // In the first row the inserted text is empty, and this must not count as an edit.
    f.widget<QPlainTextEdit>("menuEditor")->insertPlainText(typed);
    f.dialogs->calls.clear();
    // The source is the file imported before, whose text ends for the menu at the NUL in any case:
    // patching it back unchanged makes nothing worse.
    f.dialogs->fileAnswers << file << f.path(QStringLiteral("patched.bin"));
    f.dialogs->yesNoAnswers << true;
    f.window.btnPatchBinPressed();
    QCOMPARE(f.dialogs->kinds(), asked);
}

void TestFileOperations::halfOfSplitImageIsToldInTheQuestion_data()
{
    QTest::addColumn<QByteArray>("half");
    QTest::addColumn<bool>("patch");
    QTest::addColumn<QString>("told");

    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    const EvenOddImages halves = splitEvenOdd(builtInOsImage(OsVariant::Vardo28));
    QTest::newRow("import of the even half") << halves.even << false << "is the even half of a split image";
    QTest::newRow("patch of the odd half") << halves.odd << true << "is the odd half of a split image";
    // Byte 145 of the image is byte 72 of its odd half; with bank 6's key there at $E3 the half passes the test.
    QByteArray image = builtInOsImage(OsVariant::Vardo28);
    // 2 x 72 + 1 is 145, so this byte lands at place 72 of the odd half.
    image[layout.keyOffsets[6]] = char(layout.identificationByte());
    const QByteArray lookalike = splitEvenOdd(image).odd;
    // Makes sure that the two rows below test what they say: the half really passes the test for a
    // menu image.
    QVERIFY(looksLikeOsImage(lookalike, layout));
    QTest::newRow("import of an odd half whose byte 72 is $E3") << lookalike << false << "is the odd half of a split image";
    QTest::newRow("patch of an odd half whose byte 72 is $E3") << lookalike << true << "is the odd half of a split image";
}

void TestFileOperations::halfOfSplitImageIsToldInTheQuestion()
{
    QFETCH(QByteArray, half);
    QFETCH(bool, patch);
    QFETCH(QString, told);
    Fixture f;
    const QString file = f.writeFile(QStringLiteral("rom.bin.half"), half);
    f.dialogs->fileAnswers << file << f.path(QStringLiteral("patched.bin"));
    // The answer is No, so neither the widgets nor the disk may change; a name for the patched
    // file is queued just in case one is written.
    f.dialogs->yesNoAnswers << false;
    if (patch)
        f.window.btnPatchBinPressed();
    else
        f.window.btnImportBinPressed();
    QCOMPARE(f.dialogs->kinds(), (QStringList{ "open", "question" }));
    QCOMPARE(f.dialogs->calls[1].detail,
             QStringLiteral("It doesn't look like Vardo 2.8 image. Do you want to try to load it unconditionally?"));
    // The question itself is the usual one; only the informative text says which half it is, and
    // it starts with the path.
    QVERIFY2(f.dialogs->calls[1].informative.startsWith(QDir::toNativeSeparators(file) + u' ' + told),
             qPrintable(f.dialogs->calls[1].informative));
    QVERIFY(f.dialogs->calls[1].informative.contains(QStringLiteral("Choose the image before the split.")));
    // 0x37 is the 7, the start key of bank 6: the half was not imported.
    QCOMPARE(f.combo("cbbank6Key")->currentIndex(), 0x37);
    QVERIFY(!QFile::exists(f.path(QStringLiteral("patched.bin"))));
}

void TestFileOperations::failedWritesLeaveFilesAndSaySo_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("target");   // "<locked>" stands for a folder without write permission
    for (const char *operation : { "save", "generate", "patch" }) {
        // /dev/full can be opened but fails each write for want of space, so the error comes later
        // than with the two folders.
        QTest::newRow(qPrintable(QStringLiteral("%1 to a full disk").arg(operation)))
            << QString::fromLatin1(operation) << QStringLiteral("/dev/full");
        QTest::newRow(qPrintable(QStringLiteral("%1 into a read-only folder").arg(operation)))
            << QString::fromLatin1(operation) << QStringLiteral("<locked>");
        QTest::newRow(qPrintable(QStringLiteral("%1 into a missing folder").arg(operation)))
            << QString::fromLatin1(operation) << QStringLiteral("<missing>");
    }
}

void TestFileOperations::failedWritesLeaveFilesAndSaySo()
{
    QFETCH(QString, operation);
    QFETCH(QString, target);
#ifdef _WIN32
    if (target.startsWith(QLatin1String("/dev/")))
        QSKIP("/dev/full is Linux's full disk; Windows has no such device");
#endif
    Fixture f;
    QString existing;
    if (target == QStringLiteral("<locked>")) {
#ifdef _WIN32
        QSKIP("a folder's mode stops writing into it on POSIX; Windows ignores a folder's read-only attribute");
#else
        QDir(f.dir.path()).mkdir(QStringLiteral("locked"));
        existing = f.writeFile(QStringLiteral("locked/rom.bin"), "keep me");
        // Without the write permission no entry of the folder can be made or replaced, while its
        // files can still be read.
        QFile::setPermissions(f.path(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() == 0) {
            // Permissions do not stop root; a folder of /proc stops everybody.
            QFile::setPermissions(f.path(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // There is no old file under the new target, so the comparison of its content below is
            // left out.
            existing.clear();
            target = QStringLiteral("/proc/kelpabuild-test.bin");
        } else {
            target = existing;
        }
#endif
    } else if (target == QStringLiteral("<missing>")) {
        target = f.path(QStringLiteral("no such folder/rom.bin"));
    }
    // Only the patch reads this file, but it is made for all operations, so that the listing at
    // the end is the same.
    const QString source = f.writeFile(QStringLiteral("source.bin"), builtInOsImage(OsVariant::Vardo28));
    writeThrough(f, operation, source, target);

    QCOMPARE(f.dialogs->calls.last().kind, QStringLiteral("critical"));
    QCOMPARE(f.dialogs->calls.last().caption, CannotOpen);
    QCOMPARE(f.dialogs->calls.last().detail, QStringLiteral("Cannot open file for writing!"));
    // The path and the operating system's reason, e.g. "No space left on device".
    QVERIFY2(f.dialogs->calls.last().informative.startsWith(QStringLiteral("Cannot write %1: ").arg(QDir::toNativeSeparators(target))),
             qPrintable(f.dialogs->calls.last().informative));
    // The old file must still have its content after the failed attempt, not be empty or half
    // written.
    if (!existing.isEmpty())
        QCOMPARE(contents(existing), QByteArray("keep me"));
    // Given back so that the temporary folder can be deleted. In the rows without a locked folder
    // this finds nothing and does nothing.
    QFile::setPermissions(f.path(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Hidden files are listed too, so that a temporary file left behind by the failed write would
    // show.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("source.bin") });
}

void TestFileOperations::failedSecondHalfLeavesThePair()
{
    Fixture f;
    f.combo("cbCompileParity")->setCurrentIndex(1);
    const QString out = f.path(QStringLiteral("rom.bin"));
    f.writeFile(QStringLiteral("rom.bin.odd"), "old odd");
    // A folder under the name of one half makes the write of the pair fail, although the other
    // half could be replaced.
    QDir(f.dir.path()).mkdir(QStringLiteral("rom.bin.even"));   // cannot become a file
    f.dialogs->fileAnswers << out;
    f.window.btnGenerateSingleClicked();
    QCOMPARE(f.dialogs->calls.last().kind, QStringLiteral("critical"));
    // The odd half has to keep its old bytes: a new one beside an old or absent even half would
    // not make one image.
    QCOMPARE(contents(out + QStringLiteral(".odd")), QByteArray("old odd"));
}

void TestFileOperations::readOnlyTargetIsReplacedOnlyOnYes_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("pair");     // "Generate ROM" of an even and odd pair, both halves read-only
    QTest::addColumn<bool>("answer");
    for (const char *operation : { "save", "generate", "patch" }) {
        for (const bool answer : { true, false })
            QTest::newRow(qPrintable(QStringLiteral("%1 onto a read-only file, %2").arg(QLatin1String(operation),
                                                                                       answer ? "Yes" : "No")))
                << QString::fromLatin1(operation) << false << answer;
    }
    QTest::newRow("generate a pair of read-only halves, Yes") << QStringLiteral("generate") << true << true;
    QTest::newRow("generate a pair of read-only halves, No") << QStringLiteral("generate") << true << false;
}

// A file the user marked read-only (or got so from an archive) is asked about before it changes, whoever
// the user is; the save dialog's own question only said that the file exists.
void TestFileOperations::readOnlyTargetIsReplacedOnlyOnYes()
{
    QFETCH(QString, operation);
    QFETCH(bool, pair);
    QFETCH(bool, answer);
    Fixture f;
    if (pair)
        f.combo("cbCompileParity")->setCurrentIndex(1);
    const QString target = f.path(QStringLiteral("rom.bin"));
    // The odd half stands first because the question lists the files in this order.
    const QStringList files = pair ? QStringList{ target + QStringLiteral(".odd"), target + QStringLiteral(".even") }
                                   : QStringList{ target };
    for (const QString &file : files) {
        f.writeFile(QFileInfo(file).fileName(), "keep me");
        // Set after the content is written; with 0444 the file could not be opened for writing any
        // more.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    }
    const QString source = f.writeFile(QStringLiteral("source.bin"), builtInOsImage(OsVariant::Vardo28));
    f.dialogs->yesNoAnswers << answer;
    writeThrough(f, operation, source, target);

    QCOMPARE(f.dialogs->calls.last().kind, QStringLiteral("question"));
    QCOMPARE(f.dialogs->calls.last().caption, QStringLiteral("Warning"));
    QCOMPARE(f.dialogs->calls.last().detail, pair ? QStringLiteral("The files are read-only. Do you want to replace them anyway?")
                                                  : QStringLiteral("The file is read-only. Do you want to replace it anyway?"));
    QCOMPARE(f.dialogs->calls.last().informative, QDir::toNativeSeparators(files.join(u'\n')));
    // Pressing Return without reading must keep the file.
    QCOMPARE(f.dialogs->calls.last().defaultAnswer, UserDialogs::DefaultAnswer::No);
    for (const QString &file : files) {
        // Without a Yes the content is the old one; with it, any other content will do here, since
        // the bytes are compared elsewhere.
        QCOMPARE(contents(file) != QByteArray("keep me"), answer);
        // Read-only after a Yes as well: the new file takes over the mode of the one it replaces.
        QCOMPARE(int(modeOf(file)), 0444);
    }
    // Names that begin with a dot are those of the temporary files; none may be left after either
    // answer.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression(QStringLiteral("^\\."))),
             QStringList());
}

void TestFileOperations::leftoversOfAKilledRunGoQuietly_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("a write that succeeds removes them without a word") << false;
    QTest::newRow("a write that fails names them in its box") << true;
}

// The temporary file of a window that was killed while writing rom.bin.even (its random part is 16 digits):
// the next write beside it removes it. Only a box that is shown anyway tells of it.
void TestFileOperations::leftoversOfAKilledRunGoQuietly()
{
    QFETCH(bool, fails);
    Fixture f;
    f.combo("cbCompileParity")->setCurrentIndex(1);
    // The form of the name matters: a dot, the name of the target, 16 hexadecimal digits and .new.
    const QString leftover = f.writeFile(QStringLiteral(".rom.bin.even.0123456789abcdef.new"), "half an image");
#ifdef _WIN32
    QFile holder(f.path(QStringLiteral("rom.bin.odd")));
    if (fails) {   // the odd half held open by another program, which Windows does not let it replace
        f.writeFile(QStringLiteral("rom.bin.odd"), "the emulator's");
        QVERIFY(holder.open(QIODevice::ReadOnly));
    }
#else
    if (fails)   // the odd half in a folder where nobody, root included, makes a file
        QVERIFY(QFile::link(QStringLiteral("/proc/kelpabuild-test.bin"), f.path(QStringLiteral("rom.bin.odd"))));
#endif
    f.dialogs->fileAnswers << f.path(QStringLiteral("rom.bin"));
    f.window.btnGenerateSingleClicked();

    // The leftover goes in both cases, even when the new write fails.
    QVERIFY(!QFileInfo::exists(leftover));
    if (!fails) {
        // On success the save dialog is the only one: the removal alone is no reason for a box.
        QCOMPARE(f.dialogs->kinds(), QStringList{ "save" });
        QVERIFY(QFileInfo::exists(f.path(QStringLiteral("rom.bin.even"))));
        return;
    }
    QCOMPARE(f.dialogs->kinds(), (QStringList{ "save", "critical" }));
    QVERIFY2(f.dialogs->calls.last().informative.endsWith(
                 QStringLiteral("\nRemoved 1 leftover file of an earlier run: %1").arg(QDir::toNativeSeparators(leftover))),
             qPrintable(f.dialogs->calls.last().informative));
    // The even half could have been written, but without its odd half it must not stay.
    QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("rom.bin.even"))));
}

void TestFileOperations::realDialogsAreAnswered()
{
    // Built without the fixture's script, so the window opens Qt's own dialogs, which RealDialogs
    // answers from a timer while they run.
    MainWindow window;   // the standard dialogs
    QTemporaryDir dir;
    const QString prg = dir.filePath(QStringLiteral("ONE.PRG"));
    {
        // The block closes the file, so that all its bytes are on disk before the window reads it.
        QFile file(prg);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The load address $C000, low byte first, and two bytes of program. The length is given
        // because the first byte is a NUL.
        file.write(QByteArray("\x00\xC0\xEA\xEA", 4));
    }
    RealDialogs answers;
    answers.typedNames << prg;
    // No to the move start and then Yes to cutting the first 2 bytes: the second question comes
    // only after a No to the first.
    answers.buttons << QMessageBox::No << QMessageBox::Yes;
    answers.run([&] { window.addProgram0(); });
    // Caption and text of each box in the order they came up; 49152 is $C000 in decimal.
    QCOMPARE(answers.seen, (QStringList{ QStringLiteral("Open File"),
                                 QStringLiteral("Load address:ONE.PRG loads at $C000. Add a start that moves it there "
                                                "and starts it with SYS 49152?"),
                                 QStringLiteral("Warning:First 2 bytes strange. Probably it won't work, better "
                                                "compress it or something. Truncate first 2 bytes?") }));
    QCOMPARE(window.programList().size(), 1);
    QCOMPARE(window.programList()[0].data, QByteArray("\xEA\xEA"));
}

using WindowAction = void (MainWindow::*)();
// A pointer to a member function, so that a row can name the button to press; it needs declaring
// like the types above.
Q_DECLARE_METATYPE(WindowAction)

void TestFileOperations::problemsAskBeforeWriting_data()
{
    QTest::addColumn<WindowAction>("action");
    QTest::addColumn<bool>("programNotBasic");
    QTest::addColumn<QString>("menuText");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("findings");

    const QString quote = QStringLiteral("The menu ends at the double quote in line 2: BASIC's string output stops there");
    QTest::newRow("Generate ROM with a program that is not BASIC")
        << WindowAction(&MainWindow::btnGenerateSingleClicked) << true << QStringLiteral("1 GAME")
        << QStringLiteral("Write the ROM image anyway?")
        << QStringLiteral("game.prg (bank 0) is not BASIC: the menu starts every program through BASIC, so it "
                          "will not run as expected");
    QTest::newRow("Generate ROM with a double quote in the menu")
        << WindowAction(&MainWindow::btnGenerateSingleClicked) << false << QStringLiteral("1 GAME\n\"2\"")
        << QStringLiteral("Write the ROM image anyway?") << quote;
    QTest::newRow("To new BIN with a double quote in the menu")
        << WindowAction(&MainWindow::btnSaveBinPressed) << false << QStringLiteral("1 GAME\n\"2\"")
        << QStringLiteral("Write the menu image anyway?") << quote;
    QTest::newRow("Patch existing BIN with a double quote in the menu")
        << WindowAction(&MainWindow::btnPatchBinPressed) << false << QStringLiteral("1 GAME\n\"2\"")
        << QStringLiteral("Write the menu image anyway?") << quote;
}

// No writes nothing and shows no file dialog; Yes writes exactly what the window writes without problems.
void TestFileOperations::problemsAskBeforeWriting()
{
    QFETCH(WindowAction, action);
    QFETCH(bool, programNotBasic);
    QFETCH(QString, menuText);
    QFETCH(QString, question);
    QFETCH(QString, findings);

    Fixture f;
    // A program that starts with a SYS line raises no finding of its own, which leaves the menu
    // text as the only cause.
    const QString prg = programNotBasic ? f.writePrg(QStringLiteral("game.prg"), 3000)
                                        : f.writeSysPrg(QStringLiteral("game.prg"), 3000);
    f.add(prg);
    // Every key but bank 0's off: no note about empty banks.
    for (int bank = 1; bank < MaxBanks; ++bank)
        f.combo(qPrintable(QStringLiteral("cbbank%1Key").arg(QString::number(bank, 16).toUpper())))->setCurrentIndex(0);
    f.widget<QPlainTextEdit>("menuEditor")->setPlainText(menuText);
    const QString old = f.writeFile(QStringLiteral("old.bin"), builtInOsImage(OsVariant::Vardo28));
    const QString out = f.path(QStringLiteral("out.bin"));
    // Counted after the add, whose own dialogs are in the same list.
    const qsizetype callsBefore = f.dialogs->calls.size();

    f.dialogs->yesNoAnswers << false;
    f.dialogs->fileAnswers << (action == &MainWindow::btnPatchBinPressed ? QStringList{ old, out } : QStringList{ out });
    (f.window.*action)();
    // Exactly one more call: the question comes before any file dialog, and after the No there is
    // none.
    QCOMPARE(f.dialogs->calls.size(), callsBefore + 1);
    // A copy, since the list grows again in the second part.
    const ScriptedDialogs::Call asked = f.dialogs->calls.last();
    QCOMPARE(asked.kind, QStringLiteral("question"));
    QCOMPARE(asked.caption, QStringLiteral("Check the cartridge"));
    QCOMPARE(asked.detail, question);
    QCOMPARE(asked.informative, findings);
    QCOMPARE(asked.defaultAnswer, UserDialogs::DefaultAnswer::No);
    QVERIFY(!QFile::exists(out));

    // The No left these names unused; the second run is to start with its own answers only.
    f.dialogs->fileAnswers.clear();
    f.dialogs->yesNoAnswers << true;
    f.dialogs->fileAnswers << (action == &MainWindow::btnPatchBinPressed ? QStringList{ old, out } : QStringList{ out });
    (f.window.*action)();
    const QByteArray withCheck = contents(out);
    QVERIFY(!withCheck.isEmpty());

    // The same window state with the problem mended in the core's sense: the bytes are the core's.
    const MenuSettings settings = [&] {
        MenuSettings s;
        s.text = menuText;
        // The same keys as set in the window above: bank 0 keeps its start key, the others are
        // off.
        for (int bank = 1; bank < MaxBanks; ++bank)
            s.keys[bank] = 0;
        return s;
    }();
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    const QByteArray menu = configuredOsImage(builtInOsImage(OsVariant::Vardo28), layout, settings);
    ProgramList programs{ ProgramEntry{ prgData(prg), 0, prg } };
    layoutPrograms(programs, layout.imageSize);
    RomOptions options;
    // Only Generate ROM writes programs. The patch gives the bare menu like To new BIN, because
    // its source is the built-in image with nothing behind it.
    const QByteArray expected = action == &MainWindow::btnGenerateSingleClicked
        ? romImage(menu, programs, layout.bankCount, options)
        : menu;
    QCOMPARE(withCheck, expected);
}

// Both rows have a line that LIST and RUN could handle in the stored form; it is the relink at the
// start that fails. It steps through a line with an 8-bit index, so in the long one it cannot get
// to the zero at the end.
void TestFileOperations::linesTheRelinkBreaksAreAskedAbout_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("finding");
    using namespace basictoken;
    // BASIC's relink (LINKPRG, $A533), which the BASIC start calls as LOAD does, loops on a line of 256
    // bytes or more and links an empty line into the next.
    QTest::newRow("a line of 300 bytes")
        << numberedBasicText({ { 10, QByteArray(1, Print) + "\"HI\"" }, { 120, printLineOfLength(300) } })
        << "game.prg (bank 0): line 120 is 300 bytes long: BASIC's relink after LOAD hangs on lines of 256 bytes or more";
    QTest::newRow("an empty line")
        << basicText({ QByteArray(1, Print) + "\"HI\"", QByteArray(), QByteArray(1, Goto) + "10" })
        << "game.prg (bank 0): line 20 is empty: BASIC's relink after LOAD looks for a line's end only from the second "
           "byte behind its number, so it links this line into the next one and the program stops with ?SYNTAX ERROR";
}

// A BASIC program given the BASIC start (Yes to the window's question) is relinked when it starts: Generate
// ROM asks about a line that the relink cannot link, and No writes nothing.
void TestFileOperations::linesTheRelinkBreaksAreAskedAbout()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, finding);
    Fixture f;
    // This Yes is for the BASIC start; the No for the check is queued later by
    // generateRomAnsweredNo.
    f.add(f.writeFile(QStringLiteral("game.prg"), QByteArray("\x01\x08", 2) + program), { true });
    QCOMPARE(f.window.programList().size(), 1);
    // Without the start there would be no relink and no finding, so this is checked first.
    QVERIFY(f.window.programList()[0].basicStartAdded);
    const QString out = f.path(QStringLiteral("out.bin"));
    const ScriptedDialogs::Call asked = generateRomAnsweredNo(f, out);
    QCOMPARE(asked.kind, QStringLiteral("question"));
    QCOMPARE(asked.detail, QStringLiteral("Write the ROM image anyway?"));
    QCOMPARE(asked.informative, finding);
    QVERIFY(!QFile::exists(out));
}

// Generate ROM writes the Kelpa's EPROM, whose bank counter leaves a bank at $8000-$9FFF after every
// start (after Vardo 2.8's copy and its last write to $DE00, bank 0): a program of 36,000 bytes, $0801 to
// $94A0, would read the bank there instead of its own bytes. No writes nothing.
void TestFileOperations::aProgramReachingTheCartridgeWindowIsAskedAbout()
{
    Fixture f;
    // 2049 + 36000 - 1 is 38048, or $94A0. Of the program, the 5281 bytes from $8000 on lie where
    // the cartridge shows.
    f.add(f.writeSysPrg(QStringLiteral("sum.prg"), 36000));
    const QString out = f.path(QStringLiteral("out.bin"));
    const ScriptedDialogs::Call asked = generateRomAnsweredNo(f, out);
    QCOMPARE(asked.kind, QStringLiteral("question"));
    QCOMPARE(asked.detail, QStringLiteral("Write the ROM image anyway?"));
    // Only this finding is expected: the SYS line keeps the program from being called not BASIC,
    // and the helper has switched off the keys of the empty banks.
    QCOMPARE(asked.informative, QStringLiteral("Bytes $8000-$94A0 of sum.prg (bank 0) are hidden: the cartridge's "
                                               "bank 0 shows there after the start"));
    QVERIFY(!QFile::exists(out));
}

void TestFileOperations::notesAloneNeverAsk()
{
    Fixture f;
    f.add(f.writeSysPrg(QStringLiteral("game.prg"), 100));   // keys 2 to 8 start empty banks: a note
    const QString out = f.path(QStringLiteral("rom.bin"));
    // No Yes is queued: if a question came after all, the script would say No and there would be
    // no file.
    f.dialogs->fileAnswers << out;
    f.window.btnGenerateSingleClicked();
    QVERIFY(!f.dialogs->kinds().contains(QStringLiteral("question")));
    // Eight banks of 8192 bytes, written although there are notes.
    QCOMPARE(contents(out).size(), 65536);
}

void TestFileOperations::theFirstTryWarnsOfTheMiddleOfTetris()
{
    Fixture f;
    f.addPongTetrisIntro();
    f.dialogs->yesNoAnswers << false;
    f.dialogs->fileAnswers << f.path(QStringLiteral("rom.bin"));
    f.window.btnGenerateSingleClicked();
    // The second program reaches from bank 1 into bank 2, so key 3 would start it in the middle;
    // the third lies in bank 3. The findings stand one to a line, and neighbouring empty banks
    // share one.
    QCOMPARE(f.dialogs->calls.last().informative,
             QStringLiteral("Key 3 (bank 2) starts in the middle of tetris.prg\n"
                            "Keys 5\u20138 (banks 4\u20137) start empty banks; key 0x00 turns a bank's key off"));
    QVERIFY(!QFile::exists(f.path(QStringLiteral("rom.bin"))));
}

void TestFileOperations::rowTooltipNamesTheStartKey()
{
    Fixture f;
    f.addPongTetrisIntro();
    QListWidget *rows = f.widget<QListWidget>("programy");
    QCOMPARE(rows->count(), 3);
    // Intro lies in bank 3: key 4 starts it, though the menu text says 3.
    QCOMPARE(rows->item(2)->toolTip(), QStringLiteral("Start key: 0x34 - 4"));
    QCOMPARE(rows->item(1)->toolTip(), QStringLiteral("Start key: 0x32 - 2"));
    QVERIFY(rows->item(2)->text().startsWith(QLatin1String("3. Off:24576B Len:1000B ")));

    // The tip follows the key lists: bank 3 on key 1 loses to bank 0, bank 1 on F1 is started by F1.
    f.combo("cbbank3Key")->setCurrentIndex(0x31);
    f.combo("cbbank1Key")->setCurrentIndex(0x85);
    // Nothing was added or removed in between: the change of a key list alone has to renew the
    // tips.
    QVERIFY(rows->item(2)->toolTip().startsWith(QLatin1String("No key starts this program")));
    QCOMPARE(rows->item(1)->toolTip(), QStringLiteral("Start key: 0x85 - F1"));
}

// The tests use widgets, so they need a QApplication, which this macro creates.
QTEST_MAIN(TestFileOperations)
#include "tst_fileoperations.moc"
