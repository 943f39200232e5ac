// The boot check's result as values: for cartridges built here with the core's own layout and menu
// images, what each key started and what its bank holds, how each expected program landed at $0801,
// what each bank's key starts, and on the project's test ROMs what a program did after its start.

#include "../menuos/basictext.h"
#include "../menuos/cartridgefixture.h"
#include "../programs/testprograms.h"
#include "../sim/testroms.h"
#include "check/bootcheck.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <set>
#include <thread>

Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(KeyOutcome)
Q_DECLARE_METATYPE(ProgramOutcome)
Q_DECLARE_METATYPE(BankKeyOutcome)
Q_DECLARE_METATYPE(RunOutcome)
Q_DECLARE_METATYPE(VerdictWeight)
Q_DECLARE_METATYPE(kelpasim::CartridgeMode)
Q_DECLARE_METATYPE(MovedSumProgram)

namespace {

using BankKeyBytes = QMap<int, int>;   // bank -> key code, over the start keys 1 to 9, 0, A to F

constexpr quint32 seed = 1;
constexpr int none = -1;

MenuSettings withKeys(const BankKeyBytes &keys)
{
    MenuSettings settings;
    for (auto key = keys.cbegin(); key != keys.cend(); ++key)
        settings.keys[key.key()] = key.value();
    return settings;
}

QByteArray imageOf(const CartridgeFixture &fixture)
{
    return QByteArray(reinterpret_cast<const char *>(fixture.rom.data()), qsizetype(fixture.rom.size()));
}

// The check of the fixture's image, as `check` runs it on an image file: the programs at `expected`
// positions of the list are expected in their banks, and only `keys` are pressed (none: every bank's).
BootCheck checkOf(const CartridgeFixture &fixture, const QList<int> &expected, const QList<int> &keys = {})
{
    BootCheck check;
    check.image = imageOf(fixture);
    check.imageName = QStringLiteral("cart.bin");
    check.variant = fixture.variant;
    check.seed = seed;
    if (!keys.isEmpty())
        check.keys = keys;
    const QList<ExpectedProgram> programs = expectedPrograms(fixture.programs);
    for (int index : expected)
        check.expectations << programs[index];
    return check;
}

// Key 1 alone, bank 0's program expected, on the project's test ROMs or the stand-ins, each program run
// for 0.2 s after its start.
BootCheck keyOneCheck(const CartridgeFixture &fixture, bool realRoms)
{
    BootCheck check = checkOf(fixture, { 0 }, { 0x31 });
    if (realRoms)
        check.roms = testRoms();
    check.runCycles = kelpasim::palCyclesPerSecond / 5;
    return check;
}

const KeyResult &resultOfKey(const BootCheckResult &result, int code)
{
    const auto found = std::find_if(result.keys.cbegin(), result.keys.cend(),
                                    [&](const KeyResult &key) { return key.code == code; });
    Q_ASSERT(found != result.keys.cend());
    return *found;
}

std::optional<int> optionalBank(int bank)
{
    return bank == none ? std::nullopt : std::optional<int>(bank);
}

// A move start's program as the cartridge holds it: its bytes, moved to its load address and started at
// its entry.
QByteArray storedWithMove(const MovedSumProgram &sum, quint16 startAddress)
{
    return *withMoveStart(testProgram(sum.name), sum.loadAddress, startAddress);
}

// The check of bank 0's program as a moved one, expected as `expected` holds it.
BootCheck movedCheck(const CartridgeFixture &fixture, const MovedSumProgram &sum, const QByteArray &expected,
                     kelpasim::CartridgeMode mode, bool realRoms)
{
    const QList<int> keys = fixture.layout().hasMenu() ? QList<int>{ keyOfBank(fixture.settings, 0) } : QList<int>{};
    BootCheck check = checkOf(fixture, { 0 }, keys);
    check.expectations[0].data = expected;
    check.expectations[0].movedTo = sum.loadAddress;
    check.mode = mode;
    // The move of 30,700 bytes takes the mover over 430,000 cycles of the run.
    if (realRoms)
        check.roms = testRoms();
    check.runCycles = kelpasim::palCyclesPerSecond;
    return check;
}

// GAME1 behind the menu in bank 0, GAME2 of 9000 bytes over banks 1 and 2, GAME3 in bank 3; banks 4
// to 7 hold fill.
const QList<int> threePrograms = { 1000, 9000, 300 };

// A .PRG's bytes without the load address: the line "10 SYS 2061" and the machine code at 2061 ($080D)
// behind it; with another statement token, a line that the test BASIC cannot run.
QByteArray sysLine(const QByteArray &code, char statement = char(0x9E))
{
    QByteArray line("\x0B\x08\x0A\x00", 4);
    line += statement;
    line += QByteArray("2061\0\0\0", 7);
    return line + code;
}

} // namespace

class TestBootResult : public QObject
{
    Q_OBJECT

private slots:
    void eachKeyPressed_data();
    void eachKeyPressed();
    void eachExpectedProgram_data();
    void eachExpectedProgram();
    void aBasicStartHandsItsProgramToBasic();
    void eachBanksKey_data();
    void eachBanksKey();
    void totalsAndTheFirstFailure();
    void theSameSeedRepeatsTheRun();
    void aBankWithoutProgram_data();
    void aBankWithoutProgram();
    void runAfterTheStartOnTheTestRoms_data();
    void runAfterTheStartOnTheTestRoms();
    void outcomesAsAUserNamesThem_data();
    void outcomesAsAUserNamesThem();
    void theProgressIsToldUntilEveryBootIsDone();
    void copiesOfARepeatedImage_data();
    void copiesOfARepeatedImage();
    void aRepeatedImageIsBootedWhole_data();
    void aRepeatedImageIsBootedWhole();
    void aRelinkThatBreaksTheProgramIsReported_data();
    void aRelinkThatBreaksTheProgramIsReported();
    void aProgramReachingTheCartridgeWindow_data();
    void aProgramReachingTheCartridgeWindow();
    void theBasicStartsMemoryWhereABankShows_data();
    void theBasicStartsMemoryWhereABankShows();
    void aDecruncherOnUndocumentedOpcodesRuns_data();
    void aDecruncherOnUndocumentedOpcodesRuns();
    void framesOfTheMenuAndTheRun_data();
    void framesOfTheMenuAndTheRun();
    void aMovedProgramIsJudgedWhereItLoads_data();
    void aMovedProgramIsJudgedWhereItLoads();
    void aMoveStartThatMissesTheStartFails_data();
    void aMoveStartThatMissesTheStartFails();
};

void TestBootResult::eachKeyPressed_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<BankKeyBytes>("keys");
    QTest::addColumn<int>("code");
    QTest::addColumn<KeyOutcome>("outcome");
    QTest::addColumn<int>("bank");          // started, and chosen by the key bytes
    QTest::addColumn<int>("program");       // the program in that bank, or none
    QTest::addColumn<bool>("startsThere");
    QTest::addColumn<bool>("noProgram");

    // The menu copies the bank its key byte names from the bank's start (in bank 0 from behind the
    // menu image) to $0801, whatever lies there.
    QTest::newRow("key 1 starts GAME1, behind the menu in bank 0")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{} << 0x31 << KeyOutcome::BankStarted << 0 << 0 << true << false;
    QTest::newRow("key 4 starts GAME3 in bank 3, behind a program of two banks")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{} << 0x34 << KeyOutcome::BankStarted << 3 << 2 << true << false;
    QTest::newRow("key 3 starts bank 2, the middle of GAME2")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{} << 0x33 << KeyOutcome::BankStarted << 2 << 1 << false << false;
    QTest::newRow("key 5 starts bank 4, fill bytes only")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{} << 0x35 << KeyOutcome::BankStarted << 4 << none << false << true;
    // No key byte is 0x5A: the menu takes Z and waits for another key, so the check does not boot it.
    QTest::newRow("Z, a key that no bank has")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{} << 0x5A << KeyOutcome::NoBankHasKey << none << none << false
        << false;
    // The menu compares GETIN's code with its key bytes in the order they lie in the image: Vardo 2.8
    // in bank order, so bank 0 wins over bank 3.
    QTest::newRow("key 1 on banks 0 and 3: Vardo 2.8 finds bank 0 first")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{ { 3, 0x31 } } << 0x31 << KeyOutcome::BankStarted << 0 << 0
        << true << false;
    // Vardo 2.16 compares banks 2 to F before 0 and 1: bank A wins over bank 0 and starts its fill.
    QTest::newRow("key A on banks 0 and A: Vardo 2.16 finds bank A first")
        << OsVariant::Vardo216 << QList<int>{ 1000, 300 } << BankKeyBytes{ { 0, 0x41 } } << 0x41 << KeyOutcome::BankStarted
        << 10 << none << false << true;
}

