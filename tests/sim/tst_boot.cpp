#include "../testseed.h"
#include "sim/boot.h"
#include "sim/keyboard.h"
#include "testcartridge.h"
#include "testroms.h"

#include <QTest>

#include <set>
#include <thread>

using namespace kelpasim;

Q_DECLARE_METATYPE(kelpasim::BootEnd)
Q_DECLARE_METATYPE(kelpasim::CartridgeMode)

// Where an NMI leads the CPU.
enum class NmiLeads { BackIntoTheLoop, ToTheCartridgesWarmStart, ThroughTheRamAtFFFA };
Q_DECLARE_METATYPE(NmiLeads)

namespace {

constexpr uint16_t results = 0xC000; // where the test programs leave what they saw
constexpr uint8_t lightBlue = 14, blue = 6;

QString hex(unsigned value) { return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

BootResult run(const TestCartridge &cartridge, BootOptions options = {})
{
    options.seed = testSeed();
    return boot(cartridge.image, options);
}

QString text(const BootResult &result) { return QString::fromStdString(result.message); }

// The message of a run that ended on the JAM opcode at `address`.
QString stoppedAt(uint16_t address)
{
    return QStringLiteral("JAM opcode $02 at $%1").arg(QString::number(address, 16).toUpper(), 4, u'0');
}

// The error an image's planned stop gives: the run got exactly as far as the test program meant.
void verifyStoppedAt(const BootResult &result, const TestCartridge &cartridge)
{
    QCOMPARE(text(result), QStringLiteral("JAM opcode $02 at $%1").arg(QString::number(cartridge.here() - 1, 16).toUpper()));
}

uint16_t word(const BootResult &result, uint16_t address)
{
    return uint16_t(result.ram[address] | (result.ram[address + 1] << 8));
}

} // namespace

class TestBoot : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void withoutSignatureTheC64IgnoresTheCartridge_data()
    {
        QTest::addColumn<std::vector<uint8_t>>("signature");
        QTest::newRow("erased EPROM") << std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        QTest::newRow("CBM80 without bit 7 on the letters") << std::vector<uint8_t>{0x43, 0x42, 0x4D, 0x38, 0x30};
        QTest::newRow("CBM81") << std::vector<uint8_t>{0xC3, 0xC2, 0xCD, 0x38, 0x31};
    }

