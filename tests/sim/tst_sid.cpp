#include "../testseed.h"
#include "sim/boot.h"
#include "sim/c64bus.h"
#include "sim/cartridge.h"
#include "testcartridge.h"
#include "testroms.h"

#include <QTest>

#include <set>

using namespace kelpasim;

namespace {

// A write the CPU makes at a cycle counted from power-on.
struct TimedWrite
{
    qint64 cycle;
    quint16 address;
    quint8 value;
};
using TimedWrites = QList<TimedWrite>;

} // namespace

Q_DECLARE_METATYPE(TimedWrites)

namespace {

constexpr uint16_t results = 0xC000; // where the test program leaves what it read

// Voice 3's registers.
constexpr uint16_t frequencyLow = 0xD40E, frequencyHigh = 0xD40F, pulseLow = 0xD410, pulseHigh = 0xD411;
constexpr uint16_t control = 0xD412, attackDecay = 0xD413, sustainRelease = 0xD414;
constexpr uint16_t osc3 = 0xD41B, env3 = 0xD41C;
// The control register's bits.
constexpr uint8_t gate = 0x01, hardSync = 0x02, ring = 0x04, test = 0x08;
constexpr uint8_t triangle = 0x10, sawtooth = 0x20, pulse = 0x40, noise = 0x80;

QString hex(unsigned value) { return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// The bus on its own, with the clock that the machine would advance.
struct Rig
{
    Rig() : cartridge(std::vector<uint8_t>(Cartridge::bankSize, 0x00), CartridgeMode::Counting), bus(cartridge, random, clock) {}

    uint8_t readAt(qint64 cycle, uint16_t address)
    {
        clock = uint64_t(cycle);
        return bus.read(address);
    }
    void writeAt(qint64 cycle, uint16_t address, uint8_t value)
    {
        clock = uint64_t(cycle);
        bus.write(address, value);
    }

    uint64_t clock = 0;
    Random random{1};
    Cartridge cartridge;
    C64Bus bus;
};

// Voice `base` (0 for voice 1, 7 for voice 2, 14 for voice 3) set to `frequency` and `waveform` at `cycle`.
TimedWrites voice(uint16_t base, int frequency, int waveform, qint64 cycle = 0)
{
    const quint16 at = quint16(0xD400 + base);
    return {{cycle, at, quint8(frequency)}, {cycle, quint16(at + 1), quint8(frequency >> 8)}, {cycle, quint16(at + 4), quint8(waveform)}};
}
TimedWrites voice3(int frequency, int waveform, qint64 cycle = 0) { return voice(14, frequency, waveform, cycle); }
TimedWrites voice2(int frequency, int waveform, qint64 cycle = 0) { return voice(7, frequency, waveform, cycle); }
TimedWrites voice1(int frequency, int waveform, qint64 cycle = 0) { return voice(0, frequency, waveform, cycle); }
TimedWrites pulseWidth(int width) { return {{0, pulseLow, quint8(width)}, {0, pulseHigh, quint8(width >> 8)}}; }
TimedWrites envelope(int ad, int sr) { return {{0, attackDecay, quint8(ad)}, {0, sustainRelease, quint8(sr)}}; }

// The noise generator by its published description, cycle by cycle: the 23-bit register starts at $7FFFF8
// after reset and shifts left, bit 22 XOR bit 17 into bit 0, each time bit 19 of the 24-bit accumulator
// rises; OSC3 shows its bits 20, 18, 14, 11, 9, 5, 2 and 0 as bits 7 to 0.
struct NoiseGenerator
{
    uint32_t accumulator = 0;
    uint32_t shiftRegister = 0x7FFFF8;

    void cycle(uint16_t frequency)
    {
        const uint32_t before = accumulator;
        accumulator = (accumulator + frequency) & 0xFFFFFF;
        if (!(before & 0x80000) && (accumulator & 0x80000))
            shift();
    }
    void shift()
    {
        const uint32_t feedback = ((shiftRegister >> 22) ^ (shiftRegister >> 17)) & 1;
        shiftRegister = ((shiftRegister << 1) | feedback) & 0x7FFFFF;
    }
    uint8_t osc3() const
    {
        uint8_t value = 0;
        for (int bit : {20, 18, 14, 11, 9, 5, 2, 0})
            value = uint8_t((value << 1) | ((shiftRegister >> bit) & 1));
        return value;
    }
};

// Sets voice 3 to noise at frequency $8000, test bit first so that its accumulator starts from 0 at the
// last write, then reads OSC3 `reads` times, 32 cycles apart, into $C000 on. At $8000 a cycle, bit 19 of
// the accumulator rises every 32 cycles (at 16, 48, 80, ...); the first read comes 6 cycles after the
// start, each later one 32 cycles on: read n sees the register shifted n times.
TestCartridge noiseReader(uint8_t reads)
{
    TestCartridge program;
    program.bytes({0x78}); // SEI
    // With the display off no bad line takes cycles from the CPU, once a frame has passed without it.
    program.poke(0xD011, 0x0B).poke(0xD015, 0x00);
    program.bytes({0xA0, 20}); // LDY #20: 20 x 1,280 cycles, more than a frame's 19,656
    const uint16_t outer = program.here();
    program.bytes({0xA2, 0x00}); // LDX #0
    const uint16_t inner = program.here();
    program.bytes({0xCA}).branch(0xD0, inner).bytes({0x88}).branch(0xD0, outer); // DEX BNE, DEY BNE
    program.poke(control, noise | test).poke(frequencyLow, 0x00).poke(frequencyHigh, 0x80).poke(control, noise);
    program.bytes({0xA2, 0x00}); // LDX #0                  2
    const uint16_t loop = program.here();
    program.withWord(0xAD, osc3);                // LDA $D41B           4
    program.withWord(0x9D, results);             // STA $C000,X         5
    program.bytes({0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA, 0xEA}); // 8 NOP  16
    program.bytes({0xE8, 0xE0, reads});          // INX, CPX #reads   2 + 2
    program.branch(0xD0, loop);                  // BNE               3: 32 a round
    return program.stop();
}

} // namespace

class TestSid : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    // What a program reads from a SID register after the writes before it.
    void registerReads_data()
    {
        QTest::addColumn<TimedWrites>("writes");
        QTest::addColumn<qint64>("cycle");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("expected");

        // No paddle plugged in: the SID's pot counters never see the capacitor charge, $FF.
        QTest::newRow("paddle X without a paddle") << TimedWrites{{0, 0xD419, 0x12}} << qint64(100) << 0xD419 << 0xFF;
        QTest::newRow("paddle Y without a paddle") << TimedWrites{} << qint64(100) << 0xD41A << 0xFF;
        // The write-only registers give what is left on the chip's data bus: the last byte written to it.
        QTest::newRow("a write-only register reads the last byte written to any SID register")
            << TimedWrites{{0, 0xD400, 0x12}, {10, 0xD418, 0x34}} << qint64(100) << 0xD400 << 0x34;
        QTest::newRow("the unused registers past ENV3 read the same")
            << TimedWrites{{0, 0xD405, 0x56}} << qint64(100) << 0xD41F << 0x56;
        QTest::newRow("after reset nothing has been written: 0") << TimedWrites{} << qint64(100) << 0xD404 << 0x00;
        // The 32 registers repeat every 32 bytes through $D400-$D7FF.
        QTest::newRow("$D7F9 is paddle X") << TimedWrites{} << qint64(0) << 0xD7F9 << 0xFF;
        QTest::newRow("voice 3 set through the last mirror, OSC3 read through the second")
            << TimedWrites{{0, 0xD7EE, 0x00}, {0, 0xD7EF, 0x10}, {0, 0xD7F2, sawtooth}} << qint64(0x123) << 0xD43B << 0x12;

        // OSC3 shows the upper 8 of the waveform's 12 bits. The 24-bit accumulator adds the frequency once a
        // cycle; the sawtooth is its top 12 bits.
        QTest::newRow("sawtooth: $123 cycles of $1000 make $123000") << voice3(0x1000, sawtooth) << qint64(0x123) << int(osc3) << 0x12;
        QTest::newRow("sawtooth: the accumulator wraps at 2^24") << voice3(0xFFFF, sawtooth) << qint64(300) << int(osc3) << 0x2B;
        // The triangle is the accumulator's bits 22-11, inverted while its top bit is set.
        QTest::newRow("triangle rising: $123000") << voice3(0x1000, triangle) << qint64(0x123) << int(osc3) << 0x24;
        QTest::newRow("triangle falling: $923000") << voice3(0x1000, triangle) << qint64(0x923) << int(osc3) << 0xDB;
        // The pulse is high while the accumulator's top 12 bits are at least the 12-bit pulse width.
        QTest::newRow("pulse below its width") << pulseWidth(0x800) + voice3(0x1000, pulse) << qint64(0x7FF) << int(osc3) << 0x00;
        QTest::newRow("pulse at its width") << pulseWidth(0x800) + voice3(0x1000, pulse) << qint64(0x800) << int(osc3) << 0xFF;
        // Combined waveforms: the AND of the waveforms selected (the chip's analogue mixing is not modelled).
        QTest::newRow("sawtooth and triangle combined") << voice3(0x1000, sawtooth | triangle) << qint64(0x3C0) << int(osc3) << 0x38;
        QTest::newRow("no waveform selected reads 0") << voice3(0x1000, 0x00) << qint64(0x123) << int(osc3) << 0x00;
        // The test bit resets the accumulator and holds it at 0; the pulse is held high.
        QTest::newRow("test bit: the accumulator stays at 0")
            << voice3(0x1000, sawtooth) + TimedWrites{{100, control, sawtooth | test}} << qint64(0x400) << int(osc3) << 0x00;
        QTest::newRow("test bit cleared: the accumulator runs again from 0")
            << voice3(0x1000, sawtooth) + TimedWrites{{100, control, sawtooth | test}, {0x400, control, sawtooth}}
            << qint64(0x400 + 0x123) << int(osc3) << 0x12;
        QTest::newRow("test bit: the pulse is held high")
            << pulseWidth(0xFFF) + voice3(0x1000, pulse | test) << qint64(0x123) << int(osc3) << 0xFF;
        // Ring modulation folds voice 3's triangle at its top bit XOR voice 2's: voice 2 at $8000 has its top
        // bit set from cycle 256 to 511.
        QTest::newRow("ring modulation inverts the triangle while voice 2's top bit is set")
            << voice2(0x8000, 0x00) + voice3(0x1000, triangle | ring) << qint64(0x123) << int(osc3) << 0xDB;
        QTest::newRow("ring modulation leaves the sawtooth alone")
            << voice2(0x8000, 0x00) + voice3(0x1000, sawtooth | ring) << qint64(0x123) << int(osc3) << 0x12;
        // Hard sync resets voice 3's accumulator when voice 2's top bit rises (at cycle 256 for $8000).
        QTest::newRow("hard sync: voice 2 restarts voice 3 at cycle 256")
            << voice2(0x8000, 0x00) + voice3(0x1000, sawtooth | hardSync) << qint64(256 + 0x12) << int(osc3) << 0x01;
        QTest::newRow("without sync voice 3 runs on") << voice2(0x8000, 0x00) + voice3(0x1000, sawtooth)
                                                       << qint64(256 + 0x12) << int(osc3) << 0x11;
        // Voice 1 at $C000 rises at cycle 171 and restarts voice 2, which rises at 171 + 256 = 427 and
        // restarts voice 3 (on its own voice 2 would at 256 and again at 768).
        QTest::newRow("sync chain: voice 1 restarts voice 2, voice 2 voice 3")
            << voice1(0xC000, 0x00) + voice2(0x8000, hardSync) + voice3(0x1000, sawtooth | hardSync) << qint64(427 + 0x12)
            << int(osc3) << 0x01;

        // ENV3: voice 3's envelope counter, one step each rate period while the gate is open. The rate
        // counter starts at 0 with the reset at cycle 0; attack 0 takes 9 cycles a step, attack 2 63,
        // attack 15 31,251 (the datasheet's 2 ms, 16 ms and 8 s for 255 steps).
        QTest::newRow("attack 0: 99 steps after 899 cycles") << envelope(0x00, 0xF0) + TimedWrites{{0, control, gate}}
                                                               << qint64(899) << int(env3) << 99;
        QTest::newRow("attack 0: 100 steps after 900 cycles") << envelope(0x00, 0xF0) + TimedWrites{{0, control, gate}}
                                                                << qint64(900) << int(env3) << 100;
        QTest::newRow("attack 2: 50 steps of 63 cycles") << envelope(0x20, 0xF0) + TimedWrites{{0, control, gate}}
                                                           << qint64(63 * 50) << int(env3) << 50;
        QTest::newRow("attack 15: 3 steps of 31,251 cycles") << envelope(0xF0, 0xF0) + TimedWrites{{0, control, gate}}
                                                               << qint64(31251 * 3) << int(env3) << 3;
        QTest::newRow("the gate closed: nothing rises") << envelope(0x00, 0xF0) << qint64(900) << int(env3) << 0;
        QTest::newRow("attack ends at $FF and sustain $F holds it") << envelope(0x00, 0xF0) + TimedWrites{{0, control, gate}}
                                                                       << qint64(9 * 300) << int(env3) << 0xFF;
        // Decay 0 takes 9 cycles a step from $FF (reached at 2,295) down to the sustain level $88.
        QTest::newRow("decay one step above sustain 8") << envelope(0x00, 0x80) + TimedWrites{{0, control, gate}}
                                                          << qint64(2295 + 118 * 9) << int(env3) << 0x89;
        QTest::newRow("decay stops at sustain 8: $88") << envelope(0x00, 0x80) + TimedWrites{{0, control, gate}}
                                                         << qint64(100000) << int(env3) << 0x88;
        // Below 93 the exponential counter makes each step of decay and release take two rate periods
        // (then 4 below 54, 8 below 26, 16 below 14, 30 below 6).
        QTest::newRow("decay reaches 93 after 162 steps") << envelope(0x00, 0x00) + TimedWrites{{0, control, gate}}
                                                            << qint64(2295 + 162 * 9) << int(env3) << 93;
        QTest::newRow("one rate period later it is still 93") << envelope(0x00, 0x00) + TimedWrites{{0, control, gate}}
                                                                << qint64(2295 + 163 * 9) << int(env3) << 93;
        QTest::newRow("two rate periods later 92") << envelope(0x00, 0x00) + TimedWrites{{0, control, gate}}
                                                     << qint64(2295 + 164 * 9) << int(env3) << 92;
        // Release from $FF: 162 periods to 93, then 39 x 2, 28 x 4, 12 x 8, 8 x 16 and 6 x 30: 756 periods,
        // for release 0 756 x 9 = 6,804 cycles (the datasheet's 6 ms), for release 9 756 x 977 (750 ms).
        const TimedWrites gateOnOff = {{0, control, gate}, {2700, control, 0x00}};
        QTest::newRow("release 0: one step after the gate closes") << envelope(0x00, 0xF0) + gateOnOff << qint64(2700 + 9)
                                                                    << int(env3) << 0xFE;
        QTest::newRow("release 0: 93 after 162 steps") << envelope(0x00, 0xF0) + gateOnOff << qint64(2700 + 9 * 162)
                                                         << int(env3) << 93;
        QTest::newRow("release 0: 1 a period before its end") << envelope(0x00, 0xF0) + gateOnOff << qint64(2700 + 9 * 755)
                                                                << int(env3) << 1;
        QTest::newRow("release 0: 0 after 756 periods") << envelope(0x00, 0xF0) + gateOnOff << qint64(2700 + 9 * 756)
                                                          << int(env3) << 0;
        QTest::newRow("release ends at 0 and stays there") << envelope(0x00, 0xF0) + gateOnOff << qint64(1000000)
                                                             << int(env3) << 0;
        QTest::newRow("release 9: 10 steps of 977 cycles") << envelope(0x00, 0xF9) + gateOnOff << qint64(2700 + 977 * 10)
                                                             << int(env3) << 0xF5;
        QTest::newRow("the gate opened again after the release attacks from 0")
            << envelope(0x00, 0xF0) + gateOnOff + TimedWrites{{20700, control, gate}} << qint64(20700 + 90) << int(env3) << 10;
        // The rate counter compares for equality: with attack 15 it has counted to 20,000 when attack 0 is
        // written, and must run through its 32,767 states to meet 9 again (the C64's "ADSR bug").
        const TimedWrites slowThenFast = envelope(0xF0, 0xF0) + TimedWrites{{0, control, gate}, {20000, attackDecay, 0x00}};
        QTest::newRow("a faster rate waits for the rate counter to run round") << slowThenFast << qint64(20000 + 12775)
                                                                                 << int(env3) << 0;
        QTest::newRow("and then steps") << slowThenFast << qint64(20000 + 12776) << int(env3) << 1;
        // The counter is 8 bits: gate closed and opened again before release takes a step from $FF, attack
        // steps on to 0, where the counter sticks until the gate opens once more.
        QTest::newRow("attack begun at $FF wraps to 0 and sticks")
            << envelope(0x00, 0xF0) + TimedWrites{{0, control, gate}, {2700, control, 0x00}, {2701, control, gate}}
            << qint64(5000) << int(env3) << 0;
        QTest::newRow("ENV3 through a mirror") << envelope(0x00, 0xF0) + TimedWrites{{0, control, gate}} << qint64(900)
                                                 << 0xD7FC << 100;
    }