void TestBootResult::eachKeyPressed()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<int>, lengths);
    QFETCH(BankKeyBytes, keys);
    QFETCH(int, code);
    QFETCH(KeyOutcome, outcome);
    QFETCH(int, bank);
    QFETCH(int, program);
    QFETCH(bool, startsThere);
    QFETCH(bool, noProgram);

    const CartridgeFixture fixture = buildCartridge(variant, lengths, withKeys(keys));
    QList<int> everyProgram(lengths.size());
    std::iota(everyProgram.begin(), everyProgram.end(), 0);
    const BootCheckResult result = runBootCheck(checkOf(fixture, everyProgram, { code }));
    QCOMPARE(result.menu.outcome, MenuOutcome::Shown);
    QCOMPARE(result.keys.size(), 1);
    const KeyResult &key = result.keys[0];
    QCOMPARE(key.code, std::optional<int>(code));
    QCOMPARE(key.outcome, outcome);
    QCOMPARE(key.weight, outcome == KeyOutcome::BankStarted ? VerdictWeight::Pass : VerdictWeight::Failure);
    QCOMPARE(key.chosenBank, optionalBank(bank));
    QCOMPARE(key.startedBank, optionalBank(bank));
    QCOMPARE(key.program ? key.program->index : none, program);
    if (key.program)
        QCOMPARE(key.program->startsThere, startsThere);
    QCOMPARE(key.noProgram, noProgram);
    // A program that starts in the bank lies at $0801 byte for byte: the copy takes it whole.
    QCOMPARE(bool(key.landing), program != none && startsThere);
    if (key.landing)
        QCOMPARE(key.landing->difference, std::nullopt);
}

void TestBootResult::eachExpectedProgram_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<BankKeyBytes>("keys");
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("changedByte");   // a byte of the expected file other than the cartridge holds
    QTest::addColumn<ProgramOutcome>("outcome");
    QTest::addColumn<int>("winner");
    QTest::addColumn<int>("startedBank");   // whose bytes the copy left at $0801

    QTest::newRow("GAME2 lands byte for byte")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{} << 1 << none << ProgramOutcome::Landed << none << 1;
    QTest::newRow("a file that differs from the cartridge's GAME3 at its byte 200")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{} << 2 << 200 << ProgramOutcome::Differs << none << 3;
    // GETIN returns 0 when no key is pressed, so a key byte 0x00 never matches.
    QTest::newRow("bank 1's key is 0x00")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{ { 1, 0x00 } } << 1 << none << ProgramOutcome::BankHasNoKey
        << none << none;
    QTest::newRow("bank 3's key 1 is bank 0's, which Vardo 2.8 finds first")
        << OsVariant::Vardo28 << threePrograms << BankKeyBytes{ { 3, 0x31 } } << 2 << none << ProgramOutcome::KeyOfEarlierBank
        << 0 << none;
    QTest::newRow("bank 0's key A is bank A's, which Vardo 2.16 finds first")
        << OsVariant::Vardo216 << QList<int>{ 1000, 300 } << BankKeyBytes{ { 0, 0x41 } } << 0 << none
        << ProgramOutcome::KeyOfEarlierBank << 10 << none;
    // The menu's copy ends at $FF00: 63231 bytes from $0801.
    QTest::newRow("a program of 64000 bytes, longer than the RAM from $0801")
        << OsVariant::Vardo216 << QList<int>{ 64000 } << BankKeyBytes{} << 0 << none << ProgramOutcome::TooLong << none << 0;
}

void TestBootResult::eachExpectedProgram()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<int>, lengths);
    QFETCH(BankKeyBytes, keys);
    QFETCH(int, program);
    QFETCH(int, changedByte);
    QFETCH(ProgramOutcome, outcome);
    QFETCH(int, winner);
    QFETCH(int, startedBank);

    const CartridgeFixture fixture = buildCartridge(variant, lengths, withKeys(keys));
    // The program's own key, which starts a bank even where it is another bank's as well.
    const int ownKey = withKeys(keys).keys[fixture.bankOfProgram(program)];
    BootCheck check = checkOf(fixture, { program }, { ownKey != 0 ? ownKey : 0x31 });
    QByteArray &expected = check.expectations[0].data;
    const char stored = changedByte == none ? 0 : expected[changedByte];
    if (changedByte != none)
        expected[changedByte] = char(stored ^ 0x5A);
    const BootCheckResult result = runBootCheck(check);

    QCOMPARE(result.programs.size(), 1);
    const ProgramResult &found = result.programs[0];
    QCOMPARE(found.bank, fixture.bankOfProgram(program));
    QCOMPARE(found.length, qsizetype(lengths[program]));
    QCOMPARE(found.outcome, outcome);
    QCOMPARE(found.weight, outcome == ProgramOutcome::Landed ? VerdictWeight::Pass : VerdictWeight::Failure);
    QCOMPARE(found.winner, optionalBank(winner));
    QCOMPARE(found.startedBank, optionalBank(startedBank));
    QCOMPARE(found.landing.fits, outcome != ProgramOutcome::TooLong);
    if (outcome == ProgramOutcome::Differs) {
        // RAM from $0801 holds the cartridge's bytes; the file has another one there.
        QCOMPARE(found.landing.difference, std::optional<qsizetype>(changedByte));
        QCOMPARE(found.landing.address(), BasicStart + changedByte);
        QCOMPARE(found.landing.found, int(quint8(stored)));
        QCOMPARE(found.landing.expected, int(quint8(stored ^ 0x5A)));
    }
    QCOMPARE(found.basicStart, std::nullopt);
    QCOMPARE(result.firstFailure,
             outcome == ProgramOutcome::Landed ? std::nullopt : std::optional(CheckLocation{ CheckPart::Program, 0 }));
}

// The BASIC start's SYS hands the program it carries to BASIC as LOAD and RUN leave it: the program
// itself at $0801 and the start of variables ($2D/$2E) right behind it.
void TestBootResult::aBasicStartHandsItsProgramToBasic()
{
    const QByteArray basic = basicText({ QByteArray(1, basictoken::Print) + "\"HELLO\"" });
    const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, { programBytes(0, 1000), *withBasicStart(basic) });
    BootCheck check = checkOf(fixture, { 1 }, { 0x32 });
    check.expectations[0].basicStartAdded = true;
    const BootCheckResult result = runBootCheck(check);

    const ProgramResult &program = result.programs[0];
    QCOMPARE(program.outcome, ProgramOutcome::Landed);
    QVERIFY(program.basicStart);
    QCOMPARE(program.basicStart->outcome, BasicStartOutcome::HandedOver);
    QCOMPARE(program.basicStart->weight, VerdictWeight::Pass);
    QCOMPARE(program.basicStart->variablesStart, int(BasicStart + basic.size()));
    QVERIFY(program.basicStart->cycles > result.keys[0].startCycles);
    QVERIFY(result.keys[0].basicStart);
    QCOMPARE(result.keys[0].basicStart->outcome, BasicStartOutcome::HandedOver);
    QCOMPARE(result.checks, 4);   // the menu, key 2, the program's landing and its BASIC start
    QVERIFY(result.passed());
}

