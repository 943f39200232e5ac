#pragma once

#include "core/menuos/osimagelayout.h"

// uic's Ui::MainWindow, generated from gui/mainwindow.ui (AUTOUIC).
#include "ui_mainwindow.h"

#include <array>

// The window is 700 pixels wide (mainwindow.ui sizes it 700 x 450). At 400 pixels high only the first
// row of bank bars (banks 0 to 7) is inside it; at 450 the second row (banks 8 to F) shows as well.
inline constexpr int WindowHeightOneBarRow = 400;
inline constexpr int WindowHeightTwoBarRows = 450;
// Banks 0 to 7 form the first row of bars, banks 8 to F the second.
inline constexpr int BankBarsPerRow = 8;

// The form's objects, one pointer each under its object name, as uic records them (Ui::MainWindow), and
// the choice lists that the form leaves empty: their items come from the core's tables of the C64's
// colours and key codes and from gui/captions.h. The record owns nothing: the widgets belong to the
// window's parent/child tree. After the window's constructor has moved the settings grid into its scroll
// area, `scrollAreaWidgetContents` and `gridLayoutWidget` are gone and null.
struct MainWindowUi : Ui::MainWindow {
    // Builds the form's tree with its texts, fills the choice lists and then selects the start items:
    // the page "Config Vardo", the variant Vardo 2.8, the start keys and colours.
    void setupUi(QMainWindow *window);
    // Every text again, the lists refilled (each back on its first item).
    void retranslateUi(QMainWindow *window);

    // The per-bank widgets in bank order 0 to F.
    std::array<QProgressBar *, MaxBanks> bankBarWidgets() const;
    std::array<QLabel *, MaxBanks> bankNameLabels() const;
    std::array<QComboBox *, MaxBanks> bankKeyLists() const;
    std::array<QComboBox *, 3> colourLists() const;  // border, screen, text

private:
    void fillChoiceLists();
    void selectStartItems();
};
