#include "gui/mainwindowui.h"

#include "core/c64/palette.h"
#include "core/menuos/menukeys.h"
#include "core/menuos/menusettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTabWidget>

namespace {

// The bank bars stand in two rows of eight, 80 pixels apart and 81 wide (neighbours share a pixel
// column); the label naming a bank's program lies over its bar, the bank's caption below it.
constexpr int BarPitch = 80;
constexpr int BarLeft = 10;
constexpr int FirstBarRowTop = 360;
constexpr int SecondBarRowTop = 408;
constexpr int CaptionDrop = 22;

// The look of a bar before the first refresh of the bank display.
constexpr char StartBarStyle[] =
    "QProgressBar::chunk {\n\tbackground-color: rgb(85, 85, 127);\nborder: 1px solid black;\n}";
// The border preview before any colour is chosen: black, the border list's first item.
constexpr char StartBorderStyle[] = "background-color: rgb(0, 0, 0);";

int barLeft(int bank)
{
    return BarLeft + BarPitch * (bank % BankBarsPerRow);
}

int barTop(int bank)
{
    return bank < BankBarsPerRow ? FirstBarRowTop : SecondBarRowTop;
}

QSizePolicy fixedPolicy(QWidget *widget, int stretch)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHorizontalStretch(stretch);
    policy.setVerticalStretch(stretch);
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    return policy;
}

template <typename Widget>
Widget *make(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(QRect(x, y, width, height));
    return widget;
}

template <typename Widget>
Widget *makeInGrid(QGridLayout *grid, QWidget *host, const char *name, int row, int column)
{
    auto *widget = new Widget(host);
    widget->setObjectName(QString::fromLatin1(name));
    grid->addWidget(widget, row, column, 1, 1);
    return widget;
}

QLabel *gridLabel(QGridLayout *grid, QWidget *host, const char *name, int row)
{
    return makeInGrid<QLabel>(grid, host, name, row, 0);
}

QComboBox *gridList(QGridLayout *grid, QWidget *host, const char *name, int row)
{
    return makeInGrid<QComboBox>(grid, host, name, row, 2);
}

QProgressBar *bankBar(QWidget *parent, int bank, int startValue)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("Bank") + bankDigit(bank));
    bar->setGeometry(QRect(barLeft(bank), barTop(bank), 81, 23));
    bar->setMaximumSize(QSize(200, 16777215));
    bar->setStyleSheet(QString::fromLatin1(StartBarStyle));
    bar->setMaximum(BankSize);
    bar->setValue(startValue);
    bar->setTextVisible(false);
    return bar;
}

// Before the first refresh a bar shows 1 byte, the first one the start variant's menu image and
// bank 8 nothing.
QProgressBar *bankBar(QWidget *parent, int bank)
{
    return bankBar(parent, bank, 1);
}

QLabel *bankNameLabel(QWidget *parent, int bank)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lBank") + bankDigit(bank));
    label->setGeometry(QRect(barLeft(bank), barTop(bank), 81, 21));
    QFont font;
    font.setPointSize(7);
    label->setFont(font);
    return label;
}

// The first caption of a row is wider and starts left of its bar (bank 0's reads " OS, B0").
QLabel *bankCaption(QWidget *parent, const char *name, int bank)
{
    const bool rowStart = bank % BankBarsPerRow == 0;
    const int top = barTop(bank) + CaptionDrop;
    return rowStart ? make<QLabel>(parent, name, 1, top, 51, 20)
                    : make<QLabel>(parent, name, barLeft(bank), top, 16, 16);
}

} // namespace

