#include "../hostilefiles.h"
#include "core/cartridge/filenames.h"
#include "core/cartridge/inputfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

Q_DECLARE_METATYPE(PastLimit)
Q_DECLARE_METATYPE(InputKinds)

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

#ifndef _WIN32
// A FIFO whose writer sends `length` bytes (-1: without end, until the reader closes it).
class FifoWriter {
public:
    FifoWriter(const QString &path, qint64 length)
        : writer([path, length] {
              const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY);
              if (descriptor < 0)
                  return;
              const QByteArray piece(4096, '\x5A');
              for (qint64 sent = 0; length < 0 || sent < length;) {
                  const qint64 size = length < 0 ? piece.size() : qMin<qint64>(piece.size(), length - sent);
                  const ssize_t written = ::write(descriptor, piece.constData(), size_t(size));
                  if (written <= 0)
                      break;   // the reader has stopped: EPIPE
                  sent += written;
              }
              ::close(descriptor);
          })
    {
    }
    ~FifoWriter() { writer.join(); }

private:
    std::thread writer;
};
#endif

// Windows has no FIFOs and no /dev: the cases of them are POSIX's.
#ifdef _WIN32
#define KELPA_SKIP_STREAM_ON_WINDOWS(kind)                                                     \
    if ((kind) == QLatin1String("fifo") || (kind).startsWith(u'/'))                            \
        QSKIP("FIFOs and the devices of /dev are POSIX's; Windows has none under a file's name")
#else
#define KELPA_SKIP_STREAM_ON_WINDOWS(kind)
#endif

} // namespace

class TestInputFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsNoMoreThanTheLimit_data();
    void readsNoMoreThanTheLimit();
    void onlyFilesWhereNoStreamWasNamed_data();
    void onlyFilesWhereNoStreamWasNamed();
    void nameBytesComeBackExactly_data();
    void nameBytesComeBackExactly();
    void fileWithANameThatIsNoUtf8IsRead();
    void sameFileUnderAnyName_data();
    void sameFileUnderAnyName();
};

void TestInputFiles::initTestCase()
{
#ifndef _WIN32
    // The endless FIFO's writer learns of the reader's end from EPIPE, not from a signal that ends the test.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void TestInputFiles::readsNoMoreThanTheLimit_data()
{
    QTest::addColumn<QString>("kind");        // "file", "folder", "fifo", or a device's path
    QTest::addColumn<qint64>("length");       // of the file or the FIFO's stream; -1 without end
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<PastLimit>("pastLimit");
    QTest::addColumn<qint64>("expected");     // bytes read, -1: refused

    // Read as the command line reads the files named on it, FIFOs and devices included.
    const PastLimit refuse = PastLimit::Refuse;
    QTest::newRow("a program file at its limit") << "file" << ProgramFileLimit << ProgramFileLimit << refuse << ProgramFileLimit;
    QTest::newRow("a program file one byte past it") << "file" << ProgramFileLimit + 1 << ProgramFileLimit << refuse << qint64(-1);
    QTest::newRow("a ROM image at the largest size") << "file" << RomImageFileLimit << RomImageFileLimit << refuse << RomImageFileLimit;
    QTest::newRow("a ROM image one byte past it") << "file" << RomImageFileLimit + 1 << RomImageFileLimit << refuse << qint64(-1);
    QTest::newRow("a settings file one byte past its limit") << "file" << TextFileLimit + 1 << TextFileLimit << refuse << qint64(-1);
    QTest::newRow("an empty file") << "file" << qint64(0) << ProgramFileLimit << refuse << qint64(0);
    QTest::newRow("a folder") << "folder" << qint64(0) << TextFileLimit << refuse << qint64(-1);
    QTest::newRow("/dev/zero as a program") << "/dev/zero" << qint64(-1) << ProgramFileLimit << refuse << qint64(-1);
    QTest::newRow("/dev/zero as a menu image, which uses its first bytes")
        << "/dev/zero" << qint64(-1) << qint64(483) << PastLimit::UseFirstBytes << qint64(483);
    QTest::newRow("a FIFO without end as a settings file") << "fifo" << qint64(-1) << TextFileLimit << refuse << qint64(-1);
    QTest::newRow("a FIFO that ends within the limit") << "fifo" << qint64(70000) << RomImageFileLimit << refuse << qint64(70000);
    QTest::newRow("a ROM image read for its menu image") << "file" << qint64(65536) << qint64(640) << PastLimit::UseFirstBytes
                                                        << qint64(640);
}

void TestInputFiles::readsNoMoreThanTheLimit()
{
    QFETCH(QString, kind);
    QFETCH(qint64, length);
    QFETCH(qint64, limit);
    QFETCH(PastLimit, pastLimit);
    QFETCH(qint64, expected);
    KELPA_SKIP_STREAM_ON_WINDOWS(kind);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("input"));
#ifndef _WIN32
    std::unique_ptr<FifoWriter> writer;
#endif
    if (kind == QLatin1String("file")) {
        put(path, QByteArray(length, '\x5A'));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("input")));
