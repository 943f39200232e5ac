/*
 * Runs kelpabuild-cli as a child process and checks what a run writes to its target, its streams
 * and its folder. The helpers in the unnamed namespace start the process, fill in the output name,
 * prepare the input files and take a snapshot of a folder. Three data-driven tests use them: the
 * image stream stays free of text, a read-only target is kept unless --force is given, and files
 * left by a killed run are cleared. Each test works in its own temporary folder, and its rows
 * carry the arguments and the expected result. The inputs have to be written before the run, and
 * file modes and ownership are set before the snapshot it is compared with.
 */
#include "clirunner.h"
#include "core/menuos/menuimage.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// A run that blocks (on a FIFO nobody reads, say) fails the test instead of hanging it.
constexpr int runTimeout = 60000;

const QString outputMark = QStringLiteral("OUT");   // stands for the -o value of a row

// The defaults describe a run that never ended properly. -1 differs from the exit codes 0 and 1
// that the tests expect, so such a run cannot pass for a success or for a refusal.
struct OutputRun {
    int exitCode = -1;      // -1: it did not finish
    QByteArray out;         // the standard output, unless it went to a file
    QString err;
};

// Runs kelpabuild-cli in `dir`, optionally as the user nobody, with its standard output in a file when
// `standardOutputFile` is given.
// Whether the tests run as root, who may write a read-only file: Windows has no such user.
bool runsAsRoot()
{
#ifdef _WIN32
    return false;
#else
    // The effective user is asked for, since file permissions are checked against it and not
    // against the user who started the process.
    return ::geteuid() == 0;
#endif
}

// Starts the tool and waits for it, at most runTimeout. The user changes only if asNobody is set
// and the tests run as root; otherwise a normal user is already bound by read-only modes, and the
// tool starts directly. With standardOutputFile given, `out` stays empty and the caller reads the
// file.
OutputRun runCliIn(const QString &dir, const QStringList &arguments, bool asNobody = false,
                   const QString &standardOutputFile = {})
{
    QProcess process;
    process.setWorkingDirectory(dir);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    if (asNobody && runsAsRoot()) {
        // setpriv changes user and group, drops the supplementary groups so that no right of
        // root's groups remains, and then executes the tool with the same arguments. The exit code
        // and both streams are therefore the tool's own. If setpriv itself fails, its code and
        // message arrive here instead.
        process.start(QStringLiteral("setpriv"), QStringList{ QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                              QStringLiteral("--clear-groups"), QStringLiteral(KELPABUILD_CLI) }
                                                     + arguments);
    } else {
        process.start(QStringLiteral(KELPABUILD_CLI), arguments);
    }
    OutputRun run;
    // Three failures end up here: the process did not start, it ran past the limit, or it crashed.
    // Each returns the default OutputRun, with exit code -1 and no text.
    if (!process.waitForFinished(runTimeout) || process.exitStatus() != QProcess::NormalExit) {
        // After the kill the process is waited for, so that it is gone before the QProcess is
        // destroyed and before the caller's temporary folder is removed.
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Takes the list by value, so a row's arguments keep their mark and can be used for several runs,
// for example first with reference.bin and then with /dev/stdout. Only an argument equal to the
// mark as a whole is replaced; a name that merely contains it stays.
QStringList withOutput(QStringList arguments, const QString &output)
{
    for (QString &argument : arguments) {
        if (argument == outputMark)
            argument = output;
    }
    return arguments;
}

// The files a command reads in these tests.
void writeInputs(const QDir &dir)
{
    // The program has 100 bytes, which is the length that the expected listing and the --verify
    // report give.
    writeFile(dir.filePath(QStringLiteral("good.prg")), basicPrgFile(programBytes(100, 1)));
    // An image with default settings, for the patch rows to read; the read-only test also copies
    // it to get a target that is a real image.
    writeFile(dir.filePath(QStringLiteral("menu28.bin")),
              configuredOsImage(builtInOsImage(OsVariant::Vardo28), osImageLayout(OsVariant::Vardo28), MenuSettings()));
}

// The permission bits with setuid, setgid and sticky, without the file type. A failed stat gives
// 0, which never equals 0444, so a missing file fails the comparison.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Every file of a folder with its bytes, hidden ones included.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> files;
    QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, readFile(dir.filePath(name)));
    return files;
}

