/*
 * Checks that writeOutputFiles() treats its list as one set: either the targets all get their new
 * bytes or the folder stays as it was. The tests prepare old files in a temporary folder, write a
 * set and compare bytes, modes and names, hidden files included. Called with the list alone the
 * writer gives the error text; with a ReadOnlyTargets choice it gives an OutputWrite, which also
 * names read-only targets and removed leftovers. A ReplaceStep passed in takes the place of the
 * rename, so a run can fail or die there. Helpers have a Windows and a POSIX form under the same
 * names.
 */
#include "core/cartridge/outputfiles.h"
#include "core/cartridge/outputnames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A file that can't be opened gives "<missing>" and not an empty array, so a comparison tells it
// from a file that is there but empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Old contents are truncated, and the file is closed on return. QVERIFY leaves only this function
// when it fails: the test is marked as failed, but its body runs on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every file of a folder with its bytes, hidden ones included.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    // The map is ordered by name, so two snapshots of a folder compare equal whatever order the
    // system lists the files in. Folders are not part of it.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, contents(QDir(path).filePath(name)));
    return files;
}

#ifdef _WIN32
// The error codes that the cases below expect, and the system's words for them.
constexpr int permissionRefused = ERROR_ACCESS_DENIED;
// The code for a missing folder on the way to the file; a missing file in a folder that exists has
// another one.
constexpr int folderMissing = ERROR_PATH_NOT_FOUND;

