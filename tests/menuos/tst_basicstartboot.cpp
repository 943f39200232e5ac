// BASIC programs stored with the BASIC start, booted on the simulated C64 in cartridges built by the
// core: when BASIC's statement loop begins to run the program, it lies byte for byte at $0801 with
// BASIC's pointers as LOAD and RUN leave them, RESTORE during the move or not, on a screen as after
// power-on; on the test KERNAL and BASIC it then runs to its end. And programs of one SYS line keep the
// result of the menu's start whatever their own code does.

#include "../sim/testroms.h"
#include "../testseed.h"
#include "basictext.h"
#include "cartridgefixture.h"
#include "variantname.h"

#include "core/cartridge/basicstart.h"
#include "core/cartridge/programkind.h"

#include <QTest>

using namespace kelpasim;

Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(kelpasim::CartridgeMode)

namespace {

// The boot of `fixture` in which the user presses the key of `bank`, on the stand-ins or, with
// `realRoms`, on the project's test KERNAL and BASIC.
BootOptions bootOptions(const CartridgeFixture &fixture, CartridgeMode mode, int bank, bool realRoms = false)
{
    BootOptions options;
    options.mode = mode;
    options.seed = testSeed();
    if (fixture.layout().hasMenu())
        options.keys.push_back(pressed(keyOfBank(fixture.settings, bank)));
    if (realRoms)
        options.roms = testRoms();
    return options;
}

BootResult bootCartridge(const CartridgeFixture &fixture, CartridgeMode mode, int bank)
{
    return boot(fixture.rom, bootOptions(fixture, mode, bank));
}

const char *modeName(CartridgeMode mode)
{
    return mode == CartridgeMode::Counting ? "counting cartridge" : "value-selected cartridge";
}

QByteArray bytesAt(const std::vector<uint8_t> &ram, int address, int length)
{
    return QByteArray(reinterpret_cast<const char *>(ram.data()) + address, length);
}

uint16_t wordAt(const std::vector<uint8_t> &ram, int address)
{
    return uint16_t(ram[address] | (ram[address + 1] << 8));
}

// The KERNAL's RAM test stops at the first byte that does not read back what was written: at $8000
// when a cartridge bank shows there, else at BASIC ROM ($A000). The Kelpa counts writes to $DE00 and
// always shows a bank; a value-selected cartridge switches its ROM off only when the boot's last write
// ($80) goes to $DE00, not when it goes to $DF00 (Vardo 2.16).
uint16_t memoryTopAfterBoot(OsVariant variant, CartridgeMode mode)
{
    const bool romOff = mode == CartridgeMode::ValueSelected && osImageLayout(variant).lastCartridgeWrite == 0xDE00;
    return romOff ? 0xA000 : 0x8000;
}

// Rows of every variant in both cartridge modes, on the stand-ins and on the test KERNAL and BASIC.
void addVariantModeAndMachineRows()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<CartridgeMode>("mode");
    QTest::addColumn<bool>("realRoms");
    for (OsVariant variant : {OsVariant::Lumo, OsVariant::Vardo28, OsVariant::Vardo216}) {
        for (CartridgeMode mode : {CartridgeMode::Counting, CartridgeMode::ValueSelected}) {
            for (bool realRoms : {false, true})
                QTest::addRow("%s, %s, %s", variantName(variant), modeName(mode),
                              realRoms ? "test KERNAL and BASIC" : "stand-ins")
                    << variant << mode << realRoms;
        }
    }
}

// A first program that ends exactly at bank 1's end: the next one starts in bank 2.
QByteArray bankFiller(OsVariant variant) { return programBytes(7, restOfBank0(variant) + BankSize); }

// "10 SYS 2200:A=A+1:IF A<3 GOTO 10" with `code` at 2200, behind BASIC's end of text: BASIC that goes
// on after its first statement, a SYS, as a BASIC program with a machine-code routine does.
constexpr int sysTarget = 2200;
QByteArray basicBehindSys(const QByteArray &code)
{
    using namespace basictoken;
    QByteArray program = basicText({QByteArray(1, SysToken) + QByteArray::number(sysTarget) + ":A" + Equals + "A" + Plus
                                    + "1:" + If + "A" + Less + "3" + Goto + "10"});
    program += QByteArray(sysTarget - BasicStart - int(program.size()), '\0');
    return program + code;
}

// LDA #"*", JSR CHROUT ($FFD2), RTS: a star where the cursor stands, each time line 10 runs.
const QByteArray printStar("\xA9\x2A\x20\xD2\xFF\x60", 6);

