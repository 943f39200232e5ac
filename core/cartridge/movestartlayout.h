#pragma once

#include "core/cartridge/basicstartlayout.h"

#include <cstdint>

// The fixed facts of the move start (core/cartridge/6502/movestart.s): where the tool patches it and which
// addresses a program must keep off. The assembled resource is the start line, the same "0 SYS2061" as
// the BASIC start's, followed by the routine; the tool puts the program's own bytes behind the two. The
// 6502 source checks every field against these numbers while it is assembled.
namespace MoveStartLayout {

inline constexpr int StartLineSize = BasicStartLayout::StartLineSize;

// Fields of the mover, which the routine copies into the stack page before it moves the program in pages
// of Y (see withMoveStart), as offsets in the resource (start line included).
inline constexpr int FirstIndexOffset = 76;     // Y's first value
inline constexpr int PageCountOffset = 78;      // the pages moved, the partial one included
inline constexpr int DownwardsOffset = 80;      // 1: the load address lies below the bytes, 0: above
inline constexpr int DownFromOffset = 84;       // moving down: where the bytes lie, less the first index
inline constexpr int DownToOffset = 87;         // moving down: the load address, less the first index
inline constexpr int UpFromOffset = 105;        // moving up: the first address of the bytes' last page
inline constexpr int UpToOffset = 108;          // moving up: where that page goes
inline constexpr int StartOffset = 128;         // the start address, JMP's operand

inline constexpr int ResourceSize = 130;        // the start line and the routine

// A moved program keeps off the processor port at $0000/$0001, which decides what the move reads, and
// off the mover, which runs from $0102 up to here while it moves; and below the I/O area, where the move
// reads and writes no RAM.
inline constexpr std::uint16_t MoverEnd = 0x0139;
// The mover's last instruction, its JMP to the start address: where the CPU leaves the move start for the
// program it moved.
inline constexpr std::uint16_t StartJump = 0x0136;
inline constexpr std::uint16_t IoAreaFirst = 0xD000;

} // namespace MoveStartLayout