void TestBootResult::eachBanksKey_data()
{
    QTest::addColumn<BankKeyBytes>("keys");
    QTest::addColumn<QList<int>>("expected");   // positions in the program list
    QTest::addColumn<int>("bank");
    QTest::addColumn<BankKeyOutcome>("outcome");
    QTest::addColumn<VerdictWeight>("weight");
    QTest::addColumn<int>("winner");
    QTest::addColumn<int>("program");

    const QList<int> all = { 0, 1, 2 };
    // BASIC cannot run the second half of a program: the boot passes, the key is a warning.
    QTest::newRow("key 3 starts the middle of the expected GAME2")
        << BankKeyBytes{} << all << 2 << BankKeyOutcome::StartsMiddleOfProgram << VerdictWeight::Warning << none << 1;
    QTest::newRow("key 5 starts a bank of fill bytes")
        << BankKeyBytes{} << all << 4 << BankKeyOutcome::StartsFillOnly << VerdictWeight::Note << none << none;
    QTest::newRow("key 4 starts GAME3, which is not expected")
        << BankKeyBytes{} << QList<int>{ 0 } << 3 << BankKeyOutcome::StartsNoExpectedProgram << VerdictWeight::Warning
        << none << none;
    QTest::newRow("without expectations, key 6 starts a bank of fill bytes")
        << BankKeyBytes{} << QList<int>{} << 5 << BankKeyOutcome::StartsFillOnly << VerdictWeight::Note << none << none;
    // Vardo 2.8 compares in bank order: bank 0's key 1 wins, bank 3's program can never start.
    QTest::newRow("without expectations, bank 3 holds GAME3 behind bank 0's equal key")
        << BankKeyBytes{ { 3, 0x31 } } << QList<int>{} << 3 << BankKeyOutcome::LosesToEarlierBank << VerdictWeight::Failure
        << 0 << none;
    QTest::newRow("without expectations, bank 5 holds fill behind bank 0's equal key")
        << BankKeyBytes{ { 5, 0x31 } } << QList<int>{} << 5 << BankKeyOutcome::LosesToEarlierBankFill << VerdictWeight::Note
        << 0 << none;
}

void TestBootResult::eachBanksKey()
{
    QFETCH(BankKeyBytes, keys);
    QFETCH(QList<int>, expected);
    QFETCH(int, bank);
    QFETCH(BankKeyOutcome, outcome);
    QFETCH(VerdictWeight, weight);
    QFETCH(int, winner);
    QFETCH(int, program);

    const CartridgeFixture fixture = buildCartridge(OsVariant::Vardo28, threePrograms, withKeys(keys));
    const BootCheckResult result = runBootCheck(checkOf(fixture, expected, { 0x31 }));
    const auto found = std::find_if(result.bankKeys.cbegin(), result.bankKeys.cend(),
                                    [&](const BankKeyResult &key) { return key.bank == bank; });
    QVERIFY(found != result.bankKeys.cend());
    QCOMPARE(found->code, withKeys(keys).keys[bank]);
    QCOMPARE(found->outcome, outcome);
    QCOMPARE(found->weight, weight);
    QCOMPARE(found->winner, optionalBank(winner));
    QCOMPARE(found->program ? *found->program : none, program);
    QCOMPARE(found->program ? result.programs[*found->program].bank : none, program == none ? none : 1);
}

// Notes and warnings are no checks. Bank 3's key 1 loses to bank 0's: every key passes, and the one
// failure is that bank's.
void TestBootResult::totalsAndTheFirstFailure()
{
    const CartridgeFixture fixture = buildCartridge(OsVariant::Vardo28, threePrograms, withKeys({ { 3, 0x31 } }));
    const BootCheckResult result = runBootCheck(checkOf(fixture, {}));
    QCOMPARE(result.imageName, QStringLiteral("cart.bin"));
    QCOMPARE(result.imageSize, qsizetype(8 * BankSize));
    QCOMPARE(result.cartridgeSize, qsizetype(8 * BankSize));
    QVERIFY(!result.imageCutShort);
    QCOMPARE(result.seed, seed);
    QVERIFY(!result.realRoms);
    QCOMPARE(result.banksWithoutKey, QList<int>());
    QList<int> pressed;
    for (const KeyResult &key : result.keys)
        pressed << *key.code;
    QCOMPARE(pressed, (QList<int>{ 0x31, 0x32, 0x33, 0x35, 0x36, 0x37, 0x38 }));   // bank 3's key once only
    QCOMPARE(result.checks, 1 + 7 + 1);
    QCOMPARE(result.failures, 1);
    QVERIFY(!result.passed());
    QVERIFY(result.firstFailure);
    QCOMPARE(result.firstFailure->part, CheckPart::BankKey);
    QCOMPARE(result.bankKeys[result.firstFailure->index].bank, 3);
    QCOMPARE(result.bankKeys[result.firstFailure->index].outcome, BankKeyOutcome::LosesToEarlierBank);
}

// What the C64 leaves undefined at power-on comes from the seed: the same seed, the same boots.
void TestBootResult::theSameSeedRepeatsTheRun()
{
    const CartridgeFixture fixture = buildCartridge(OsVariant::Vardo28, threePrograms);
    const BootCheckResult first = runBootCheck(checkOf(fixture, { 0, 1, 2 }));
    const BootCheckResult second = runBootCheck(checkOf(fixture, { 0, 1, 2 }));
    QCOMPARE(second.keys.size(), first.keys.size());
    for (int index = 0; index < first.keys.size(); ++index) {
        QCOMPARE(second.keys[index].code, first.keys[index].code);
        QCOMPARE(second.keys[index].startedBank, first.keys[index].startedBank);
        QCOMPARE(second.keys[index].startCycles, first.keys[index].startCycles);
        QCOMPARE(second.keys[index].keyToStartCycles, first.keys[index].keyToStartCycles);
    }
    QCOMPARE(second.checks, first.checks);
}

void TestBootResult::aBankWithoutProgram_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<QByteArray>>("programs");
    QTest::addColumn<bool>("everyProgram");   // the window's whole list, or an image file's check without expectations
    QTest::addColumn<bool>("noProgram");

    const QList<QByteArray> ffProgram = { programBytes(0, 1000), QByteArray(500, char(0xFF)) };
    // 500 bytes of $FF in bank 1 look like the $FF fill behind them.
    QTest::newRow("a program of $FF bytes, known from the window's list")
        << OsVariant::Vardo28 << ffProgram << true << false;
    QTest::newRow("the same bank to an image file's check: fill only")
        << OsVariant::Vardo28 << ffProgram << false << true;
    // Lumo copies bank 0 without a key: a bank 0 of fill is the cartridge's only start.
    QTest::newRow("Lumo's empty bank 0 in the window") << OsVariant::Lumo << QList<QByteArray>{} << true << true;
    QTest::newRow("Lumo's empty bank 0 to an image file's check") << OsVariant::Lumo << QList<QByteArray>{} << false << false;
}

// Whether the started bank holds no program decides whether what BASIC makes of its bytes fails.
void TestBootResult::aBankWithoutProgram()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<QByteArray>, programs);
    QFETCH(bool, everyProgram);
    QFETCH(bool, noProgram);

    const CartridgeFixture fixture = buildCartridgeOf(variant, programs);
    CartridgeContents contents{ imageOf(fixture), variant, {}, everyProgram };
    if (everyProgram)
        contents.programs = expectedPrograms(fixture.programs);
    const bool lumo = variant == OsVariant::Lumo;
    const std::optional<int> code = lumo ? std::nullopt : std::optional<int>(0x32);
    const KeyResult key = keyResult(startWithKey(contents.image, variant, kelpasim::CartridgeMode::Counting, code, seed),
                                    contents);
    QCOMPARE(key.outcome, KeyOutcome::BankStarted);
    QCOMPARE(key.startedBank, std::optional<int>(lumo ? 0 : 1));
    QCOMPARE(key.noProgram, noProgram);
    QCOMPARE(bool(key.program), everyProgram && !programs.isEmpty());
}

