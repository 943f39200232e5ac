#pragma once

#include "core/menuos/osimagelayout.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QMainWindow;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QTabWidget;
class QWidget;

// The window is 700 pixels wide. At 400 pixels high only the first row of bank bars (banks 0 to 7)
// is inside it; at 450 the second row (banks 8 to F) shows as well.
inline constexpr int WindowWidth = 700;
inline constexpr int WindowHeightOneBarRow = 400;
inline constexpr int WindowHeightTwoBarRows = 450;
// Banks 0 to 7 form the first row of bars, banks 8 to F the second.
inline constexpr int BankBarsPerRow = 8;

// One pointer per object that setupUi creates, in creation order, each under its object name.
// The record owns nothing: the widgets belong to the window's parent/child tree.
struct MainWindowUi {
    QWidget *centralWidget = nullptr;
    QTabWidget *tabWidget = nullptr;

    // Page "Compose": the variant and the program list.
    QWidget *tab = nullptr;
    QComboBox *vardoSelect = nullptr;
    QLabel *label_2 = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QListWidget *programy = nullptr;

    // Page "Config Vardo": the menu editor with its colour preview and the settings grid.
    QWidget *tab_2 = nullptr;
    QPlainTextEdit *menuEditor = nullptr;
    QFrame *screen = nullptr;
    QFrame *screen2 = nullptr;
    QPushButton *btnSaveBin = nullptr;
    QPushButton *btnImportBin = nullptr;
    QPushButton *btnPatchBin = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;  // replaced by the window's constructor
    QWidget *gridLayoutWidget = nullptr;          // emptied and deleted with the one above
    QGridLayout *gridLayout = nullptr;
    QComboBox *cbbankCKey = nullptr;
    QComboBox *cbbankFKey = nullptr;
    QLabel *label_21 = nullptr;
    QComboBox *cbbank2Key = nullptr;
    QLabel *label_11 = nullptr;
    QLabel *label_5 = nullptr;
    QComboBox *cbbank0Key = nullptr;
    QLabel *label_7 = nullptr;
    QLabel *label_6 = nullptr;
    QComboBox *cbbank1Key = nullptr;
    QLabel *label_10 = nullptr;
    QComboBox *cbbank5Key = nullptr;
    QComboBox *cbbank4Key = nullptr;
    QComboBox *cbbank3Key = nullptr;
    QLabel *label_9 = nullptr;
    QComboBox *cbbank6Key = nullptr;
    QComboBox *cbbank7Key = nullptr;
    QLabel *label_14 = nullptr;
    QComboBox *cbScreenColor = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *label_13 = nullptr;
    QComboBox *cbborderColor = nullptr;
    QLabel *label = nullptr;
    QComboBox *cbTextColor = nullptr;
    QLabel *label_4 = nullptr;
    QComboBox *cbbankBKey = nullptr;
    QLabel *label_27 = nullptr;
    QLabel *label_26 = nullptr;
    QComboBox *cbbankDKey = nullptr;
    QLabel *label_35 = nullptr;
    QLabel *label_28 = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QLabel *label_36 = nullptr;
    QLabel *label_24 = nullptr;
    QComboBox *cbbank9Key = nullptr;
    QLabel *label_29 = nullptr;
    QComboBox *cbbank8Key = nullptr;
    QComboBox *cbbankAKey = nullptr;
    QComboBox *cbbankEKey = nullptr;
    QLabel *label_25 = nullptr;
    QLabel *lbcharAvailable = nullptr;

    // Page "Compile ROM image".
    QWidget *tab_4 = nullptr;
    QComboBox *cbCompileRepeat = nullptr;
    QLabel *label_22 = nullptr;
    QPushButton *btnGenerateSingle = nullptr;
    QLabel *label_30 = nullptr;
    QComboBox *cbCompileParity = nullptr;
    QLabel *label_33 = nullptr;
    QLabel *label_32 = nullptr;
    QLabel *label_34 = nullptr;
    QLabel *label_31 = nullptr;
    QLabel *label_23 = nullptr;
    QCheckBox *cbPadFF = nullptr;
    QPushButton *btnTestBoot = nullptr;  // below cbPadFF: the cartridge booted on the simulated C64

    // The bank display below the pages: a bar per bank, a label over it naming the program that
    // starts there, and a caption under it.
    QProgressBar *Bank7 = nullptr;
    QProgressBar *Bank6 = nullptr;
    QProgressBar *Bank4 = nullptr;
    QProgressBar *Bank5 = nullptr;
    QProgressBar *Bank2 = nullptr;
    QProgressBar *Bank3 = nullptr;
    QProgressBar *Bank0 = nullptr;
    QProgressBar *Bank1 = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *label_12 = nullptr;
    QLabel *label_15 = nullptr;
    QLabel *label_16 = nullptr;
    QLabel *label_17 = nullptr;
    QLabel *label_18 = nullptr;
    QLabel *label_19 = nullptr;
    QLabel *label_20 = nullptr;
    QLabel *lBank0 = nullptr;
    QLabel *lBank1 = nullptr;
    QLabel *lBank2 = nullptr;
    QLabel *lBank3 = nullptr;
    QLabel *lBank4 = nullptr;
    QLabel *lBank5 = nullptr;
    QLabel *lBank6 = nullptr;
    QLabel *lBank7 = nullptr;
    QProgressBar *BankE = nullptr;
    QProgressBar *Bank8 = nullptr;
    QProgressBar *BankA = nullptr;
    QProgressBar *BankC = nullptr;
    QLabel *lBankD = nullptr;
    QLabel *lBank9 = nullptr;
    QLabel *lBank8 = nullptr;
    QLabel *label_37 = nullptr;
    QLabel *lBankB = nullptr;
    QProgressBar *Bank9 = nullptr;
    QLabel *lBankE = nullptr;
    QProgressBar *BankB = nullptr;
    QLabel *label_38 = nullptr;
    QLabel *lBankC = nullptr;
    QProgressBar *BankD = nullptr;
    QLabel *label_39 = nullptr;
    QLabel *label_40 = nullptr;
    QLabel *lBankA = nullptr;
    QLabel *lBankF = nullptr;
    QLabel *label_41 = nullptr;
    QLabel *label_42 = nullptr;
    QProgressBar *BankF = nullptr;
    QLabel *label_43 = nullptr;
    QLabel *label_44 = nullptr;
    QLabel *label_45 = nullptr;  // ". . ." right of bank 7: more banks follow below (Vardo 2.16)

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);

    // The per-bank widgets in bank order 0 to F.
    std::array<QProgressBar *, MaxBanks> bankBarWidgets() const;
    std::array<QLabel *, MaxBanks> bankNameLabels() const;
    std::array<QComboBox *, MaxBanks> bankKeyLists() const;
    std::array<QComboBox *, 3> colourLists() const;  // border, screen, text
};
