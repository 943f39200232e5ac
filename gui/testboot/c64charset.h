#pragma once

#include "core/c64/charactersets.h"
#include "core/c64/textscreen.h"

#include <QtGlobal>

#include <array>
#include <cstdint>

// The C64's upper-case/graphics character set (the one the screen shows after reset), drawn from the
// window's C64 font at the characters of upperCaseSetCharacters: each screen code's 8 x 8 pixels as
// eight row bytes, bit 7 the leftmost pixel, as the character ROM holds them.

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

private:
    C64Charset();
    std::array<GlyphRows, upperCaseSetCharacters.size()> glyphs_{};
    std::array<bool, upperCaseSetCharacters.size()> found_{};
};
