// The menu editor page: the characters-left counter and the colour preview, driven through the
// window's own lists and editor as the user drives them.

#include "gui/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QWheelEvent>

namespace {

// The first three values are positions in the window's "vardoSelect" list and go straight into
// setCurrentIndex(), so they must follow that list's order. NoSwitch is no position:
// charactersLeft() compares against it and then leaves the list alone.
enum Variant { Lumo = 0, Vardo28 = 1, Vardo216 = 2, NoSwitch = -2 };

// These three texts are compared with the counter's style sheet and tooltip as whole strings, so a
// changed space or full stop in the window fails the tests even if it looks the same to the user.
const QString Red = QStringLiteral("background-color: rgb(255, 0, 0);");
const QString Truncated = QStringLiteral("Will be truncated!");
const QString Fits = QStringLiteral("Seems OK.");

// The sixteen C64 colours by number: the border's style sheet and the red, green, blue of the editor.
struct Colour {
    const char *name;
    // Compared as text, not as a colour: the space before the colon and the mixed case of the hex
    // digits have to match what the window sets.
    const char *borderStyle;
    // The same colour as in borderStyle, in decimal: Red's #883932 is 136, 57, 50. A change to one
    // has to be made in the other.
    QColor rgb;
};

// A colour's place in this list is its index in the window's colour lists, so the order is part of
// the test data. The list is built at the first call and shared by reference afterwards.
const QList<Colour> &c64Colours()
{
    static const QList<Colour> colours = {
        { "Black", "background-color : #000000;", { 0, 0, 0 } },
        { "White", "background-color : #FFFFFF;", { 255, 255, 255 } },
        { "Red", "background-color : #883932;", { 136, 57, 50 } },
        { "Cyan", "background-color : #67b6bd;", { 103, 182, 189 } },
        { "Purple", "background-color : #8b3f96;", { 139, 63, 150 } },
        { "Green", "background-color : #55a049;", { 85, 160, 73 } },
        { "Blue", "background-color : #40318d;", { 64, 49, 141 } },
        { "Yellow", "background-color : #bfce72;", { 191, 206, 114 } },
        { "Orange", "background-color : #8b5429;", { 139, 84, 41 } },
        { "Brown", "background-color : #574200;", { 87, 66, 0 } },
        { "Light red", "background-color : #b86962;", { 184, 105, 98 } },
        { "Dark grey", "background-color : #505050;", { 80, 80, 80 } },
        { "Grey", "background-color : #787878;", { 120, 120, 120 } },
        { "Light green", "background-color : #94e089;", { 148, 224, 137 } },
        { "Light blue", "background-color : #7869c4;", { 120, 105, 196 } },
        { "Light grey", "background-color : #9f9f9f;", { 159, 159, 159 } },
    };
    return colours;
}

// A palette keeps separate brushes for these three groups, so editorColours() has to look at each
// of them to notice a colour set for the active window only.
constexpr QPalette::ColorGroup AllGroups[] = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };

QString characters(int count)
{
    return QString(count, QLatin1Char('A'));
}

} // namespace

// Every test builds its own MainWindow, so no choice carries over from one row to the next.
// Widgets are looked up by object name and used without a null check: renaming one in the window
// crashes the test instead of failing a comparison.
class TestMenuEditor : public QObject {
    Q_OBJECT

private slots:
    void charactersLeft_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("deleteAfter");
        QTest::addColumn<int>("switchTo");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("onRed");

