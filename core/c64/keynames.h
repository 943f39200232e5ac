/*
 * Maps each one-byte key code to a flag and a display name, in a table that is built and checked
 * while compiling. Two kinds of entry fill the table: one made by keyPress from a key's name, and
 * the shared NoKeyPress for the remaining codes. Readers go through petsciiKey, which reduces its
 * argument to a byte before it indexes. The static_assert at the end walks the whole table and
 * stops the build when a flag and its name disagree. Nothing here changes at run time, so there is
 * no set-up call to make first.
 */
#pragma once

#include "core/c64/translatable.h"

#include <array>
#include <string_view>

// The 256 PETSCII codes as the menu's key bytes can hold them, and which of them a key press gives:
// the C64 KERNAL's keyboard decode tables (unshifted, shift, Commodore, CTRL) hold every code that its
// keyboard routine puts into the buffer, and GETIN returns nothing else. They hold no 0x00, none of
// 0x60-0x7F or 0xE0-0xFF and a few others, so the menu never matches a key byte of such a code.
// The simulator's tests hold this table against the decode tables found in a KERNAL image.
// A key list's item index is the code; its item shows the code's name, "[none]" where no key gives it.
// Names are translated in the context "MainWindow".

inline constexpr int KeyCodeCount = 256;

// A plain aggregate without constructors, so that entries can be brace-initialised and the whole
// table can be a constant expression. The initialisers in keyPress and NoKeyPress go by position,
// flag first and name second, so a new or moved field means changing both of them.
struct PetsciiKey {
    // Has to agree with the name: true goes with a real key name, false with the text of
    // NoKeyName. The compile-time check below enforces this for the table's entries, so code may
    // test the flag instead of comparing names.
    bool keyPressGives;   // a key of the C64 keyboard, alone or with shift, Commodore or CTRL, gives the code
    // The untranslated source text, not owned by the entry: it points at a string literal or at
    // NoKeyName, both of which live as long as the program. Code that shows it has to look up the
    // translation itself. It must not be null, since the check below builds a string_view from it.
    const char *name;     // the name in the key lists
};

// One named text for both uses, the NoKeyPress entry and the check at the end, so that changing
// the wording here keeps the two in step. The macro marks the text for translation and leaves the
// literal itself as the initialiser, so the array holds the source text and not a translated one.
inline constexpr char NoKeyName[] = QT_TRANSLATE_NOOP("MainWindow", "[none]");

// A code that a key press gives, by the name of its key.
constexpr PetsciiKey keyPress(const char *name)
{
    // Stores the pointer without copying the text, so the argument needs static storage, as the
    // literals in the table have. Passing the text "[none]" here would give a true flag with the
    // no-key name, which the static_assert rejects.
    return { true, name };
}

// A code that no key gives.
inline constexpr PetsciiKey NoKeyPress = { false, NoKeyName };

