// Everyday moves in the window: several programs in one dialog, files dropped from a file manager,
// rows dragged into a new order, the Delete key, names typed without a suffix, and the load-address
// question with the file and its address. Dialogs answer from a script, or, where the standard dialog's own behaviour
// is the point, the real dialog is answered as a user would answer it.

#include "../core/diskimagewriter.h"
#include "../hostilefiles.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"
#include "realdialogs.h"
#include "windowfixture.h"

#include "core/cartridge/movestart.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace {

using SlotOf = void (MainWindow::*)();

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A .PRG that loads at $C000, so that adding it asks the load-address question.
QByteArray machineCodePrg(int length)
{
    return QByteArray("\x00\xC0", 2) + QByteArray(length, char(0xEA));
}

QStringList fileNames(const ProgramList &programs)
{
    QStringList names;
    for (const ProgramEntry &program : programs)
        names << QFileInfo(program.path).fileName();
    return names;
}

QStringList rowTexts(const QListWidget *rows)
{
    QStringList texts;
    for (int row = 0; row < rows->count(); ++row)
        texts << rows->item(row)->text();
    return texts;
}

using NamedFiles = QList<QPair<QString, QByteArray>>;

// What a file manager's drop sends the widget, here without the mouse: false when the drag is not taken.
bool dropUrls(QWidget *widget, const QList<QUrl> &urls)
{
    if (auto *list = qobject_cast<QListWidget *>(widget))
        widget = list->viewport();   // a list view takes drops on its viewport
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = widget->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    QCoreApplication::sendPostedEvents();   // the files are added once the drop is over
    return drop.isAccepted();
}

} // namespace

Q_DECLARE_METATYPE(SlotOf)
Q_DECLARE_METATYPE(QList<QList<int>>)
Q_DECLARE_METATYPE(NamedFiles)

class TestWindowHandling : public QObject {
    Q_OBJECT

private slots:
    void severalFilesInOneDialog_data();
    void severalFilesInOneDialog();
    void droppedProgramFilesAreAdded_data();
    void droppedProgramFilesAreAdded();
    void addedNamesThatAreNoFilesStopTheAdd_data();
    void addedNamesThatAreNoFilesStopTheAdd();
    void droppedNameThatIsNoUtf8IsAdded();
    void draggedRowsReorderThePrograms_data();
    void draggedRowsReorderThePrograms();
    void reorderPastTheCartridgeIsRefused_data();
    void reorderPastTheCartridgeIsRefused();
    void deleteKeyRemovesTheSelectedProgram();
    void savedNamesTakeTheImageSuffix_data();
    void savedNamesTakeTheImageSuffix();
    void patchedImageTakesTheImageSuffix_data();
    void patchedImageTakesTheImageSuffix();
    void splitPairIsImportedAndPatchedAsAPair_data();
    void splitPairIsImportedAndPatchedAsAPair();
    void realSaveDialogAppendsTheSuffix_data();
    void realSaveDialogAppendsTheSuffix();
    void loadAddressQuestionNamesFileAndAddress_data();
    void loadAddressQuestionNamesFileAndAddress();
    void escapeAnswersTheLoadAddressQuestionNo();
    void moveStartIsOfferedBeforeTheLoadAddressQuestion_data();
    void moveStartIsOfferedBeforeTheLoadAddressQuestion();
    void moveStartBoxTakesTheAdvancedAddress_data();
    void moveStartBoxTakesTheAdvancedAddress();
    void programsOfImagesAreChosenFromTheirDirectory_data();
    void programsOfImagesAreChosenFromTheirDirectory();
    void imagesWithoutAProgramToTakeAreRefused_data();
    void imagesWithoutAProgramToTakeAreRefused();
    void programOfAnImageThatLoadsElsewhereIsOfferedTheMoveStart();
};

void TestWindowHandling::severalFilesInOneDialog_data()
{
    QTest::addColumn<NamedFiles>("files");        // chosen in this order; an empty content: no such file
    QTest::addColumn<QList<bool>>("answers");     // to the load-address questions, in order
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("asked");       // the informative texts of the questions
    QTest::addColumn<QString>("refusal");         // the kind of the last box, or empty
    QTest::addColumn<QString>("refusalDetail");

    const QByteArray basic("\x01\x08\x0B\x08", 4);
    QTest::newRow("three programs added in the order chosen")
        << NamedFiles{ { "pong.prg", basic + QByteArray(3000, 'P') }, { "tetris.prg", basic + QByteArray(12000, 'T') },
                       { "intro.prg", basic + QByteArray(500, 'I') } }
        << QList<bool>() << QStringList{ "pong.prg", "tetris.prg", "intro.prg" } << QStringList() << QString() << QString();
    QTest::newRow("each file asked its own load-address question")
        << NamedFiles{ { "one.prg", machineCodePrg(10) }, { "two.prg", basic + "2" }, { "three.prg", machineCodePrg(20) } }
        << QList<bool>{ true, false } << QStringList{ "one.prg", "two.prg", "three.prg" }
        << QStringList{ "one.prg loads at $C000", "three.prg loads at $C000" } << QString() << QString();
    // The first program fills the cartridge to bank 7: the second has no room, the third is not tried.
    QTest::newRow("the second of three refused: the third is not asked about and not added")
        << NamedFiles{ { "big.prg", basic + QByteArray(60000, 'B') }, { "small.prg", basic + "S" },
                       { "asks.prg", machineCodePrg(10) } }
        << QList<bool>{ true } << QStringList{ "big.prg" } << QStringList() << "warning"
        << "Not added: small.prg, asks.prg\nAdded: big.prg";
    QTest::newRow("an unreadable first file stops the others")
        << NamedFiles{ { "gone.prg", QByteArray() }, { "pong.prg", basic + "P" } } << QList<bool>() << QStringList()
        << QStringList() << "critical" << "Not added: gone.prg, pong.prg\nNone of the chosen files was added.";
}

