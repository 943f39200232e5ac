#pragma once

#include "core/c64/charactersets.h"
#include "core/c64/textscreen.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

// The C64's upper-case/graphics character set (the one the screen shows after reset), drawn from the
// window's C64 font at the characters of upperCaseSetCharacters: each screen code's 8 x 8 pixels as
// eight row bytes, bit 7 the leftmost pixel, as the character ROM holds them. The lower-case/upper-case
// set likewise, where the font has its characters.

using GlyphRows = std::array<quint8, GlyphBytes>;

// What a screen code without a glyph in the font shows: a hollow box with a dot, never a blank cell.
inline constexpr GlyphRows placeholderGlyph = { 0xFF, 0x81, 0x81, 0x99, 0x99, 0x81, 0x81, 0xFF };

class C64Charset {
public:
    // The glyphs rendered once from the font carried in the window's resources.
    static const C64Charset &fromWindowFont();

    // A screen code's pixels; $80-$FF are $00-$7F reversed, as the VIC shows them.
    GlyphRows glyph(quint8 screenCode) const;

    // Whether the font had a glyph for the screen code ($80-$FF: for its plain form).
    bool hasGlyph(quint8 screenCode) const { return found_[screenCode & ~ReverseBit]; }
    // The same in the lower-case/upper-case set.
    GlyphRows lowerCaseGlyph(quint8 screenCode) const;
    bool hasLowerCaseGlyph(quint8 screenCode) const { return lowerFound_[screenCode & ~ReverseBit]; }

    // Both sets as the C64's 4096-byte character ROM holds them (see characterRomOffset), the reversed
    // screen codes $80-$FF among them: what the VIC-II draws text from where the user gives no ROM.
    const std::vector<uint8_t> &characterRom() const { return rom_; }

private:
    C64Charset();
    std::array<GlyphRows, upperCaseSetCharacters.size()> glyphs_{};
    std::array<bool, upperCaseSetCharacters.size()> found_{};
    std::array<GlyphRows, upperCaseSetCharacters.size()> lowerGlyphs_{};
    std::array<bool, upperCaseSetCharacters.size()> lowerFound_{};
    std::vector<uint8_t> rom_;
};

// The character of each screen code $00-$7F in the lower-case/upper-case set: the upper-case set's,
// except for the lower-case letters at $01-$1A, the capitals at $41-$5A and the four graphics that differ
// ($5E, $5F, $69 and a check mark at $7A); 0 where the font has no such character.
char16_t lowerCaseSetCharacter(quint8 screenCode);
