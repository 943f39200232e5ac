/*
 * Puts the same menu settings and program files through the main window, driven by scripted dialog
 * answers, and through the command-line program, then compares the files both write. A data row is
 * translated twice: configure() turns it into widget states, while settingsArguments() and
 * outputArguments() turn it into options, so a new setting has to go into both translations. Both
 * sides work in one temporary folder under different output names. One window serves a whole row:
 * configured first, then given its programs, then asked for the ROM and, where the variant has a
 * menu, for the menu image and a patched ROM.
 */
#include "../fileops/scripteddialogs.h"
#include "clirunner.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"
#include "gui/mainwindow.h"
#include "gui/mainwindowui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

// addColumn() and QFETCH handle their values by meta-type, so a type of the project's own has to
// be declared before it can be a column.
Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(MenuSettings)

namespace {

// The window in the state a user clicked it into, its dialogs answered from a script.
struct Window {
    MainWindow window;
    // Not owned: the object belongs to the window once the constructor has handed it over, and
    // this pointer only serves to fill in the answers.
    ScriptedDialogs *dialogs = nullptr;

    Window()
    {
        // The plain pointer is taken before the move, which leaves the unique_ptr empty.
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window.setDialogs(std::move(scripted));
    }

    // Looks a box up by its object name. findChild() returns null for an unknown name and the
    // callers use the result directly, so the names here must follow the form's.
    QComboBox *combo(const QString &name) { return window.findChild<QComboBox *>(name); }

    // Uses values directly as box indexes: the variant's number, the colour numbers, the key codes
    // and the repeat exponent. The entries of these boxes must therefore stay in numeric order
    // from 0.
    void configure(OsVariant variant, const MenuSettings &menu, char fillByte, int repeatExponent, bool split)
    {
        combo("vardoSelect")->setCurrentIndex(int(variant));
        combo("cbborderColor")->setCurrentIndex(menu.borderColour);
        combo("cbScreenColor")->setCurrentIndex(menu.backgroundColour);
        combo("cbTextColor")->setCurrentIndex(menu.textColour);
        // The bank is one upper-case hex digit in the box's name: bank 10 is cbbankAKey.
        for (int bank = 0; bank < MaxBanks; ++bank)
            combo(QStringLiteral("cbbank%1Key").arg(QString::number(bank, 16).toUpper()))->setCurrentIndex(menu.keys[bank]);
        window.findChild<QPlainTextEdit *>("menuEditor")->setPlainText(menu.text);
        // The cast matters where char is signed: there the byte $FF is -1 and would not equal the
        // int 0xFF.
        window.findChild<QCheckBox *>("cbPadFF")->setChecked(fillByte == char(0xFF));
        combo("cbCompileRepeat")->setCurrentIndex(repeatExponent);
        combo("cbCompileParity")->setCurrentIndex(split ? 1 : 0);
    }

    // The answers are queued before the slot runs, because it asks its questions during the call.
    // One call adds one file, so the order of the calls is the order of the programs.
    void add(const QString &path, bool stripAnswer)
    {
        dialogs->multiFileAnswers << QStringList{ path };
        dialogs->yesNoAnswers << stripAnswer;
        window.addProgram0();
    }

