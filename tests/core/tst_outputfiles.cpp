#include "cartridge/outputfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestOutputFiles : public QObject {
    Q_OBJECT

private slots:
    void writesNewAndReplacesExistingFiles();
    void failedTargetLeavesEveryFileAsItWas();
    void fullDeviceIsReported();
    void leavesNoTemporaryFilesBehind();
};

void TestOutputFiles::writesNewAndReplacesExistingFiles()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("rom.bin.odd"));
    put(existing, QByteArray(9000, 'o'));
    const QString fresh = dir.filePath(QStringLiteral("rom.bin.even"));
    QCOMPARE(writeOutputFiles({ { existing, "odd" }, { fresh, "even" } }), QString());
    QCOMPARE(contents(existing), QByteArray("odd"));
    QCOMPARE(contents(fresh), QByteArray("even"));
}

void TestOutputFiles::failedTargetLeavesEveryFileAsItWas()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("rom.bin.odd"));
    put(first, "old");
    const QString unreachable = dir.filePath(QStringLiteral("no such folder/rom.bin.even"));
    const QString error = writeOutputFiles({ { first, "new" }, { unreachable, "new" } });
    QVERIFY(error.contains(QStringLiteral("rom.bin.even")));
    QCOMPARE(contents(first), QByteArray("old"));
}

void TestOutputFiles::fullDeviceIsReported()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    QVERIFY(!writeOutputFiles({ { QStringLiteral("/dev/full"), QByteArray(65536, char(0xFF)) } }).isEmpty());
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
}

void TestOutputFiles::leavesNoTemporaryFilesBehind()
{
    QTemporaryDir dir;
    QCOMPARE(writeOutputFiles({ { dir.filePath(QStringLiteral("menu.bin")), "x" } }), QString());
    writeOutputFiles({ { dir.filePath(QStringLiteral("menu2.bin")), "x" }, { dir.filePath(QStringLiteral("nope/x")), "y" } });
    QDir listing(dir.path());
    QCOMPARE(listing.entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("menu.bin") });
}

QTEST_APPLESS_MAIN(TestOutputFiles)
#include "tst_outputfiles.moc"
