#include "gui/mainwindow.h"

#include "core/menuos/osimagelayout.h"
#include "gui/mainwindowui.h"
#include "gui/userdialogs.h"
#include "gui/wheelscrollspane.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUndoStack>

namespace {

// The editor previews the menu in the C64's own character shapes.
constexpr char MenuFontResource[] = ":/fonts/cbm.ttf";
constexpr char MenuFontFamily[] = "Commodore 64 Pixeled";
constexpr int MenuFontPointSize = 8;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<MainWindowUi>()), userDialogs(std::make_unique<StandardDialogs>())
{
    // The start values are those of Vardo 2.8, the variant the window starts with; they exist
    // before setupUi, which selects that variant with nothing connected yet.
    const OsImageLayout &startVariant = osImageLayout(OsVariant::Vardo28);
    state.maxPrograms = startVariant.bankCount;
    state.osImageSize = startVariant.imageSize;

    ui->setupUi(this);

    connect(ui->vardoSelect, &QComboBox::currentIndexChanged, this, &MainWindow::vardoChanged);
    connect(ui->cbborderColor, &QComboBox::currentIndexChanged, this, &MainWindow::borderColorChanged);
    connect(ui->cbScreenColor, &QComboBox::currentIndexChanged, this, &MainWindow::screenColorChanged);
    connect(ui->cbTextColor, &QComboBox::currentIndexChanged, this, &MainWindow::textColorChanged);
    connect(ui->menuEditor, &QPlainTextEdit::textChanged, this, &MainWindow::menuTextModified);
    connect(ui->btnSaveBin, &QPushButton::clicked, this, &MainWindow::btnSaveBinPressed);
    connect(ui->btnImportBin, &QPushButton::clicked, this, &MainWindow::btnImportBinPressed);
    connect(ui->btnPatchBin, &QPushButton::clicked, this, &MainWindow::btnPatchBinPressed);
    connect(ui->btnAdd, &QPushButton::clicked, this, &MainWindow::addProgram0);
    connect(ui->btnRemove, &QPushButton::clicked, this, &MainWindow::btnRemoveClicked);
    connect(ui->btnGenerateSingle, &QPushButton::clicked, this, &MainWindow::btnGenerateSingleClicked);
    connect(ui->btnTestBoot, &QPushButton::clicked, this, &MainWindow::testBootChecked);
    // A program row's tooltip names the key that starts it, so it follows every key list.
    for (QComboBox *keyList : ui->bankKeyLists())
        connect(keyList, &QComboBox::currentIndexChanged, this, &MainWindow::refreshStartKeyTips);
    setUpProgramListMoves();
    forgetImportedFieldsOnChange();

    // A font that cannot be added is not reported: Qt then substitutes another family.
    QFontDatabase::addApplicationFont(QString::fromLatin1(MenuFontResource));
    ui->menuEditor->setFont(QFont(QString::fromLatin1(MenuFontFamily), MenuFontPointSize));

    // The settings grid becomes the whole content of its scroll area, so its 21 rows scroll.
    // Setting the new content deletes the first one together with the grid's emptied first host.
    auto *settings = new QWidget();
    settings->setLayout(ui->gridLayout);
    ui->scrollArea->setWidgetResizable(true);
    ui->scrollArea->setWidget(settings);
    ui->scrollAreaWidgetContents = nullptr;
    ui->gridLayoutWidget = nullptr;
    new WheelScrollsPane(ui->scrollArea);

    state.menuTextLimit = startVariant.menuTextLimit();
    ui->label_45->hide();
    setFixedHeight(WindowHeightOneBarRow);
    state.lastDir = QStringLiteral("");

    state.startTitle = windowTitle();
    setUpUndo();
    setUpActions();
}

// The undo stack, a child of the window, would otherwise go with the window's children, after the window
// has stopped being a MainWindow: its last cleanChanged would reach the title's slot then.
MainWindow::~MainWindow()
{
    delete undo;
    undo = nullptr;
}
