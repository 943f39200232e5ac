#include "core/cartridge/outputfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The hidden files of a folder: what a run leaves beside its targets.
QStringList hiddenFiles(const QString &path)
{
    QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeIf([](const QString &name) { return !name.startsWith(u'.'); });
    return names;
}

QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names << QFileInfo(path).fileName();
    return names;
}

// Runs the writer in a child process that dies at its first rename, as a run killed there does (kill -9, a
// crash of the window, a power cut): what it wrote beside the targets stays.
void runKilledAtFirstRename(const QList<OutputFile> &files)
{
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        writeOutputFiles(files, ReadOnlyTargets::Refuse, [](const QByteArray &, const QByteArray &) -> int { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A fixed name of the writer's pattern: ".NAME.", 16 hexadecimal digits, ".new" or ".old".
QString writersName(const QString &target, char digit, const char *suffix)
{
    return u'.' + target + u'.' + QString(16, QLatin1Char(digit)) + u'.' + QLatin1String(suffix);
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
    void filesNamedAlmostLikeTemporariesStay_data();
    void filesNamedAlmostLikeTemporariesStay();
    void readOnlyTargetRefusesTheSet_data();
    void readOnlyTargetRefusesTheSet();
    void fileOfAnotherUserIsReadOnlyForRootToo();
    void leftoversOfAKilledRunAreRemoved_data();
    void leftoversOfAKilledRunAreRemoved();
    void filesOfALiveRunStay();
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

void TestOutputFiles::filesNamedAlmostLikeTemporariesStay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");   // "file", "folder", "link"
    const QString hex = QStringLiteral("0123456789abcdef");
    QTest::newRow("a random part of one digit") << QStringLiteral(".rom.bin.0.new") << "file";
    QTest::newRow("a backup with a random part of one digit") << QStringLiteral(".rom.bin.0.old") << "file";
    QTest::newRow("17 digits") << QStringLiteral(".rom.bin.%1a.new").arg(hex) << "file";
    QTest::newRow("capital digits") << QStringLiteral(".rom.bin.0123456789ABCDEF.new") << "file";
    QTest::newRow("another suffix") << QStringLiteral(".rom.bin.%1.tmp").arg(hex) << "file";
    QTest::newRow("not hidden") << QStringLiteral("rom.bin.%1.new").arg(hex) << "file";
    QTest::newRow("the temporary of rom.bin.even") << QStringLiteral(".rom.bin.even.%1.new").arg(hex) << "file";
    QTest::newRow("the temporary of another long name with the same first 64 bytes")
        << QStringLiteral(".%1.%2.new").arg(QString(64, u'r'), hex) << "file";
    QTest::newRow("a folder of the writer's name") << writersName(QStringLiteral("rom.bin"), '1', "new") << "folder";
    QTest::newRow("a link of the writer's name") << writersName(QStringLiteral("rom.bin"), '2', "old") << "link";
}

// Only what the writer itself makes is its own to remove; anything else in the folder is the user's.
void TestOutputFiles::filesNamedAlmostLikeTemporariesStay()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString target = dir.filePath(name.contains(QString(64, u'r')) ? QString(64, u'r') + QStringLiteral("s.bin")
                                                                          : QStringLiteral("rom.bin"));
    put(target, "old");
    put(dir.filePath(QStringLiteral("linked")), "the user's");
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(QStringLiteral("linked"), dir.filePath(name)));
    else
        put(dir.filePath(name), "the user's");
    const OutputWrite written = writeOutputFiles({ { target, "second" } }, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    QCOMPARE(written.removedLeftovers, QStringList());
    QVERIFY(QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink());
    QCOMPARE(contents(dir.filePath(QStringLiteral("linked"))), QByteArray("the user's"));
    QCOMPARE(contents(target), QByteArray("second"));
}

void TestOutputFiles::readOnlyTargetRefusesTheSet_data()
{
    QTest::addColumn<QStringList>("targets");      // names in the folder, written as one set
    QTest::addColumn<QList<int>>("modes");         // of each one before, 0: not there
    QTest::addColumn<bool>("replace");             // ReadOnlyTargets::Replace
    QTest::addColumn<QStringList>("readOnly");     // what refuses the set; empty: it is written

    const QStringList one{ QStringLiteral("rom.bin") };
    const QStringList pair{ QStringLiteral("rom.bin.even"), QStringLiteral("rom.bin.odd") };
    QTest::newRow("a read-only image") << one << QList<int>{ 0444 } << false << one;
    QTest::newRow("an image only its owner may read") << one << QList<int>{ 0400 } << false << one;
    QTest::newRow("the owner's bit counts, not the group's") << one << QList<int>{ 0464 } << false << one;
    QTest::newRow("a write-only image is no read-only one") << one << QList<int>{ 0200 } << false << QStringList();
    QTest::newRow("a read-only odd half refuses its even half")
        << pair << QList<int>{ 0644, 0444 } << false << QStringList{ QStringLiteral("rom.bin.odd") };
    QTest::newRow("a read-only even half refuses a new odd half")
        << pair << QList<int>{ 0444, 0 } << false << QStringList{ QStringLiteral("rom.bin.even") };
    QTest::newRow("both halves read-only") << pair << QList<int>{ 0444, 0444 } << false << pair;
    QTest::newRow("replaced when the user says so, and still read-only") << one << QList<int>{ 0444 } << true
                                                                        << QStringList();
    QTest::newRow("a pair replaced when the user says so") << pair << QList<int>{ 0444, 0644 } << true << QStringList();
}

// The mode is the owner's word that the file is not to change, for root as for everybody else.
void TestOutputFiles::readOnlyTargetRefusesTheSet()
{
    QFETCH(QStringList, targets);
    QFETCH(QList<int>, modes);
    QFETCH(bool, replace);
    QFETCH(QStringList, readOnly);
    QTemporaryDir dir;
    QList<OutputFile> files;
    for (qsizetype n = 0; n < targets.size(); ++n) {
        const QString path = dir.filePath(targets[n]);
        if (modes[n]) {
            put(path, "old " + targets[n].toLatin1());
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(modes[n])), 0);
        }
        files << OutputFile{ path, "new " + targets[n].toLatin1() };
    }
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    const OutputWrite written = writeOutputFiles(files, replace ? ReadOnlyTargets::Replace : ReadOnlyTargets::Refuse);
    QCOMPARE(fileNames(written.readOnlyTargets), readOnly);
    if (!readOnly.isEmpty()) {
        QCOMPARE(written.problem, QStringLiteral("%1 is read-only").arg(dir.filePath(readOnly.first())));
        QCOMPARE(folderContents(dir.path()), before);
        return;
    }
    QCOMPARE(written.problem, QString());
    for (qsizetype n = 0; n < targets.size(); ++n) {
        QCOMPARE(contents(files[n].path), files[n].bytes);
        if (modes[n])
            QCOMPARE(int(modeOf(files[n].path)), modes[n]);
    }
}