    void withoutSignatureTheC64IgnoresTheCartridge()
    {
        QFETCH(std::vector<uint8_t>, signature);
        TestCartridge cartridge;
        cartridge.stop();
        std::copy(signature.begin(), signature.end(), cartridge.image.begin() + 4);
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), QStringLiteral("no cartridge signature"));
    }

    void resetEntersThroughTheColdStartVector()
    {
        TestCartridge cartridge;
        cartridge.image[0] = 0x20; // cold start at $8020; $8009 holds a stop that must not run
        cartridge.stop();
        cartridge.image.resize(0x20, 0xEA);
        cartridge.bytes({0xBA}).withWord(0x8E, results); // TSX, STX
        cartridge.storeRegisters(results + 1).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(hex(result.ram[results]), hex(0xFF));
        const uint8_t flags = result.ram[results + 4];
        QVERIFY(flags & 0x04);    // interrupts off
        QVERIFY(!(flags & 0x08)); // decimal mode off
    }

    // What the rest of a boot relies on after the KERNAL and BASIC set-up calls.
    void kernalSetupPreparesTheMachine()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup();
        cartridge.bytes({0xA5, 0x01}).storeA(results).bytes({0xA5, 0x00}).storeA(results + 1).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(hex(result.ram[results]), hex(0x37));       // processor port as IOINIT leaves it
        QCOMPARE(hex(result.ram[results + 1]), hex(0x2F));
        QCOMPARE(hex(word(result, 0x0283)), hex(0xA000));     // $FE2D: top of memory from X and Y
        QCOMPARE(hex(result.ram[0x0282]), hex(0x08));        // $FD90: bottom of memory page
        QCOMPARE(hex(result.ram[0x0288]), hex(0x04));        // $FD90: screen page
        QCOMPARE(hex(word(result, 0x0314)), hex(0xEA31));     // RESTOR: the KERNAL's IRQ handler,
        QCOMPARE(hex(word(result, 0x0326)), hex(0xF1CA));     // CHROUT
        QCOMPARE(hex(word(result, 0x032A)), hex(0xF13E));     // and GETIN
        QCOMPARE(hex(word(result, 0x002B)), hex(0x0801));     // BASIC program start
        QCOMPARE(hex(result.ram[0x0800]), hex(0x00));
        QCOMPARE(hex(word(result, 0x007A)), hex(0x0800));     // text pointer in front of the program
        QCOMPARE(result.finalScreen.border, lightBlue);      // CINT
        QCOMPARE(result.finalScreen.background, blue);
        for (int row = 0; row < ScreenState::rows; ++row)
            QCOMPARE(QString::fromStdString(result.finalScreen.line(row)), QString(40, QLatin1Char(' ')));
        for (int cell = 0; cell < 1000; ++cell)
            QCOMPARE(result.finalScreen.colourRam[cell], lightBlue);
    }

    void printedText_data()
    {
        QTest::addColumn<QByteArray>("petscii");
        QTest::addColumn<QStringList>("rows"); // the screen's first rows, trailing spaces dropped

        QTest::newRow("capitals, digits and punctuation print as themselves") << QByteArray("HELLO, C64! 1-8") << QStringList{"HELLO, C64! 1-8"};
        QTest::newRow("0x0D starts a new line") << QByteArray("AB\rCD") << QStringList{"AB", "CD"};
        QTest::newRow("the text ends at the first 0x00") << QByteArray("AB\0CD", 5) << QStringList{"AB", ""};
        QTest::newRow("the text ends at a double quote") << QByteArray("AB\"CD") << QStringList{"AB", ""};
        QTest::newRow("small letters print as graphics") << QByteArray("Ab") << QStringList{"A?"};
        QTest::newRow("a 41st character goes on in the next row") << QByteArray(41, 'A') << QStringList{QString(40, 'A'), "A"};
        QTest::newRow("RETURN after exactly 40 characters leaves an empty row")
            << QByteArray(40, 'X') + "\rY" << QStringList{QString(40, 'X'), "", "Y"};
        QTest::newRow("RETURN after 41 characters ends the two-row line") << QByteArray(41, 'X') + "\rY" << QStringList{QString(40, 'X'), "X", "Y"};
        QTest::newRow("clear screen and home") << QByteArray("AB\x93" "C\rD\x13" "E") << QStringList{"E", "D"};
        QTest::newRow("reverse on shows the same letters") << QByteArray("\x12R\x92N") << QStringList{"RN"};
        // $E792: cursor-right past column 39 starts the next row as a line of its own, so the first row
        // leaves the screen alone when it scrolls.
        QTest::newRow("cursor-right past column 39 starts a line of its own")
            << QByteArray(39, '-') + "\x1D" "Y" + QByteArray(24, '\r') + "Z" << QStringList{"Y"};
        // $E6DE: a line growing into the first row of a two-row line splits that line: RETURN stops at
        // its second row.
        QTest::newRow("a line growing into the first row of a two-row line splits it")
            << "\r" + QByteArray(45, 'B') + "\x13" + QByteArray(41, 'A') + "\rC"
            << QStringList{QString(40, 'A'), "A" + QString(39, 'B'), "CBBBB"};
        // $E8EA scrolls again while the top row is the second of a logical line.
        QTest::newRow("a two-row line at the top leaves the screen whole")
            << QByteArray(45, 'X') + QByteArray(24, '\r') + "Z" << (QStringList(23, QString()) << "Z" << "");

        QByteArray lines;
        QStringList lastRows;
        for (int i = 0; i < 27; ++i) {
            lines += QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
            if (i < 26)
                lines += '\r';
        }
        QTest::newRow("past the bottom row the screen scrolls up") << lines << QStringList{"L02", "L03"};
    }

    void printedText()
    {
        QFETCH(QByteArray, petscii);
        QFETCH(QStringList, rows);
        TestCartridge cartridge;
        cartridge.kernalSetup().print(petscii.toStdString()).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(QString::fromStdString(result.finalScreen.line(row)).trimmed(), rows[row]);
    }

    // $EC44: CHROUT's 0x0E sets bit 1 of $D018, the VIC's lower-case/upper-case set, and 0x8E clears it,
    // as a program reading the register finds.
    void characterSetCodesSwitchTheVic()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().print("\x0E" "A").bytes({0xAD, 0x18, 0xD0}).storeA(results);
        cartridge.print("\x8E" "B").bytes({0xAD, 0x18, 0xD0}).storeA(results + 1).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(hex(result.ram[results] & 0x02), hex(0x02));
        QCOMPARE(hex(result.ram[results + 1] & 0x02), hex(0x00));
    }

    void printingWritesTheCursorColourAndEnablesInterrupts()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().bytes({0xA2, 0x55}).print("A\x1C" "B\r").storeRegisters(results).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(result.finalScreen.colourRam[0], lightBlue); // CINT's colour
        QCOMPARE(result.finalScreen.colourRam[1], uint8_t(2)); // after the code for red
        QCOMPARE(hex(result.ram[0x0286]), hex(2));
        QCOMPARE(hex(result.ram[results + 1]), hex(0x00)); // X
        QVERIFY(!(result.ram[results + 3] & 0x04));        // I clear
    }

    // With nothing to print the screen output never runs, so nothing turns interrupts on: a menu whose
    // text is empty waits for a key that the keyboard scan never delivers unless it enables them itself.
    void printingNothingLeavesInterruptsOff()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().bytes({0x78}).print("\"QUOTED").storeRegisters(results).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(QString::fromStdString(result.finalScreen.line(0)).trimmed(), QString());
        QVERIFY(result.ram[results + 3] & 0x04);            // I still set
    }

    // STROUT and GETIN reach the KERNAL through the vectors in page 3, as an image that clears that
    // page after RESTOR finds out.
    void printingNeedsTheChroutVector()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().poke(0x0326, 0x00).print("A").stop();
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), QStringLiteral("STROUT prints through the CHROUT vector at $0326, which points to $F100 instead of the KERNAL"));
    }

    void getinGoesThroughItsVector()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().placeMarkingStop(0x0300, results);
        cartridge.poke(0x032A, 0x00).poke(0x032B, 0x03).jsr(0xFFE4).stop();
        const BootResult result = run(cartridge);
        QCOMPARE(text(result), QStringLiteral("JAM opcode $02 at $0305"));
        QCOMPARE(hex(result.ram[results]), hex(0x99));
    }

    void getinReturnsTheScriptedKey()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().print("MENU").waitForKey().storeRegisters(results).print("GONE").stop();
        BootOptions options;
        options.keys = {{5, 0x85}};
        const BootResult result = run(cartridge, options);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(hex(result.ram[results]), hex(0x85));
        QCOMPARE(hex(result.ram[results + 3] & 0x82), hex(0x80)); // N from the key, Z clear
        QVERIFY(result.firstKeyCycle >= 5 * 16421);
        QVERIFY(result.firstKeyCycle < 7 * 16421);
        QVERIFY(result.menuShown);
        QCOMPARE(QString::fromStdString(result.menuScreen.line(0)).trimmed(), QStringLiteral("MENU"));
        QCOMPARE(QString::fromStdString(result.finalScreen.line(0)).trimmed(), QStringLiteral("MENUGONE"));
    }

    void keysArriveOnlyWhileInterruptsAreEnabled()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().waitForKey().stop(); // the set-up leaves interrupts off
        BootOptions options;
        options.keys = {{1, 0x31}};
        options.cycleLimit = 2'000'000;
        const BootResult result = run(cartridge, options);
        QCOMPARE(result.end, BootEnd::CycleLimit);
        QCOMPARE(result.firstKeyCycle, uint64_t(0));
    }

    void waitingForAKeyEndsTheRun_data()
    {
        QTest::addColumn<std::vector<KeyPress>>("keys");
        QTest::newRow("no key pressed") << std::vector<KeyPress>{};
        QTest::newRow("only keys the program does not take") << std::vector<KeyPress>{{2, 0x58}, {4, 0x59}};
    }

    void waitingForAKeyEndsTheRun()
    {
        QFETCH(std::vector<KeyPress>, keys);
        TestCartridge cartridge;
        cartridge.kernalSetup().bytes({0x58}); // CLI
        const uint16_t loop = cartridge.here();
        cartridge.waitForKey().bytes({0xC9, 0x31, 0xD0, 0xF7}); // CMP #'1', BNE loop
        QVERIFY(cartridge.here() - loop == 9); // BNE's -9 ($F7) lands on the loop's JSR GETIN
        cartridge.stop();
        BootOptions options;
        options.keys = keys;
        const BootResult result = run(cartridge, options);
        QCOMPARE(result.end, BootEnd::WaitingForKey);
        QVERIFY(result.menuShown);
    }

    void reachingTheStatementLoopStartsTheProgram()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().poke(0x0801, 0x0B).poke(0x0802, 0x08).poke(0x0803, 0x0A).startBasic();
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::ProgramStarted);
        QCOMPARE(text(result), QStringLiteral("program started"));
        // The boot ends at the start; the program's own run after it is counted on top.
        QCOMPARE(result.cycles, result.startCycles + result.afterStart.cycles);
        QVERIFY(result.startCycles > 0);
        QCOMPARE(hex(result.ram[0x0801]), hex(0x0B));
        QCOMPARE(hex(result.ram[0x0803]), hex(0x0A));
    }

    void theInterruptFlagAtTheStatementLoopIsReported_data()
    {
        QTest::addColumn<int>("lastFlagInstruction");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("interrupts on before BASIC starts the program") << 0x58 << true;   // CLI
        QTest::newRow("interrupts still off from the set-up") << 0x78 << false;         // SEI
    }

    void theInterruptFlagAtTheStatementLoopIsReported()
    {
        QFETCH(int, lastFlagInstruction);
        QFETCH(bool, enabled);
        TestCartridge cartridge;
        cartridge.kernalSetup().jsr(0xA659).bytes({lastFlagInstruction}).jmp(0xA7AE);
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::ProgramStarted);
        QCOMPARE(result.interruptsEnabledAtStart, enabled);
    }

    void basicMustFindTheProgramAt0801_data()
    {
        QTest::addColumn<uint16_t>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("text pointer moved") << uint16_t(0x007A)
                                            << "BASIC's text pointer is $0000, so RUN would not start the program at $0801";
        QTest::newRow("byte in front of the program overwritten") << uint16_t(0x0800)
                                            << "the byte before the program, at $0800, is $FF instead of 0: BASIC would stop with an error";
    }

    void basicMustFindTheProgramAt0801()
    {
        QFETCH(uint16_t, address);
        QFETCH(QString, message);
        TestCartridge cartridge;
        cartridge.kernalSetup().jsr(0xA659).poke(address, address == 0x0800 ? 0xFF : 0x00);
        if (address == 0x007A)
            cartridge.poke(0x007B, 0x00);
        cartridge.jmp(0xA7AE);
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), message);
        QCOMPARE(hex(result.errorAddress), hex(0xA7AE));
    }

    void firstLineSysIsFollowedAsBasicRunsIt_data()
    {
        QTest::addColumn<QByteArray>("operand");
        QTest::addColumn<bool>("followed");
        QTest::newRow("SYS 49152") << QByteArray("49152") << true;
        QTest::newRow("spaces before and inside the number, as CHRGET skips them") << QByteArray("  49 152") << true;
        QTest::newRow("a second statement behind a colon") << QByteArray("49152:REM") << true;
        QTest::newRow("an expression in brackets is not followed") << QByteArray("(49152)") << false;
        QTest::newRow("a sum is not followed") << QByteArray("49151+1") << false;
        QTest::newRow("a number past 65535 is not followed") << QByteArray("115688") << false;
    }

    // BASIC's SYS calls the address with the registers from $030C-$030F; code that runs BASIC's RUN
    // set-up and its statement loop from there starts the BASIC program.
    void firstLineSysIsFollowedAsBasicRunsIt()
    {
        QFETCH(QByteArray, operand);
        QFETCH(bool, followed);
        const QByteArray statement = QByteArray(1, char(0x9E)) + operand;
        const uint16_t next = uint16_t(0x0801 + 4 + statement.size() + 1);
        std::vector<uint8_t> line = {uint8_t(next), uint8_t(next >> 8), 0, 0};
        line.insert(line.end(), statement.begin(), statement.end());
        line.insert(line.end(), {0, 0, 0});
        TestCartridge cartridge;
        cartridge.kernalSetup().pokeBytes(0x0801, line);
        cartridge.pokeBytes(0xC000, {0x20, 0x59, 0xA6, 0x4C, 0xAE, 0xA7}); // JSR $A659, JMP $A7AE
        cartridge.startBasic();
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::ProgramStarted);
        QCOMPARE(text(result), followed ? QStringLiteral("BASIC program started") : QStringLiteral("program started"));
        QCOMPARE(result.basicProgram.has_value(), followed);
        if (followed) {
            QVERIFY(result.basicProgram->cycles > result.startCycles);
            QCOMPARE(hex(result.basicProgram->programStart), hex(0x0801));
        }
    }

    void sysRunCyclesBoundTheSysProgram()
    {
        TestCartridge cartridge;
        // 10 SYS 2061, then JMP $080D: machine code that never hands anything to BASIC.
        cartridge.kernalSetup().pokeBytes(0x0801, {0x0B, 0x08, 0x0A, 0x00, 0x9E, '2', '0', '6', '1', 0, 0, 0, 0x4C, 0x0D, 0x08});
        cartridge.startBasic();
        BootOptions options;
        options.sysRunCycles = 100'000;
        const BootResult result = run(cartridge, options);
        QCOMPARE(result.end, BootEnd::ProgramStarted);
        QCOMPARE(text(result), QStringLiteral("program started"));
        QVERIFY(!result.basicProgram);
        QVERIFY(result.cycles >= result.startCycles + options.sysRunCycles);
        QVERIFY(result.cycles < result.startCycles + options.sysRunCycles + 100);
    }

    void linkprgRelinksTheLines_data()
    {
        QTest::addColumn<std::vector<uint8_t>>("program");
        QTest::addColumn<std::vector<uint16_t>>("links");
        QTest::newRow("two lines") << std::vector<uint8_t>{0x01, 0x01, 10, 0, 0x99, 'A', 0, // 10 PRINTA
                                                           0x01, 0x01, 20, 0, 0x80, 0,      // 20 END
                                                           0x00, 0x00}
                                   << std::vector<uint16_t>{0x0808, 0x080E, 0x0000};
        // The scan starts at a line's sixth byte (LDY #4, INY, LDA ($22),Y): a line with nothing behind
        // its number ends not at its fifth byte but at the next 0 byte, here line 20's number.
        QTest::newRow("a line with nothing behind its number") << std::vector<uint8_t>{0x06, 0x08, 10, 0, 0, // 10
                                                                                       0x01, 0x01, 20, 0, 0x80, 0,
                                                                                       0x00, 0x00}
                                                               << std::vector<uint16_t>{0x080A};
    }

    // LINKPRG ($A533), as LOAD calls it: every line's link becomes the address behind its 0 byte, up
    // to the link whose high byte is 0.
    void linkprgRelinksTheLines()
    {
        QFETCH(std::vector<uint8_t>, program);
        QFETCH(std::vector<uint16_t>, links);
        TestCartridge cartridge;
        cartridge.kernalSetup().pokeBytes(0x0801, program);
        cartridge.jsr(0xA533).stop();
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        uint16_t line = 0x0801;
        for (const uint16_t link : links) {
            QCOMPARE(hex(word(result, line)), hex(link));
            line = link;
        }
    }

    void linkprgIndexWrapsInALongLine_data()
    {
        QTest::addColumn<int>("textLength");
        QTest::addColumn<bool>("linked");
        // The 0 byte at offset 4 + textLength: LINKPRG's Y reaches it and steps past it while Y <= 255.
        QTest::newRow("0 byte 254 bytes behind the line's start") << 250 << true;
        QTest::newRow("0 byte 255 bytes behind the line's start") << 251 << false;
        QTest::newRow("a line of 300 bytes") << 296 << false;
    }

    void linkprgIndexWrapsInALongLine()
    {
        QFETCH(int, textLength);
        QFETCH(bool, linked);
        const uint16_t next = uint16_t(0x0801 + 4 + textLength + 1);
        std::vector<uint8_t> line = {uint8_t(next), uint8_t(next >> 8), 10, 0};
        line.insert(line.end(), std::size_t(textLength), uint8_t('A'));
        line.insert(line.end(), {0, 0, 0});
        TestCartridge cartridge;
        cartridge.kernalSetup().pokeBytes(0x0801, line);
        cartridge.jsr(0xA533).stop();
        const BootResult result = run(cartridge);
        if (linked) {
            verifyStoppedAt(result, cartridge);
            QCOMPARE(hex(word(result, 0x0801)), hex(next));
        } else {
            QCOMPARE(result.end, BootEnd::Error);
            QCOMPARE(text(result), QStringLiteral("LINKPRG's one-byte index wraps in the line at $0801, which is longer than 255 bytes"));
        }
    }

    // RUN's set-up ($A659): the text pointer in front of the program, READ back at the first DATA, and
    // CLR's stack reset, which keeps only the caller's return address.
    void runSetupEmptiesTheStackAsRun()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().bytes({0x48, 0x48, 0x48, 0x48}); // PHA x 4: something that RUN discards
        cartridge.jsr(0xA659).bytes({0xBA}).withWord(0x8E, results).stop(); // TSX, STX results
        const BootResult result = run(cartridge);
        verifyStoppedAt(result, cartridge);
        QCOMPARE(hex(result.ram[results]), hex(0xFA));
        QCOMPARE(hex(word(result, 0x007A)), hex(0x0800));
        QCOMPARE(hex(word(result, 0x0041)), hex(0x0800));
    }

    void romCodeWithoutStandInStopsTheRun_data()
    {
        QTest::addColumn<uint8_t>("port");
        QTest::addColumn<uint16_t>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("a KERNAL routine") << uint8_t(0x37) << uint16_t(0xE544) << "execution of KERNAL ROM at $E544";
        QTest::newRow("CHROUT") << uint8_t(0x37) << uint16_t(0xFFD2) << "execution of KERNAL ROM at $FFD2";
        QTest::newRow("a BASIC routine") << uint8_t(0x37) << uint16_t(0xB000) << "execution of BASIC ROM at $B000";
        QTest::newRow("the character ROM") << uint8_t(0x33) << uint16_t(0xD000) << "execution of character ROM at $D000";
        QTest::newRow("a stand-in's address with BASIC switched out runs the RAM there")
            << uint8_t(0x36) << uint16_t(0xA644) << "JAM opcode $02 at $A644";
    }

    void romCodeWithoutStandInStopsTheRun()
    {
        QFETCH(uint8_t, port);
        QFETCH(uint16_t, target);
        QFETCH(QString, message);
        TestCartridge cartridge;
        cartridge.kernalSetup().poke(0xA644, 0x02);
        cartridge.runInRam({0xA9, port, 0x85, 0x01, 0x20, uint8_t(target), uint8_t(target >> 8)}); // LDA #port, STA $01, JSR
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), message);
        QCOMPARE(hex(result.errorAddress), hex(target));
    }

    void jamOpcodeIsNamed()
    {
        TestCartridge cartridge;
        cartridge.bytes({0xEA, 0xF2, 0x00});
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), QStringLiteral("JAM opcode $F2 at $800A"));
        QCOMPARE(hex(result.errorAddress), hex(0x800A));
    }

    void brkCrashesTheBoot()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup();
        const uint16_t brk = cartridge.here();
        cartridge.bytes({0x00, 0x00});
        const BootResult result = run(cartridge);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), QStringLiteral("BRK at $%1").arg(QString::number(brk, 16).toUpper()));
    }

    // The timer interrupt goes wherever the vectors point at that moment.
    void interruptFollowsTheVectorsAsMapped_data()
    {
        QTest::addColumn<bool>("ramAtFFFE");
        QTest::newRow("KERNAL visible: through CINV at $0314") << false;
        QTest::newRow("RAM at $FFFE: the RAM vector") << true;
    }

    void interruptFollowsTheVectorsAsMapped()
    {
        QFETCH(bool, ramAtFFFE);
        TestCartridge cartridge;
        cartridge.kernalSetup().placeMarkingStop(0x0300, results);
        const uint16_t vector = ramAtFFFE ? 0xFFFE : 0x0314;
        cartridge.poke(vector, 0x00).poke(uint16_t(vector + 1), 0x03);
        const uint8_t port = ramAtFFFE ? 0x35 : 0x37;
        const uint16_t wait = TestCartridge::ramCode + 5;
        cartridge.runInRam({0xA9, port, 0x85, 0x01, 0x58, 0x4C, uint8_t(wait), uint8_t(wait >> 8)}); // LDA, STA $01, CLI, JMP *
        const BootResult result = run(cartridge);
        QCOMPARE(text(result), QStringLiteral("JAM opcode $02 at $0305"));
        QCOMPARE(hex(result.ram[results]), hex(0x99));
    }

    // RESTORE pulls the NMI line low once, and the 6510 takes the NMI whatever its I flag says, through
    // $FFFA/$FFFB as mapped at that moment. With the KERNAL mapped in, its entry at $FE43 goes on through
    // NMINV ($0318) to its handler at $FE47, which saves A, X and Y and looks for CBM80 at $8004 as the
    // CPU sees it then: a cartridge showing it gets control through its warm-start vector at $8002;
    // without it (and with RUN/STOP up) the interrupted code goes on as if nothing had happened. With
    // the KERNAL switched out the CPU jumps through whatever RAM holds at $FFFA. On the stand-ins and on
    // the test KERNAL alike, while a loop in RAM counts with A, X and Y in use.
    void restoreTakesTheNmiAsMapped_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::addColumn<uint8_t>("port");
        QTest::addColumn<NmiLeads>("leads");
        for (bool realRoms : {false, true}) {
            const char *machine = realRoms ? "test KERNAL" : "stand-ins";
            QTest::addRow("%s, $36, the cartridge's bank hidden: back into the loop", machine)
                << realRoms << uint8_t(0x36) << NmiLeads::BackIntoTheLoop;
            QTest::addRow("%s, $37, the cartridge's CBM80 showing: its warm-start vector", machine)
                << realRoms << uint8_t(0x37) << NmiLeads::ToTheCartridgesWarmStart;
            QTest::addRow("%s, $35, the KERNAL switched out: the RAM at $FFFA", machine)
                << realRoms << uint8_t(0x35) << NmiLeads::ThroughTheRamAtFFFA;
            QTest::addRow("%s, $34, all RAM: the RAM at $FFFA", machine)
                << realRoms << uint8_t(0x34) << NmiLeads::ThroughTheRamAtFFFA;
        }
    }

    void restoreTakesTheNmiAsMapped()
    {
        QFETCH(bool, realRoms);
        QFETCH(uint8_t, port);
        QFETCH(NmiLeads, leads);
        constexpr uint16_t ramNmiCode = 0x0360;
        TestCartridge cartridge;
        cartridge.kernalSetup()
            .poke(0xFFFA, uint8_t(ramNmiCode))
            .poke(0xFFFB, uint8_t(ramNmiCode >> 8)) // into the RAM under the KERNAL
            .placeMarkingStop(ramNmiCode, results + 4);
        // LDA #port, STA $01, LDA #$A5, LDY #$5A, LDX #20; 20 x 256 x INC $C000 (BNE, DEX, BNE); STA $C001,
        // STY $C002; stop.
        cartridge.runInRam({0xA9, port, 0x85, 0x01, 0xA9, 0xA5, 0xA0, 0x5A, 0xA2, 20, 0xEE, 0x00, 0xC0, 0xD0, 0xFB,
                            0xCA, 0xD0, 0xF8, 0x8D, 0x01, 0xC0, 0x8C, 0x02, 0xC0, 0x02});
        const uint16_t loopEnd = TestCartridge::ramCode + 24;
        const uint16_t warmStart = cartridge.here();
        cartridge.poke(results + 5, 0x99).stop();
        cartridge.image[2] = uint8_t(warmStart);
        cartridge.image[3] = uint8_t(warmStart >> 8);

        BootOptions options;
        if (realRoms)
            options.roms = testRoms();
        const BootResult unpressed = run(cartridge, options);
        QCOMPARE(text(unpressed), stoppedAt(loopEnd));
        options.restoreCycle = unpressed.cycles - 20000; // the loop takes about 46000 cycles
        const BootResult result = run(cartridge, options);
        switch (leads) {
        case NmiLeads::BackIntoTheLoop:
            QCOMPARE(text(result), stoppedAt(loopEnd));
            QVERIFY2(result.cycles > unpressed.cycles, "the KERNAL's NMI handler ran in between");
            QCOMPARE(hex(result.ram[results + 1]), hex(0xA5));
            QCOMPARE(hex(result.ram[results + 2]), hex(0x5A));
            break;
        case NmiLeads::ToTheCartridgesWarmStart:
            QCOMPARE(text(result), stoppedAt(uint16_t(warmStart + 5)));
            QCOMPARE(hex(result.ram[results + 5]), hex(0x99));
            break;
        case NmiLeads::ThroughTheRamAtFFFA:
            QCOMPARE(text(result), stoppedAt(uint16_t(ramNmiCode + 5)));
            QCOMPARE(hex(result.ram[results + 4]), hex(0x99));
            break;
        }
    }

    void cartridgeBankSwitching_data()
    {
        QTest::addColumn<CartridgeMode>("mode");
        QTest::addColumn<uint8_t>("value");
        QTest::addColumn<uint8_t>("seenAt8000");
        QTest::newRow("counting: any value steps to bank 1") << CartridgeMode::Counting << uint8_t(0x80) << uint8_t(0xB1);
        QTest::newRow("value-selected: 1 selects bank 1") << CartridgeMode::ValueSelected << uint8_t(0x01) << uint8_t(0xB1);
        QTest::newRow("value-selected: $80 switches the ROM off") << CartridgeMode::ValueSelected << uint8_t(0x80) << uint8_t(0x5E);
    }

    void cartridgeBankSwitching()
    {
        QFETCH(CartridgeMode, mode);
        QFETCH(uint8_t, value);
        QFETCH(uint8_t, seenAt8000);
        // LDA #value, STA $DE00, LDA $8000, STA $C000, stop.
        const std::vector<uint8_t> routine = {0xA9, value, 0x8D, 0x00, 0xDE, 0xAD, 0x00, 0x80, 0x8D, 0x00, 0xC0, 0x02};
        TestCartridge cartridge;
        cartridge.kernalSetup().poke(0x8000, 0x5E); // RAM under the cartridge
        cartridge.runInRam(routine);
        cartridge.image.resize(2 * 8192, 0xB1);
        BootOptions options;
        options.mode = mode;
        const BootResult result = run(cartridge, options);
        QCOMPARE(text(result), QStringLiteral("JAM opcode $02 at $034B"));
        QCOMPARE(hex(result.ram[results]), hex(seenAt8000));
        QCOMPARE(result.cartridgeWrites.size(), std::size_t(1));
        QCOMPARE(result.cartridgeWriteCount, uint64_t(1));
        QCOMPARE(hex(result.cartridgeWrites[0].address), hex(0xDE00));
        QCOMPARE(hex(result.cartridgeWrites[0].value), hex(value));
        QVERIFY(result.cartridgeWrites[0].cycle > 0 && result.cartridgeWrites[0].cycle < result.cycles);
    }

    // A program that keeps writing the bank register (a tight loop of STX $DE00) must not make the
    // run keep every write: the count is exact, the first writes are kept in order.
    void manyCartridgeWritesAreCountedAndTheFirstKept()
    {
        // $0340: LDY #8; LDX #0; STX $DE00; INX; BNE -6; DEY; BNE -11; stop: 8 x 256 writes of 0..255.
        const std::vector<uint8_t> routine = {0xA0, 0x08, 0xA2, 0x00, 0x8E, 0x00, 0xDE, 0xE8,
                                              0xD0, 0xFA, 0x88, 0xD0, 0xF5, 0x02};
        TestCartridge cartridge;
        cartridge.kernalSetup().runInRam(routine);
        cartridge.image.resize(2 * 8192, 0xB1);
        const BootResult result = run(cartridge);
        QCOMPARE(text(result), QStringLiteral("JAM opcode $02 at $034D"));
        QCOMPARE(result.cartridgeWriteCount, uint64_t(8 * 256));
        QCOMPARE(result.cartridgeWrites.size(), Cartridge::keptWrites);
        for (std::size_t i = 0; i < result.cartridgeWrites.size(); ++i) {
            QCOMPARE(hex(result.cartridgeWrites[i].address), hex(0xDE00));
            QCOMPARE(hex(result.cartridgeWrites[i].value), hex(i & 0xFF));
        }
        QVERIFY(result.cartridgeWrites.front().cycle < result.cartridgeWrites.back().cycle);
    }

    // Registers that ROM routines leave undefined change from seed to seed; a sound boot does not notice.
    void undefinedRegistersChangeButTheOutcomeDoesNot()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().jsr(0xE453).storeRegisters(results).poke(0x0801, 0x42).startBasic();
        std::set<std::vector<uint8_t>> registersSeen;
        for (uint32_t i = 0; i < 3; ++i) {
            BootOptions options;
            options.seed = testSeed() + i; // three seeds, the same three whenever the test's seed is repeated
            const BootResult result = boot(cartridge.image, options);
            QCOMPARE(result.end, BootEnd::ProgramStarted);
            QCOMPARE(hex(result.ram[0x0801]), hex(0x42));
            registersSeen.insert({result.ram.begin() + results, result.ram.begin() + results + 3});
        }
        QVERIFY(registersSeen.size() > 1);
    }

    void aSeedRepeatsARunExactly()
    {
        TestCartridge cartridge;
        cartridge.kernalSetup().stop();
        BootOptions options;
        options.seed = 77;
        QCOMPARE(boot(cartridge.image, options).ram, boot(cartridge.image, options).ram);
        options.seed = 0;
        const BootResult fresh = boot(cartridge.image, options);
        QVERIFY(fresh.seed != 0);
    }

    void imageMustHoldOneTo128Banks_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("129 banks") << 129 * 8192;
    }

    void imageMustHoldOneTo128Banks()
    {
        QFETCH(int, size);
        const BootResult result = boot(std::vector<uint8_t>(std::size_t(size), 0xFF));
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), QStringLiteral("a cartridge image holds 1 to 128 banks of 8192 bytes"));
    }

    // The Kelpa's counter drives every EPROM address line above the bank's 13: in a 1 MiB EPROM (Vardo
    // 2.16's 16 banks written 8 times) it counts over all 128 banks, so a 17th step reaches the second
    // copy, and the 128th comes back to bank 0.
    void theBankCounterCountsOverEveryBankOfTheEprom_data()
    {
        QTest::addColumn<int>("writes");
        QTest::addColumn<uint8_t>("seenAt8000");
        QTest::newRow("16 writes: bank 16, the second copy's first") << 16 << uint8_t(16);
        QTest::newRow("127 writes: bank 127, the last") << 127 << uint8_t(127);
        QTest::newRow("128 writes: bank 0 again") << 128 << uint8_t(0x09);
    }

    void theBankCounterCountsOverEveryBankOfTheEprom()
    {
        QFETCH(int, writes);
        QFETCH(uint8_t, seenAt8000);
        // LDX #writes; STA $DE00, DEX, BNE; LDA $8000, STA $C000, stop.
        TestCartridge cartridge;
        cartridge.kernalSetup();
        cartridge.runInRam({0xA2, uint8_t(writes), 0x8D, 0x00, 0xDE, 0xCA, 0xD0, 0xFA, 0xAD, 0x00, 0x80, 0x8D, 0x00, 0xC0, 0x02});
        cartridge.image.resize(128 * 8192, 0xFF);
        for (int bank = 1; bank < 128; ++bank)
            cartridge.image[std::size_t(bank) * 8192] = uint8_t(bank);
        const BootResult result = run(cartridge);
        QCOMPARE(text(result), stoppedAt(TestCartridge::ramCode + 14));
        QCOMPARE(hex(result.ram[results]), hex(seenAt8000));
    }

    // The clock stops at the cycle limit whatever step the limit falls in: an instruction, or a stand-in
    // for a ROM routine of many cycles (LINKPRG scanning BASIC lines, the KERNAL's NMI handler after
    // RESTORE). Each row's boot ends in a stop; every limit up to that boot's length ends it at the limit.
    void theClockNeverPassesTheCycleLimit_data()
    {
        QTest::addColumn<std::vector<uint8_t>>("image");
        QTest::addColumn<uint64_t>("restoreCycle");
        QTest::addColumn<int>("stepAddress");
        {
            TestCartridge cartridge;
            cartridge.bytes({0xA2, 0x40, 0xCA, 0xD0, 0xFD}).stop(); // LDX #$40; DEX, BNE
            QTest::newRow("a loop of instructions") << cartridge.image << uint64_t(0) << 0x800B;
        }
        {
            // Three BASIC lines of 150 bytes at $9000, seen through the cartridge; TXTTAB points there.
            TestCartridge cartridge;
            cartridge.poke(0x2B, 0x00).poke(0x2C, 0x90).jsr(0xA533).stop();
            cartridge.image.resize(0x1000, 0xEA);
            for (int line = 0; line < 3; ++line) {
                const uint16_t next = uint16_t(0x9000 + 150 * (line + 1));
                cartridge.bytes({next & 0xFF, next >> 8, 10 * (line + 1), 0});
                cartridge.image.insert(cartridge.image.end(), 145, 0x41);
                cartridge.bytes({0x00});
            }
            cartridge.bytes({0x00, 0x00});
            QTest::newRow("the LINKPRG stand-in, one routine of some 5000 cycles") << cartridge.image << uint64_t(0) << 0xA533;
        }
        {
            // NMINV to the KERNAL's handler, which finds CBM80 and enters the warm start, here a stop.
            TestCartridge cartridge;
            cartridge.poke(0x0318, 0x47).poke(0x0319, 0xFE);
            const uint16_t loop = cartridge.here();
            cartridge.jmp(loop);
            const uint16_t warmStart = cartridge.here();
            cartridge.stop();
            cartridge.image[2] = uint8_t(warmStart);
            cartridge.image[3] = uint8_t(warmStart >> 8);
            QTest::newRow("the KERNAL's NMI handler after RESTORE") << cartridge.image << uint64_t(300) << 0xFE47;
        }
    }

    void theClockNeverPassesTheCycleLimit()
    {
        QFETCH(std::vector<uint8_t>, image);
        QFETCH(uint64_t, restoreCycle);
        QFETCH(int, stepAddress);
        BootOptions options;
        options.seed = testSeed();
        options.restoreCycle = restoreCycle;
        const BootResult whole = boot(image, options);
        QVERIFY2(QString::fromStdString(whole.message).startsWith(QStringLiteral("JAM opcode $02")),
                 whole.message.c_str());
        bool fellInStep = false;
        for (uint64_t limit = 1; limit <= whole.cycles; ++limit) {
            options.cycleLimit = limit;
            const BootResult result = boot(image, options);
            if (result.end != BootEnd::CycleLimit || result.cycles != limit)
                QFAIL(qPrintable(QStringLiteral("limit %1: %2 after %3 cycles").arg(limit).arg(text(result)).arg(result.cycles)));
            fellInStep = fellInStep || result.errorAddress == stepAddress;
        }
        QVERIFY2(fellInStep, "no limit fell inside the step that the row is about");
    }

    void cycleLimitEndsARunThatNeverFinishes()
    {
        TestCartridge cartridge;
        cartridge.jmp(0x8009);
        BootOptions options;
        options.cycleLimit = 100'000;
        const BootResult result = run(cartridge, options);
        QCOMPARE(result.end, BootEnd::CycleLimit);
        QCOMPARE(text(result), QStringLiteral("cycle limit reached at $8009"));
        QVERIFY(result.cycles >= 100'000 && result.cycles < 100'010);
    }

    // Watching a boot from another thread changes nothing of it: the same seed gives the same run, and
    // the watch has seen all of its C64 time.
    void aWatchedBootRunsAsAnUnwatchedOne_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::newRow("the stand-ins") << false;
        QTest::newRow("the test ROMs") << true;
    }
    void aWatchedBootRunsAsAnUnwatchedOne()
    {
        QFETCH(bool, realRoms);
        TestCartridge cartridge;
        cartridge.kernalSetup().print("WATCHED").stop();
        BootOptions options;
        if (realRoms)
            options.roms = testRoms();
        const BootResult unwatched = run(cartridge, options);
        BootWatch watch;
        options.watch = &watch;
        const BootResult watched = run(cartridge, options);
        QVERIFY(!watched.stopped);
        QCOMPARE(watched.end, unwatched.end);
        QCOMPARE(text(watched), text(unwatched));
        QCOMPARE(watched.cycles, unwatched.cycles);
        QVERIFY(watched.ram == unwatched.ram);
        QCOMPARE(uint64_t(watch.cycles), watched.cycles);
    }

    void aStopEndsABootThatNeverEnds_data()
    {
        QTest::addColumn<bool>("realRoms");
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("the stand-ins, told before the boot") << false << true;
        QTest::newRow("the stand-ins, told during the boot") << false << false;
        QTest::newRow("the test ROMs, told before the boot") << true << true;
        QTest::newRow("the test ROMs, told during the boot") << true << false;
    }

    // A cartridge that loops for ever runs to the cycle limit, here minutes of C64 time; told to stop
    // (the window's dialog closed), it ends within a frame of C64 time of the moment it looks, and says
    // that it was stopped, not what the cartridge did.
    void aStopEndsABootThatNeverEnds()
    {
        QFETCH(bool, realRoms);
        QFETCH(bool, stopFirst);
        TestCartridge cartridge;
        cartridge.jmp(0x8009);
        BootOptions options;
        options.cycleLimit = 600 * palCyclesPerSecond;
        if (realRoms)
            options.roms = testRoms();
        BootWatch watch;
        watch.stop = stopFirst;
        options.watch = &watch;
        // Told from another thread once the boot has run a second of C64 time.
        std::thread stopper([&watch] {
            while (!watch.stop && watch.cycles < palCyclesPerSecond)
                std::this_thread::yield();
            watch.stop = true;
        });
        const BootResult result = run(cartridge, options);
        stopper.join();
        QVERIFY(result.stopped);
        QCOMPARE(result.end, BootEnd::Error);
        QCOMPARE(text(result), QStringLiteral("told to stop before the boot ended"));
        QVERIFY(result.cycles < options.cycleLimit);
        if (stopFirst)
            QVERIFY(result.cycles < 2 * Keyboard::frameCycles);
        else
            QVERIFY(result.cycles >= palCyclesPerSecond);
        QCOMPARE(uint64_t(watch.cycles), result.cycles);
    }
};

QTEST_GUILESS_MAIN(TestBoot)
#include "tst_boot.moc"