void TestWindowHandling::severalFilesInOneDialog()
{
    QFETCH(NamedFiles, files);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, added);
    QFETCH(QStringList, asked);
    QFETCH(QString, refusal);
    QFETCH(QString, refusalDetail);

    Fixture f;
    QStringList chosen;
    for (const auto &[name, bytes] : files)
        chosen << (bytes.isEmpty() ? f.path(name) : f.writeFile(name, bytes));
    f.dialogs->multiFileAnswers << chosen;
    f.dialogs->yesNoAnswers << answers;
    f.window.addProgram0();

    QCOMPARE(f.dialogs->calls.first().kind, QStringLiteral("open several"));
    QCOMPARE(f.dialogs->calls.first().caption, QStringLiteral("Open File"));
    QCOMPARE(fileNames(f.window.programList()), added);
    QStringList questions;
    for (const ScriptedDialogs::Call &call : f.dialogs->calls) {
        if (call.kind == QLatin1String("question"))
            questions << call.informative;
    }
    QCOMPARE(questions, asked);
    const ScriptedDialogs::Call &last = f.dialogs->calls.last();
    QCOMPARE(last.kind == QLatin1String("warning") || last.kind == QLatin1String("critical") ? last.kind : QString(), refusal);
    if (!refusal.isEmpty())
        QVERIFY2(last.informative.endsWith(refusalDetail), qPrintable(last.informative));   // under any reason
    QCOMPARE(f.widget<QListWidget>("programy")->count(), added.size());
}

void TestWindowHandling::droppedProgramFilesAreAdded_data()
{
    QTest::addColumn<QString>("target");          // object name of the widget dropped on
    QTest::addColumn<QStringList>("dropped");     // file names in the folder, or URLs with a scheme
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("added");

    const QStringList mixed{ "pong.prg", "notes.txt", "TETRIS.PRG", "https://example.org/intro.prg", "menu.bin" };
    QTest::newRow("onto the window, other files ignored")
        << "tabWidget" << mixed << true << QStringList{ "pong.prg", "TETRIS.PRG" };
    QTest::newRow("onto the program list, other files ignored")
        << "programy" << mixed << true << QStringList{ "pong.prg", "TETRIS.PRG" };
    QTest::newRow("files that are no programs are not taken")
        << "programy" << QStringList{ "notes.txt", "menu.bin" } << false << QStringList();
}

void TestWindowHandling::droppedProgramFilesAreAdded()
{
    QFETCH(QString, target);
    QFETCH(QStringList, dropped);
    QFETCH(bool, accepted);
    QFETCH(QStringList, added);

    Fixture f;
    QList<QUrl> urls;
    for (const QString &name : dropped) {
        if (name.contains(u':'))
            urls << QUrl(name);
        else
            urls << QUrl::fromLocalFile(f.writeFile(name, QByteArray("\x01\x08\x0B\x08", 4) + name.toLatin1()));
    }
    QCOMPARE(dropUrls(f.window.findChild<QWidget *>(target), urls), accepted);

    QCOMPARE(fileNames(f.window.programList()), added);
    QCOMPARE(f.widget<QListWidget>("programy")->count(), added.size());
    QVERIFY(f.dialogs->calls.isEmpty());   // programs at $0801 that fit: nothing to ask
}

void TestWindowHandling::addedNamesThatAreNoFilesStopTheAdd_data()
{
    QTest::addColumn<bool>("dropped");   // dropped onto the window, or chosen in the "+" dialog
    QTest::addColumn<QString>("kind");   // what stands under the name x.prg (tests/hostilefiles.h)

    for (const bool dropped : { false, true }) {
        for (const char *kind : { "fifo", "link to a fifo", "socket", "directory" })
            QTest::addRow("%s, %s", dropped ? "dropped" : "chosen with +", kind) << dropped << QString::fromLatin1(kind);
    }
}

// A FIFO named x.prg among 300 files would block the window for good if it were opened: it is refused
// unopened, as the first refusal it stops the rest, and the box says what it is.
void TestWindowHandling::addedNamesThatAreNoFilesStopTheAdd()
{
    QFETCH(bool, dropped);
    QFETCH(QString, kind);
    Fixture f;
    QStringList chosen{ f.writeSysPrg(QStringLiteral("first.prg"), 100), f.path(QStringLiteral("x.prg")) };
    KELPA_MAKE_ENTRY(chosen.last(), kind);
    for (int n = 0; n < 298; ++n)
        chosen << f.writeSysPrg(QStringLiteral("more%1.prg").arg(n), 100);

    {
        const BlockingGuard guard("adding 300 files, one of them x.prg");
        if (dropped) {
            QList<QUrl> urls;
            for (const QString &path : chosen)
                urls << QUrl::fromLocalFile(path);
            QVERIFY(dropUrls(f.widget<QWidget>("tabWidget"), urls));
        } else {
            f.dialogs->multiFileAnswers << chosen;
            f.window.addProgram0();
        }
    }
    QCOMPARE(fileNames(f.window.programList()), QStringList{ "first.prg" });
    const ScriptedDialogs::Call &last = f.dialogs->calls.last();
    QCOMPARE(last.kind, QStringLiteral("critical"));
    QCOMPARE(last.detail, QStringLiteral("Cannot open file for reading!"));
    QVERIFY2(last.informative.startsWith(QDir::toNativeSeparators(chosen[1]) + QStringLiteral(": ") + refusalOf(kind)),
             qPrintable(last.informative));
    QVERIFY2(last.informative.contains(QStringLiteral("Not added: x.prg, more0.prg, ")), qPrintable(last.informative));
}

