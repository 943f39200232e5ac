#pragma once

#include <Qt>

#include <optional>

// The PETSCII code that the C64's GETIN returns for the PC key that stands for a C64 key: digits,
// letters (unshifted they are the C64's upper-case letters, $41-$5A; shifted $C1-$DA), space,
// Return, the cursor keys, F1-F8 (F2, F4, F6 and F8 are the shifted F1, F3, F5 and F7), CLR/HOME,
// INST/DEL and the punctuation of the key list. None for a key the C64 has no code for.
std::optional<int> c64KeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
