// The window right after construction, walked object by object against the layout as the user
// sees it: what each widget is, where it sits, what it says and how it starts.

#include "core/menuos/osimagelayout.h"
#include "gui/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTest>

#include <map>

namespace {

// placedObjects compares this with styleSheet() as a plain string, not as parsed CSS. The tab and
// the line breaks therefore count: a bar whose sheet looks the same but has other white space
// fails.
const QString BarStartStyle =
    QStringLiteral("QProgressBar::chunk {\n\tbackground-color: rgb(85, 85, 127);\nborder: 1px solid black;\n}");
const QString BlackBorder = QStringLiteral("background-color: rgb(0, 0, 0);");

// An object placed by absolute geometry. A null text is not checked (about lines, lists, editors).
struct Placed {
    // Has to be the exact objectName: it also becomes the row's tag, and placedObjects looks the
    // widget up by that tag. A name used twice, here or in bankRows(), would give two rows with
    // the same tag.
    const char *name;
    // Compared with the class name in the meta-object, so an exact match is needed: replacing a
    // QLabel by a subclass with its own Q_OBJECT would fail the row.
    const char *className;
    // The objectName of the direct parent, not of some ancestor further up.
    const char *parent;
    // Position and size in the parent's coordinates, as x, y, width, height.
    QRect geometry;
    // Null and empty differ here. {} gives a null string and skips the check, while "" would
    // demand an empty text, as the bank name labels do in placedObjects_data.
    QString text;
    // Unlike text, this is compared on every row. A null QString equals an empty one, so {} means
    // that the widget must carry no style sheet of its own.
    QString styleSheet;
    // isEnabled() also turns false when an ancestor is disabled, so true here demands an enabled
    // parent chain as well. The rows below all rely on the default.
    bool enabled = true;
};

const QList<Placed> &placedObjectTable()
{
    // The editor's frame follows from these numbers. screen spans x 280 to 690 and menuEditor 300
    // to 670, which leaves 20 pixels of black on either side. screen2 covers y 35 to 44 and so
    // overlaps the editor's first five pixel rows from y 40; stackingOrder checks that it lies on
    // top.
    static const QList<Placed> objects = {
        { "tabWidget", "QTabWidget", "centralWidget", { 0, 0, 701, 351 }, {}, {} },
        { "vardoSelect", "QComboBox", "tab", { 30, 10, 351, 21 }, {}, {} },
        { "label_2", "QLabel", "tab", { 10, 10, 21, 16 }, "OS", {} },
        { "btnAdd", "QPushButton", "tab", { 390, 5, 41, 31 }, "+", {} },
        { "btnRemove", "QPushButton", "tab", { 450, 5, 41, 31 }, "-", {} },
        { "programy", "QListWidget", "tab", { 10, 40, 681, 281 }, {}, {} },
        { "menuEditor", "QPlainTextEdit", "tab_2", { 300, 40, 371, 278 }, {}, {} },
        { "screen", "QFrame", "tab_2", { 280, 30, 411, 301 }, {}, BlackBorder },
        { "screen2", "QFrame", "tab_2", { 290, 35, 395, 10 }, {}, BlackBorder },
        { "btnSaveBin", "QPushButton", "tab_2", { 610, 5, 75, 23 }, "To new BIN", {} },
        { "btnImportBin", "QPushButton", "tab_2", { 280, 5, 111, 23 }, "Import settings", {} },
        { "btnPatchBin", "QPushButton", "tab_2", { 400, 5, 131, 23 }, "Patch existing BIN", {} },
        { "scrollArea", "QScrollArea", "tab_2", { 0, 0, 281, 331 }, {}, {} },
        { "cbCompileRepeat", "QComboBox", "tab_4", { 70, 25, 111, 22 }, {}, {} },
        { "label_22", "QLabel", "tab_4", { 10, 30, 61, 16 }, "Repeat:", {} },
        { "btnGenerateSingle", "QPushButton", "tab_4", { 20, 90, 141, 31 }, "Generate ROM", {} },
        { "label_30", "QLabel", "tab_4", { 10, 60, 61, 16 }, "Parity:", {} },
        { "cbCompileParity", "QComboBox", "tab_4", { 70, 60, 111, 22 }, {}, {} },
        { "label_33", "QLabel", "tab_4", { 270, 80, 151, 16 }, {}, {} },
        { "label_32", "QLabel", "tab_4", { 270, 60, 191, 16 }, {}, {} },
        { "label_34", "QLabel", "tab_4", { 270, 100, 261, 16 }, {}, {} },
        { "label_31", "QLabel", "tab_4", { 320, 10, 251, 21 }, "KelpaBuild v.0.2", {} },
        { "label_23", "QLabel", "tab_4", { 360, 120, 111, 16 }, "04.2013", {} },
        { "cbPadFF", "QCheckBox", "tab_4", { 20, 130, 211, 18 }, "Pad with 0xFF instead of 0x00", {} },
        { "btnTestBoot", "QPushButton", "tab_4", { 20, 160, 141, 31 }, "Test boot...", {} },
        { "label_45", "QLabel", "centralWidget", { 660, 360, 31, 16 }, ". . .", {} },
    };
    return objects;
}

// The bank display, by bank: bar and name label share x and y; the caption lies below.
struct BankRow {
    // Has to be "Bank" plus one hex digit, with the name label the same word behind an "l":
    // bankBarsBeforeFirstRefresh builds the label's name from the bar's.
    const char *bar;
    const char *nameLabel;
    // Only the corner is kept here. placedObjects_data adds the sizes, 81 x 23 for the bar and 81
    // x 21 for the name label, so a change of size belongs there.
    int x, y;
    const char *caption;
    QRect captionGeometry;
    // Compared character by character, so the leading blank of " OS, B0" is part of the expected
    // text.
    const char *captionText;
    // The bar's value before any refresh, on the 0 to 8192 scale that bankBarsBeforeFirstRefresh
    // checks.
    int startValue;
};

const QList<BankRow> &bankRows()
{
    // Columns lie 80 pixels apart and bars are 81 wide, so neighbours share one pixel column. The
    // second row starts at y 408, beyond the window's fixed height of 400: banks 8 to F are out of
    // view at the start, though not hidden. The 483 of Bank0 is the same number that startValues
    // expects from osImageSize().
    static const QList<BankRow> rows = {
        { "Bank0", "lBank0", 10, 360, "label_3", { 1, 382, 51, 20 }, " OS, B0", 483 },
        { "Bank1", "lBank1", 90, 360, "label_12", { 90, 382, 16, 16 }, "B1", 1 },
        { "Bank2", "lBank2", 170, 360, "label_15", { 170, 382, 16, 16 }, "B2", 1 },
        { "Bank3", "lBank3", 250, 360, "label_16", { 250, 382, 16, 16 }, "B3", 1 },
        { "Bank4", "lBank4", 330, 360, "label_17", { 330, 382, 16, 16 }, "B4", 1 },
        { "Bank5", "lBank5", 410, 360, "label_18", { 410, 382, 16, 16 }, "B5", 1 },
        { "Bank6", "lBank6", 490, 360, "label_19", { 490, 382, 16, 16 }, "B6", 1 },
        { "Bank7", "lBank7", 570, 360, "label_20", { 570, 382, 16, 16 }, "B7", 1 },
        { "Bank8", "lBank8", 10, 408, "label_40", { 1, 430, 51, 20 }, "B8", 0 },
        { "Bank9", "lBank9", 90, 408, "label_42", { 90, 430, 16, 16 }, "B9", 1 },
        { "BankA", "lBankA", 170, 408, "label_37", { 170, 430, 16, 16 }, "BA", 1 },
        { "BankB", "lBankB", 250, 408, "label_38", { 250, 430, 16, 16 }, "BB", 1 },
        { "BankC", "lBankC", 330, 408, "label_39", { 330, 430, 16, 16 }, "BC", 1 },
        { "BankD", "lBankD", 410, 408, "label_44", { 410, 430, 16, 16 }, "BD", 1 },
        { "BankE", "lBankE", 490, 408, "label_43", { 490, 430, 16, 16 }, "BE", 1 },
        { "BankF", "lBankF", 570, 408, "label_41", { 570, 430, 16, 16 }, "BF", 1 },
    };
    return rows;
}

// The settings grid on "Config Vardo": captions in column 0, lists (and the counter) in column 2.
struct GridRow {
    // The row in the QGridLayout, not the index in this table. The two part after row 3, because
    // row 4 has no widgets of this table and settingsGridShape checks it separately.
    int row;
    const char *caption;
    const char *captionText;
    // Also the row's tag in settingsGrid_data, so it has to differ from row to row.
    const char *item;
    const char *itemClass;
    // False for the key lists of banks 8 to F: the window starts on the variant with at most 8
    // programs, so only the lists of banks 0 to 7 can be used.
    bool itemEnabled;
};

const QList<GridRow> &gridRows()
{
    static const QList<GridRow> rows = {
        { 0, "label_21", "Chars left:", "lbcharAvailable", "QLabel", true },
        { 1, "label", "Border", "cbborderColor", "QComboBox", true },
        { 2, "label_4", "Screen", "cbScreenColor", "QComboBox", true },
        { 3, "label_5", "Text", "cbTextColor", "QComboBox", true },
        { 5, "label_6", "Bank 0 key", "cbbank0Key", "QComboBox", true },
        { 6, "label_7", "Bank 1 key", "cbbank1Key", "QComboBox", true },
        { 7, "label_9", "Bank 2 key", "cbbank2Key", "QComboBox", true },
        { 8, "label_11", "Bank 3 key", "cbbank3Key", "QComboBox", true },
        { 9, "label_10", "Bank 4 key", "cbbank4Key", "QComboBox", true },
        { 10, "label_8", "Bank 5 key", "cbbank5Key", "QComboBox", true },
        { 11, "label_14", "Bank 6 key", "cbbank6Key", "QComboBox", true },
        { 12, "label_13", "Bank 7 key", "cbbank7Key", "QComboBox", true },
        { 13, "label_27", "Bank 8 key", "cbbank8Key", "QComboBox", false },
        { 14, "label_28", "Bank 9 key", "cbbank9Key", "QComboBox", false },
        { 15, "label_24", "Bank A key", "cbbankAKey", "QComboBox", false },
        { 16, "label_25", "Bank B key", "cbbankBKey", "QComboBox", false },
        { 17, "label_26", "Bank C key", "cbbankCKey", "QComboBox", false },
        { 18, "label_29", "Bank D key", "cbbankDKey", "QComboBox", false },
        { 19, "label_35", "Bank E key", "cbbankEKey", "QComboBox", false },
        { 20, "label_36", "Bank F key", "cbbankFKey", "QComboBox", false },
    };
    return rows;
}

// The key list as the C64 keyboard gives the codes, transcribed by code.
std::map<int, QString> keyNames()
{
    // The calls below fill each code from 0x00 to 0xFF exactly once. keyLists depends on this: a
    // gap would shift the later entries and break the rule that an item's index is its key code.
    std::map<int, QString> names;
    // Gives the names of a run to consecutive codes from first on. In the run at 0x81, "F1" is the
    // fifth name, at index 4, and lands on 0x85. A name left out of a run moves all later ones in
    // it down by one code, and a run that is too long silently overwrites codes set before.
    auto put = [&names](int first, const QStringList &run) {
        for (int i = 0; i < run.size(); ++i)
            names[first + i] = run[i];
    };
    // Both ends are included, so none(0x60, 0x80) fills 33 codes.
    auto none = [&names](int first, int last) {
        for (int code = first; code <= last; ++code)
            names[code] = QStringLiteral("[none]");
    };
    put(0x00, { "[none]", "Ctrl-A", "Ctrl-B", "RUNSTOP/Ctrl-C", "Ctrl-D", "Ctrl+E/Ctrl-2", "Ctrl- <- / Ctrl-F",
                "Ctrl-G", "Ctrl-H", "Ctrl-I", "Ctrl-J", "Ctrl-K", "Ctrl-L", "Return / Ctrl-M", "Ctrl-N", "Ctrl-O" });
    put(0x10, { "Ctrl-P", "CRSR Down / Ctrl-Q", "Ctrl-9 / Ctrl-R", "CLR-HOME / Ctrl-S", "INS-DEL / Ctrl-T",
                "Ctrl-U", "Ctrl-V", "Ctrl-W", "Ctrl-X", "Ctrl-Y", "Ctrl-Z", "Ctrl-:", "Ctrl-3 / Ctrl-Pound",
                "CRSR Right / Ctrl-;", "Ctrl-6 / Ctrl-up", "Ctrl-7 / Ctrl-=" });
    put(0x20, { "SPACE", "! / Shift-1", "\" / Shift-2", "# / Shift-3", "$ / Shift-4", "% / Shift-5",
                "& / Shift-6", "' / Shift-7", "( / Shift-8", ") / Shift-9 /Cbm-9", "*", "+", ",", "-", ".", "/" });
    put(0x30, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "< / Shift-,", "=", "> / Shift-.",
                "? / Shift-/" });
    put(0x40, { "@" });
    // Plain and shifted letters are 0x80 apart: 'A' goes to 0x41 and "Shift-A" to 0xC1, 'Z' to
    // 0x5A and "Shift-Z" to 0xDA. The runs at 0x5B and 0xDB continue right behind them.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        names[0x41 + (letter - 'A')] = QString(QChar(letter));
        names[0xC1 + (letter - 'A')] = QStringLiteral("Shift-") + QChar(letter);
    }
    put(0x5B, { "[ / Shift-:", "Pound", "] / Shift-;", "Up arrow", "<-- (left arrow)" });
    none(0x60, 0x80);
    put(0x81, { "Cbm-1", "[none]", "Shift-RunStop", "[none]", "F1", "F3", "F5", "F7", "F2", "F4", "F6", "F8",
                "Shift-Return", "[none]", "[none]" });
    put(0x90, { "Ctrl-1", "Shift-CrsrUP", "Ctrl-0", "Shift-ClrHome", "Shift-InsDel", "Cbm-2", "Cbm-3", "Cbm-4",
                "Cbm-5", "Cbm-6", "Cbm-7", "Cbm-8", "Ctrl-5", "Shift-CrsrRight", "Ctrl-8", "Ctrl-4" });
    put(0xA0, { "Shift-Space", "Cbm-K", "Cbm-I", "Cbm-T", "Cbm-@", "Cbm-G", "Cbm-+", "Cbm-M", "Cbm-Pound",
                "Shift-Pound", "Cbm-N", "Cbm-Q", "Cbm-D", "Cbm-Z", "Cbm-S", "Cbm-P" });
    put(0xB0, { "Cbm-A", "Cbm-E", "Cbm-R", "Cbm-W", "Cbm-H", "Cbm-J", "Cbm-L", "Cbm-Y", "Cbm-U", "Cbm-O",
                "Shift-@", "Cbm-F", "Cbm-C", "Cbm-X", "Cbm-V", "Cbm-B" });
    put(0xC0, { "Shift-*" });
    // The blanks inside "Cbm- - " and "Shift- - " are part of the expected text, including the one
    // at the end.
    put(0xDB, { "Shift-+", "Cbm- - ", "Shift- - ", "Shift-UpArrow", "Cbm-*" });
    none(0xE0, 0xFF);
    return names;
}

