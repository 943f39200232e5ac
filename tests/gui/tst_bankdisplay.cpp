// The cartridge as the window shows it: the program rows, the sixteen bank bars with their labels,
// and what choosing a menu variant switches.

#include "core/cartridge/banklayout.h"
#include "core/menuos/osimagelayout.h"
#include "gui/mainwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>

namespace {

// The style of a bar whose bank is not closed, however full it is: bank 0 filled to 8192 bytes
// still has this style. The tests compare the style sheets as exact text, so even a changed space
// or line break in the window's string fails them.
const QString FreeBankStyle =
    QStringLiteral("QProgressBar::chunk {background-color: rgb(85, 85, 127); border: 1px solid black;}");
const QString UsedBankStyle =
    QStringLiteral("QProgressBar { border: solid black; background-color: rgb(140, 140, 140);}\n"
                   " QProgressBar::chunk {background-color: rgb(85, 85, 127); border: 1px solid black;}");

// The position is the bank number and the text is the suffix of its widget names, so bank 10
// belongs to BankA, lBankA and cbbankAKey.
const QStringList BankDigits = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F" };

using Lengths = QList<int>;
using Bars = QList<int>;           // bytes used, bank 0 to F
using Banks = QList<int>;          // bank numbers
using Names = QMap<int, QString>;  // bank -> label text; every other label empty

// Programs as the add button queues them: read from /home/c64/progN.prg and laid out in banks.
ProgramList queued(const Lengths &lengths, int osImageSize)
{
    // Only data and path are set here, and layoutPrograms does the placing from osImageSize. That
    // size has to be the one the window uses, or the offsets in the rows and the bar values won't
    // match the selected variant. Each program gets its own fill byte, starting at 1.
    ProgramList programs;
    for (int n = 0; n < lengths.size(); ++n) {
        ProgramEntry program;
        program.data = QByteArray(lengths[n], char(n + 1));
        program.path = QStringLiteral("/home/c64/prog%1.prg").arg(n + 1);
        programs << program;
    }
    layoutPrograms(programs, osImageSize);
    return programs;
}

// Takes the leading banks only and pads with zeros to sixteen, so barsOf({ 8192, 2291 }) expects
// banks 2 to F to be empty.
Bars barsOf(std::initializer_list<int> front)
{
    Bars bars(front);
    bars.resize(16, 0);
    return bars;
}

Banks allBanks()
{
    Banks banks;
    for (int bank = 0; bank < 16; ++bank)
        banks << bank;
    return banks;
}

// Looks a widget up by object name and type. A missing one ends the whole test run through qFatal,
// so callers can use the pointer unchecked. The window owns the widget, so the pointer is valid
// only as long as the window lives.
template <typename T>
T *child(const MainWindow &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no %s in the window", qPrintable(name));
    return found;
}

QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// A key list's own state, apart from its page (which Lumo disables whole).
QList<int> keyListsEnabled(const MainWindow &window)
{
    const QWidget *page = child<QWidget>(window, QStringLiteral("tab_2"));
    QList<int> enabled;
    // isEnabledTo leaves out the page's own state, whereas isEnabled would report every list as
    // off while the page is disabled. The results are stored as 1 or 0 in bank order.
    for (const QString &digit : BankDigits)
        enabled << child<QComboBox>(window, QStringLiteral("cbbank%1Key").arg(digit))->isEnabledTo(page);
    return enabled;
}

} // namespace