QString systemReason(int error)
{
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // here, hence the cast of a pointer to the pointer. The buffer has to be released with
    // LocalFree().
    wchar_t *text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                              | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, DWORD(error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // The text is copied before the buffer is freed. Trimming comes before the full stop is looked
    // for, because the system's messages end with a line break behind it.
    QString reason = QString::fromWCharArray(text, int(length)).trimmed();
    ::LocalFree(text);
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

// The wide functions take the path as UTF-16, so names outside the system's code page reach them
// unchanged.
std::wstring windowsPath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Windows has one permission bit of its own, the read-only attribute: set where the owner may not write.
bool setMode(const QString &path, int mode)
{
    // 0644 contains 0200 and gives a normal file. 0444 and 0464 do not and give a read-only one;
    // the bits of group and others have no effect.
    return ::SetFileAttributesW(windowsPath(path).c_str(), mode & 0200 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY);
}

// Only two modes can come back for a file, 0444 or 0644, and 0 if its attributes can't be read. A
// test that sets 0400 must therefore not expect 0400 here.
int modeOf(const QString &path)
{
    const DWORD attributes = ::GetFileAttributesW(windowsPath(path).c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & FILE_ATTRIBUTE_READONLY ? 0444 : 0644;
}
#else
// What rename() reports for a file marked immutable, even to root.
constexpr int permissionRefused = EPERM;
constexpr int folderMissing = ENOENT;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// chmod() sets the bits as given, unlike creating a file, where the umask takes some away.
bool setMode(const QString &path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// The mask drops the file type and keeps the permission, set-ID and sticky bits. stat() follows
// links, so a link gives the mode of its target. 0 stands for a file that can't be looked up.
int modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : 0;
}
#endif

// The hidden files of a folder: what a run leaves beside its targets.
QStringList hiddenFiles(const QString &path)
{
    // The listing takes in all files and the leading dot decides afterwards, because a dot doesn't
    // make a file hidden on Windows. entryList() sorts by name, and the test of the leftovers
    // relies on that order.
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

// A fixed name of the writer's pattern: ".NAME.", 16 hexadecimal digits, ".new" or ".old".
QString writersName(const QString &target, char digit, const char *suffix)
{
    // Target "rom.bin" with digit '1' and suffix "new" gives ".rom.bin.1111111111111111.new".
    return u'.' + target + u'.' + QString(16, QLatin1Char(digit)) + u'.' + QLatin1String(suffix);
}

#ifdef _WIN32
// What a run killed at its first rename leaves, closed, beside each target: its temporary, and the
// backup of an old file. Windows has no fork(), so the files are made here under the writer's names.
void runKilledAtFirstRename(const QList<OutputFile> &files)
{
    // The same 16 digits serve for all files of the set; the target's name and the kind keep the
    // names apart.
    const QByteArray random(16, '7');
    for (const OutputFile &file : files) {
        const QFileInfo target(file.path);
        const QByteArray name = target.fileName().toUtf8();
        // The name comes from the writer's own siblingFileName(), so a long target name is cut
        // here just as the writer cuts it.
        put(target.dir().filePath(QString::fromUtf8(siblingFileName(name, random, SiblingKind::NewBytes))), file.bytes);
        if (target.exists())
            put(target.dir().filePath(QString::fromUtf8(siblingFileName(name, random, SiblingKind::OldBytes))),
                contents(file.path));
    }
}
#else
// Runs the writer in a child process that dies at its first rename, as a run killed there does (kill -9, a
// crash of the window, a power cut): what it wrote beside the targets stays.
void runKilledAtFirstRename(const QList<OutputFile> &files)
{
    // The child gets a copy of the process and works on the same folder, so its files are still
    // there for the parent after it has died.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // _exit() ends the child at once: no destructor runs and the writer gets no chance to
        // clean up. The return type has to be spelled out because the lambda never returns. If the
        // writer comes back without any rename, the child ends with 1 instead.
        writeOutputFiles(files, ReadOnlyTargets::Refuse, [](const QByteArray &, const QByteArray &) -> int { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    // Waiting makes sure that the child has finished writing and that its locks are gone before
    // the test looks at the folder.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Sets the umask for one test and puts the old one back.
struct UmaskScope {
    // umask() sets the new mask and returns the old one, so one call does both. The mask belongs
    // to the whole process; the destructor restores it even when a failed QCOMPARE leaves the test
    // early.
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) {}
    ~UmaskScope() { ::umask(old); }
    // The mask from before the scope, to be put back at its end.
    mode_t old;
};
#endif

} // namespace

// The slots share no state: each test works in a QTemporaryDir of its own, which is deleted with
// its contents when the test returns.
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
    void pathsAsTheUserTypesThem_data();
    void pathsAsTheUserTypesThem();
    void targetHeldOpenRefusesTheSet();
    void namesWindowsWouldChangeAreRefused_data();
    void namesWindowsWouldChangeAreRefused();
};

void TestOutputFiles::writesNewAndReplacesExistingFiles()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("rom.bin.odd"));
    // The old file is far longer than the 3 new bytes, so a writer that only overwrote its front
    // would leave a tail that the comparison finds.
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
    // The target that can't be written comes second, so the first one is in order and could
    // already have been replaced when the error turns up.
    const QString unreachable = dir.filePath(QStringLiteral("no such folder/rom.bin.even"));
    const QString error = writeOutputFiles({ { first, "new" }, { unreachable, "new" } });
    // The message has to name the failing target and not the good one, followed by the system's
    // reason.
    QVERIFY2(error.contains(QStringLiteral("rom.bin.even: ") + systemReason(folderMissing)), qPrintable(error));
    QCOMPARE(contents(first), QByteArray("old"));
}

void TestOutputFiles::fullDeviceIsReported()
{
    // Linux offers this device, on which each write fails as on a full disk; systems without it
    // skip the test.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    QVERIFY(!writeOutputFiles({ { QStringLiteral("/dev/full"), QByteArray(65536, char(0xFF)) } }).isEmpty());
    // The device must still be there: the error must not lead to its removal.
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
}

void TestOutputFiles::leavesNoTemporaryFilesBehind()
{
    QTemporaryDir dir;
    QCOMPARE(writeOutputFiles({ { dir.filePath(QStringLiteral("menu.bin")), "x" } }), QString());
    // This set fails because of its second target. Its result is not looked at, since the listing
    // shows what matters: neither menu2.bin nor a temporary may be there.
    writeOutputFiles({ { dir.filePath(QStringLiteral("menu2.bin")), "x" }, { dir.filePath(QStringLiteral("nope/x")), "y" } });
    QDir listing(dir.path());
    QCOMPARE(listing.entryList(QDir::Files | QDir::Hidden), QStringList{ QStringLiteral("menu.bin") });
}

void TestOutputFiles::failedReplacementPutsBackThePair_data()
{
    // A half that was there has to get its old bytes back, and one that was not there has to
    // vanish again. The rows take both cases for the half replaced first.
    QTest::addColumn<bool>("firstExisted");
    QTest::addColumn<bool>("secondExisted");
    QTest::addColumn<bool>("readOnly");   // both old halves, replaced on the user's word
    QTest::newRow("both halves were there") << true << true << false;
    QTest::newRow("only the second half was there") << false << true << false;
    QTest::newRow("only the first half was there") << true << false << false;
    QTest::newRow("both halves were there, read-only") << true << true << true;
}

void TestOutputFiles::failedReplacementPutsBackThePair()
{
    QFETCH(bool, firstExisted);
    QFETCH(bool, secondExisted);
    QFETCH(bool, readOnly);
    QTemporaryDir dir;
    const QString odd = dir.filePath(QStringLiteral("rom.bin.odd"));
    const QString even = dir.filePath(QStringLiteral("rom.bin.even"));
    if (firstExisted)
        put(odd, "the old odd half");
    if (secondExisted)
        put(even, "the old even half");
    // setMode() needs the file to exist. That holds because the read-only row is one where both
    // halves were there.
    for (const QString &half : { odd, even }) {
        if (readOnly)
            QVERIFY(setMode(half, 0444));
    }
    // Taken after all preparation, so the comparison at the end covers the old bytes, absent files
    // and stray hidden ones together.
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    // The second rename fails as it does for a file marked immutable (chattr +i), or on Windows one that
    // the system refuses to replace.
    int replacements = 0;
    // Takes the place of the writer's rename: the first call really replaces the odd half, the
    // second gives an error number without touching the even one. So the set breaks with one half
    // already new. Both returns must have the type int, or the lambda's return type can't be
    // deduced.
    const ReplaceStep failSecond = [&](const QByteArray &temporary, const QByteArray &target) {
        if (++replacements == 2)
            return permissionRefused;
        return replaceFile(temporary, target);
    };
    const QString error = writeOutputFiles({ { odd, "new odd" }, { even, "new even" } },
                                           readOnly ? ReadOnlyTargets::Replace : ReadOnlyTargets::Refuse, failSecond)
                              .problem;
    // Exactly two calls: the writer stops at the failure, and putting the first half back does not
    // go through this step.
    QCOMPARE(replacements, 2);
    QCOMPARE(error, QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(even), systemReason(permissionRefused)));
    QCOMPARE(folderContents(dir.path()), before);   // the old pair byte for byte, and no backup or temporary
    // The halves put back must be read-only again; the right bytes under a writable mode would not
    // be the old state.
    for (const QString &half : { odd, even }) {
        if (readOnly)
            QCOMPARE(modeOf(half), 0444);
    }
}

void TestOutputFiles::failedDeviceWritePutsBackTheFiles()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rom.bin"));
    put(file, "old");
    // The device stands first and an ordinary file second, so the writer has to leave the file
    // alone or put it back when the device fails.
    const QString error = writeOutputFiles({ { QStringLiteral("/dev/full"), QByteArray(65536, '\x01') }, { file, "new" } });
    QCOMPARE(error, QStringLiteral("Cannot write /dev/full: No space left on device"));
    QCOMPARE(folderContents(dir.path()), (QMap<QString, QByteArray>{ { QStringLiteral("rom.bin"), "old" } }));
}

