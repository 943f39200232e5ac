#pragma once

#include "core/menuos/osimagelayout.h"

#include <QtGlobal>

#include <array>

// The items of the choice lists other than the colours and keys; an item's index is the value that
// the list stands for. Translated in the context "MainWindow".

// By OsVariant: the image sizes in the captions are those of the carried menu images.
inline constexpr std::array<const char *, OsVariantCount> osVariantCaptions = {
    QT_TRANSLATE_NOOP("MainWindow", "Vardo Lumo (1 program) (184B)"),
    QT_TRANSLATE_NOOP("MainWindow", "Vardo 2.8 (max 8 programs) (483B)"),
    QT_TRANSLATE_NOOP("MainWindow", "Vardo 2.16 (max 16 programs, 27010 ROM) (640B)"),
};

// Index n writes the ROM image 2^n times back to back.
inline constexpr std::array<const char *, 4> repeatCaptions = {
    QT_TRANSLATE_NOOP("MainWindow", "x1"),
    QT_TRANSLATE_NOOP("MainWindow", "x2"),
    QT_TRANSLATE_NOOP("MainWindow", "x4"),
    QT_TRANSLATE_NOOP("MainWindow", "x8"),
};

// Index 1 splits the image into the bytes at even and at odd positions.
inline constexpr std::array<const char *, 2> parityCaptions = {
    QT_TRANSLATE_NOOP("MainWindow", "None"),
    QT_TRANSLATE_NOOP("MainWindow", "Even/Odd"),
};