// A variable as BASIC stores it from VARTAB up: its name (a second character 0 for a one-letter name),
// then its value in five bytes, the exponent ($80 + the number's binary digits) and the mantissa from
// its first 1 bit on, which the sign (0: positive) takes the place of: 3 is $82 $40 00 00 00.
QByteArray variable(char name, uint8_t exponent, uint8_t mantissa)
{
    return QByteArray(1, name) + '\0' + char(exponent) + char(mantissa) + QByteArray(3, '\0');
}

// "10 SYS a" with `code` at a, right behind the BASIC text.
QByteArray sysProgram(const QByteArray &code)
{
    const int textLength = int(basicText({QByteArray(1, SysToken) + "2061"}).size());
    const QByteArray text = basicText({QByteArray(1, SysToken) + QByteArray::number(BasicStart + textLength)});
    Q_ASSERT(text.size() == textLength);
    return text + code;
}

} // namespace

class TestBasicStartBoot : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void basicProgramStartsAsAfterLoadAndRun_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<CartridgeMode>("mode");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("laterBank");

        const std::pair<const char *, QByteArray> programs[] = {
            {"one line", oneLineBasicProgram()},
            {"many lines", manyLineBasicProgram(60)},
            {"of whole pages only (the move's last, partial page is empty)", basicProgramOfLength(16 * 256)},
            {"longer than a bank", manyLineBasicProgram(400)},
        };
        for (OsVariant variant : {OsVariant::Lumo, OsVariant::Vardo28, OsVariant::Vardo216}) {
            for (CartridgeMode mode : {CartridgeMode::Counting, CartridgeMode::ValueSelected}) {
                for (const auto &[name, program] : programs) {
                    // Lumo's cartridge is one bank: its one program starts in bank 0 and fits there.
                    if (variant == OsVariant::Lumo && program.size() > restOfBank0(variant) - basicStartSize())
                        continue;
                    for (bool laterBank : {false, true}) {
                        if (laterBank && variant == OsVariant::Lumo)
                            continue;
                        QTest::addRow("%s, %s: %s, starting in %s", variantName(variant), modeName(mode), name,
                                      laterBank ? "bank 2" : "bank 0")
                            << variant << mode << program << laterBank;
                    }
                }
            }
        }
    }

    void basicProgramStartsAsAfterLoadAndRun()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(QByteArray, program);
        QFETCH(bool, laterBank);
        QCOMPARE(programKind(program), ProgramKind::Basic);
        const std::optional<QByteArray> wrapped = withBasicStart(program);
        QVERIFY(wrapped);

        QList<QByteArray> programs;
        if (laterBank)
            programs << bankFiller(variant);
        programs << *wrapped;
        const CartridgeFixture fixture = buildCartridgeOf(variant, programs);
        const int bank = fixture.bankOfProgram(int(programs.size()) - 1);
        QCOMPARE(bank, laterBank ? 2 : 0);
        const BootResult result = bootCartridge(fixture, mode, bank);

        QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());
        QCOMPARE(result.message, std::string("BASIC program started"));
        QVERIFY(result.basicProgram);
        const BasicProgramStart &start = *result.basicProgram;
        // What LOAD leaves: the program at $0801 (TXTTAB), its lines linked (the chain of the original
        // bytes, which programKind found right, is compared byte for byte), the start of variables
        // (VARTAB) right behind its last byte.
        QCOMPARE(start.programStart, BasicStart);
        QCOMPARE(bytesAt(start.ram, BasicStart, int(program.size())), program);
        QCOMPARE(int(start.variablesStart), BasicStart + int(program.size()));
        // BASIC's strings lie below MEMSIZ: where the KERNAL's RAM test would have put it. The test
        // sets the KERNAL's own top of memory at $0283/$0284, which MEMTOP ($FF99) returns and below
        // which the KERNAL puts RS-232 buffers, and BASIC copies it into MEMSIZ.
        QCOMPARE(start.memoryTop, memoryTopAfterBoot(variant, mode));
        QCOMPARE(wordAt(start.ram, 0x0283), memoryTopAfterBoot(variant, mode));
        // RUN's CLR: no arrays and no strings yet, arrays ($2F/$30) and their end ($31/$32) at the
        // start of variables, the strings' bottom ($33/$34) at the top of memory.
        QCOMPARE(wordAt(start.ram, 0x2F), start.variablesStart);
        QCOMPARE(wordAt(start.ram, 0x31), start.variablesStart);
        QCOMPARE(wordAt(start.ram, 0x33), start.memoryTop);
        // RUN leaves the timer interrupt on: keyboard, TI and RUN/STOP work.
        QVERIFY(start.interruptsEnabled);
        // The menu itself still started the wrapped program: that is the result the check compares.
        QCOMPARE(bytesAt(result.ram, BasicStart, int(wrapped->size())), *wrapped);
    }

    void restoreDuringTheMoveLeavesTheStartAlone_data() { addVariantModeAndMachineRows(); }

    // RESTORE pulls the 6510's NMI line low, and no SEI holds an NMI off: the CPU goes through
    // $FFFA/$FFFB as mapped at that moment. With the KERNAL mapped in, that is its entry at $FE43
    // (SEI, JMP ($0318)) and its handler at $FE47, which saves A, X and Y, looks for CBM80 at $8004
    // and, finding none and RUN/STOP up, returns to the interrupted code. The move keeps the KERNAL
    // mapped in ($01 = $36) and LORAM low, so no cartridge bank shows at $8000: RESTORE halfway
    // through the move of the longest program that runs in every mode from bank 0 (30719 bytes, up to
    // $7FFF, below where a bank may still show; a move of almost half a second) changes nothing of what
    // the program finds.
    void restoreDuringTheMoveLeavesTheStartAlone()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(bool, realRoms);
        // Lumo's cartridge is one bank: its program starts in bank 0 and fits there.
        const qsizetype longest =
            variant == OsVariant::Lumo ? restOfBank0(variant) - basicStartSize() : 0x8000 - BasicStart;
        const QByteArray program = basicProgramOfLength(int(longest));
        const std::optional<QByteArray> wrapped = withBasicStart(program);
        QVERIFY(wrapped);
        const CartridgeFixture fixture = buildCartridgeOf(variant, {*wrapped});
        BootOptions options = bootOptions(fixture, mode, 0, realRoms);
        const BootResult unpressed = boot(fixture.rom, options);
        QVERIFY2(unpressed.basicProgram, unpressed.message.c_str());

        // The menu runs "0 SYS n" at the statement loop's first arrival; the routine's SYS, set-up (the
        // KERNAL's screen set-up waits for the raster's line 0: at most a frame, 20,000 cycles) and move
        // (14 cycles a byte) follow, and the relinking only after the move.
        options.restoreCycle = unpressed.startCycles + 8 * uint64_t(program.size());
        const BootResult result = boot(fixture.rom, options);
        QVERIFY2(result.basicProgram, result.message.c_str());
        const BasicProgramStart &start = *result.basicProgram;
        QVERIFY2(start.cycles > unpressed.basicProgram->cycles, "the KERNAL's NMI handler takes its time");
        QCOMPARE(start.programStart, BasicStart);
        QCOMPARE(bytesAt(start.ram, BasicStart, int(program.size())), program);
        QCOMPARE(int(start.variablesStart), BasicStart + int(program.size()));
        QCOMPARE(start.memoryTop, memoryTopAfterBoot(variant, mode));
        QVERIFY(start.interruptsEnabled);
    }

    void memoryTopIsFoundWhateverTheBytesUnderTheBank_data()
    {
        QTest::addColumn<OsVariant>("variant");
        for (OsVariant variant : {OsVariant::Lumo, OsVariant::Vardo28, OsVariant::Vardo216})
            QTest::addRow("%s, counting cartridge", variantName(variant)) << variant;
    }

    // The KERNAL's RAM test writes two patterns ($55 and $AA) into each byte, since one ROM byte may
    // happen to equal any one value written. Here the RAM under the bank that still shows at $8000
    // holds the complement of that bank's first byte: a test that writes only the complement reads it
    // back from the ROM and takes the cartridge for RAM. BASIC would then keep strings under the ROM.
    void memoryTopIsFoundWhateverTheBytesUnderTheBank()
    {
        QFETCH(OsVariant, variant);
        const std::optional<QByteArray> wrapped = withBasicStart(oneLineBasicProgram());
        QVERIFY(wrapped);
        CartridgeFixture fixture = buildCartridgeOf(variant, {*wrapped});
        const BootResult first = bootCartridge(fixture, CartridgeMode::Counting, 0);
        QVERIFY2(first.basicProgram, first.message.c_str());

        // A counting cartridge shows one bank further on for each write to $DE00 since reset.
        std::size_t switches = 0;
        for (const CartridgeWrite &write : first.cartridgeWrites)
            switches += write.address == Cartridge::bankSwitchRegister;
        QVERIFY(first.cartridgeWrites.size() == first.cartridgeWriteCount);
        const std::size_t banks = (fixture.rom.size() + BankSize - 1) / BankSize;
        const std::size_t shownBank = switches % banks;
        const uint8_t shownByte = fixture.rom[shownBank * BankSize];

        // The menu copies the cartridge's bytes from the first program on, without a gap and from
        // bank 0 again after the last, up into page $FF: the byte that lands at $8000 lies $8000 - $0801
        // bytes behind the program's start.
        const std::size_t underBank =
            (std::size_t(fixture.programs[0].offset) + 0x8000 - BasicStart) % fixture.rom.size();
        QVERIFY(underBank % BankSize != 0);
        QVERIFY(underBank >= std::size_t(fixture.programs[0].offset + wrapped->size()));
        fixture.rom[underBank] = uint8_t(~shownByte);

        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, 0);
        QVERIFY2(result.basicProgram, result.message.c_str());
        QCOMPARE(result.basicProgram->ram[0x8000], uint8_t(~shownByte));
        QCOMPARE(result.basicProgram->memoryTop, uint16_t(0x8000));
    }

    void basicBehindSysRunsToItsEnd_data() { addVariantModeAndMachineRows(); }

    // LOAD sets the start of variables behind the file's last byte, the machine code behind BASIC's end
    // of text included, and the BASIC start does the same: A is stored behind the machine code at 2200,
    // which runs three times and prints three stars from the top left of the screen, where the start
    // left the cursor; the program runs off its last line into READY. without an error.
    void basicBehindSysRunsToItsEnd()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(bool, realRoms);
        const QByteArray program = basicBehindSys(printStar);
        QCOMPARE(programKind(program), ProgramKind::Basic);
        const CartridgeFixture fixture = buildCartridgeOf(variant, {*withBasicStart(program)});
        const BootResult result = boot(fixture.rom, bootOptions(fixture, mode, 0, realRoms));

        QVERIFY2(result.basicProgram, result.message.c_str());
        const BasicProgramStart &start = *result.basicProgram;
        QCOMPARE(start.programStart, BasicStart);
        QCOMPARE(bytesAt(start.ram, BasicStart, int(program.size())), program);
        QCOMPARE(int(start.variablesStart), BasicStart + int(program.size()));
        if (!realRoms)
            return;  // the stand-ins follow the program into its machine code, up to the CHROUT they do not stand in for
        QCOMPARE(result.afterStart.outcome, AfterStart::Ended);
        QCOMPARE(result.afterStart.basicError, 0);
        QCOMPARE(bytesAt(result.ram, start.variablesStart, 7), variable('A', 0x82, 0x40));
        QCOMPARE(bytesAt(result.ram, sysTarget, int(printStar.size())), printStar);
        QCOMPARE(result.finalScreen.line(0).substr(0, 4), std::string("*** "));
        QCOMPARE(result.finalScreen.line(1).substr(0, 7), std::string("READY. "));
    }

    // Stored as it is, the same program finds BASIC's pointers as NEW leaves them: the start of variables
    // is $0803, so A=A+1 stores A over line 10's number and the SYS behind it, and GOTO 10 finds no line 10.
    void basicBehindSysWithoutTheStartLosesItsLine()
    {
        const QByteArray program = basicBehindSys(printStar);
        const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, {program});
        const BootResult result = boot(fixture.rom, bootOptions(fixture, CartridgeMode::Counting, 0, true));
        QCOMPARE(result.afterStart.outcome, AfterStart::BasicError);
        QCOMPARE(result.afterStart.basicError, 17);
        QCOMPARE(result.afterStart.message, std::string("?UNDEF'D STATEMENT  ERROR IN 10"));
        QCOMPARE(bytesAt(result.ram, BasicStart + 2, 7), variable('A', 0x81, 0x00));
    }

    void screenAfterTheStartIsAsAfterPowerOn_data() { addVariantModeAndMachineRows(); }

    // The menu leaves its own screen: its colours (the border counted up by the pages copied), its text,
    // the bank-switch routine's bytes over the top rows, the cursor behind the text. The start calls the
    // KERNAL's CINT, as its power-on does: the VIC-II's registers from the KERNAL's table (border light
    // blue, 14; background blue, 6), the text colour light blue (COLOR, $0286), and the screen clear at
    // $E544, which CLR/HOME reaches too: spaces in every cell, colour RAM in the text colour, the cursor
    // at the top left.
    void screenAfterTheStartIsAsAfterPowerOn()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(bool, realRoms);
        MenuSettings settings;  // black border, orange background, yellow text
        settings.text = QStringLiteral("MY GAMES\n\n1  A BASIC GAME");
        const CartridgeFixture fixture = buildCartridgeOf(variant, {*withBasicStart(oneLineBasicProgram())}, settings);
        const BootResult result = boot(fixture.rom, bootOptions(fixture, mode, 0, realRoms));

        QVERIFY2(result.basicProgram, result.message.c_str());
        const ScreenState &screen = result.basicProgram->screen;
        QCOMPARE(int(screen.border), 14);
        QCOMPARE(int(screen.background), 6);
        QCOMPARE(int(result.basicProgram->ram[CursorColourAddress]), 14);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(screen.screenCodes.data()), ScreenCells),
                 QByteArray(ScreenCells, ' '));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(screen.colourRam.data()), ScreenCells),
                 QByteArray(ScreenCells, char(14)));
        QCOMPARE(screen.cursorRow, 0);
        QCOMPARE(screen.cursorColumn, 0);
    }

    void longBasicProgramRunsWhereTheRomGoesOff_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<bool>("realRoms");
        for (OsVariant variant : {OsVariant::Lumo, OsVariant::Vardo28}) {
            for (bool realRoms : {false, true})
                QTest::addRow("%s, %s", variantName(variant), realRoms ? "test KERNAL and BASIC" : "stand-ins")
                    << variant << realRoms;
        }
    }

    // Lumo and Vardo 2.8 end their boot with $80 to $DE00, which switches a value-selected cartridge's
    // ROM off: RAM shows at $8000-$9FFF after the start, and a BASIC program may fill BASIC's whole area
    // up to $9FFF. The start's routine lies in front of the program and its mover in the stack page, where
    // no bank could hide them; the RAM test finds RAM up to BASIC ROM, BASIC's relink and RUN read every
    // line through the CPU, and the program's last line runs.
    void longBasicProgramRunsWhereTheRomGoesOff()
    {
        QFETCH(OsVariant, variant);
        QFETCH(bool, realRoms);
        const QByteArray program = remLinesThen(QByteArray("A") + basictoken::Equals + "7", 38000);
        QCOMPARE(program.size(), 38000);
        const std::optional<QByteArray> wrapped = withBasicStart(program);
        QVERIFY(wrapped);
        const CartridgeFixture fixture = buildCartridgeOf(variant, {*wrapped});
        const BootResult result = boot(fixture.rom, bootOptions(fixture, CartridgeMode::ValueSelected, 0, realRoms));

        QVERIFY2(result.basicProgram, result.message.c_str());
        QVERIFY2(result.relinkFailure.empty(), result.relinkFailure.c_str());
        const BasicProgramStart &start = *result.basicProgram;
        QCOMPARE(start.programStart, BasicStart);
        QCOMPARE(bytesAt(start.ram, BasicStart, int(program.size())), program);
        QCOMPARE(int(start.variablesStart), BasicStart + int(program.size()));
        QCOMPARE(start.memoryTop, uint16_t(0xA000));
        QCOMPARE(wordAt(start.ram, 0x0283), uint16_t(0xA000));
        if (!realRoms)
            return;
        QCOMPARE(result.afterStart.outcome, AfterStart::Ended);
        QCOMPARE(result.afterStart.basicError, 0);
        QCOMPARE(bytesAt(result.ram, start.variablesStart, 7), variable('A', 0x83, 0x60));  // 7
    }

    void sysProgramKeepsTheMenusStart_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addRow("machine code that loops for ever") << QByteArray("\x4C\x0D\x08", 3);  // JMP $080D
        QTest::addRow("machine code that stops on a JAM opcode") << QByteArray("\x02", 1);
        QTest::addRow("machine code that waits for a key") << QByteArray("\x20\xE4\xFF\xF0\xFB", 5);  // JSR GETIN, BEQ
        QTest::addRow("machine code that returns to BASIC") << QByteArray("\x60", 1);  // RTS into SYS's return
        QTest::addRow("machine code that sets the border and loops") << QByteArray("\xEE\x20\xD0\x4C\x0D\x08", 6);
    }

    // A SYS program runs its own code after its SYS: whatever that does, the menu started it at $0801,
    // and that start is the boot's result.
    void sysProgramKeepsTheMenusStart()
    {
        QFETCH(QByteArray, code);
        const QByteArray program = sysProgram(code);
        QCOMPARE(programKind(program), ProgramKind::Sys);
        for (CartridgeMode mode : {CartridgeMode::Counting, CartridgeMode::ValueSelected}) {
            const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, {program});
            const BootResult result = bootCartridge(fixture, mode, 0);
            QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());
            QCOMPARE(result.message, std::string("program started"));
            QVERIFY(!result.basicProgram);
            QVERIFY(result.interruptsEnabledAtStart);
            QCOMPARE(bytesAt(result.ram, BasicStart, int(program.size())), program);
        }
    }
};

QTEST_APPLESS_MAIN(TestBasicStartBoot)

#include "tst_basicstartboot.moc"
