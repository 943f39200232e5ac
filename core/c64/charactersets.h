#pragma once

#include <array>
#include <cstdint>

// What a screen code shows: the characters of the C64's upper-case/graphics set (the one the screen shows
// after reset), as the window's C64 font and the character ROM draw them.

// The character of each screen code $00-$7F in the window's C64 font (gui/resources/fonts/cbm.ttf). The
// font has letters, digits and punctuation at their ASCII places, the graphics that Unicode has at its
// box-drawing, block and symbol characters (heavy lines: a C64 line is two pixels wide) and the rest at
// private-use characters from U+E000 in screen-code order. $80-$FF are these reversed.
inline constexpr std::array<char16_t, 128> upperCaseSetCharacters = {
    // $00-$1F: @, A-Z, [, pound, ], up arrow, left arrow
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\u00A3', u']', u'\u2191', u'\u2190',
    // $20-$3F: as in ASCII
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    // $40-$5F: lines, suits, rounded corners, diagonals, pi, triangle
    u'\u2501', u'\u2660', u'\u2503', u'\uE000', u'\uE001', u'\uE002', u'\uE003', u'\uE004',
    u'\uE005', u'\u256E', u'\u2570', u'\u256F', u'\uE006', u'\u2572', u'\u2571', u'\uE007',
    u'\uE008', u'\u25CF', u'\uE009', u'\u2665', u'\uE00A', u'\u256D', u'\u2573', u'\u25CB',
    u'\u2663', u'\uE00B', u'\u2666', u'\u254B', u'\uE00C', u'\uE00D', u'\u03C0', u'\u25E5',
    // $60-$7F: shifted space, blocks and eighths, checkerboards, box corners and tees, quadrants
    u'\u00A0', u'\u258C', u'\u2584', u'\u2594', u'\u2581', u'\u258F', u'\u2593', u'\u2595',
    u'\uE00E', u'\u25E4', u'\uE00F', u'\u2523', u'\u2597', u'\u2517', u'\u2513', u'\u2582',
    u'\u250F', u'\u253B', u'\u2533', u'\u252B', u'\u258E', u'\u258D', u'\uE010', u'\uE011',
    u'\uE012', u'\u2583', u'\uE013', u'\u2596', u'\u259D', u'\u251B', u'\u2598', u'\u259A',
};

// The upper-case set's character of a screen code (either form, plain or reversed).
constexpr char16_t upperCaseSetCharacter(uint8_t screenCode)
{
    return upperCaseSetCharacters[screenCode & 0x7F];
}

// A screen code as one ASCII character for a screen printed as text: the upper-case set's character
// where ASCII has it (reversed characters as their plain form), '?' for the pound sign, the arrows and the
// graphics.
char asciiOfScreenCode(uint8_t screenCode);

// How the upper-case set shows the byte of a character typed in the editor (its Latin-1 code, printed as
// PETSCII) when it is printable.
enum class TypedLook {
    AsTyped,            // the same character
    LowerCaseGraphic,   // a-z: the graphics characters of the shifted keys
    Otherwise,          // another character: \ the pound sign, ^ _ arrows, ` { | } ~ and $A1-$FF graphics
};
TypedLook upperCaseSetLook(uint8_t typed);

// The user's character ROM: the upper-case/graphics set in its first 2 KB, the lower-case/upper-case set in
// the second, each eight bytes per screen code $00-$FF, one per pixel row from the top, bit 7 the leftmost
// pixel.
inline constexpr int CharacterRomSize = 4096;
inline constexpr int CharacterSetSize = 2048;
inline constexpr int GlyphBytes = 8;

// Where the glyph of a screen code starts in the character ROM.
constexpr int characterRomOffset(uint8_t screenCode, bool lowerCaseSet = false)
{
    return (lowerCaseSet ? CharacterSetSize : 0) + screenCode * GlyphBytes;
}
