// "Test boot...": the cartridge built in the window, booted on the simulated C64, its menu screen drawn
// in the C64 font and its keys pressed from the PC keyboard and from the list of banks.

#include "../hostilefiles.h"
#include "../programs/testprograms.h"
#include "../testseed.h"
#include "basictext.h"
#include "core/cartridge/movestart.h"
#include "core/c64/palette.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/cartridgefindings.h"
#include "gui/mainwindow.h"
#include "gui/testboot/bootrunner.h"
#include "gui/testboot/c64charset.h"
#include "gui/testboot/c64keys.h"
#include "gui/testboot/c64screenimage.h"
#include "gui/testboot/c64screenview.h"
#include "gui/testboot/testbootdialog.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QKeySequence>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(GlyphRows)

namespace {

constexpr int Yellow = 7, Blue = 6, LightBlue = 14, White = 1, Red = 2;

// The dialog boots off the window's thread: a test waits for the outcome as the user does, for as long
// as a boot on the test ROMs may take in the sanitizers' builds.
constexpr int bootWaitMilliseconds = 120000;

// Waits until no boot of the dialog is on its way: the outcome and the screen are final.
bool bootsDone(TestBootDialog *dialog)
{
    return QTest::qWaitFor([dialog] { return !dialog->booting(); }, bootWaitMilliseconds);
}

// A window with programs queued as "+" queues them; the test boot is opened through its button and
// boots with the tests' seed.
struct Window {
    Window() { window.setTestBootSeed(testSeed()); }

    MainWindow window;
    ScriptedDialogs *dialogs = ScriptedDialogs::installIn(window);

    template <typename T> T *widget(const char *name) { return window.findChild<T *>(QString::fromLatin1(name)); }
    QComboBox *combo(const char *name) { return widget<QComboBox>(name); }

    void selectVariant(OsVariant variant) { combo("vardoSelect")->setCurrentIndex(int(variant)); }

    // Programs of `lengths` bytes, each byte its program's number, named GAME1.PRG, GAME2.PRG, ...
    void queue(const QList<int> &lengths)
    {
        ProgramList programs;
        for (int n = 0; n < lengths.size(); ++n) {
            ProgramEntry program;
            program.data = QByteArray(lengths[n], char(n + 1));
            program.path = QStringLiteral("/home/c64/GAME%1.PRG").arg(n + 1);
            programs << program;
        }
        layoutPrograms(programs, window.osImageSize());
        window.setProgramList(programs);
        window.refreshProgramView();
    }

    // `waitForMenu`: returns once the boot to the menu is done, as the user sees the menu come up.
    TestBootDialog *openTestBoot(bool waitForMenu = true)
    {
        widget<QPushButton>("btnTestBoot")->click();
        auto *dialog = window.findChild<TestBootDialog *>();
        if (dialog) {
            dialog->show();
            if (waitForMenu && !bootsDone(dialog))
                return nullptr;
        }
        return dialog;
    }

    // Bank 0 holds a program whose first line's SYS jumps to a loop of its own: on the C64's ROMs it
    // still runs when the 3 s after its start are up.
    void queueLoopingProgram() { queueProgram(QByteArray("\x0B\x08\x0A\x00\x9E" "2061\0\0\0" "\x4C\x0D\x08", 15), "LOOP.PRG"); }

    // Bank 0 holds `data` alone, stored as it is.
    void queueProgram(const QByteArray &data, const char *name)
    {
        ProgramEntry program;
        program.data = data;
        program.path = QStringLiteral("/home/c64/") + QLatin1String(name);
        ProgramList programs{ program };
        layoutPrograms(programs, window.osImageSize());
        window.setProgramList(programs);
        window.refreshProgramView();
    }

    // Chooses the C64 ROM files of `folder` in the open dialog, as the user does through the folder dialog.
    void chooseRomFolder(TestBootDialog *dialog, const QString &folder)
    {
        dialogs->fileAnswers << folder;
        dialog->findChild<QComboBox *>(QStringLiteral("cbMachine"))->setCurrentIndex(1);
    }
};

QString outcome(TestBootDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("lbOutcome"))->text();
}

C64ScreenView *screenOf(TestBootDialog *dialog)
{
    return dialog->findChild<C64ScreenView *>();
}

QRgb paletteRgb(int colour)
{
    return qRgb(c64Palette[colour].red, c64Palette[colour].green, c64Palette[colour].blue);
}

QString screenRow(const kelpasim::ScreenState &screen, int row)
{
    return QString::fromStdString(screen.line(row));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A character ROM of the user's, here a pattern that no font draws: screen code c's row y is c ^ (y * 37).
QByteArray patternCharacterRom()
{
    QByteArray rom(4096, 0);
    for (int i = 0; i < rom.size(); ++i)
        rom[i] = char((i / 8) ^ ((i % 8) * 37));
    return rom;
}

QByteArray testKernal()
{
    return fileBytes(QStringLiteral(KELPA_TEST_ROM_DIR "/testkernal.bin"));
}

// The test KERNAL with its reset going to a JMP to itself at $E000: the C64 never gets further, and a
// boot runs on to the simulator's cycle limit, a minute of C64 time.
QByteArray loopingKernal()
{
    QByteArray kernal = testKernal();
    if (kernal.size() != 8192)
        return {};
    kernal.replace(0, 3, QByteArray("\x4C\x00\xE0", 3));
    kernal[0x1FFC] = char(0x00);   // $FFFC/$FFFD: the 6510's reset vector
    kernal[0x1FFD] = char(0xE0);
    return kernal;
}

// A folder as an emulator keeps the C64's ROM files, with the project's test KERNAL (or `kernal`) and BASIC.
bool writeRomFolder(const QString &folder, const QByteArray &kernal = testKernal())
{
    return !kernal.isEmpty() && writeBytes(folder + QStringLiteral("/kernal"), kernal)
        && writeBytes(folder + QStringLiteral("/basic"), fileBytes(QStringLiteral(KELPA_TEST_ROM_DIR "/testbasic.bin")))
        && writeBytes(folder + QStringLiteral("/chargen"), patternCharacterRom());
}

QComboBox *machineChoice(TestBootDialog *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("cbMachine"));
}

QPushButton *button(TestBootDialog *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

QString liveText(TestBootDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("lbLive"))->text();
}

// "10 SYS 2061" and machine code at 2061 ($080D) behind it.
QByteArray sysProgram(const QByteArray &code)
{
    return basicText({ QByteArray(1, basictoken::Sys) + "2061" }) + code;
}

// Copies the jiffy clock's low byte ($A2), which the KERNAL's 1/60 s interrupt counts, to the screen's
// first cell, again and again.
const QByteArray jiffyToScreen("\xA5\xA2\x8D\x00\x04\x4C\x0D\x08", 8);

// Shows each key that GETIN ($FFE4) returns in the next cell of the screen from $0400: a letter's code
// AND $3F is its screen code ($41, A, is $01). The cell's index lives in $FB: GETIN may change X.
const QByteArray keysToScreen("\xA9\x00\x85\xFB\x20\xE4\xFF\xF0\xFB\x29\x3F\xA6\xFB\x9D\x00\x04\xE6\xFB\x4C\x11\x08", 21);

// Waits for a key in GETIN, then calls CHROUT ($FFD2), which the stand-ins do not run, and loops.
const QByteArray keyThenChrout("\x20\xE4\xFF\xF0\xFB\x20\xD2\xFF\x4C\x15\x08", 11);

bool framesReach(TestBootDialog *dialog, quint64 frames)
{
    return QTest::qWaitFor([&] { return dialog->liveFrames() >= frames; }, bootWaitMilliseconds);
}

// A program's start, on either machine (the test ROMs from a folder of their own), with the menu's
// first key; true once its first live frame has run.
struct LiveStart {
    QTemporaryDir roms;
    Window w;
    TestBootDialog *dialog = nullptr;

    bool start(const QByteArray &code, bool realRoms)
    {
        w.queueProgram(sysProgram(code), "LIVE.PRG");
        dialog = w.openTestBoot();
        if (!dialog)
            return false;
        if (realRoms) {
            if (!writeRomFolder(roms.path()))
                return false;
            w.chooseRomFolder(dialog, roms.path());
            if (!bootsDone(dialog))
                return false;
        }
        QTest::keyClick(dialog, Qt::Key_1);
        return bootsDone(dialog) && dialog->live() && framesReach(dialog, 1);
    }
};

} // namespace

class TestBootTest : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;