// Each test function runs once for every row of the _data function that shares its name, and
// builds a new MainWindow each time, so no state carries over between rows.
class TestBankDisplay : public QObject {
    Q_OBJECT

private slots:
    void variantSwitch_data()
    {
        // The combo box indexes to select in turn: 0 is Lumo, 1 is Vardo 2.8, 2 is Vardo 2.16 and
        // -1 is no selection.
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<int>("maxPrograms");
        QTest::addColumn<int>("osImageSize");
        QTest::addColumn<int>("menuTextLimit");
        QTest::addColumn<bool>("menuPageEnabled");
        QTest::addColumn<bool>("secondRow");  // key lists of banks 8 to F, the ". . ." marker, 450 high

        QTest::newRow("Vardo 2.16") << QList<int>{ 2 } << 16 << 640 << 256 << true << true;
        // Index 0 is the only choice made, so the expected 182 relies on a new window starting on
        // Vardo 2.8. The next row goes through Vardo 2.16 first and therefore keeps 256.
        QTest::newRow("Lumo after Vardo 2.8 keeps its text limit") << QList<int>{ 0 } << 1 << 184 << 182 << false
                                                                    << false;
        QTest::newRow("Lumo after Vardo 2.16 keeps its text limit") << QList<int>{ 2, 0 } << 1 << 184 << 256
                                                                     << false << false;
        QTest::newRow("Vardo 2.8 after Vardo 2.16") << QList<int>{ 2, 1 } << 8 << 483 << 182 << true << false;
        QTest::newRow("Vardo 2.16 after Lumo enables the menu page again") << QList<int>{ 0, 2 } << 16 << 640 << 256
                                                                             << true << true;
        // Clearing the selection leaves the limits and the menu page as they were, but the second
        // row of key lists still goes away and the height drops to 400.
        QTest::newRow("no variant selected after Vardo 2.16 keeps the values")
            << QList<int>{ 2, -1 } << 16 << 640 << 256 << true << false;
    }
    void variantSwitch()
    {
        QFETCH(QList<int>, choices);
        QFETCH(int, maxPrograms);
        QFETCH(int, osImageSize);
        QFETCH(int, menuTextLimit);
        QFETCH(bool, menuPageEnabled);
        QFETCH(bool, secondRow);

        MainWindow window;
        auto *variants = child<QComboBox>(window, QStringLiteral("vardoSelect"));
        for (int choice : choices)
            variants->setCurrentIndex(choice);

        QCOMPARE(window.maxPrograms(), maxPrograms);
        QCOMPARE(window.osImageSize(), osImageSize);
        QCOMPARE(window.menuTextLimit(), menuTextLimit);
        QCOMPARE(child<QWidget>(window, QStringLiteral("tab_2"))->isEnabled(), menuPageEnabled);
        // The parentheses matter: QList<int>(8, 1) is eight ones, while braces would make a list
        // of the two numbers 8 and 1. Banks 0 to 7 are expected to stay enabled under every
        // variant, Lumo included.
        QList<int> keysEnabled(8, 1);
        keysEnabled << QList<int>(8, secondRow ? 1 : 0);
        QCOMPARE(keyListsEnabled(window), keysEnabled);
        // The window is never shown, so isVisible would be false for every widget. isHidden tells
        // whether the label itself was hidden.
        QCOMPARE(child<QLabel>(window, QStringLiteral("label_45"))->isHidden(), !secondRow);
        const int height = secondRow ? 450 : 400;
        QCOMPARE(window.height(), height);
        // Equal minimum and maximum heights mean the user can't resize the window vertically.
        QCOMPARE(window.minimumHeight(), height);
        QCOMPARE(window.maximumHeight(), height);
        QCOMPARE(window.width(), 700);
        // No programs are loaded, so bank 0 holds just the OS image.
        QCOMPARE(child<QProgressBar>(window, QStringLiteral("Bank0"))->value(), osImageSize);
    }