#ifndef _WIN32
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        writer = std::make_unique<FifoWriter>(path, length);
#endif
    } else {
        if (!QFile::exists(kind))
            QSKIP("this system has no such device");
        path = kind;
    }

    const InputFile file = readBoundedFile(path, limit, pastLimit, InputKinds::StreamsToo);
    if (expected < 0) {
        QVERIFY(file.bytes.isEmpty());
        QVERIFY2(!file.error.isEmpty(), "refused");
        if (kind != QLatin1String("folder"))
            QVERIFY2(file.error.contains(QString::number(limit)), qPrintable(file.error));   // names the limit
    } else {
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.bytes.size(), expected);
    }
}

void TestInputFiles::onlyFilesWhereNoStreamWasNamed_data()
{
    QTest::addColumn<QString>("kind");         // what stands under the name (tests/hostilefiles.h), or a device
    QTest::addColumn<InputKinds>("kinds");
    QTest::addColumn<QString>("reason");       // "" when read

    const InputKinds files = InputKinds::FilesOnly;
    const InputKinds streams = InputKinds::StreamsToo;
    // One x.prg among the files dropped on the window, or `kernal` in a ROM folder: nothing is opened
    // that could wait for a writer.
    QTest::newRow("a FIFO where only files are read") << "fifo" << files << "it is a FIFO, not a file";
    QTest::newRow("a symbolic link to a FIFO") << "link to a fifo" << files << "it is a FIFO, not a file";
    QTest::newRow("a directory") << "directory" << files << "it is a directory, not a file";
    QTest::newRow("a socket") << "socket" << files << "it is a socket, not a file";
    QTest::newRow("a character device") << "/dev/null" << files << "it is a character device, not a file";
    QTest::newRow("a loop of symbolic links") << "link loop" << files << "it is a loop of symbolic links";
    QTest::newRow("a symbolic link to nothing") << "dangling link" << files << "nothing-of-this-name, which is not there";
    QTest::newRow("a file") << "file" << files << "";
    // The command line reads a stream named on it, but a socket or a directory is no input either.
    QTest::newRow("a socket named on the command line") << "socket" << streams << "it is a socket, not a file";
    QTest::newRow("a directory named on the command line") << "directory" << streams << "it is a directory, not a file";
    QTest::newRow("a loop named on the command line") << "link loop" << streams << "it is a loop of symbolic links";
    QTest::newRow("a device named on the command line") << "/dev/null" << streams << "";
}

void TestInputFiles::onlyFilesWhereNoStreamWasNamed()
{
    QFETCH(QString, kind);
    QFETCH(InputKinds, kinds);
    QFETCH(QString, reason);
    KELPA_SKIP_STREAM_ON_WINDOWS(kind);

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("x.prg"));
    if (kind.startsWith(u'/')) {
        if (!QFile::exists(kind))
            QSKIP("this system has no such device");
        path = kind;
    } else {
        KELPA_MAKE_ENTRY(path, kind);
    }

    const BlockingGuard guard("reading x.prg");
    const InputFile file = readBoundedFile(path, ProgramFileLimit, PastLimit::Refuse, kinds);
    if (reason.isEmpty()) {
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    } else {
        QVERIFY(file.bytes.isEmpty());
        QVERIFY2(file.error.startsWith(reason) || file.error.endsWith(reason), qPrintable(file.error));
    }
}