// Hands the folder and everything in it to nobody, so that a run as nobody works there as in its own folder.
bool giveToNobody(const QString &path)
{
#ifdef _WIN32
    Q_UNUSED(path);
    return false;
#else
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    QStringList paths{ path };
    // Without NoDotAndDotDot the list would hold "..", and the parent of the temporary folder
    // would change its owner as well.
    for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        paths << QDir(path).filePath(name);
    for (const QString &each : paths) {
        // lchown changes a symbolic link itself and not the file it points to, which may lie
        // outside the folder.
        if (::lchown(QFile::encodeName(each).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
            return false;
    }
    return true;
#endif
}

} // namespace

class TestCliOutputs : public QObject {
    Q_OBJECT

private slots:
    void listingStaysOutOfTheImageStream_data();
    void listingStaysOutOfTheImageStream();
    void readOnlyTargetIsNotReplaced_data();
    void readOnlyTargetIsNotReplaced();
    void leftoversOfAKilledRunAreRemoved_data();
    void leftoversOfAKilledRunAreRemoved();
};

void TestCliOutputs::listingStaysOutOfTheImageStream_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");   // -o as given; "<fifo>", "<link>", "<the standard output's file>"
    QTest::addColumn<QStringList>("shown"); // what must stand on standard error

    const QStringList build{ "build", "-o", outputMark, "good.prg" };
    // The two lines agree with each other: the program starts at offset 483 and is 100 bytes long,
    // so 483 + 100 = 583 bytes of bank 0 are used.
    const QStringList listing{ "1. Off:483B Len:100B good.prg", "Bank 0:  583 bytes used (menu, good.prg)" };
    QTest::newRow("build -o /dev/stdout") << build << "/dev/stdout" << listing;
    QTest::newRow("build -o /dev/fd/1") << build << "/dev/fd/1" << listing;
    QTest::newRow("build -o a link to /dev/stdout") << build << "<link>" << listing;
    QTest::newRow("build -o a FIFO") << build << "<fifo>" << listing;
    QTest::newRow("build -o the file the standard output writes to") << build << "<the standard output's file>" << listing;
    // The verify report is added to the listing, so this row requires all three lines on standard
    // error.
    QTest::newRow("build --verify -o /dev/stdout, the check's report too")
        << QStringList{ "build", "--verify", "-o", outputMark, "good.prg" } << "/dev/stdout"
        << (listing + QStringList{ "Bank 0, good.prg: landed byte for byte at $0801 (100 bytes)" });
    QTest::newRow("crt -o /dev/stdout") << QStringList{ "crt", "-o", outputMark, "good.prg" } << "/dev/stdout" << listing;
    QTest::newRow("crt -o a FIFO") << QStringList{ "crt", "-o", outputMark, "good.prg" } << "<fifo>" << listing;
    // Nothing is required on standard error for patch, so this row checks only the exit code and
    // the bytes of the stream.
    QTest::newRow("patch -o /dev/stdout") << QStringList{ "patch", "menu28.bin", "--border", "3", "-o", outputMark }
                                          << "/dev/stdout" << QStringList();
}

// `kelpabuild-cli build -o /dev/stdout ... | minipro -w -`: whatever reads the stream must get the image's
// bytes and nothing else, so the listing and the reports go to standard error.
void TestCliOutputs::listingStaysOutOfTheImageStream()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QStringList, shown);

#ifdef _WIN32
    if (output != QLatin1String("<the standard output's file>"))
        QSKIP("FIFOs, /dev/stdout, /dev/fd and links to them are POSIX's names of a stream; Windows has none");