void TestOutputFiles::longTargetNameFitsTheTemporaryName()
{
    QTemporaryDir dir;
    // A temporary adds 22 bytes to its target's name: two dots, 16 digits and ".new". Uncut, 249
    // bytes would become 271 and 253 would become 275, both past the limit. The two targets also
    // share their first 249 bytes, so names cut short must still not collide.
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
    // A new file gets 0666 without the bits of the umask: 022 leaves 0644, 077 leaves 0600 and 002
    // leaves 0664.
    QTest::newRow("a new file with umask 022") << 0022 << 0 << 0644;
    QTest::newRow("a new file with umask 077") << 0077 << 0 << 0600;
    QTest::newRow("a new file with umask 002") << 0002 << 0 << 0664;
    QTest::newRow("a replaced private file stays private") << 0022 << 0600 << 0600;
    // Under umask 077 a file made anew would get 0600, so 0664 here shows that the old mode is
    // carried over and not worked out again.
    QTest::newRow("a replaced group-writable file stays so") << 0077 << 0664 << 0664;
}

void TestOutputFiles::modeOfNewAndReplacedFiles()
{
#ifdef _WIN32
    QSKIP("Windows files have no mode bits and no umask; the read-only attribute is readOnlyTargetRefusesTheSet's");
#else
    QFETCH(int, umask);
    QFETCH(int, oldMode);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menu.bin"));
    if (oldMode) {
        put(path, "old");
        // Set explicitly, because the mode that put() leaves depends on the umask the test was
        // started with.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
    }
    // The mask changes only after the old file is prepared, and it has to be in force when the
    // writer makes its temporary.
    const UmaskScope scope{ mode_t(umask) };
    QCOMPARE(writeOutputFiles({ { path, "new" } }), QString());
    QCOMPARE(contents(path), QByteArray("new"));
    QCOMPARE(int(modeOf(path)), mode);
#endif
}

