#include "../testseed.h"
#include "core/c64/keynames.h"
#include "sim/boot.h"
#include "sim/keydecode.h"
#include "sim/vic.h"
#include "testcartridge.h"
#include "testroms.h"

#include <QTest>

using namespace kelpasim;

Q_DECLARE_METATYPE(kelpasim::AfterStart)

namespace {

constexpr uint16_t results = 0xC000; // where the test programs leave what they saw
constexpr uint16_t irqVectorRam = 0x0314; // CINV: the KERNAL's IRQ entry at $FF48 jumps through it
constexpr uint16_t palFlag = 0x02A6;      // PALNTS: 1 on a PAL C64, set by the KERNAL's screen set-up
constexpr uint16_t basicStart = 0x0801;
constexpr uint64_t frame = Vic::cyclesPerFrame;

QString hex(unsigned value) { return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

BootResult run(const TestCartridge &cartridge, BootOptions options = {})
{
    options.seed = testSeed();
    if (!options.roms)
        options.roms = testRoms();
    return boot(cartridge.image, options);
}

QString text(const std::string &message) { return QString::fromStdString(message); }

void verifyStoppedAt(const BootResult &result, const TestCartridge &cartridge)
{
    QCOMPARE(text(result.message),
             QStringLiteral("JAM opcode $02 at $%1").arg(QString::number(cartridge.here() - 1, 16).toUpper()));
}

QList<QString> resultBytes(const BootResult &result, int count)
{
    QList<QString> bytes;
    for (int i = 0; i < count; ++i)
        bytes << hex(result.ram[results + i]);
    return bytes;
}

QList<QString> hexList(const std::vector<uint8_t> &values)
{
    QList<QString> bytes;
    for (uint8_t value : values)
        bytes << hex(value);
    return bytes;
}

// Code that sets CINV to `handler` (with interrupts off).
TestCartridge &setIrqHandler(TestCartridge &cartridge, uint16_t handler)
{
    cartridge.bytes({0x78});
    return cartridge.poke(irqVectorRam, uint8_t(handler)).poke(irqVectorRam + 1, uint8_t(handler >> 8));
}

// The end of an IRQ handler entered through $FF48, which pushed A, X and Y: PLA TAY PLA TAX PLA RTI.
const std::initializer_list<int> returnFromKernalIrq = {0x68, 0xA8, 0x68, 0xAA, 0x68, 0x40};

// The BASIC line "10 SYS 2061" and the machine code at 2061 ($080D) behind it, then the end of the
// program; with `statement` other than SYS, a line the test BASIC does not know.
std::vector<uint8_t> basicProgram(std::vector<uint8_t> code, uint8_t statement = 0x9E)
{
    std::vector<uint8_t> program = {0x0B, 0x08, 0x0A, 0x00, statement, '2', '0', '6', '1', 0x00, 0x00, 0x00};
    for (uint8_t byte : code)
        program.push_back(byte);
    return program;
}

// Boots a cartridge that copies `program` to $0801 and starts it as the menu does, and runs it on for
// `runCycles` after its start.
BootResult runProgram(const std::vector<uint8_t> &program, uint64_t runCycles)
{
    TestCartridge cartridge;
    cartridge.kernalSetup().pokeBytes(basicStart, program).bytes({0x58}).startBasic();
    BootOptions options;
    options.runCycles = runCycles;
    return run(cartridge, options);
}

} // namespace

class TestRealRoms : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void testRomsAreComplete()
    {
        QVERIFY(testRoms()->complete());
    }

    // The KERNAL's reset ($FCE2) looks for CBM80 at $8004 and enters a cartridge through its cold-start
    // vector at $8000; without it, it sets the machine up and starts BASIC, which ends in READY.
    void cartridgeBootThroughReset()
    {
        TestCartridge cartridge;
        cartridge.bytes({0xBA}).withWord(0x8E, results).stop(); // TSX, STX: the KERNAL's reset set S to $FF
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QVERIFY(result.realRoms);
        QCOMPARE(hex(result.ram[results]), hex(0xFF));
    }