#endif
    QTemporaryDir dir;
    writeInputs(QDir(dir.path()));
    // The same command first writes to an ordinary file. Its bytes are the yardstick for the
    // stream, so the test needs no knowledge of what an image contains.
    const OutputRun reference = runCliIn(dir.path(), withOutput(arguments, QStringLiteral("reference.bin")));
    QVERIFY2(reference.exitCode == 0, qPrintable(reference.err));
    const QByteArray image = readFile(dir.filePath(QStringLiteral("reference.bin")));
    QVERIFY(!image.isEmpty());

    QString standardOutputFile;
    QProcess reader;   // of the FIFO, a process of its own: nothing here waits on a FIFO itself
    const QString received = dir.filePath(QStringLiteral("received.bin"));
    if (output == QLatin1String("<fifo>")) {
        output = QStringLiteral("stream.fifo");
#ifndef _WIN32
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(output)).constData(), 0600), 0);
#endif
        // cat copies the FIFO to received.bin. It has to be started before the tool, because
        // opening a FIFO for writing blocks until someone opens it for reading, and runCliIn
        // returns only after the tool has ended.
        reader.setStandardOutputFile(received);
        reader.start(QStringLiteral("cat"), { dir.filePath(output) });
        QVERIFY(reader.waitForStarted(runTimeout));
    } else if (output == QLatin1String("<link>")) {
        output = QStringLiteral("link.bin");
        QVERIFY(QFile::link(QStringLiteral("/dev/stdout"), dir.filePath(output)));
    } else if (output == QLatin1String("<the standard output's file>")) {
        output = QStringLiteral("out.bin");
        // The same path goes to the tool as -o and to QProcess as the standard output, so any text
        // the tool printed there would land in the image file.
        standardOutputFile = dir.filePath(output);
    }
    const OutputRun run = runCliIn(dir.path(), withOutput(arguments, output), false, standardOutputFile);
    // After a successful run cat gets time to read to the end. After a failed one the tool may
    // never have opened the FIFO, and cat would wait for a writer forever, so the wait is 0 and it
    // is killed at once. In the rows without a FIFO the reader was never started and this is
    // skipped.
    if (reader.state() != QProcess::NotRunning && !reader.waitForFinished(run.exitCode == 0 ? runTimeout : 0)) {
        reader.kill();
        reader.waitForFinished();
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The line end is part of the search, so a line with more text after the expected part does
    // not match.
    for (const QString &line : shown)
        QVERIFY2(run.err.contains(line + u'\n'), qPrintable(run.err));

    // The program name stays set after the process has ended, so it tells the FIFO rows from the
    // others, which state() no longer does here.
    if (!reader.program().isEmpty()) {
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(readFile(received) == image);
    } else if (!standardOutputFile.isEmpty()) {
        QVERIFY(readFile(standardOutputFile) == image);
    } else {
        // The sizes are compared first because a failure then prints both numbers; text mixed into
        // the stream shows up as a surplus.
        QCOMPARE(run.out.size(), image.size());
        QVERIFY(run.out == image);
    }
}

