#pragma once

#include "core/menuos/menuimage.h"
#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"

// What "Import settings" read from an image, kept beside the window's lists and editor: they cannot
// show every byte (a colour list has no item for a colour byte of 16 or more, and the editor shows
// 0x0A like the line break 0x0D and 0xA0 like a space), so a patch made from them alone would change
// bytes the user never touched.
struct ImportedMenu {
    OsVariant variant = OsVariant::Vardo28;
    MenuSettings image;     // the image's settings byte for byte (readExactMenuSettings)
    MenuFields untouched;   // the fields that still show what the import put there
};

// The settings a patch writes: those the window shows, but for each field still untouched since the
// import the image's own bytes, so that an import followed by a patch changes no byte nobody changed.
MenuSettings withUntouchedFieldsAsImported(MenuSettings shown, const ImportedMenu &imported);
