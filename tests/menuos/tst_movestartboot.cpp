// Programs that load elsewhere than $0801 stored with the move start, booted on the simulated C64 in
// cartridges built by the core: the program's own sum of its bytes, as the CPU reads them where it
// loads, comes out as the bytes the user added, whether the move takes them up or down, over their own
// copy or not, and the CPU runs the program from its start address; on the test KERNAL and BASIC the
// bytes lie at their load address with BASIC's pointers as NEW leaves them, and a program that returns
// ends in READY.

#include "../programs/testprograms.h"
#include "../sim/testroms.h"
#include "../testseed.h"
#include "cartridgefixture.h"
#include "variantname.h"

#include "core/cartridge/bankafterstart.h"
#include "core/cartridge/cartridgefindings.h"
#include "core/cartridge/movestart.h"

#include <QTest>

using namespace kelpasim;

Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(kelpasim::CartridgeMode)

namespace {

const char *modeName(CartridgeMode mode)
{
    return mode == CartridgeMode::Counting ? "counting cartridge" : "value-selected cartridge";
}

// The boot of `fixture` in which the user presses bank 0's key, on the stand-ins or, with `realRoms`,
// on the project's test KERNAL and BASIC, for a second of the program's run.
BootResult bootBank0(const CartridgeFixture &fixture, CartridgeMode mode, bool realRoms)
{
    BootOptions options;
    options.mode = mode;
    options.seed = testSeed();
    if (fixture.layout().hasMenu())
        options.keys.push_back(pressed(keyOfBank(fixture.settings, 0)));
    if (realRoms)
        options.roms = testRoms();
    options.runCycles = palCyclesPerSecond;
    options.sysRunCycles = palCyclesPerSecond;
    return boot(fixture.rom, options);
}

QByteArray bytesAt(const std::vector<uint8_t> &ram, int address, int length)
{
    return QByteArray(reinterpret_cast<const char *>(ram.data()) + address, length);
}

uint16_t wordAt(const std::vector<uint8_t> &ram, int address)
{
    return uint16_t(ram[address] | (ram[address + 1] << 8));
}

// The program as the cartridge holds it: its bytes with the move start to its load address, started at
// its entry.
QByteArray movedProgram(const MovedSumProgram &sum)
{
    const QByteArray program = testProgram(sum.name);
    Q_ASSERT(program.size() == sum.length);
    return *withMoveStart(program, sum.loadAddress, sum.entry);
}

void addVariantModeAndMachineColumns()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<CartridgeMode>("mode");
    QTest::addColumn<bool>("realRoms");
}

template <typename AddRow>
void forEachVariantModeAndMachine(AddRow addRow)
{
    for (OsVariant variant : {OsVariant::Lumo, OsVariant::Vardo28, OsVariant::Vardo216})
        for (CartridgeMode mode : {CartridgeMode::Counting, CartridgeMode::ValueSelected})
            for (bool realRoms : {false, true})
                addRow(variant, mode, realRoms);
}

const char *machineName(bool realRoms) { return realRoms ? "test KERNAL and BASIC" : "stand-ins"; }

} // namespace

