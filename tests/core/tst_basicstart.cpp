#include "core/cartridge/basicstart.h"
#include "core/cartridge/programkind.h"
#include "core/menuos/osimagelayout.h"

#include <QTest>

namespace {

// The number behind the SYS of the first line, read as BASIC's CHRGET reads it (spaces skipped).
int sysAddress(const QByteArray &program)
{
    return program.mid(5, 5).trimmed().toInt();
}

constexpr char Sei = char(0x78);  // the routine's first instruction: no interrupt during the move

} // namespace

class TestBasicStart : public QObject {
    Q_OBJECT

private slots:
    void startLineCallsTheRoutineBehindTheProgram_data()
    {
        QTest::addColumn<int>("length");
        QTest::addRow("one byte") << 1;
        QTest::addRow("a routine at a four-digit address") << 7000;
        QTest::addRow("a routine at the first five-digit address") << 10000 - BasicStart - 13;
        QTest::addRow("longer than a bank") << 20000;
        QTest::addRow("the longest that takes the start") << int(longestProgramForBasicStart());
    }

    // "0 SYS n" at $0801, the program's bytes behind it unchanged, the routine at n: the C64 runs the
    // start line first, and its SYS must land on the routine's first byte.
    void startLineCallsTheRoutineBehindTheProgram()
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
        const qsizetype routineOffset = routine - BasicStart;
        QCOMPARE(wrapped->at(routineOffset), Sei);
        QCOMPARE(wrapped->mid(routineOffset - length, length), program);
        // The routine must lie in RAM that the C64 sees even while a cartridge bank shows at $8000.
        QVERIFY(BasicStart + wrapped->size() <= 0x8000);
    }

    void programTooLongForTheStartIsRefused()
    {
        QVERIFY(!withBasicStart(QByteArray(longestProgramForBasicStart() + 1, 'x')));
        QVERIFY(!withBasicStart(QByteArray(MenuCopyLength, 'x')));
    }
};

QTEST_APPLESS_MAIN(TestBasicStart)

#include "tst_basicstart.moc"
