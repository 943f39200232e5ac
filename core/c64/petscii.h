#pragma once

#include <array>
#include <cstdint>
#include <optional>

// PETSCII, the character codes that the KERNAL's CHROUT prints: which are control codes, what they do,
// and which screen code a printable one puts on the screen.

// The control codes that the screen editor acts on when they are printed (outside quote mode).
namespace Petscii {
enum : uint8_t {
    Return = 0x0D,
    LowerCaseSet = 0x0E,     // $D018 bit 1 set: the lower-case/upper-case character set
    CursorDown = 0x11,
    ReverseOn = 0x12,
    Home = 0x13,
    CursorRight = 0x1D,
    ShiftedReturn = 0x8D,    // a RETURN too, without BASIC's line input
    UpperCaseSet = 0x8E,     // $D018 bit 1 clear: the upper-case/graphics set the C64 starts with
    CursorUp = 0x91,
    ReverseOff = 0x92,
    Clear = 0x93,
    CursorLeft = 0x9D,
};
} // namespace Petscii

// $00-$1F and $80-$9F: codes that CHROUT acts on instead of printing a character (most do nothing).
constexpr bool isControlCode(uint8_t petscii)
{
    return petscii < 0x20 || (petscii >= 0x80 && petscii < 0xA0);
}

// The screen code that CHROUT puts on the screen for a printable code ($E716 and, for the shifted half,
// $E7D4): $20-$3F stay, $40-$5F lose bit 6, $60-$7F bit 5, $A0-$BF become $60-$7F, $C0-$FE $40-$7E and $FF
// is $5E (pi). The result is the plain character; reverse mode adds ReverseBit.
uint8_t screenCodeOf(uint8_t petscii);

// The screen code that CHROUT puts on the screen for any code in quote mode (between the quotes of a
// directory listing or a string): a control code shows as a reversed character instead of acting, $00-$1F
// as the reversed @, A-Z..., $80-$9F as the reversed shifted ones; a printable code as screenCodeOf.
uint8_t quotedScreenCodeOf(uint8_t petscii);

// The colour (0-15) that a colour code makes the cursor colour, as the KERNAL's table at $E8DA holds them.
std::optional<uint8_t> colourOfCode(uint8_t petscii);

// The menu text's byte for a character typed in the editor: a line break is RETURN, a character up to
// U+00FF its Latin-1 code (no mapping to PETSCII: the C64 prints that code, and the findings say where it
// shows another character), anything above 0x00, which ends BASIC's string output.
uint8_t typedPetscii(char16_t typed);

// The editor's character for a byte of the menu text, the reverse of typedPetscii: RETURN is a line
// break, every other byte its Latin-1 character.
char16_t typedCharacterOf(uint8_t petscii);
