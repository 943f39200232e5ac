#pragma once

#include <QtGlobal>

#include <array>

// The sixteen C64 colours by colour number, as the colour lists show them and the menu stores them.
struct C64Colour {
    const char *name;         // caption in the colour lists (translated in the context "MainWindow")
    const char *borderStyle;  // style sheet of the border preview
    int red, green, blue;
};

inline constexpr std::array<C64Colour, 16> c64Palette = { {
    { QT_TRANSLATE_NOOP("MainWindow", "Black"), "background-color : #000000;", 0, 0, 0 },
    { QT_TRANSLATE_NOOP("MainWindow", "White"), "background-color : #FFFFFF;", 255, 255, 255 },
    { QT_TRANSLATE_NOOP("MainWindow", "Red"), "background-color : #883932;", 136, 57, 50 },
    { QT_TRANSLATE_NOOP("MainWindow", "Cyan"), "background-color : #67b6bd;", 103, 182, 189 },
    { QT_TRANSLATE_NOOP("MainWindow", "Purple"), "background-color : #8b3f96;", 139, 63, 150 },
    { QT_TRANSLATE_NOOP("MainWindow", "Green"), "background-color : #55a049;", 85, 160, 73 },
    { QT_TRANSLATE_NOOP("MainWindow", "Blue"), "background-color : #40318d;", 64, 49, 141 },
    { QT_TRANSLATE_NOOP("MainWindow", "Yellow"), "background-color : #bfce72;", 191, 206, 114 },
    { QT_TRANSLATE_NOOP("MainWindow", "Orange"), "background-color : #8b5429;", 139, 84, 41 },
    { QT_TRANSLATE_NOOP("MainWindow", "Brown"), "background-color : #574200;", 87, 66, 0 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light red"), "background-color : #b86962;", 184, 105, 98 },
    { QT_TRANSLATE_NOOP("MainWindow", "Dark grey"), "background-color : #505050;", 80, 80, 80 },
    { QT_TRANSLATE_NOOP("MainWindow", "Grey"), "background-color : #787878;", 120, 120, 120 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light green"), "background-color : #94e089;", 148, 224, 137 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light blue"), "background-color : #7869c4;", 120, 105, 196 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light grey"), "background-color : #9f9f9f;", 159, 159, 159 },
} };