void TestBootResult::runAfterTheStartOnTheTestRoms_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<RunOutcome>("outcome");
    QTest::addColumn<VerdictWeight>("weight");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("basicError");

    QTest::newRow("a machine-code loop still runs") << 0x31 << RunOutcome::StillRunning << VerdictWeight::Pass << QString() << 0;
    // BASIC goes on behind the SYS that returns, at the end of the program: READY. without an error, as
    // after RUN (IERROR with X = $80), which passes.
    QTest::newRow("a program whose SYS returns ends")
        << 0x32 << RunOutcome::Ended << VerdictWeight::Pass << QString() << 0;
    // The test BASIC runs END, REM, GOTO, IF, SYS and assignments only: PRINT in line 10 is error 11,
    // printed with the line number.
    QTest::newRow("a line that BASIC cannot run is a syntax error")
        << 0x33 << RunOutcome::BasicError << VerdictWeight::Failure << "?SYNTAX  ERROR IN 10" << 11;
    // $FF bytes are a line of link $FFFF, number 65535 (BASIC's mark of direct mode: no " IN "), and
    // the token for pi, no statement; no program lies there, so this is a note.
    QTest::newRow("a bank of $FF fill is a syntax error, and a note")
        << 0x34 << RunOutcome::BasicError << VerdictWeight::Note << "?SYNTAX  ERROR" << 11;
}

// On the C64's own ROMs (here the project's test KERNAL and BASIC) each program runs on after its start.
void TestBootResult::runAfterTheStartOnTheTestRoms()
{
    QFETCH(int, code);
    QFETCH(RunOutcome, outcome);
    QFETCH(VerdictWeight, weight);
    QFETCH(QString, message);
    QFETCH(int, basicError);

    const CartridgeFixture fixture = buildCartridgeOf(
        OsVariant::Vardo28, { sysLine(QByteArray("\x4C\x0D\x08", 3)), sysLine(QByteArray("\x60", 1)), sysLine({}, char(0x99)) });
    BootCheck check = checkOf(fixture, {}, { code });
    check.roms = testRoms();
    check.runCycles = kelpasim::palCyclesPerSecond / 5;
    const BootCheckResult result = runBootCheck(check);
    QVERIFY(result.realRoms);
    QCOMPARE(result.menu.outcome, MenuOutcome::Shown);

    const KeyResult &key = resultOfKey(result, code);
    QCOMPARE(key.outcome, KeyOutcome::BankStarted);
    QVERIFY(key.realRoms);
    QVERIFY(key.runChecked());
    QCOMPARE(key.run.outcome, outcome);
    QCOMPARE(key.run.weight, weight);
    QCOMPARE(key.run.message, message);
    QCOMPARE(key.run.basicError, basicError);
    if (outcome == RunOutcome::StillRunning) {
        // The loop's JMP $080D is where the CPU is, in RAM, when the time is up.
        QVERIFY(key.run.cycles >= check.runCycles);
        QVERIFY(!key.run.waitingForKey);
        QCOMPARE(key.run.address, 0x080D);
        QCOMPARE(key.run.area, QStringLiteral("RAM"));
    } else {
        // The screen after the run shows what BASIC printed last: READY.
        bool ready = false;
        for (int row = 0; row < kelpasim::ScreenState::rows; ++row)
            ready = ready || key.finalScreen.line(row).starts_with("READY.");
        QVERIFY(ready);
    }
    const bool fails = weight == VerdictWeight::Failure;
    QCOMPARE(result.failures, fails ? 1 : 0);
    QCOMPARE(result.firstFailure, fails ? std::optional(CheckLocation{ CheckPart::RunAfterStart, 0 }) : std::nullopt);
}

void TestBootResult::outcomesAsAUserNamesThem_data()
{
    QTest::addColumn<bool>("realRoms");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<RunOutcome>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("errorLine");   // none: -1
    QTest::addColumn<QString>("area");    // where the CPU was at the end; empty: not asked

    using namespace basictoken;
    // 10 REM HELLO, 20 END: END ($A831) goes to READY. as the end of the program does, through IERROR
    // ($0300) with X = $80, no error; a program that is done passes.
    const QByteArray ends = basicText({ QByteArray(1, Rem) + "HELLO", QByteArray(1, End) });
    // 10 REM HELLO and nothing behind it: NEWSTT ($A7AE) finds a link with a high byte of 0 and ends the
    // program as END does.
    const QByteArray runsOff = basicText({ QByteArray(1, Rem) + "HELLO" });
    // 10 REM, 20 GOTO 30: no line 30, so GOTO ($A8A0) stops with error 17 in line 20 (CURLIN), which BASIC
    // prints with its message from the table at $A328: two blanks before ERROR, then " IN " and the line.
    const QByteArray error = basicText({ QByteArray(1, Rem), QByteArray(1, Goto) + "30" });
    // 10 GOTO 10 runs for ever, in BASIC's statement loop.
    const QByteArray loops = basicText({ QByteArray(1, Goto) + "10" });
    // 10 SYS 2061 with an RTS at 2061: SYS's routine returns (through $E147) to the statement loop, which
    // finds the end of the program behind the SYS.
    const QByteArray returns = sysLine(QByteArray("\x60", 1));
    // An opcode that stops the 6510, and a BRK, which the KERNAL's BRK handler ($FE66) answers with BASIC's
    // warm start: the program crashed at $080D.
    const QByteArray jams = sysLine(QByteArray("\x02", 1));
    const QByteArray breaks = sysLine(QByteArray("\x00\x00", 2));
    // LDX #14, JMP $A437: machine code that raises BASIC's error ILLEGAL QUANTITY itself, as utilities do,
    // in the line of its SYS.
    const QByteArray callsError = sysLine(QByteArray("\xA2\x0E\x4C\x37\xA4", 5));
    const QByteArray movedReturn = *withMoveStart(QByteArray("\x60", 1), 0xC000, 0xC000);
    for (const bool realRoms : { false, true }) {
        const QByteArray machine = realRoms ? "test ROMs: " : "stand-ins: ";
        QTest::newRow(machine + "a program that ENDs has ended")
            << realRoms << ends << RunOutcome::Ended << QString() << -1 << QString();
        QTest::newRow(machine + "a program that runs off its last line has ended")
            << realRoms << runsOff << RunOutcome::Ended << QString() << -1 << QString();
        QTest::newRow(machine + "a GOTO to no line is a BASIC error in its line")
            << realRoms << error << RunOutcome::BasicError << "?UNDEF'D STATEMENT  ERROR IN 20" << 20 << QString();
        QTest::newRow(machine + "machine code that calls BASIC's error routine is a BASIC error")
            << realRoms << callsError << RunOutcome::BasicError << "?ILLEGAL QUANTITY  ERROR IN 10" << 10 << QString();
        QTest::newRow(machine + "a BASIC loop still runs")
            << realRoms << loops << RunOutcome::StillRunning << QString() << -1 << "BASIC ROM";
        QTest::newRow(machine + "machine code that returns to BASIC has ended")
            << realRoms << returns << RunOutcome::Ended << QString() << -1 << QString();
        // The move start leaves BASIC as NEW does, its text pointer at the 0 byte in front of the text: the
        // RTS of a program it moved to $C000 goes back through SYS into the statement loop, which reads the
        // end of a line and of the program, and prints READY., as after SYS 49152 typed in.
        QTest::newRow(machine + "machine code moved to $C000 that returns to BASIC has ended")
            << realRoms << movedReturn << RunOutcome::Ended << QString() << -1 << QString();
        QTest::newRow(machine + "an opcode that stops the 6510 is a crash")
            << realRoms << jams << RunOutcome::Crashed << "JAM opcode $02 at $080D" << -1 << "RAM";
        QTest::newRow(machine + "a BRK is a crash")
            << realRoms << breaks << RunOutcome::Crashed << "BRK at $080D" << -1 << "RAM";
    }
}