void TestOutputFiles::fileOfAnotherUserIsReadOnlyForRootToo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.bin"));
    put(path, "theirs");
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("only root can give a file to another user (nobody)");
    QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    QCOMPARE(writeOutputFiles({ { path, "mine" } }), QStringLiteral("%1 is read-only").arg(path));
    QCOMPARE(contents(path), QByteArray("theirs"));
}

void TestOutputFiles::leftoversOfAKilledRunAreRemoved_data()
{
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<bool>("existed");
    QTest::addColumn<int>("leftovers");   // what the killed run left: a temporary, and a backup of an old file

    const QString longName = QString(246, u'k') + QStringLiteral(".bin");
    QTest::newRow("a new image") << QStringList{ QStringLiteral("rom.bin") } << false << 1;
    QTest::newRow("a replaced image") << QStringList{ QStringLiteral("rom.bin") } << true << 2;
    QTest::newRow("a replaced pair") << QStringList{ QStringLiteral("rom.bin.even"), QStringLiteral("rom.bin.odd") }
                                     << true << 4;
    QTest::newRow("an image with a name of 250 bytes, cut short in its temporaries") << QStringList{ longName } << true
                                                                                     << 2;
}

void TestOutputFiles::leftoversOfAKilledRunAreRemoved()
{
    QFETCH(QStringList, targets);
    QFETCH(bool, existed);
    QFETCH(int, leftovers);
    QTemporaryDir dir;
    QList<OutputFile> files;
    QMap<QString, QByteArray> expected;
    for (const QString &target : targets) {
        if (existed)
            put(dir.filePath(target), "old");
        files << OutputFile{ dir.filePath(target), "new " + target.toLatin1() };
        expected.insert(target, "new " + target.toLatin1());
    }
    runKilledAtFirstRename(files);
    const QStringList left = hiddenFiles(dir.path());
    QCOMPARE(left.size(), leftovers);

    const OutputWrite written = writeOutputFiles(files, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    QCOMPARE(fileNames(written.removedLeftovers), left);
    QCOMPARE(folderContents(dir.path()), expected);
}

// Two runs at once, the window and a script, writing beside the same image: a run that is still writing
// holds its folder (flock), and its temporary is no leftover, however old.
void TestOutputFiles::filesOfALiveRunStay()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("rom.bin"));
    const QString temporary = dir.filePath(writersName(QStringLiteral("rom.bin"), 'a', "new"));
    put(temporary, "the other run's new image");
    const int otherRun = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(otherRun >= 0);
    QCOMPARE(::flock(otherRun, LOCK_SH | LOCK_NB), 0);

    OutputWrite written = writeOutputFiles({ { target, "first" } }, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    QCOMPARE(written.removedLeftovers, QStringList());
    QCOMPARE(contents(temporary), QByteArray("the other run's new image"));
    QCOMPARE(contents(target), QByteArray("first"));

    ::close(otherRun);   // the other run ends without cleaning up, as a killed one does
    written = writeOutputFiles({ { target, "second" } }, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    QCOMPARE(written.removedLeftovers, QStringList{ temporary });
    QCOMPARE(folderContents(dir.path()), (QMap<QString, QByteArray>{ { QStringLiteral("rom.bin"), "second" } }));
}

QTEST_APPLESS_MAIN(TestOutputFiles)
#include "tst_outputfiles.moc"
