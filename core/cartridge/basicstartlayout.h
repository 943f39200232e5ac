#pragma once

#include <cstdint>

// The fixed facts of the BASIC start (core/cartridge/6502/basicstart.s): where the tool patches it. The
// assembled resource is the start line followed by the routine; the tool puts the program's own bytes
// behind the two. The 6502 source checks every field against these numbers while it is assembled.
namespace BasicStartLayout {

// "0 SYS2061": link, line number 0, the SYS token, the routine's address in four digits, the line's 0
// byte, then the 0x0000 link that ends the BASIC text. The routine follows at 2061.
inline constexpr int StartLineSize = 12;

// Fields of the routine, as offsets in the resource (start line included).
inline constexpr int EndLowOffset = 80;         // $0801 + length: BASIC's start of variables
inline constexpr int EndHighOffset = 84;
// The mover, which the routine copies into the stack page before it moves the program in pages of Y
// from 0 to 255, the first one short (see withBasicStart).
inline constexpr int FirstIndexOffset = 91;     // Y's first value: (256 - length) mod 256
inline constexpr int PageCountOffset = 93;      // the pages moved, the short first one included
inline constexpr int FromOffset = 95;           // where the program's bytes lie, less the first index
inline constexpr int ToOffset = 98;             // $0801 less the first index

inline constexpr int ResourceSize = 126;        // the start line and the routine

// BASIC's program area ends where BASIC ROM begins: a program up to $9FFF runs where the cartridge's ROM
// is off after the start. The routine and the mover lie in front of it and in the stack page, where no
// bank can hide them, and the move reads its source with LORAM low, RAM up to $CFFF.
inline constexpr std::uint16_t ProgramAreaEnd = 0xA000;

} // namespace BasicStartLayout