void MainWindowUi::setupUi(QMainWindow *window)
{
    // The window: fixed size, icon, US English.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(WindowWidth, WindowHeightTwoBarRows);
    window->setSizePolicy(fixedPolicy(window, 1));
    window->setMinimumSize(QSize(WindowWidth, WindowHeightTwoBarRows));
    window->setMaximumSize(QSize(WindowWidth, WindowHeightTwoBarRows));
    window->setMouseTracking(false);
    window->setFocusPolicy(Qt::NoFocus);
    QIcon icon;
    icon.addFile(QStringLiteral(":/ico/icon.png"), QSize(), QIcon::Normal, QIcon::Off);
    window->setWindowIcon(icon);
    window->setStyleSheet(QString());
    window->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    window->setIconSize(QSize(48, 48));
    window->setAnimated(false);
    window->setTabShape(QTabWidget::Rounded);

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    centralWidget->setSizePolicy(fixedPolicy(centralWidget, 0));
    tabWidget = make<QTabWidget>(centralWidget, "tabWidget", 0, 0, 701, 351);
    tabWidget->setEnabled(true);

    // Page "Compose".
    tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    vardoSelect = make<QComboBox>(tab, "vardoSelect", 30, 10, 351, 21);
    vardoSelect->setMaxVisibleItems(4);
    label_2 = make<QLabel>(tab, "label_2", 10, 10, 21, 16);
    btnAdd = make<QPushButton>(tab, "btnAdd", 390, 5, 41, 31);
    btnRemove = make<QPushButton>(tab, "btnRemove", 450, 5, 41, 31);
    programy = make<QListWidget>(tab, "programy", 10, 40, 681, 281);
    tabWidget->addTab(tab, QString());

    // Page "Config Vardo". The editor previews the menu screen: its palette carries the start
    // screen and text colours (the start items of their lists), the frames around it the border.
    tab_2 = new QWidget();
    tab_2->setObjectName(QStringLiteral("tab_2"));
    menuEditor = make<QPlainTextEdit>(tab_2, "menuEditor", 300, 40, 371, 278);
    {
        const MenuSettings start;
        const C64Colour &text = c64Palette[start.textColour];
        const C64Colour &screenColour = c64Palette[start.backgroundColour];
        QPalette palette;
        const QBrush textBrush(QColor(text.red, text.green, text.blue, 255), Qt::SolidPattern);
        const QBrush baseBrush(QColor(screenColour.red, screenColour.green, screenColour.blue, 255),
                               Qt::SolidPattern);
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            palette.setBrush(group, QPalette::Text, textBrush);
            palette.setBrush(group, QPalette::Base, baseBrush);
        }
        // Shown while the page is disabled (Lumo has no menu screen).
        palette.setBrush(QPalette::Disabled, QPalette::Text, QBrush(QColor(0, 60, 79, 255), Qt::SolidPattern));
        palette.setBrush(QPalette::Disabled, QPalette::Base, QBrush(QColor(0, 120, 159, 255), Qt::SolidPattern));
        menuEditor->setPalette(palette);
    }
    {
        QFont font;
        font.setFamilies({ QStringLiteral("Courier") });
        font.setPointSize(7);
        font.setBold(false);
        font.setWeight(QFont::Normal);
        font.setKerning(true);
        font.setStyleStrategy(QFont::NoAntialias);
        menuEditor->setFont(font);
    }
    menuEditor->setStyleSheet(QString());
    menuEditor->setFrameShape(QFrame::NoFrame);
    menuEditor->setFrameShadow(QFrame::Plain);
    menuEditor->setLineWidth(0);
    menuEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menuEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menuEditor->setMaximumBlockCount(-1);
    screen = make<QFrame>(tab_2, "screen", 280, 30, 411, 301);
    screen->setStyleSheet(QString::fromLatin1(StartBorderStyle));
    screen->setFrameShape(QFrame::StyledPanel);
    screen->setFrameShadow(QFrame::Raised);
    screen2 = make<QFrame>(tab_2, "screen2", 290, 35, 395, 10);
    screen2->setStyleSheet(QString::fromLatin1(StartBorderStyle));
    screen2->setFrameShape(QFrame::NoFrame);
    screen2->setFrameShadow(QFrame::Plain);
    btnSaveBin = make<QPushButton>(tab_2, "btnSaveBin", 610, 5, 75, 23);
    btnImportBin = make<QPushButton>(tab_2, "btnImportBin", 280, 5, 111, 23);
    btnPatchBin = make<QPushButton>(tab_2, "btnPatchBin", 400, 5, 131, 23);
    scrollArea = make<QScrollArea>(tab_2, "scrollArea", 0, 0, 281, 331);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 262, 327));
    gridLayoutWidget = make<QWidget>(scrollAreaWidgetContents, "gridLayoutWidget", 0, 0, 263, 512);
    gridLayout = new QGridLayout(gridLayoutWidget);
    gridLayout->setSpacing(2);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSizeConstraint(QLayout::SetFixedSize);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    // The settings grid: captions in column 0, lists in column 2, by row; column 1 stays empty.
    QGridLayout *grid = gridLayout;
    QWidget *host = gridLayoutWidget;
    cbbankCKey = gridList(grid, host, "cbbankCKey", 17);
    cbbankCKey->setEnabled(false);
    cbbankFKey = gridList(grid, host, "cbbankFKey", 20);
    cbbankFKey->setEnabled(false);
    label_21 = gridLabel(grid, host, "label_21", 0);
    cbbank2Key = gridList(grid, host, "cbbank2Key", 7);
    label_11 = gridLabel(grid, host, "label_11", 8);
    label_5 = gridLabel(grid, host, "label_5", 3);
    cbbank0Key = gridList(grid, host, "cbbank0Key", 5);
    label_7 = gridLabel(grid, host, "label_7", 6);
    label_6 = gridLabel(grid, host, "label_6", 5);
    cbbank1Key = gridList(grid, host, "cbbank1Key", 6);
    label_10 = gridLabel(grid, host, "label_10", 9);
    cbbank5Key = gridList(grid, host, "cbbank5Key", 10);
    cbbank4Key = gridList(grid, host, "cbbank4Key", 9);
    cbbank3Key = gridList(grid, host, "cbbank3Key", 8);
    label_9 = gridLabel(grid, host, "label_9", 7);
    cbbank6Key = gridList(grid, host, "cbbank6Key", 11);
    cbbank7Key = gridList(grid, host, "cbbank7Key", 12);
    label_14 = gridLabel(grid, host, "label_14", 11);
    cbScreenColor = gridList(grid, host, "cbScreenColor", 2);
    label_8 = gridLabel(grid, host, "label_8", 10);
    label_13 = gridLabel(grid, host, "label_13", 12);
    cbborderColor = gridList(grid, host, "cbborderColor", 1);
    label = gridLabel(grid, host, "label", 1);
    cbTextColor = new QComboBox(host);
    cbTextColor->setObjectName(QStringLiteral("cbTextColor"));
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(cbTextColor->sizePolicy().hasHeightForWidth());
        cbTextColor->setSizePolicy(policy);
    }
    grid->addWidget(cbTextColor, 3, 2, 1, 1);
    label_4 = gridLabel(grid, host, "label_4", 2);
    cbbankBKey = gridList(grid, host, "cbbankBKey", 16);
    cbbankBKey->setEnabled(false);
    label_27 = gridLabel(grid, host, "label_27", 13);
    label_26 = gridLabel(grid, host, "label_26", 17);
    cbbankDKey = gridList(grid, host, "cbbankDKey", 18);
    cbbankDKey->setEnabled(false);
    label_35 = gridLabel(grid, host, "label_35", 19);
    label_28 = gridLabel(grid, host, "label_28", 14);
    verticalSpacer = new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
    grid->addItem(verticalSpacer, 4, 0, 1, 1);
    label_36 = gridLabel(grid, host, "label_36", 20);
    label_24 = gridLabel(grid, host, "label_24", 15);
    cbbank9Key = gridList(grid, host, "cbbank9Key", 14);
    cbbank9Key->setEnabled(false);
    label_29 = gridLabel(grid, host, "label_29", 18);
    cbbank8Key = gridList(grid, host, "cbbank8Key", 13);
    cbbank8Key->setEnabled(false);
    cbbankAKey = gridList(grid, host, "cbbankAKey", 15);
    cbbankAKey->setEnabled(false);
    cbbankEKey = gridList(grid, host, "cbbankEKey", 19);
    cbbankEKey->setEnabled(false);
    label_25 = gridLabel(grid, host, "label_25", 16);
    lbcharAvailable = makeInGrid<QLabel>(grid, host, "lbcharAvailable", 0, 2);
    lbcharAvailable->setStyleSheet(QString());
    scrollArea->setWidget(scrollAreaWidgetContents);
    tabWidget->addTab(tab_2, QString());

    // Page "Compile ROM image".
    tab_4 = new QWidget();
    tab_4->setObjectName(QStringLiteral("tab_4"));
    cbCompileRepeat = make<QComboBox>(tab_4, "cbCompileRepeat", 70, 25, 111, 22);
    label_22 = make<QLabel>(tab_4, "label_22", 10, 30, 61, 16);
    btnGenerateSingle = make<QPushButton>(tab_4, "btnGenerateSingle", 20, 90, 141, 31);
    label_30 = make<QLabel>(tab_4, "label_30", 10, 60, 61, 16);
    cbCompileParity = make<QComboBox>(tab_4, "cbCompileParity", 70, 60, 111, 22);
    label_33 = make<QLabel>(tab_4, "label_33", 270, 80, 151, 16);
    label_32 = make<QLabel>(tab_4, "label_32", 270, 60, 191, 16);
    label_34 = make<QLabel>(tab_4, "label_34", 270, 100, 261, 16);
    label_31 = make<QLabel>(tab_4, "label_31", 320, 10, 251, 21);
    {
        QFont font;
        font.setPointSize(16);
        font.setBold(true);
        label_31->setFont(font);
    }
    label_23 = make<QLabel>(tab_4, "label_23", 360, 120, 111, 16);
    cbPadFF = make<QCheckBox>(tab_4, "cbPadFF", 20, 130, 211, 18);
    cbPadFF->setChecked(true);
    btnTestBoot = make<QPushButton>(tab_4, "btnTestBoot", 20, 160, 141, 31);
    tabWidget->addTab(tab_4, QString());

    // The bank display.
    QWidget *strip = centralWidget;
    Bank7 = bankBar(strip, 7);
    Bank6 = bankBar(strip, 6);
    Bank4 = bankBar(strip, 4);
    Bank5 = bankBar(strip, 5);
    Bank2 = bankBar(strip, 2);
    Bank3 = bankBar(strip, 3);
    Bank0 = bankBar(strip, 0, osImageLayout(OsVariant::Vardo28).imageSize);
    Bank1 = bankBar(strip, 1);
    label_3 = bankCaption(strip, "label_3", 0);
    label_12 = bankCaption(strip, "label_12", 1);
    label_15 = bankCaption(strip, "label_15", 2);
    label_16 = bankCaption(strip, "label_16", 3);
    label_17 = bankCaption(strip, "label_17", 4);
    label_18 = bankCaption(strip, "label_18", 5);
    label_19 = bankCaption(strip, "label_19", 6);
    label_20 = bankCaption(strip, "label_20", 7);
    lBank0 = bankNameLabel(strip, 0);
    lBank1 = bankNameLabel(strip, 1);
    lBank2 = bankNameLabel(strip, 2);
    lBank3 = bankNameLabel(strip, 3);
    lBank4 = bankNameLabel(strip, 4);
    lBank5 = bankNameLabel(strip, 5);
    lBank6 = bankNameLabel(strip, 6);
    lBank7 = bankNameLabel(strip, 7);
    BankE = bankBar(strip, 14);
    Bank8 = bankBar(strip, 8, 0);
    BankA = bankBar(strip, 10);
    BankC = bankBar(strip, 12);
    lBankD = bankNameLabel(strip, 13);
    lBank9 = bankNameLabel(strip, 9);
    lBank8 = bankNameLabel(strip, 8);
    label_37 = bankCaption(strip, "label_37", 10);
    lBankB = bankNameLabel(strip, 11);
    Bank9 = bankBar(strip, 9);
    lBankE = bankNameLabel(strip, 14);
    BankB = bankBar(strip, 11);
    label_38 = bankCaption(strip, "label_38", 11);
    lBankC = bankNameLabel(strip, 12);
    BankD = bankBar(strip, 13);
    label_39 = bankCaption(strip, "label_39", 12);
    label_40 = bankCaption(strip, "label_40", 8);
    lBankA = bankNameLabel(strip, 10);
    lBankF = bankNameLabel(strip, 15);
    label_41 = bankCaption(strip, "label_41", 15);
    label_42 = bankCaption(strip, "label_42", 9);
    BankF = bankBar(strip, 15);
    label_43 = bankCaption(strip, "label_43", 14);
    label_44 = bankCaption(strip, "label_44", 13);
    label_45 = make<QLabel>(strip, "label_45", 660, 360, 31, 16);
    window->setCentralWidget(centralWidget);

    // Stacking: the editor above the border frame, the top strip above the editor, and each bank's
    // name label above its bar, so the name stays readable.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             screen, btnSaveBin, btnImportBin, btnPatchBin, menuEditor, screen2, scrollArea })
        widget->raise();
    for (QWidget *widget : std::initializer_list<QWidget *>{
             tabWidget, Bank7, Bank6, Bank4, Bank5, Bank2, Bank3, Bank0, Bank1,
             label_3, label_12, label_15, label_16, label_17, label_18, label_19, label_20,
             lBank0, lBank1, lBank2, lBank3, lBank4, lBank5, lBank6, lBank7,
             BankE, Bank8, BankA, BankC, lBank8, label_37, Bank9, lBankE, BankB, label_38, lBankC,
             BankD, label_39, label_40, lBankA, label_41, label_42, BankF, label_43, label_44, label_45,
             lBank9, lBankB, lBankD, lBankF })
        widget->raise();

    retranslateUi(window);

    // Start selections: the "Config Vardo" page, the variant Vardo 2.8, the keys 1 to 9, 0, A to F
    // and the start colours. The border list keeps its first item, black.
    tabWidget->setCurrentWidget(tab_2);
    vardoSelect->setCurrentIndex(int(OsVariant::Vardo28));
    const MenuSettings start;
    const auto keyLists = bankKeyLists();
    for (int bank = 0; bank < MaxBanks; ++bank)
        keyLists[bank]->setCurrentIndex(start.keys[bank]);
    cbScreenColor->setCurrentIndex(start.backgroundColour);
    cbTextColor->setCurrentIndex(start.textColour);

    // The window's slots are connected by hand; the by-name pass finds none of them.
    QMetaObject::connectSlotsByName(window);
}

std::array<QProgressBar *, MaxBanks> MainWindowUi::bankBarWidgets() const
{
    return { Bank0, Bank1, Bank2, Bank3, Bank4, Bank5, Bank6, Bank7,
             Bank8, Bank9, BankA, BankB, BankC, BankD, BankE, BankF };
}

std::array<QLabel *, MaxBanks> MainWindowUi::bankNameLabels() const
{
    return { lBank0, lBank1, lBank2, lBank3, lBank4, lBank5, lBank6, lBank7,
             lBank8, lBank9, lBankA, lBankB, lBankC, lBankD, lBankE, lBankF };
}

std::array<QComboBox *, MaxBanks> MainWindowUi::bankKeyLists() const
{
    return { cbbank0Key, cbbank1Key, cbbank2Key, cbbank3Key, cbbank4Key, cbbank5Key, cbbank6Key, cbbank7Key,
             cbbank8Key, cbbank9Key, cbbankAKey, cbbankBKey, cbbankCKey, cbbankDKey, cbbankEKey, cbbankFKey };
}

std::array<QComboBox *, 3> MainWindowUi::colourLists() const
{
    return { cbborderColor, cbScreenColor, cbTextColor };
}