    // A write to $DE00-$DFFF reaches the cartridge's bank register whichever ROMs run: the count of
    // them all is reported as with the stand-ins, next to the first writes kept.
    void cartridgeWritesAreCounted()
    {
        // $0340: LDY #2; LDX #0; STX $DE00; INX; BNE -6; DEY; BNE -11; stop: 2 x 256 writes of 0..255.
        const std::vector<uint8_t> routine = {0xA0, 0x02, 0xA2, 0x00, 0x8E, 0x00, 0xDE, 0xE8,
                                              0xD0, 0xFA, 0x88, 0xD0, 0xF5, 0x02};
        TestCartridge cartridge;
        cartridge.kernalSetup().runInRam(routine);
        const BootResult result = run(cartridge);
        QCOMPARE(text(result.message), QStringLiteral("JAM opcode $02 at $034D"));
        QCOMPARE(result.cartridgeWriteCount, uint64_t(2 * 256));
        QCOMPARE(result.cartridgeWrites.size(), std::size_t(2 * 256));
    }

    void withoutSignatureBasicStartsInDirectMode()
    {
        TestCartridge cartridge;
        cartridge.image[4] = 0x43; // CBM80 without bit 7 on the C
        cartridge.stop();
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::WaitingForKey);
        QCOMPARE(QString::fromStdString(result.finalScreen.line(1)).trimmed(), QStringLiteral("READY."));
    }

    // The KERNAL's screen set-up sets the compare line to 311, which only a PAL C64's 312 lines reach,
    // waits for the beam to come round to line 0 and keeps the compare latch ($D019 bit 0) as PALNTS.
    void palDetectedFromTheCompareLatch()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(hex(result.ram[palFlag]), hex(1));
    }

    // $D012 and bit 7 of $D011 give the raster line; written, they set the compare line, at which
    // $D019 bit 0 latches and, enabled in $D01A, pulls the IRQ line until a 1 is written to it.
    void rasterInterruptAtTheCompareLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("line $37 in the upper border") << 0x37;
        QTest::newRow("line 256, bit 8 in $D011") << 0x100;
        QTest::newRow("line 311, the last of a PAL frame") << 311;
    }

    void rasterInterruptAtTheCompareLine()
    {
        QFETCH(int, line);
        constexpr uint16_t handler = 0x8080;
        TestCartridge cartridge;
        setIrqHandler(cartridge, handler)
            .poke(results + 3, 0)
            .poke(0xD011, line > 0xFF ? 0x80 : 0x00)
            .poke(0xD012, uint8_t(line))
            .poke(0xD019, 0x01)
            .poke(0xD01A, 0x01)
            .bytes({0x58});                                           // CLI
        const uint16_t wait = cartridge.here();
        cartridge.withWord(0xAD, results + 3).bytes({0xC9, 0x02, 0xD0, uint8_t(wait - (cartridge.here() + 5))});
        cartridge.bytes({0x78}).stop();                              // after two interrupts: SEI, stop
        cartridge.image.resize(handler - TestCartridge::base, 0xEA);
        cartridge.withWord(0xAD, 0xD012).storeA(results)           // the line the handler runs in
            .withWord(0xAD, 0xD011).storeA(results + 1)
            .poke(0xD019, 0x01)                                      // acknowledged
            .withWord(0xAD, 0xD019).storeA(results + 2)
            .withWord(0xEE, results + 3)                             // INC: interrupts taken
            .bytes(returnFromKernalIrq);
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(hex(result.ram[results]), hex(line & 0xFF));
        QCOMPARE(hex(result.ram[results + 1] & 0x80), hex(line > 0xFF ? 0x80 : 0x00));
        QCOMPARE(hex(result.ram[results + 2]), hex(0x70)); // latch clear, no interrupt; bits 4-6 read 1
        QCOMPARE(hex(result.ram[results + 3]), hex(2));
    }

    // CIA 1's timer B with interrupts off: a one-shot timer stops at its underflow (CRB bit 0 clear)
    // and holds its latch again; the underflow sets ICR bit 1, and bit 7 as well when the mask enables
    // it; reading the ICR clears it.
    void ciaTimerAndInterruptControl_data()
    {
        QTest::addColumn<std::vector<uint8_t>>("mask");       // ICR writes before the timer starts
        QTest::addColumn<QList<QString>>("expected");       // CRB, TB low, TB high, ICR, ICR again

        QTest::newRow("one-shot timer stops and reloads its latch, the flag without a request")
            << std::vector<uint8_t>{0x7F} << QList<QString>{"$08", "$40", "$00", "$02", "$00"};
        QTest::newRow("an enabled underflow also sets bit 7")
            << std::vector<uint8_t>{0x7F, 0x82} << QList<QString>{"$08", "$40", "$00", "$82", "$00"};
        QTest::newRow("a mask bit cleared again requests nothing")
            << std::vector<uint8_t>{0x82, 0x02} << QList<QString>{"$08", "$40", "$00", "$02", "$00"};
    }

    void ciaTimerAndInterruptControl()
    {
        QFETCH(std::vector<uint8_t>, mask);
        QFETCH(QList<QString>, expected);
        TestCartridge program;
        program.bytes({0x78}).poke(0xDC0D, 0x7F).withWord(0xAD, 0xDC0D);
        for (uint8_t value : mask)
            program.poke(0xDC0D, value);
        program.poke(0xDC06, 0x40).poke(0xDC07, 0x00).poke(0xDC0F, 0x19); // one-shot, force load, start
        program.bytes({0xA2, 0x40, 0xCA, 0xD0, 0xFD}); // about 320 cycles: LDX #$40, DEX, BNE
        uint16_t at = results;
        for (uint16_t reg : {0xDC0F, 0xDC06, 0xDC07, 0xDC0D, 0xDC0D})
            program.withWord(0xAD, reg).storeA(at++);
        program.stop();
        const BootResult result = run(program);
        verifyStoppedAt(result, program);
        QCOMPARE(resultBytes(result, 5), expected);
    }

    // Two reads of a running timer four cycles apart and a store between them: LDA abs and STA abs take
    // 4 cycles each, and the timer counts one per cycle.
    void runningTimerCountsTheCycles()
    {
        TestCartridge cartridge;
        cartridge.bytes({0x78}).poke(0xDC06, 0xFF).poke(0xDC07, 0xFF).poke(0xDC0F, 0x11); // continuous
        cartridge.withWord(0xAD, 0xDC06).storeA(results).withWord(0xAD, 0xDC06).storeA(results + 1).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(result.ram[results] - result.ram[results + 1], 8);
    }

    // Timer B set to count timer A's underflows (CRB bits 6-5 = 10) underflows after latch + 1 of them.
    void timerBCountsTimerAUnderflows()
    {
        TestCartridge cartridge;
        cartridge.bytes({0x78}).poke(0xDC0D, 0x7F)
            .poke(0xDC04, 99).poke(0xDC05, 0).poke(0xDC06, 3).poke(0xDC07, 0)
            .poke(0xDC0F, 0x59)                               // timer B: timer A's underflows, one-shot
            .poke(0xDC0E, 0x11)                               // timer A: every 100 cycles
            .withWord(0xAD, 0xDC0D)                           // clears what the set-up flagged
            .bytes({0xA2, 0x32, 0xCA, 0xD0, 0xFD})           // about 250 cycles: two underflows of A
            .withWord(0xAD, 0xDC0D).storeA(results)
            .bytes({0xA2, 0x64, 0xCA, 0xD0, 0xFD})           // about 500 more: B's fourth
            .withWord(0xAD, 0xDC0D).storeA(results + 1)
            .stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(resultBytes(result, 2), (QList<QString>{"$01", "$03"}));
    }

    // An enabled CIA underflow pulls the IRQ line: the CPU takes it through $FFFE into the KERNAL's
    // entry at $FF48 and CINV; reading the ICR in the handler releases the line, so one underflow of a
    // one-shot timer is one interrupt.
    void ciaUnderflowInterruptsOnce()
    {
        constexpr uint16_t handler = 0x8080;
        TestCartridge cartridge;
        setIrqHandler(cartridge, handler)
            .poke(results, 0)
            .poke(0xDC0D, 0x7F).poke(0xDC0D, 0x82)
            .poke(0xDC06, 0x40).poke(0xDC07, 0).poke(0xDC0F, 0x19)
            .bytes({0x58, 0xA2, 0xC8, 0xCA, 0xD0, 0xFD, 0x78}) // CLI, about 1000 cycles, SEI
            .stop();
        cartridge.image.resize(handler - TestCartridge::base, 0xEA);
        cartridge.withWord(0xEE, results).withWord(0xAD, 0xDC0D).storeA(results + 1).bytes(returnFromKernalIrq);
        const BootResult result = run(cartridge);
        QCOMPARE(resultBytes(result, 2), (QList<QString>{"$01", "$82"}));
    }

    // Every code of the window's key list that a key gives: pressed on the matrix (with shift,
    // Commodore or CTRL where the KERNAL's decode tables put it), scanned by the KERNAL's timer
    // interrupt and returned by GETIN ($FFE4) to the cartridge.
    void everyKeyOfTheKeyListReachesGetin_data()
    {
        QTest::addColumn<int>("code");
        for (int code = 0; code < int(petsciiKeys.size()); ++code) {
            if (petsciiKeys[code].keyPressGives)
                QTest::newRow(qPrintable(QStringLiteral("0x%1 - %2").arg(code, 2, 16, QLatin1Char('0')).toUpper()
                                             .arg(QLatin1String(petsciiKeys[code].name))))
                    << code;
        }
    }

    void everyKeyOfTheKeyListReachesGetin()
    {
        QFETCH(int, code);
        TestCartridge cartridge;
        cartridge.kernalSetup().bytes({0x58}).waitForKey().storeA(results).waitForKey().storeA(results + 1).stop();
        BootOptions options;
        options.keys = {{5, uint8_t(code)}, {5, 0x20}}; // then SPACE: the first key was released
        const BootResult result = run(cartridge, options);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(resultBytes(result, 2), (QList<QString>{hex(code), "$20"}));
    }

    void keyDecodeTablesAreFoundByTheirUse()
    {
        std::string error;
        const std::optional<KeyDecodeTables> tables = KeyDecodeTables::find(testRoms()->kernal, error);
        QVERIFY2(tables, error.c_str());
        // The shifted 'A' is the A key (column 1, row 2) with the left shift (column 1, row 7).
        const std::optional<MatrixKey> shiftedA = tables->keyFor(0xC1);
        QVERIFY(shiftedA && shiftedA->modifier);
        QCOMPARE(shiftedA->position, 8 * 1 + 2);
        QCOMPARE(*shiftedA->modifier, 8 * 1 + 7);
    }

    // Which codes a key press gives is the KERNAL's fact: the test KERNAL carries the C64 KERNAL's four
    // decode tables as they are, and a code is one that a key gives exactly where one of them holds it
    // at a key that is no shift key.
    void keyPressGivesTheCodesOfTheDecodeTables()
    {
        std::string error;
        const std::optional<KeyDecodeTables> tables = KeyDecodeTables::find(testRoms()->kernal, error);
        QVERIFY2(tables, error.c_str());
        QStringList disagreeing;
        for (int code = 0; code < int(petsciiKeys.size()); ++code) {
            if (tables->keyFor(uint8_t(code)).has_value() != petsciiKeys[code].keyPressGives)
                disagreeing << hex(unsigned(code));
        }
        QCOMPARE(disagreeing, QStringList());
    }

    void aKernalWithoutDecodeTablesIsAClearError()
    {
        auto roms = std::make_shared<C64Roms>(*testRoms());
        for (std::size_t at = 0; at + 1 < roms->kernal.size(); ++at) {
            if (roms->kernal[at] == 0xBD && roms->kernal[at + 3] == 0x85)
                roms->kernal[at] = 0xEA; // every LDA abs,X / STA zp pair broken
        }
        TestCartridge cartridge;
        cartridge.kernalSetup().stop();
        BootOptions options;
        options.roms = roms;
        options.keys = {{5, 0x31}};
        const BootResult result = run(cartridge, options);
        QCOMPARE(result.end, BootEnd::Error);
        QVERIFY2(text(result.message).contains("no keyboard decode tables"), result.message.c_str());
    }

    // After the menu's start at BASIC's statement loop ($A7AE) the program runs on: BASIC's error
    // routine ERROR ($A437) goes on through IERROR ($0300) with the error's number in X, prints its message
    // and READY., and the direct-mode loop (through IMAIN, $0302) is where BASIC waits for the user; a
    // program that returns from its SYS reaches the end of the program, READY. without an error (X with
    // bit 7 set at IERROR); BRK enters the KERNAL's BRK handler ($FE66), which starts BASIC warm: a crash.
    void whatTheProgramDidAfterItsStart_data()
    {
        QTest::addColumn<std::vector<uint8_t>>("program");
        QTest::addColumn<AfterStart>("outcome");
        QTest::addColumn<int>("basicError");
        QTest::addColumn<QString>("message");

        QTest::newRow("a machine-code loop keeps running")
            << basicProgram({0x4C, 0x0D, 0x08}) << AfterStart::Running << 0 << QString();
        QTest::newRow("a line BASIC cannot run gives a syntax error")
            << basicProgram({}, 0x99) << AfterStart::BasicError << 11 << QStringLiteral("?SYNTAX  ERROR IN 10");
        QTest::newRow("BRK is a crash")
            << basicProgram({0x00, 0x00}) << AfterStart::Crashed << 0 << QStringLiteral("BRK at $080D");
        QTest::newRow("a program that returns ends in READY.")
            << basicProgram({0x60}) << AfterStart::Ended << 0 << QString();
        QTest::newRow("a JAM opcode is a crash")
            << basicProgram({0xEA, 0x02}) << AfterStart::Crashed << 0 << QStringLiteral("JAM opcode $02 at $080E");
    }

    void whatTheProgramDidAfterItsStart()
    {
        QFETCH(std::vector<uint8_t>, program);
        QFETCH(AfterStart, outcome);
        QFETCH(int, basicError);
        QFETCH(QString, message);
        const uint64_t runCycles = palCyclesPerSecond / 2;
        const BootResult result = runProgram(program, runCycles);
        QCOMPARE(result.end, BootEnd::ProgramStarted);
        QCOMPARE(result.afterStart.outcome, outcome);
        QCOMPARE(result.afterStart.basicError, basicError);
        QCOMPARE(text(result.afterStart.message), message);
        if (outcome == AfterStart::Running) {
            QVERIFY(result.afterStart.cycles >= runCycles && result.afterStart.cycles < runCycles + 8);
            QVERIFY(result.afterStart.address >= 0x080D && result.afterStart.address < 0x0810);
        }
        if (outcome == AfterStart::Crashed)
            QCOMPARE(QStringLiteral("$%1").arg(result.afterStart.address, 4, 16, QLatin1Char('0')).toUpper(), message.right(5));
        if (outcome == AfterStart::BasicError)
            QCOMPARE(result.afterStart.errorLine, std::optional<uint16_t>(10));
        if (outcome == AfterStart::Ended || outcome == AfterStart::BasicError) {
            const QString screen = QString::fromStdString(result.afterStart.screen.line(1) + result.afterStart.screen.line(2));
            QVERIFY2(screen.contains("READY."), qPrintable(screen));
        }
    }

    // BASIC enters its error routine through JMP ($0300) and its direct-mode loop through JMP ($0302).
    // A program that has taken the vectors' bytes for its own data (as a game that owns the machine
    // may) and runs at the address they happen to form is not BASIC: it still runs, without an error.
    void programOverBasicsVectorsStillRuns_data()
    {
        QTest::addColumn<uint16_t>("vector");
        QTest::newRow("IMAIN's bytes, $0302") << uint16_t(0x0302);
        QTest::newRow("IERROR's bytes, $0300, with X an error number") << uint16_t(0x0300);
    }

    void programOverBasicsVectorsStillRuns()
    {
        QFETCH(uint16_t, vector);
        // $080D: LDX #11; LDA #$19; STA vector; LDA #$08; STA vector+1; $0819: JMP $0819.
        const std::vector<uint8_t> code = {0xA2, 0x0B, 0xA9, 0x19, 0x8D, uint8_t(vector), uint8_t(vector >> 8),
                                           0xA9, 0x08, 0x8D, uint8_t(vector + 1), uint8_t(vector >> 8),
                                           0x4C, 0x19, 0x08};
        const BootResult result = runProgram(basicProgram(code), palCyclesPerSecond / 10);
        QCOMPARE(result.end, BootEnd::ProgramStarted);
        QCOMPARE(result.afterStart.outcome, AfterStart::Running);
        QCOMPARE(result.afterStart.basicError, 0);
        QCOMPARE(hex(result.afterStart.address), hex(0x0819));
    }

    // The processor port's CHAREN (bit 2) clear puts the character ROM at $D000-$DFFF in place of the
    // I/O area; set, the I/O area is back. Without a character ROM file it reads $00.
    void characterRomUnderCharen_data()
    {
        QTest::addColumn<bool>("withCharacterRom");
        QTest::newRow("the character ROM file's bytes") << true;
        QTest::newRow("no character ROM file") << false;
    }

    void characterRomUnderCharen()
    {
        QFETCH(bool, withCharacterRom);
        auto roms = std::make_shared<C64Roms>(*testRoms());
        if (withCharacterRom) {
            roms->characters.resize(C64Roms::characterSize);
            for (std::size_t i = 0; i < roms->characters.size(); ++i)
                roms->characters[i] = uint8_t(i * 7 + (i >> 8) + 1);
        }
        TestCartridge cartridge;
        cartridge.poke(0xD020, 0x05)
            .poke(0x0001, 0x33)                                    // CHAREN clear, once the lines are outputs:
            .poke(0x0000, 0x2F)                                    // output before direction, as IOINIT does
            .withWord(0xAD, 0xD000).storeA(results)
            .withWord(0xAD, 0xD020).storeA(results + 1)
            .withWord(0xAD, 0xDFFF).storeA(results + 2)
            .poke(0x0001, 0x37)                                    // I/O again
            .withWord(0xAD, 0xD020).storeA(results + 3)
            .stop();
        BootOptions options;
        options.roms = roms;
        const BootResult result = run(cartridge, options);
        verifyStoppedAt(result, cartridge);
        const auto character = [&](uint16_t address) {
            return withCharacterRom ? hex(roms->characters[address - C64Roms::characterStart]) : hex(0);
        };
        QCOMPARE(resultBytes(result, 4), (QList<QString>{character(0xD000), character(0xD020), character(0xDFFF), "$F5"}));
    }

    // A SYS program that goes on to BASIC's statement loop hands a BASIC program to BASIC, with BASIC's
    // pointers as it set them: TXTTAB ($2B), VARTAB ($2D), MEMSIZ ($37).
    void sysProgramHandingOverToTheStatementLoop()
    {
        const std::vector<uint8_t> handOver = {0xA9, 0x34, 0x85, 0x2D, 0xA9, 0x12, 0x85, 0x2E, 0x4C, 0xAE, 0xA7};
        const BootResult result = runProgram(basicProgram(handOver), palCyclesPerSecond / 10);
        QCOMPARE(result.end, BootEnd::ProgramStarted);
        QVERIFY(result.basicProgram);
        QCOMPARE(hex(result.basicProgram->variablesStart), hex(0x1234));
        QCOMPARE(hex(result.basicProgram->programStart), hex(basicStart));
        QVERIFY(result.basicProgram->cycles > result.startCycles);
        // BASIC goes on behind the SYS, at the end of the program: READY., as after RUN.
        QCOMPARE(result.afterStart.outcome, AfterStart::Ended);
    }

    // GETIN ($FFE4) called in the run's last 1/60 s: the program still runs, waiting for a key.
    void programWaitingForAKey_data()
    {
        QTest::addColumn<std::vector<uint8_t>>("program");
        QTest::addColumn<bool>("askingForKey");
        QTest::newRow("a GETIN loop waits for a key") << basicProgram({0x20, 0xE4, 0xFF, 0x4C, 0x0D, 0x08}) << true;
        QTest::newRow("a plain loop does not") << basicProgram({0x4C, 0x0D, 0x08}) << false;
    }

    void programWaitingForAKey()
    {
        QFETCH(std::vector<uint8_t>, program);
        QFETCH(bool, askingForKey);
        const BootResult result = runProgram(program, palCyclesPerSecond / 4);
        QCOMPARE(result.afterStart.outcome, AfterStart::Running);
        QCOMPARE(result.afterStart.askingForKey, askingForKey);
    }
};

QTEST_GUILESS_MAIN(TestRealRoms)
#include "tst_realroms.moc"
