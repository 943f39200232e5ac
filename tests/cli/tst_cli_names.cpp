// File names are bytes: a name that is no UTF-8 (a Latin-1 "caf\xE9.prg" from an old disk) names that
// file and no other, for every command and whatever the locale, and a message prints its odd bytes as \xHH.

#include "clirunner.h"

#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files are made, read and listed by their bytes, past Qt, which cannot name them.
QByteArray folderBytes(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path()) + '/';
}

bool writeNamed(const QByteArray &path, const QByteArray &bytes)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(descriptor) == 0 && written;
}

std::optional<QByteArray> readNamed(const QByteArray &path)
{
    const int descriptor = ::open(path.constData(), O_RDONLY);
    if (descriptor < 0)
        return std::nullopt;
    QByteArray bytes;
    char piece[65536];
    for (ssize_t got; (got = ::read(descriptor, piece, sizeof piece)) > 0;)
        bytes.append(piece, got);
    ::close(descriptor);
    return bytes;
}

QList<QByteArray> entries(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes what QTemporaryDir, through Qt's names, cannot.
struct EntriesRemoved {
    QByteArray folder;
    ~EntriesRemoved()
    {
        for (const QByteArray &name : entries(folder))
            ::unlink((folder + name).constData());
    }
};

// One command as a user types it with odd names, and the same command with plain names beside it,
// whose files must be the same bytes.
struct NamedRun {
    QList<QByteArray> odd;
    QStringList plain;
    QList<QByteArray> outputs;   // the files it writes, by their odd names
    QStringList plainOutputs;
};

QByteArray plainName(const QByteArray &odd)
{
    QByteArray plain = odd;
    return plain.replace("\xE9", "e");
}

NamedRun namedRun(const QList<QByteArray> &odd, const QList<QByteArray> &outputs = {})
{
    NamedRun run{ odd, {}, outputs, {} };
    for (const QByteArray &argument : odd)
        run.plain << QString::fromLatin1(plainName(argument));
    for (const QByteArray &output : outputs)
        run.plainOutputs << QString::fromLatin1(plainName(output));
    return run;
}

} // namespace

class TestCliNames : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void namesThatAreNoUtf8AreUsedAsGiven_data()
    {
        QTest::addColumn<QString>("locale");
        // Qt decodes names as UTF-8 in every one of them; CI may run in either.
        QTest::newRow("C.UTF-8") << "C.UTF-8";
        QTest::newRow("POSIX") << "POSIX";
        QTest::newRow("C") << "C";
    }

    void namesThatAreNoUtf8AreUsedAsGiven()
    {
#ifdef _WIN32
        QSKIP("names and arguments of any bytes, in a POSIX locale, are POSIX's; Windows passes UTF-16");
#endif
        QFETCH(QString, locale);
        QTemporaryDir oddDir;
        QTemporaryDir plainDir;
        const QByteArray odd = folderBytes(oddDir);
        const QByteArray plain = folderBytes(plainDir);
        const EntriesRemoved removed{ odd };
        const QByteArray program = basicPrgFile(programBytes(3000, 1));
        const QByteArray text = "MY GAMES\n1 CAFE\n";
        for (const QByteArray &folder : { odd, plain }) {
            const bool isOdd = folder == odd;
            QVERIFY(writeNamed(folder + (isOdd ? "caf\xE9.prg" : "cafe.prg"), program));
            QVERIFY(writeNamed(folder + (isOdd ? "t\xE9xt.txt" : "text.txt"), text));
            QVERIFY(writeNamed(folder + (isOdd ? "s\xE9ttings.txt" : "settings.txt"), "border=2\nscreen=0\n"));
        }

        const QList<NamedRun> runs = {
            namedRun({ "build", "--text", "t\xE9xt.txt", "-o", "out\xE9.bin", "caf\xE9.prg" }, { "out\xE9.bin" }),
            namedRun({ "build", "--split", "--settings", "s\xE9ttings.txt", "-o", "spl\xE9t.bin", "caf\xE9.prg" },
                     { "spl\xE9t.bin.even", "spl\xE9t.bin.odd" }),
            namedRun({ "patch", "out\xE9.bin", "--border", "5", "-o", "patch\xE9" "d.bin" }, { "patch\xE9" "d.bin" }),
            namedRun({ "patch", "patch\xE9" "d.bin", "--border", "6", "-o", "patch\xE9" "d.bin" }, { "patch\xE9" "d.bin" }),
            namedRun({ "crt", "-o", "cart\xE9.crt", "caf\xE9.prg" }, { "cart\xE9.crt" }),
            namedRun({ "import", "out\xE9.bin" }),
            namedRun({ "check", "--seed", "1", "out\xE9.bin", "--expect", "0=caf\xE9.prg" }),
            namedRun({ "check", "--seed", "1", "spl\xE9t.bin.odd" }),
        };
        for (const NamedRun &run : runs) {
            const CliRun oddRun = runCliWithBytes(oddDir.path(), run.odd, locale);
            const CliRun plainRun = runCli(plainDir.path(), run.plain);
            const QString command = run.plain.join(u' ');
            QVERIFY2(oddRun.exitCode == 0, qPrintable(command + u'\n' + oddRun.err));
            QVERIFY2(plainRun.exitCode == 0, qPrintable(command + u'\n' + plainRun.err));
            for (qsizetype i = 0; i < run.outputs.size(); ++i) {
                const std::optional<QByteArray> written = readNamed(odd + run.outputs[i]);
                QVERIFY2(written, qPrintable(command + QStringLiteral(": nothing under the name given")));
                QVERIFY2(*written == readFile(plainDir.filePath(run.plainOutputs[i])), qPrintable(command));
            }
            // What the reports print names the file with its odd byte as \xE9.
            QString printed = oddRun.out;
            QCOMPARE(printed.replace(QLatin1String("\\xE9"), QLatin1String("e")), plainRun.out);
        }

        // Every name the commands wrote is one of those given: none with U+FFFD's bytes (EF BF BD).
        QList<QByteArray> given{ "caf\xE9.prg", "cart\xE9.crt", "out\xE9.bin", "patch\xE9" "d.bin",
                                 "s\xE9ttings.txt", "spl\xE9t.bin.even", "spl\xE9t.bin.odd", "t\xE9xt.txt" };
        std::sort(given.begin(), given.end());
        QCOMPARE(entries(odd), given);

        const CliRun missing = runCliWithBytes(oddDir.path(), { "build", "-o", "x.bin", "gon\xE9.prg" }, locale);
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains(QStringLiteral("cannot read gon\\xE9.prg: No such file or directory")),
                 qPrintable(missing.err));
    }
};

QTEST_GUILESS_MAIN(TestCliNames)
#include "tst_cli_names.moc"
