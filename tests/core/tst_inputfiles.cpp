#include "core/cartridge/inputfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_METATYPE(PastLimit)

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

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

} // namespace

class TestInputFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsNoMoreThanTheLimit_data();
    void readsNoMoreThanTheLimit();
    void sameFileUnderAnyName_data();
    void sameFileUnderAnyName();
};

void TestInputFiles::initTestCase()
{
    // The endless FIFO's writer learns of the reader's end from EPIPE, not from a signal that ends the test.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestInputFiles::readsNoMoreThanTheLimit_data()
{
    QTest::addColumn<QString>("kind");        // "file", "folder", "fifo", or a device's path
    QTest::addColumn<qint64>("length");       // of the file or the FIFO's stream; -1 without end
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<PastLimit>("pastLimit");
    QTest::addColumn<qint64>("expected");     // bytes read, -1: refused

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

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("input"));
    std::unique_ptr<FifoWriter> writer;
    if (kind == QLatin1String("file")) {
        put(path, QByteArray(length, '\x5A'));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("input")));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        writer = std::make_unique<FifoWriter>(path, length);
    } else {
        if (!QFile::exists(kind))
            QSKIP("this system has no such device");
        path = kind;
    }

    const InputFile file = readBoundedFile(path, limit, pastLimit);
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

    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(folder.mkdir(QStringLiteral("sub")));
    put(folder.filePath(QStringLiteral("game.prg")), "\x01\x08\x60");
    put(folder.filePath(QStringLiteral("copy.prg")), "\x01\x08\x60");
    QCOMPARE(::link(QFile::encodeName(folder.filePath(QStringLiteral("game.prg"))).constData(),
                    QFile::encodeName(folder.filePath(QStringLiteral("hard.prg"))).constData()),
             0);
    QVERIFY(QFile::link(QStringLiteral("game.prg"), folder.filePath(QStringLiteral("soft.prg"))));

    QCOMPARE(isSameFile(folder.filePath(second), folder.filePath(QStringLiteral("game.prg"))), same);
    QCOMPARE(isSameFile(folder.filePath(QStringLiteral("game.prg")), folder.filePath(second)), same);
}

QTEST_APPLESS_MAIN(TestInputFiles)
#include "tst_inputfiles.moc"
