#include "core/c64/petscii.h"

#include "core/c64/textscreen.h"

namespace {

// The KERNAL's colour code table at $E8DA, by colour number.
constexpr std::array<uint8_t, 16> colourCodes = {
    0x90, 0x05, 0x1C, 0x9F, 0x9C, 0x1E, 0x1F, 0x9E, 0x81, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B,
};

constexpr char16_t LineBreak = u'\n';
constexpr char16_t LastLatin1 = 0xFF;

} // namespace

uint8_t screenCodeOf(uint8_t petscii)
{
    if (petscii == 0xFF)
        return 0x5E;
    if (petscii < 0x40)
        return petscii;
    if (petscii < 0x60)
        return petscii - 0x40;
    if (petscii < 0x80)
        return petscii - 0x20;
    if (petscii < 0xC0)
        return petscii - 0x40; // $A0-$BF
    return petscii - 0x80;     // $C0-$FE
}

uint8_t quotedScreenCodeOf(uint8_t petscii)
{
    // The screen editor prints a control code in quote mode as the code 64 above it, reversed.
    return isControlCode(petscii) ? uint8_t(screenCodeOf(uint8_t(petscii + 0x40)) | ReverseBit) : screenCodeOf(petscii);
}

std::optional<uint8_t> colourOfCode(uint8_t petscii)
{
    for (std::size_t colour = 0; colour < colourCodes.size(); ++colour) {
        if (colourCodes[colour] == petscii)
            return uint8_t(colour);
    }
    return std::nullopt;
}

uint8_t typedPetscii(char16_t typed)
{
    if (typed == LineBreak)
        return Petscii::Return;
    return typed <= LastLatin1 ? uint8_t(typed) : 0x00;
}

char16_t typedCharacterOf(uint8_t petscii)
{
    return petscii == Petscii::Return ? LineBreak : char16_t(petscii);
}