private slots:
    void cleanup() { reportSeedOfFailure(); }
    // Each test begins with the stand-ins, whatever the one before chose and left remembered.
    void init() { QSettings(QStringLiteral("KelpaBuild"), QStringLiteral("KelpaBuild")).clear(); }

    // The choice of the C64's ROM files is remembered in QSettings: here in a folder of the test's own.
    void initTestCase()
    {
        QVERIFY(settingsFolder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
    }

    // "C64 ROM files…" asks for the folder, boots on the real KERNAL and BASIC found there (here the
    // project's test ROMs), draws the screen with the character ROM's own glyphs, and after a key shows
    // the program's screen at the end of its run with what it did. A program of bytes $01 (line 257,
    // statement $01, no token and no letter) is a syntax error, on the screen as BASIC prints it.
    void romFilesBootTheRealMachine()
    {
        QTemporaryDir roms;
        QVERIFY(writeRomFolder(roms.path()));
        Window w;
        w.queue({ 100 });
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);
        QCOMPARE(machineChoice(dialog)->currentIndex(), 0);

        w.dialogs->fileAnswers << roms.path();
        machineChoice(dialog)->setCurrentIndex(1);
        QVERIFY(bootsDone(dialog));
        QCOMPARE(w.dialogs->calls.last().kind, QStringLiteral("folder"));
        QCOMPARE(machineChoice(dialog)->itemText(1), QStringLiteral("C64 ROM files…"));
        QCOMPARE(machineChoice(dialog)->currentIndex(), 1);
        const QString romsText = dialog->findChild<QLabel *>(QStringLiteral("lbC64Roms"))->text();
        QVERIFY2(romsText.contains(QStringLiteral("KERNAL: ")) && romsText.contains(QStringLiteral("character ROM: ")),
                 qPrintable(romsText));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("waits for a key")), qPrintable(outcome(dialog)));

        // Cell (0, 0) of the empty menu is a space, screen code $20: drawn from the ROM's eight bytes.
        const QImage image = screenOf(dialog)->screenImage();
        const kelpasim::ScreenState &menu = screenOf(dialog)->screen();
        QCOMPARE(int(menu.screenCodes[0]), 0x20);
        const QRgb ink = paletteRgb(menu.colourRam[0]), paper = paletteRgb(menu.background);
        const QByteArray characters = patternCharacterRom();
        for (int y = 0; y < CellPixels; ++y) {
            for (int x = 0; x < CellPixels; ++x) {
                const bool set = quint8(characters[0x20 * 8 + y]) & (0x80 >> x);
                QCOMPARE(image.pixel(cellOrigin(0, 0) + QPoint(x, y)), set ? ink : paper);
            }
        }

        QTest::keyClick(dialog, Qt::Key_1);
        QVERIFY(bootsDone(dialog));
        const QString said = outcome(dialog);
        QVERIFY2(said.contains(QStringLiteral("Key 0x31 (1) chose bank 0.")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("FAILED: the program stopped with a BASIC error "))
                     && said.contains(QStringLiteral(" s after its start: ?SYNTAX  ERROR IN 257")),
                 qPrintable(said));
        bool errorShown = false;
        for (int row = 0; row < kelpasim::ScreenState::rows; ++row)
            errorShown = errorShown || screenRow(screenOf(dialog)->screen(), row).startsWith("?SYNTAX  ERROR IN 257");
        QVERIFY(errorShown);

        // Bank 1 holds only fill: what BASIC makes of $FF bytes is no fault of a program, and the boot
        // check calls it a note too. The real BASIC goes on at READY. live and takes the PC's keys:
        // Reset brings the menu back for the next key.
        QVERIFY(dialog->live());
        dialog->findChild<QPushButton *>(QStringLiteral("btnReset"))->click();
        QVERIFY(bootsDone(dialog));
        QTest::keyClick(dialog, Qt::Key_2);
        QVERIFY(bootsDone(dialog));
        const QString fill = outcome(dialog);
        QVERIFY2(fill.contains(QStringLiteral("Bank 1 holds no program, only fill."))
                     && fill.contains(QStringLiteral("Note (the bank holds fill bytes only): "))
                     && !fill.contains(QStringLiteral("FAILED")),
                 qPrintable(fill));
    }

    // The folder chosen once is used by the next test boot without asking; the stand-ins chosen again
    // are remembered as well.
    void romFolderIsRemembered()
    {
        QTemporaryDir roms;
        QVERIFY(writeRomFolder(roms.path()));
        {
            Window w;
            w.queue({ 100 });
            TestBootDialog *dialog = w.openTestBoot();
            w.dialogs->fileAnswers << roms.path();
            machineChoice(dialog)->setCurrentIndex(1);
        }
        {
            Window w;
            w.queue({ 100 });
            TestBootDialog *dialog = w.openTestBoot();
            QCOMPARE(machineChoice(dialog)->currentIndex(), 1);
            QVERIFY(w.dialogs->calls.isEmpty());
            machineChoice(dialog)->setCurrentIndex(0);
        }
        Window w;
        w.queue({ 100 });
        QCOMPARE(machineChoice(w.openTestBoot())->currentIndex(), 0);
    }

    void romFolderThatCannotBeUsed_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("the folder dialog cancelled") << true;
        QTest::newRow("a folder without the ROM files") << false;
    }

    void romFolderThatCannotBeUsed()
    {
        QFETCH(bool, cancelled);
        QTemporaryDir empty;
        Window w;
        w.queue({ 100 });
        TestBootDialog *dialog = w.openTestBoot();
        w.dialogs->fileAnswers << (cancelled ? QString() : empty.path());
        machineChoice(dialog)->setCurrentIndex(1);
        QCOMPARE(machineChoice(dialog)->currentIndex(), 0);
        QCOMPARE(w.dialogs->calls.last().kind, cancelled ? QStringLiteral("folder") : QStringLiteral("critical"));
        if (!cancelled)
            QVERIFY2(w.dialogs->calls.last().informative.contains(QStringLiteral("no KERNAL file")),
                     qPrintable(w.dialogs->calls.last().informative));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("waits for a key")), qPrintable(outcome(dialog)));
    }

    void projectKeepsTheChoices_data()
    {
        QTest::addColumn<bool>("folderKept");
        QTest::newRow("its ROM folder still there") << true;
        QTest::newRow("its ROM folder without a KERNAL since") << false;
    }

    // The project keeps the cartridge mode and the ROM folder (beside it, so relative): a fresh window
    // that opens it boots as they were chosen, whatever an earlier test boot left in the settings; a
    // folder that cannot be used any more leaves the stand-ins with the reason beside the choice.
    void projectKeepsTheChoices()
    {
        QFETCH(bool, folderKept);
        QTemporaryDir dir;
        const QString roms = dir.filePath(QStringLiteral("c64roms"));
        QVERIFY(QDir().mkpath(roms) && writeRomFolder(roms));
        const QString project = dir.filePath(QStringLiteral("games.kelpa"));
        {
            Window w;
            const QByteArray program = QByteArray("\x01\x08", 2) + QByteArray(98, char(0x01));
            QVERIFY(writeBytes(dir.filePath(QStringLiteral("game.prg")), program));
            w.queueProgram(program, "game.prg");
            ProgramList programs = w.window.programList();
            programs[0].path = dir.filePath(QStringLiteral("game.prg"));
            w.window.setProgramList(programs);
            QVERIFY(w.window.saveProjectTo(project));
            TestBootDialog *dialog = w.openTestBoot();
            QVERIFY(dialog);
            dialog->findChild<QComboBox *>(QStringLiteral("cbCartridge"))->setCurrentIndex(1);
            w.chooseRomFolder(dialog, roms);
            QVERIFY(bootsDone(dialog));
            dialog->reject();
            // No step of undo, yet the project has changed.
            QVERIFY(w.window.hasUnsavedChanges());
            QVERIFY(w.window.isWindowModified());
            QVERIFY(w.window.saveProjectTo(project));
            QVERIFY(!w.window.hasUnsavedChanges());
        }
        const QString text = QString::fromUtf8(fileBytes(project));
        QVERIFY2(text.endsWith(QStringLiteral("\ntestboot.cartridge=magicdesk\ntestboot.roms=c64roms\n")), qPrintable(text));
        QSettings(QStringLiteral("KelpaBuild"), QStringLiteral("KelpaBuild")).clear();
        if (!folderKept)
            QVERIFY(QFile::remove(roms + QStringLiteral("/kernal")));

        Window opened;
        QVERIFY(opened.window.openProject(project));
        QVERIFY(!opened.window.hasUnsavedChanges());
        TestBootDialog *dialog = opened.openTestBoot();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("cbCartridge"))->currentIndex(), 1);
        QCOMPARE(machineChoice(dialog)->currentIndex(), folderKept ? 1 : 0);
        const QString romsText = dialog->findChild<QLabel *>(QStringLiteral("lbC64Roms"))->text();
        QVERIFY2(folderKept ? romsText.contains(QStringLiteral("KERNAL: "))
                            : romsText.startsWith(QStringLiteral("The ROM files of the project cannot be used: ")),
                 qPrintable(romsText));
        const QString caption = dialog->findChild<QLabel *>(QStringLiteral("lbScreen"))->text();
        QVERIFY2(caption.contains(QStringLiteral("Magic Desk value mode")), qPrintable(caption));
        dialog->reject();
        // The folder stays the project's choice while the stand-ins stand in for it.
        QVERIFY(!opened.window.hasUnsavedChanges());
        QVERIFY(opened.window.saveProjectTo(project));
        QVERIFY(QString::fromUtf8(fileBytes(project)).endsWith(QStringLiteral("\ntestboot.cartridge=magicdesk\ntestboot.roms=c64roms\n")));
    }

    void romFolderWhoseKernalIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");       // what stands under the name `kernal` (tests/hostilefiles.h)
        QTest::addColumn<bool>("remembered");    // the folder of an earlier test boot, or chosen now
        for (const bool remembered : { true, false }) {
            for (const char *kind : { "link to a fifo", "fifo", "directory" })
                QTest::addRow("%s, %s", remembered ? "remembered" : "chosen now", kind) << QString::fromLatin1(kind) << remembered;
        }
    }

    // A folder whose `kernal` became a link to a FIFO after it was remembered: opening the dialog must not
    // wait for a writer (it would, at every later Test boot); it falls back to the stand-ins and says why.
    void romFolderWhoseKernalIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, remembered);
        QTemporaryDir roms;
        QVERIFY(writeRomFolder(roms.path()));
        if (remembered) {
            Window w;
            w.queue({ 100 });
            TestBootDialog *dialog = w.openTestBoot();
            w.dialogs->fileAnswers << roms.path();
            machineChoice(dialog)->setCurrentIndex(1);
            QCOMPARE(machineChoice(dialog)->currentIndex(), 1);
        }
        const QString kernal = roms.filePath(QStringLiteral("kernal"));
        QVERIFY(QFile::remove(kernal));
        KELPA_MAKE_ENTRY(kernal, kind);
        const QString reason = QStringLiteral("the KERNAL file %1 cannot be read: %2").arg(kernal, refusalOf(kind));

        Window w;
        w.queue({ 100 });
        const BlockingGuard guard("the Test boot dialog with the ROM folder");
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);
        if (remembered) {
            QCOMPARE(machineChoice(dialog)->currentIndex(), 0);
            const QString said = dialog->findChild<QLabel *>(QStringLiteral("lbC64Roms"))->text();
            QVERIFY2(said.startsWith(QStringLiteral("The ROM files of the last test boot cannot be used: ")) && said.contains(reason),
                     qPrintable(said));
        } else {
            w.dialogs->fileAnswers << roms.path();
            machineChoice(dialog)->setCurrentIndex(1);
            QCOMPARE(machineChoice(dialog)->currentIndex(), 0);
            QCOMPARE(w.dialogs->calls.last().kind, QStringLiteral("critical"));
            QVERIFY2(w.dialogs->calls.last().informative.contains(reason), qPrintable(w.dialogs->calls.last().informative));
        }
        QVERIFY2(outcome(dialog).contains(QStringLiteral("waits for a key")), qPrintable(outcome(dialog)));
    }

    // The character ROM's bytes for these characters (bit 7 the leftmost pixel), drawn from the font.
    void glyphsAreTheC64Characters_data()
    {
        QTest::addColumn<int>("screenCode");
        QTest::addColumn<GlyphRows>("rows");
        QTest::newRow("@") << 0x00 << GlyphRows{ 0x3C, 0x66, 0x6E, 0x6E, 0x60, 0x62, 0x3C, 0x00 };
        QTest::newRow("letter A") << 0x01 << GlyphRows{ 0x18, 0x3C, 0x66, 0x7E, 0x66, 0x66, 0x66, 0x00 };
        QTest::newRow("digit 0") << 0x30 << GlyphRows{ 0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00 };
        QTest::newRow("space") << 0x20 << GlyphRows{};
        QTest::newRow("heart") << 0x53 << GlyphRows{ 0x36, 0x7F, 0x7F, 0x7F, 0x3E, 0x1C, 0x08, 0x00 };
        QTest::newRow("vertical line") << 0x42 << GlyphRows{ 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18 };
        QTest::newRow("upper right triangle") << 0x5F << GlyphRows{ 0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01 };
        QTest::newRow("checkerboard") << 0x66 << GlyphRows{ 0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33 };
        QTest::newRow("line two rows above the middle (private use)")
            << 0x45 << GlyphRows{ 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00 };
        QTest::newRow("lower right corner (private use)")
            << 0x7A << GlyphRows{ 0x03, 0x03, 0x03, 0x03, 0x03, 0x03, 0xFF, 0xFF };
        QTest::newRow("reverse A") << 0x81 << GlyphRows{ 0xE7, 0xC3, 0x99, 0x81, 0x99, 0x99, 0x99, 0xFF };
        QTest::newRow("reverse space") << 0xA0 << GlyphRows{ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    }
    void glyphsAreTheC64Characters()
    {
        QFETCH(int, screenCode);
        QFETCH(GlyphRows, rows);
        QCOMPARE(C64Charset::fromWindowFont().glyph(quint8(screenCode)), rows);
    }

    // A character the table names but the font lacks would show as the placeholder box.
    void everyScreenCodeHasAGlyph()
    {
        const C64Charset &charset = C64Charset::fromWindowFont();
        for (int code = 0; code < 256; ++code) {
            QVERIFY2(charset.hasGlyph(quint8(code)), qPrintable(QString::number(code, 16)));
            if (code != 0x20 && code != 0x60)   // the two spaces are the only empty cells
                QVERIFY2(charset.glyph(quint8(code)) != GlyphRows{}, qPrintable(QString::number(code, 16)));
        }
    }

    void keysGiveTheC64Codes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("code");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        QTest::newRow("digit 1") << int(Qt::Key_1) << none << 0x31;
        QTest::newRow("letter a is the C64's upper-case A") << int(Qt::Key_A) << none << 0x41;
        QTest::newRow("shifted A") << int(Qt::Key_A) << shift << 0xC1;
        QTest::newRow("space") << int(Qt::Key_Space) << none << 0x20;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << 0x0D;
        QTest::newRow("cursor down") << int(Qt::Key_Down) << none << 0x11;
        QTest::newRow("cursor up is shifted down") << int(Qt::Key_Up) << none << 0x91;
        QTest::newRow("cursor left is shifted right") << int(Qt::Key_Left) << none << 0x9D;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 0x85;
        QTest::newRow("F7") << int(Qt::Key_F7) << none << 0x88;
        QTest::newRow("F2") << int(Qt::Key_F2) << none << 0x89;
        QTest::newRow("shifted F1 is F2") << int(Qt::Key_F1) << shift << 0x89;
        QTest::newRow("F8") << int(Qt::Key_F8) << none << 0x8C;
        QTest::newRow("exclamation mark") << int(Qt::Key_Exclam) << shift << 0x21;
        QTest::newRow("at sign") << int(Qt::Key_At) << none << 0x40;
        QTest::newRow("pound") << int(Qt::Key_sterling) << none << 0x5C;
        QTest::newRow("left arrow") << int(Qt::Key_QuoteLeft) << none << 0x5F;
    }
    void keysGiveTheC64Codes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, code);
        QCOMPARE(c64KeyCode(key, Qt::KeyboardModifiers(modifiers)), std::optional<int>(code));
    }

    void keysTheC64LacksSendNothing()
    {
        QCOMPARE(c64KeyCode(Qt::Key_Escape, Qt::NoModifier), std::nullopt);
        QCOMPARE(c64KeyCode(Qt::Key_Tab, Qt::NoModifier), std::nullopt);
        QCOMPARE(c64KeyCode(Qt::Key_A, Qt::ControlModifier), std::nullopt);
    }

    // The menu prints its text through BASIC's string output, which stops at a 0x00 or a double quote,
    // and the screen editor wraps at 40 columns: a 45-character line goes on in row 2, and the Return
    // after it starts row 3.
    void menuScreenAsTheC64ShowsIt()
    {
        Window w;
        const QString long45 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHI");
        w.widget<QPlainTextEdit>("menuEditor")
            ->setPlainText(long45 + QStringLiteral("\n1 GAME1\n2 GAME2\nEND\"NOT SHOWN"));
        w.combo("cbborderColor")->setCurrentIndex(Blue);
        w.combo("cbScreenColor")->setCurrentIndex(LightBlue);
        w.combo("cbTextColor")->setCurrentIndex(White);
        w.queue({ 100, 200 });

        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);
        const kelpasim::ScreenState &screen = screenOf(dialog)->screen();
        const QStringList expected = { long45.left(40), long45.mid(40), QStringLiteral("1 GAME1"),
                                       QStringLiteral("2 GAME2"), QStringLiteral("END") };
        for (int row = 0; row < kelpasim::ScreenState::rows; ++row) {
            const QString text = row < expected.size() ? expected[row] : QString();
            QCOMPARE(screenRow(screen, row), text.leftJustified(kelpasim::ScreenState::columns, u' '));
        }
        QCOMPARE(screen.border, Blue);
        QCOMPARE(screen.background, LightBlue);
        for (int cell = 0; cell < 4 * kelpasim::ScreenState::columns; ++cell)
            QCOMPARE(screen.colourRam[cell] & 0x0F, White);

        // Cell (0, 0) holds the A: its top row 0x18 has ink in pixels 3 and 4 only. Drawn at scale 2.
        C64ScreenView *view = screenOf(dialog);
        QCOMPARE(view->scale(), 2);
        const QImage drawn = view->grab().toImage();
        QCOMPARE(drawn.size(), QSize(ScreenImageWidth * 2, ScreenImageHeight * 2));
        const QPoint a = cellOrigin(0, 0) * 2;
        QCOMPARE(drawn.pixel(a + QPoint(3 * 2, 0)), paletteRgb(White));
        QCOMPARE(drawn.pixel(a + QPoint(3 * 2 + 1, 1)), paletteRgb(White));
        QCOMPARE(drawn.pixel(a + QPoint(0, 0)), paletteRgb(LightBlue));
        QCOMPARE(drawn.pixel(a + QPoint(2 * 2 + 1, 1)), paletteRgb(LightBlue));
        QCOMPARE(drawn.pixel(QPoint(0, 0)), paletteRgb(Blue));
        QCOMPARE(drawn.pixel(QPoint(drawn.width() - 1, drawn.height() - 1)), paletteRgb(Blue));
    }

    void eachBanksKeyStartsItsProgram_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("bank");
        QTest::newRow("key 1, bank 0") << int(Qt::Key_1) << "GAME1.PRG" << 0;
        QTest::newRow("key 2, bank 1") << int(Qt::Key_2) << "GAME2.PRG" << 1;
        QTest::newRow("key 4, bank 3 behind a program of two banks") << int(Qt::Key_4) << "GAME3.PRG" << 3;
    }
    void eachBanksKeyStartsItsProgram()
    {
        QFETCH(int, key);
        QFETCH(QString, program);
        QFETCH(int, bank);
        Window w;
        w.queue({ 1000, 9000, 300 });   // GAME2 fills bank 1 and goes on into bank 2
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);

        QTest::keyClick(dialog, Qt::Key(key));
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank %1 starts %2.").arg(bank).arg(program)), qPrintable(outcome(dialog)));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("lie at $0801 as laid out")), qPrintable(outcome(dialog)));
        QVERIFY(outcome(dialog).contains(QStringLiteral("s on a PAL C64")));
        QVERIFY(!outcome(dialog).contains(QStringLiteral("FAILED")));

        // The same through the list of banks: the item of that bank, clicked.
        QTest::keyClick(dialog, Qt::Key_Z);
        auto *banks = dialog->findChild<QListWidget *>(QStringLiteral("bankList"));
        QListWidgetItem *item = banks->findItems(QStringLiteral("Bank %1,").arg(bank), Qt::MatchStartsWith).value(0);
        QVERIFY(item);
        QVERIFY(item->text().endsWith(program));
        QTest::mouseClick(banks->viewport(), Qt::LeftButton, {}, banks->visualItemRect(item).center());
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank %1 starts %2.").arg(bank).arg(program)), qPrintable(outcome(dialog)));
    }

    // Bank 2 holds the second half of GAME2: its key starts the middle of a program.
    void aBankInsideAProgramIsNamed()
    {
        Window w;
        w.queue({ 1000, 9000, 300 });
        TestBootDialog *dialog = w.openTestBoot();
        QTest::keyClick(dialog, Qt::Key_3);
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank 2 lies inside GAME2.PRG, which starts in bank 1")),
                 qPrintable(outcome(dialog)));
    }

    // A BASIC program stored with the BASIC start: RAM holds the stored bytes when BASIC's statement
    // loop is first reached, and the start's SYS then hands the program itself to BASIC. Where the
    // Kelpa's counter leaves a bank at $8000, the start puts BASIC's top of memory there (MEMSIZ $8000):
    // PRINT FRE(0) gives 8 KB less than after LOAD and RUN. Vardo 2.8's last write of $80 to $DE00
    // switches a Magic Desk's ROM off, and BASIC has all its 38,911 bytes.
    void aBasicStartHandsItsProgramToBasic_data()
    {
        QTest::addColumn<int>("cartridge");   // the dialog's cartridge choice
        QTest::addColumn<QString>("started");
        QTest::newRow("Kelpa: a bank shows at $8000")
            << 0 << "Its BASIC start ran it; BASIC has 30,719 bytes free instead of 38,911: a bank shows at $8000.";
        QTest::newRow("Magic Desk: the ROM is off") << 1 << "Its BASIC start ran it as after LOAD and RUN.";
    }

    void aBasicStartHandsItsProgramToBasic()
    {
        QFETCH(int, cartridge);
        QFETCH(QString, started);
        Window w;
        w.queue({ 1000, 500 });
        ProgramList programs = w.window.programList();
        const QByteArray basic = basicText({ QByteArray(1, basictoken::Print) + "\"HELLO\"" });
        programs[1].data = *withBasicStart(basic);
        programs[1].basicStartAdded = true;
        layoutPrograms(programs, w.window.osImageSize());
        w.window.setProgramList(programs);
        w.window.refreshProgramView();

        TestBootDialog *dialog = w.openTestBoot();
        dialog->findChild<QComboBox *>(QStringLiteral("cbCartridge"))->setCurrentIndex(cartridge);
        QVERIFY(bootsDone(dialog));
        QTest::keyClick(dialog, Qt::Key_2);
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank 1 starts GAME2.PRG.")), qPrintable(outcome(dialog)));
        QVERIFY(outcome(dialog).contains(QStringLiteral("lie at $0801 as laid out")));
        QVERIFY2(outcome(dialog).contains(started), qPrintable(outcome(dialog)));
    }

    void aKeyNoBankHasIsIgnored()
    {
        Window w;
        w.queue({ 1000 });
        TestBootDialog *dialog = w.openTestBoot();
        QTest::keyClick(dialog, Qt::Key_Z);
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("0x5A (Z): the menu ignored it")), qPrintable(outcome(dialog)));
    }

    // The screen has the keyboard; Return is the C64's key there, not the dialog's default button.
    void keysTypedOnTheScreenReachTheC64()
    {
        Window w;
        w.queue({ 1000 });
        TestBootDialog *dialog = w.openTestBoot();
        QCOMPARE(dialog->focusWidget(), screenOf(dialog));
        QTest::keyClick(screenOf(dialog), Qt::Key_Return);
        QVERIFY(bootsDone(dialog));
        QVERIFY(dialog->isVisible());
        QVERIFY2(outcome(dialog).contains(QStringLiteral("0x0D (Return / Ctrl-M): the menu ignored it")),
                 qPrintable(outcome(dialog)));
        QTest::keyClick(screenOf(dialog), Qt::Key_1);
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank 0 starts GAME1.PRG.")), qPrintable(outcome(dialog)));
    }

    void vardo216FunctionKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("bank");
        const int keys[] = { Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4,
                             Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8 };
        for (int n = 0; n < 8; ++n)
            QTest::newRow(qPrintable(QStringLiteral("F%1 starts bank %2").arg(n + 1).arg(n + 8, 0, 16).toUpper())) << keys[n] << n + 8;
    }
    void vardo216FunctionKeys()
    {
        QFETCH(int, key);
        QFETCH(int, bank);
        Window w;
        w.selectVariant(OsVariant::Vardo216);
        QList<int> lengths;
        for (int n = 0; n < 16; ++n)
            lengths << 500;
        w.queue(lengths);
        // F1, F3, F5, F7 and the shifted F2, F4, F6, F8 on banks 8 to F.
        const int codes[] = { 0x85, 0x89, 0x86, 0x8A, 0x87, 0x8B, 0x88, 0x8C };
        const char *lists[] = { "cbbank8Key", "cbbank9Key", "cbbankAKey", "cbbankBKey",
                                "cbbankCKey", "cbbankDKey", "cbbankEKey", "cbbankFKey" };
        for (int n = 0; n < 8; ++n)
            w.combo(lists[n])->setCurrentIndex(codes[n]);

        TestBootDialog *dialog = w.openTestBoot();
        QTest::keyClick(dialog, Qt::Key(key));
        QVERIFY(bootsDone(dialog));
        const QString digit = QString::number(bank, 16).toUpper();
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank %1 starts GAME%2.PRG.").arg(digit).arg(bank + 1)),
                 qPrintable(outcome(dialog)));
    }

    // Lumo has no menu: it copies bank 0 and starts it at once.
    void lumoShowsItsProgramsStart()
    {
        Window w;
        w.selectVariant(OsVariant::Lumo);
        w.queue({ 3000 });
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank 0 starts GAME1.PRG.")), qPrintable(outcome(dialog)));
        QVERIFY(outcome(dialog).contains(QStringLiteral("Its 3000 bytes lie at $0801 as laid out.")));
        QVERIFY(outcome(dialog).contains(QStringLiteral("From switching on to the start")));
        QCOMPARE(dialog->findChild<QListWidget *>(QStringLiteral("bankList"))->count(), 0);
    }

    // A program that loads at $C000 runs only once its move start has put it there: the dialog says where
    // its bytes are as the CPU reads them when the start jumps to it, not at $0801 where the menu copied them.
    void aMovedProgramIsJudgedWhereItLoads()
    {
        Window w;
        w.selectVariant(OsVariant::Lumo);
        const QByteArray loop("\x4C\x00\xC0", 3); // JMP $C000
        ProgramEntry program;
        program.data = *withMoveStart(loop, 0xC000, 0xC000);
        program.movedTo = 0xC000;
        program.path = QStringLiteral("/home/c64/HIGH.PRG");
        ProgramList programs{ program };
        layoutPrograms(programs, w.window.osImageSize());
        w.window.setProgramList(programs);
        w.window.refreshProgramView();
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Its move start put its 3 bytes at $C000 and started it at $C000.")),
                 qPrintable(outcome(dialog)));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("still runs, at $C000")), qPrintable(outcome(dialog)));
    }

    void bootedBytesAreWhatGenerateRomWrites_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<bool>("padFF");
        QTest::newRow("Vardo 2.8, x1, 0xFF fill") << int(OsVariant::Vardo28) << 0 << true;
        QTest::newRow("Vardo 2.8, x2, 0x00 fill") << int(OsVariant::Vardo28) << 1 << false;
        QTest::newRow("Vardo 2.16, x4") << int(OsVariant::Vardo216) << 2 << true;
        // 1 MiB, all of it: the Kelpa's bank counter reaches every bank of the EPROM.
        QTest::newRow("Vardo 2.16, x8") << int(OsVariant::Vardo216) << 3 << true;
        QTest::newRow("Lumo, x1") << int(OsVariant::Lumo) << 0 << true;
    }
    void bootedBytesAreWhatGenerateRomWrites()
    {
        QFETCH(int, variant);
        QFETCH(int, repeat);
        QFETCH(bool, padFF);
        Window w;
        w.selectVariant(OsVariant(variant));
        w.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("1 GAME1"));
        w.combo("cbTextColor")->setCurrentIndex(Red);
        w.queue(variant == int(OsVariant::Lumo) ? QList<int>{ 2000 } : QList<int>{ 2000, 9000 });
        w.combo("cbCompileRepeat")->setCurrentIndex(repeat);
        w.widget<QCheckBox>("cbPadFF")->setChecked(padFF);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rom.bin"));
        w.dialogs->fileAnswers << path;
        w.dialogs->yesNoAnswers << true;   // write despite the keys of empty banks
        w.window.btnGenerateSingleClicked();
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));

        TestBootDialog *dialog = w.openTestBoot();
        QCOMPARE(dialog->bootedImage(), written.readAll());
    }

    // The same findings as Generate ROM asks about: here the keys 2 to 8 of banks without a program,
    // and a menu line longer than the screen.
    void findingsOfTheCartridgeAreListed()
    {
        Window w;
        w.queue({ 1000 });
        w.widget<QPlainTextEdit>("menuEditor")->setPlainText(QString(45, u'X'));
        BankKeys keys{};
        for (int bank = 0; bank < MaxBanks; ++bank)
            keys[bank] = w.combo(qPrintable(QStringLiteral("cbbank%1Key").arg(bankDigit(bank))))->currentIndex();
        const Findings expected =
            cartridgeFindings(OsVariant::Vardo28, w.window.programList(), keys, QString(45, u'X'));
        QVERIFY(expected.size() >= 2);

        TestBootDialog *dialog = w.openTestBoot();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("findingList"));
        QCOMPARE(list->count(), expected.size());
        for (int n = 0; n < expected.size(); ++n)
            QCOMPARE(list->item(n)->text(), expected[n].sentence);
    }

    void aProgramReachingTheCartridgeWindow_data()
    {
        QTest::addColumn<int>("cartridge");   // the dialog's cartridge choice
        QTest::addColumn<bool>("hidden");
        // GAME1.PRG's 36,000 bytes run from $0801 to $94A0. The Kelpa's counter leaves a bank at $8000 after
        // every start (after Vardo 2.8's copy and its last write to $DE00, bank 0): the CPU reads it there.
        QTest::newRow("Kelpa") << 0 << true;
        // Vardo 2.8's last write, $80 to $DE00, switches a Magic Desk's ROM off: RAM shows at $8000.
        QTest::newRow("Magic Desk") << 1 << false;
    }

    // The findings listed and the landing told are those of the cartridge chosen in the dialog.
    void aProgramReachingTheCartridgeWindow()
    {
        QFETCH(int, cartridge);
        QFETCH(bool, hidden);
        Window w;
        w.queue({ 36000 });
        TestBootDialog *dialog = w.openTestBoot();
        dialog->findChild<QComboBox *>(QStringLiteral("cbCartridge"))->setCurrentIndex(cartridge);
        QVERIFY(bootsDone(dialog));
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("findingList"));
        QStringList listed;
        for (int n = 0; n < list->count(); ++n)
            listed << list->item(n)->text();
        const QString finding = QStringLiteral("Bytes $8000-$94A0 of GAME1.PRG (bank 0) are hidden: the cartridge's "
                                               "bank 0 shows there after the start");
        QCOMPARE(listed.contains(finding), hidden);

        QTest::keyClick(dialog, Qt::Key_1);
        QVERIFY(bootsDone(dialog));
        const QString landing = hidden ? QStringLiteral("FAILED: bytes $8000-$94A0 of GAME1.PRG are hidden: the "
                                                        "cartridge's bank 0 shows there after the start.")
                                       : QStringLiteral("Its 36000 bytes lie at $0801 as laid out.");
        QVERIFY2(outcome(dialog).contains(landing), qPrintable(outcome(dialog)));
    }

    void escapeClosesAndLeavesTheWindowAsItWas()
    {
        Window w;
        w.queue({ 1000, 2000 });
        w.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("MENU"));
        w.window.setLastDir(QStringLiteral("/home/c64"));
        const QString text = w.widget<QPlainTextEdit>("menuEditor")->toPlainText();
        const QList<QComboBox *> lists = w.window.findChildren<QComboBox *>();
        QList<int> indexes;
        for (QComboBox *list : lists)
            indexes << list->currentIndex();
        const ProgramList programs = w.window.programList();

        QPointer<TestBootDialog> dialog = w.openTestBoot();
        QVERIFY(dialog);
        QVERIFY(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
        QTest::keyClick(dialog, Qt::Key_1);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog || !dialog->isVisible());
        QTRY_VERIFY(!dialog);   // deleted on close

        QCOMPARE(w.widget<QPlainTextEdit>("menuEditor")->toPlainText(), text);
        for (int n = 0; n < lists.size(); ++n)
            QCOMPARE(lists[n]->currentIndex(), indexes[n]);
        QCOMPARE(w.window.programList().size(), programs.size());
        for (int n = 0; n < programs.size(); ++n) {
            QCOMPARE(w.window.programList()[n].data, programs[n].data);
            QCOMPARE(w.window.programList()[n].offset, programs[n].offset);
        }
        QCOMPARE(w.window.lastDir(), QStringLiteral("/home/c64"));
        QVERIFY(w.dialogs->calls.isEmpty());
    }

    void aBootLeavesTheWindowResponsive_data()
    {
        QTest::addColumn<bool>("loopingKernal");
        QTest::newRow("the remembered ROMs' KERNAL loops for ever, as the dialog opens") << true;
        QTest::newRow("a key's program runs its 3 s on the test ROMs") << false;
    }

    // A boot on the user's ROMs takes a second or more of the PC's time: a KERNAL that loops runs to the
    // cycle limit, a started program for its 3 s. Meanwhile the window's event loop goes on (a timer
    // fires) and the outcome says that the C64 is booting.
    void aBootLeavesTheWindowResponsive()
    {
        QFETCH(bool, loopingKernal);
        QTemporaryDir roms;
        QVERIFY(writeRomFolder(roms.path(), loopingKernal ? ::loopingKernal() : testKernal()));
        Window w;
        w.queueLoopingProgram();
        QPointer<TestBootDialog> dialog = w.openTestBoot();
        QVERIFY(dialog);
        if (loopingKernal) {
            // Chosen in an earlier test boot, the folder is used as the next one opens.
            w.chooseRomFolder(dialog, roms.path());
            QTest::keyClick(dialog, Qt::Key_Escape);
            QTRY_VERIFY(!dialog);
            dialog = w.openTestBoot(false);
        } else {
            w.chooseRomFolder(dialog, roms.path());
            QVERIFY(bootsDone(dialog));
            QTest::keyClick(dialog, Qt::Key_1);
        }
        QVERIFY(dialog->booting());
        QVERIFY2(outcome(dialog).startsWith(QStringLiteral("Booting…")), qPrintable(outcome(dialog)));

        int ticksWhileBooting = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (dialog && dialog->booting())
                ++ticksWhileBooting;
        });
        ticker.start(0);
        QTRY_VERIFY(ticksWhileBooting > 0);
        ticker.stop();
        if (loopingKernal)
            return;   // closed while the boot runs: its cycle limit is not waited for
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("s after its start the program still runs, at $080D in RAM")),
                 qPrintable(outcome(dialog)));
    }

    void outcomesAsAUserNamesThem_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::addColumn<int>("cartridge");        // the cartridge choice: 0 the Kelpa, 1 a Magic Desk .crt
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("said");     // parts of the outcome
        QTest::addColumn<QString>("shown");        // a row of the screen at the end of the run; empty: not asked

        using namespace basictoken;
        // 10 SYS 2061 and the machine code at 2061 ($080D) behind the end of the program.
        const auto sys = [](const char *code, int length) { return basicText({ QByteArray(1, Sys) + "2061" }) + QByteArray(code, length); };
        const QString ended = QStringLiteral("s after its start, as after RUN.");
        for (const bool realRoms : { false, true }) {
            const QByteArray machine = realRoms ? "test ROMs: " : "stand-ins: ";
            // END, the end of the program and a SYS that returns go to READY. without an error (IERROR with
            // X = $80), as after RUN: no failure.
            QTest::newRow(machine + "a program that ENDs")
                << realRoms << 0 << basicText({ QByteArray(1, Rem) + "HI", QByteArray(1, End) }) << false
                << QStringList{ "The program ended at READY ", ended } << "READY.";
            QTest::newRow(machine + "a program that runs off its last line")
                << realRoms << 0 << basicText({ QByteArray(1, Rem) + "HI" }) << false
                << QStringList{ "The program ended at READY ", ended } << "READY.";
            QTest::newRow(machine + "machine code that returns to BASIC")
                << realRoms << 0 << sys("\x60", 1) << false << QStringList{ "The program ended at READY ", ended } << QString();
            QTest::newRow(machine + "machine code that loops")
                << realRoms << 0 << sys("\x4C\x0D\x08", 3) << false
                << QStringList{ "s after its start the program still runs, at $080D in RAM." } << QString();
            // GOTO ($A8A0) finds no line 30: error 17 in line 20, as BASIC prints it on the screen.
            QTest::newRow(machine + "a BASIC error")
                << realRoms << 0 << basicText({ QByteArray(1, Rem), QByteArray(1, Goto) + "30" }) << true
                << QStringList{ "FAILED: the program stopped with a BASIC error ", "s after its start: ?UNDEF'D STATEMENT  ERROR IN 20" }
                << "?UNDEF'D STATEMENT  ERROR IN 20";
            QTest::newRow(machine + "an opcode that stops the 6510")
                << realRoms << 0 << sys("\x02", 1) << true
                << QStringList{ "FAILED: the program crashed ", "s after its start: JAM opcode $02 at $080D in RAM" }
                << QString();
            // The KERNAL's BRK handler ($FE66) starts BASIC warm: a crash.
            QTest::newRow(machine + "a BRK, from a Magic Desk .crt")
                << realRoms << 1 << sys("\x00\x00", 2) << true
                << QStringList{ "FAILED: the program crashed ", "s after its start: BRK at $080D in RAM" } << QString();
        }
    }

    // After a key, the dialog tells what the program did as a C64 user names it, on the stand-ins (as far
    // as they run its BASIC) and on the user's ROMs (here the project's test ROMs) alike, and shows the
    // screen at the end of the run, saying which machine and cartridge mode showed it.
    void outcomesAsAUserNamesThem()
    {
        QFETCH(bool, realRoms);
        QFETCH(int, cartridge);
        QFETCH(QByteArray, program);
        QFETCH(bool, fails);
        QFETCH(QStringList, said);
        QFETCH(QString, shown);
        QTemporaryDir roms;
        QVERIFY(writeRomFolder(roms.path()));
        Window w;
        w.queueProgram(program, "PROGRAM.PRG");
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);
        if (realRoms) {
            w.chooseRomFolder(dialog, roms.path());
            QVERIFY(bootsDone(dialog));
        }
        dialog->findChild<QComboBox *>(QStringLiteral("cbCartridge"))->setCurrentIndex(cartridge);
        QVERIFY(bootsDone(dialog));
        const QString machine = realRoms ? QStringLiteral("the C64's own KERNAL and BASIC") : QStringLiteral("the KERNAL and BASIC stand-ins");
        const QString mode = cartridge ? QStringLiteral("Magic Desk value mode") : QStringLiteral("Kelpa counter mode");
        const auto caption = [dialog] { return dialog->findChild<QLabel *>(QStringLiteral("lbScreen"))->text(); };
        QCOMPARE(caption(), QStringLiteral("The menu screen (%1, %2):").arg(machine, mode));

        QTest::keyClick(dialog, Qt::Key_1);
        QVERIFY(bootsDone(dialog));
        const QString text = outcome(dialog);
        for (const QString &part : said)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" not in:\n") + text));
        QCOMPARE(text.contains(QStringLiteral("FAILED")), fails);
        QVERIFY2(caption().startsWith(QStringLiteral("The screen ")) && caption().endsWith(QStringLiteral(" s after the start (%1, %2):").arg(machine, mode)),
                 qPrintable(caption()));
        if (!shown.isEmpty()) {
            bool found = false;
            for (int row = 0; row < kelpasim::ScreenState::rows; ++row)
                found = found || screenRow(screenOf(dialog)->screen(), row).startsWith(shown);
            QVERIFY2(found, qPrintable(shown));
        }
    }

    // Closed while its boot runs, the dialog goes at once and answers nothing: the boot is told to stop.
    void closingDuringABootStopsIt()
    {
        QTemporaryDir roms;
        QVERIFY(writeRomFolder(roms.path(), loopingKernal()));
        Window w;
        w.queue({ 100 });
        QPointer<TestBootDialog> dialog = w.openTestBoot();
        w.chooseRomFolder(dialog, roms.path());
        QVERIFY(dialog->booting());
        QSignalSpy finished(dialog, &TestBootDialog::bootFinished);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QTRY_VERIFY(!dialog);
        QCOMPARE(finished.count(), 0);
    }

    // What the dialog's closing relies on: a boot runner gone stops its boots, which end long before
    // the minute of C64 time that the looping KERNAL would run to its cycle limit.
    void aBootRunnerGoneStopsItsBoots()
    {
        auto roms = std::make_shared<kelpasim::C64Roms>();
        const QByteArray kernal = loopingKernal(), basic = fileBytes(QStringLiteral(KELPA_TEST_ROM_DIR "/testbasic.bin"));
        roms->kernal.assign(kernal.cbegin(), kernal.cend());
        roms->basic.assign(basic.cbegin(), basic.cend());
        std::atomic<bool> stopped = false, answered = false;
        {
            BootRunner runner;
            runner.start(
                [&stopped, roms](kelpasim::BootWatch *watch) {
                    const KeyStart start = startWithKey(QByteArray(8192, char(0xFF)), OsVariant::Vardo28,
                                                        kelpasim::CartridgeMode::Counting, std::nullopt, testSeed(),
                                                        C64RomRun{ roms }, watch);
                    stopped = start.boot.stopped;
                    return start;
                },
                [&answered](const KeyStart &) { answered = true; });
            QVERIFY(runner.waiting());
        }
        QVERIFY(stopped);
        QVERIFY(!answered);
    }

    void theLatestKeyIsAnswered_data()
    {
        QTest::addColumn<bool>("whileTheMenuBoots");
        QTest::newRow("keys pressed while the menu boots") << true;
        QTest::newRow("keys pressed while a key's boot runs") << false;
    }

    // The outcome answers one key: a key pressed while a boot runs takes the place of the one before,
    // and a key pressed before the menu is there goes to the menu once it is.
    void theLatestKeyIsAnswered()
    {
        QFETCH(bool, whileTheMenuBoots);
        Window w;
        w.widget<QPlainTextEdit>("menuEditor")->setPlainText(QStringLiteral("1 GAME1"));
        w.queue({ 1000, 9000, 300 });
        TestBootDialog *dialog = w.openTestBoot(!whileTheMenuBoots);
        QVERIFY(dialog);
        QSignalSpy finished(dialog, &TestBootDialog::bootFinished);
        QTest::keyClick(dialog, Qt::Key_1);
        QTest::keyClick(dialog, Qt::Key_3);
        QTest::keyClick(dialog, Qt::Key_4);
        QVERIFY(bootsDone(dialog));
        QCOMPARE(finished.count(), 1);
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Key 0x34 (4) chose bank 3.")), qPrintable(outcome(dialog)));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank 3 starts GAME3.PRG.")), qPrintable(outcome(dialog)));
        // The stand-ins stop at the program's start: the screen is the menu's.
        QCOMPARE(screenRow(screenOf(dialog)->screen(), 0).trimmed(), QStringLiteral("1 GAME1"));
    }

    // Another choice of ROMs boots the menu again on them; the boot still running on the ones before is
    // stopped, and its outcome never shows.
    void aNewRomChoiceRestartsTheBoot()
    {
        QTemporaryDir roms;
        QVERIFY(writeRomFolder(roms.path(), loopingKernal()));
        Window w;
        w.queue({ 100 });
        TestBootDialog *dialog = w.openTestBoot();
        w.chooseRomFolder(dialog, roms.path());
        QVERIFY(dialog->booting());
        machineChoice(dialog)->setCurrentIndex(0);
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("The menu waits for a key")), qPrintable(outcome(dialog)));
        QVERIFY(!outcome(dialog).contains(QStringLiteral("cycle limit")));
    }

    void liveMachines_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::newRow("stand-ins") << false;
        QTest::newRow("test ROMs") << true;
    }

    // The program's screen is the VIC-II's picture, whatever mode the program chose: the hires bitmap of
    // the test program vichires (bank 0, bitmap $2000, colours in the screen at $0400; bitmap byte at
    // offset o of its page: o EOR $A5; screen byte of cell n: n & $FF, whose high nibble colours the 1 bits
    // and low nibble the 0 bits; border yellow), on either machine, after the start and live.
    void programScreenIsTheVicIIsPicture_data() { liveMachines_data(); }
    void programScreenIsTheVicIIsPicture()
    {
        QFETCH(bool, realRoms);
        const QByteArray program = testProgram("vichires");
        QVERIFY(!program.isEmpty());
        QTemporaryDir roms;
        Window w;
        w.queueProgram(program, "VICHIRES.PRG");
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);
        if (realRoms) {
            QVERIFY(writeRomFolder(roms.path()));
            w.chooseRomFolder(dialog, roms.path());
            QVERIFY(bootsDone(dialog));
        }
        QTest::keyClick(dialog, Qt::Key_1);
        QVERIFY(bootsDone(dialog));
        for (const bool live : { false, true }) {
            if (live)
                QVERIFY(framesReach(dialog, 3));
            const QImage image = screenOf(dialog)->screenImage();
            QCOMPARE(image.pixel(0, 0), paletteRgb(Yellow));
            for (const int row : { 0, 12, 24 }) {
                for (const int column : { 0, 17, 39 }) {
                    const int cell = row * 40 + column;
                    for (int y = 0; y < CellPixels; ++y) {
                        const quint8 bits = quint8(((cell * 8 + y) & 0xFF) ^ 0xA5);
                        for (int x = 0; x < CellPixels; ++x) {
                            const int colour = (bits & (0x80 >> x)) ? (cell & 0xFF) >> 4 : cell & 0x0F;
                            QCOMPARE(image.pixel(cellOrigin(column, row) + QPoint(x, y)), paletteRgb(colour));
                        }
                    }
                }
            }
        }
    }

    // After the start the C64 runs on: the frames follow each other and the screen shows what the
    // program draws (the jiffy clock it copies moves on), the caption the C64 time since the start.
    void liveViewAdvancesFrames_data() { liveMachines_data(); }
    void liveViewAdvancesFrames()
    {
        QFETCH(bool, realRoms);
        LiveStart live;
        QVERIFY(live.start(jiffyToScreen, realRoms));
        TestBootDialog *dialog = live.dialog;
        const quint64 first = dialog->liveFrames();
        const quint8 jiffies = screenOf(dialog)->screen().screenCodes[0];
        const QImage before = screenOf(dialog)->screenImage();
        QVERIFY(framesReach(dialog, first + 5));
        QVERIFY(screenOf(dialog)->screen().screenCodes[0] != jiffies);
        QVERIFY(screenOf(dialog)->screenImage() != before);
        const QString caption = dialog->findChild<QLabel *>(QStringLiteral("lbScreen"))->text();
        QVERIFY2(caption.startsWith(QStringLiteral("The screen ")) && caption.contains(QStringLiteral(" s after the start (")),
                 qPrintable(caption));
        QVERIFY2(liveText(dialog).contains(QStringLiteral("Running live")), qPrintable(liveText(dialog)));
        QCOMPARE(liveText(dialog).contains(QStringLiteral("limited to what they model")), !realRoms);
    }

    // Keys typed in the dialog go to the running program through the key table: GETIN returns them,
    // and the program shows them.
    void keysTypedReachTheRunningProgram_data() { liveMachines_data(); }
    void keysTypedReachTheRunningProgram()
    {
        QFETCH(bool, realRoms);
        LiveStart live;
        QVERIFY(live.start(keysToScreen, realRoms));
        TestBootDialog *dialog = live.dialog;
        QTest::keyClicks(screenOf(dialog), QStringLiteral("HI"));
        QTest::keyClick(screenOf(dialog), Qt::Key_Exclam, Qt::ShiftModifier); // Shift+1 on the PC: the C64 shifts its 1
        QVERIFY(QTest::qWaitFor([&] { return screenRow(screenOf(dialog)->screen(), 0).startsWith(QStringLiteral("HI!")); },
                                bootWaitMilliseconds));
        QVERIFY(!dialog->booting());   // a key of the running program boots nothing
    }

    // Paused, the C64 runs no frame; Step frame runs exactly one, and only while paused.
    void pauseAndStepFrame()
    {
        LiveStart live;
        QVERIFY(live.start(jiffyToScreen, false));
        TestBootDialog *dialog = live.dialog;
        QVERIFY(framesReach(dialog, 2));
        QPushButton *step = button(dialog, "btnStepFrame");
        QPushButton *pause = button(dialog, "btnPause");
        QVERIFY(!step->isEnabled());
        QCOMPARE(pause->text(), QStringLiteral("Pause"));
        const int width = pause->width();
        pause->click();
        QVERIFY(step->isEnabled());
        QCOMPARE(pause->text(), QStringLiteral("Resume"));   // paused, the button says how to go on
        const quint64 paused = dialog->liveFrames();
        QTest::qWait(200);   // ten frames of a running C64
        QCOMPARE(dialog->liveFrames(), paused);
        QCOMPARE(pause->width(), width);   // laid out again with its new text, it stays where it was
        QVERIFY2(liveText(dialog).contains(QStringLiteral("Paused at frame %1.").arg(paused)), qPrintable(liveText(dialog)));
        step->click();
        QCOMPARE(dialog->liveFrames(), paused + 1);
        step->click();
        QCOMPARE(dialog->liveFrames(), paused + 2);
        pause->click();
        QVERIFY(!step->isEnabled());
        QCOMPARE(pause->text(), QStringLiteral("Pause"));
        QVERIFY(framesReach(dialog, paused + 4));
    }

    // Reset switches the C64 off and on with the same cartridge: the menu shows again and takes keys.
    void resetShowsTheMenuAgain()
    {
        LiveStart live;
        QVERIFY(live.start(jiffyToScreen, false));
        TestBootDialog *dialog = live.dialog;
        button(dialog, "btnReset")->click();
        QVERIFY(!dialog->live());
        QVERIFY(bootsDone(dialog));
        QVERIFY(!dialog->live());
        QVERIFY2(outcome(dialog).contains(QStringLiteral("The menu waits for a key")), qPrintable(outcome(dialog)));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("lbScreen"))->text().startsWith(QStringLiteral("The menu screen")));
        QTest::keyClick(dialog, Qt::Key_1);
        QVERIFY(bootsDone(dialog));
        QVERIFY(dialog->live());
    }

    // With the stand-ins the live run goes as far as they follow the program, and says where it ended.
    void standInsSayWhereTheyStopped()
    {
        LiveStart live;
        QVERIFY(live.start(keyThenChrout, false));
        TestBootDialog *dialog = live.dialog;
        QTest::keyClick(screenOf(dialog), Qt::Key_Space);
        QVERIFY(QTest::qWaitFor([&] { return liveText(dialog).contains(QStringLiteral("stopped")); }, bootWaitMilliseconds));
        QVERIFY2(liveText(dialog).contains(QStringLiteral("The stand-ins stopped following the program at $FFD2: "
                                                          "execution of KERNAL ROM at $FFD2")),
                 qPrintable(liveText(dialog)));
        QVERIFY(!button(dialog, "btnPause")->isEnabled());
        const quint64 frames = dialog->liveFrames();
        QTest::qWait(100);
        QCOMPARE(dialog->liveFrames(), frames);
    }

    // Closed while the C64 runs, the dialog goes and takes its run with it.
    void closingWhileRunningStopsTheRun_data() { liveMachines_data(); }
    void closingWhileRunningStopsTheRun()
    {
        QFETCH(bool, realRoms);
        LiveStart live;
        QVERIFY(live.start(jiffyToScreen, realRoms));
        QPointer<TestBootDialog> dialog = live.dialog;
        QVERIFY(framesReach(dialog, 2));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog || !dialog->isVisible());
        QTRY_VERIFY(!dialog);
    }

    // The live view's key table: the C64 keys that the PC lacks, and the keys held with the Commodore
    // key's PC key, which give their plain code.
    void liveKeyTable_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("kind");   // 0 nothing, 1 a typed code, 2 the Commodore key, 3 RESTORE
        QTest::addColumn<int>("code");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("End is RUN/STOP, $03") << int(Qt::Key_End) << none << 1 << 0x03;
        QTest::newRow("Page Up is RESTORE") << int(Qt::Key_PageUp) << none << 3 << 0;
        QTest::newRow("Ctrl is the Commodore key") << int(Qt::Key_Control) << ctrl << 2 << 0;
        QTest::newRow("a letter held with Ctrl gives its plain code") << int(Qt::Key_A) << ctrl << 1 << 0x41;
        QTest::newRow("a shifted letter") << int(Qt::Key_A) << shift << 1 << 0xC1;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 1 << 0x85;
        QTest::newRow("F8 is the shifted F7") << int(Qt::Key_F8) << none << 1 << 0x8C;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << 1 << 0x0D;
        QTest::newRow("Alt with a letter: nothing") << int(Qt::Key_A) << int(Qt::AltModifier) << 0 << 0;
        QTest::newRow("Escape closes, types nothing") << int(Qt::Key_Escape) << none << 0 << 0;
    }
    void liveKeyTable()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, kind);
        QFETCH(int, code);
        const std::optional<LiveC64Key> live = c64LiveKey(key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(live.has_value(), kind != 0);
        if (!live)
            return;
        QCOMPARE(live->restore, kind == 3);
        if (kind == 3)
            return;
        QCOMPARE(live->key.kind == kelpasim::LiveKey::Kind::Commodore, kind == 2);
        QCOMPARE(int(live->key.code), code);
    }

    // The screen's tooltip tells which PC key is which C64 key.
    void keyTableShownInTheTooltip_data()
    {
        QTest::addColumn<QString>("line");
        const auto pc = [](int key) { return QKeySequence(key).toString(QKeySequence::NativeText); };
        QTest::newRow("RUN/STOP") << QStringLiteral("RUN/STOP: ") + pc(Qt::Key_End);
        QTest::newRow("RESTORE") << QStringLiteral("RESTORE: ") + pc(Qt::Key_PageUp);
        QTest::newRow("Commodore") << QStringLiteral("Commodore key: ") + pc(Qt::Key_Control);
        QTest::newRow("F1") << QStringLiteral("F1: ") + pc(Qt::Key_F1);
        QTest::newRow("F2") << QStringLiteral("F2 (Shift and F1): ") + pc(Qt::Key_F2);
        QTest::newRow("F8") << QStringLiteral("F8 (Shift and F7): ") + pc(Qt::Key_F8);
        QTest::newRow("CLR/HOME") << QStringLiteral("CLR/HOME: ") + pc(Qt::Key_Home);
    }
    void keyTableShownInTheTooltip()
    {
        QFETCH(QString, line);
        Window w;
        w.queue({ 100 });
        TestBootDialog *dialog = w.openTestBoot();
        QVERIFY(dialog);
        const QStringList lines = screenOf(dialog)->toolTip().split(u'\n');
        QVERIFY2(lines.contains(line), qPrintable(screenOf(dialog)->toolTip()));
    }

    // The stand-ins' character ROM is the window font's, both sets: the lower-case set's letters at
    // $01-$1A, the capitals at $41-$5A, the reversed characters in $80-$FF.
    void characterRomFromTheFont()
    {
        const C64Charset &charset = C64Charset::fromWindowFont();
        const std::vector<uint8_t> &rom = charset.characterRom();
        QCOMPARE(int(rom.size()), CharacterRomSize);
        const auto romGlyph = [&rom](int offset) {
            GlyphRows rows{};
            for (int y = 0; y < GlyphBytes; ++y)
                rows[y] = rom[std::size_t(offset + y)];
            return rows;
        };
        QCOMPARE(romGlyph(characterRomOffset(0x01)), charset.glyph(0x01));
        QCOMPARE(romGlyph(characterRomOffset(0x81)), charset.glyph(0x81));
        QCOMPARE(romGlyph(characterRomOffset(0x41, true)), charset.glyph(0x01));   // the capital A of both sets
        QVERIFY(charset.hasLowerCaseGlyph(0x01));
        QVERIFY(romGlyph(characterRomOffset(0x01, true)) != charset.glyph(0x01));  // a is not A
        QCOMPARE(romGlyph(characterRomOffset(0x30, true)), charset.glyph(0x30));   // digits are the same
        QCOMPARE(romGlyph(characterRomOffset(0x5E, true)), placeholderGlyph);      // a graphic the font lacks
    }

    // The Magic Desk scheme selects the bank by the value written to $DE00; the menus boot either way.
    void magicDeskCartridgeStartsTheSamePrograms()
    {
        Window w;
        w.queue({ 1000, 9000, 300 });
        TestBootDialog *dialog = w.openTestBoot();
        dialog->findChild<QComboBox *>(QStringLiteral("cbCartridge"))->setCurrentIndex(1);
        QTest::keyClick(dialog, Qt::Key_4);
        QVERIFY(bootsDone(dialog));
        QVERIFY2(outcome(dialog).contains(QStringLiteral("Bank 3 starts GAME3.PRG.")), qPrintable(outcome(dialog)));
    }
};

QTEST_MAIN(TestBootTest)
#include "tst_testboot.moc"
