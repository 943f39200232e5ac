#include "core/cartridge/movestart.h"
#include "core/cartridge/programkind.h"
#include "core/menuos/osimagelayout.h"

#include <QFile>
#include <QTest>

// What the move start stores and where it refuses a program. That the stored start moves and starts
// the program on the C64 is shown by tests/menuos/tst_movestartboot.cpp on the simulator.

class TestMoveStart : public QObject {
    Q_OBJECT

private slots:
    void refusedWhereTheMoveCannotWork_data()
    {
        QTest::addColumn<int>("loadAddress");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("refusal");   // empty: it can have the start

        QTest::newRow("$C000, up to $CFFF") << 0xC000 << 0x1000 << QString();
        // The processor port at $0000/$0001 decides what the move reads; the mover runs from $0102 up.
        QTest::newRow("the first byte behind the mover") << 0x0139 << 100 << QString();
        QTest::newRow("the mover's last byte")
            << 0x0138 << 100
            << "its bytes at $0138-$019B would overwrite the move start while it runs: the processor port and the "
               "mover at $0000-$0138";
        QTest::newRow("the zero page, running past $FFFF too")
            << 0x0000 << 0x10001
            << "its bytes at $0000-$FFFF would overwrite the move start while it runs: the processor port and the "
               "mover at $0000-$0138";
        // $D000-$DFFF shows the I/O chips, colour RAM and the cartridge's I/O lines, as the move's
        // processor port sets it; reads get the chips, writes go to them.
        QTest::newRow("one byte into the I/O area")
            << 0xC000 << 0x1001
            << "its bytes at $C000-$D000 would reach the I/O area $D000-$DFFF, where the move reaches no RAM";
        QTest::newRow("inside the I/O area")
            << 0xD800 << 16 << "its bytes at $D800-$D80F would reach the I/O area $D000-$DFFF, where the move reaches no RAM";
        QTest::newRow("across the I/O area")
            << 0xC800 << 0x2000
            << "its bytes at $C800-$E7FF would reach the I/O area $D000-$DFFF, where the move reaches no RAM";
        QTest::newRow("$E000 up to $FFFF, under the KERNAL") << 0xE000 << 0x2000 << QString();
        QTest::newRow("one byte past $FFFF") << 0xE000 << 0x2001 << "its 8193 bytes from $E000 would run past $FFFF";
        QTest::newRow("the last byte of memory") << 0xFFFF << 1 << QString();
        // The bytes behind the start at $0801 up, as the menu copies them, are read with the same port.
        QTest::newRow("stored behind the start up to $CFFF") << 0x0200 << 0xD000 - 0x0801 - int(moveStartSize())
                                                             << QString();
        QTest::newRow("stored behind the start up to $D000")
            << 0x0200 << 0xD000 - 0x0801 - int(moveStartSize()) + 1
            << "with the move start in front of them, its 51070 bytes copied to $0801 would reach the I/O area "
               "$D000-$DFFF, where the move reads no RAM";
        QTest::newRow("nothing to move") << 0xC000 << 0 << "it has no bytes to move";
    }

    void refusedWhereTheMoveCannotWork()
    {
        QFETCH(int, loadAddress);
        QFETCH(int, length);
        QFETCH(QString, refusal);
        QCOMPARE(moveStartRefusal(quint16(loadAddress), length).value_or(QString()), refusal);
        const std::optional<QByteArray> wrapped = withMoveStart(QByteArray(length, '\x60'), quint16(loadAddress),
                                                                quint16(loadAddress));
        QCOMPARE(wrapped.has_value(), refusal.isEmpty());
    }

    void startLineCallsTheRoutineInFrontOfTheProgram_data()
    {
        QTest::addColumn<int>("loadAddress");
        QTest::addColumn<int>("startAddress");
        QTest::addRow("moved up to $C000, started there") << 0xC000 << 0xC000;
        QTest::addRow("moved down to $0400, started behind it") << 0x0400 << 0x0403;
    }

    // "0 SYS2061" at $0801, as the BASIC start's, the routine at 2061, the program's bytes behind it
    // unchanged: the menu starts the line, and its SYS lands on the routine's first byte, SEI (no timer
    // interrupt while the move writes over the KERNAL's vectors).
    void startLineCallsTheRoutineInFrontOfTheProgram()
    {
        QFETCH(int, loadAddress);
        QFETCH(int, startAddress);
        QByteArray program(3000, '\0');
        for (int i = 0; i < program.size(); ++i)
            program[i] = char(i * 7 + 3);
        const std::optional<QByteArray> wrapped = withMoveStart(program, quint16(loadAddress), quint16(startAddress));
        QVERIFY(wrapped);
        QCOMPARE(wrapped->size(), program.size() + moveStartSize());
        QCOMPARE(programKind(*wrapped), ProgramKind::Sys);
        QCOMPARE(wrapped->mid(2, 7), QByteArray("\0\0\x9E" "2061", 7));
        QCOMPARE(wrapped->at(2061 - BasicStart), char(0x78));
        QCOMPARE(programInsideMoveStart(*wrapped), program);
        QCOMPARE(int(moveStartAddress(*wrapped)), startAddress);
    }

    // The README is written by hand: what it says of the start must be what the core does.
    void readmeStatesTheStartsSizeAndWhereTheBytesLie()
    {
        QFile readme(QStringLiteral(KELPA_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll()).simplified();
        QVERIFY(text.contains(QStringLiteral("a move start of %1 bytes").arg(moveStartSize())));
        QVERIFY(text.contains(QStringLiteral("their own copy at $%1").arg(BasicStart + moveStartSize(), 4, 16, QLatin1Char('0'))));
    }
};

QTEST_APPLESS_MAIN(TestMoveStart)
#include "tst_movestart.moc"
