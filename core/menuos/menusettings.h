#pragma once

#include "core/c64/keynames.h"
#include "core/c64/palette.h"
#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// What the user configures of a Vardo menu: three colours, one key per bank and the text.
// Colours and keys are the current indexes of their lists: the C64 colour number and the
// PETSCII key code; -1 means that the list has no current item.
struct MenuSettings {
    int borderColour = 0;       // black
    int backgroundColour = 8;   // orange
    int textColour = 7;         // yellow
    std::array<int, MaxBanks> keys = startKeys();
    QString text;
    // The text area byte for byte, for sources that carry every byte (a settings file); when set it is
    // stored in place of `text`, which cannot say every byte: a line feed there is the line break 0x0D.
    std::optional<QByteArray> textBytes;

    // The keys 1 to 9, 0 and A to F: what the menu answers to before the user changes anything.
    static constexpr std::array<int, MaxBanks> startKeys()
    {
        return { 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,
                 0x39, 0x30, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46 };
    }

    bool operator==(const MenuSettings &) const = default;
};

inline constexpr int NoItem = -1;
