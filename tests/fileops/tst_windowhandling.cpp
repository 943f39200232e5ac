// Everyday moves in the window: several programs in one dialog, files dropped from a file manager,
// rows dragged into a new order, the Delete key, names typed without a suffix, and the load-address
// question with the file and its address. Dialogs answer from a script, or, where the standard dialog's own behaviour
// is the point, the real dialog is answered as a user would answer it.

#include "../hostilefiles.h"
#include "realdialogs.h"
#include "windowfixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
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
    void realSaveDialogAppendsTheSuffix_data();
    void realSaveDialogAppendsTheSuffix();
    void loadAddressQuestionNamesFileAndAddress_data();
    void loadAddressQuestionNamesFileAndAddress();
    void escapeAnswersTheLoadAddressQuestionNo();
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
    f.add(f.writeFile(QStringLiteral("pong.prg"), file), { false });
    QCOMPARE(f.dialogs->kinds().value(1), QStringLiteral("question"));
    const ScriptedDialogs::Call &question = f.dialogs->calls[1];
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
    answers.buttons << QMessageBox::NoButton;   // Escape
    answers.run([&] { window.addProgram0(); });
    QCOMPARE(answers.informative, QStringList{ QStringLiteral("pong.prg loads at $C000") });
    QCOMPARE(window.programList().size(), 1);
    QCOMPARE(window.programList()[0].data, bytes);
}

QTEST_MAIN(TestWindowHandling)
#include "tst_windowhandling.moc"
