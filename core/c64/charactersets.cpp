#include "core/c64/charactersets.h"

#include "core/c64/petscii.h"

namespace {

constexpr char16_t LastAscii = 0x7E;

bool isLowerCaseLetter(uint8_t typed) { return typed >= 'a' && typed <= 'z'; }

} // namespace

char asciiOfScreenCode(uint8_t screenCode)
{
    const char16_t shown = upperCaseSetCharacter(screenCode);
    return shown <= LastAscii ? char(shown) : '?';
}

TypedLook upperCaseSetLook(uint8_t typed)
{
    // The editor shows the byte as its Latin-1 character; the C64 the character of its screen code.
    if (upperCaseSetCharacter(screenCodeOf(typed)) == char16_t(typed))
        return TypedLook::AsTyped;
    return isLowerCaseLetter(typed) ? TypedLook::LowerCaseGraphic : TypedLook::Otherwise;
}