// What a program does after its start, told as a C64 user names it, on the stand-ins and on the project's
// own test ROMs alike: still running and ended pass, a BASIC error and a crash fail the check.
void TestBootResult::outcomesAsAUserNamesThem()
{
    QFETCH(bool, realRoms);
    QFETCH(QByteArray, program);
    QFETCH(RunOutcome, outcome);
    QFETCH(QString, message);
    QFETCH(int, errorLine);
    QFETCH(QString, area);

    const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, { program });
    const BootCheck check = keyOneCheck(fixture, realRoms);
    const BootCheckResult result = runBootCheck(check);

    const KeyResult &key = result.keys[0];
    QCOMPARE(key.outcome, KeyOutcome::BankStarted);
    QVERIFY(key.runChecked());
    QCOMPARE(key.run.outcome, outcome);
    QCOMPARE(key.run.message, message);
    QCOMPARE(key.run.basicErrorLine, errorLine < 0 ? std::nullopt : std::optional<int>(errorLine));
    if (!area.isEmpty())
        QCOMPARE(key.run.area, area);
    const bool fails = outcome == RunOutcome::BasicError || outcome == RunOutcome::Crashed;
    QCOMPARE(key.run.weight, fails ? VerdictWeight::Failure : VerdictWeight::Pass);
    QCOMPARE(result.passed(), !fails);
    QCOMPARE(result.firstFailure, fails ? std::optional(CheckLocation{ CheckPart::RunAfterStart, 0 }) : std::nullopt);
    if (outcome == RunOutcome::StillRunning) {
        QVERIFY(key.run.cycles >= check.runCycles);
    } else {
        QVERIFY(key.run.cycles < check.runCycles);
        if (outcome == RunOutcome::Crashed)
            QCOMPARE(key.run.address, 0x080D);
        // What BASIC printed last, as on the C64's screen: the error line, READY.
        std::string shown;
        for (int row = 0; row < kelpasim::ScreenState::rows; ++row)
            shown += key.run.screen.line(row) + '\n';
        if (outcome != RunOutcome::Crashed)
            QVERIFY2(shown.find("READY.") != std::string::npos, shown.c_str());
        if (!message.isEmpty() && outcome == RunOutcome::BasicError)
            QVERIFY2(shown.find(message.toStdString()) != std::string::npos, shown.c_str());
    }
}

// A long --run-time keeps each boot going for minutes: the check tells how far it has come, from a thread
// of its own, one call at a time, and last with every boot done and all their C64 time. Watching the
// boots changes none of them.
void TestBootResult::theProgressIsToldUntilEveryBootIsDone()
{
    const CartridgeFixture fixture = buildCartridge(OsVariant::Vardo28, threePrograms);
    BootCheck check = checkOf(fixture, { 0, 1, 2 });
    QList<BootCheckProgress> told;
    std::set<std::thread::id> callers;
    std::atomic<int> callsAtOnce = 0;
    bool overlapped = false;
    check.progress = [&](const BootCheckProgress &progress) {
        overlapped = overlapped || ++callsAtOnce > 1;
        told << progress;
        callers.insert(std::this_thread::get_id());
        --callsAtOnce;
    };
    const BootCheckResult result = runBootCheck(check);
    QVERIFY(!overlapped);
    QCOMPARE(callers.size(), std::size_t(1));
    QVERIFY(!callers.contains(std::this_thread::get_id()));
    QVERIFY(!told.isEmpty());
    for (qsizetype n = 1; n < told.size(); ++n) {
        QVERIFY(told[n].bootsDone >= told[n - 1].bootsDone);
        QVERIFY(told[n].cycles >= told[n - 1].cycles);
        QVERIFY(told[n].bootsDone <= told[n].boots);
    }
    // The boot without a key, then one for each of the eight keys.
    QCOMPARE(result.keys.size(), 8);
    QCOMPARE(told.last().boots, 1 + 8);
    QCOMPARE(told.last().bootsDone, 1 + 8);
    quint64 cycles = result.menu.ending.cycles;
    for (const KeyResult &key : result.keys)
        cycles += key.ending.cycles;
    QCOMPARE(told.last().cycles, cycles);

    const BootCheckResult unwatched = runBootCheck(checkOf(fixture, { 0, 1, 2 }));
    QCOMPARE(result.checks, unwatched.checks);
    QCOMPARE(result.failures, unwatched.failures);
    for (int index = 0; index < result.keys.size(); ++index) {
        QCOMPARE(result.keys[index].outcome, unwatched.keys[index].outcome);
        QCOMPARE(result.keys[index].ending.cycles, unwatched.keys[index].ending.cycles);
        QCOMPARE(result.keys[index].keyToStartCycles, unwatched.keys[index].keyToStartCycles);
    }
}

// The image that the tool writes `copies` times back to back (1, 2, 4 or 8) for the fixture.
QByteArray repeatedImageOf(const CartridgeFixture &fixture, int copies)
{
    return repeatedImage(imageOf(fixture), int(std::log2(copies)));
}

void TestBootResult::copiesOfARepeatedImage_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<QList<int>>("programs");
    QTest::addColumn<int>("written");      // copies back to back
    QTest::addColumn<bool>("expected");    // the first program is expected in bank 0
    QTest::addColumn<int>("copies");       // what the check finds
    QTest::addColumn<int>("copySize");

    QTest::newRow("Vardo 2.16, eight copies: 1 MiB") << OsVariant::Vardo216 << QList<int>{ 1000 } << 8 << false << 8 << 131072;
    QTest::newRow("Vardo 2.8, once") << OsVariant::Vardo28 << QList<int>{ 1000 } << 1 << false << 1 << 65536;
    QTest::newRow("Vardo 2.8, two copies") << OsVariant::Vardo28 << QList<int>{ 1000, 9000 } << 2 << false << 2 << 65536;
    // Lumo's one program may run on past its bank: its copy ends with the bank of its last byte.
    QTest::newRow("Lumo, a program over 3 banks, twice, expected")
        << OsVariant::Lumo << QList<int>{ 20000 } << 2 << true << 2 << 24576;
    QTest::newRow("Lumo, a program over 2 banks, once, expected: not two copies of a bank")
        << OsVariant::Lumo << QList<int>{ 10000 } << 1 << true << 1 << 16384;
    QTest::newRow("Lumo, a program over 2 banks, once: its banks differ, so one copy")
        << OsVariant::Lumo << QList<int>{ 10000 } << 1 << false << 1 << 16384;
    QTest::newRow("Lumo, a program of one bank, four copies found alike")
        << OsVariant::Lumo << QList<int>{ 3000 } << 4 << false << 4 << 8192;
}

void TestBootResult::copiesOfARepeatedImage()
{
    QFETCH(OsVariant, variant);
    QFETCH(QList<int>, programs);
    QFETCH(int, written);
    QFETCH(bool, expected);
    QFETCH(int, copies);
    QFETCH(int, copySize);
    const CartridgeFixture fixture = buildCartridge(variant, programs);
    const QByteArray image = repeatedImageOf(fixture, written);
    const QList<ExpectedProgram> expectations = expected ? expectedPrograms(fixture.programs).first(1) : QList<ExpectedProgram>();
    const ImageCopies found = imageCopies(image, fixture.layout(), expectations);
    QCOMPARE(found.count, copies);
    QCOMPARE(found.size, qsizetype(copySize));
    QCOMPARE(found.later.size(), copies - 1);
    for (int index = 0; index < found.later.size(); ++index) {
        QCOMPARE(found.later[index].number, index + 2);
        QCOMPARE(found.later[index].offset, qsizetype(index + 1) * copySize);
        QCOMPARE(found.later[index].weight, VerdictWeight::Pass);
    }
}

void TestBootResult::aRepeatedImageIsBootedWhole_data()
{
    QTest::addColumn<int>("changedOffset");   // a byte of a later copy changed; -1: none
    QTest::addColumn<int>("failures");
    QTest::newRow("eight copies alike") << -1 << 0;
    QTest::newRow("the third copy differs") << 262200 << 1;
}