void TestCliOutputs::readOnlyTargetIsNotReplaced_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("readOnly");   // made 0444 before the run
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<QString>("refusal");        // the error line's own part; empty: the run succeeds
    QTest::addColumn<QStringList>("changed");    // the files whose bytes the run changes

    const QStringList image{ "ro.bin" };
    const QStringList pair{ "pair.bin.even", "pair.bin.odd" };
    // Each case runs for both kinds of user. For root the system would allow the write, so a
    // refusal there has to come from the tool looking at the file's mode.
    for (const bool asNobody : { true, false }) {
        const QString user = asNobody ? QStringLiteral("as a normal user") : QStringLiteral("as the test's user, root too");
        // Joins case and user into a unique row name, such as "build onto a read-only image, as a
        // normal user". It returns the QTestData so that the columns can be streamed into it.
        const auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), user))); };
        row("build onto a read-only image")
            << QStringList{ "build", "-o", "ro.bin", "good.prg" } << image << asNobody << "ro.bin is read-only" << QStringList();
        row("build --force replaces it, still read-only")
            << QStringList{ "build", "--force", "-o", "ro.bin", "good.prg" } << image << asNobody << QString() << image;
        row("menu onto a read-only image")
            << QStringList{ "menu", "-o", "ro.bin" } << image << asNobody << "ro.bin is read-only" << QStringList();
        row("crt onto a read-only file")
            << QStringList{ "crt", "-o", "ro.crt", "good.prg" } << QStringList{ "ro.crt" } << asNobody
            << "ro.crt is read-only" << QStringList();
        row("patch of a read-only image in place")
            << QStringList{ "patch", "ro.bin", "--border", "3", "-o", "ro.bin" } << image << asNobody
            << "ro.bin is read-only" << QStringList();
        row("patch --force in place")
            << QStringList{ "patch", "--force", "ro.bin", "--border", "3", "-o", "ro.bin" } << image << asNobody
            << QString() << image;
        // Only the odd half is read-only here. The even half could be written, yet it must stay as
        // it is, since one new and one old half would not belong together.
        row("build --split with a read-only odd half writes neither")
            << QStringList{ "build", "--split", "-o", "pair.bin", "good.prg" } << QStringList{ "pair.bin.odd" }
            << asNobody << "pair.bin.odd is read-only" << QStringList();
        row("build --split --force writes both")
            << QStringList{ "build", "--split", "--force", "-o", "pair.bin", "good.prg" } << QStringList{ "pair.bin.odd" }
            << asNobody << QString() << pair;
    }
}

// The user's own file, marked read-only so that nothing replaces it by mistake: a run says so instead.
void TestCliOutputs::readOnlyTargetIsNotReplaced()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, readOnly);
    QFETCH(bool, asNobody);
    QFETCH(QString, refusal);
    QFETCH(QStringList, changed);

    QTemporaryDir dir;
    writeInputs(QDir(dir.path()));
    // A copy of a valid image, because the patch rows read ro.bin as well as write it.
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("menu28.bin")), dir.filePath(QStringLiteral("ro.bin"))));
    writeFile(dir.filePath(QStringLiteral("ro.crt")), "the last cartridge");
    writeFile(dir.filePath(QStringLiteral("pair.bin.even")), "the last even half");
    writeFile(dir.filePath(QStringLiteral("pair.bin.odd")), "the last odd half");
    // The modes are set after the contents are written; a normal user could not open a 0444 file
    // for writing any more.
    for (const QString &name : readOnly)
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath(name)).constData(), 0444), 0);
    if (asNobody && runsAsRoot()) {
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY2(giveToNobody(dir.path()), "root gives the folder to nobody");
        // A trial run that touches no target. If even --version fails as nobody, the cause is the
        // environment, such as a missing setpriv or an unreachable build folder, and the test is
        // skipped instead of blaming the tool.
        const OutputRun probe = runCliIn(dir.path(), { QStringLiteral("--version") }, true);
        if (probe.exitCode != 0)
            QSKIP(qPrintable(QStringLiteral("the command line cannot run as nobody here (setpriv or the build folder): %1")
                                 .arg(probe.err)));
    }
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    const OutputRun run = runCliIn(dir.path(), arguments, asNobody);
    if (!refusal.isEmpty()) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral(": %1 (--force replaces it)\n").arg(refusal)), qPrintable(run.err));
        // The whole folder is compared, so a refused run may neither change a file nor leave a
        // temporary one behind.
        QCOMPARE(folderContents(dir.path()), before);
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QMap<QString, QByteArray> after = folderContents(dir.path());
    QCOMPARE(after.keys(), before.keys());
    // Checks both directions: a file named in `changed` must have new bytes, and any other file
    // must have kept its own.
    for (const QString &name : before.keys())
        QVERIFY2((after[name] != before[name]) == changed.contains(name), qPrintable(name));
    // Replacing a file can lose its mode, so a forced run must leave 0444 on the new contents too.
    for (const QString &name : readOnly)
        QCOMPARE(int(modeOf(dir.filePath(name))), 0444);
}