// An entry's position is its code, so order is everything: in the row marked 0x40 the second entry
// is 0x41, "A", and in the row marked 0xC0 the second is 0xC1, "Shift-A". Each row comment starts
// 16 entries. Codes without a key still need their NoKeyPress as a placeholder, such as 0x80, 0x82
// and 0x84 between named neighbours. One entry too many does not compile; one too few leaves a
// null name at the end, which the check below cannot evaluate, so the build stops too. Two swapped
// entries, however, pass both.
inline constexpr std::array<PetsciiKey, KeyCodeCount> petsciiKeys = {{
    // 0x00
    NoKeyPress,
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-A")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-B")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "RUNSTOP/Ctrl-C")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-D")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl+E/Ctrl-2")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl- <- / Ctrl-F")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-G")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-H")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-I")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-J")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-K")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-L")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Return / Ctrl-M")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-N")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-O")),
    // 0x10
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-P")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "CRSR Down / Ctrl-Q")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-9 / Ctrl-R")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "CLR-HOME / Ctrl-S")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "INS-DEL / Ctrl-T")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-U")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-V")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-W")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-X")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-Y")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-Z")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-:")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-3 / Ctrl-Pound")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "CRSR Right / Ctrl-;")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-6 / Ctrl-up")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-7 / Ctrl-=")),
    // 0x20
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "SPACE")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "! / Shift-1")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "\" / Shift-2")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "# / Shift-3")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "$ / Shift-4")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "% / Shift-5")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "& / Shift-6")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "' / Shift-7")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "( / Shift-8")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", ") / Shift-9 /Cbm-9")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "*")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "+")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", ",")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "-")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", ".")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "/")),
    // 0x30
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "0")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "1")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "2")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "3")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "4")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "5")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "6")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "7")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "8")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "9")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", ":")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", ";")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "< / Shift-,")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "=")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "> / Shift-.")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "? / Shift-/")),
    // 0x40
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "@")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "A")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "B")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "C")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "D")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "E")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "G")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "H")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "I")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "J")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "K")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "L")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "M")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "N")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "O")),
    // 0x50
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "P")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Q")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "R")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "S")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "T")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "U")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "V")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "W")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "X")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Y")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Z")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "[ / Shift-:")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Pound")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "] / Shift-;")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Up arrow")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "<-- (left arrow)")),
    // 0x60
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    // 0x70
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    // 0x80
    NoKeyPress,
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-1")),
    NoKeyPress,
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-RunStop")),
    NoKeyPress,
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F1")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F3")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F5")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F7")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F2")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F4")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F6")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "F8")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-Return")),
    NoKeyPress,
    NoKeyPress,
    // 0x90
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-1")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-CrsrUP")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-0")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-ClrHome")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-InsDel")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-2")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-3")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-4")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-5")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-6")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-7")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-8")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-5")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-CrsrRight")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-8")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Ctrl-4")),
    // 0xA0
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-Space")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-K")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-I")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-T")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-@")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-G")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-+")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-M")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-Pound")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-Pound")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-N")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-Q")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-D")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-Z")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-S")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-P")),
    // 0xB0
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-A")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-E")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-R")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-W")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-H")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-J")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-L")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-Y")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-U")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-O")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-@")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-F")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-C")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-X")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-V")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-B")),
    // 0xC0
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-*")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-A")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-B")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-C")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-D")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-E")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-F")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-G")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-H")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-I")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-J")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-K")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-L")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-M")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-N")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-O")),
    // 0xD0
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-P")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-Q")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-R")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-S")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-T")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-U")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-V")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-W")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-X")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-Y")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-Z")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-+")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm- - ")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift- - ")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Shift-UpArrow")),
    keyPress(QT_TRANSLATE_NOOP("MainWindow", "Cbm-*")),
    // 0xE0
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    // 0xF0
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
    NoKeyPress,
}};

// Gives the entry by reference into the constant table, so nothing is copied and the reference
// stays valid for the whole run. Being constexpr, it can also be used in constant expressions. It
// has no failure result: a code that no key gives still yields an entry, with a false flag and the
// name "[none]".
constexpr const PetsciiKey &petsciiKey(int code)
{
    // The mask keeps the low eight bits, so the index is 0 to 255 and fits the table's 256
    // entries; the array's operator[] promises no bounds check of its own. It also accepts a byte
    // that arrived sign-extended: -63 & 0xFF is 193, or 0xC1, "Shift-A". Larger values wrap round,
    // so 256 gives the entry of code 0. A caller that has to tell such values from real codes must
    // test them before the call.
    return petsciiKeys[code & 0xFF];
}

// "[none]" is the name of every code that no key gives, and of no other.
static_assert([] {
    // Runs in the compiler, not in the program, which works because the table and the string_view
    // comparison are both usable in constant expressions. Every entry is visited, so a mismatch at
    // any code is found.
    for (const PetsciiKey &key : petsciiKeys) {
        // Flag and "is [none]" must be opposites, so equality is the error. For 0x41 the flag is
        // true and "A" is not "[none]": true against false, and the entry passes. For 0x60 it is
        // false against true, which passes as well. A key press named "[none]" gives true twice,
        // and a keyless code with a real name gives false twice; both fail. The string_view makes
        // this a comparison of the characters, where comparing the bare pointers would compare
        // addresses.
        if (key.keyPressGives == (std::string_view(key.name) == NoKeyName))
            return false;
    }
    // Reached only when no entry failed. It vouches for flags and names agreeing, not for a name
    // standing at the right code or being used just once.
    return true;
}());