    void bankDisplay_data()
    {
        QTest::addColumn<int>("variant");
        // Lengths, Bars and Banks are aliases of one type, so neither the compiler nor QFETCH
        // notices two of them swapped in a row. The values must follow the column order.
        QTest::addColumn<Lengths>("lengths");
        QTest::addColumn<Bars>("bars");
        QTest::addColumn<Banks>("closed");
        QTest::addColumn<Names>("names");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("empty list under Vardo 2.8")
            << 1 << Lengths{} << barsOf({ 483 }) << Banks{} << Names{} << QStringList{};
        // 483 + 10000 = 10483 bytes, which is a full bank of 8192 plus 2291 in bank 1. The bank
        // where a program ends is the closed one, and the label goes to the bank where it starts.
        QTest::newRow("first program of 10000 bytes")
            << 1 << Lengths{ 10000 } << barsOf({ 8192, 2291 }) << Banks{ 1 } << Names{ { 0, " prog1.prg" } }
            << QStringList{ "1. Off:483B Len:10000B /home/c64/prog1.prg" };
        // 483 + 7709 = 8192, so the end offset already belongs to bank 1, which is closed with
        // nothing in it.
        QTest::newRow("program ending exactly on a bank boundary closes the next bank")
            << 1 << Lengths{ 8192 - 483 } << barsOf({ 8192, 0 }) << Banks{ 1 } << Names{ { 0, " prog1.prg" } }
            << QStringList{ "1. Off:483B Len:7709B /home/c64/prog1.prg" };
        QTest::newRow("a later program starts in the closed bank")
            << 1 << Lengths{ 8192 - 483, 100 } << barsOf({ 8192, 100 }) << Banks{ 1 }
            << Names{ { 0, " prog1.prg" }, { 1, " prog2.prg" } }
            << QStringList{ "1. Off:483B Len:7709B /home/c64/prog1.prg", "2. Off:8192B Len:100B /home/c64/prog2.prg" };
        // The first program ends in bank 1, so the second starts at 2 * 8192 = 16384. With no
        // length it also ends there, which closes bank 2 at 0 bytes.
        QTest::newRow("zero-length program closes its own bank empty")
            << 1 << Lengths{ 10000, 0 } << barsOf({ 8192, 2291, 0 }) << Banks{ 1, 2 }
            << Names{ { 0, " prog1.prg" }, { 2, " prog2.prg" } }
            << QStringList{ "1. Off:483B Len:10000B /home/c64/prog1.prg", "2. Off:16384B Len:0B /home/c64/prog2.prg" };
        // Both programs have offset 16384, and the label of bank 2 shows the later one.
        QTest::newRow("program after a zero-length one takes over its bank")
            << 1 << Lengths{ 10000, 0, 500 } << barsOf({ 8192, 2291, 500 }) << Banks{ 1, 2 }
            << Names{ { 0, " prog1.prg" }, { 2, " prog3.prg" } }
            << QStringList{ "1. Off:483B Len:10000B /home/c64/prog1.prg", "2. Off:16384B Len:0B /home/c64/prog2.prg",
                            "3. Off:16384B Len:500B /home/c64/prog3.prg" };
        {
            Names names;
            QStringList rows;
            for (int n = 1; n <= 10; ++n) {
                names[n - 1] = QStringLiteral(" prog%1.prg").arg(n);
                // The first program follows the 640-byte OS image and each later one starts on the
                // next bank boundary, so the tenth is at 9 * 8192 = 73728. The first arg call
                // fills both places marked %1.
                rows << QStringLiteral("%1. Off:%2B Len:100B /home/c64/prog%1.prg").arg(n).arg(n == 1 ? 640 : (n - 1) * 8192);
            }
            QTest::newRow("ten programs number the tenth row 10")
                << 2 << Lengths(10, 100) << barsOf({ 740, 100, 100, 100, 100, 100, 100, 100, 100, 100 })
                << Banks{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } << names << rows;
        }
        // Under Lumo every bank counts as closed, whatever the programs occupy.
        QTest::newRow("Lumo turns every bar grey")
            << 0 << Lengths{} << barsOf({ 184 }) << allBanks() << Names{} << QStringList{};
        QTest::newRow("Lumo with its one program")
            << 0 << Lengths{ 5000 } << barsOf({ 5184 }) << allBanks() << Names{ { 0, " prog1.prg" } }
            << QStringList{ "1. Off:184B Len:5000B /home/c64/prog1.prg" };
        {
            // Sixteen programs fill the 128 KB image to its last byte: the bank after F would be closed.
            Lengths lengths{ 8192 - 640 };
            Names names{ { 0, " prog1.prg" } };
            for (int n = 2; n <= 16; ++n) {
                lengths << 8192;
                names[n - 1] = QStringLiteral(" prog%1.prg").arg(n);
            }
            Bars full(16, 8192);
            Banks closed = allBanks();
            // The first program ends at 8192 and closes bank 1, and each later one closes the bank
            // after its own. Bank 0 is never an end, and the last end, 131072, would be bank 16,
            // which has no bar.
            closed.removeFirst();
            QStringList rows;
            for (int n = 1; n <= 16; ++n)
                rows << QStringLiteral("%1. Off:%2B Len:%3B /home/c64/prog%1.prg")
                            .arg(n)
                            .arg(n == 1 ? 640 : (n - 1) * 8192)
                            .arg(lengths[n - 1]);
            QTest::newRow("full 131072-byte Vardo 2.16 image") << 2 << lengths << full << closed << names << rows;
        }
        // 640 + 200000 runs past the 131072 bytes on display, so all sixteen bars are full and the
        // bank of the end has no bar to turn grey.
        QTest::newRow("first program longer than the whole Vardo 2.16 cartridge")
            << 2 << Lengths{ 200000 } << Bars(16, 8192) << Banks{} << Names{ { 0, " prog1.prg" } }
            << QStringList{ "1. Off:640B Len:200000B /home/c64/prog1.prg" };
        // 483 + 70000 = 70483, which is eight full banks (65536) plus 4947 bytes in bank 8. Banks
        // from 8 up are still drawn under this variant.
        QTest::newRow("first program longer than the whole Vardo 2.8 cartridge")
            << 1 << Lengths{ 70000 } << barsOf({ 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192, 4947 }) << Banks{ 8 }
            << Names{ { 0, " prog1.prg" } } << QStringList{ "1. Off:483B Len:70000B /home/c64/prog1.prg" };
    }
    void bankDisplay()
    {
        QFETCH(int, variant);
        QFETCH(Lengths, lengths);
        QFETCH(Bars, bars);
        QFETCH(Banks, closed);
        QFETCH(Names, names);
        QFETCH(QStringList, rows);

        // Start from a display that a refresh must overwrite everywhere: a variant switch and back.
        MainWindow window;
        auto *variants = child<QComboBox>(window, QStringLiteral("vardoSelect"));
        // The detour picks a different variant first, because setting a combo box to the index it
        // already has signals no change. Vardo 2.16 is reached from Lumo, so its sixteen grey bars
        // have to be restyled.
        variants->setCurrentIndex(variant == 2 ? 0 : 2);
        variants->setCurrentIndex(variant);
        // The OS image size is read after the switch, so the programs are laid out for the variant
        // under test.
        window.setProgramList(queued(lengths, window.osImageSize()));
        window.refreshProgramView();

        QCOMPARE(rowsOf(child<QListWidget>(window, QStringLiteral("programy"))), rows);
        for (int bank = 0; bank < 16; ++bank) {
            const QString digit = BankDigits[bank];
            auto *bar = child<QProgressBar>(window, QStringLiteral("Bank") + digit);
            QCOMPARE(bar->value(), bars[bank]);
            QCOMPARE(bar->styleSheet(), closed.contains(bank) ? UsedBankStyle : FreeBankStyle);
            // A bank absent from names yields an empty string, so this also checks that labels of
            // banks where no program starts are blank.
            QCOMPARE(child<QLabel>(window, QStringLiteral("lBank") + digit)->text(), names.value(bank));
        }
        // Showing the programs must not add or drop any, even when they exceed the cartridge.
        QCOMPARE(window.programList().size(), lengths.size());
    }
};

// Supplies main with the application object that widgets need before they can be created. The moc
// include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBankDisplay)
#include "tst_bankdisplay.moc"
