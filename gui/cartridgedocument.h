#pragma once

#include "core/cartridge/programentry.h"
#include "core/menuos/menusettings.h"

// Everything the window holds of the cartridge, as one value: what a project file keeps and what one
// step of undo puts back. The lists by their current index, as the widgets hold them.
struct CartridgeDocument {
    int variant = 0;         // the OS list's index (OsVariant)
    ProgramList programs;    // laid out, in cartridge order
    MenuSettings menu;       // colours, the keys of all sixteen banks, the editor's text
    bool padFF = false;      // "Pad with 0xFF instead of 0x00"
    int repeat = 0;          // the repeat list's index: 2^n copies
    int parity = 0;          // the split list's index: 1 splits into even and odd

    bool operator==(const CartridgeDocument &) const = default;
};