    // Calls a button's slot with its file dialogs answered in the order they are asked. Both lists
    // are assigned, not appended to, so answers left over from add() or an earlier run cannot
    // reach this one.
    void run(void (MainWindow::*slot)(), const QStringList &fileAnswers)
    {
        dialogs->fileAnswers = fileAnswers;
        dialogs->yesNoAnswers = { true };
        (window.*slot)();
    }
};

// The same settings as command-line options.
QStringList settingsArguments(OsVariant variant, const MenuSettings &menu, const QString &textFile)
{
    // Indexed by the variant's number, so the words must stand in the order of OsVariant.
    static const char *const variantWords[] = { "lumo", "vardo2.8", "vardo2.16" };
    QStringList arguments{ "--os", QLatin1String(variantWords[int(variant)]) };
    const OsImageLayout &layout = osImageLayout(variant);
    // A variant without a menu gets --os alone, with no colour, text or key options.
    if (!layout.hasMenu())
        return arguments;
    arguments << "--border" << QString::number(menu.borderColour) << "--screen" << QString::number(menu.backgroundColour)
              << "--text-colour" << QString::number(menu.textColour) << "--text" << textFile;
    for (int bank = 0; bank < MaxBanks; ++bank) {
        // configure() sets a box for every bank, but here a bank for which the layout has no key
        // offset gets no option. The bank is written in hex, so bank 15 goes out as f.
        if (layout.keyOffsets[bank] != NoOffset)
            arguments << "--key" << QStringLiteral("%1=%2").arg(QString::number(bank, 16)).arg(menu.keys[bank]);
    }
    return arguments;
}

QStringList outputArguments(char fillByte, int repeatExponent, bool split)
{
    // The window's box holds the exponent, the option the number of copies: exponent 2 gives 1 <<
    // 2, so --repeat 4.
    QStringList arguments{ "--fill", fillByte == char(0xFF) ? "ff" : "00", "--repeat", QString::number(1 << repeatExponent) };
    if (split)
        arguments << "--split";
    return arguments;
}

} // namespace

// The command line and the window, given the same settings and programs, write the same bytes.
class TestCliWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commandLineWritesWhatTheWindowWrites_data();
    void commandLineWritesWhatTheWindowWrites();
    void windowTitleAndCommandLineNameTheProjectVersion();
};

// Runs before the rows; if a built-in image does not have its layout's size, QtTest runs none of
// them.
void TestCliWindow::initTestCase()
{
    for (int index = 0; index < OsVariantCount; ++index)
        QVERIFY(builtInOsImage(OsVariant(index)).size() == osImageLayout(OsVariant(index)).imageSize);
}

void TestCliWindow::commandLineWritesWhatTheWindowWrites_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<MenuSettings>("menu");
    QTest::addColumn<Files>("files");
    QTest::addColumn<bool>("strip");   // the answer to "Truncate first 2 bytes?" and the --load-address choice
    QTest::addColumn<char>("fillByte");
    QTest::addColumn<int>("repeatExponent");
    QTest::addColumn<bool>("split");

    QTest::newRow("Vardo 2.8 as the window starts, three programs")
        << OsVariant::Vardo28 << MenuSettings() << basicPrgFiles({ 10000, 3000, 8192 }) << false << char(0xFF) << 0 << false;
    // Key codes 0 and 0xFF are the two ends of a byte's range, and bank 15 needs the hex digit f
    // in its option.
    QTest::newRow("Vardo 2.16 with colours, keys and text changed, filled with 00, x4, even and odd")
        << OsVariant::Vardo216
        << menuWith(6, 14, 1, { { 0, 0x85 }, { 1, 0x20 }, { 9, 0 }, { 15, 0xFF } }, QStringLiteral("PICK ONE:\n1 GAME\n2 DEMO"))
        << basicPrgFiles({ 600, 9000, 1, 4000 }) << false << char(0x00) << 2 << true;
    QTest::newRow("Lumo with one program, x2")
        << OsVariant::Lumo << MenuSettings() << basicPrgFiles({ 7000 }) << false << char(0xFF) << 1 << false;
    // The umlaut reaches the window as a QString but the command line through a UTF-8 file, so
    // both ways must give the same menu bytes. Stripping leaves the three-byte file with the
    // single byte $60.
    QTest::newRow("Vardo 2.8, programs with other load addresses stripped")
        << OsVariant::Vardo28 << menuWith(2, 0, 7, { { 7, 0x41 } }, QStringLiteral("\u00C4 CART"))
        << Files{ QByteArray("\x00\xC0", 2) + programBytes(500, 1), QByteArray("\x08\x01\x60", 3) } << true << char(0xFF) << 3 << false;
    // The second file is one byte long, too short to hold a two-byte load address.
    QTest::newRow("Vardo 2.8, programs with other load addresses kept")
        << OsVariant::Vardo28 << MenuSettings() << Files{ QByteArray("\x00\xC0", 2) + programBytes(500, 1), QByteArray("\x08", 1) }
        << false << char(0xFF) << 0 << false;
}

