#pragma once

#include <cstdint>

// The fixed facts of the BASIC start (core/cartridge/6502/basicstart.s): where the tool patches it. The
// assembled resource is the start line followed by the routine; the tool puts the program's own bytes
// between the two. The 6502 source checks every field against these numbers while it is assembled.
namespace BasicStartLayout {

// "0 SYS n": link, line number 0, the SYS token, n in five characters, the line's 0 byte, then the
// 0x0000 link that ends the BASIC text.
inline constexpr int StartLineSize = 13;
inline constexpr int SysDigitsOffset = 5;
inline constexpr int SysDigitsCount = 5;

// Fields of the routine, as offsets in the resource (start line included).
inline constexpr int WholePagesOffset = 35;     // the program's length, high byte: pages to move
inline constexpr int LastPageBytesOffset = 53;  // the program's length, low byte: bytes of the last page
inline constexpr int EndLowOffset = 108;         // $0801 + length: BASIC's start of variables
inline constexpr int EndHighOffset = 112;

inline constexpr int ResourceSize = 124;        // the start line and the routine

// The routine is entered through a SYS, with the cartridge possibly still showing a bank at $8000-$9FFF
// and BASIC ROM at $A000: it must lie wholly in the RAM below $8000. The program it moves lies below
// it, so the move never reaches the I/O area and the KERNAL that it keeps visible ($01 = $36).
inline constexpr std::uint16_t RoutineRamEnd = 0x8000;

} // namespace BasicStartLayout
