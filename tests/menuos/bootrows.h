#pragma once

// What the boot tests of the menu images run through, on the stand-ins and on the real-ROM machine.

#include "cartridgefixture.h"

#include <QList>

inline constexpr kelpasim::CartridgeMode bothModes[] = {kelpasim::CartridgeMode::Counting,
                                                       kelpasim::CartridgeMode::ValueSelected};
inline constexpr OsVariant menuVariants[] = {OsVariant::Vardo28, OsVariant::Vardo216};

// Keys a user might give the banks instead of 1-9, 0, A-F: function keys, SPACE, RETURN, letters,
// punctuation, RUN/STOP, shifted codes.
inline MenuSettings userChosenKeys()
{
    MenuSettings settings;
    settings.keys = {0x85, 0x86, 0x87, 0x88, 0x20, 0x0D, 0x51, 0x5A,
                     0x2A, 0x40, 0x2B, 0x2D, 0x5E, 0x8D, 0x03, 0xFF};
    return settings;
}

// One program starting in every bank: tiny ones, one ending exactly at bank 0's end, whole banks,
// odd sizes in between.
inline QList<int> oneProgramPerBank(OsVariant variant)
{
    const QList<int> lengths = {restOfBank0(variant), 1, BankSize, 2, 255, 256, 4097, BankSize - 1,
                                100, 8000, 3, 511, 1000, 7777, 6, BankSize};
    return lengths.first(osImageLayout(variant).bankCount);
}
