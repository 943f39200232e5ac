// The menu OS images booted on the simulated C64, in cartridges built by the core: the program of the
// chosen bank at $0801 when BASIC starts it, the menu as configured, keys that choose nothing ignored.

#include "../testseed.h"
#include "bootrows.h"
#include "cartridgefixture.h"
#include "variantname.h"

#include "core/cartridge/bankafterstart.h"
#include "core/cartridge/cartridgefindings.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelpasim;

Q_DECLARE_METATYPE(OsVariant)
Q_DECLARE_METATYPE(kelpasim::CartridgeMode)
Q_DECLARE_METATYPE(MenuSettings)

namespace {

BootResult bootCartridge(const CartridgeFixture &fixture, CartridgeMode mode, std::vector<KeyPress> keys,
                         uint32_t seed = testSeed())
{
    BootOptions options;
    options.mode = mode;
    options.keys = std::move(keys);
    options.seed = seed;
    return boot(fixture.rom, options);
}

const char *modeName(CartridgeMode mode)
{
    return mode == CartridgeMode::Counting ? "counting cartridge" : "value-selected cartridge";
}

constexpr OsVariant allVariants[] = {OsVariant::Lumo, OsVariant::Vardo28, OsVariant::Vardo216};

// Programs longer than a bank: the first one behind the menu longer than the rest of bank 0, then
// programs over two and three banks, and whole banks exactly.
QList<int> programsAcrossBanks(OsVariant variant)
{
    QList<int> lengths = {restOfBank0(variant) + 1000, BankSize + 1, 2 * BankSize + 77, BankSize};
    if (variant == OsVariant::Vardo216)
        lengths += {3 * BankSize, 5, 2 * BankSize, 10, BankSize};
    return lengths;
}

// A program as long as the RAM that every boot fills, $0801 up to the end of page $FE.
constexpr int fillsRam = MenuCopyLength;

MenuSettings withText(QString text, int border = 0, int background = 8, int textColour = 7)
{
    MenuSettings settings;
    settings.text = std::move(text);
    settings.borderColour = border;
    settings.backgroundColour = background;
    settings.textColour = textColour;
    return settings;
}

MenuSettings withKey(int bank, int key, MenuSettings settings = {})
{
    settings.keys[bank] = key;
    return settings;
}

// The menu text as the C64's screen shows it: 40 columns, a carriage return starting a new row.
QStringList rows(const QString &shown)
{
    QStringList result;
    for (const QString &line : shown.split(u'\n')) {
        QString rest = line;
        do {
            result << rest.left(ScreenState::columns).leftJustified(ScreenState::columns, u' ');
            rest = rest.mid(ScreenState::columns);
        } while (!rest.isEmpty());
    }
    while (result.size() < ScreenState::rows)
        result << QString(ScreenState::columns, u' ');
    return result;
}

QStringList screenRows(const ScreenState &screen)
{
    QStringList result;
    for (int row = 0; row < ScreenState::rows; ++row)
        result << QString::fromStdString(screen.line(row));
    return result;
}

// "L1.\nL2.\n...": `count` lines of `width` characters, numbered from `first` and filled with dots.
QString numberedLines(int count, int width, int first = 1)
{
    QStringList lines;
    for (int line = first; line < first + count; ++line)
        lines << QStringLiteral("L%1").arg(line).leftJustified(width, u'.');
    return lines.join(u'\n');
}

// Menu texts that scroll the screen, with the row that the C64 then shows at the top and the rows that
// scrolled off it. The spaces that fill the text area behind the text are printed too, so both depend on
// the variant's room: 181 characters in Vardo 2.8, 255 in Vardo 2.16.
struct ScrollingText {
    const char *name;
    QString text;
    QString topRow;
    int lostRows;
};

QList<ScrollingText> scrollingTexts(OsVariant variant)
{
    const bool v28 = variant == OsVariant::Vardo28;
    const QChar home(0x13), clear(0x93), cursorDown(0x11), cursorRight(0x1D);
    return {
        // Line 26 starts on a scrolled screen, and the fill behind it runs over further rows.
        { "26 short lines", numberedLines(26, 3), v28 ? u"L4."_qs : u"L5."_qs, v28 ? 3 : 4 },
        // $E8EA scrolls again while the top row is the second of a logical line: the first line of 45
        // characters leaves the screen as a whole, two rows at once.
        { "a first line of two rows and 23 short lines",
          QString(45, u'X') + u'\n' + numberedLines(22, 3, 2) + u"\nEND"_qs, v28 ? u"L2."_qs : u"L3."_qs,
          v28 ? 2 : 3 },
        // Home is the top left corner of the screen as it stands after the scroll.
        { "26 short lines, home and a title", numberedLines(26, 3) + home + u"TOP"_qs, u"TOP"_qs, 1 },
        // What scrolled before a clear screen is gone; the rest starts on an empty screen.
        { "30 short lines, clear screen and a title", numberedLines(30, 3) + clear + u"MENU"_qs, u"MENU"_qs, 0 },
        // $E6CD: the 40th character on the bottom row takes the row below into its line, scrolling at once.
        { "24 short lines and a line of 40 characters", numberedLines(24, 3) + u'\n' + QString(40, u'Y'),
          v28 ? u"L3."_qs : u"L4."_qs, v28 ? 2 : 3 },
        // $E792: cursor-right past column 39 goes to the next row as a line of its own, so a RETURN from
        // the first row stops there, and the first row leaves the screen alone.
        { "cursor-right past column 39, home and 24 short lines",
          QString(39, u'-') + cursorRight + u'B' + home + u'\n' + numberedLines(24, 3),
          v28 ? u"L1."_qs : u"L3."_qs, v28 ? 1 : 3 },
        // $E6DE: a line growing into the first row of a two-row line below splits that line, so RETURN
        // stops at its second row; then the grown line leaves the screen whole.
        { "a line growing into the first row of a two-row line",
          u'\n' + QString(45, u'B') + home + QString(41, u'A') + u'\n' + numberedLines(23, 3),
          v28 ? QString(40, u'A') : u"L1.BB"_qs, v28 ? 0 : 2 },
        // $E7AD: cursor-down keeps scrolling at the bottom row without printing.
        { "a first line and 25 cursor-down codes", u"L1\n"_qs + QString(25, cursorDown) + u'X', QString(),
          v28 ? 5 : 7 },
    };
}

// The rows that the scroll warning says are lost, 0 without one.
int rowsLostByTheWarning(const Findings &findings)
{
    static const QRegularExpression lost(QStringLiteral("its first (\\d+) rows are lost"));
    for (const Finding &finding : findings) {
        if (finding.kind == FindingKind::TextScrolls)
            return lost.match(finding.sentence).captured(1).toInt();
    }
    return 0;
}

// The bytes of colour RAM that the menu colours.
int colouredBytes(OsVariant variant) { return osImageLayout(variant).colourRamPages * 256; }

void verifyStarted(const BootResult &result)
{
    QVERIFY2(result.end == BootEnd::ProgramStarted, result.message.c_str());
}

void verifyProgramAtBasicStart(const BootResult &result, const CartridgeFixture &fixture, int program)
{
    const QByteArray &expected = fixture.programs[program].data;
    const QByteArray loaded = ramAt(result, BasicStart, int(expected.size()));
    if (loaded != expected) {
        int first = 0;
        while (loaded[first] == expected[first])
            ++first;
        QFAIL(qPrintable(QStringLiteral("byte %1 of the program ($%2) is $%3 instead of $%4")
                             .arg(first)
                             .arg(BasicStart + first, 4, 16, QLatin1Char('0'))
                             .arg(quint8(loaded[first]), 2, 16, QLatin1Char('0'))
                             .arg(quint8(expected[first]), 2, 16, QLatin1Char('0'))));
    }
}

// Rows of variant, cartridge mode and a bank to start: the first and the last bank of each variant.
template <std::size_t count>
void addFirstAndLastBankRows(const OsVariant (&variants)[count])
{
    QTest::addColumn<OsVariant>("variant");
    QTest::addColumn<CartridgeMode>("mode");
    QTest::addColumn<int>("bank");
    for (OsVariant variant : variants) {
        const int lastBank = osImageLayout(variant).bankCount - 1;
        for (CartridgeMode mode : bothModes)
            for (int bank = 0; bank <= lastBank; bank += std::max(lastBank, 1))
                QTest::addRow("%s, %s, bank %X", variantName(variant), modeName(mode), bank) << variant << mode << bank;
    }
}

} // namespace