class TestMoveStartBoot : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void movedProgramSumsItselfWhereItLoads_data()
    {
        addVariantModeAndMachineColumns();
        QTest::addColumn<int>("program");
        forEachVariantModeAndMachine([](OsVariant variant, CartridgeMode mode, bool realRoms) {
            for (int index = 0; index < int(std::size(movedSumPrograms)); ++index) {
                const MovedSumProgram &sum = movedSumPrograms[index];
                QTest::addRow("%s, %s, %s: %s", variantName(variant), modeName(mode), machineName(realRoms), sum.name)
                    << variant << mode << realRoms << index;
            }
        });
    }

    // The program adds up its own bytes through the CPU at their load address and shows the sum on the
    // screen: the sum of the bytes as assembled, which only a move that wrote every byte to its place,
    // without reading one it had already overwritten, gives; and only a jump to the entry (the bytes in
    // front of it jam the 6502) reaches the sum at all. The CPU then waits in the program's own loop.
    void movedProgramSumsItselfWhereItLoads()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(bool, realRoms);
        QFETCH(int, program);
        const MovedSumProgram &sum = movedSumPrograms[program];
        const QByteArray bytes = testProgram(sum.name);
        const CartridgeFixture fixture = buildCartridgeOf(variant, {movedProgram(sum)});
        const BootResult result = bootBank0(fixture, mode, realRoms);

        QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());
        QCOMPARE(result.afterStart.outcome, AfterStart::Running);
        QCOMPARE(result.afterStart.screen.line(0).substr(0, 6), sumDigits(byteSum(bytes)));
        if (!realRoms) {
            // The stand-ins do the KERNAL's timer interrupt in one step: the run ends in the program.
            QVERIFY2(result.afterStart.address >= sum.entry && result.afterStart.address < sum.loadAddress + sum.length,
                     qPrintable(QStringLiteral("the CPU is at $%1").arg(result.afterStart.address, 4, 16, QLatin1Char('0'))));
            return;  // and they keep the RAM of the menu's start
        }

        // The RAM at the end of the run: the program where LOAD"NAME",8,1 puts it, its sum, and BASIC
        // as NEW leaves it: the text's start (TXTTAB, $2B) at $0801, variables, arrays and free memory
        // ($2D, $2F, $31) at $0803, the strings' bottom ($33) at the top of memory ($37), and the text
        // pointer ($7A) at the 0 byte in front of the text, where the statement loop reads an end of line.
        QCOMPARE(bytesAt(result.ram, sum.loadAddress, sum.length), bytes);
        QCOMPARE(sumFound(result.ram), std::optional<uint32_t>(byteSum(bytes)));
        QCOMPARE(wordAt(result.ram, 0x2B), uint16_t(0x0801));
        for (int pointer : {0x2D, 0x2F, 0x31})
            QCOMPARE(wordAt(result.ram, pointer), uint16_t(0x0803));
        QCOMPARE(wordAt(result.ram, 0x33), wordAt(result.ram, 0x37));
        QCOMPARE(wordAt(result.ram, 0x7A), uint16_t(0x0800));
        // The 0 byte in front of the text and the end of the text, where the program's bytes do not lie.
        if (sum.loadAddress > 0x0802)
            QCOMPARE(bytesAt(result.ram, 0x0800, 3), QByteArray(3, '\0'));
    }

    void programThatReturnsEndsInReady_data()
    {
        QTest::addColumn<OsVariant>("variant");
        for (OsVariant variant : {OsVariant::Lumo, OsVariant::Vardo28, OsVariant::Vardo216})
            QTest::addRow("%s", variantName(variant)) << variant;
    }

    // SYS returns to BASIC's statement loop where the text pointer stands. As after NEW, that is the 0
    // byte at $0800, an end of line, and the end of the text behind it: BASIC prints READY. with no error,
    // as after SYS 49152 typed in.
    void programThatReturnsEndsInReady()
    {
        QFETCH(OsVariant, variant);
        const QByteArray rts("\x60", 1);
        const CartridgeFixture fixture = buildCartridgeOf(variant, {*withMoveStart(rts, 0xC000, 0xC000)});
        const BootResult result = bootBank0(fixture, CartridgeMode::Counting, true);
        QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());
        QCOMPARE(result.afterStart.outcome, AfterStart::Ended);
        QCOMPARE(result.afterStart.basicError, 0);
        QCOMPARE(int(result.ram[0xC000]), 0x60);
    }

    void bankHidesAMovedProgramAtTheCartridgeWindow_data()
    {
        addVariantModeAndMachineColumns();
        forEachVariantModeAndMachine([](OsVariant variant, CartridgeMode mode, bool realRoms) {
            // Lumo's one bank has no room for 8 KB behind its menu.
            if (variant != OsVariant::Lumo)
                QTest::addRow("%s, %s, %s", variantName(variant), modeName(mode), machineName(realRoms))
                    << variant << mode << realRoms;
        });
    }

    // The move writes the program's bytes at $8000-$8FFF into RAM, but where a bank still shows at $8000
    // after the start, the CPU reads the bank there: the sum comes out wrong exactly where the core finds
    // the bank showing, which is where the findings name the hidden bytes.
    void bankHidesAMovedProgramAtTheCartridgeWindow()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(bool, realRoms);
        const MovedSumProgram &sum = movedSumIntoCartridgeWindow;
        const QByteArray bytes = testProgram(sum.name);
        const CartridgeFixture fixture = buildCartridgeOf(variant, {movedProgram(sum)});
        const BootResult result = bootBank0(fixture, mode, realRoms);
        QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());

        const CartridgeTarget target = mode == CartridgeMode::Counting ? CartridgeTarget::KelpaImage
                                                                       : CartridgeTarget::CrtFile;
        const bool shown = bankShowsAfterStart(variant, target);
        QCOMPARE(result.afterStart.screen.line(0).substr(0, 6) == sumDigits(byteSum(bytes)), !shown);
        if (realRoms)
            QCOMPARE(bytesAt(result.ram, sum.loadAddress, sum.length), bytes);  // RAM under the bank holds them

        ProgramList placed = fixture.programs;
        placed[0].movedTo = sum.loadAddress;
        const Findings findings = bankWindowFindings(variant, target, placed);
        QCOMPARE(findings.size(), shown ? 1 : 0);
        if (shown) {
            QCOMPARE(findings[0].kind, FindingKind::ProgramHiddenByBank);
            QVERIFY2(findings[0].sentence.startsWith(QStringLiteral("Bytes $8000-$8FFF of program0.prg (bank 0) are hidden")),
                     qPrintable(findings[0].sentence));
        }
    }
};

QTEST_APPLESS_MAIN(TestMoveStartBoot)

#include "tst_movestartboot.moc"