// An eight-fold Vardo 2.16 image, 1 MiB on a 27C080, is what the C64 sees whole: the Kelpa's counter
// counts over all 128 banks, and the copy from bank F's program on runs into the second copy's banks.
// The check boots it once and compares each later copy with the first.
void TestBootResult::aRepeatedImageIsBootedWhole()
{
    QFETCH(int, changedOffset);
    QFETCH(int, failures);
    QList<int> lengths(16, 500);
    lengths[15] = 6000;
    const CartridgeFixture fixture = buildCartridge(OsVariant::Vardo216, lengths);
    BootCheck check = checkOf(fixture, { 15 }, { 0x46 });
    check.image = repeatedImageOf(fixture, 8);
    if (changedOffset >= 0)
        check.image[changedOffset] = char(~check.image[changedOffset]);
    const BootCheckResult result = runBootCheck(check);

    QCOMPARE(result.copyCount, 8);
    QCOMPARE(result.copySize, 131072);
    QCOMPARE(result.menu.outcome, MenuOutcome::Shown);
    QCOMPARE(result.keys[0].outcome, KeyOutcome::BankStarted);
    QCOMPARE(result.keys[0].startedBank, std::optional<int>(15));
    QCOMPARE(result.programs[0].outcome, ProgramOutcome::Landed);
    QCOMPARE(result.failures, failures);
    if (failures) {
        const CopyResult &third = result.copies[1];
        QCOMPARE(third.number, 3);
        QCOMPARE(third.offset, 262144);
        QCOMPARE(third.difference, std::optional<qsizetype>(changedOffset));
        QCOMPARE(third.weight, VerdictWeight::Failure);
        QCOMPARE(result.firstFailure, std::optional(CheckLocation{ CheckPart::Copy, 1 }));
    }
}

void TestBootResult::aRelinkThatBreaksTheProgramIsReported_data()
{
    QTest::addColumn<bool>("realRoms");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<RunOutcome>("run");
    QTest::addColumn<QString>("runMessage");          // its start
    QTest::addColumn<QString>("basicStartReason");    // its start

    using namespace basictoken;
    const QByteArray longLine = numberedBasicText({ { 10, QByteArray(1, Print) + "\"HI\"" }, { 120, printLineOfLength(300) },
                                                    { 130, QByteArray(1, Goto) + "10" } });
    // The relink takes line 30's number for the empty line 20's end and goes on inside line 30; line 40
    // brings it back to a 0 where a link's high byte is read, inside the program: it returns.
    const QByteArray emptyLine = basicText({ QByteArray(1, Print) + "\"HI\"", QByteArray(), QByteArray(1, Goto) + "10",
                                             QByteArray(1, End) });
    // Moved down to $0801 by the start, line 10 takes 10 bytes: line 120, or the empty line 20, lies at $080B.
    QTest::newRow("stand-ins, a line of 300 bytes")
        << false << longLine << RunOutcome::RelinkFailed
        << "LINKPRG's one-byte index wraps in the line at $080B, which is longer than 255 bytes"
        << "LINKPRG's one-byte index wraps in the line at $080B";
    QTest::newRow("stand-ins, an empty line")
        << false << emptyLine << RunOutcome::RelinkFailed
        << "LINKPRG takes the next 0 byte for the end of the empty line at $080B, so its link leads to $0814"
        << "LINKPRG takes the next 0 byte for the end of the empty line at $080B";
    // On the ROMs the relink loops: the program never reaches RUN, though the CPU still runs when the time
    // is up.
    QTest::newRow("test ROMs, a line of 300 bytes")
        << true << longLine << RunOutcome::RelinkFailed << "LINKPRG at $A533 had not returned when the run ended"
        << "LINKPRG at $A533 had not returned when the run ended";
    // There the relink returns with the empty line linked into the next; what RUN then meets is BASIC's own
    // error (the test BASIC has no PRINT), and the lines at $0801 are not the program's.
    QTest::newRow("test ROMs, an empty line")
        << true << emptyLine << RunOutcome::BasicError << "?SYNTAX  ERROR IN 10" << "line 20 is empty: ";
}

// A BASIC start calls BASIC's relink as LOAD does; a line that the relink cannot link breaks the program,
// which the check says with the simulator's reason (or the line), never blaming the start.
void TestBootResult::aRelinkThatBreaksTheProgramIsReported()
{
    QFETCH(bool, realRoms);
    QFETCH(QByteArray, program);
    QFETCH(RunOutcome, run);
    QFETCH(QString, runMessage);
    QFETCH(QString, basicStartReason);
    const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, { *withBasicStart(program) });
    BootCheck check = keyOneCheck(fixture, realRoms);
    check.expectations[0].basicStartAdded = true;
    const BootCheckResult result = runBootCheck(check);

    const KeyResult &key = result.keys[0];
    QCOMPARE(key.outcome, KeyOutcome::BankStarted);
    QVERIFY(key.runChecked());
    QCOMPARE(key.run.outcome, run);
    QCOMPARE(key.run.weight, VerdictWeight::Failure);
    QVERIFY2(key.run.message.startsWith(runMessage), qPrintable(key.run.message));
    const ProgramResult &landed = result.programs[0];
    QCOMPARE(landed.outcome, ProgramOutcome::Landed);
    QVERIFY(landed.basicStart);
    QCOMPARE(landed.basicStart->outcome, BasicStartOutcome::RelinkFailed);
    QCOMPARE(landed.basicStart->weight, VerdictWeight::Failure);
    QVERIFY2(relinkFailureText(*landed.basicStart).startsWith(basicStartReason),
             qPrintable(relinkFailureText(*landed.basicStart)));
    QCOMPARE(result.failures, 2);
}

void TestBootResult::aProgramReachingTheCartridgeWindow_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<kelpasim::CartridgeMode>("mode");
    QTest::addColumn<int>("shown");   // the bank at $8000-$9FFF once the program runs; none: RAM

    const auto kelpa = kelpasim::CartridgeMode::Counting;
    const auto magicDesk = kelpasim::CartridgeMode::ValueSelected;
    // The Kelpa's counter has no "off": after the copy's 7 steps past bank 0 and Vardo 2.8's last write to
    // $DE00 it shows bank 0 of its 8 banks again.
    QTest::newRow("Vardo 2.8, Kelpa") << OsVariant::Vardo28 << kelpa << 0;
    // Vardo 2.8 and Lumo end with $80 written to $DE00: a Magic Desk switches its ROM off.
    QTest::newRow("Vardo 2.8, Magic Desk") << OsVariant::Vardo28 << magicDesk << none;
    QTest::newRow("Lumo, Magic Desk") << OsVariant::Lumo << magicDesk << none;
    // Vardo 2.16 writes its $80 to $DF00, which both ignore: bank 7, where the copy ended, shows.
    QTest::newRow("Vardo 2.16, Kelpa") << OsVariant::Vardo216 << kelpa << 7;
    QTest::newRow("Vardo 2.16, Magic Desk") << OsVariant::Vardo216 << magicDesk << 7;
}