void TestOutputFiles::symbolicLinkStaysALink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a link to an image") << true;
    QTest::newRow("a link to a file not written yet") << false;
}

void TestOutputFiles::symbolicLinkStaysALink()
{
#ifdef _WIN32
    QSKIP("QFile::link makes a shortcut (.lnk) on Windows, not a symbolic link, and symbolic links need a privilege there");
#endif
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("images")));
    const QString real = dir.filePath(QStringLiteral("images/cart.bin"));
    if (targetExists)
        put(real, "old");
    const QString link = dir.filePath(QStringLiteral("current.bin"));
    // The link's target is relative and counts from the folder of the link, not from the working
    // directory, so the writer has to resolve it from there.
    QVERIFY(QFile::link(QStringLiteral("images/cart.bin"), link));
    QCOMPARE(writeOutputFiles({ { link, "new" } }), QString());
    // Renaming a temporary over the link itself would turn it into an ordinary file and leave the
    // real image old.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(real), QByteArray("new"));
    // Nothing but the image may remain in the folder the link leads to, where a temporary could be
    // overlooked.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("images"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{ QStringLiteral("cart.bin") });
}

void TestOutputFiles::filesNamedAlmostLikeTemporariesStay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");   // "file", "folder", "link"
    // Exactly 16 lower-case digits, as in the writer's names. The rows then change one trait at a
    // time: length, case, suffix, leading dot or target.
    const QString hex = QStringLiteral("0123456789abcdef");
    QTest::newRow("a random part of one digit") << QStringLiteral(".rom.bin.0.new") << "file";
    QTest::newRow("a backup with a random part of one digit") << QStringLiteral(".rom.bin.0.old") << "file";
    QTest::newRow("17 digits") << QStringLiteral(".rom.bin.%1a.new").arg(hex) << "file";
    QTest::newRow("capital digits") << QStringLiteral(".rom.bin.0123456789ABCDEF.new") << "file";
    QTest::newRow("another suffix") << QStringLiteral(".rom.bin.%1.tmp").arg(hex) << "file";
    QTest::newRow("not hidden") << QStringLiteral("rom.bin.%1.new").arg(hex) << "file";
    // It begins like a temporary of "rom.bin" but belongs to another target of the same folder, so
    // comparing only the front of the name would not do.
    QTest::newRow("the temporary of rom.bin.even") << QStringLiteral(".rom.bin.even.%1.new").arg(hex) << "file";
    QTest::newRow("the temporary of another long name with the same first 64 bytes")
        << QStringLiteral(".%1.%2.new").arg(QString(64, u'r'), hex) << "file";
    // In these two rows the name fits exactly and only the kind of entry is wrong, so the name
    // alone must not decide.
    QTest::newRow("a folder of the writer's name") << writersName(QStringLiteral("rom.bin"), '1', "new") << "folder";
    QTest::newRow("a link of the writer's name") << writersName(QStringLiteral("rom.bin"), '2', "old") << "link";
}

// Only what the writer itself makes is its own to remove; anything else in the folder is the user's.
void TestOutputFiles::filesNamedAlmostLikeTemporariesStay()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The row with 64 times "r" needs a target whose name starts with the same 64 bytes and goes
    // on; the others are judged beside "rom.bin".
    const QString target = dir.filePath(name.contains(QString(64, u'r')) ? QString(64, u'r') + QStringLiteral("s.bin")
                                                                          : QStringLiteral("rom.bin"));
    put(target, "old");
    put(dir.filePath(QStringLiteral("linked")), "the user's");
#ifdef _WIN32
    if (kind == QLatin1String("link"))
        QSKIP("QFile::link makes a shortcut (.lnk) on Windows, not a link of the writer's name");