    void registerReads()
    {
        QFETCH(TimedWrites, writes);
        QFETCH(qint64, cycle);
        QFETCH(int, address);
        Rig rig;
        for (const TimedWrite &write : writes)
            rig.writeAt(write.cycle, write.address, write.value);
        QTEST(int(rig.readAt(cycle, uint16_t(address))), "expected");
    }

    // OSC3 with the noise waveform follows the noise register, whatever the cycles between the reads.
    void noiseFollowsTheShiftRegister_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QList<qint64>>("reads");
        QTest::addColumn<qint64>("testFrom"); // the test bit set at this cycle, cleared at testUntil
        QTest::addColumn<qint64>("testUntil");

        QTest::newRow("frequency 0: the register never shifts") << 0 << QList<qint64>{1000} << qint64(-1) << qint64(-1);
        QTest::newRow("frequency $FFFF: a shift every 16 cycles or so")
            << 0xFFFF << QList<qint64>{1, 8, 9, 10, 24, 25, 26, 1000, 123457, 5000000} << qint64(-1) << qint64(-1);
        QTest::newRow("frequency $0123: shifts far apart") << 0x0123 << QList<qint64>{3000, 3700, 3701, 4000000}
                                                            << qint64(-1) << qint64(-1);
        QTest::newRow("the test bit holds the register, which goes on with the accumulator from 0")
            << 0xFFFF << QList<qint64>{999, 20000, 49999, 50009, 50010, 60000} << qint64(1000) << qint64(50000);
        // 140 million cycles at $FFFF shift it more than the 8,388,607 shifts after which the noise repeats.
        QTest::newRow("past the noise's whole period") << 0xFFFF << QList<qint64>{140000000} << qint64(-1) << qint64(-1);
    }

    void noiseFollowsTheShiftRegister()
    {
        QFETCH(int, frequency);
        QFETCH(QList<qint64>, reads);
        QFETCH(qint64, testFrom);
        QFETCH(qint64, testUntil);
        Rig rig;
        for (const TimedWrite &write : voice3(frequency, noise))
            rig.writeAt(write.cycle, write.address, write.value);
        NoiseGenerator expected;
        qint64 cycle = 0;
        QStringList read, generated;
        for (qint64 at : reads) {
            for (; cycle < at; ++cycle) {
                if (cycle == testFrom)
                    rig.writeAt(cycle, control, noise | test);
                if (cycle == testUntil)
                    rig.writeAt(cycle, control, noise);
                // The test bit holds the accumulator at 0 for the cycles after its write.
                if (cycle >= testFrom && cycle < testUntil)
                    expected.accumulator = 0;
                else
                    expected.cycle(uint16_t(frequency));
            }
            read << hex(rig.readAt(at, osc3));
            generated << hex(expected.osc3());
        }
        QCOMPARE(read, generated);
    }

    // A program taking random numbers from voice 3 finds the noise register's sequence, one shift per read,
    // on the stand-ins as on the user's KERNAL.
    void programReadsTheNoiseSequence_data()
    {
        QTest::addColumn<bool>("userRoms");
        QTest::newRow("the stand-ins") << false;
        QTest::newRow("the user's KERNAL and BASIC") << true;
    }

    void programReadsTheNoiseSequence()
    {
        QFETCH(bool, userRoms);
        constexpr uint8_t reads = 32;
        const TestCartridge program = noiseReader(reads);
        BootOptions options;
        options.seed = testSeed();
        if (userRoms)
            options.roms = testRoms();
        const BootResult result = boot(program.image, options);
        QCOMPARE(result.errorAddress, uint16_t(program.here() - 1)); // it got to its stop

        NoiseGenerator expected;
        QStringList found, generated;
        for (int n = 0; n < reads; ++n) {
            found << hex(result.ram[results + n]);
            generated << hex(expected.osc3());
            expected.shift();
        }
        QCOMPARE(found, generated);
        QCOMPARE(found.first(), QStringLiteral("$FC")); // $7FFFF8, the register after reset
        // One shift apart, neighbouring reads share most of their bits, but they change: no constant.
        QVERIFY(std::set<QString>(found.begin(), found.end()).size() > 1);
    }
};

QTEST_GUILESS_MAIN(TestSid)
#include "tst_sid.moc"