// 36,000 bytes at $0801 run to $94A0. Where a bank shows at $8000 after the start, RAM holds the program's
// bytes there but the CPU reads the bank: the check names the hidden bytes, and on the C64 (here the
// project's test ROMs) the program's sum of its own bytes comes out wrong.
void TestBootResult::aProgramReachingTheCartridgeWindow()
{
    QFETCH(OsVariant, variant);
    QFETCH(kelpasim::CartridgeMode, mode);
    QFETCH(int, shown);

    const QByteArray program = selfSumProgram();
    QCOMPARE(program.size(), SelfSumLength);
    const CartridgeFixture fixture = buildCartridgeOf(variant, { program });
    BootCheck check = checkOf(fixture, { 0 });
    check.mode = mode;
    const BootCheckResult result = runBootCheck(check);
    const ProgramResult &found = result.programs[0];
    QCOMPARE(found.outcome, shown == none ? ProgramOutcome::Landed : ProgramOutcome::Hidden);
    QCOMPARE(found.weight, shown == none ? VerdictWeight::Pass : VerdictWeight::Failure);
    QVERIFY(!found.landing.difference);   // RAM holds every byte as laid out
    QCOMPARE(bool(found.landing.hidden), shown != none);
    if (found.landing.hidden) {
        QCOMPARE(found.landing.hidden->first, 0x8000);
        QCOMPARE(found.landing.hidden->last, BasicStart + SelfSumLength - 1);
        QCOMPARE(found.landing.hidden->bank, shown);
    }

    const std::optional<int> key = fixture.layout().hasMenu() ? std::optional<int>(keyOfBank(fixture.settings, 0))
                                                              : std::nullopt;
    const KeyStart start = startWithKey(imageOf(fixture), variant, mode, key, seed,
                                        C64RomRun{ testRoms(), 2 * kelpasim::palCyclesPerSecond });
    QCOMPARE(start.startedBank, std::optional<int>(0));
    const std::optional<uint32_t> sum = sumFound(start.boot.ram);
    QVERIFY(sum);
    QCOMPARE(*sum == byteSum(program), shown == none);
}

void TestBootResult::theBasicStartsMemoryWhereABankShows_data()
{
    QTest::addColumn<kelpasim::CartridgeMode>("mode");
    QTest::addColumn<int>("memoryTop");
    // The BASIC start writes $8000 and reads it back with the cartridge as the boot left it: where a bank
    // shows there, it puts BASIC's top of memory at $8000, so that BASIC's strings never lie under the
    // bank, and PRINT FRE(0) gives 8 KB less than after LOAD and RUN.
    QTest::newRow("Kelpa: a bank shows") << kelpasim::CartridgeMode::Counting << 0x8000;
    QTest::newRow("Magic Desk: Vardo 2.8 switched the ROM off") << kelpasim::CartridgeMode::ValueSelected << 0xA000;
}

void TestBootResult::theBasicStartsMemoryWhereABankShows()
{
    QFETCH(kelpasim::CartridgeMode, mode);
    QFETCH(int, memoryTop);

    const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, { *withBasicStart(oneLineBasicProgram()) });
    QList<ExpectedProgram> expected = expectedPrograms(fixture.programs);
    expected[0].basicStartAdded = true;
    BootCheck check = checkOf(fixture, {});
    check.expectations = expected;
    check.mode = mode;
    const BootCheckResult result = runBootCheck(check);
    const std::optional<BasicStartResult> &start = result.programs[0].basicStart;
    QVERIFY(start);
    QCOMPARE(start->outcome, BasicStartOutcome::HandedOver);
    QCOMPARE(start->memoryTop, memoryTop);
    QCOMPARE(basicMemoryShort(*start), memoryTop == 0x8000);
    const QList<CheckLocation> verdicts = verdictsInOrder(result);
    const bool noted = verdicts.contains(CheckLocation{ CheckPart::BasicMemory, 0 });
    QCOMPARE(noted, memoryTop == 0x8000);
    if (noted)
        QCOMPARE(result.weightAt(CheckLocation{ CheckPart::BasicMemory, 0 }), VerdictWeight::Note);
}

void TestBootResult::aDecruncherOnUndocumentedOpcodesRuns_data()
{
    QTest::addColumn<bool>("realRoms");
    QTest::newRow("stand-ins") << false;
    QTest::newRow("test ROMs") << true;
}

// Packed programs start with a decruncher, and crunchers write theirs with the 6510's undocumented opcodes
// (LAX, SAX, DCP, ISC, ANC, ARR, SBX): the C64 runs them, so the check sees the program run on, in its own
// loop in RAM, where it unpacked its data as the C64 does.
void TestBootResult::aDecruncherOnUndocumentedOpcodesRuns()
{
    QFETCH(bool, realRoms);

    const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, { decrunchProgram() });
    const BootCheck check = keyOneCheck(fixture, realRoms);
    const BootCheckResult result = runBootCheck(check);
    const KeyResult &key = result.keys[0];
    QCOMPARE(key.outcome, KeyOutcome::BankStarted);
    QVERIFY(key.runChecked());
    QCOMPARE(key.run.outcome, RunOutcome::StillRunning);
    QCOMPARE(key.run.message, QString());
    QCOMPARE(key.run.area, QStringLiteral("RAM"));
    QVERIFY(result.passed());

    if (realRoms) {
        const KeyStart start = startWithKey(imageOf(fixture), OsVariant::Vardo28, kelpasim::CartridgeMode::Counting,
                                            keyOfBank(fixture.settings, 0), seed,
                                            C64RomRun{ testRoms(), kelpasim::palCyclesPerSecond / 5 });
        QCOMPARE(start.startedBank, std::optional<int>(0));
        const std::optional<QByteArray> unpacked = unpackedFound(start.boot.ram);
        QVERIFY(unpacked);
        QCOMPARE(unpacked->toHex(' '), decrunchedBytes().toHex(' '));
    }
}

QTEST_GUILESS_MAIN(TestBootResult)
#include "tst_bootresult.moc"

void TestBootResult::framesOfTheMenuAndTheRun_data()
{
    QTest::addColumn<bool>("realRoms");
    QTest::newRow("stand-ins") << false;
    QTest::newRow("test ROMs") << true;
}

// The pictures the check keeps for the Test boot dialog: the menu's, in the menu's border and background
// colours, and the program's at the end of its run: tests/programs/vicmcbitmap.s sets a brown border (9)
// around a multicolour bitmap whose first pixels are bits 00 in $D021's dark grey (11).
void TestBootResult::framesOfTheMenuAndTheRun()
{
    QFETCH(bool, realRoms);
    MenuSettings settings;
    settings.borderColour = 5;
    settings.backgroundColour = 2;
    const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, { testProgram("vicmcbitmap") }, settings);
    BootCheck check = keyOneCheck(fixture, realRoms);
    const BootCheckResult result = runBootCheck(check);
    QCOMPARE(result.menu.outcome, MenuOutcome::Shown);
    QVERIFY(result.menu.menuFrame);
    constexpr int lastRowLine = kelpasim::VicFrame::windowTop + kelpasim::VicFrame::windowHeight - 1;
    QCOMPARE(int(result.menu.menuFrame->at(0, 0)), 5);
    QCOMPARE(int(result.menu.menuFrame->at(kelpasim::VicFrame::windowLeft + 8, lastRowLine)), 2);

    const KeyResult &key = resultOfKey(result, 0x31);
    QCOMPARE(key.outcome, KeyOutcome::BankStarted);
    QCOMPARE(key.run.outcome, RunOutcome::StillRunning);
    QCOMPARE(int(key.run.frame.at(0, 0)), 9);
    QCOMPARE(int(key.run.frame.at(kelpasim::VicFrame::windowLeft, kelpasim::VicFrame::windowTop)), 11);
}