#endif
    // Mode and bytes don't matter for a folder or a link; it is enough that the entry carries the
    // name from the row.
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(QStringLiteral("linked"), dir.filePath(name)));
    else
        put(dir.filePath(name), "the user's");
    const OutputWrite written = writeOutputFiles({ { target, "second" } }, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    // An entry that is kept must not be reported as removed either.
    QCOMPARE(written.removedLeftovers, QStringList());
    // exists() follows a link and says no if its target is gone, so the link itself is asked for
    // as well. The file it points to is checked next.
    QVERIFY(QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink());
    QCOMPARE(contents(dir.filePath(QStringLiteral("linked"))), QByteArray("the user's"));
    QCOMPARE(contents(target), QByteArray("second"));
}

void TestOutputFiles::readOnlyTargetRefusesTheSet_data()
{
    // Targets and modes belong together by index, and the last column holds the names that the
    // writer must report, in the order of the set.
    QTest::addColumn<QStringList>("targets");      // names in the folder, written as one set
    QTest::addColumn<QList<int>>("modes");         // of each one before, 0: not there
    QTest::addColumn<bool>("replace");             // ReadOnlyTargets::Replace
    QTest::addColumn<QStringList>("readOnly");     // what refuses the set; empty: it is written

    const QStringList one{ QStringLiteral("rom.bin") };
    const QStringList pair{ QStringLiteral("rom.bin.even"), QStringLiteral("rom.bin.odd") };
    QTest::newRow("a read-only image") << one << QList<int>{ 0444 } << false << one;
    QTest::newRow("an image only its owner may read") << one << QList<int>{ 0400 } << false << one;
    // Mode 0464 lets the group write but not the owner, and it still counts as read-only.
    QTest::newRow("the owner's bit counts, not the group's") << one << QList<int>{ 0464 } << false << one;
    QTest::newRow("a write-only image is no read-only one") << one << QList<int>{ 0200 } << false << QStringList();
    QTest::newRow("a read-only odd half refuses its even half")
        << pair << QList<int>{ 0644, 0444 } << false << QStringList{ QStringLiteral("rom.bin.odd") };
    // The odd half does not exist yet, so nothing about it stands in the way; it must not be made
    // all the same.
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
        // Mode 0 makes no file, so the writer meets a new target.
        if (modes[n]) {
            put(path, "old " + targets[n].toLatin1());
            // The mode is set after the bytes are written, because a read-only file could not be
            // opened for writing.
            QVERIFY(setMode(path, modes[n]));
        }
        files << OutputFile{ path, "new " + targets[n].toLatin1() };
    }
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    const OutputWrite written = writeOutputFiles(files, replace ? ReadOnlyTargets::Replace : ReadOnlyTargets::Refuse);
    // Compared by file name only, as the temporary folder has another path in each run.
    QCOMPARE(fileNames(written.readOnlyTargets), readOnly);
    if (!readOnly.isEmpty()) {
        // With several read-only targets the message names only the first one of the set; the
        // complete list is in readOnlyTargets.
        QCOMPARE(written.problem, QStringLiteral("%1 is read-only").arg(QDir::toNativeSeparators(dir.filePath(readOnly.first()))));
        QCOMPARE(folderContents(dir.path()), before);
        return;
    }
    QCOMPARE(written.problem, QString());
    for (qsizetype n = 0; n < targets.size(); ++n) {
        QCOMPARE(contents(files[n].path), files[n].bytes);
#ifdef _WIN32
        // The attribute stands for the owner's write bit.
        if (modes[n])
            QCOMPARE(modeOf(files[n].path) == 0444, !(modes[n] & 0200));
#else
        // Permission to replace a read-only file is no permission to make it writable: the new
        // file has to carry the old mode.
        if (modes[n])
            QCOMPARE(int(modeOf(files[n].path)), modes[n]);
#endif
    }
}

void TestOutputFiles::fileOfAnotherUserIsReadOnlyForRootToo()
{
#ifdef _WIN32
    QSKIP("root, file owners and their mode bits are POSIX's; Windows has the read-only attribute");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.bin"));
    put(path, "theirs");
    const passwd *nobody = ::getpwnam("nobody");
    // Giving a file away needs root, and the test needs a user to give it to. Without either it is
    // skipped, and the temporary folder still cleans itself up.
    if (::geteuid() != 0 || !nobody)
        QSKIP("only root can give a file to another user (nobody)");
    QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    // The owner's write bit is set in 0644, and root could write here anyway. The file is refused
    // because it belongs to somebody else.
    QCOMPARE(writeOutputFiles({ { path, "mine" } }), QStringLiteral("%1 is read-only").arg(path));
    QCOMPARE(contents(path), QByteArray("theirs"));
#endif
}

