#include "gui/testboot/c64keys.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>

#include <array>

namespace {

struct KeyCode {
    int qtKey;
    int code;         // unshifted
    int shiftedCode;  // with Shift held
    const char *c64Name = nullptr; // the C64 key's name where the PC's differs
};

// Keys whose PETSCII code is not their ASCII character. F2/F4/F6/F8 sit on the shifted F1/F3/F5/F7
// keys of the C64, so a PC's F2 and a shifted F1 give the same code. The C64's pound, up-arrow and
// left-arrow keys are the PC's pound sign, caret and the key left of 1.
constexpr std::array<KeyCode, 21> keyCodes = { {
    { Qt::Key_Return, 0x0D, 0x8D },
    { Qt::Key_Enter, 0x0D, 0x8D },
    { Qt::Key_Space, 0x20, 0xA0 },
    { Qt::Key_Down, 0x11, 0x91 },
    { Qt::Key_Up, 0x91, 0x91, QT_TRANSLATE_NOOP("C64Keys", "CRSR up (Shift and CRSR down)") },
    { Qt::Key_Right, 0x1D, 0x9D },
    { Qt::Key_Left, 0x9D, 0x9D, QT_TRANSLATE_NOOP("C64Keys", "CRSR left (Shift and CRSR right)") },
    { Qt::Key_Home, 0x13, 0x93, QT_TRANSLATE_NOOP("C64Keys", "CLR/HOME") },
    { Qt::Key_Backspace, 0x14, 0x94, QT_TRANSLATE_NOOP("C64Keys", "INST/DEL") },
    { Qt::Key_Insert, 0x94, 0x94, QT_TRANSLATE_NOOP("C64Keys", "INST (Shift and INST/DEL)") },
    { Qt::Key_F1, 0x85, 0x89, QT_TRANSLATE_NOOP("C64Keys", "F1") },
    { Qt::Key_F2, 0x89, 0x89, QT_TRANSLATE_NOOP("C64Keys", "F2 (Shift and F1)") },
    { Qt::Key_F3, 0x86, 0x8A, QT_TRANSLATE_NOOP("C64Keys", "F3") },
    { Qt::Key_F4, 0x8A, 0x8A, QT_TRANSLATE_NOOP("C64Keys", "F4 (Shift and F3)") },
    { Qt::Key_F5, 0x87, 0x8B, QT_TRANSLATE_NOOP("C64Keys", "F5") },
    { Qt::Key_F6, 0x8B, 0x8B, QT_TRANSLATE_NOOP("C64Keys", "F6 (Shift and F5)") },
    { Qt::Key_F7, 0x88, 0x8C, QT_TRANSLATE_NOOP("C64Keys", "F7") },
    { Qt::Key_F8, 0x8C, 0x8C, QT_TRANSLATE_NOOP("C64Keys", "F8 (Shift and F7)") },
    { Qt::Key_sterling, 0x5C, 0xA9, QT_TRANSLATE_NOOP("C64Keys", "Pound") },
    { Qt::Key_AsciiCircum, 0x5E, 0xDE, QT_TRANSLATE_NOOP("C64Keys", "Up arrow") },
    { Qt::Key_QuoteLeft, 0x5F, 0x5F, QT_TRANSLATE_NOOP("C64Keys", "Left arrow") },
} };

// The C64 keys that type no code the PC has a key for. RUN/STOP types $03 (the KERNAL's decode table
// has it there, and BASIC's STOP test reads its matrix line); RESTORE pulls the NMI line; the Commodore
// key selects the third decode table. Escape, RUN/STOP's key in many emulators, closes the dialog here.
enum class Special { RunStop, Restore, Commodore };
struct SpecialKey {
    int qtKey;
    Special key;
    const char *c64Name;
};
constexpr std::array<SpecialKey, 3> specialKeys = { {
    { Qt::Key_End, Special::RunStop, QT_TRANSLATE_NOOP("C64Keys", "RUN/STOP") },
    { Qt::Key_PageUp, Special::Restore, QT_TRANSLATE_NOOP("C64Keys", "RESTORE") },
    { Qt::Key_Control, Special::Commodore, QT_TRANSLATE_NOOP("C64Keys", "Commodore key") },
} };

QString pcKeyName(int qtKey)
{
    return QKeySequence(qtKey).toString(QKeySequence::NativeText);
}

QString c64Name(const char *name)
{
    return QCoreApplication::translate("C64Keys", name);
}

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

std::optional<LiveC64Key> c64LiveKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    for (const SpecialKey &special : specialKeys) {
        if (special.qtKey != qtKey)
            continue;
        switch (special.key) {
        case Special::RunStop: return LiveC64Key{ kelpasim::LiveKey::typed(kelpasim::LiveKey::runStopCode) };
        case Special::Restore: return LiveC64Key{ {}, true };
        case Special::Commodore: return LiveC64Key{ kelpasim::LiveKey::commodore() };
        }
    }
    // The Commodore key's PC key held: the key's own code, which the C64's Commodore key changes.
    if (const std::optional<int> code = c64KeyCode(qtKey, modifiers & ~Qt::ControlModifier))
        return LiveC64Key{ kelpasim::LiveKey::typed(quint8(*code)) };
    return std::nullopt;
}

QString c64KeyMapText()
{
    QStringList lines;
    for (const SpecialKey &special : specialKeys)
        lines << QStringLiteral("%1: %2").arg(c64Name(special.c64Name), pcKeyName(special.qtKey));
    for (const KeyCode &key : keyCodes) {
        if (key.c64Name)
            lines << QStringLiteral("%1: %2").arg(c64Name(key.c64Name), pcKeyName(key.qtKey));
    }
    lines << QCoreApplication::translate("C64Keys", "Escape closes the dialog.");
    return lines.join(u'\n');
}