// A file manager percent-encodes the name's bytes in the URL; Qt would decode them as UTF-8.
void TestWindowHandling::droppedNameThatIsNoUtf8IsAdded()
{
#ifdef _WIN32
    QSKIP("names are UTF-16 on Windows, exact as Qt has them; names of any bytes are POSIX's");
#endif
    Fixture f;
    const QByteArray name = QFile::encodeName(f.dir.path()) + "/caf\xE9.prg";
    const QByteArray program = QByteArray("\x01\x08", 2) + sysProgram(500);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(descriptor >= 0);
    QCOMPARE(::write(descriptor, program.constData(), size_t(program.size())), ssize_t(program.size()));
    ::close(descriptor);

    const bool accepted = dropUrls(f.widget<QWidget>("programy"), { QUrl::fromEncoded("file://" + name.toPercentEncoding("/")) });
    ::unlink(name.constData());   // which QTemporaryDir, through Qt's names, could not
    QVERIFY(accepted);
    QVERIFY2(f.dialogs->calls.isEmpty(), qPrintable(f.dialogs->calls.value(0).informative));
    QCOMPARE(f.window.programList().size(), 1);
    QCOMPARE(f.window.programList()[0].data, program.mid(2));
}

void TestWindowHandling::draggedRowsReorderThePrograms_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("before");           // the row it is dropped before, in the order before the move
    QTest::addColumn<QStringList>("rows");     // as Part of the list display shows them: position, offset, length
    QTest::addColumn<QList<int>>("bars");      // bytes used in banks 0 to 3
    QTest::addColumn<QStringList>("labels");   // the bank labels of banks 0 to 3

    // tetris (12 KB), pong (3 KB), intro (1000 bytes) under Vardo 2.8.
    QTest::newRow("the 12 KB program moved behind the 3 KB one")
        << 0 << 2 << QStringList{ "1. Off:483B Len:3072B pong.prg", "2. Off:8192B Len:12288B tetris.prg",
                                  "3. Off:24576B Len:1000B intro.prg" }
        << QList<int>{ 3555, 8192, 4096, 1000 } << QStringList{ " pong.prg", " tetris.prg", "", " intro.prg" };
    QTest::newRow("the last program moved to the front")
        << 2 << 0 << QStringList{ "1. Off:483B Len:1000B intro.prg", "2. Off:8192B Len:12288B tetris.prg",
                                  "3. Off:24576B Len:3072B pong.prg" }
        << QList<int>{ 1483, 8192, 4096, 3072 } << QStringList{ " intro.prg", " tetris.prg", "", " pong.prg" };
}

void TestWindowHandling::draggedRowsReorderThePrograms()
{
    QFETCH(int, from);
    QFETCH(int, before);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, bars);
    QFETCH(QStringList, labels);

    Fixture f;
    const QList<QPair<QString, int>> programs{ { "tetris.prg", 12 * 1024 }, { "pong.prg", 3 * 1024 }, { "intro.prg", 1000 } };
    for (const auto &[name, length] : programs)
        f.add(f.writeSysPrg(name, length));
    auto *list = f.widget<QListWidget>("programy");
    const QString folder = f.dir.path() + u'/';
    QCOMPARE(list->item(1)->text(), "2. Off:16384B Len:3072B " + folder + "pong.prg");

    // What the list view does with a row dragged within it, here without the mouse.
    list->setCurrentRow(from);
    QVERIFY(list->model()->moveRow(QModelIndex(), from, QModelIndex(), before));
    QCoreApplication::sendPostedEvents();

    QStringList expectedRows;
    QStringList expectedOrder;
    for (const QString &row : rows) {
        expectedOrder << row.section(u' ', -1);
        expectedRows << QString(row).insert(row.lastIndexOf(u' ') + 1, folder);
    }
    QCOMPARE(rowTexts(list), expectedRows);
    QCOMPARE(fileNames(f.window.programList()), expectedOrder);
    for (int bank = 0; bank < bars.size(); ++bank) {
        const QString digit = QString::number(bank, 16).toUpper();
        QCOMPARE(f.widget<QProgressBar>(qPrintable("Bank" + digit))->value(), bars[bank]);
        QCOMPARE(f.widget<QLabel>(qPrintable("lBank" + digit))->text(), labels[bank]);
    }
    QCOMPARE(list->currentRow(), before > from ? before - 1 : before);   // the moved row stays selected
    QCOMPARE(f.combo("cbbank1Key")->currentIndex(), 0x32);   // the keys stay with their banks
}

void TestWindowHandling::reorderPastTheCartridgeIsRefused_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<int>>("lengths");   // program lengths that fill the cartridge to its last byte
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("pastTheEnd");   // the warning's detail

    // The first program shares bank 0 with the menu image; moved to the front, a program of whole banks
    // takes one bank more, and the last program would lie past the cartridge's last bank.
    QTest::newRow("Vardo 2.8: 7 full banks moved in front of the one beside the menu")
        << OsVariant::Vardo28 << QList<int>{ 8192 - 483, 7 * 8192 } << 1 << 0
        << "In the new order, p0.prg would end 7709 bytes past the end of the cartridge (65536 bytes).";
    QTest::newRow("Vardo 2.16: the last bank's program moved to the front")
        << OsVariant::Vardo216 << QList<int>{ 8192 - 640, 7 * 8192, 7 * 8192, 8192 } << 3 << 0
        << "In the new order, p2.prg would end 8192 bytes past the end of the cartridge (131072 bytes).";
}

