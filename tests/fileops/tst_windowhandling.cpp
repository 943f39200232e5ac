// Everyday moves in the window: names typed without a suffix, and the load-address question with the
// file and its address. Dialogs answer from a script, or, where the standard dialog's own behaviour
// is the point, the real dialog is answered as a user would answer it.

#include "realdialogs.h"
#include "windowfixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

using SlotOf = void (MainWindow::*)();

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(SlotOf)

class TestWindowHandling : public QObject {
    Q_OBJECT

private slots:
    void savedNamesTakeTheImageSuffix_data();
    void savedNamesTakeTheImageSuffix();
    void realSaveDialogAppendsTheSuffix_data();
    void realSaveDialogAppendsTheSuffix();
    void loadAddressQuestionNamesFileAndAddress_data();
    void loadAddressQuestionNamesFileAndAddress();
    void escapeAnswersTheLoadAddressQuestionNo();
};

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

    QTest::newRow("a machine-code program at $C000") << QByteArray("\x00\xC0\xA9\x00", 4) << "pong.prg loads at $C000";
    QTest::newRow("the load address bytes swapped") << QByteArray("\x08\x01\x0B\x08", 4) << "pong.prg loads at $0108";
    QTest::newRow("an empty file") << QByteArray() << "pong.prg is empty";
    QTest::newRow("a file of one byte") << QByteArray("\x01", 1) << "pong.prg has only 1 byte, no load address";
}

void TestWindowHandling::loadAddressQuestionNamesFileAndAddress()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, informative);

    Fixture f;
    f.add(f.writeFile(QStringLiteral("pong.prg"), file), { false });
    const ScriptedDialogs::Call &question = f.dialogs->calls.last();
    QCOMPARE(question.kind, QStringLiteral("question"));
    QCOMPARE(question.caption, QStringLiteral("Warning"));
    QCOMPARE(question.detail, QStringLiteral("First 2 bytes strange. Probably it won't work, better compress it or "
                                             "something. Truncate first 2 bytes?"));
    QCOMPARE(question.informative, informative);
    QCOMPARE(f.window.programList().size(), 1);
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