// The order matters, since choiceLists_data gives start colours as indexes into this list: 0 is
// Black for the border, 8 Orange for the screen and 7 Yellow for the text.
const QStringList ColourNames = { "Black", "White", "Red", "Cyan", "Purple", "Green", "Blue", "Yellow", "Orange",
                                  "Brown", "Light red", "Dark grey", "Grey", "Light green", "Light blue",
                                  "Light grey" };

// Copies the captions in list order, so that a comparison covers their number, wording and order
// at once.
QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Reads the caption of labels and of buttons, where the button base class takes in both push
// buttons and check boxes. Other classes give a null string, so a table row that demands a
// non-empty text of, say, a combo box fails.
QString shownText(const QObject *object)
{
    if (auto *label = qobject_cast<const QLabel *>(object))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(object))
        return button->text();
    return {};
}

// Takes direct children only and skips layouts and other objects that are not widgets. Qt keeps
// this list in stacking order, bottom first, and raise() or lower() moves a widget within it; that
// is why the same helper serves both the stacking and the creation order checks. A widget without
// a name appears as an empty string.
QStringList widgetChildNames(const QObject *parent)
{
    QStringList names;
    for (const QObject *child : parent->children()) {
        if (child->isWidgetType())
            names << child->objectName();
    }
    return names;
}

} // namespace