void TestWindowHandling::reorderPastTheCartridgeIsRefused()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<int>, lengths);
    QFETCH(int, from);
    QFETCH(int, before);
    QFETCH(QString, pastTheEnd);

    Fixture f;
    f.selectVariant(variant);
    for (int i = 0; i < lengths.size(); ++i)
        f.add(f.writeSysPrg(QStringLiteral("p%1.prg").arg(i), lengths[i]));
    QCOMPARE(f.window.programList().size(), lengths.size());
    auto *list = f.widget<QListWidget>("programy");
    const QStringList rowsBefore = rowTexts(list);
    const QStringList orderBefore = fileNames(f.window.programList());
    const QByteArray imageBefore = [&] {
        f.dialogs->fileAnswers << f.path(QStringLiteral("before.bin"));
        f.dialogs->yesNoAnswers << true;   // the keys of the long program's later banks start its middle: write anyway
        f.window.btnGenerateSingleClicked();
        return contents(f.path(QStringLiteral("before.bin")));
    }();
    const qsizetype callsBefore = f.dialogs->calls.size();

    list->setCurrentRow(from);
    QVERIFY(list->model()->moveRow(QModelIndex(), from, QModelIndex(), before));
    QCoreApplication::sendPostedEvents();

    // Every program keeps its bank: the order, the rows and the written image are those before the move.
    QCOMPARE(fileNames(f.window.programList()), orderBefore);
    QCOMPARE(rowTexts(list), rowsBefore);
    QCOMPARE(f.dialogs->calls.size(), callsBefore + 1);
    QCOMPARE(f.dialogs->calls.last().kind, QStringLiteral("warning"));
    QCOMPARE(f.dialogs->calls.last().informative, pastTheEnd);
    f.dialogs->fileAnswers << f.path(QStringLiteral("after.bin"));
    f.dialogs->yesNoAnswers << true;
    f.window.btnGenerateSingleClicked();
    QCOMPARE(contents(f.path(QStringLiteral("after.bin"))), imageBefore);
    QCOMPARE(imageBefore.size(), qsizetype(osImageLayout(variant).bankCount) * 8192);
}

void TestWindowHandling::deleteKeyRemovesTheSelectedProgram()
{
    Fixture f;
    for (const QString name : { "one.prg", "two.prg", "three.prg" })
        f.add(f.writeSysPrg(name, 100));
    auto *list = f.widget<QListWidget>("programy");
    QTest::keyClick(list, Qt::Key_Delete);   // nothing selected: nothing happens
    QCOMPARE(fileNames(f.window.programList()), (QStringList{ "one.prg", "two.prg", "three.prg" }));

    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(fileNames(f.window.programList()), (QStringList{ "one.prg", "three.prg" }));
    QCOMPARE(f.window.programList()[1].offset, 8192);   // laid out again
    QCOMPARE(list->count(), 2);
    QCOMPARE(f.dialogs->kinds(), QStringList(3, QStringLiteral("open several")));   // the adds, nothing else
}

void TestWindowHandling::savedNamesTakeTheImageSuffix_data()
{
    QTest::addColumn<SlotOf>("slot");
    QTest::addColumn<int>("parity");           // cbCompileParity: 0 None, 1 Even/Odd
    QTest::addColumn<QString>("existing");     // a file there before, or empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("askedSuffix");  // what the dialog is told to append
    QTest::addColumn<QStringList>("written");  // every file of the folder afterwards

    const SlotOf generate = &MainWindow::btnGenerateSingleClicked;
    const SlotOf saveMenu = &MainWindow::btnSaveBinPressed;
    QTest::newRow("Generate ROM, a name without a suffix gets .bin")
        << generate << 0 << QString() << "out" << "bin" << QStringList{ "out.bin" };
    QTest::newRow("Generate ROM, out.rom keeps its suffix")
        << generate << 0 << QString() << "out.rom" << "bin" << QStringList{ "out.rom" };
    QTest::newRow("To new BIN, a name without a suffix gets .bin")
        << saveMenu << 0 << QString() << "menu" << "bin" << QStringList{ "menu.bin" };
    QTest::newRow("To new BIN, menu.bin stays menu.bin")
        << saveMenu << 0 << QString() << "menu.bin" << "bin" << QStringList{ "menu.bin" };
    QTest::newRow("an even/odd pair is named after the chosen name as it stands")
        << generate << 1 << QString() << "rom" << "" << QStringList{ "rom.even", "rom.odd" };
    QTest::newRow("an existing file without a suffix, chosen to be replaced, is replaced")
        << generate << 0 << "ROMIMAGE" << "ROMIMAGE" << "bin" << QStringList{ "ROMIMAGE" };
}

