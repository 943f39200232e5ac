// The C64 kept running frame by frame after a boot has started its program, on the stand-ins and on
// the project's test KERNAL and BASIC: time, the user's keys, RESTORE, and where a run stops.

#include "../testseed.h"
#include "sim/liverun.h"
#include "testcartridge.h"
#include "testroms.h"

#include <QTest>

using namespace kelpasim;

Q_DECLARE_METATYPE(std::vector<uint8_t>)
Q_DECLARE_METATYPE(kelpasim::LiveKey)
Q_DECLARE_METATYPE(std::vector<kelpasim::LiveKey>)

namespace {

constexpr uint16_t basicStart = 0x0801;

// "10 SYS 2061" and the machine code at 2061 ($080D) behind it.
std::vector<uint8_t> sysProgram(const std::vector<uint8_t> &code)
{
    std::vector<uint8_t> program = {0x0B, 0x08, 0x0A, 0x00, 0x9E, '2', '0', '6', '1', 0x00, 0x00, 0x00};
    for (uint8_t byte : code)
        program.push_back(byte);
    return program;
}

// Code at $080D that keeps copying the jiffy clock's low byte ($A2, counted by the KERNAL's 1/60 s
// interrupt) to the screen's first cell.
const std::vector<uint8_t> jiffyToScreen = {0xA5, 0xA2, 0x8D, 0x00, 0x04, 0x4C, 0x0D, 0x08};

// Code at $080D that stores each key GETIN ($FFE4) returns in the next cell of the screen, from $0400.
// The cell's index lives in $FB: GETIN does not promise to keep X.
const std::vector<uint8_t> keysToScreen = {0xA9, 0x00, 0x85, 0xFB, 0x20, 0xE4, 0xFF, 0xF0, 0xFB, 0xA6, 0xFB,
                                           0x9D, 0x00, 0x04, 0xE6, 0xFB, 0x4C, 0x11, 0x08};

// Boots a cartridge that copies `program` to $0801 and starts it as the menu does, with a run of one
// frame after its start before the live run takes over.
LiveBoot bootProgram(const std::vector<uint8_t> &program, bool realRoms)
{
    TestCartridge cartridge;
    cartridge.kernalSetup().pokeBytes(basicStart, program).bytes({0x58}).startBasic();
    BootOptions options;
    options.seed = testSeed();
    options.runCycles = LiveRun::frameCycles;
    if (realRoms)
        options.roms = testRoms();
    return bootLive(cartridge.image, options);
}

void runFrames(LiveRun &live, int frames)
{
    for (int i = 0; i < frames; ++i)
        live.runFrame();
}

void addMachineRows(const char *name, const std::function<void(QTestData &)> &columns)
{
    for (const bool realRoms : {false, true}) {
        QTestData &row = QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(realRoms ? "test ROMs" : "stand-ins", name)));
        row << realRoms;
        columns(row);
    }
}

} // namespace

