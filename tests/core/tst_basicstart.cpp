#include "core/cartridge/basicstart.h"
#include "core/cartridge/programkind.h"
#include "core/menuos/osimagelayout.h"

#include <QFile>
#include <QTest>

namespace {

// The number behind the SYS of the first line, read as BASIC's CHRGET reads it (spaces skipped), up to
// the line's 0 byte.
int sysAddress(const QByteArray &program)
{
    constexpr qsizetype textOffset = 4;  // behind the link and the line number
    QByteArray line = program.mid(textOffset, program.indexOf('\0', textOffset) - textOffset);
    if (!line.startsWith(SysToken))
        return -1;
    return line.mid(1).trimmed().toInt();
}

constexpr char Sei = char(0x78);  // the routine's first instruction: no interrupt during the move

} // namespace

class TestBasicStart : public QObject {
    Q_OBJECT

private slots:
    void startLineCallsTheRoutineInFrontOfTheProgram_data()
    {
        QTest::addColumn<int>("length");
        QTest::addRow("one byte") << 1;
        QTest::addRow("a page exactly") << 256;
        QTest::addRow("longer than a bank") << 20000;
        QTest::addRow("reaching the cartridge window at $8000") << 0x8000 - BasicStart + 1;
        QTest::addRow("the longest that takes the start, up to $9FFF") << int(longestProgramForBasicStart());
    }

    // "0 SYS n" at $0801, the routine at n, the program's bytes behind it unchanged: the C64 runs the
    // start line first, and its SYS must land on the routine's first byte. The routine lies in front of
    // the program, below $0900, where no cartridge bank can hide it however long the program is.
    void startLineCallsTheRoutineInFrontOfTheProgram()
    {
        QFETCH(int, length);
        QByteArray program(length, '\0');
        for (int i = 0; i < length; ++i)
            program[i] = char(i * 7 + 3);
        const std::optional<QByteArray> wrapped = withBasicStart(program);
        QVERIFY(wrapped);
        QCOMPARE(wrapped->size(), program.size() + basicStartSize());
        QCOMPARE(programKind(*wrapped), ProgramKind::Sys);
        QCOMPARE(wrapped->mid(2, 2), QByteArray(2, '\0'));  // line number 0
        const int routine = sysAddress(*wrapped);
        QVERIFY(routine > BasicStart && routine < BasicStart + basicStartSize());
        QCOMPARE(wrapped->at(routine - BasicStart), Sei);
        QCOMPARE(wrapped->sliced(basicStartSize()), program);
        QCOMPARE(programInsideBasicStart(*wrapped), program);
        QVERIFY(BasicStart + basicStartSize() <= 0x0900);
    }

    // BASIC's program area is $0801-$9FFF: BASIC ROM begins at $A000.
    void programTooLongForTheStartIsRefused()
    {
        QCOMPARE(longestProgramForBasicStart(), 0xA000 - BasicStart);
        QVERIFY(!withBasicStart(QByteArray(longestProgramForBasicStart() + 1, 'x')));
        QVERIFY(!withBasicStart(QByteArray(MenuCopyLength, 'x')));
        QVERIFY(!withBasicStart(QByteArray()));
    }

    // The README is written by hand: what it says of the start must be what the core does.
    void readmeStatesTheStartsSizeAndLimit()
    {
        QFile readme(QStringLiteral(KELPA_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll()).simplified();
        QVERIFY(text.contains(QStringLiteral("a BASIC start of %1 bytes").arg(basicStartSize())));
        QVERIFY(text.contains(QStringLiteral("of up to %1 bytes ($0801-$9FFF)").arg(longestProgramForBasicStart())));
    }
};

QTEST_APPLESS_MAIN(TestBasicStart)

#include "tst_basicstart.moc"