void TestWindowHandling::savedNamesTakeTheImageSuffix()
{
    QFETCH(SlotOf, slot);
    QFETCH(int, parity);
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QFETCH(QString, askedSuffix);
    QFETCH(QStringList, written);

    Fixture f;
    const QString folder = f.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    if (!existing.isEmpty())
        f.writeFile(QStringLiteral("out/") + existing, "old");
    f.combo("cbCompileParity")->setCurrentIndex(parity);
    f.dialogs->fileAnswers << QDir(folder).filePath(typed);
    (f.window.*slot)();

    QCOMPARE(f.dialogs->calls.last().kind, QStringLiteral("save"));
    QCOMPARE(f.dialogs->calls.last().defaultSuffix, askedSuffix);
    QCOMPARE(filesIn(folder), written);
    for (const QString &name : written)
        QVERIFY2(contents(QDir(folder).filePath(name)).size() > 100, qPrintable(name));
    QCOMPARE(f.window.lastDir(), folder);
}

void TestWindowHandling::patchedImageTakesTheImageSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("a name without a suffix gets .bin") << "patched" << "patched.bin";
    QTest::newRow("patched.rom keeps its suffix") << "patched.rom" << "patched.rom";
}

// "Save patched OS" names its file as the window's other saves do.
void TestWindowHandling::patchedImageTakesTheImageSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Fixture f;
    const QString source = f.writeFile(QStringLiteral("menu.bin"), builtInOsImage(OsVariant::Vardo28));
    f.dialogs->fileAnswers << source << f.path(typed);
    f.window.btnPatchBinPressed();
    QCOMPARE(f.dialogs->calls.last().caption, QStringLiteral("Save patched OS"));
    QCOMPARE(f.dialogs->calls.last().defaultSuffix, QStringLiteral("bin"));
    QCOMPARE(contents(f.path(written)).size(), contents(source).size());
}

void TestWindowHandling::splitPairIsImportedAndPatchedAsAPair_data()
{
    QTest::addColumn<QString>("half");
    QTest::newRow("the even half chosen") << "cart.bin.even";
    QTest::newRow("the odd half chosen, in upper case") << "CART.BIN.ODD";
}

// Two 8-bit EPROMs on a 16-bit bus hold a split image: Import reads the menu from both halves joined,
// and Patch writes the patched image back as two halves.
void TestWindowHandling::splitPairIsImportedAndPatchedAsAPair()
{
    QFETCH(QString, half);
    Fixture f;
    MenuSettings red;
    red.borderColour = 2;
    const OsImageLayout &layout = osImageLayout(OsVariant::Vardo28);
    const QByteArray image = configuredOsImage(builtInOsImage(OsVariant::Vardo28), layout, red);
    const QByteArray rom = romImage(image, {}, layout.bankCount, {});
    const EvenOddImages halves = splitEvenOdd(rom);
    const bool upper = half == half.toUpper();
    f.writeFile(upper ? QStringLiteral("CART.BIN.EVEN") : QStringLiteral("cart.bin.even"), halves.even);
    f.writeFile(upper ? QStringLiteral("CART.BIN.ODD") : QStringLiteral("cart.bin.odd"), halves.odd);

    f.dialogs->fileAnswers << f.path(half);
    f.window.btnImportBinPressed();
    QCOMPARE(f.combo("cbborderColor")->currentIndex(), 2);

    f.combo("cbTextColor")->setCurrentIndex(1);
    f.dialogs->fileAnswers << f.path(half) << f.path(QStringLiteral("patched"));
    f.window.btnPatchBinPressed();
    MenuSettings patched = red;
    patched.textColour = 1;
    const QByteArray expected =
        romImage(configuredOsImage(builtInOsImage(OsVariant::Vardo28), layout, patched), {}, layout.bankCount, {});
    QVERIFY(joinEvenOdd({ contents(f.path(QStringLiteral("patched.bin.even"))),
                          contents(f.path(QStringLiteral("patched.bin.odd"))) })
            == expected);
}

void TestWindowHandling::realSaveDialogAppendsTheSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exists");     // the file to be written is there before
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<QString>("written");

    QTest::newRow("out becomes out.bin") << "out" << false << QStringList{ "Save OS" } << "out.bin";
    QTest::newRow("out.rom stays out.rom") << "out.rom" << false << QStringList{ "Save OS" } << "out.rom";
    // The question must be about the file that will be replaced, not about the name as typed.
    QTest::newRow("out where out.bin exists asks before replacing out.bin")
        << "out" << true << QStringList{ "Save OS", "Save OS:out.bin already exists.\nDo you want to replace it?" }
        << "out.bin";
}

void TestWindowHandling::realSaveDialogAppendsTheSuffix()
{
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    QFETCH(QStringList, seen);
    QFETCH(QString, written);

    MainWindow window;   // the standard dialogs
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(written);
    if (exists) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    }
    RealDialogs answers;
    answers.typedNames << QDir(dir.path()).filePath(typed);
    answers.buttons << QMessageBox::Yes;
    answers.run([&] { window.btnGenerateSingleClicked(); });
    QCOMPARE(answers.seen, seen);
    QCOMPARE(filesIn(dir.path()), QStringList{ written });
    QCOMPARE(contents(target).size(), 65536);
}

void TestWindowHandling::loadAddressQuestionNamesFileAndAddress_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<bool>("added");   // an empty program is refused after the question

    QTest::newRow("a machine-code program at $C000") << QByteArray("\x00\xC0\xA9\x00", 4) << "pong.prg loads at $C000" << true;
    QTest::newRow("the load address bytes swapped") << QByteArray("\x08\x01\x0B\x08", 4) << "pong.prg loads at $0108" << true;
    QTest::newRow("an empty file") << QByteArray() << "pong.prg is empty" << false;
    QTest::newRow("a file of one byte") << QByteArray("\x01", 1) << "pong.prg has only 1 byte, no load address" << true;
}

