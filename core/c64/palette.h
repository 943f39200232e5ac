#pragma once

#include "core/c64/translatable.h"

#include <array>
#include <cstddef>
#include <string>

inline constexpr int C64ColourCount = 16;

// The sixteen C64 colours by colour number, as the colour lists show them and the menu stores them.
struct C64Colour {
    const char *name;             // caption in the colour lists (translated in the context "MainWindow")
    int red, green, blue;
    // Its style sheet spells the hex digits in capitals: white's always has, and the window's style
    // sheets stay as they have always been written, byte for byte.
    bool capitalDigits = false;
};

inline constexpr std::array<C64Colour, C64ColourCount> c64Palette = { {
    { QT_TRANSLATE_NOOP("MainWindow", "Black"), 0, 0, 0 },
    { QT_TRANSLATE_NOOP("MainWindow", "White"), 255, 255, 255, true },
    { QT_TRANSLATE_NOOP("MainWindow", "Red"), 136, 57, 50 },
    { QT_TRANSLATE_NOOP("MainWindow", "Cyan"), 103, 182, 189 },
    { QT_TRANSLATE_NOOP("MainWindow", "Purple"), 139, 63, 150 },
    { QT_TRANSLATE_NOOP("MainWindow", "Green"), 85, 160, 73 },
    { QT_TRANSLATE_NOOP("MainWindow", "Blue"), 64, 49, 141 },
    { QT_TRANSLATE_NOOP("MainWindow", "Yellow"), 191, 206, 114 },
    { QT_TRANSLATE_NOOP("MainWindow", "Orange"), 139, 84, 41 },
    { QT_TRANSLATE_NOOP("MainWindow", "Brown"), 87, 66, 0 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light red"), 184, 105, 98 },
    { QT_TRANSLATE_NOOP("MainWindow", "Dark grey"), 80, 80, 80 },
    { QT_TRANSLATE_NOOP("MainWindow", "Grey"), 120, 120, 120 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light green"), 148, 224, 137 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light blue"), 120, 105, 196 },
    { QT_TRANSLATE_NOOP("MainWindow", "Light grey"), 159, 159, 159 },
} };

// The colour numbers that the VIC-II's colour registers and colour RAM take, in c64Palette's order.
enum class C64ColourNumber : int {
    Black, White, Red, Cyan, Purple, Green, Blue, Yellow,
    Orange, Brown, LightRed, DarkGrey, Grey, LightGreen, LightBlue, LightGrey
};
static_assert(int(C64ColourNumber::LightGrey) == C64ColourCount - 1);

inline constexpr const C64Colour &c64Colour(C64ColourNumber number) { return c64Palette[std::size_t(number)]; }

// The style sheet that paints a widget's background in `colour`: "background-color : #883932;".
std::string backgroundStyleSheet(const C64Colour &colour);