class TestOsBoot : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { reportSeedOfFailure(); }

    void keyStartsTheProgramOfItsBank_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<CartridgeMode>("mode");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<MenuSettings>("settings");
        QTest::addColumn<int>("program");

        for (OsVariant variant : menuVariants) {
            for (CartridgeMode mode : bothModes) {
                for (const auto &[keys, settings] : {std::pair{"start keys", MenuSettings{}},
                                                     std::pair{"user-chosen keys", userChosenKeys()}}) {
                    const QList<int> lengths = oneProgramPerBank(variant);
                    for (int program = 0; program < lengths.size(); ++program)
                        QTest::addRow("%s, %s, %s: program of %d bytes in bank %X", variantName(variant),
                                      modeName(mode), keys, lengths[program], program)
                            << variant << mode << lengths << settings << program;
                }
                const QList<int> lengths = programsAcrossBanks(variant);
                for (int program = 0; program < lengths.size(); ++program)
                    QTest::addRow("%s, %s, programs across banks: program %d of %d bytes", variantName(variant),
                                  modeName(mode), program + 1, lengths[program])
                        << variant << mode << lengths << MenuSettings{} << program;
                QTest::addRow("%s, %s: first program filling RAM up to $FEFF", variantName(variant), modeName(mode))
                    << variant << mode << QList<int>{fillsRam} << MenuSettings{} << 0;
                if (variant == OsVariant::Vardo216)
                    QTest::addRow("%s, %s: program in bank 1 filling RAM up to $FEFF", variantName(variant),
                                  modeName(mode))
                        << variant << mode << QList<int>{1, fillsRam} << MenuSettings{} << 1;
            }
        }
    }

    void keyStartsTheProgramOfItsBank()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(QList<int>, lengths);
        QFETCH(MenuSettings, settings);
        QFETCH(int, program);
        const CartridgeFixture fixture = buildCartridge(variant, lengths, settings);
        const BootResult result =
            bootCartridge(fixture, mode, {pressed(keyOfBank(settings, fixture.bankOfProgram(program)))});
        verifyStarted(result);
        verifyProgramAtBasicStart(result, fixture, program);
    }

    void lumoStartsItsProgramWithoutAKey_data()
    {
        QTest::addColumn<CartridgeMode>("mode");
        QTest::addColumn<int>("length");
        for (CartridgeMode mode : bothModes) {
            const int rest = restOfBank0(OsVariant::Lumo);
            for (const auto &[name, length] : {std::pair{"one byte", 1}, std::pair{"ending exactly at the bank's end", rest},
                                               std::pair{"one byte into bank 1", rest + 1},
                                               std::pair{"over three banks", 2 * BankSize + 99},
                                               std::pair{"filling RAM up to $FEFF", fillsRam}})
                QTest::addRow("%s: program %s", modeName(mode), name) << mode << length;
        }
    }

    void lumoStartsItsProgramWithoutAKey()
    {
        QFETCH(CartridgeMode, mode);
        QFETCH(int, length);
        const CartridgeFixture fixture = buildCartridge(OsVariant::Lumo, {length});
        const BootResult result = bootCartridge(fixture, mode, {});
        verifyStarted(result);
        QVERIFY(!result.menuShown);
        verifyProgramAtBasicStart(result, fixture, 0);
    }

    void menuShowsTheConfiguredScreen_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<MenuSettings>("settings");
        QTest::addColumn<QString>("shown"); // the text as it appears, rows split at carriage returns

        for (OsVariant variant : menuVariants) {
            const int room = osImageLayout(variant).textRoom;
            const auto row = [&](const char *name, const MenuSettings &settings, const QString &shown) {
                QTest::addRow("%s: %s", variantName(variant), name) << variant << settings << shown;
            };
            row("start colours, no text", MenuSettings{}, QString());
            row("two lines", withText(u"KELPA MENU\n1 GAME   2 DEMO"_qs), u"KELPA MENU\n1 GAME   2 DEMO"_qs);
            row("white border, black screen, light green text", withText(u"PRESS A KEY"_qs, 1, 0, 13),
                u"PRESS A KEY"_qs);
            row("grey colours 11, 12, 15", withText(u"GREY"_qs, 11, 12, 15), u"GREY"_qs);
            row("text filling the whole room", withText(QString(room, u'X')), QString(room, u'X'));
            row("text ends at a double quote", withText(u"1 GAME\"2 HIDDEN"_qs), u"1 GAME"_qs);
            row("text ends where a character outside Latin-1 stored 0x00", withText(u"1 GAME\u20AC2 HIDDEN"_qs),
                u"1 GAME"_qs);
            row("empty because the text starts with a double quote", withText(u"\"HIDDEN"_qs), QString());
        }
    }

    void menuShowsTheConfiguredScreen()
    {
        QFETCH(OsVariant, variant);
        QFETCH(MenuSettings, settings);
        QFETCH(QString, shown);
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant), settings);
        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, {pressed(keyOfBank(settings, 2))});
        QVERIFY(result.menuShown);
        const ScreenState &menu = result.menuScreen;
        QCOMPARE(menu.border, settings.borderColour);
        QCOMPARE(menu.background, settings.backgroundColour);
        QCOMPARE(screenRows(menu), rows(shown));
        const int coloured = colouredBytes(variant);
        QCOMPARE(std::count(menu.colourRam.begin(), menu.colourRam.begin() + coloured, settings.textColour), coloured);
        verifyStarted(result); // the menu still answers its keys
        verifyProgramAtBasicStart(result, fixture, 2);
    }

    // The warning before burning says the menu scrolls exactly when the C64's screen editor scrolls it:
    // the first line of the text is then no longer on the top row.
    void scrollFindingMatchesTheScreen_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<QString>("text");

        const auto numbered = [](int count, int width) {
            QStringList lines;
            for (int line = 1; line <= count; ++line)
                lines << QStringLiteral("L%1").arg(line).leftJustified(width, u'.');
            return lines.join(u'\n');
        };
        for (OsVariant variant : menuVariants) {
            const auto row = [&](const char *name, const QString &text) {
                QTest::addRow("%s: %s", variantName(variant), name) << variant << text;
            };
            row("20 short lines", numbered(20, 3));
            row("22 short lines", numbered(22, 3));
            row("23 short lines and the fill behind them", numbered(23, 3));
            row("24 short lines and the fill behind them", numbered(24, 3));
            row("26 short lines", numbered(26, 3));
            row("lines of exactly 40 characters", numbered(5, 40));
            row("lines of 39 characters", numbered(6, 39));
            // CHROUT's 0x11 moves the cursor a row down without printing, and scrolls at the last row.
            row("a first line and 19 cursor-down codes", QStringLiteral("L1\n") + QString(19, QChar(0x11)) + u'X');
            row("a first line and 25 cursor-down codes", QStringLiteral("L1\n") + QString(25, QChar(0x11)) + u'X');
        }
    }

    void scrollFindingMatchesTheScreen()
    {
        QFETCH(OsVariant, variant);
        QFETCH(QString, text);
        const CartridgeFixture fixture = buildCartridge(variant, {100}, withText(text));
        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, {});
        QVERIFY(result.menuShown);
        const QString firstLine = text.left(text.indexOf(u'\n'));
        const bool scrolled = !screenRows(result.menuScreen).first().startsWith(firstLine);
        const Findings findings = menuTextFindings(variant, text);
        const bool warned = std::any_of(findings.cbegin(), findings.cend(),
                                        [](const Finding &f) { return f.kind == FindingKind::TextScrolls; });
        QCOMPARE(warned, scrolled);
    }

    void scrolledRowsAreTheRowsTheScreenLost_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("topRow");   // what the menu screen's top row shows, without spaces at its end
        QTest::addColumn<int>("lostRows");

        for (OsVariant variant : menuVariants) {
            for (const auto &[name, text, top, lost] : scrollingTexts(variant))
                QTest::addRow("%s: %s", variantName(variant), name) << variant << text << top << lost;
        }
    }

    // The number of rows that the warning says are lost is the number of rows that the C64's screen
    // scrolled: the row the menu screen shows at the top is the one that many rows below the first.
    void scrolledRowsAreTheRowsTheScreenLost()
    {
        QFETCH(OsVariant, variant);
        QFETCH(QString, text);
        QFETCH(QString, topRow);
        QFETCH(int, lostRows);
        const CartridgeFixture fixture = buildCartridge(variant, {100}, withText(text));
        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, {});
        QVERIFY(result.menuShown);
        QCOMPARE(screenRows(result.menuScreen).first().trimmed(), topRow);
        QCOMPARE(rowsLostByTheWarning(menuTextFindings(variant, text)), lostRows);
    }

    void keysThatChooseNoBankAreIgnored_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<MenuSettings>("settings");
        QTest::addColumn<QByteArray>("ignoredKeys");
        QTest::addColumn<int>("bank"); // chosen by the key pressed after them

        for (OsVariant variant : menuVariants) {
            const auto row = [&](const char *name, const MenuSettings &settings, const QByteArray &ignored, int bank) {
                QTest::addRow("%s: %s", variantName(variant), name) << variant << settings << ignored << bank;
            };
            row("letters no bank has, then 3", MenuSettings{}, "XYZ", 2);
            row("SPACE, RETURN and F1, then 1", MenuSettings{}, "\x20\x0D\x85", 0);
            row("the start key of a bank given another key", withKey(4, 0x85), "5", 3);
            row("key byte 0x00 of bank 0: its start key does nothing", withKey(0, 0x00), "1", 1);
        }
    }

    void keysThatChooseNoBankAreIgnored()
    {
        QFETCH(OsVariant, variant);
        QFETCH(MenuSettings, settings);
        QFETCH(QByteArray, ignoredKeys);
        QFETCH(int, bank);
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant), settings);
        std::vector<KeyPress> keys;
        for (char key : ignoredKeys)
            keys.push_back(pressed(uint8_t(key), 30 + int(keys.size()) * 10));
        keys.push_back(pressed(keyOfBank(settings, bank), 30 + int(keys.size()) * 10));
        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, keys);
        verifyStarted(result);
        verifyProgramAtBasicStart(result, fixture, bank);
    }

    void keyByteZeroCanNeverBeChosen_data()
    {
        QTest::addColumn<OsVariant>("variant");
        for (OsVariant variant : menuVariants)
            QTest::newRow(variantName(variant)) << variant;
    }

    void keyByteZeroCanNeverBeChosen()
    {
        QFETCH(OsVariant, variant);
        MenuSettings settings;
        settings.keys.fill(0x00);
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant), settings);
        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, {pressed('1'), pressed(' ', 90)});
        QCOMPARE(result.end, BootEnd::WaitingForKey);
    }

    void equalKeyBytesChooseTheFirstInCompareOrder_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<QList<int>>("banksSharingTheKey");
        QTest::addColumn<int>("bank");

        QTest::newRow("Vardo 2.8: banks 2 and 5: the lower bank") << OsVariant::Vardo28 << QList<int>{5, 2} << 2;
        QTest::newRow("Vardo 2.8: banks 0 and 7") << OsVariant::Vardo28 << QList<int>{0, 7} << 0;
        QTest::newRow("Vardo 2.8: banks 1, 3 and 6") << OsVariant::Vardo28 << QList<int>{6, 3, 1} << 1;
        QTest::newRow("Vardo 2.16: banks 0 and 7: bank 7 before bank 0") << OsVariant::Vardo216 << QList<int>{0, 7} << 7;
        QTest::newRow("Vardo 2.16: banks 1 and F: bank F before bank 1") << OsVariant::Vardo216 << QList<int>{1, 15} << 15;
        QTest::newRow("Vardo 2.16: banks 0 and 1: bank 0 before bank 1") << OsVariant::Vardo216 << QList<int>{1, 0} << 0;
        QTest::newRow("Vardo 2.16: banks 3 and 9: the lower bank") << OsVariant::Vardo216 << QList<int>{9, 3} << 3;
        QTest::newRow("Vardo 2.16: banks 0, 1 and 2: bank 2") << OsVariant::Vardo216 << QList<int>{0, 1, 2} << 2;
    }

    void equalKeyBytesChooseTheFirstInCompareOrder()
    {
        QFETCH(OsVariant, variant);
        QFETCH(QList<int>, banksSharingTheKey);
        QFETCH(int, bank);
        constexpr uint8_t sharedKey = 'X';
        MenuSettings settings;
        for (int sharing : banksSharingTheKey)
            settings.keys[sharing] = sharedKey;
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant), settings);
        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, {pressed(sharedKey)});
        verifyStarted(result);
        verifyProgramAtBasicStart(result, fixture, bank);
    }

    void lastCartridgeWriteEndsTheBoot_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<int>("bank");
        for (int index = 0; index < OsVariantCount; ++index) {
            const OsVariant variant = OsVariant(index);
            const int banks = osImageLayout(variant).bankCount;
            for (int bank : {0, banks - 1})
                QTest::addRow("%s, bank %X", variantName(variant), bank) << variant << bank;
        }
    }

    // What a value-selected cartridge needs: the bank steps carry the number of the bank they select,
    // and the boot ends with one write of $80 (the ROM switched off) where the variant ends.
    void lastCartridgeWriteEndsTheBoot()
    {
        QFETCH(OsVariant, variant);
        QFETCH(int, bank);
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant));
        std::vector<KeyPress> keys;
        if (fixture.layout().hasMenu())
            keys.push_back(pressed(keyOfBank(fixture.settings, bank)));
        const BootResult result = bootCartridge(fixture, CartridgeMode::Counting, keys);
        verifyStarted(result);
        QVERIFY(!result.cartridgeWrites.empty());
        const CartridgeWrite last = result.cartridgeWrites.back();
        QCOMPARE(last.address, fixture.layout().lastCartridgeWrite);
        QCOMPARE(last.value, uint8_t(0x80));
        const int steps = int(result.cartridgeWrites.size()) - 1;
        QVERIFY(steps >= std::max(bank, 1));
        for (int step = 0; step < steps; ++step) {
            QCOMPARE(result.cartridgeWrites[step].address, uint16_t(0xDE00));
            QCOMPARE(int(result.cartridgeWrites[step].value), step + 1);
        }
    }

    void theBankThatShowsAfterTheStart_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<CartridgeMode>("mode");
        QTest::addColumn<int>("bank");    // the started program's; its key is pressed
        QTest::addColumn<int>("shown");   // what the CPU reads at $8000-$9FFF when the program starts; -1: RAM
        // Every copy fills RAM from $0801 to $FEFF, reading the start bank and 7 more (the last one in
        // part); each step to a bank writes its number to $DE00. The menu's last write stores $80.
        // The Kelpa counts that last write too where it goes to $DE00 (Lumo, Vardo 2.8): one bank further,
        // 8 banks on, which is the start bank again on Vardo 2.8's 8 banks.
        const auto kelpa = CartridgeMode::Counting;
        const auto magicDesk = CartridgeMode::ValueSelected;
        QTest::newRow("Vardo 2.8, Kelpa, bank 0: the menu's bank") << OsVariant::Vardo28 << kelpa << 0 << 0;
        QTest::newRow("Vardo 2.8, Kelpa, bank 3") << OsVariant::Vardo28 << kelpa << 3 << 3;
        QTest::newRow("Vardo 2.8, Kelpa, bank 7") << OsVariant::Vardo28 << kelpa << 7 << 7;
        // $80 written to $DE00: bit 7 switches a Magic Desk's ROM off, and RAM shows.
        QTest::newRow("Vardo 2.8, Magic Desk, bank 0: ROM off") << OsVariant::Vardo28 << magicDesk << 0 << -1;
        QTest::newRow("Vardo 2.8, Magic Desk, bank 5: ROM off") << OsVariant::Vardo28 << magicDesk << 5 << -1;
        // Vardo 2.16 writes its $80 to $DF00: the Kelpa does not count it, a Magic Desk ignores it. The
        // bank read last shows, 7 on from the start bank, over 16 banks.
        QTest::newRow("Vardo 2.16, Kelpa, bank 0") << OsVariant::Vardo216 << kelpa << 0 << 7;
        QTest::newRow("Vardo 2.16, Kelpa, bank 2") << OsVariant::Vardo216 << kelpa << 2 << 9;
        QTest::newRow("Vardo 2.16, Kelpa, bank 9: the counter wraps") << OsVariant::Vardo216 << kelpa << 9 << 0;
        QTest::newRow("Vardo 2.16, Kelpa, bank F") << OsVariant::Vardo216 << kelpa << 15 << 6;
        QTest::newRow("Vardo 2.16, Magic Desk, bank 0") << OsVariant::Vardo216 << magicDesk << 0 << 7;
        QTest::newRow("Vardo 2.16, Magic Desk, bank 2") << OsVariant::Vardo216 << magicDesk << 2 << 9;
        // The value 22 selects bank 6 of a 16-bank Magic Desk: its bank lines reach bank 15 at most.
        QTest::newRow("Vardo 2.16, Magic Desk, bank F") << OsVariant::Vardo216 << magicDesk << 15 << 6;
        // Lumo's one program filling RAM takes 8 banks: the counter's eighth step wraps to bank 0.
        QTest::newRow("Lumo, Kelpa: the counter wraps") << OsVariant::Lumo << kelpa << 0 << 0;
        QTest::newRow("Lumo, Magic Desk: ROM off") << OsVariant::Lumo << magicDesk << 0 << -1;
    }

    // The core's rule (what the findings tell before anything is written) against what the simulated
    // C64 reads at $8000 once the program runs.
    void theBankThatShowsAfterTheStart()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(int, bank);
        QFETCH(int, shown);
        const CartridgeFixture fixture = variant == OsVariant::Lumo
            ? buildCartridge(variant, {fillsRam})
            : buildCartridge(variant, oneProgramPerBank(variant));
        std::vector<KeyPress> keys;
        if (fixture.layout().hasMenu())
            keys.push_back(pressed(keyOfBank(fixture.settings, bank)));
        const BootResult result = bootCartridge(fixture, mode, keys);
        verifyStarted(result);
        verifyProgramAtBasicStart(result, fixture, bank);
        const std::optional<std::size_t> expected = shown < 0 ? std::nullopt : std::optional<std::size_t>(shown);
        QCOMPARE(result.bankShownAtStart, expected);

        const CartridgeTarget target = mode == CartridgeMode::Counting ? CartridgeTarget::KelpaImage
                                                                       : CartridgeTarget::CrtFile;
        const int imageBanks = int(fixture.rom.size() / BankSize);
        const std::optional<int> told = shown < 0 ? std::nullopt : std::optional<int>(shown);
        QCOMPARE(bankShownAfterStart(variant, target, bank, imageBanks), told);
        QCOMPARE(bankShowsAfterStart(variant, target), shown >= 0);
    }

    void programFindsTheC64AsAfterRun_data() { addFirstAndLastBankRows(allVariants); }

    // A program that waits for a key, counts TI or stops on RUN/STOP needs the timer interrupt, and
    // RUN leaves it on.
    void programFindsTheC64AsAfterRun()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(int, bank);
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant));
        std::vector<KeyPress> keys;
        if (fixture.layout().hasMenu())
            keys.push_back(pressed(keyOfBank(fixture.settings, bank)));
        const BootResult result = bootCartridge(fixture, mode, keys);
        verifyStarted(result);
        QVERIFY(result.interruptsEnabledAtStart);
    }

    void tapeBufferPointerIsTheCassetteBuffer_data() { addFirstAndLastBankRows(menuVariants); }

    // The KERNAL's tape routines write the tape header where $B2/$B3 points: the cassette buffer at
    // $033C, not the zero page.
    void tapeBufferPointerIsTheCassetteBuffer()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        QFETCH(int, bank);
        const CartridgeFixture fixture = buildCartridge(variant, oneProgramPerBank(variant));
        const BootResult result = bootCartridge(fixture, mode, {pressed(keyOfBank(fixture.settings, bank))});
        verifyStarted(result);
        const int pointer = result.ram[0xB2] | (result.ram[0xB3] << 8);
        QCOMPARE(QString::number(pointer, 16), QStringLiteral("33c"));
    }

    void undefinedRegistersNeverChangeTheOutcome_data()
    {
        QTest::addColumn<OsVariant>("variant");
        QTest::addColumn<CartridgeMode>("mode");
        for (int index = 0; index < OsVariantCount; ++index)
            for (CartridgeMode mode : bothModes)
                QTest::addRow("%s, %s", variantName(OsVariant(index)), modeName(mode)) << OsVariant(index) << mode;
    }

    // Each boot gives the registers that the ROM routines leave undefined other values; what the user
    // sees must be the same every time.
    void undefinedRegistersNeverChangeTheOutcome()
    {
        QFETCH(OsVariant, variant);
        QFETCH(CartridgeMode, mode);
        const CartridgeFixture fixture =
            buildCartridge(variant, programsAcrossBanks(variant), withText(u"SAME EVERY TIME"_qs));
        std::vector<KeyPress> keys;
        if (fixture.layout().hasMenu())
            keys.push_back(pressed(keyOfBank(fixture.settings, 0)));
        constexpr int boots = 6;
        QByteArray firstRam;
        QStringList firstMenu;
        for (uint32_t run = 0; run < boots; ++run) {
            // Other seeds on each boot, the same ones whenever the test's seed is repeated.
            const BootResult result = bootCartridge(fixture, mode, keys, testSeed() + run);
            verifyStarted(result);
            const QByteArray ram = ramAt(result, BasicStart, MenuCopyLength);
            const QStringList menu = screenRows(result.menuScreen);
            if (run == 0) {
                firstRam = ram;
                firstMenu = menu;
                verifyProgramAtBasicStart(result, fixture, 0);
            }
            QCOMPARE(ram, firstRam);
            QCOMPARE(menu, firstMenu);
        }
    }
};

QTEST_APPLESS_MAIN(TestOsBoot)
#include "tst_osboot.moc"