void TestWindowHandling::loadAddressQuestionNamesFileAndAddress()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, informative);
    QFETCH(bool, added);

    Fixture f;
    f.add(f.writeFile(QStringLiteral("pong.prg"), file), { false });   // the move start, if offered, answered No
    const qsizetype asked = f.dialogs->kinds().indexOf(QStringLiteral("question"));
    QVERIFY(asked > 0);
    const ScriptedDialogs::Call &question = f.dialogs->calls[asked];
    QCOMPARE(question.kind, QStringLiteral("question"));
    QCOMPARE(question.caption, QStringLiteral("Warning"));
    QCOMPARE(question.detail, QStringLiteral("First 2 bytes strange. Probably it won't work, better compress it or "
                                             "something. Truncate first 2 bytes?"));
    QCOMPARE(question.informative, informative);
    QCOMPARE(f.window.programList().size(), added ? 1 : 0);
    if (added)
        QCOMPARE(f.window.programList()[0].data, file);   // No keeps every byte
}

void TestWindowHandling::escapeAnswersTheLoadAddressQuestionNo()
{
    MainWindow window;   // the standard dialogs
    QTemporaryDir dir;
    const QString prg = QDir(dir.path()).filePath(QStringLiteral("pong.prg"));
    const QByteArray bytes("\x00\xC0\xA9\x00\x60", 5);
    {
        QFile file(prg);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    RealDialogs answers;
    answers.typedNames << prg;
    answers.buttons << QMessageBox::NoButton << QMessageBox::NoButton;   // Escape, to the move start first
    answers.run([&] { window.addProgram0(); });
    QCOMPARE(answers.informative, (QStringList{ QString(), QStringLiteral("pong.prg loads at $C000") }));
    QCOMPARE(window.programList().size(), 1);
    QCOMPARE(window.programList()[0].data, bytes);
}

void TestWindowHandling::moveStartIsOfferedBeforeTheLoadAddressQuestion_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<quint16>>("moveAnswer");   // the move start's box: the address, or No
    QTest::addColumn<QStringList>("asked");                   // the boxes after the add dialog
    QTest::addColumn<QByteArray>("data");                     // what the list holds then
    QTest::addColumn<QString>("warning");                     // a refusal's text and informative text

    const QByteArray program = QByteArray("\xA9\x00\x8D\x20\xD0\x60", 6);
    const QByteArray atC000 = QByteArray("\x00\xC0", 2) + program;
    QTest::newRow("Yes adds the start, started at the load address")
        << atC000 << std::optional<quint16>(0xC000) << QStringList{ "move start" }
        << *withMoveStart(program, 0xC000, 0xC000) << QString();
    QTest::newRow("Yes with another address in the Advanced field starts there")
        << atC000 << std::optional<quint16>(0xC003) << QStringList{ "move start" }
        << *withMoveStart(program, 0xC000, 0xC003) << QString();
    QTest::newRow("No leads to the question about the first 2 bytes, whose Yes strips them")
        << atC000 << std::optional<quint16>() << QStringList{ "move start", "question" } << program << QString();
    QTest::newRow("a start that cannot work is refused with the reason, then the question")
        << QByteArray("\x00\xCF", 2) + QByteArray(4097, '\xEA') << std::optional<quint16>(0xCF00)
        << QStringList{ "warning", "question" } << QByteArray(4097, '\xEA')
        << "No move start|game.prg loads at $CF00, but a start that moves it there cannot work.|game.prg: its bytes at "
           "$CF00-$DF00 would reach the I/O area $D000-$DFFF, where the move reaches no RAM.";
}

// Before the question whether to strip a load address other than $0801, the window offers the start that
// moves the program there, as LOAD"NAME",8,1 would have put it.
void TestWindowHandling::moveStartIsOfferedBeforeTheLoadAddressQuestion()
{
    QFETCH(QByteArray, file);
    QFETCH(std::optional<quint16>, moveAnswer);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, data);
    QFETCH(QString, warning);

    Fixture f;
    f.dialogs->moveStartAnswers << moveAnswer;
    f.add(f.writeFile(QStringLiteral("game.prg"), file), { true });
    QCOMPARE(f.dialogs->kinds(), QStringList{ "open several" } + asked);
    const ScriptedDialogs::Call &first = f.dialogs->calls[1];
    if (asked.first() == QLatin1String("move start")) {
        QCOMPARE(first.parent, nullptr);
        QCOMPARE(first.caption, QStringLiteral("Load address"));
        QCOMPARE(first.detail, QStringLiteral("game.prg loads at $C000. Add a start that moves it there and starts it "
                                              "with SYS 49152?"));
        QCOMPARE(first.informative, QStringLiteral("$C000"));   // the Advanced field offers the load address
    } else {
        QCOMPARE(first.caption + u'|' + first.detail + u'|' + first.informative, warning);
    }
    QCOMPARE(f.window.programList().size(), 1);
    const ProgramEntry &entry = f.window.programList()[0];
    QCOMPARE(entry.data, data);
    QCOMPARE(entry.movedTo.has_value(), asked == QStringList{ "move start" });
}

void TestWindowHandling::moveStartBoxTakesTheAdvancedAddress_data()
{
    QTest::addColumn<QString>("typed");   // into the Advanced field; empty: left as offered
    QTest::addColumn<int>("start");
    QTest::newRow("as offered") << QString() << 0xC000;
    QTest::newRow("$ and hex, as the C64's monitors write it") << "$C003" << 0xC003;
    QTest::newRow("0x and hex") << "0xc003" << 0xC003;
    QTest::newRow("decimal, as SYS takes it") << "49155" << 0xC003;
}

