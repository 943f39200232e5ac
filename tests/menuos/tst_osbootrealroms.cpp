// The menu OS images booted on the real-ROM machine (with the project's test KERNAL and BASIC, which
// keep the C64's entry points): the KERNAL's reset finds CBM80 at $8004, the menu prints through BASIC's
// STROUT and CHROUT into screen memory, the key goes down on the keyboard matrix, the KERNAL's timer
// interrupt scans it and GETIN hands it to the menu, and the chosen bank's program is at $0801 when
// BASIC's statement loop ($A7AE) starts it.

#include "bootrows.h"
#include "cartridgefixture.h"
#include "variantname.h"

#include "../sim/testroms.h"
#include "../testseed.h"

#include <QTest>

using namespace kelpasim;

Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(kelpasim::CartridgeMode)
Q_DECLARE_METATYPE(MenuSettings)

namespace {

BootResult bootOnTestRoms(const CartridgeFixture &fixture, CartridgeMode mode, std::vector<KeyPress> keys)
{
    BootOptions options;
    options.mode = mode;
    options.keys = std::move(keys);
    options.seed = testSeed();
    options.roms = testRoms();
    options.runCycles = 0; // the program's bytes at its start are the point here
    return boot(fixture.rom, options);
}

// The user-chosen keys with a code that a key gives in place of $FF, which none does: on the matrix a
// key must exist for it.
MenuSettings userChosenMatrixKeys()
{
    MenuSettings settings = userChosenKeys();
    settings.keys[15] = 0xC1; // shift-A
    return settings;
}

} // namespace

class TestOsBootRealRoms : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void keyStartsTheProgramOfItsBank_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<CartridgeMode>("mode");
        QTest::addColumn<MenuSettings>("settings");
        QTest::addColumn<int>("program");
        for (OsVariant variant : menuVariants) {
            for (CartridgeMode mode : bothModes) {
                for (const auto &[keys, settings] : {std::pair{"start keys", MenuSettings{}},
                                                     std::pair{"user-chosen keys", userChosenMatrixKeys()}}) {
                    for (int program = 0; program < osImageLayout(variant).bankCount; ++program)
                        QTest::addRow("%s, %s, %s: bank %X", variantName(variant),
                                      mode == CartridgeMode::Counting ? "counting" : "value-selected", keys, program)
                            << variant << mode << settings << program;
                }
            }
        }
    }

    void keyStartsTheProgramOfItsBank()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(MenuSettings, settings);
        QFETCH(int, program);
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant), settings);
        const BootResult result =
            bootOnTestRoms(fixture, mode, {pressed(keyOfBank(settings, fixture.bankOfProgram(program)))});
        QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());
        const QByteArray &expected = fixture.programs[program].data;
        const std::vector<uint8_t> &ram = ramAtStart(result);
        QVERIFY(QByteArray(reinterpret_cast<const char *>(ram.data()) + BasicStart, expected.size()) == expected);
    }

    void lumoStartsItsProgramWithoutAKey()
    {
        const CartridgeFixture fixture = buildCartridge(OsVariant::Lumo, {restOfBank0(OsVariant::Lumo)});
        const BootResult result = bootOnTestRoms(fixture, CartridgeMode::Counting, {});
        QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());
        const std::vector<uint8_t> &ram = ramAtStart(result);
        const QByteArray &expected = fixture.programs[0].data;
        QVERIFY(QByteArray(reinterpret_cast<const char *>(ram.data()) + BasicStart, expected.size()) == expected);
    }

    // The menu text in screen memory at $0400 with the colours of the settings, when the menu first
    // calls GETIN.
    void menuShowsTheConfiguredScreen()
    {
        MenuSettings settings;
        settings.text = QStringLiteral("PRESS 1 FOR THE GAME");
        settings.borderColour = 2;
        settings.backgroundColour = 0;
        settings.textColour = 1;
        const CartridgeFixture fixture = buildCartridge(OsVariant::Vardo28, {100}, settings);
        const BootResult result = bootOnTestRoms(fixture, CartridgeMode::Counting, {});
        QCOMPARE(result.end, BootEnd::WaitingForKey);
        QVERIFY(result.menuShown);
        QCOMPARE(QString::fromStdString(result.menuScreen.line(0)).trimmed(), settings.text);
        QCOMPARE(int(result.menuScreen.border), 2);
        QCOMPARE(int(result.menuScreen.background), 0);
        QCOMPARE(int(result.menuScreen.colourRam[0]), 1);
    }
};

QTEST_GUILESS_MAIN(TestOsBootRealRoms)
#include "tst_osbootrealroms.moc"