void TestCliWindow::commandLineWritesWhatTheWindowWrites()
{
    QFETCH(OsVariant, variant);
    QFETCH(MenuSettings, menu);
    QFETCH(Files, files);
    QFETCH(bool, strip);
    QFETCH(char, fillByte);
    QFETCH(int, repeatExponent);
    QFETCH(bool, split);

    QTemporaryDir dir;
    QStringList names;
    for (int n = 0; n < files.size(); ++n) {
        names << QStringLiteral("prog%1.prg").arg(n + 1);
        writeFile(dir.filePath(names.last()), files[n]);
    }
    writeFile(dir.filePath("menu.txt"), menu.text.toUtf8());
    const QStringList settings = settingsArguments(variant, menu, "menu.txt");

    Window window;
    window.configure(variant, menu, fillByte, repeatExponent, split);
    // The programs are added in the order in which the command line names them below; a different
    // order would give the two sides different input.
    for (const QString &name : names)
        window.add(dir.filePath(name), strip);
    window.run(&MainWindow::btnGenerateSingleClicked, { dir.filePath("window.bin") });

    const CliRun built = runCli(dir.path(), QStringList{ "build", "-o", "cli.bin", "--load-address", strip ? "strip" : "keep" }
                                                + settings + outputArguments(fillByte, repeatExponent, split) + names);
    QVERIFY2(built.exitCode == 0, qPrintable(built.err));
    // A split output is two files, the given name with .even and .odd behind it; otherwise the
    // empty suffix stands for the name itself.
    for (const QString &suffix : split ? QStringList{ ".even", ".odd" } : QStringList{ "" }) {
        const QByteArray written = readFile(dir.filePath("window.bin" + suffix));
        // Two empty results would compare equal, so the window's file must have content before the
        // comparison means anything.
        QVERIFY(!written.isEmpty());
        QVERIFY2(readFile(dir.filePath("cli.bin" + suffix)) == written, qPrintable("Generate ROM" + suffix));
    }
    if (!osImageLayout(variant).hasMenu())
        return;

    // The window still has the settings from configure(). The menu command gets those settings
    // without the fill, repeat and split options or the programs.
    window.run(&MainWindow::btnSaveBinPressed, { dir.filePath("window-menu.bin") });
    const CliRun saved = runCli(dir.path(), QStringList{ "menu", "-o", "cli-menu.bin" } + settings);
    QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
    QVERIFY(readFile(dir.filePath("cli-menu.bin")) == readFile(dir.filePath("window-menu.bin")));

    // Patch a whole ROM image of another menu: only the menu bytes change, the same way in both.
    writeFile(dir.filePath("old.bin"), romImage(configuredOsImage(builtInOsImage(variant), osImageLayout(variant),
                                                                  menuWith(3, 4, 5, { { 0, 0x51 } }, "OLD MENU")),
                                                {}, osImageLayout(variant).bankCount, {}));
    // The first answer is the image to patch, the second the file to write. The command line reads
    // old.bin afterwards, so the window's run must leave it as it was.
    window.run(&MainWindow::btnPatchBinPressed, { dir.filePath("old.bin"), dir.filePath("window-patched.bin") });
    const CliRun patched = runCli(dir.path(), QStringList{ "patch", "old.bin", "-o", "cli-patched.bin" } + settings);
    QVERIFY2(patched.exitCode == 0, qPrintable(patched.err));
    QVERIFY(readFile(dir.filePath("cli-patched.bin")) == readFile(dir.filePath("window-patched.bin")));
}

// The version is one fact, project(VERSION): the package is named by it, and the caption on the page
// "Compile ROM image" and `kelpabuild-cli --version` must say the same.
void TestCliWindow::windowTitleAndCommandLineNameTheProjectVersion()
{
    const QString version = QStringLiteral(KELPABUILD_VERSION);
    Window window;
    // The outer window is the helper, the inner one its MainWindow; the caption is found by the
    // label's object name in the form.
    QCOMPARE(window.window.findChild<QLabel *>("label_31")->text(), "KelpaBuild v." + version);

    QTemporaryDir dir;
    const CliRun run = runCli(dir.path(), { "--version" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "kelpabuild-cli " + version + "\n");
}

// The window's widgets need a QApplication, which this macro creates; the guiless variant would
// not do here.
QTEST_MAIN(TestCliWindow)
#include "tst_cli_window.moc"