// The standard box: Yes is the default, the Advanced field holds the load address, and Yes takes the
// address typed there; Yes is off while the field holds no address.
void TestWindowHandling::moveStartBoxTakesTheAdvancedAddress()
{
    QFETCH(QString, typed);
    QFETCH(int, start);
    StandardDialogs dialogs;
    QString offered;
    bool yesWasDefault = false;
    bool yesOffForNonsense = false;
    int ticks = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (!box || !box->isVisible())
                continue;
            auto *field = box->findChild<QLineEdit *>(QStringLiteral("moveStartAddress"));
            if (++ticks > 100 || !field) {   // never waits on a box it cannot answer
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            offered = field->text();
            yesWasDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            field->setText(QStringLiteral("$10000"));
            yesOffForNonsense = !box->button(QMessageBox::Yes)->isEnabled();
            field->setText(typed.isEmpty() ? offered : typed);
            box->button(QMessageBox::Yes)->click();
            return;
        }
    });
    answerer.start(20);
    const std::optional<quint16> answer =
        dialogs.askMoveStart(nullptr, QStringLiteral("Load address"), QStringLiteral("pong.prg loads at $C000."), 0xC000);
    answerer.stop();
    QCOMPARE(offered, QStringLiteral("$C000"));
    QVERIFY(yesWasDefault);
    QVERIFY(yesOffForNonsense);
    QCOMPARE(answer, std::optional<quint16>(quint16(start)));
}

namespace {

QByteArray withLoadAddress(const QByteArray &program)
{
    return QByteArray("\x01\x08", 2) + program;
}

// A disk as a user's games disk: three programs, a SEQ file among them, one name with a shifted letter.
QByteArray gamesDisk()
{
    D64Writer disk;
    disk.setTitle("GAMES", "01");
    disk.addFile("ELITE", withLoadAddress(sysProgram(3000)));
    disk.addFile("NOTES", withLoadAddress(sysProgram(20)), 0x81);
    disk.addFile("PONG", withLoadAddress(sysProgram(5000)));
    disk.addFile("\xC1" "CE", withLoadAddress(sysProgram(100)));
    return disk.bytes();
}

} // namespace

void TestWindowHandling::programsOfImagesAreChosenFromTheirDirectory_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("dropped");              // dropped onto the window, or chosen in the "+" dialog
    QTest::addColumn<QList<QList<int>>>("choices");  // the chooser's answers
    QTest::addColumn<QStringList>("chooserShows");  // the listing the chooser was given; empty: no chooser
    QTest::addColumn<QStringList>("added");         // the programs as the rows and labels name them
    QTest::addColumn<QList<QByteArray>>("data");

    QTest::newRow("two entries of a disk chosen in its chooser")
        << "games.d64" << gamesDisk() << false << QList<QList<int>>{ { 0, 2 } }
        << QStringList{ "0 \"GAMES           \" 01 2A", "12   \"ELITE\"            PRG",
                        "1    \"NOTES\"            SEQ", "20   \"PONG\"             PRG",
                        QString::fromUtf16(u"1    \"\u2660CE\"              PRG"), "630 BLOCKS FREE." }
        << QStringList{ "games.d64: ELITE", "games.d64: PONG" }
        << QList<QByteArray>{ sysProgram(3000), sysProgram(5000) };
    QTest::newRow("a tape dropped onto the window")
        << "tape.t64"
        << t64Image("KELPA", { { "PONG", 0x0801, sysProgram(5000) }, { "INTRO", 0x0801, sysProgram(700) } }) << true
        << QList<QList<int>>{ { 1 } }
        << QStringList{ "0 \"KELPA           \"", "20   \"PONG\"             PRG", "3    \"INTRO\"            PRG" }
        << QStringList{ "tape.t64: INTRO" } << QList<QByteArray>{ sysProgram(700) };
    QTest::newRow("a shifted name, shown as the C64 shows it")
        << "games.d64" << gamesDisk() << true << QList<QList<int>>{ { 3 } } << QStringList()
        << QStringList{ QString::fromUtf16(u"games.d64: \u2660CE") } << QList<QByteArray>{ sysProgram(100) };
    QTest::newRow("a chooser cancelled adds nothing")
        << "games.d64" << gamesDisk() << false << QList<QList<int>>{ {} } << QStringList() << QStringList()
        << QList<QByteArray>();
    QTest::newRow("a .p00 file is a program file, named with its C64 name")
        << "loader.p00" << p00File("LOADER", withLoadAddress(sysProgram(900))) << true << QList<QList<int>>()
        << QStringList() << QStringList{ "loader.p00: LOADER" } << QList<QByteArray>{ sysProgram(900) };
}