class TestLiveRun : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void machines_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::newRow("stand-ins") << false;
        QTest::newRow("test ROMs") << true;
    }

    // A PAL frame is 312 lines of 63 cycles, 50 of them a second of C64 time, in which the KERNAL's
    // 1/60 s interrupt (CIA 1's timer A) advances the jiffy clock 59 or 60 times. Each frame ends as
    // the beam comes back to the top line, the first at its next return after the boot.
    void fiftyFramesAreASecond_data() { machines_data(); }
    void fiftyFramesAreASecond()
    {
        QFETCH(bool, realRoms);
        LiveBoot boot = bootProgram(sysProgram(jiffyToScreen), realRoms);
        QVERIFY(boot.live);
        LiveRun &live = *boot.live;
        live.runFrame();
        QVERIFY2(live.rasterLine() == 0, qPrintable(QString::number(live.rasterLine())));
        const uint64_t start = live.cycles();
        const uint8_t jiffiesBefore = live.screen().screenCodes[0];
        runFrames(live, 50);
        QCOMPARE(live.frames(), uint64_t(51));
        QCOMPARE(live.rasterLine(), 0);
        QVERIFY(!live.stopped());
        QVERIFY(live.cycles() - start >= 50 * uint64_t(312 * 63));
        QVERIFY(live.cycles() - start < 50 * uint64_t(312 * 63) + 8); // the last instruction's cycles at most
        const int ticks = uint8_t(live.screen().screenCodes[0] - jiffiesBefore);
        QVERIFY2(ticks == 59 || ticks == 60, qPrintable(QString::number(ticks)));
    }

    // Keys the user types reach the program's GETIN in the order typed, each once, however quickly they
    // come between two frames: on the matrix a key is held until the KERNAL's scan has seen it. With
    // the Commodore key held, a letter gives the Commodore table's code (C= A: $B0).
    void typedKeysReachGetin_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::addColumn<std::vector<LiveKey>>("keys");    // pressed and released in turn, in one go
        QTest::addColumn<std::vector<uint8_t>>("got");
        const LiveKey a = LiveKey::typed(0x41), b = LiveKey::typed(0x42);
        addMachineRows("a letter", [&](QTestData &row) { row << std::vector<LiveKey>{a} << std::vector<uint8_t>{0x41}; });
        addMachineRows("the same letter twice, then another",
                       [&](QTestData &row) { row << std::vector<LiveKey>{a, a, b} << std::vector<uint8_t>{0x41, 0x41, 0x42}; });
        addMachineRows("RUN/STOP, F1, a shifted letter, cursor up", [&](QTestData &row) {
            row << std::vector<LiveKey>{LiveKey::typed(LiveKey::runStopCode), LiveKey::typed(0x85), LiveKey::typed(0xC1),
                                        LiveKey::typed(0x91)}
                << std::vector<uint8_t>{0x03, 0x85, 0xC1, 0x91};
        });
    }
    void typedKeysReachGetin()
    {
        QFETCH(bool, realRoms);
        QFETCH(std::vector<LiveKey>, keys);
        QFETCH(std::vector<uint8_t>, got);
        LiveBoot boot = bootProgram(sysProgram(keysToScreen), realRoms);
        QVERIFY(boot.live);
        const uint8_t untouched = boot.live->screen().screenCodes[got.size()];
        for (const LiveKey &key : keys) {
            boot.live->press(1, key);
            boot.live->release(1);
        }
        runFrames(*boot.live, 10 * int(keys.size()));
        QVERIFY(!boot.live->stopped());
        const ScreenState screen = boot.live->screen();
        QCOMPARE(std::vector<uint8_t>(screen.screenCodes.begin(), screen.screenCodes.begin() + got.size()), got);
        QCOMPARE(screen.screenCodes[got.size()], untouched);
    }

    void commodoreKeyChangesTheLetter()
    {
        LiveBoot boot = bootProgram(sysProgram(keysToScreen), true);
        QVERIFY(boot.live);
        boot.live->press(1, LiveKey::commodore());
        boot.live->press(2, LiveKey::typed(0x41));
        runFrames(*boot.live, 5);
        boot.live->release(2);
        boot.live->release(1);
        runFrames(*boot.live, 5);
        QCOMPARE(boot.live->screen().screenCodes[0], uint8_t(0xB0));
    }

    // The picture is the VIC-II's of memory as the frame ends: the border takes the colour the program
    // writes to $D020 (its low nibble), here that of the key it got ('2': red, 2).
    void framesShowWhatTheProgramDraws_data() { machines_data(); }
    void framesShowWhatTheProgramDraws()
    {
        QFETCH(bool, realRoms);
        const std::vector<uint8_t> keyToBorder = {0x20, 0xE4, 0xFF, 0xF0, 0xFB, 0x8D, 0x20, 0xD0, 0x4C, 0x0D, 0x08};
        LiveBoot boot = bootProgram(sysProgram(keyToBorder), realRoms);
        QVERIFY(boot.live);
        runFrames(*boot.live, 2);
        const uint8_t border = boot.live->frame().at(0, 0);
        boot.live->press(1, LiveKey::typed('2'));
        boot.live->release(1);
        runFrames(*boot.live, 5);
        QVERIFY(border != 2);
        QCOMPARE(int(boot.live->frame().at(0, 0)), 2);
        QCOMPARE(int(boot.live->frame().at(VicFrame::width - 1, VicFrame::height - 1)), 2);
    }

    // RESTORE pulls the NMI line low: the KERNAL's NMI entry goes on through NMINV ($0318), here set to
    // a handler at $0830 that counts in the screen's first cell and returns.
    void restoreTakesTheNmi_data() { machines_data(); }
    void restoreTakesTheNmi()
    {
        QFETCH(bool, realRoms);
        std::vector<uint8_t> code = {0xA9, 0x30, 0x8D, 0x18, 0x03, 0xA9, 0x08, 0x8D, 0x19, 0x03, 0x4C, 0x17, 0x08};
        code.resize(0x0830 - 0x080D);
        code.insert(code.end(), {0xEE, 0x00, 0x04, 0x40}); // INC $0400, RTI
        LiveBoot boot = bootProgram(sysProgram(code), realRoms);
        QVERIFY(boot.live);
        const uint8_t before = boot.live->screen().screenCodes[0];
        runFrames(*boot.live, 3);
        QCOMPARE(boot.live->screen().screenCodes[0], before);
        boot.live->pressRestore();
        runFrames(*boot.live, 3);
        QCOMPARE(boot.live->screen().screenCodes[0], uint8_t(before + 1));
    }

    // The stand-ins follow a program as far as they model the KERNAL: a call of CHROUT ($FFD2), which
    // they do not run, ends what they follow, and the run says where; the real KERNAL prints. An opcode
    // that stops the 6510 stops the run on any machine. A stopped run runs no more frames.
    void whereARunStops_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::addColumn<std::vector<uint8_t>>("afterKey"); // code at $0812, once GETIN has had a key
        QTest::addColumn<bool>("stops");
        QTest::addColumn<AfterStart>("outcome");
        QTest::addColumn<int>("address");
        const std::vector<uint8_t> chrout = {0x20, 0xD2, 0xFF, 0x4C, 0x15, 0x08};
        QTest::newRow("stand-ins: CHROUT") << false << chrout << true << AfterStart::NotRun << 0xFFD2;
        QTest::newRow("test ROMs: CHROUT") << true << chrout << false << AfterStart::NotRun << 0;
        const std::vector<uint8_t> jam = {0x02};
        QTest::newRow("stand-ins: an opcode that stops the 6510") << false << jam << true << AfterStart::Crashed << 0x0812;
        QTest::newRow("test ROMs: an opcode that stops the 6510") << true << jam << true << AfterStart::Crashed << 0x0812;
    }
    void whereARunStops()
    {
        QFETCH(bool, realRoms);
        QFETCH(std::vector<uint8_t>, afterKey);
        QFETCH(bool, stops);
        QFETCH(AfterStart, outcome);
        QFETCH(int, address);
        std::vector<uint8_t> code = {0x20, 0xE4, 0xFF, 0xF0, 0xFB}; // wait in GETIN for a key
        code.insert(code.end(), afterKey.begin(), afterKey.end());
        LiveBoot boot = bootProgram(sysProgram(code), realRoms);
        QVERIFY(boot.live);
        runFrames(*boot.live, 5);
        QVERIFY(!boot.live->stopped());
        boot.live->press(1, LiveKey::typed(0x20));
        boot.live->release(1);
        runFrames(*boot.live, 10);
        QCOMPARE(boot.live->stopped().has_value(), stops);
        if (!stops)
            return;
        QCOMPARE(boot.live->stopped()->outcome, outcome);
        QCOMPARE(int(boot.live->stopped()->address), address);
        QVERIFY(!boot.live->stopped()->message.empty());
        const uint64_t cycles = boot.live->cycles();
        boot.live->runFrame();
        QCOMPARE(boot.live->cycles(), cycles);
    }

    // Only a started program goes on: a boot that waits in the menu, or never starts a program, has none.
    void noLiveRunWithoutAStart()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().bytes({0x58}).waitForKey().stop();
        BootOptions options;
        options.seed = testSeed();
        const LiveBoot boot = bootLive(cartridge.image, options);
        QCOMPARE(boot.result.end, BootEnd::WaitingForKey);
        QVERIFY(!boot.live);
    }
};

QTEST_APPLESS_MAIN(TestLiveRun)
#include "tst_liverun.moc"
