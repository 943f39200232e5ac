#include "core/cartridge/outputfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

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

// Every file of a folder with its bytes, hidden ones included.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, contents(QDir(path).filePath(name)));
    return files;
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Sets the umask for one test and puts the old one back.
struct UmaskScope {
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

} // namespace

class TestOutputFiles : public QObject {
    Q_OBJECT

private slots:
    void writesNewAndReplacesExistingFiles();
    void failedTargetLeavesEveryFileAsItWas();
    void fullDeviceIsReported();
    void leavesNoTemporaryFilesBehind();
    void failedReplacementPutsBackThePair_data();
    void failedReplacementPutsBackThePair();
    void failedDeviceWritePutsBackTheFiles();
    void longTargetNameFitsTheTemporaryName();
    void modeOfNewAndReplacedFiles_data();
    void modeOfNewAndReplacedFiles();
    void symbolicLinkStaysALink_data();
    void symbolicLinkStaysALink();
    void leftoverOfAnEarlierRunIsLeftAlone();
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
    QVERIFY(error.contains(QStringLiteral("rom.bin.even: No such file or directory")));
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

void TestOutputFiles::failedReplacementPutsBackThePair_data()
{
    QTest::addColumn<bool>("firstExisted");
    QTest::addColumn<bool>("secondExisted");
    QTest::newRow("both halves were there") << true << true;
    QTest::newRow("only the second half was there") << false << true;
    QTest::newRow("only the first half was there") << true << false;
}

void TestOutputFiles::failedReplacementPutsBackThePair()
{
    QFETCH(bool, firstExisted);
    QFETCH(bool, secondExisted);
    QTemporaryDir dir;
    const QString odd = dir.filePath(QStringLiteral("rom.bin.odd"));
    const QString even = dir.filePath(QStringLiteral("rom.bin.even"));
    if (firstExisted)
        put(odd, "the old odd half");
    if (secondExisted)
        put(even, "the old even half");
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    // The second rename fails as it does for a file marked immutable (chattr +i).
    int replacements = 0;
    const ReplaceStep failSecond = [&](const QByteArray &temporary, const QByteArray &target) {
        if (++replacements == 2)
            return EPERM;
        return std::rename(temporary.constData(), target.constData()) == 0 ? 0 : errno;
    };
    const QString error = writeOutputFiles({ { odd, "new odd" }, { even, "new even" } }, failSecond);
    QCOMPARE(replacements, 2);
    QCOMPARE(error, QStringLiteral("Cannot write %1: Operation not permitted").arg(even));
    QCOMPARE(folderContents(dir.path()), before);   // the old pair byte for byte, and no backup or temporary
}

void TestOutputFiles::failedDeviceWritePutsBackTheFiles()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rom.bin"));
    put(file, "old");
    const QString error = writeOutputFiles({ { QStringLiteral("/dev/full"), QByteArray(65536, '\x01') }, { file, "new" } });
    QCOMPARE(error, QStringLiteral("Cannot write /dev/full: No space left on device"));
    QCOMPARE(folderContents(dir.path()), (QMap<QString, QByteArray>{ { QStringLiteral("rom.bin"), "old" } }));
}

void TestOutputFiles::longTargetNameFitsTheTemporaryName()
{
    QTemporaryDir dir;
    const QString name = QString(245, u'k') + QStringLiteral(".bin");   // 249 bytes; NAME_MAX is 255
    const QString odd = dir.filePath(name + QStringLiteral(".odd"));    // 253 bytes
    put(odd, "old");
    QCOMPARE(writeOutputFiles({ { odd, "new" }, { dir.filePath(name), "whole" } }), QString());
    QCOMPARE(folderContents(dir.path()),
             (QMap<QString, QByteArray>{ { name, "whole" }, { name + QStringLiteral(".odd"), "new" } }));
}

void TestOutputFiles::modeOfNewAndReplacedFiles_data()
{
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("oldMode");   // 0: no file before
    QTest::addColumn<int>("mode");
    QTest::newRow("a new file with umask 022") << 0022 << 0 << 0644;
    QTest::newRow("a new file with umask 077") << 0077 << 0 << 0600;
    QTest::newRow("a new file with umask 002") << 0002 << 0 << 0664;
    QTest::newRow("a replaced private file stays private") << 0022 << 0600 << 0600;
    QTest::newRow("a replaced group-writable file stays so") << 0077 << 0664 << 0664;
}

void TestOutputFiles::modeOfNewAndReplacedFiles()
{
    QFETCH(int, umask);
    QFETCH(int, oldMode);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menu.bin"));
    if (oldMode) {
        put(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
    }
    const UmaskScope scope{ mode_t(umask) };
    QCOMPARE(writeOutputFiles({ { path, "new" } }), QString());
    QCOMPARE(contents(path), QByteArray("new"));
    QCOMPARE(int(modeOf(path)), mode);
}

void TestOutputFiles::symbolicLinkStaysALink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a link to an image") << true;
    QTest::newRow("a link to a file not written yet") << false;
}

void TestOutputFiles::symbolicLinkStaysALink()
{
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("images")));
    const QString real = dir.filePath(QStringLiteral("images/cart.bin"));
    if (targetExists)
        put(real, "old");
    const QString link = dir.filePath(QStringLiteral("current.bin"));
    QVERIFY(QFile::link(QStringLiteral("images/cart.bin"), link));
    QCOMPARE(writeOutputFiles({ { link, "new" } }), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(real), QByteArray("new"));
    QCOMPARE(QDir(dir.filePath(QStringLiteral("images"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{ QStringLiteral("cart.bin") });
}

void TestOutputFiles::leftoverOfAnEarlierRunIsLeftAlone()
{
    // What a run killed between writing and renaming leaves: its temporary and backup beside the target.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("rom.bin"));
    put(target, "old");
    const QMap<QString, QByteArray> leftovers{ { QStringLiteral(".rom.bin.0.new"), "half a run" },
                                               { QStringLiteral(".rom.bin.0.old"), "old" } };
    for (auto leftover = leftovers.cbegin(); leftover != leftovers.cend(); ++leftover)
        put(dir.filePath(leftover.key()), leftover.value());
    QCOMPARE(writeOutputFiles({ { target, "second" } }), QString());
    QMap<QString, QByteArray> expected = leftovers;
    expected.insert(QStringLiteral("rom.bin"), "second");
    QCOMPARE(folderContents(dir.path()), expected);
}

QTEST_APPLESS_MAIN(TestOutputFiles)
#include "tst_outputfiles.moc"