void TestWindowHandling::programsOfImagesAreChosenFromTheirDirectory()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, dropped);
    QFETCH(QList<QList<int>>, choices);
    QFETCH(QStringList, chooserShows);
    QFETCH(QStringList, added);
    QFETCH(QList<QByteArray>, data);

    Fixture f;
    const QString path = f.writeFile(file, bytes);
    f.dialogs->entryChoices = choices;
    if (dropped)
        QVERIFY(dropUrls(f.widget<QWidget>("tabWidget"), { QUrl::fromLocalFile(path) }));
    else
        f.add(path);

    QStringList chooserCalls;
    for (const ScriptedDialogs::Call &call : f.dialogs->calls) {
        if (call.kind == QLatin1String("choose entries")) {
            QCOMPARE(call.caption, file);
            QCOMPARE(call.parent, &f.window);
            chooserCalls << call.detail;
        }
    }
    QCOMPARE(chooserCalls.size(), int(choices.size()));
    if (!chooserShows.isEmpty())
        QCOMPARE(chooserCalls.first(), chooserShows.join(u'\n'));
    QVERIFY(!f.dialogs->kinds().contains(QStringLiteral("warning")));

    const ProgramList &programs = f.window.programList();
    QCOMPARE(programs.size(), added.size());
    const auto *rows = f.widget<QListWidget>("programy");
    for (int i = 0; i < programs.size(); ++i) {
        QCOMPARE(programName(programs[i]), added[i]);
        QCOMPARE(programs[i].data, data[i]);
        QCOMPARE(programs[i].path, path);
        // The row shows the whole path with the entry's name behind it; the bank's label its file name.
        QVERIFY2(rows->item(i)->text().endsWith(u' ' + f.dir.path() + u'/' + added[i]), qPrintable(rows->item(i)->text()));
    }
    if (!added.isEmpty())
        QCOMPARE(f.widget<QLabel>("lBank0")->text(), u' ' + added.first());
}

void TestWindowHandling::imagesWithoutAProgramToTakeAreRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QList<int>>>("choices");
    QTest::addColumn<QString>("kind");         // of the box that refuses
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");  // what the box's informative text holds; {dir}: the folder

    D64Writer notes;
    notes.addFile("NOTES", withLoadAddress(sysProgram(20)), 0x81);
    notes.addFile("HALF", withLoadAddress(sysProgram(20)), 0x02);   // a PRG never closed
    QTest::newRow("a disk without a PRG file")
        << "notes.d64" << notes.bytes() << QList<QList<int>>() << "warning"
        << "notes.d64 holds no program: none of its entries is a PRG file."
        << "1    \"HALF\"            *PRG\n662 BLOCKS FREE.\nNot added: notes.d64";

    D64Writer looped;
    const QList<SectorPlace> chain = looped.addFile("ELITE", withLoadAddress(sysProgram(3000)));
    looped.link(chain[9], chain[3]);
    QTest::newRow("a chain of sectors that loops")
        << "looped.d64" << looped.bytes() << QList<QList<int>>{ { 0 } } << "critical"
        << "looped.d64: ELITE cannot be read."
        << "{dir}/looped.d64: \"ELITE\": its chain of sectors comes back to track 1, sector 3, a loop\n"
           "Not added: looped.d64: ELITE";

    D64Writer circle;
    circle.link(circle.directorySectors().first(), circle.directorySectors().first());
    QTest::newRow("a directory that loops")
        << "circle.d64" << circle.bytes() << QList<QList<int>>() << "critical"
        << "circle.d64 cannot be read as a disk or tape image."
        << "{dir}/circle.d64: its directory comes back to track 18, sector 1, a loop";

    QTest::newRow("a tape entry past the end of the file")
        << "cut.t64" << t64Image("CUT", { { "CUT", 0x0801, sysProgram(100), 4000 } }) << QList<QList<int>>{ { 0 } }
        << "critical" << "cut.t64: CUT cannot be read."
        << "{dir}/cut.t64: \"CUT\": its 4000 bytes from byte 96 run past the end of the file (196 bytes)";
    QTest::newRow("a disk image of no disk's size")
        << "short.d64" << QByteArray(1000, '\0') << QList<QList<int>>() << "critical"
        << "short.d64 cannot be read as a disk or tape image."
        << "{dir}/short.d64: it has 1000 bytes, which is no size of a .d64 disk image";
}

void TestWindowHandling::imagesWithoutAProgramToTakeAreRefused()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QList<int>>, choices);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, informative);

    Fixture f;
    const QString path = f.writeFile(file, bytes);
    f.dialogs->entryChoices = choices;
    f.add(path);
    QVERIFY(f.window.programList().isEmpty());
    const ScriptedDialogs::Call &last = f.dialogs->calls.last();
    QCOMPARE(last.kind, kind);
    QCOMPARE(last.caption, QStringLiteral("Not adding!"));
    QCOMPARE(last.detail, text);
    QVERIFY2(last.informative.contains(QDir::toNativeSeparators(QString(informative).replace(QLatin1String("{dir}"), f.dir.path()))),
             qPrintable(last.informative));
}


// A program of a disk that loads at $C000 meets the move start's question as a file does, the question
// naming it by image and entry.
void TestWindowHandling::programOfAnImageThatLoadsElsewhereIsOfferedTheMoveStart()
{
    Fixture f;
    D64Writer disk;
    disk.addFile("HIGH", QByteArray("\x00\xC0\xEE\x20\xD0\x4C\x00\xC0", 8));
    const QString path = f.writeFile(QStringLiteral("high.d64"), disk.bytes());
    f.dialogs->entryChoices = { { 0 } };
    f.dialogs->moveStartAnswers = { quint16(0xC000) };
    f.add(path);
    QCOMPARE(f.dialogs->kinds(), (QStringList{ "open several", "choose entries", "move start" }));
    QCOMPARE(f.dialogs->calls.last().detail,
             QStringLiteral("high.d64: HIGH loads at $C000. Add a start that moves it there and starts it with SYS 49152?"));
    QCOMPARE(f.window.programList().size(), 1);
    QCOMPARE(f.window.programList()[0].movedTo, std::optional<quint16>(0xC000));
    QCOMPARE(programName(f.window.programList()[0]), QStringLiteral("high.d64: HIGH"));
}

QTEST_MAIN(TestWindowHandling)
#include "tst_windowhandling.moc"