void TestOutputFiles::leftoversOfAKilledRunAreRemoved_data()
{
    QTest::addColumn<QStringList>("targets");
    QTest::addColumn<bool>("existed");
    // An existing pair leaves 4 files: the temporaries and backups of the whole set are made
    // before the first rename.
    QTest::addColumn<int>("leftovers");   // what the killed run left: a temporary, and a backup of an old file

    // 246 + 4 = 250 bytes are a valid name, but with the 22 bytes of a temporary's pattern it
    // would be 272. The next run must find its leftovers under the name cut short.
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
    // Listed before the second run, because that one removes the files and its report is compared
    // with this list.
    const QStringList left = hiddenFiles(dir.path());
    QCOMPARE(left.size(), leftovers);

    const OutputWrite written = writeOutputFiles(files, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    // The report has to name exactly the files that lay there, in the order of their names.
    QCOMPARE(fileNames(written.removedLeftovers), left);
    // Only the targets with their new bytes may be left, so the second run has cleaned up after
    // itself too.
    QCOMPARE(folderContents(dir.path()), expected);
}

// Two runs at once, the window and a script, writing beside the same image: a run that is still writing
// holds its folder (flock), on Windows its files (open without delete sharing), and its temporary is no
// leftover, however old.
void TestOutputFiles::filesOfALiveRunStay()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("rom.bin"));
    const QString temporary = dir.filePath(writersName(QStringLiteral("rom.bin"), 'a', "new"));
    put(temporary, "the other run's new image");
#ifdef _WIN32
    // Others may read the file but not delete it while this handle is open, since
    // FILE_SHARE_DELETE is not given. That is how a live run protects its temporary.
    const HANDLE otherRun = ::CreateFileW(windowsPath(temporary).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(otherRun != INVALID_HANDLE_VALUE);
    const auto close = [](HANDLE handle) { ::CloseHandle(handle); };
#else
    // A flock() lock belongs to the opened descriptor and not to the process, so this one counts
    // against the writer even though both are in the same process.
    const int otherRun = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(otherRun >= 0);
    // A shared lock lets other runs take a shared one as well, so they can write at the same time;
    // it keeps out only a run that asks for an exclusive one.
    QCOMPARE(::flock(otherRun, LOCK_SH | LOCK_NB), 0);
    const auto close = [](int descriptor) { ::close(descriptor); };
#endif

    // The other run must not hold this one up: the target is written, and only the cleaning is
    // left undone.
    OutputWrite written = writeOutputFiles({ { target, "first" } }, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    QCOMPARE(written.removedLeftovers, QStringList());
    QCOMPARE(contents(temporary), QByteArray("the other run's new image"));
    QCOMPARE(contents(target), QByteArray("first"));

    close(otherRun);   // the other run ends without cleaning up, as a killed one does
    written = writeOutputFiles({ { target, "second" } }, ReadOnlyTargets::Refuse);
    QCOMPARE(written.problem, QString());
    // The same file that was spared before is now removed, so it was the lock and not the name
    // that protected it.
    QCOMPARE(written.removedLeftovers, QStringList{ temporary });
    QCOMPARE(folderContents(dir.path()), (QMap<QString, QByteArray>{ { QStringLiteral("rom.bin"), "second" } }));
}

void TestOutputFiles::pathsAsTheUserTypesThem_data()
{
    QTest::addColumn<QStringList>("names");   // written as one set, in a fresh folder
    QTest::addColumn<bool>("native");         // given with the system's separators (backslashes on Windows)
    QTest::newRow("a whole path with its drive letter and backslashes")
        << QStringList{ QStringLiteral("rom.bin.even"), QStringLiteral("rom.bin.odd") } << true;
    QTest::newRow("names beyond ASCII") << QStringList{ QStringLiteral("Grüße ナイト.bin"), QStringLiteral("Ålesund ÷ 2.bin") }
                                        << false;
    QTest::newRow("names beyond ASCII, with backslashes") << QStringList{ QStringLiteral("čaj.bin") } << true;
}

// The name the user typed is the name in the folder: every character, on Windows beyond the code page
// of the system, and a path with a drive letter and backslashes as Explorer shows it.
void TestOutputFiles::pathsAsTheUserTypesThem()
{
    QFETCH(QStringList, names);
    QFETCH(bool, native);
    QTemporaryDir dir;
    QList<OutputFile> files;
    QMap<QString, QByteArray> expected;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // The bytes are made from the name, so two files written under each other's names would be
        // noticed.
        files << OutputFile{ native ? QDir::toNativeSeparators(path) : path, "bytes of " + name.toUtf8() };
        expected.insert(name, "bytes of " + name.toUtf8());
    }
#ifdef _WIN32
    // Makes sure that the row really tests a path with a drive letter and not, say, a network
    // path.
    QVERIFY(files.first().path.at(1) == u':');
#endif
    QCOMPARE(writeOutputFiles(files), QString());
    QCOMPARE(folderContents(dir.path()), expected);
    // The second write has to find the files of the first. Had a name been changed on the way, the
    // folder would now hold additional ones.
    QCOMPARE(writeOutputFiles(files), QString());   // and replaced under the same names
    QCOMPARE(folderContents(dir.path()), expected);
}