void TestCliOutputs::leftoversOfAKilledRunAreRemoved_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("leftovers");   // of a run killed before; made before this run
    QTest::addColumn<bool>("readOnlyTarget");
    QTest::addColumn<QString>("note");            // on standard error; empty: none

    // The pattern is a dot, the target's name, 16 hexadecimal digits and .new or .old. For a split
    // build the target's name is that of the half, as in pair.bin.odd.
    const QString a = QStringLiteral(".out.bin.aaaaaaaaaaaaaaaa.new");
    const QString b = QStringLiteral(".out.bin.0123456789abcdef.old");
    const QString odd = QStringLiteral("sub/.pair.bin.odd.cccccccccccccccc.new");
    // The note lists the files by name, so b comes before a: after the common ".out.bin." the
    // digit 0 sorts before the letter a.
    QTest::newRow("the temporary and the backup of a killed build")
        << QStringList{ "build", "-o", "out.bin", "good.prg" } << QStringList{ a, b } << false
        << QStringLiteral("note: removed 2 leftover files of an earlier run: %1, %2\n").arg(b, a);
    QTest::newRow("menu, the temporary of a killed run")
        << QStringList{ "menu", "-o", "out.bin" } << QStringList{ a } << false
        << QStringLiteral("note: removed 1 leftover file of an earlier run: %1\n").arg(a);
    QTest::newRow("the odd half's temporary of a split build in a folder")
        << QStringList{ "build", "--split", "-o", "sub/pair.bin", "good.prg" } << QStringList{ odd } << false
        << QStringLiteral("note: removed 1 leftover file of an earlier run: %1\n").arg(QDir::toNativeSeparators(odd));
    // The refusal comes before the clean-up: exit code 1, no note, and both leftovers still there.
    QTest::newRow("a run refused as read-only touches nothing")
        << QStringList{ "build", "-o", "out.bin", "good.prg" } << QStringList{ a, b } << true << QString();
}

void TestCliOutputs::leftoversOfAKilledRunAreRemoved()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, leftovers);
    QFETCH(bool, readOnlyTarget);
    QFETCH(QString, note);

    QTemporaryDir dir;
    writeInputs(QDir(dir.path()));
    // The folder must exist before the files in it are written, and the split build's target lies
    // there too.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    writeFile(dir.filePath(QStringLiteral("out.bin")), "the last good image");
    if (readOnlyTarget)
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("out.bin"))).constData(), 0444), 0);
    // Names like the tool's, which it does not make: a short random part, another target's.
    const QStringList others{ QStringLiteral(".out.bin.0.new"), QStringLiteral(".other.bin.aaaaaaaaaaaaaaaa.new"),
                              QStringLiteral("sub/.pair.bin.aaaaaaaaaaaaaaaa.old") };
    for (const QString &name : leftovers + others)
        writeFile(dir.filePath(name), "half a run");

    const OutputRun run = runCliIn(dir.path(), arguments);
    QCOMPARE(run.exitCode, readOnlyTarget ? 1 : 0);
    // Looks for the bare word, which occurs in the singular and in the plural form of the note.
    if (note.isEmpty())
        QVERIFY2(!run.err.contains(QStringLiteral("leftover")), qPrintable(run.err));
    else
        QVERIFY2(run.err.contains(note), qPrintable(run.err));
    // One comparison for both outcomes: with a writable target each leftover must be gone, with a
    // read-only one it must still exist.
    for (const QString &name : leftovers)
        QVERIFY2(QFileInfo::exists(dir.filePath(name)) == readOnlyTarget, qPrintable(name));
    // A pattern that matched too widely would delete files of another target or of the user, so
    // these have to survive in each row.
    for (const QString &name : others)
        QVERIFY2(QFileInfo::exists(dir.filePath(name)), qPrintable(name));
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCliOutputs)
#include "tst_cli_outputs.moc"
