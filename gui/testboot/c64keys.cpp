#include "gui/testboot/c64keys.h"

#include <array>

namespace {

struct KeyCode {
    int qtKey;
    int code;         // unshifted
    int shiftedCode;  // with Shift held
};

// Keys whose PETSCII code is not their ASCII character. F2/F4/F6/F8 sit on the shifted F1/F3/F5/F7
// keys of the C64, so a PC's F2 and a shifted F1 give the same code. The C64's pound, up-arrow and
// left-arrow keys are the PC's pound sign, caret and the key left of 1.
constexpr std::array<KeyCode, 21> keyCodes = { {
    { Qt::Key_Return, 0x0D, 0x8D },
    { Qt::Key_Enter, 0x0D, 0x8D },
    { Qt::Key_Space, 0x20, 0xA0 },
    { Qt::Key_Down, 0x11, 0x91 },
    { Qt::Key_Up, 0x91, 0x91 },
    { Qt::Key_Right, 0x1D, 0x9D },
    { Qt::Key_Left, 0x9D, 0x9D },
    { Qt::Key_Home, 0x13, 0x93 },
    { Qt::Key_Backspace, 0x14, 0x94 },
    { Qt::Key_Insert, 0x94, 0x94 },
    { Qt::Key_F1, 0x85, 0x89 },
    { Qt::Key_F2, 0x89, 0x89 },
    { Qt::Key_F3, 0x86, 0x8A },
    { Qt::Key_F4, 0x8A, 0x8A },
    { Qt::Key_F5, 0x87, 0x8B },
    { Qt::Key_F6, 0x8B, 0x8B },
    { Qt::Key_F7, 0x88, 0x8C },
    { Qt::Key_F8, 0x8C, 0x8C },
    { Qt::Key_sterling, 0x5C, 0xA9 },
    { Qt::Key_AsciiCircum, 0x5E, 0xDE },
    { Qt::Key_QuoteLeft, 0x5F, 0x5F },
} };

} // namespace

std::optional<int> c64KeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // The PC's Control, Alt and Meta keys have no C64 counterpart here: such a key sends nothing.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return shift ? qtKey - Qt::Key_A + 0xC1 : qtKey - Qt::Key_A + 0x41;
    for (const KeyCode &key : keyCodes) {
        if (key.qtKey == qtKey)
            return shift ? key.shiftedCode : key.code;
    }
    // Digits and punctuation: the PC key's character is the C64's code ($21-$40, [ and ]); the
    // shifted PC character (Shift+1 is "!") already arrives as its own key.
    if ((qtKey >= Qt::Key_Exclam && qtKey <= Qt::Key_At) || qtKey == Qt::Key_BracketLeft
        || qtKey == Qt::Key_BracketRight)
        return qtKey;
    return std::nullopt;
}