// An emulator that has the image open, or Explorer's preview: Windows refuses to replace a file that
// another program holds open without allowing its deletion, and the set stays as it was, the other
// half put back.
void TestOutputFiles::targetHeldOpenRefusesTheSet()
{
#ifndef _WIN32
    QSKIP("POSIX replaces a file that another program holds open; that program keeps reading the old bytes");
#endif
    QTemporaryDir dir;
    const QString odd = dir.filePath(QStringLiteral("rom.bin.odd"));
    const QString even = dir.filePath(QStringLiteral("rom.bin.even"));
    put(odd, "the old odd half");
    put(even, "the old even half");
    const QMap<QString, QByteArray> before = folderContents(dir.path());
    // The even half, second in the set, is held open, so the odd half may already be replaced when
    // the refusal comes. Reading through QFile does not share deletion on Windows.
    QFile holder(even);
    QVERIFY(holder.open(QIODevice::ReadOnly));

    const QString error = writeOutputFiles({ { odd, "new odd" }, { even, "new even" } });
    const QString named = QStringLiteral("Cannot write %1: ").arg(QDir::toNativeSeparators(even));
    // The system's words are not fixed here; it is enough that some reason follows the path.
    QVERIFY2(error.startsWith(named) && error.size() > named.size(), qPrintable(error));
    QCOMPARE(holder.readAll(), QByteArray("the old even half"));
    // Closed before the folder is compared and removed, because Windows does not delete a file
    // that is open this way.
    holder.close();
    QCOMPARE(folderContents(dir.path()), before);
}

void TestOutputFiles::namesWindowsWouldChangeAreRefused_data()
{
    QTest::addColumn<QString>("name");
    // A suffix or other letter case does not make a device's name an ordinary one, so comparing
    // the plain name alone would miss these rows.
    QTest::newRow("a device's name with a suffix") << QStringLiteral("aux.bin");
    QTest::newRow("a device's name in other letters") << QStringLiteral("Nul.Rom");
    QTest::newRow("a numbered port's name") << QStringLiteral("com1.bin");
    QTest::newRow("a trailing dot") << QStringLiteral("rom.bin.");
    QTest::newRow("a trailing space") << QStringLiteral("rom.bin ");
}

// Windows writes "aux.bin" to the serial port AUX and "rom.bin." as "rom.bin", another file than the one
// the user named: such a name is refused before anything is written, with the system's reason.
void TestOutputFiles::namesWindowsWouldChangeAreRefused()
{
#ifndef _WIN32
    QSKIP("POSIX takes these as the names of ordinary files");
#else
    QFETCH(QString, name);
    QTemporaryDir dir;
    // This is the file that "rom.bin." and "rom.bin " would hit, so it shows whether the wrong
    // file was overwritten.
    put(dir.filePath(QStringLiteral("rom.bin")), "the user's");
    const QString path = dir.filePath(name);
    // A good name stands in front of the bad one. It must not be written either, so the names have
    // to be checked before the first file is made.
    QCOMPARE(writeOutputFiles({ { dir.filePath(QStringLiteral("rom.bin.odd")), "odd" }, { path, "new" } }),
             QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), systemReason(ERROR_INVALID_NAME)));
    QCOMPARE(folderContents(dir.path()), (QMap<QString, QByteArray>{ { QStringLiteral("rom.bin"), "the user's" } }));
#endif
}

// No application object is created, as the tests need neither an event loop nor a window. The moc
// output follows the class because Q_OBJECT is used in a .cpp file.
QTEST_APPLESS_MAIN(TestOutputFiles)
#include "tst_outputfiles.moc"
