/*
 * Puts the imported bytes back into each field still flagged as untouched and leaves the shown
 * values in the others.
 */
#include "core/menuos/importedmenu.h"

MenuSettings withUntouchedFieldsAsImported(MenuSettings shown, const ImportedMenu &imported)
{
    const MenuFields &untouched = imported.untouched;
    const MenuSettings &image = imported.image;
    if (untouched.borderColour)
        shown.borderColour = image.borderColour;
    if (untouched.backgroundColour)
        shown.backgroundColour = image.backgroundColour;
    if (untouched.textColour)
        shown.textColour = image.textColour;
    for (int bank = 0; bank < MaxBanks; ++bank) {
        if (untouched.keys[bank])
            shown.keys[bank] = image.keys[bank];
    }
    // Both travel together, because writeMenuSettings stores textBytes in place of text whenever
    // it is set.
    if (untouched.text) {
        shown.text = image.text;
        shown.textBytes = image.textBytes;
    }
    return shown;
}