        // The room is 181 characters under Vardo 2.8 and 255 under Vardo 2.16, and the expected
        // text is that limit minus the length. The enum values are cast because QTest checks each
        // value's type against its column, here int.
        QTest::newRow("empty editor") << int(Vardo28) << "" << 0 << int(NoSwitch) << "181" << false;
        QTest::newRow("181 characters on one line fill the room")
            << int(Vardo28) << characters(181) << 0 << int(NoSwitch) << "0" << false;
        QTest::newRow("182 characters on one line are one too many")
            << int(Vardo28) << characters(182) << 0 << int(NoSwitch) << "-1" << true;
        // A line break takes one character of the room: 90 + 1 + 90 = 181 leaves 0. The + binds
        // tighter than <<, so the joined text goes into the row as one value.
        QTest::newRow("180 characters with a line break fill the room")
            << int(Vardo28) << characters(90) + '\n' + characters(90) << 0 << int(NoSwitch) << "0" << false;
        QTest::newRow("200 characters under Vardo 2.16")
            << int(Vardo216) << characters(200) << 0 << int(NoSwitch) << "55" << false;
        // The limit follows the variant without any edit of the text: 255 - 200 = 55 before the
        // switch, 181 - 200 = -19 after it.
        QTest::newRow("200 characters typed under Vardo 2.16, then Vardo 2.8 chosen")
            << int(Vardo216) << characters(200) << 0 << int(Vardo28) << "-19" << true;
        // Choosing Lumo does not bring a limit of its own: the 255 of the variant chosen before it
        // stays, so 55 are still left.
        QTest::newRow("200 characters typed under Vardo 2.16, then Lumo keeps the limit")
            << int(Vardo216) << characters(200) << 0 << int(Lumo) << "55" << false;
        QTest::newRow("255 characters under Vardo 2.16 fill the room")
            << int(Vardo216) << characters(255) << 0 << int(NoSwitch) << "0" << false;
        QTest::newRow("a 256th character under Vardo 2.16")
            << int(Vardo216) << characters(256) << 0 << int(NoSwitch) << "-1" << true;
        // 183 characters are two too many; after two deletions 181 remain and the counter is at 0.
        // Zero still counts as fitting, so red must go.
        QTest::newRow("deleting back to 0 clears the warning")
            << int(Vardo28) << characters(183) << 2 << int(NoSwitch) << "0" << false;
    }
    void charactersLeft()
    {
        QFETCH(int, variant);
        QFETCH(QString, text);
        QFETCH(int, deleteAfter);
        QFETCH(int, switchTo);
        QFETCH(QString, shown);
        QFETCH(bool, onRed);

        MainWindow window;
        auto *variants = window.findChild<QComboBox *>(QStringLiteral("vardoSelect"));
        auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("menuEditor"));
        auto *counter = window.findChild<QLabel *>(QStringLiteral("lbcharAvailable"));
        // The variant comes before the text so that the text is counted under the row's first
        // limit; the later switch then tests counting again.
        variants->setCurrentIndex(variant);
        editor->setPlainText(text);
        QTextCursor cursor = editor->textCursor();
        // setPlainText() leaves the cursor at the start, where deletePreviousChar() would have
        // nothing to delete. The cursor is a copy, but its edits go to the editor's own document.
        cursor.movePosition(QTextCursor::End);
        for (int i = 0; i < deleteAfter; ++i)
            cursor.deletePreviousChar();
        if (switchTo != NoSwitch)
            variants->setCurrentIndex(switchTo);

        QCOMPARE(counter->text(), shown);
        // A null QString equals an empty one, so without a warning the label must have no style
        // sheet at all, not merely another colour.
        QCOMPARE(counter->styleSheet(), onRed ? Red : QString());
        QCOMPARE(counter->toolTip(), onRed ? Truncated : Fits);
    }

    void borderColour_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("style");
        for (int index = 0; index < c64Colours().size(); ++index) {
            if (index != 0)  // black is the start colour: choosing it again changes nothing
                QTest::newRow(c64Colours()[index].name) << index << c64Colours()[index].borderStyle;
        }
    }
    void borderColour()
    {
        QFETCH(int, index);
        QFETCH(QString, style);
        MainWindow window;
        auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("menuEditor"));
        const QPalette before = editor->palette();
        window.findChild<QComboBox *>(QStringLiteral("cbborderColor"))->setCurrentIndex(index);
        QCOMPARE(window.findChild<QFrame *>(QStringLiteral("screen"))->styleSheet(), style);
        QCOMPARE(window.findChild<QFrame *>(QStringLiteral("screen2"))->styleSheet(), style);
        // The border is drawn by the two frames alone; choosing its colour must leave every brush
        // of the editor as it was.
        QCOMPARE(editor->palette(), before);
    }

    void editorColours_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("otherRole");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        const struct {
            const char *list;
            const char *what;
            QPalette::ColorRole role, otherRole;
            // The index that gets no row, as black gets none in borderColour_data(): orange (8)
            // for the screen, yellow (7) for the text. That leaves 15 rows for each list.
            int start;
        } lists[] = {
            { "cbScreenColor", "screen", QPalette::Base, QPalette::Text, 8 },
            { "cbTextColor", "text", QPalette::Text, QPalette::Base, 7 },
        };
        for (const auto &list : lists) {
            for (int index = 0; index < c64Colours().size(); ++index) {
                if (index != list.start)
                    QTest::addRow("%s %s", list.what, c64Colours()[index].name)
                        << list.list << int(list.role) << int(list.otherRole) << index << c64Colours()[index].rgb;
            }
        }
    }
    void editorColours()
    {
        QFETCH(QString, list);
        QFETCH(int, role);
        QFETCH(int, otherRole);
        QFETCH(int, index);
        QFETCH(QColor, colour);
        MainWindow window;
        auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("menuEditor"));
        const QPalette before = editor->palette();
        window.findChild<QComboBox *>(list)->setCurrentIndex(index);
        // Every colour group, so the choice also shows while the page is disabled.
        const QPalette after = editor->palette();
        for (QPalette::ColorGroup group : AllGroups) {
            QCOMPARE(after.brush(group, QPalette::ColorRole(role)).color(), colour);
            // The colour alone is not enough: a brush without the solid pattern can hold the right
            // colour and still not fill with it.
            QCOMPARE(after.brush(group, QPalette::ColorRole(role)).style(), Qt::SolidPattern);
            // Screen and text share one palette, so setting one role must not reset the other to a
            // default.
            QCOMPARE(after.brush(group, QPalette::ColorRole(otherRole)), before.brush(group, QPalette::ColorRole(otherRole)));
        }
        // No border colour was chosen in this window, so this is the style it starts with, written
        // differently from the "#000000" that choosing black gives.
        QCOMPARE(window.findChild<QFrame *>(QStringLiteral("screen"))->styleSheet(),
                 QStringLiteral("background-color: rgb(0, 0, 0);"));
    }

    void sameColourForScreenAndText()
    {
        MainWindow window;
        window.findChild<QComboBox *>(QStringLiteral("cbScreenColor"))->setCurrentIndex(6);
        window.findChild<QComboBox *>(QStringLiteral("cbTextColor"))->setCurrentIndex(6);
        const QPalette colours = window.findChild<QPlainTextEdit *>(QStringLiteral("menuEditor"))->palette();
        // Equal colours make the text unreadable, yet the window neither refuses the choice nor
        // shifts one of the two colours.
        QCOMPARE(colours.color(QPalette::Active, QPalette::Base), colours.color(QPalette::Active, QPalette::Text));
    }

    void listWithoutCurrentItemChangesNothing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("border") << "cbborderColor";
        QTest::newRow("screen") << "cbScreenColor";
        QTest::newRow("text") << "cbTextColor";
    }
    void listWithoutCurrentItemChangesNothing()
    {
        QFETCH(QString, list);
        MainWindow window;
        auto *colours = window.findChild<QComboBox *>(list);
        auto *editor = window.findChild<QPlainTextEdit *>(QStringLiteral("menuEditor"));
        auto *screen = window.findChild<QFrame *>(QStringLiteral("screen"));
        auto *screen2 = window.findChild<QFrame *>(QStringLiteral("screen2"));
        // 13 is none of the start colours (0, 8 and 7), so a fallback to the starting look would
        // show up in the comparisons below.
        colours->setCurrentIndex(13);
        const QPalette palette = editor->palette();
        const QString border = screen->styleSheet();
        // An index outside the list leaves the list without a current item.
        colours->setCurrentIndex(16);
        // Makes sure the case under test has really come about; the comparisons after it would
        // mean little if the list had kept item 13.
        QCOMPARE(colours->currentIndex(), -1);
        QCOMPARE(editor->palette(), palette);
        QCOMPARE(screen->styleSheet(), border);
        QCOMPARE(screen2->styleSheet(), border);
    }

    // The settings pane is taller than its scroll area; a user scrolls it with the wheel while the
    // pointer passes over the lists. Only a list the user has clicked or tabbed into takes the wheel.
    void wheelOverAListScrollsThePane_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("focused");

        QTest::newRow("an unfocused bank key list") << "cbbank3Key" << false;
        QTest::newRow("an unfocused colour list") << "cbScreenColor" << false;
        QTest::newRow("a bank key list with the keyboard focus") << "cbbank3Key" << true;
    }
    void wheelOverAListScrollsThePane()
    {
        QFETCH(QString, list);
        QFETCH(bool, focused);

        MainWindow window;
        window.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        window.show();
        // A widget has the keyboard focus only in an active window, so without this wait
        // hasFocus() below could fail by chance.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *combo = window.findChild<QComboBox *>(list);
        auto *pane = window.findChild<QScrollArea *>(QStringLiteral("scrollArea"));
        // With nothing to scroll, the bar would stay at 0 whether or not the wheel reached the
        // pane.
        QVERIFY(pane->verticalScrollBar()->maximum() > 0);
        if (focused) {
            combo->setFocus(Qt::MouseFocusReason);
            QVERIFY(combo->hasFocus());
        }
        const int index = combo->currentIndex();

        const QPoint inside = combo->rect().center();
        // An angle delta of -120 is one notch of a usual mouse wheel towards the user, which moves
        // a list one item down. sendEvent() delivers it before returning, and an event the list
        // ignores is passed on to its parents, which is how the pane gets it.
        QWheelEvent down(inside, combo->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &down);

        // Exactly one of the two may react: with focus the list goes one item on and the pane
        // stays at 0, without it the list keeps its item and the pane moves. The focused row needs
        // a list that does not start on its last item.
        QCOMPARE(combo->currentIndex(), focused ? index + 1 : index);
        QCOMPARE(pane->verticalScrollBar()->value() > 0, !focused);
    }
};

QTEST_MAIN(TestMenuEditor)
#include "tst_menueditor.moc"