void TestBootResult::aMovedProgramIsJudgedWhereItLoads_data()
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<kelpasim::CartridgeMode>("mode");
    QTest::addColumn<bool>("realRoms");
    QTest::addColumn<MovedSumProgram>("sum");
    QTest::addColumn<int>("shown");   // the bank at $8000-$9FFF once the program runs; none: RAM

    const auto kelpa = kelpasim::CartridgeMode::Counting;
    const auto magicDesk = kelpasim::CartridgeMode::ValueSelected;
    const MovedSumProgram c000 = movedSumPrograms[0];
    const MovedSumProgram at1000 = movedSumPrograms[1];
    for (const bool realRoms : { false, true }) {
        const QByteArray machine = realRoms ? "test ROMs: " : "stand-ins: ";
        QTest::newRow(machine + "$C000, far above its copy at $0883")
            << OsVariant::Vardo28 << kelpa << realRoms << c000 << none;
        // Lumo has no menu: it copies its bank 0 and starts it without a key.
        QTest::newRow(machine + "$C000, Lumo on the Kelpa") << OsVariant::Lumo << kelpa << realRoms << c000 << none;
        QTest::newRow(machine + "$1000, started at $1003") << OsVariant::Vardo28 << kelpa << realRoms << at1000 << none;
        // After Vardo 2.8's copy and its last write to $DE00 the Kelpa's counter shows bank 0 again; on a
        // Magic Desk that write of $80 switched the ROM off. Vardo 2.16's last write goes to $DF00, which
        // the Kelpa ignores: the bank that its copy read last, bank 7, still shows.
        QTest::newRow(machine + "$7000-$8FFF, Vardo 2.8 on the Kelpa")
            << OsVariant::Vardo28 << kelpa << realRoms << movedSumIntoCartridgeWindow << 0;
        QTest::newRow(machine + "$7000-$8FFF, Vardo 2.8 on a Magic Desk")
            << OsVariant::Vardo28 << magicDesk << realRoms << movedSumIntoCartridgeWindow << none;
        QTest::newRow(machine + "$7000-$8FFF, Vardo 2.16 on the Kelpa")
            << OsVariant::Vardo216 << kelpa << realRoms << movedSumIntoCartridgeWindow << 7;
        // Its copy at $0801 runs to $816E, but the move reads that copy with RAM at $8000-$9FFF, and
        // the program itself ends at $7FEB.
        QTest::newRow(machine + "$0800-$7FEB, its copy into $8000, Vardo 2.8 on the Kelpa")
            << OsVariant::Vardo28 << kelpa << realRoms << movedSumBelowCartridgeWindow << none;
    }
}

// A program stored with the move start is copied to $0801 and lies where it belongs only once the start
// moved it and jumped to its start address: the check judges its bytes there and then, as the CPU reads
// them, and names those that a bank showing at $8000 hides. The program's own sum of its bytes where it
// loads (on the project's test ROMs) comes out right exactly where the check finds it landed.
void TestBootResult::aMovedProgramIsJudgedWhereItLoads()
{
    QFETCH(OsVariant, variant);
    QFETCH(kelpasim::CartridgeMode, mode);
    QFETCH(bool, realRoms);
    QFETCH(MovedSumProgram, sum);
    QFETCH(int, shown);

    const QByteArray program = testProgram(sum.name);
    QCOMPARE(program.size(), sum.length);
    const QByteArray stored = storedWithMove(sum, sum.entry);
    const CartridgeFixture fixture = buildCartridgeOf(variant, { stored });
    const BootCheckResult result = runBootCheck(movedCheck(fixture, sum, stored, mode, realRoms));

    const ProgramResult &found = result.programs[0];
    QCOMPARE(found.outcome, shown == none ? ProgramOutcome::Landed : ProgramOutcome::Hidden);
    QCOMPARE(found.weight, shown == none ? VerdictWeight::Pass : VerdictWeight::Failure);
    QCOMPARE(found.startedBank, std::optional<int>(0));
    QCOMPARE(found.landing.loadAddress, int(sum.loadAddress));
    QCOMPARE(found.landing.length, qsizetype(sum.length));
    QCOMPARE(found.landing.difference, std::nullopt);
    QVERIFY(found.landing.move);
    QCOMPARE(found.landing.move->startAddress, int(sum.entry));
    QCOMPARE(found.landing.move->reached, std::optional<int>(sum.entry));
    QCOMPARE(bool(found.landing.hidden), shown != none);
    if (found.landing.hidden) {
        QCOMPARE(found.landing.hidden->first, 0x8000);
        QCOMPARE(found.landing.hidden->last, sum.loadAddress + sum.length - 1);
        QCOMPARE(found.landing.hidden->bank, shown);
    }
    // The key's own result, which the Test boot dialog shows, judges it the same way.
    const std::optional<int> code = fixture.layout().hasMenu() ? std::optional<int>(keyOfBank(fixture.settings, 0))
                                                               : std::nullopt;
    QCOMPARE(result.keys.size(), 1);
    const KeyResult &key = result.keys[0];
    QCOMPARE(key.code, code);
    QVERIFY(key.landing);
    QCOMPARE(key.landing->loadAddress, int(sum.loadAddress));
    QCOMPARE(key.landing->hidden.has_value(), shown != none);

    // Adding up 30,700 bytes takes the program over two seconds.
    const KeyStart start = startWithKey(imageOf(fixture), variant, mode, code, seed,
                                        C64RomRun{ testRoms(), 4 * kelpasim::palCyclesPerSecond });
    QVERIFY(start.moveStart);
    const std::optional<uint32_t> own = sumFound(start.boot.ram);
    QVERIFY(own);
    QCOMPARE(*own == byteSum(program), shown == none);
    // The program starts only after the move: the mover takes at least 14 cycles for each byte.
    const quint64 keyToStatementLoop = start.boot.startCycles - start.boot.firstKeyCycle;
    QVERIFY2(start.keyToStartCycles() >= keyToStatementLoop + 14 * quint64(sum.length),
             qPrintable(QStringLiteral("%1 cycles from the key, %2 to the statement loop")
                            .arg(start.keyToStartCycles())
                            .arg(keyToStatementLoop)));
}

void TestBootResult::aMoveStartThatMissesTheStartFails_data()
{
    QTest::addColumn<QByteArray>("inImage");         // bank 0's program as the cartridge holds it
    QTest::addColumn<bool>("realRoms");
    QTest::addColumn<quint64>("runCycles");
    QTest::addColumn<ProgramOutcome>("outcome");
    QTest::addColumn<int>("reached");                // where the move start's jump went; none: it never jumped

    const MovedSumProgram c000 = movedSumPrograms[0];
    const quint64 fifth = kelpasim::palCyclesPerSecond / 5;
    // The file expects its start at $C000; the image's move start was given $C003.
    QTest::newRow("the image's start jumps to $C003")
        << storedWithMove(c000, 0xC003) << false << fifth << ProgramOutcome::MoveStartMissed << 0xC003;
    // Moving 4,000 bytes takes the mover 14 cycles a byte, 56,000 cycles: a run of 2,000 ends before it.
    QTest::newRow("the run ends before the move is done")
        << storedWithMove(c000, 0xC000) << true << quint64(2000) << ProgramOutcome::MoveStartMissed << none;
    // Without a move start the image holds the program's own bytes at $0801, where the file has the
    // start line's.
    QTest::newRow("the image holds the program without the move start")
        << testProgram(c000.name) << false << fifth << ProgramOutcome::Differs << none;
}

// The expected program is stored with the move start to $C000 and started there.
void TestBootResult::aMoveStartThatMissesTheStartFails()
{
    QFETCH(QByteArray, inImage);
    QFETCH(bool, realRoms);
    QFETCH(quint64, runCycles);
    QFETCH(ProgramOutcome, outcome);
    QFETCH(int, reached);

    const MovedSumProgram &sum = movedSumPrograms[0];
    const CartridgeFixture fixture = buildCartridgeOf(OsVariant::Vardo28, { inImage });
    BootCheck check = movedCheck(fixture, sum, storedWithMove(sum, sum.entry), kelpasim::CartridgeMode::Counting, realRoms);
    check.runCycles = runCycles;
    const BootCheckResult result = runBootCheck(check);

    const ProgramResult &found = result.programs[0];
    QCOMPARE(found.outcome, outcome);
    QCOMPARE(found.weight, VerdictWeight::Failure);
    QCOMPARE(result.firstFailure, std::optional(CheckLocation{ CheckPart::Program, 0 }));
    QVERIFY(found.landing.move);
    QCOMPARE(found.landing.move->startAddress, int(sum.entry));
    QCOMPARE(found.landing.move->reached, optionalBank(reached));
    if (outcome == ProgramOutcome::Differs) {
        // The stored copy at $0801, the first byte of its start line's link.
        QCOMPARE(found.landing.loadAddress, int(BasicStart));
        QCOMPARE(found.landing.address(), int(BasicStart));
        QCOMPARE(found.landing.expected, int(quint8(storedWithMove(sum, sum.entry)[0])));
    }
}
