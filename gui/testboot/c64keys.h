#pragma once

#include "sim/liverun.h"

#include <QString>
#include <Qt>

#include <optional>

// The PETSCII code that the C64's GETIN returns for the PC key that stands for a C64 key: digits,
// letters (unshifted they are the C64's upper-case letters, $41-$5A; shifted $C1-$DA), space,
// Return, the cursor keys, F1-F8 (F2, F4, F6 and F8 are the shifted F1, F3, F5 and F7), CLR/HOME,
// INST/DEL and the punctuation of the key list. None for a key the C64 has no code for.
std::optional<int> c64KeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// What a PC key does to the C64 running live: a key of its keyboard, or RESTORE (which is no part of
// the keyboard's matrix). Beside the keys of c64KeyCode, the PC keys of the C64 keys that type nothing
// the PC has: RUN/STOP, RESTORE and the Commodore key. Held with the Commodore key's PC key, a key gives
// its plain code, which the Commodore key changes on the C64's keyboard.
struct LiveC64Key {
    kelpasim::LiveKey key;
    bool restore = false;
};
std::optional<LiveC64Key> c64LiveKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The PC keys of the C64's keys that the PC lacks or names otherwise, one line each ("RUN/STOP: End"),
// as the screen's tooltip shows them.
QString c64KeyMapText();