void TestInputFiles::nameBytesComeBackExactly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");   // valid UTF-8: the name is the one Qt decodes as well

    QTest::newRow("ASCII") << QByteArray("game.prg") << true;
    QTest::newRow("UTF-8 letters") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC.prg") << true;
    QTest::newRow("a character beyond the BMP") << QByteArray("\xF0\x9F\x95\xB9.prg") << true;
    QTest::newRow("Latin-1 e acute") << QByteArray("caf\xE9.prg") << false;
    QTest::newRow("a stray continuation byte") << QByteArray("a\x80" "b") << false;
    QTest::newRow("a sequence cut short at the end") << QByteArray("a\xC3") << false;
    QTest::newRow("an overlong slash") << QByteArray("a\xC0\xAF" "b") << false;
    QTest::newRow("an encoded surrogate, as the escapes themselves would be") << QByteArray("\xED\xB3\xA9") << false;
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("a four-byte character behind a bad byte") << QByteArray("\xFF\xF0\x9F\x95\xB9") << false;
    QByteArray everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte += char(byte);
    QTest::newRow("every byte but NUL") << everyByte << false;
}

// A name from the command line or a drop holds any bytes; the tool must open exactly those.
void TestInputFiles::nameBytesComeBackExactly()
{
#ifdef _WIN32
    QSKIP("names are UTF-16 on Windows, exact as Qt has them; names of any bytes are POSIX's");
#endif
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const QString name = fileNameFromBytes(bytes);
    QCOMPARE(fileNameBytes(name), bytes);
    if (utf8)
        QCOMPARE(name, QFile::decodeName(bytes));
    char *arguments[] = { bytes.data() };
    QCOMPARE(commandLineArguments(1, arguments), QStringList{ name });
}

void TestInputFiles::fileWithANameThatIsNoUtf8IsRead()
{
#ifdef _WIN32
    QSKIP("names are UTF-16 on Windows, exact as Qt has them; names of any bytes are POSIX's");
#else
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/caf\xE9.prg";
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(descriptor >= 0);
    QCOMPARE(::write(descriptor, "\x01\x08\x60", 3), ssize_t(3));
    ::close(descriptor);

    const InputFile file = readBoundedFile(fileNameFromBytes(name), ProgramFileLimit);
    ::unlink(name.constData());   // which QTemporaryDir, through Qt's names, could not
    QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
    QCOMPARE(file.bytes, QByteArray("\x01\x08\x60"));
#endif
}

void TestInputFiles::sameFileUnderAnyName_data()
{
    QTest::addColumn<QString>("second");   // how the second path names a file beside game.prg
    QTest::addColumn<bool>("same");

    QTest::newRow("the same name") << "game.prg" << true;
    QTest::newRow("another spelling of the path") << "./sub/../game.prg" << true;
    QTest::newRow("a hard link") << "hard.prg" << true;
    QTest::newRow("a symbolic link") << "soft.prg" << true;
    QTest::newRow("another file with the same bytes") << "copy.prg" << false;
    QTest::newRow("a file that is not there yet") << "new.bin" << false;
}

void TestInputFiles::sameFileUnderAnyName()
{
    QFETCH(QString, second);
    QFETCH(bool, same);
#ifdef _WIN32
    if (second == QLatin1String("hard.prg") || second == QLatin1String("soft.prg"))
        QSKIP("link() and symbolic links are POSIX's here; QFile::link makes a shortcut (.lnk) on Windows");
#endif

    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("sub")));
    put(folder.filePath(QStringLiteral("game.prg")), "\x01\x08\x60");
    put(folder.filePath(QStringLiteral("copy.prg")), "\x01\x08\x60");
#ifndef _WIN32
    QCOMPARE(::link(QFile::encodeName(folder.filePath(QStringLiteral("game.prg"))).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("hard.prg"))).constData()),
             0);
    QVERIFY(QFile::link(QStringLiteral("game.prg"), folder.filePath(QStringLiteral("soft.prg"))));
#endif

    QCOMPARE(isSameFile(folder.filePath(second), folder.filePath(QStringLiteral("game.prg"))), same);
    QCOMPARE(isSameFile(folder.filePath(QStringLiteral("game.prg")), folder.filePath(second)), same);
}

QTEST_APPLESS_MAIN(TestInputFiles)
#include "tst_inputfiles.moc"