// Qt Test runs initTestCase first, then each private slot as a test, once per row when a slot of
// the same name with _data exists, and cleanupTestCase last. The tests share one window that is
// never shown, so a test that has to show or change a window must build its own, as
// settingsScrollVerticallyOnly and severalWindowsKeepTheirOwnState do.
class TestWindowLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // Searches the whole tree below the window by name and type. The result is null when either
    // does not match, so a wrong type in the template argument looks the same as a missing widget.
    template <typename T>
    T *widget(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

private slots:
    // Nothing below changes the window, so one serves every row.
    void initTestCase() { window = std::make_unique<MainWindow>(); }
    // Destroys the window while the QApplication made by QTEST_MAIN still exists; widgets must not
    // outlive it.
    void cleanupTestCase() { window.reset(); }

    void window700x400WithTitleAndIcon()
    {
        QCOMPARE(window->objectName(), QStringLiteral("MainWindow"));
        // The same size as current, minimum and maximum is what keeps the user from resizing the
        // window.
        QCOMPARE(window->size(), QSize(700, 400));
        QCOMPARE(window->minimumSize(), QSize(700, 400));
        QCOMPARE(window->maximumSize(), QSize(700, 400));
        QCOMPARE(window->windowTitle(), QStringLiteral("build Kelpa"));
        QCOMPARE(window->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(window->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(window->sizePolicy().horizontalStretch(), 1);
        QCOMPARE(window->sizePolicy().verticalStretch(), 1);
        QCOMPARE(window->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(window->iconSize(), QSize(48, 48));
        QVERIFY(!window->isAnimated());
        QCOMPARE(window->tabShape(), QTabWidget::Rounded);
        QVERIFY(window->styleSheet().isEmpty());
        // QIcon does not scale a pixmap up to the size asked for, so getting the full 48 x 48
        // shows that the icon holds an image at least that large.
        QCOMPARE(window->windowIcon().pixmap(QSize(48, 48)).size(), QSize(48, 48));
        QVERIFY(window->windowIcon().pixmap(QSize(48, 48)).hasAlphaChannel());
        QCOMPARE(window->centralWidget()->objectName(), QStringLiteral("centralWidget"));
    }

    // These values belong together: the start variant is "Vardo 2.8 (max 8 programs) (483B)",
    // entry 1 of vardoSelect. The text limit of 182 is one more than the 181 that the counter
    // shows at the start.
    void startValues()
    {
        QCOMPARE(window->maxPrograms(), 8);
        QCOMPARE(window->osImageSize(), 483);
        QCOMPARE(window->menuTextLimit(), 182);
        // QString tells null from empty. Both lines together demand a string that has been set but
        // holds nothing, so a default-constructed QString would fail.
        QVERIFY(!window->lastDir().isNull());
        QVERIFY(window->lastDir().isEmpty());
        QVERIFY(window->programList().isEmpty());
    }

    void pages_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("program list") << 0 << "tab" << "Compose";
        QTest::newRow("menu editor") << 1 << "tab_2" << "Config Vardo";
        QTest::newRow("ROM output") << 2 << "tab_4" << "Compile ROM image";
    }
    // The index column is the tab's position, so each row ties page object, title and place in the
    // tab bar together.
    void pages()
    {
        QFETCH(int, index);
        QFETCH(QString, page);
        QFETCH(QString, title);
        auto *tabs = widget<QTabWidget>("tabWidget");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->widget(index)->objectName(), page);
        // Demands a plain QWidget as the page, not a subclass with a meta-object of its own.
        QCOMPARE(QString::fromLatin1(tabs->widget(index)->metaObject()->className()), QStringLiteral("QWidget"));
        QCOMPARE(tabs->tabText(index), title);
    }

    // Page 1 is "tab_2", the menu editor. settingsScrollVerticallyOnly needs it in front too, as
    // its scroll area lies on that page.
    void menuEditorPageInFront() { QCOMPARE(widget<QTabWidget>("tabWidget")->currentIndex(), 1); }

    // Joins both tables into one set of rows. The values have to be streamed in the order of the
    // columns above them, because Qt Test matches them by position and type.
    void placedObjects_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<bool>("enabled");
        for (const Placed &object : placedObjectTable())
            QTest::newRow(object.name) << object.className << object.parent << object.geometry << object.text
                                       << object.styleSheet << object.enabled;
        // Each bank gives three rows: bar, name label and caption. For Bank0 these are the bar at
        // (10, 360) sized 81 x 23, lBank0 at the same corner sized 81 x 21, and label_3 with its
        // own geometry.
        for (const BankRow &bank : bankRows()) {
            QTest::newRow(bank.bar) << "QProgressBar" << "centralWidget" << QRect(bank.x, bank.y, 81, 23)
                                    << QString() << BarStartStyle << true;
            // The text is "" and not QString(), so the label is checked and has to be empty at the
            // start.
            QTest::newRow(bank.nameLabel) << "QLabel" << "centralWidget" << QRect(bank.x, bank.y, 81, 21)
                                          << "" << QString() << true;
            QTest::newRow(bank.caption) << "QLabel" << "centralWidget" << bank.captionGeometry
                                        << bank.captionText << QString() << true;
        }
    }
    void placedObjects()
    {
        QFETCH(QString, className);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, styleSheet);
        QFETCH(bool, enabled);
        // The tag is the object's name, which saves a column and makes a failing row name its
        // widget.
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // Collects all matches instead of the first, so both a missing widget and a name given
        // twice fail here, before first() is used.
        const QList<QWidget *> found = window->findChildren<QWidget *>(name);
        QCOMPARE(found.size(), 1);
        QWidget *object = found.first();
        QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
        QCOMPARE(object->parent()->objectName(), parent);
        QCOMPARE(object->geometry(), geometry);
        // Null marks a text that the row leaves open; an empty but non-null text goes on to the
        // comparison.
        if (!text.isNull())
            QCOMPARE(shownText(object), text);
        QCOMPARE(object->styleSheet(), styleSheet);
        QCOMPARE(object->isEnabled(), enabled);
    }

    void settingsGrid_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("captionText");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("itemClass");
        QTest::addColumn<bool>("itemEnabled");
        for (const GridRow &row : gridRows())
            QTest::newRow(row.item) << row.row << row.caption << row.captionText << row.item << row.itemClass
                                    << row.itemEnabled;
    }
    void settingsGrid()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, captionText);
        QFETCH(QString, item);
        QFETCH(QString, itemClass);
        QFETCH(bool, itemEnabled);
        auto *grid = window->findChild<QGridLayout *>(QStringLiteral("gridLayout"));
        QVERIFY(grid);
        // The grid has to sit on the very widget that the scroll area scrolls, otherwise its rows
        // would not move with the scroll bar.
        QCOMPARE(grid->parentWidget(), widget<QScrollArea>("scrollArea")->widget());

        auto *label = window->findChild<QLabel *>(caption);
        QWidget *setting = window->findChild<QWidget *>(item);
        QVERIFY(label && setting);
        QCOMPARE(label->text(), captionText);
        QCOMPARE(QString::fromLatin1(setting->metaObject()->className()), itemClass);
        QCOMPARE(setting->isEnabled(), itemEnabled);
        // getItemPosition returns its results through these four variables. They are compared as
        // one list, so a wrong row, column or span all show up in a single check: row 5 expects {
        // 5, 0, 1, 1 } for the caption and { 5, 2, 1, 1 } for the list.
        int r, c, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(label), &r, &c, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({ r, c, rowSpan, columnSpan }), QList<int>({ row, 0, 1, 1 }));
        grid->getItemPosition(grid->indexOf(setting), &r, &c, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({ r, c, rowSpan, columnSpan }), QList<int>({ row, 2, 1, 1 }));
    }

    void settingsGridShape()
    {
        auto *grid = window->findChild<QGridLayout *>(QStringLiteral("gridLayout"));
        QCOMPARE(grid->spacing(), 2);
        QCOMPARE(grid->contentsMargins(), QMargins(0, 0, 0, 0));
        // SetFixedSize holds the host widget at the layout's size hint. It therefore keeps its
        // full height instead of being squeezed into the scroll area, and there is something to
        // scroll.
        QCOMPARE(grid->sizeConstraint(), QLayout::SetFixedSize);
        // Row 4 holds the spacer that parts the colours from the keys; column 1 stays empty.
        QSpacerItem *spacer = nullptr;
        // Goes through all layout items, not just those in gridRows(), so an extra item put into
        // column 1 fails as well.
        for (int i = 0; i < grid->count(); ++i) {
            int r, c, rowSpan, columnSpan;
            grid->getItemPosition(i, &r, &c, &rowSpan, &columnSpan);
            QVERIFY(c != 1);
            if (grid->itemAt(i)->spacerItem())
                spacer = grid->itemAt(i)->spacerItem();
        }
        // Stops the test before the lines below would use a null pointer.
        QVERIFY(spacer);
        QCOMPARE(spacer->sizeHint(), QSize(20, 20));
        QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        int r, c, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(spacer), &r, &c, &rowSpan, &columnSpan);
        QCOMPARE(QList<int>({ r, c }), QList<int>({ 4, 0 }));
        QCOMPARE(widget<QComboBox>("cbTextColor")->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(widget<QComboBox>("cbTextColor")->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // The grid's first hosts are gone; its widgets keep their creation order in the scroll area.
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents")));
        QVERIFY(!window->findChild<QWidget *>(QStringLiteral("gridLayoutWidget")));
        // The list has 41 names: 20 captions and 20 settings from gridRows(), and
        // btnMenuFromPrograms, which that table does not hold. A new widget in the grid has to be
        // added here at its place in the creation order.
        QCOMPARE(widgetChildNames(grid->parentWidget()),
                 QStringList({ "cbbankCKey", "cbbankFKey", "label_21", "cbbank2Key", "label_11", "label_5",
                               "cbbank0Key", "label_7", "label_6", "cbbank1Key", "label_10", "cbbank5Key",
                               "cbbank4Key", "cbbank3Key", "label_9", "cbbank6Key", "cbbank7Key", "label_14",
                               "cbScreenColor", "label_8", "label_13", "cbborderColor", "label", "cbTextColor",
                               "label_4", "cbbankBKey", "label_27", "label_26", "cbbankDKey", "label_35",
                               "label_28", "label_36", "label_24", "cbbank9Key", "label_29", "cbbank8Key",
                               "cbbankAKey", "cbbankEKey", "label_25", "lbcharAvailable", "btnMenuFromPrograms" }));
    }

    void settingsScrollVerticallyOnly()
    {
        // Needs a window of its own because it has to be shown: the scroll range is only worked
        // out once the widgets are laid out, and the shared window stays unshown for the other
        // tests.
        MainWindow shown;
        auto *area = shown.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(area->widgetResizable());
        shown.show();
        // Showing is asynchronous on some platforms, so the scroll bar is read only after the
        // window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        // The 21 rows are taller than the area.
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
    }

    // Siblings overlap here, so their order decides what the user sees. The full lists are
    // compared, which means that a new child of either parent has to be entered at its place.
    void stackingOrder_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("bottomToTop");
        QTest::newRow("editor above its border, top strip above the editor")
            << "tab_2"
            << QStringList{ "screen", "btnSaveBin", "btnImportBin", "btnPatchBin", "menuEditor", "screen2",
                            "scrollArea" };
        // Only the order within a pair matters to the eye, for example Bank8 before lBank8: bar
        // and label share a corner, and a label below its bar would be covered.
        QTest::newRow("each name label above its bank's bar")
            << "centralWidget"
            << QStringList{ "tabWidget", "Bank7", "Bank6", "Bank4", "Bank5", "Bank2", "Bank3", "Bank0", "Bank1",
                            "label_3", "label_12", "label_15", "label_16", "label_17", "label_18", "label_19",
                            "label_20", "lBank0", "lBank1", "lBank2", "lBank3", "lBank4", "lBank5", "lBank6",
                            "lBank7", "BankE", "Bank8", "BankA", "BankC", "lBank8", "label_37", "Bank9", "lBankE",
                            "BankB", "label_38", "lBankC", "BankD", "label_39", "label_40", "lBankA", "label_41",
                            "label_42", "BankF", "label_43", "label_44", "label_45", "lBank9", "lBankB",
                            "lBankD", "lBankF" };
    }
    void stackingOrder()
    {
        QFETCH(QString, parent);
        QFETCH(QStringList, bottomToTop);
        // Children come bottom first, so the last name in the list is the topmost widget.
        QCOMPARE(widgetChildNames(window->findChild<QWidget *>(parent)), bottomToTop);
    }

    void bankBarsBeforeFirstRefresh_data()
    {
        QTest::addColumn<int>("value");
        for (const BankRow &bank : bankRows())
            QTest::newRow(bank.bar) << bank.startValue;
    }
    void bankBarsBeforeFirstRefresh()
    {
        QFETCH(int, value);
        auto *bar = window->findChild<QProgressBar *>(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 8192);
        QCOMPARE(bar->value(), value);
        QVERIFY(!bar->isTextVisible());
        // 16777215 is Qt's default maximum for a widget dimension, so only the width is limited,
        // to 200.
        QCOMPARE(bar->maximumSize(), QSize(200, 16777215));
        // Puts an "l" in front of the bar's name: "Bank0" leads to "lBank0".
        auto *name = window->findChild<QLabel *>(QLatin1Char('l') + bar->objectName());
        QCOMPARE(name->font().pointSize(), 7);
    }

    // Uses isHidden(), which tells whether a widget was hidden itself. isVisible() would be false
    // for every widget here, since the shared window is never shown.
    void onlyTheMarkerIsHidden()
    {
        for (QWidget *child : window->findChildren<QWidget *>()) {
            // findChildren goes down the whole tree, so this keeps only direct children of the
            // central widget. The pages of the tab widget, hidden in turn by the tab widget
            // itself, stay out.
            if (child->parentWidget() == window->centralWidget())
                QCOMPARE(child->isHidden(), child->objectName() == QStringLiteral("label_45"));
        }
        // Still needed after the loop, which would pass without ever meeting label_45 if that
        // label had another parent.
        QVERIFY(widget<QLabel>("label_45")->isHidden());
    }

    // The 62 labels add up from the tables: 9 in placedObjectTable(), 32 in bankRows() with two
    // per bank, and 20 captions plus the counter in gridRows(). A widget added to the window needs
    // its number raised here.
    void objectCounts()
    {
        // The tree holds exactly the objects of the layout: no stray widget, no name twice.
        QCOMPARE(window->findChildren<QLabel *>().size(), 62);
        // 19 lists stand in the settings grid, 3 for colours and 16 for keys; the other 3 are
        // vardoSelect, cbCompileRepeat and cbCompileParity.
        QCOMPARE(window->findChildren<QComboBox *>().size(), 22);
        QCOMPARE(window->findChildren<QProgressBar *>().size(), 16);
        // Seven of these are in placedObjectTable() and btnMenuFromPrograms is in the settings
        // grid. The ninth is in none of the tables, so only this count covers it.
        QCOMPARE(window->findChildren<QPushButton *>().size(), 9);
        QCOMPARE(window->findChildren<QCheckBox *>().size(), 1);
    }

    void keyLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("startCode");
        // The digit forms both the row's tag and the object name, so bank 10 becomes "cbbankAKey".
        const QStringList digits = { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F" };
        // Banks 0 to F start on the keys 1 to 9, 0 and A to F.
        const QList<int> startCodes = { 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,
                                        0x39, 0x30, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46 };
        // Bank 8 shows the shift in the codes: digit "8" gives cbbank8Key, which starts on 0x39,
        // the key 9, and bank 9 follows on 0x30, the key 0.
        for (int bank = 0; bank < 16; ++bank)
            QTest::addRow("bank %s key", qPrintable(digits[bank]))
                << QStringLiteral("cbbank%1Key").arg(digits[bank]) << startCodes[bank];
    }
    void keyLists()
    {
        QFETCH(QString, list);
        QFETCH(int, startCode);
        // Static, so the 256 names are built once and not again for each of the 16 lists.
        static const std::map<int, QString> names = keyNames();
        QStringList expected;
        // The map hands out its codes in ascending order, which is the order the list must have.
        // The name is joined on after formatting, so the percent sign in the name of 0x25 is not
        // taken for a format character. Code 0x85 gives "0x85 - F1".
        for (const auto &[code, name] : names)
            expected << QString::asprintf("0x%02X - ", code) + name;
        auto *keys = window->findChild<QComboBox *>(list);
        QCOMPARE(itemsOf(keys), expected);
        // An index can be compared with a key code because the list holds all 256 codes without a
        // gap: 0x31 is item 49.
        QCOMPARE(keys->currentIndex(), startCode);
    }

    // Whole captions written out by hand. They do not go through keyNames(), so a slip in its runs
    // or in the prefix format cannot hide in both the expected and the actual text.
    void keyItemExamples_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("no key") << 0x00 << "0x00 - [none]";
        QTest::newRow("Return") << 0x0D << "0x0D - Return / Ctrl-M";
        QTest::newRow("space bar") << 0x20 << "0x20 - SPACE";
        QTest::newRow("digit 1") << 0x31 << "0x31 - 1";
        QTest::newRow("F1") << 0x85 << "0x85 - F1";
        QTest::newRow("Cbm-minus ends in a blank") << 0xDC << "0xDC - Cbm- - ";
        QTest::newRow("Cbm-star") << 0xDF << "0xDF - Cbm-*";
    }
    void keyItemExamples()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        // Uses the code directly as the index, under the same rule as keyLists. One list is
        // enough, as keyLists holds all 16 to the same items.
        QCOMPARE(widget<QComboBox>("cbbank0Key")->itemText(code), text);
    }

    void choiceLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("startIndex");
        // Entry 1 is the start variant, and the 8 programs and 483 bytes in its caption are the
        // numbers that startValues expects.
        QTest::newRow("menu variant") << "vardoSelect"
                                      << QStringList{ "Vardo Lumo (1 program) (184B)",
                                                      "Vardo 2.8 (max 8 programs) (483B)",
                                                      "Vardo 2.16 (max 16 programs, 27010 ROM) (640B)" }
                                      << 1;
        QTest::newRow("border colour") << "cbborderColor" << ColourNames << 0;
        QTest::newRow("screen colour") << "cbScreenColor" << ColourNames << 8;
        QTest::newRow("text colour") << "cbTextColor" << ColourNames << 7;
        QTest::newRow("repeat") << "cbCompileRepeat" << QStringList{ "x1", "x2", "x4", "x8" } << 0;
        QTest::newRow("parity") << "cbCompileParity" << QStringList{ "None", "Even/Odd" } << 0;
    }
    // Compares the items before the index, so that a start index is only judged against a list
    // known to be right.
    void choiceLists()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        QFETCH(int, startIndex);
        auto *choices = window->findChild<QComboBox *>(list);
        QCOMPARE(itemsOf(choices), items);
        QCOMPARE(choices->currentIndex(), startIndex);
    }

    // The variant list's captions name each carried image's size and the programs its cartridge takes,
    // as in "Vardo 2.8 (max 8 programs) (483B)": the numbers must be those of the images themselves.
    void variantCaptionsNameTheImages_data()
    {
        QTest::addColumn<int>("variant");
        // The tags are read from the window itself, which works because initTestCase runs before
        // any _data function. A variant without an entry in the list gets an empty caption, and
        // the match in the test below then fails.
        for (int variant = 0; variant < OsVariantCount; ++variant)
            QTest::newRow(qPrintable(widget<QComboBox>("vardoSelect")->itemText(variant))) << variant;
    }
    void variantCaptionsNameTheImages()
    {
        QFETCH(int, variant);
        // The position in vardoSelect is used as the enum value, so the list and OsVariant have to
        // keep the same order.
        const OsImageLayout &layout = osImageLayout(OsVariant(variant));
        const QString caption = widget<QComboBox>("vardoSelect")->itemText(variant);
        // Takes the number behind the first bracket, with or without "max ". It gives 1 for "(1
        // program)" and 16 for "(max 16 programs, 27010 ROM)"; the closing bracket is not asked
        // for, since more text may follow.
        const QRegularExpressionMatch programs = QRegularExpression(QStringLiteral("\\((?:max )?(\\d+) programs?")).match(caption);
        // Anchored to the end of the caption and bound to the "B", so "(640B)" gives 640 and the
        // 27010 earlier in the same caption is never taken.
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("\\((\\d+)B\\)$")).match(caption);
        // Prints the caption on failure; without this check a failed match would turn into the
        // number 0 below.
        QVERIFY2(programs.hasMatch() && size.hasMatch(), qPrintable(caption));
        QCOMPARE(programs.captured(1).toInt(), layout.bankCount);
        QCOMPARE(size.captured(1).toInt(), layout.imageSize);
    }

    // Before the first edit the characters-left counter shows the start variant's whole text room.
    void counterStartsAtTheTextRoom()
    {
        const OsImageLayout &start = osImageLayout(OsVariant(widget<QComboBox>("vardoSelect")->currentIndex()));
        // Takes the expected number from the image layout, so it follows a change there, while
        // counterBeforeFirstEdit holds the literal 181.
        QCOMPARE(widget<QLabel>("lbcharAvailable")->text(), QString::number(start.textRoom));
    }

    // Covers only the check box and some looks. The start entries of the repeat and parity lists,
    // "x1" and "None", are checked in choiceLists.
    void romOutputStartsUnsplitOncePaddedWithFF()
    {
        QVERIFY(widget<QCheckBox>("cbPadFF")->isChecked());
        QCOMPARE(widget<QComboBox>("vardoSelect")->maxVisibleItems(), 4);
        QCOMPARE(widget<QLabel>("label_31")->font().pointSize(), 16);
        QVERIFY(widget<QLabel>("label_31")->font().bold());
    }

    void menuEditorPreviewsTheMenuScreen()
    {
        auto *editor = widget<QPlainTextEdit>("menuEditor");
        QVERIFY(editor->toPlainText().isEmpty());
        QCOMPARE(editor->toolTip(), QStringLiteral("Avoid using lower case - they won't work"));
        // With both scroll bars off, the whole area of the editor is left to the text.
        QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(editor->frameShape(), QFrame::NoFrame);
        QCOMPARE(editor->lineWidth(), 0);
        QVERIFY(editor->styleSheet().isEmpty());
        // The C64 font from the bundle, really loaded: the editor resolves to it.
        QCOMPARE(editor->font().family(), QStringLiteral("Commodore 64 Pixeled"));
        // The family name alone proves little, because font() returns what was asked for even if
        // Qt had to substitute another font. The two lines below check that the family is
        // registered and that QFontInfo, which reports the font really used, names it too.
        QCOMPARE(editor->font().pointSize(), 8);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Commodore 64 Pixeled")));
        QCOMPARE(QFontInfo(editor->font()).family(), QStringLiteral("Commodore 64 Pixeled"));
        // Start colours: yellow on orange, a dimmed blue pair while the page is disabled.
        const QPalette palette = editor->palette();
        // Active and inactive need the same colours, or the preview would change when the window
        // loses the focus.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            QCOMPARE(palette.color(group, QPalette::Text), QColor(191, 206, 114));
            QCOMPARE(palette.color(group, QPalette::Base), QColor(139, 84, 41));
        }
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor(0, 60, 79));
        QCOMPARE(palette.color(QPalette::Disabled, QPalette::Base), QColor(0, 120, 159));
    }

    void counterBeforeFirstEdit()
    {
        auto *counter = widget<QLabel>("lbcharAvailable");
        // The literal value fixes what the user sees; if the text room of the start variant
        // changes on purpose, this line has to change with it.
        QCOMPARE(counter->text(), QStringLiteral("181"));
        QVERIFY(counter->styleSheet().isEmpty());
        QVERIFY(counter->toolTip().isEmpty());
    }

    void slotTable()
    {
        // Every user action arrives as one of these, in this order; no signals of the window's own.
        const QMetaObject *meta = window->metaObject();
        QCOMPARE(QString::fromLatin1(meta->className()), QStringLiteral("MainWindow"));
        QStringList signatures;
        // Starting at methodOffset() leaves out all that is inherited from QMainWindow and its
        // bases, so only the methods MainWindow itself declares are walked.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // A signal or an invokable method declared in the class fails here, and a slot that is
            // not public fails on the next line.
            QCOMPARE(method.methodType(), QMetaMethod::Slot);
            QCOMPARE(method.access(), QMetaMethod::Public);
            // Slots without parameters skip this loop. A parameter left without a name in the
            // declaration comes back empty and fails.
            for (const QByteArray &parameter : method.parameterNames())
                QCOMPARE(parameter, QByteArray("index"));
            signatures << QString::fromLatin1(method.methodSignature());
        }
        // The meta-object lists slots in the order of their declaration, so moving one in the
        // header fails this as much as adding or renaming one. The list has to be kept in step
        // with the class.
        QCOMPARE(signatures, QStringList({ "vardoChanged(int)", "addProgram0()", "borderColorChanged(int)",
                                      "screenColorChanged(int)", "textColorChanged(int)", "menuTextModified()",
                                      "btnSaveBinPressed()", "btnImportBinPressed()", "btnPatchBinPressed()",
                                      "btnRemoveClicked()", "btnGenerateSingleClicked()", "btnTestBootClicked()",
                                      "testBootChecked()", "btnSaveCrtClicked()", "newProject()",
                                      "openProjectChosen()", "saveProject()", "saveProjectAs()",
                                      "menuFromPrograms()", "showShortHelp()" }));
    }

    // Entry 2 is the variant for 16 programs. Choosing it in one window must move that window's
    // limit from 8 to 16 and leave the shared one at 8, which would fail if the state were static
    // or global.
    void severalWindowsKeepTheirOwnState()
    {
        MainWindow other;
        other.findChild<QComboBox *>(QStringLiteral("vardoSelect"))->setCurrentIndex(2);
        QCOMPARE(other.maxPrograms(), 16);
        QCOMPARE(window->maxPrograms(), 8);
    }
};

// Supplies main() with a QApplication, which widgets need before they can be built. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
