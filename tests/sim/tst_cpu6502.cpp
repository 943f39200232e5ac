/*
 * Runs a simulated 6510 one step at a time on a flat memory bus and compares registers, flags,
 * memory, cycle counts and bus accesses with tables of expected results. Most tests follow one
 * path: load code and data into a FlatBus, build a Cpu6502 on it, set the program counter and
 * registers by hand, call step(), then inspect the CPU and the bus. The opcode and decimal tables
 * are walked by index, and the simulator's own opcodeTable supplies mnemonics, addressing modes
 * and families. Further tests cover interrupts, reset, jamming opcodes and the order of reads and
 * writes. Each run has its own bus and CPU, so nothing carries over.
 */
#include "flatbus.h"
#include "sim/cpu6502.h"
#include "sim/opcodetable.h"

#include <QTest>

#include <set>

namespace {

using kelpasim::opcodeTable;

// One-letter names keep the table rows short. They are plain bit masks, so a row combines them
// with | and a check masks with them.
constexpr uint8_t N = Cpu6502::Negative, V = Cpu6502::Overflow, U = Cpu6502::Unused, B = Cpu6502::Break,
                  D = Cpu6502::Decimal, I = Cpu6502::InterruptDisable, Z = Cpu6502::Zero, C = Cpu6502::Carry;

// Just above the stack page $0100 to $01FF, so pushes do not overwrite the code and zero-page
// operands stay clear of it. The tables spell out results that depend on it, such as the branch
// target $0212 or the return address JSR pushes, so moving it means changing those rows too.
constexpr uint16_t codeStart = 0x0200;

// The defaults apply to both sides of a row. On the input side a row names just what it sets up;
// on the expected side it has to name each register that ends up different from the default,
// including inputs that merely survive. LDA abs,X with X = 5 therefore lists .x = 5 again in its
// result, and a load of zero over X = 1 leaves .x out.
struct Registers
{
    // With S at $FD the first push goes to $01FD and the second to $01FC, which are the stack
    // addresses the rows use. Bit 5 of P is on by default because the CPU is expected to show it
    // set.
    uint8_t a = 0, x = 0, y = 0, s = 0xFD, p = U;
};

// Used in both directions: as a byte to plant before the step and as a byte to find afterwards.
struct Poke
{
    uint16_t address;
    uint8_t value;
};

// One instruction with the state before and after it. The rows are brace-initialised by position,
// so the order of the members is part of the table's format, and a new member belongs at the end,
// with a default, unless every row is changed.
struct OpcodeCase
{
    // The first word has to be the mnemonic exactly as opcodeTable spells it, because opcode()
    // compares the two. The whole text is also the name of the test row.
    const char *name;
    std::vector<uint8_t> code;        // placed at $0200
    Registers before;
    // Operands and pointers the instruction needs. Some rows also plant a byte where a wrong
    // address calculation would look, as the $99 at $1400 does for JMP ($13FF).
    std::vector<Poke> memory;
    Registers after;
    // The exact count for this row's addresses, including a page-crossing cycle where there is
    // one.
    int cycles;
    // Only the addresses listed here are checked. A row that leaves it out makes no statement
    // about memory.
    std::vector<Poke> memoryAfter;
    // Since 0 is the marker, a row cannot expect the program counter to end at $0000.
    uint16_t pcAfter = 0;             // 0: the byte after the instruction
};

// Every documented opcode at least once, with the cycles of the NMOS data sheet.
const std::vector<OpcodeCase> &opcodeCases()
{
    // Built on the first call and kept for the life of the program. The coverage check, the row
    // generator and the test itself all read this one table, so an index taken in one of them
    // means the same row in the others. Several rows may share an opcode, for example to show both
    // the 5 cycles of LDA ($30),Y within a page ($1300 + 2) and the 6 cycles across one ($13F8 +
    // $10 = $1408).
    static const std::vector<OpcodeCase> cases = {
        // Loads
        {"LDA # of zero sets Z", {0xA9, 0x00}, {.a = 0x55}, {}, {.p = U | Z}, 2},
        {"LDA zp of a negative value sets N", {0xA5, 0x10}, {}, {{0x10, 0x80}}, {.a = 0x80, .p = U | N}, 3},
        {"LDA zp,X wraps within the zero page", {0xB5, 0xF0}, {.x = 0x20}, {{0x10, 0x42}}, {.a = 0x42, .x = 0x20}, 4},
        {"LDA abs", {0xAD, 0x34, 0x12}, {}, {{0x1234, 0x01}}, {.a = 0x01}, 4},
        {"LDA abs,X within a page", {0xBD, 0x00, 0x12}, {.x = 5}, {{0x1205, 7}}, {.a = 7, .x = 5}, 4},
        {"LDA abs,X crossing a page costs a cycle", {0xBD, 0xFF, 0x12}, {.x = 1}, {{0x1300, 9}}, {.a = 9, .x = 1}, 5},
        {"LDA abs,Y crossing a page costs a cycle", {0xB9, 0xF0, 0x12}, {.y = 0x20}, {{0x1310, 3}}, {.a = 3, .y = 0x20}, 5},
        {"LDA (zp,X) adds X to the pointer", {0xA1, 0x20}, {.x = 4}, {{0x24, 0x00}, {0x25, 0x13}, {0x1300, 0x99}}, {.a = 0x99, .x = 4, .p = U | N}, 6},
        {"LDA (zp),Y within a page", {0xB1, 0x30}, {.y = 2}, {{0x30, 0x00}, {0x31, 0x13}, {0x1302, 0x11}}, {.a = 0x11, .y = 2}, 5},
        {"LDA (zp),Y crossing a page costs a cycle", {0xB1, 0x30}, {.y = 0x10}, {{0x30, 0xF8}, {0x31, 0x13}, {0x1408, 0x22}}, {.a = 0x22, .y = 0x10}, 6},
        {"LDX #", {0xA2, 0xFF}, {}, {}, {.x = 0xFF, .p = U | N}, 2},
        {"LDX zp of zero sets Z", {0xA6, 0x10}, {.x = 1}, {{0x10, 0}}, {.p = U | Z}, 3},
        {"LDX zp,Y", {0xB6, 0x10}, {.y = 3}, {{0x13, 5}}, {.x = 5, .y = 3}, 4},
        {"LDX abs", {0xAE, 0x34, 0x12}, {}, {{0x1234, 0x40}}, {.x = 0x40}, 4},
        {"LDX abs,Y crossing a page costs a cycle", {0xBE, 0xFF, 0x12}, {.y = 2}, {{0x1301, 1}}, {.x = 1, .y = 2}, 5},
        {"LDY #", {0xA0, 0x80}, {}, {}, {.y = 0x80, .p = U | N}, 2},
        {"LDY zp", {0xA4, 0x10}, {}, {{0x10, 7}}, {.y = 7}, 3},
        {"LDY zp,X", {0xB4, 0x10}, {.x = 1}, {{0x11, 8}}, {.x = 1, .y = 8}, 4},
        {"LDY abs", {0xAC, 0x34, 0x12}, {}, {{0x1234, 9}}, {.y = 9}, 4},
        {"LDY abs,X crossing a page costs a cycle", {0xBC, 0xFF, 0x12}, {.x = 1, .y = 3}, {{0x1300, 0}}, {.x = 1, .p = U | Z}, 5},

        // Stores: indexed stores take their worst-case time always
        {"STA zp", {0x85, 0x10}, {.a = 0x42}, {}, {.a = 0x42}, 3, {{0x10, 0x42}}},
        {"STA zp,X", {0x95, 0x10}, {.a = 1, .x = 2}, {}, {.a = 1, .x = 2}, 4, {{0x12, 1}}},
        {"STA abs", {0x8D, 0x34, 0x12}, {.a = 5}, {}, {.a = 5}, 4, {{0x1234, 5}}},
        {"STA abs,X takes 5 cycles within a page", {0x9D, 0x00, 0x12}, {.a = 6, .x = 1}, {}, {.a = 6, .x = 1}, 5, {{0x1201, 6}}},
        {"STA abs,Y takes 5 cycles across a page", {0x99, 0xFF, 0x12}, {.a = 7, .y = 1}, {}, {.a = 7, .y = 1}, 5, {{0x1300, 7}}},
        {"STA (zp,X)", {0x81, 0x20}, {.a = 8, .x = 2}, {{0x22, 0x00}, {0x23, 0x13}}, {.a = 8, .x = 2}, 6, {{0x1300, 8}}},
        {"STA (zp),Y takes 6 cycles within a page", {0x91, 0x30}, {.a = 9, .y = 1}, {{0x30, 0x00}, {0x31, 0x13}}, {.a = 9, .y = 1}, 6, {{0x1301, 9}}},
        {"STX zp", {0x86, 0x10}, {.x = 3}, {}, {.x = 3}, 3, {{0x10, 3}}},
        {"STX zp,Y", {0x96, 0x10}, {.x = 3, .y = 1}, {}, {.x = 3, .y = 1}, 4, {{0x11, 3}}},
        {"STX abs", {0x8E, 0x34, 0x12}, {.x = 4}, {}, {.x = 4}, 4, {{0x1234, 4}}},
        {"STY zp", {0x84, 0x10}, {.y = 3}, {}, {.y = 3}, 3, {{0x10, 3}}},
        {"STY zp,X", {0x94, 0x10}, {.x = 1, .y = 3}, {}, {.x = 1, .y = 3}, 4, {{0x11, 3}}},
        {"STY abs", {0x8C, 0x34, 0x12}, {.y = 4}, {}, {.y = 4}, 4, {{0x1234, 4}}},

        // Transfers and the stack
        {"TAX of a negative value sets N", {0xAA}, {.a = 0x80}, {}, {.a = 0x80, .x = 0x80, .p = U | N}, 2},
        {"TAY of zero sets Z", {0xA8}, {.y = 5}, {}, {.p = U | Z}, 2},
        {"TXA", {0x8A}, {.x = 1}, {}, {.a = 1, .x = 1}, 2},
        {"TYA", {0x98}, {.y = 0xFF}, {}, {.a = 0xFF, .y = 0xFF, .p = U | N}, 2},
        {"TSX sets N and Z", {0xBA}, {.s = 0x80}, {}, {.x = 0x80, .s = 0x80, .p = U | N}, 2},
        {"TXS sets no flags", {0x9A}, {.x = 0}, {}, {.s = 0}, 2},
        {"PHA", {0x48}, {.a = 0x42}, {}, {.a = 0x42, .s = 0xFC}, 3, {{0x01FD, 0x42}}},
        {"PHP pushes P with B and bit 5 set", {0x08}, {.p = U | C}, {}, {.s = 0xFC, .p = U | C}, 3, {{0x01FD, U | B | C}}},
        {"PLA of zero sets Z", {0x68}, {.a = 1, .s = 0xFC}, {{0x01FD, 0}}, {.p = U | Z}, 4},
        {"PLP takes every flag but B", {0x28}, {.s = 0xFC}, {{0x01FD, 0xFF}}, {.p = 0xFF & ~B}, 4},

        // Logic
        {"AND #", {0x29, 0x0F}, {.a = 0xF3}, {}, {.a = 0x03}, 2},
        {"AND zp to zero sets Z", {0x25, 0x10}, {.a = 0xF0}, {{0x10, 0x0F}}, {.p = U | Z}, 3},
        {"AND zp,X", {0x35, 0x10}, {.a = 0xFF, .x = 1}, {{0x11, 0x80}}, {.a = 0x80, .x = 1, .p = U | N}, 4},
        {"AND abs", {0x2D, 0x34, 0x12}, {.a = 0x3C}, {{0x1234, 0x0F}}, {.a = 0x0C}, 4},
        {"AND abs,X crossing a page costs a cycle", {0x3D, 0xFF, 0x12}, {.a = 0xFF, .x = 1}, {{0x1300, 1}}, {.a = 1, .x = 1}, 5},
        {"AND abs,Y", {0x39, 0x00, 0x12}, {.a = 0xFF, .y = 2}, {{0x1202, 2}}, {.a = 2, .y = 2}, 4},
        {"AND (zp,X)", {0x21, 0x20}, {.a = 0xFF}, {{0x20, 0x34}, {0x21, 0x12}, {0x1234, 0x55}}, {.a = 0x55}, 6},
        {"AND (zp),Y crossing a page costs a cycle", {0x31, 0x30}, {.a = 0xFF, .y = 0xFF}, {{0x30, 0x01}, {0x31, 0x12}, {0x1300, 0x66}}, {.a = 0x66, .y = 0xFF}, 6},
        {"ORA # of a negative value sets N", {0x09, 0x80}, {.a = 0x01}, {}, {.a = 0x81, .p = U | N}, 2},
        {"ORA zp of zeros sets Z", {0x05, 0x10}, {}, {{0x10, 0}}, {.p = U | Z}, 3},
        {"ORA zp,X", {0x15, 0x10}, {.a = 1, .x = 1}, {{0x11, 2}}, {.a = 3, .x = 1}, 4},
        {"ORA abs", {0x0D, 0x34, 0x12}, {.a = 0x10}, {{0x1234, 1}}, {.a = 0x11}, 4},
        {"ORA abs,X", {0x1D, 0x00, 0x12}, {.x = 1}, {{0x1201, 4}}, {.a = 4, .x = 1}, 4},
        {"ORA abs,Y crossing a page costs a cycle", {0x19, 0xFF, 0x12}, {.y = 1}, {{0x1300, 8}}, {.a = 8, .y = 1}, 5},
        {"ORA (zp,X) takes the pointer's high byte from $00 after $FF", {0x01, 0xFF}, {}, {{0xFF, 0x34}, {0x00, 0x12}, {0x1234, 0x40}}, {.a = 0x40}, 6},
        {"ORA (zp),Y", {0x11, 0x30}, {.y = 1}, {{0x30, 0x00}, {0x31, 0x12}, {0x1201, 0x20}}, {.a = 0x20, .y = 1}, 5},
        {"EOR #", {0x49, 0xFF}, {.a = 0x0F}, {}, {.a = 0xF0, .p = U | N}, 2},
        {"EOR zp of equal values sets Z", {0x45, 0x10}, {.a = 0x55}, {{0x10, 0x55}}, {.p = U | Z}, 3},
        {"EOR zp,X", {0x55, 0x10}, {.a = 1, .x = 1}, {{0x11, 3}}, {.a = 2, .x = 1}, 4},
        {"EOR abs", {0x4D, 0x34, 0x12}, {}, {{0x1234, 1}}, {.a = 1}, 4},
        {"EOR abs,X crossing a page costs a cycle", {0x5D, 0xFF, 0x12}, {.x = 1}, {{0x1300, 2}}, {.a = 2, .x = 1}, 5},
        {"EOR abs,Y", {0x59, 0x00, 0x12}, {.y = 1}, {{0x1201, 4}}, {.a = 4, .y = 1}, 4},
        {"EOR (zp,X)", {0x41, 0x20}, {.x = 2}, {{0x22, 0x00}, {0x23, 0x13}, {0x1300, 8}}, {.a = 8, .x = 2}, 6},
        {"EOR (zp),Y", {0x51, 0x30}, {}, {{0x30, 0x00}, {0x31, 0x13}, {0x1300, 0x10}}, {.a = 0x10}, 5},
        {"BIT zp copies bits 7 and 6 and sets Z when A has none of the bits", {0x24, 0x10}, {.a = 0x01}, {{0x10, 0xC0}}, {.a = 0x01, .p = U | N | V | Z}, 3},
        {"BIT abs clears Z for a common bit", {0x2C, 0x34, 0x12}, {.a = 0x01, .p = U | Z}, {{0x1234, 0x01}}, {.a = 0x01}, 4},

        // Binary arithmetic
        {"ADC # adds the carry", {0x69, 0x01}, {.a = 1, .p = U | C}, {}, {.a = 3}, 2},
        {"ADC zp past $FF sets C and Z", {0x65, 0x10}, {.a = 0xFF}, {{0x10, 1}}, {.p = U | Z | C}, 3},
        {"ADC zp,X of two positives overflows into the sign", {0x75, 0x10}, {.a = 0x50, .x = 1}, {{0x11, 0x50}}, {.a = 0xA0, .x = 1, .p = U | N | V}, 4},
        {"ADC abs of two negatives overflows", {0x6D, 0x34, 0x12}, {.a = 0x90}, {{0x1234, 0x90}}, {.a = 0x20, .p = U | V | C}, 4},
        {"ADC abs,X crossing a page costs a cycle", {0x7D, 0xFF, 0x12}, {.a = 1, .x = 1}, {{0x1300, 1}}, {.a = 2, .x = 1}, 5},
        {"ADC abs,Y", {0x79, 0x00, 0x12}, {.a = 1, .y = 1}, {{0x1201, 2}}, {.a = 3, .y = 1}, 4},
        {"ADC (zp,X) of opposite signs never overflows", {0x61, 0x20}, {.a = 0x7F}, {{0x20, 0x00}, {0x21, 0x13}, {0x1300, 0x80}}, {.a = 0xFF, .p = U | N}, 6},
        {"ADC (zp),Y crossing a page costs a cycle", {0x71, 0x30}, {.y = 1}, {{0x30, 0xFF}, {0x31, 0x12}, {0x1300, 5}}, {.a = 5, .y = 1}, 6},
        {"SBC # with carry set subtracts exactly", {0xE9, 0x01}, {.a = 3, .p = U | C}, {}, {.a = 2, .p = U | C}, 2},
        {"SBC zp below zero borrows: C clear", {0xE5, 0x10}, {.p = U | C}, {{0x10, 1}}, {.a = 0xFF, .p = U | N}, 3},
        {"SBC zp,X with carry clear subtracts one more", {0xF5, 0x10}, {.a = 5, .x = 1}, {{0x11, 2}}, {.a = 2, .x = 1, .p = U | C}, 4},
        {"SBC abs of positive minus negative overflows", {0xED, 0x34, 0x12}, {.a = 0x50, .p = U | C}, {{0x1234, 0xB0}}, {.a = 0xA0, .p = U | N | V}, 4},
        {"SBC abs,X crossing a page costs a cycle", {0xFD, 0xFF, 0x12}, {.a = 5, .x = 1, .p = U | C}, {{0x1300, 5}}, {.x = 1, .p = U | Z | C}, 5},
        {"SBC abs,Y", {0xF9, 0x00, 0x12}, {.a = 5, .y = 1, .p = U | C}, {{0x1201, 1}}, {.a = 4, .y = 1, .p = U | C}, 4},
        {"SBC (zp,X)", {0xE1, 0x20}, {.a = 0x10, .p = U | C}, {{0x20, 0x00}, {0x21, 0x13}, {0x1300, 1}}, {.a = 0x0F, .p = U | C}, 6},
        {"SBC (zp),Y", {0xF1, 0x30}, {.a = 0x10, .p = U | C}, {{0x30, 0x00}, {0x31, 0x13}, {0x1300, 0x20}}, {.a = 0xF0, .p = U | N}, 5},

        // Comparisons
        {"CMP # of equal values sets Z and C", {0xC9, 0x42}, {.a = 0x42}, {}, {.a = 0x42, .p = U | Z | C}, 2},
        {"CMP zp with a smaller A clears C", {0xC5, 0x10}, {.a = 1}, {{0x10, 2}}, {.a = 1, .p = U | N}, 3},
        {"CMP zp,X", {0xD5, 0x10}, {.a = 5, .x = 1}, {{0x11, 3}}, {.a = 5, .x = 1, .p = U | C}, 4},
        {"CMP abs sets N from the difference", {0xCD, 0x34, 0x12}, {.a = 0x80}, {{0x1234, 0}}, {.a = 0x80, .p = U | N | C}, 4},
        {"CMP abs,X crossing a page costs a cycle", {0xDD, 0xFF, 0x12}, {.a = 1, .x = 1}, {{0x1300, 1}}, {.a = 1, .x = 1, .p = U | Z | C}, 5},
        {"CMP abs,Y", {0xD9, 0x00, 0x12}, {.a = 1, .y = 1}, {{0x1201, 1}}, {.a = 1, .y = 1, .p = U | Z | C}, 4},
        {"CMP (zp,X)", {0xC1, 0x20}, {.a = 2}, {{0x20, 0x00}, {0x21, 0x13}, {0x1300, 1}}, {.a = 2, .p = U | C}, 6},
        {"CMP (zp),Y crossing a page costs a cycle", {0xD1, 0x30}, {.a = 2, .y = 1}, {{0x30, 0xFF}, {0x31, 0x12}, {0x1300, 2}}, {.a = 2, .y = 1, .p = U | Z | C}, 6},
        {"CPX #", {0xE0, 0x10}, {.x = 0x10}, {}, {.x = 0x10, .p = U | Z | C}, 2},
        {"CPX zp", {0xE4, 0x10}, {}, {{0x10, 1}}, {.p = U | N}, 3},
        {"CPX abs", {0xEC, 0x34, 0x12}, {.x = 2}, {{0x1234, 1}}, {.x = 2, .p = U | C}, 4},
        {"CPY #", {0xC0, 0x10}, {.y = 0x10}, {}, {.y = 0x10, .p = U | Z | C}, 2},
        {"CPY zp", {0xC4, 0x10}, {}, {{0x10, 1}}, {.p = U | N}, 3},
        {"CPY abs", {0xCC, 0x34, 0x12}, {.y = 2}, {{0x1234, 1}}, {.y = 2, .p = U | C}, 4},

        // Increments and decrements
        {"INC zp wraps to zero", {0xE6, 0x10}, {}, {{0x10, 0xFF}}, {.p = U | Z}, 5, {{0x10, 0}}},
        {"INC zp,X", {0xF6, 0x10}, {.x = 1}, {{0x11, 0x7F}}, {.x = 1, .p = U | N}, 6, {{0x11, 0x80}}},
        {"INC abs", {0xEE, 0x34, 0x12}, {}, {{0x1234, 1}}, {}, 6, {{0x1234, 2}}},
        {"INC abs,X takes 7 cycles within a page", {0xFE, 0x00, 0x12}, {.x = 1}, {{0x1201, 2}}, {.x = 1}, 7, {{0x1201, 3}}},
        {"DEC zp to zero", {0xC6, 0x10}, {}, {{0x10, 1}}, {.p = U | Z}, 5, {{0x10, 0}}},
        {"DEC zp,X wraps to $FF", {0xD6, 0x10}, {.x = 1}, {{0x11, 0}}, {.x = 1, .p = U | N}, 6, {{0x11, 0xFF}}},
        {"DEC abs", {0xCE, 0x34, 0x12}, {}, {{0x1234, 5}}, {}, 6, {{0x1234, 4}}},
        {"DEC abs,X", {0xDE, 0x00, 0x12}, {.x = 1}, {{0x1201, 5}}, {.x = 1}, 7, {{0x1201, 4}}},
        {"INX wraps to zero", {0xE8}, {.x = 0xFF}, {}, {.p = U | Z}, 2},
        {"INY", {0xC8}, {.y = 0x7F}, {}, {.y = 0x80, .p = U | N}, 2},
        {"DEX", {0xCA}, {.x = 1}, {}, {.p = U | Z}, 2},
        {"DEY wraps to $FF", {0x88}, {}, {}, {.y = 0xFF, .p = U | N}, 2},

        // Shifts and rotations
        {"ASL A moves bit 7 into C", {0x0A}, {.a = 0x81}, {}, {.a = 0x02, .p = U | C}, 2},
        {"ASL zp", {0x06, 0x10}, {}, {{0x10, 0x40}}, {.p = U | N}, 5, {{0x10, 0x80}}},
        {"ASL zp,X", {0x16, 0x10}, {.x = 1}, {{0x11, 0x80}}, {.x = 1, .p = U | Z | C}, 6, {{0x11, 0}}},
        {"ASL abs", {0x0E, 0x34, 0x12}, {}, {{0x1234, 1}}, {}, 6, {{0x1234, 2}}},
        {"ASL abs,X", {0x1E, 0x00, 0x12}, {.x = 1}, {{0x1201, 0xC0}}, {.x = 1, .p = U | N | C}, 7, {{0x1201, 0x80}}},
        {"LSR A moves bit 0 into C", {0x4A}, {.a = 1}, {}, {.p = U | Z | C}, 2},
        {"LSR zp", {0x46, 0x10}, {}, {{0x10, 0x80}}, {}, 5, {{0x10, 0x40}}},
        {"LSR zp,X", {0x56, 0x10}, {.x = 1}, {{0x11, 3}}, {.x = 1, .p = U | C}, 6, {{0x11, 1}}},
        {"LSR abs", {0x4E, 0x34, 0x12}, {}, {{0x1234, 2}}, {}, 6, {{0x1234, 1}}},
        {"LSR abs,X", {0x5E, 0x00, 0x12}, {.x = 1}, {{0x1201, 0xFF}}, {.x = 1, .p = U | C}, 7, {{0x1201, 0x7F}}},
        {"ROL A takes C into bit 0", {0x2A}, {.a = 0x80, .p = U | C}, {}, {.a = 0x01, .p = U | C}, 2},
        {"ROL zp", {0x26, 0x10}, {}, {{0x10, 0x40}}, {.p = U | N}, 5, {{0x10, 0x80}}},
        {"ROL zp,X", {0x36, 0x10}, {.x = 1}, {{0x11, 0x80}}, {.x = 1, .p = U | Z | C}, 6, {{0x11, 0}}},
        {"ROL abs", {0x2E, 0x34, 0x12}, {.p = U | C}, {{0x1234, 0}}, {}, 6, {{0x1234, 1}}},
        {"ROL abs,X", {0x3E, 0x00, 0x12}, {.x = 1}, {{0x1201, 1}}, {.x = 1}, 7, {{0x1201, 2}}},
        {"ROR A takes C into bit 7", {0x6A}, {.a = 0x01, .p = U | C}, {}, {.a = 0x80, .p = U | N | C}, 2},
        {"ROR zp", {0x66, 0x10}, {}, {{0x10, 2}}, {}, 5, {{0x10, 1}}},
        {"ROR zp,X", {0x76, 0x10}, {.x = 1}, {{0x11, 1}}, {.x = 1, .p = U | Z | C}, 6, {{0x11, 0}}},
        {"ROR abs", {0x6E, 0x34, 0x12}, {.p = U | C}, {{0x1234, 0}}, {.p = U | N}, 6, {{0x1234, 0x80}}},
        {"ROR abs,X", {0x7E, 0x00, 0x12}, {.x = 1}, {{0x1201, 0x80}}, {.x = 1}, 7, {{0x1201, 0x40}}},

        // Flags
        {"CLC", {0x18}, {.p = U | C}, {}, {}, 2},
        {"SEC", {0x38}, {}, {}, {.p = U | C}, 2},
        {"CLI", {0x58}, {.p = U | I}, {}, {}, 2},
        {"SEI", {0x78}, {}, {}, {.p = U | I}, 2},
        {"CLD", {0xD8}, {.p = U | D}, {}, {}, 2},
        {"SED", {0xF8}, {}, {}, {.p = U | D}, 2},
        {"CLV", {0xB8}, {.p = U | V}, {}, {}, 2},
        {"NOP changes nothing", {0xEA}, {.a = 1, .p = U | C}, {}, {.a = 1, .p = U | C}, 2},

        // Branches: 2 cycles not taken, 3 taken, 4 taken into another page
        {"BPL not taken when N is set", {0x10, 0x10}, {.p = U | N}, {}, {.p = U | N}, 2, {}, 0x0202},
        {"BPL taken within the page", {0x10, 0x10}, {}, {}, {}, 3, {}, 0x0212},
        {"BMI taken", {0x30, 0x10}, {.p = U | N}, {}, {.p = U | N}, 3, {}, 0x0212},
        {"BVC taken", {0x50, 0x10}, {}, {}, {}, 3, {}, 0x0212},
        {"BVS taken 128 bytes back into the previous page", {0x70, 0x80}, {.p = U | V}, {}, {.p = U | V}, 4, {}, 0x0182},
        {"BCC taken", {0x90, 0x10}, {}, {}, {}, 3, {}, 0x0212},
        {"BCS not taken when C is clear", {0xB0, 0x10}, {}, {}, {}, 2, {}, 0x0202},
        {"BNE taken back across a page", {0xD0, 0xFC}, {}, {}, {}, 4, {}, 0x01FE},
        {"BEQ taken", {0xF0, 0x10}, {.p = U | Z}, {}, {.p = U | Z}, 3, {}, 0x0212},

        // Jumps, subroutines and interrupts
        {"JMP abs", {0x4C, 0x34, 0x12}, {}, {}, {}, 3, {}, 0x1234},
        {"JMP (ind)", {0x6C, 0x20, 0x13}, {}, {{0x1320, 0x78}, {0x1321, 0x56}}, {}, 5, {}, 0x5678},
        {"JMP ($13FF) takes the high byte from $1300", {0x6C, 0xFF, 0x13}, {}, {{0x13FF, 0x34}, {0x1300, 0x12}, {0x1400, 0x99}}, {}, 5, {}, 0x1234},
        {"JSR pushes the address of its last byte", {0x20, 0x34, 0x12}, {}, {}, {.s = 0xFB}, 6, {{0x01FD, 0x02}, {0x01FC, 0x02}}, 0x1234},
        {"RTS returns to the byte after the pushed address", {0x60}, {.s = 0xFB}, {{0x01FC, 0x02}, {0x01FD, 0x12}}, {}, 6, {}, 0x1203},
        {"RTI restores P and returns to the exact address", {0x40}, {.s = 0xFA}, {{0x01FB, N | V | Z | C}, {0x01FC, 0x34}, {0x01FD, 0x12}}, {.p = U | N | V | Z | C}, 6, {}, 0x1234},
        {"BRK pushes the address two past it and P with B, then takes the IRQ vector", {0x00}, {}, {{0xFFFE, 0x00}, {0xFFFF, 0x90}}, {.s = 0xFA, .p = U | I}, 7, {{0x01FD, 0x02}, {0x01FC, 0x02}, {0x01FB, U | B}}, 0x9000},

        // The 6510's undocumented opcodes, with the results and cycle counts that the C64 scene's
        // documentation of them measured on the C64's NMOS parts.

        // SLO: ASL in memory, then ORA of the result
        {"SLO (zp,X) shifts memory left and ORs it into A", {0x03, 0x20}, {.a = 0x01, .x = 4}, {{0x24, 0x00}, {0x25, 0x13}, {0x1300, 0x81}}, {.a = 0x03, .x = 4, .p = U | C}, 8, {{0x1300, 0x02}}},
        {"SLO zp", {0x07, 0x10}, {}, {{0x10, 0x40}}, {.a = 0x80, .p = U | N}, 5, {{0x10, 0x80}}},
        {"SLO abs to zero sets Z, the shifted-out bit C", {0x0F, 0x34, 0x12}, {}, {{0x1234, 0x80}}, {.p = U | Z | C}, 6, {{0x1234, 0x00}}},
        {"SLO (zp),Y takes 8 cycles across a page too", {0x13, 0x30}, {.a = 0x0F, .y = 0x10}, {{0x30, 0xF8}, {0x31, 0x13}, {0x1408, 0x08}}, {.a = 0x1F, .y = 0x10}, 8, {{0x1408, 0x10}}},
        {"SLO zp,X", {0x17, 0x10}, {.x = 1}, {{0x11, 0x01}}, {.a = 0x02, .x = 1}, 6, {{0x11, 0x02}}},
        {"SLO abs,Y", {0x1B, 0x00, 0x12}, {.y = 1}, {{0x1201, 0x03}}, {.a = 0x06, .y = 1}, 7, {{0x1201, 0x06}}},
        {"SLO abs,X takes 7 cycles across a page too", {0x1F, 0xFF, 0x12}, {.a = 0x80, .x = 1}, {{0x1300, 0xC0}}, {.a = 0x80, .x = 1, .p = U | N | C}, 7, {{0x1300, 0x80}}},

        // RLA: ROL in memory, then AND
        {"RLA (zp,X) rotates memory left and ANDs it into A", {0x23, 0x20}, {.a = 0xFF, .x = 2, .p = U | C}, {{0x22, 0x00}, {0x23, 0x13}, {0x1300, 0x80}}, {.a = 0x01, .x = 2, .p = U | C}, 8, {{0x1300, 0x01}}},
        {"RLA zp to zero sets Z", {0x27, 0x10}, {.a = 0x0F}, {{0x10, 0x40}}, {.p = U | Z}, 5, {{0x10, 0x80}}},
        {"RLA abs", {0x2F, 0x34, 0x12}, {.a = 0xF0}, {{0x1234, 0xC0}}, {.a = 0x80, .p = U | N | C}, 6, {{0x1234, 0x80}}},
        {"RLA (zp),Y", {0x33, 0x30}, {.a = 0xFF, .y = 1}, {{0x30, 0x00}, {0x31, 0x13}, {0x1301, 0x01}}, {.a = 0x02, .y = 1}, 8, {{0x1301, 0x02}}},
        {"RLA zp,X", {0x37, 0x10}, {.a = 0xFF, .x = 1}, {{0x11, 0x02}}, {.a = 0x04, .x = 1}, 6, {{0x11, 0x04}}},
        {"RLA abs,Y", {0x3B, 0x00, 0x12}, {.a = 0xFF, .y = 2}, {{0x1202, 0x04}}, {.a = 0x08, .y = 2}, 7, {{0x1202, 0x08}}},
        {"RLA abs,X", {0x3F, 0x00, 0x12}, {.a = 0xFF, .x = 2}, {{0x1202, 0x08}}, {.a = 0x10, .x = 2}, 7, {{0x1202, 0x10}}},

        // SRE: LSR in memory, then EOR
        {"SRE (zp,X) shifts memory right and EORs it into A", {0x43, 0x20}, {.a = 0xFF, .x = 2}, {{0x22, 0x00}, {0x23, 0x13}, {0x1300, 0x03}}, {.a = 0xFE, .x = 2, .p = U | N | C}, 8, {{0x1300, 0x01}}},
        {"SRE zp of equal values sets Z", {0x47, 0x10}, {.a = 0x40}, {{0x10, 0x80}}, {.p = U | Z}, 5, {{0x10, 0x40}}},
        {"SRE abs", {0x4F, 0x34, 0x12}, {}, {{0x1234, 0x02}}, {.a = 0x01}, 6, {{0x1234, 0x01}}},
        {"SRE (zp),Y", {0x53, 0x30}, {.y = 1}, {{0x30, 0x00}, {0x31, 0x13}, {0x1301, 0x04}}, {.a = 0x02, .y = 1}, 8, {{0x1301, 0x02}}},
        {"SRE zp,X", {0x57, 0x10}, {.x = 1}, {{0x11, 0x08}}, {.a = 0x04, .x = 1}, 6, {{0x11, 0x04}}},
        {"SRE abs,Y", {0x5B, 0x00, 0x12}, {.y = 1}, {{0x1201, 0x10}}, {.a = 0x08, .y = 1}, 7, {{0x1201, 0x08}}},
        {"SRE abs,X", {0x5F, 0x00, 0x12}, {.x = 1}, {{0x1201, 0x20}}, {.a = 0x10, .x = 1}, 7, {{0x1201, 0x10}}},

        // RRA: ROR in memory, then ADC with the bit that the rotation moved into C
        {"RRA (zp,X) adds the rotated byte and the bit that fell out", {0x63, 0x20}, {.a = 0x10, .x = 2}, {{0x22, 0x00}, {0x23, 0x13}, {0x1300, 0x03}}, {.a = 0x12, .x = 2}, 8, {{0x1300, 0x01}}},
        {"RRA zp of two positives overflows", {0x67, 0x10}, {.a = 0x50}, {{0x10, 0xA0}}, {.a = 0xA0, .p = U | N | V}, 5, {{0x10, 0x50}}},
        {"RRA abs rotates C into bit 7 and adds two negatives", {0x6F, 0x34, 0x12}, {.a = 0x80, .p = U | C}, {{0x1234, 0x00}}, {.p = U | V | Z | C}, 6, {{0x1234, 0x80}}},
        {"RRA (zp),Y", {0x73, 0x30}, {.a = 0x01, .y = 1}, {{0x30, 0x00}, {0x31, 0x13}, {0x1301, 0x02}}, {.a = 0x02, .y = 1}, 8, {{0x1301, 0x01}}},
        {"RRA zp,X", {0x77, 0x10}, {.a = 0x01, .x = 1}, {{0x11, 0x04}}, {.a = 0x03, .x = 1}, 6, {{0x11, 0x02}}},
        {"RRA abs,Y", {0x7B, 0x00, 0x12}, {.a = 0x01, .y = 1}, {{0x1201, 0x08}}, {.a = 0x05, .y = 1}, 7, {{0x1201, 0x04}}},
        {"RRA abs,X", {0x7F, 0x00, 0x12}, {.a = 0x01, .x = 1}, {{0x1201, 0x10}}, {.a = 0x09, .x = 1}, 7, {{0x1201, 0x08}}},

        // DCP: DEC in memory, then CMP
        {"DCP (zp,X) decrements memory and compares A with it", {0xC3, 0x20}, {.a = 5, .x = 2}, {{0x22, 0x00}, {0x23, 0x13}, {0x1300, 6}}, {.a = 5, .x = 2, .p = U | Z | C}, 8, {{0x1300, 5}}},
        {"DCP zp with a smaller A clears C", {0xC7, 0x10}, {.a = 1}, {{0x10, 3}}, {.a = 1, .p = U | N}, 5, {{0x10, 2}}},
        {"DCP abs wraps $00 to $FF", {0xCF, 0x34, 0x12}, {.a = 0xFF}, {{0x1234, 0x00}}, {.a = 0xFF, .p = U | Z | C}, 6, {{0x1234, 0xFF}}},
        {"DCP (zp),Y", {0xD3, 0x30}, {.a = 3, .y = 1}, {{0x30, 0x00}, {0x31, 0x13}, {0x1301, 2}}, {.a = 3, .y = 1, .p = U | C}, 8, {{0x1301, 1}}},
        {"DCP zp,X", {0xD7, 0x10}, {.a = 0x80, .x = 1}, {{0x11, 1}}, {.a = 0x80, .x = 1, .p = U | N | C}, 6, {{0x11, 0}}},
        {"DCP abs,Y", {0xDB, 0x00, 0x12}, {.a = 2, .y = 1}, {{0x1201, 3}}, {.a = 2, .y = 1, .p = U | Z | C}, 7, {{0x1201, 2}}},
        {"DCP abs,X", {0xDF, 0x00, 0x12}, {.a = 2, .x = 1}, {{0x1201, 2}}, {.a = 2, .x = 1, .p = U | C}, 7, {{0x1201, 1}}},

        // ISC: INC in memory, then SBC
        {"ISC (zp,X) increments memory and subtracts it from A", {0xE3, 0x20}, {.a = 5, .x = 2, .p = U | C}, {{0x22, 0x00}, {0x23, 0x13}, {0x1300, 1}}, {.a = 3, .x = 2, .p = U | C}, 8, {{0x1300, 2}}},
        {"ISC zp below zero borrows", {0xE7, 0x10}, {.p = U | C}, {{0x10, 0}}, {.a = 0xFF, .p = U | N}, 5, {{0x10, 1}}},
        {"ISC abs wraps $FF to $00", {0xEF, 0x34, 0x12}, {.a = 7, .p = U | C}, {{0x1234, 0xFF}}, {.a = 7, .p = U | C}, 6, {{0x1234, 0}}},
        {"ISC (zp),Y to zero sets Z", {0xF3, 0x30}, {.a = 5, .y = 1, .p = U | C}, {{0x30, 0x00}, {0x31, 0x13}, {0x1301, 4}}, {.y = 1, .p = U | Z | C}, 8, {{0x1301, 5}}},
        {"ISC zp,X with carry clear subtracts one more", {0xF7, 0x10}, {.a = 5, .x = 1}, {{0x11, 1}}, {.a = 2, .x = 1, .p = U | C}, 6, {{0x11, 2}}},
        {"ISC abs,Y of positive minus negative overflows", {0xFB, 0x00, 0x12}, {.a = 0x50, .y = 1, .p = U | C}, {{0x1201, 0xAF}}, {.a = 0xA0, .y = 1, .p = U | N | V}, 7, {{0x1201, 0xB0}}},
        {"ISC abs,X", {0xFF, 0x00, 0x12}, {.a = 9, .x = 1, .p = U | C}, {{0x1201, 2}}, {.a = 6, .x = 1, .p = U | C}, 7, {{0x1201, 3}}},

        // LAX: LDA and LDX at once
        {"LAX (zp,X) loads A and X", {0xA3, 0x20}, {.x = 4}, {{0x24, 0x00}, {0x25, 0x13}, {0x1300, 0x99}}, {.a = 0x99, .x = 0x99, .p = U | N}, 6},
        {"LAX zp of zero sets Z", {0xA7, 0x10}, {.a = 1, .x = 1}, {{0x10, 0}}, {.p = U | Z}, 3},
        {"LAX abs", {0xAF, 0x34, 0x12}, {}, {{0x1234, 0x42}}, {.a = 0x42, .x = 0x42}, 4},
        {"LAX (zp),Y within a page", {0xB3, 0x30}, {.y = 2}, {{0x30, 0x00}, {0x31, 0x13}, {0x1302, 0x11}}, {.a = 0x11, .x = 0x11, .y = 2}, 5},
        {"LAX (zp),Y crossing a page costs a cycle", {0xB3, 0x30}, {.y = 0x10}, {{0x30, 0xF8}, {0x31, 0x13}, {0x1408, 0x22}}, {.a = 0x22, .x = 0x22, .y = 0x10}, 6},
        {"LAX zp,Y", {0xB7, 0x10}, {.y = 3}, {{0x13, 5}}, {.a = 5, .x = 5, .y = 3}, 4},
        {"LAX abs,Y within a page", {0xBF, 0x00, 0x12}, {.y = 1}, {{0x1201, 1}}, {.a = 1, .x = 1, .y = 1}, 4},
        {"LAX abs,Y crossing a page costs a cycle", {0xBF, 0xFF, 0x12}, {.y = 1}, {{0x1300, 0x80}}, {.a = 0x80, .x = 0x80, .y = 1, .p = U | N}, 5},

        // SAX: stores A AND X, and sets no flags
        {"SAX (zp,X) stores A AND X", {0x83, 0x20}, {.a = 0xF0, .x = 0x3C, .p = U | Z}, {{0x5C, 0x00}, {0x5D, 0x13}}, {.a = 0xF0, .x = 0x3C, .p = U | Z}, 6, {{0x1300, 0x30}}},
        {"SAX zp of no common bits leaves the flags", {0x87, 0x10}, {.a = 0x0F, .x = 0xF0, .p = U | N}, {{0x10, 0xFF}}, {.a = 0x0F, .x = 0xF0, .p = U | N}, 3, {{0x10, 0x00}}},
        {"SAX zp,Y", {0x97, 0x10}, {.a = 0xFF, .x = 0x81, .y = 1}, {}, {.a = 0xFF, .x = 0x81, .y = 1}, 4, {{0x11, 0x81}}},
        {"SAX abs", {0x8F, 0x34, 0x12}, {.a = 0x33, .x = 0x55}, {}, {.a = 0x33, .x = 0x55}, 4, {{0x1234, 0x11}}},

        // Immediates that chain two operations
        {"ANC # copies bit 7 of the AND into C", {0x0B, 0x80}, {.a = 0xFF}, {}, {.a = 0x80, .p = U | N | C}, 2},
        {"ANC # ($2B) to zero clears C", {0x2B, 0x0F}, {.a = 0xF0, .p = U | C}, {}, {.p = U | Z}, 2},
        {"ALR # ANDs, then shifts right into C", {0x4B, 0x03}, {.a = 0xFF}, {}, {.a = 0x01, .p = U | C}, 2},
        {"ARR # ANDs and rotates C in: C from bit 6, V from bit 6 XOR bit 5", {0x6B, 0xFF}, {.a = 0xC0, .p = U | C}, {}, {.a = 0xE0, .p = U | N | C}, 2},
        {"ARR # sets V where bits 6 and 5 differ", {0x6B, 0x80}, {.a = 0xFF}, {}, {.a = 0x40, .p = U | V | C}, 2},
        {"ARR # of bit 0 alone gives zero", {0x6B, 0x01}, {.a = 0x01}, {}, {.p = U | Z}, 2},
        {"SBX # subtracts from A AND X without a borrow", {0xCB, 0x02}, {.a = 0x0F, .x = 0xFC}, {}, {.a = 0x0F, .x = 0x0A, .p = U | C}, 2},
        {"SBX # ignores C and decimal mode, as CMP does", {0xCB, 0x10}, {.a = 0xFF, .x = 0x0F, .p = U | D}, {}, {.a = 0xFF, .x = 0xFF, .p = U | D | N}, 2},
        {"SBC # ($EB) subtracts as $E9 does", {0xEB, 0x01}, {.a = 3, .p = U | C}, {}, {.a = 2, .p = U | C}, 2},
        {"LAS abs,Y loads memory AND S into A, X and S", {0xBB, 0x00, 0x12}, {.y = 1, .s = 0xF3}, {{0x1201, 0x8F}}, {.a = 0x83, .x = 0x83, .y = 1, .s = 0x83, .p = U | N}, 4},
        {"LAS abs,Y crossing a page costs a cycle", {0xBB, 0xFF, 0x12}, {.y = 1, .s = 0x0F}, {{0x1300, 0xF0}}, {.y = 1, .s = 0x00, .p = U | Z}, 5},
        // ANE and LXA: the C64's 6510s mix A in through the constant $EE
        {"ANE # gives (A OR $EE) AND X AND the operand", {0x8B, 0xFF}, {.x = 0xFF}, {}, {.a = 0xEE, .x = 0xFF, .p = U | N}, 2},
        {"ANE #: bits 0 and 4 come from A", {0x8B, 0xFF}, {.a = 0x11, .x = 0x1F}, {}, {.a = 0x1F, .x = 0x1F}, 2},
        {"LXA # loads (A OR $EE) AND the operand into A and X", {0xAB, 0x0F}, {.x = 0x55}, {}, {.a = 0x0E, .x = 0x0E}, 2},
        {"LXA # of zero sets Z", {0xAB, 0x00}, {.a = 0xFF}, {}, {.p = U | Z}, 2},

        // SHA, SHX, SHY, TAS: the register AND (the base address's high byte + 1); across a page that
        // value is also the high byte of the address written
        {"SHA abs,Y stores A AND X AND the high byte + 1", {0x9F, 0x00, 0x12}, {.a = 0xFF, .x = 0xFF, .y = 1}, {}, {.a = 0xFF, .x = 0xFF, .y = 1}, 5, {{0x1201, 0x13}}},
        {"SHA abs,Y across a page writes into the page the value names", {0x9F, 0xFF, 0x12}, {.a = 0xF1, .x = 0xFF, .y = 2}, {}, {.a = 0xF1, .x = 0xFF, .y = 2}, 5, {{0x1101, 0x11}, {0x1301, 0x00}}},
        {"SHA (zp),Y", {0x93, 0x30}, {.a = 0x0F, .x = 0xFF, .y = 1}, {{0x30, 0x00}, {0x31, 0x12}}, {.a = 0x0F, .x = 0xFF, .y = 1}, 6, {{0x1201, 0x03}}},
        {"SHA (zp),Y across a page", {0x93, 0x30}, {.a = 0xFF, .x = 0x07, .y = 0x10}, {{0x30, 0xF8}, {0x31, 0x12}}, {.a = 0xFF, .x = 0x07, .y = 0x10}, 6, {{0x0308, 0x03}, {0x1308, 0x00}}},
        {"SHX abs,Y stores X AND the high byte + 1", {0x9E, 0x00, 0x12}, {.x = 0xFF, .y = 1}, {}, {.x = 0xFF, .y = 1}, 5, {{0x1201, 0x13}}},
        {"SHX abs,Y across a page", {0x9E, 0xF0, 0x12}, {.x = 0x31, .y = 0x20}, {}, {.x = 0x31, .y = 0x20}, 5, {{0x1110, 0x11}, {0x1310, 0x00}}},
        {"SHY abs,X stores Y AND the high byte + 1", {0x9C, 0x00, 0x12}, {.x = 1, .y = 0xFF}, {}, {.x = 1, .y = 0xFF}, 5, {{0x1201, 0x13}}},
        {"SHY abs,X across a page", {0x9C, 0xFF, 0x12}, {.x = 1, .y = 0x12}, {}, {.x = 1, .y = 0x12}, 5, {{0x1200, 0x12}, {0x1300, 0x00}}},
        {"TAS abs,Y sets S to A AND X and stores S AND the high byte + 1", {0x9B, 0x00, 0x12}, {.a = 0xF7, .x = 0x7F, .y = 1}, {}, {.a = 0xF7, .x = 0x7F, .y = 1, .s = 0x77}, 5, {{0x1201, 0x13}}},
        {"TAS abs,Y across a page", {0x9B, 0xFF, 0x12}, {.a = 0x0F, .x = 0x3F, .y = 1}, {}, {.a = 0x0F, .x = 0x3F, .y = 1, .s = 0x0F}, 5, {{0x0300, 0x03}, {0x1300, 0x00}}},

        // The NOPs: they read their operand as the instruction with their addressing does, and change nothing
        {"NOP ($1A)", {0x1A}, {.a = 1, .p = U | C}, {}, {.a = 1, .p = U | C}, 2},
        {"NOP ($3A)", {0x3A}, {}, {}, {}, 2},
        {"NOP ($5A)", {0x5A}, {}, {}, {}, 2},
        {"NOP ($7A)", {0x7A}, {}, {}, {}, 2},
        {"NOP ($DA)", {0xDA}, {}, {}, {}, 2},
        {"NOP ($FA)", {0xFA}, {}, {}, {}, 2},
        {"NOP # ($80) skips its operand", {0x80, 0xFF}, {.p = U | Z}, {}, {.p = U | Z}, 2},
        {"NOP # ($82)", {0x82, 0x00}, {}, {}, {}, 2},
        {"NOP # ($89)", {0x89, 0x00}, {}, {}, {}, 2},
        {"NOP # ($C2)", {0xC2, 0x00}, {}, {}, {}, 2},
        {"NOP # ($E2)", {0xE2, 0x00}, {}, {}, {}, 2},
        {"NOP zp ($04)", {0x04, 0x10}, {}, {{0x10, 0x80}}, {}, 3},
        {"NOP zp ($44)", {0x44, 0x10}, {}, {}, {}, 3},
        {"NOP zp ($64)", {0x64, 0x10}, {}, {}, {}, 3},
        {"NOP zp,X ($14)", {0x14, 0x10}, {.x = 1}, {}, {.x = 1}, 4},
        {"NOP zp,X ($34)", {0x34, 0x10}, {}, {}, {}, 4},
        {"NOP zp,X ($54)", {0x54, 0x10}, {}, {}, {}, 4},
        {"NOP zp,X ($74)", {0x74, 0x10}, {}, {}, {}, 4},
        {"NOP zp,X ($D4)", {0xD4, 0x10}, {}, {}, {}, 4},
        {"NOP zp,X ($F4)", {0xF4, 0x10}, {}, {}, {}, 4},
        {"NOP abs ($0C)", {0x0C, 0x34, 0x12}, {}, {{0x1234, 0x00}}, {}, 4},
        {"NOP abs,X ($1C) within a page", {0x1C, 0x00, 0x12}, {.x = 1}, {}, {.x = 1}, 4},
        {"NOP abs,X ($3C) crossing a page costs a cycle", {0x3C, 0xFF, 0x12}, {.x = 1}, {}, {.x = 1}, 5},
        {"NOP abs,X ($5C)", {0x5C, 0x00, 0x12}, {}, {}, {}, 4},
        {"NOP abs,X ($7C) crossing a page costs a cycle", {0x7C, 0x80, 0x12}, {.x = 0x80}, {}, {.x = 0x80}, 5},
        {"NOP abs,X ($DC)", {0xDC, 0x00, 0x12}, {}, {}, {}, 4},
        {"NOP abs,X ($FC)", {0xFC, 0x00, 0x12}, {}, {}, {}, 4},
    };
    // Returned by reference, so callers can hold on to a row without copying the table.
    return cases;
}

// One instruction run with the decimal flag set. The flags get their own expectation because on
// NMOS parts they do not simply follow from the decimal result.
struct DecimalCase
{
    const char *name;
    uint8_t opcode; // immediate, or zero page at $10 for the read-modify-writes
    // For RRA and ISC the operand is the byte in memory before the instruction changes it, not the
    // number finally added or subtracted: RRA with $02 adds $01, and ISC with $09 subtracts $10.
    uint8_t a, operand;
    // What it means depends on the opcode. ADC adds it. SBC and ISC take one more away when it is
    // clear. ARR and RRA rotate it into bit 7, and RRA then adds the bit that fell out at the
    // other end.
    bool carryIn;
    // The accumulator afterwards. For 58 + 46 + carry the low digits give 8 + 6 + 1 = 15, which
    // adjusts to 5 with one carried; the sum so far is $A5, and because it is $A0 or more, $60 is
    // added: $105, leaving $05 and a carry.
    uint8_t result;
    // For 58 + 46 + carry, N and V come from the $A5 that stands before the high digit is
    // corrected: bit 7 is set, and two positive numbers gave a negative one. For 99 + 01 the
    // binary sum is $9A, so Z stays clear although A ends as $00, and N comes from the
    // half-adjusted $A0.
    uint8_t flags; // N, V, Z and C afterwards
};

// Named so that the rows read as arithmetic. The first three take their operand from the
// instruction, the last two from memory. An ARR example: $FF AND $50 is $50, which rotates to $28;
// bit 6 changed, so V is set; the high digit 5 counts as 6, so $60 is added, giving $88 with C
// set.
constexpr uint8_t adcImmediate = 0x69, sbcImmediate = 0xE9, arrImmediate = 0x6B, rraZeroPage = 0x67, iscZeroPage = 0xE7;

// NMOS results: Z comes from the binary result, N and V from the half-adjusted sum (ADC) or the
// binary difference (SBC); digits above 9 go through the same adjustment.
const DecimalCase decimalCases[] = {
    {"05 + 05 = 10", adcImmediate, 0x05, 0x05, false, 0x10, 0},
    {"09 + 01 carries into the tens", adcImmediate, 0x09, 0x01, false, 0x10, 0},
    {"58 + 46 + carry = 105", adcImmediate, 0x58, 0x46, true, 0x05, N | V | C},
    {"99 + 01 = 100: A is 00 but Z stays clear and N is set", adcImmediate, 0x99, 0x01, false, 0x00, N | C},
    {"79 + 00 + carry = 80 sets N and V", adcImmediate, 0x79, 0x00, true, 0x80, N | V},
    {"invalid 0F + 01 = 16", adcImmediate, 0x0F, 0x01, false, 0x16, 0},
    {"invalid 1A + 00 = 20", adcImmediate, 0x1A, 0x00, false, 0x20, 0},
    {"invalid FF + FF + carry = 55 with carry", adcImmediate, 0xFF, 0xFF, true, 0x55, N | C},
    {"46 - 12 = 34", sbcImmediate, 0x46, 0x12, true, 0x34, C},
    {"40 - 13 = 27", sbcImmediate, 0x40, 0x13, true, 0x27, C},
    {"32 - 02 - borrow = 29", sbcImmediate, 0x32, 0x02, false, 0x29, C},
    {"12 - 21 = 91 with borrow", sbcImmediate, 0x12, 0x21, true, 0x91, N},
    {"00 - 01 = 99 with borrow", sbcImmediate, 0x00, 0x01, true, 0x99, N},
    {"invalid 1F - 0F = 10", sbcImmediate, 0x1F, 0x0F, true, 0x10, C},
    {"invalid 20 - 0F = 1B", sbcImmediate, 0x20, 0x0F, true, 0x1B, C},
    // ARR in decimal mode: N is the old C, Z and V come from the rotated AND (V: bit 6 changed), then
    // each digit of the AND that is 5 or more (counting an odd digit one up) gets 6 added to its digit of
    // the result; the high digit's correction sets C.
    {"ARR 05: the low digit is corrected", arrImmediate, 0xFF, 0x05, false, 0x08, 0},
    {"ARR 50: the high digit is corrected and sets C", arrImmediate, 0xFF, 0x50, false, 0x88, V | C},
    {"ARR 01 rotates to zero: Z", arrImmediate, 0xFF, 0x01, false, 0x00, Z},
    {"ARR FF with carry: both digits corrected", arrImmediate, 0xFF, 0xFF, true, 0x55, N | C},
    {"ARR 44 with carry: no digit corrected, C clear", arrImmediate, 0xFF, 0x44, true, 0xA2, N | V},
    // RRA and ISC hand the byte they changed in memory to ADC and SBC, decimal mode included.
    {"RRA 02 rotates to 01: 09 + 01 = 10", rraZeroPage, 0x09, 0x02, false, 0x10, 0},
    {"RRA 13 rotates to 09 with carry: 90 + 09 + 1 = 100, N from the half-adjusted sum", rraZeroPage, 0x90, 0x13, false, 0x00, N | C},
    {"ISC 09 steps to 10: 25 - 10 = 15", iscZeroPage, 0x25, 0x09, true, 0x15, C},
    {"ISC 00 steps to 01: 00 - 01 = 99 with borrow", iscZeroPage, 0x00, 0x00, true, 0x99, N},
};

// The 12 opcodes that lock the 6510 up until reset.
const std::set<uint8_t> jamOpcodes = {0x02, 0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x92, 0xB2, 0xD2, 0xF2};

// Sets all five registers, so a row's input state does not depend on what a new Cpu6502 starts
// with. The program counter is left to the caller.
void setRegisters(Cpu6502 &cpu, const Registers &r)
{
    cpu.setA(r.a);
    cpu.setX(r.x);
    cpu.setY(r.y);
    cpu.setS(r.s);
    cpu.setP(r.p);
}

// Pads to at least two digits and leaves longer values whole, so it serves bytes and addresses
// alike: 7 gives "$07" and 0x0202 gives "$0202".
QString hex(unsigned value) { return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

} // namespace

// Two kinds of test live here: table-driven ones, where a _data slot produces the rows, and single
// scenarios that run several steps and check the state between them.
class TestCpu6502 : public QObject
{
    Q_OBJECT

private slots:
    // The 6510 runs 244 of the 256 opcodes; each has a row of its own below.
    void everyOpcodeButTheJamsHasARow()
    {
        // A set, because many opcodes have more than one row and only their presence counts.
        // Taking the first code byte needs every row to have at least one.
        std::set<uint8_t> covered;
        for (const auto &c : opcodeCases())
            covered.insert(c.code.front());
        // Pins the size of the list that the loop excuses. Without it, an opcode added to
        // jamOpcodes by mistake would drop out of the coverage check unnoticed.
        QCOMPARE(jamOpcodes.size(), std::size_t(12));
        // The counter is an int because a uint8_t would go from 255 back to 0 and never reach 256.
        for (int opcode = 0; opcode < 256; ++opcode) {
            if (!jamOpcodes.count(uint8_t(opcode)))
                QVERIFY2(covered.count(uint8_t(opcode)), qPrintable(QStringLiteral("no row for opcode ") + hex(opcode)));
        }
    }

    void opcode_data()
    {
        // The column carries just the row number. OpcodeCase then needs no metatype declaration,
        // and the test slot fetches the full row from the same static table.
        QTest::addColumn<int>("index");
        const auto &cases = opcodeCases();
        for (int i = 0; i < int(cases.size()); ++i)
            QTest::newRow(cases[i].name) << i;
    }

    // One instruction from a known state gives the data sheet's registers, flags, memory and cycles.
    void opcode()
    {
        QFETCH(int, index);
        const OpcodeCase &c = opcodeCases()[index];
        FlatBus bus;
        // The bytes land at $0200 and up, and the planted memory follows. A poke inside that range
        // would replace part of the instruction.
        bus.load(codeStart, c.code);
        for (const auto &poke : c.memory)
            bus.memory[poke.address] = poke.value;
        Cpu6502 cpu(bus);
        // The program counter is set directly instead of through reset(), so no reset vector is
        // needed and the interrupt-disable flag stays as the row gives it.
        cpu.setPc(codeStart);
        setRegisters(cpu, c.before);

        // The step itself runs inside this check. If the count is wrong, QCOMPARE leaves the
        // function and the later checks do not run. For LDA $12FF,X with X = 1 the address is
        // $1300: the high byte changes from $12 to $13, so 5 cycles are expected where an access
        // within the page takes 4.
        QCOMPARE(cpu.step(), c.cycles);

        // A jammed CPU would leave the registers as they were, so this separates a halt from a
        // wrong result.
        QVERIFY(!cpu.halted());
        // Each row is named after the opcode's mnemonic, as the opcode table gives it.
        const std::string name = c.name;
        // The name is cut at its first space. One with no space, such as "INY", is taken whole,
        // because find() then returns npos and substr() runs to the end.
        QCOMPARE(QString::fromStdString(name.substr(0, name.find(' '))), QString(opcodeTable[c.code.front()].mnemonic));
        // The registers are compared as text so that a failure shows "$A0" and not 160. All of
        // them are checked in every row, which also catches an instruction that changes a register
        // it should leave alone.
        QCOMPARE(hex(cpu.a()), hex(c.after.a));
        QCOMPARE(hex(cpu.x()), hex(c.after.x));
        QCOMPARE(hex(cpu.y()), hex(c.after.y));
        // Rows that use the stack show its direction here: JSR pushes two bytes and takes S from
        // $FD to $FB, while RTI pulls three and takes it from $FA to $FD.
        QCOMPARE(hex(cpu.s()), hex(c.after.s));
        // The whole of P is compared, not just the flags the instruction sets. ADC of $50 and $50
        // gives $A0: N and V are set, since 80 + 80 does not fit in a signed byte, and C stays
        // clear, since 160 does fit in an unsigned one. SBC of $B0 from $50 gives $A0 as well,
        // with C clear because a borrow was needed.
        QCOMPARE(hex(cpu.p()), hex(c.after.p));
        // Branch targets count from the byte after the instruction: $0202 + $10 = $0212 for a
        // taken BPL, and $0202 - 4 = $01FE for BNE with $FC, which is in another page and so costs
        // a fourth cycle. The cast brings the sum back to the width of an address.
        const uint16_t expectedPc = c.pcAfter ? c.pcAfter : uint16_t(codeStart + c.code.size());
        QCOMPARE(hex(cpu.pc()), hex(expectedPc));
        // Some rows list two addresses to show where a store went and where it did not. SHA
        // $12FF,Y with Y = 2 forms $F1 AND $FF AND $13 = $11, which replaces the high byte of
        // $1301, so $1101 holds $11. The $00 expected at $1301 relies on a fresh FlatBus holding
        // zeros.
        for (const auto &poke : c.memoryAfter)
            QCOMPARE(hex(bus.memory[poke.address]), hex(poke.value));
    }

    void decimalMode_data()
    {
        QTest::addColumn<int>("index");
        // The bound comes from the array itself, so a row added to decimalCases is picked up
        // without a count to maintain.
        for (int i = 0; i < int(std::size(decimalCases)); ++i)
            QTest::newRow(decimalCases[i].name) << i;
    }

    void decimalMode()
    {
        QFETCH(int, index);
        const DecimalCase &c = decimalCases[index];
        FlatBus bus;
        // The addressing mode in the opcode table tells the two layouts apart: zero page for RRA
        // and ISC, immediate for the others. A case with any other mode would need its own setup
        // here.
        const bool inMemory = opcodeTable[c.opcode].mode == kelpasim::AddressMode::ZeroPage;
        // The byte after the opcode is the address $10 for the read-modify-writes and the operand
        // itself for the immediates.
        bus.load(codeStart, {c.opcode, inMemory ? uint8_t(0x10) : c.operand});
        // Stored for the immediate cases too, which do not read it; that saves a branch.
        bus.memory[0x10] = c.operand;
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        cpu.setA(c.a);
        // D is what puts ADC and SBC into decimal mode. N, V and Z start clear, so a flag expected
        // to be set must have been set by the instruction.
        cpu.setP(U | D | (c.carryIn ? C : 0));

        // The count depends only on the addressing here, 5 cycles for a zero-page
        // read-modify-write and 2 for an immediate. Decimal mode adds none on the NMOS part.
        QCOMPARE(cpu.step(), inMemory ? 5 : 2);

        QCOMPARE(hex(cpu.a()), hex(c.result));
        // Bit 5 and D stay set during the test and are no part of the expectation, so the mask
        // removes them before the comparison.
        QCOMPARE(hex(cpu.p() & (N | V | Z | C)), hex(c.flags));
    }

    // The page copy that a boot spends most of its time in: 16 cycles per byte, one less at the end.
    void copyLoopTakesSixteenCyclesPerByte()
    {
        FlatBus bus;
        // The branch offset $F9 is -7: counted from $0207, the byte after BNE, it leads back to
        // the LDA at $0200. The final NOP marks the exit and is not run.
        bus.load(codeStart, {0xB1, 0xFB, 0x91, 0xFD, 0xC8, 0xD0, 0xF9, 0xEA}); // LDA ($FB),Y STA ($FD),Y INY BNE
        // Two pointers, low byte first: $FB/$FC hold the source $8000 and $FD/$FE hold the target
        // $0801. The source starts on a page boundary, so its reads never cross a page; the target
        // does not, so the last byte goes to $0900.
        bus.load(0xFB, {0x00, 0x80, 0x01, 0x08});
        // Exclusive OR with a constant gives 256 different values, so a byte copied to the wrong
        // place cannot match by chance.
        for (int i = 0; i < 256; ++i)
            bus.memory[0x8000 + i] = uint8_t(i ^ 0x5A);
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        int cycles = 0;
        // Stops when BNE falls through. Y is not set here: the loop needs it to start at 0,
        // because it ends when INY wraps from $FF to 0. A round takes 5 + 6 + 2 + 3 = 16 cycles,
        // and the last BNE, not taken, takes 2 instead of 3, so the total is 4095.
        while (cpu.pc() != codeStart + 7)
            cycles += cpu.step();
        QCOMPARE(cycles, 256 * 16 - 1); // the stores into page $09 cost nothing extra: STA (zp),Y always takes 6
        for (int i = 0; i < 256; ++i)
            QCOMPARE(bus.memory[0x0801 + i], uint8_t(i ^ 0x5A));
    }

    // The order matters to hardware that reacts to writes, such as a cartridge that steps its bank
    // at $DE00. The comparison covers the whole log, so a missing write, an extra one or a swapped
    // pair fails, and the byte planted through bus.memory is not part of it.
    void readModifyWriteWritesTheOldValueFirst()
    {
        FlatBus bus;
        bus.load(codeStart, {0xEE, 0x00, 0xDE}); // INC $DE00
        bus.memory[0xDE00] = 0x41;
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        cpu.step();
        const std::vector<std::pair<uint16_t, uint8_t>> expected = {{0xDE00, 0x41}, {0xDE00, 0x42}};
        QCOMPARE(bus.writes, expected);
    }

    void irqWaitsWhileInterruptsAreDisabled()
    {
        FlatBus bus;
        bus.load(codeStart, {0xEA, 0xEA, 0x58, 0xEA, 0xEA}); // NOP NOP CLI NOP NOP
        // The IRQ vector, low byte first, so the handler is at $9000.
        bus.load(0xFFFE, {0x00, 0x90});
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        cpu.setP(U | I | C);
        // Asked for before the first step and never repeated, so the interrupt taken later shows
        // that the request was remembered.
        cpu.irq();
        cpu.step();
        cpu.step();
        // Two one-byte NOPs have run and the program counter has merely moved on; an interrupt
        // taken here would have put it at $9000.
        QCOMPARE(hex(cpu.pc()), hex(0x0202));
        cpu.step(); // CLI: the 6502 still runs one more instruction before it takes the interrupt
        QCOMPARE(hex(cpu.pc()), hex(0x0203));
        cpu.step();
        QCOMPARE(hex(cpu.pc()), hex(0x0204));
        // This step runs no instruction. It is the interrupt entry itself, which pushes three
        // bytes, loads the vector and reports 7 cycles.
        QCOMPARE(cpu.step(), 7);
        QCOMPARE(hex(cpu.pc()), hex(0x9000));
        // CLI had cleared I, so it is the entry that set it again, which keeps the handler from
        // being interrupted by another IRQ.
        QVERIFY(cpu.flag(Cpu6502::InterruptDisable));
        // The return address goes on the stack high byte first: $0204, the instruction that would
        // have run next. It is the exact address, unlike the one JSR pushes.
        QCOMPARE(hex(bus.memory[0x01FD]), hex(0x02));
        QCOMPARE(hex(bus.memory[0x01FC]), hex(0x04));
        QCOMPARE(hex(bus.memory[0x01FB]), hex(U | C)); // an interrupt pushes P without B
        QVERIFY(!cpu.irqPending());
    }

    // The interrupt falls between two loads, so the second LDA shows whether execution resumed at
    // the right byte. If RTI came back one byte off, as RTS adds one, the $02 would be run as an
    // opcode, and that one jams the CPU.
    void rtiReturnsToTheInterruptedInstruction()
    {
        FlatBus bus;
        bus.load(codeStart, {0xA9, 0x01, 0xA9, 0x02});
        bus.load(0x9000, {0x40}); // RTI
        bus.load(0xFFFE, {0x00, 0x90});
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        cpu.setP(U | C);
        cpu.step();
        cpu.irq();
        cpu.step(); // takes the interrupt
        QCOMPARE(cpu.step(), 6);
        QCOMPARE(hex(cpu.pc()), hex(0x0202));
        QCOMPARE(hex(cpu.p()), hex(U | C));
        cpu.step();
        QCOMPARE(hex(cpu.a()), hex(0x02));
    }

    // BRK is one byte long but pushes its own address plus two, so RTI comes back at $0202 and the
    // $FF at $0201 is never run. The first step is BRK, the second is the RTI at $9000.
    void brkAndRtiSkipThePaddingByte()
    {
        FlatBus bus;
        bus.load(codeStart, {0x00, 0xFF, 0xA9, 0x07}); // BRK, padding, LDA #7
        bus.load(0x9000, {0x40});
        bus.load(0xFFFE, {0x00, 0x90});
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        cpu.setP(U | Z);
        cpu.step();
        cpu.step();
        QCOMPARE(hex(cpu.pc()), hex(0x0202));
        QCOMPARE(hex(cpu.p()), hex(U | Z)); // B never shows in P itself
        cpu.step();
        QCOMPARE(hex(cpu.a()), hex(0x07));
    }

    void nmiIsTakenEvenWithInterruptsDisabled()
    {
        FlatBus bus;
        bus.load(codeStart, {0xEA});
        // NMI has its own vector at $FFFA/$FFFB, separate from the one that IRQ and BRK share. Low
        // byte first, it reads $FE43.
        bus.load(0xFFFA, {0x43, 0xFE});
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        cpu.setP(U | I);
        cpu.nmi();
        QCOMPARE(cpu.step(), 7);
        QCOMPARE(hex(cpu.pc()), hex(0xFE43));
        // P is pushed without B, as for an IRQ, so a handler that looks at B can tell either from
        // a BRK.
        QCOMPARE(hex(bus.memory[0x01FB]), hex(U | I));
    }

    void resetTakesTheResetVector()
    {
        FlatBus bus;
        bus.load(0xFFFC, {0xE2, 0xFC});
        Cpu6502 cpu(bus);
        cpu.setP(U);
        cpu.reset();
        QCOMPARE(hex(cpu.pc()), hex(0xFCE2));
        QVERIFY(cpu.flag(Cpu6502::InterruptDisable));
    }

    void jamStopsTheCpu_data()
    {
        QTest::addColumn<int>("opcode");
        // Each row is named by its opcode, which lets a single one be run from the command line.
        for (uint8_t opcode : jamOpcodes)
            QTest::newRow(qPrintable(hex(opcode))) << int(opcode);
    }

    // A JAM locks the 6510 up: it reads nothing more and waits for a reset. The halt names the opcode
    // and where it stands.
    void jamStopsTheCpu()
    {
        QFETCH(int, opcode);
        FlatBus bus;
        bus.load(0x8123, {uint8_t(opcode)});
        Cpu6502 cpu(bus);
        cpu.setPc(0x8123);
        // A jam reports 0 cycles, a count that no completed instruction gives, so a caller adding
        // up cycles sees no time pass.
        QCOMPARE(cpu.step(), 0);
        QVERIFY(cpu.halted());
        QCOMPARE(hex(cpu.errorAddress()), hex(0x8123));
        // The text is compared exactly, so a change of wording or number format in the CPU's
        // message needs a change here.
        QCOMPARE(QString::fromStdString(cpu.error()), QStringLiteral("JAM opcode %1 at $8123").arg(hex(opcode)));
        // Stepping again must change nothing: the halt lasts, and the program counter stays on the
        // opcode.
        QCOMPARE(cpu.step(), 0);
        QCOMPARE(hex(cpu.pc()), hex(0x8123));
    }

    void everyOtherOpcodeRuns_data()
    {
        QTest::addColumn<int>("opcode");
        // Covers the opcodes that jamStopsTheCpu leaves out, so between them the two tests reach
        // all 256.
        for (int opcode = 0; opcode < 256; ++opcode) {
            if (!jamOpcodes.count(uint8_t(opcode)))
                QTest::newRow(qPrintable(hex(opcode))) << opcode;
        }
    }

    // Whatever bytes follow it, no other opcode stops the CPU: it takes 2 to 8 cycles and goes on.
    void everyOtherOpcodeRuns()
    {
        QFETCH(int, opcode);
        FlatBus bus;
        // The $FF bytes push the operands to their limits: an absolute address becomes $FFFF, a
        // zero-page pointer starts at $FF and has to wrap, and a branch goes back by one.
        bus.load(0x8123, {uint8_t(opcode), 0xFF, 0xFF});
        // Needed for BRK, which jumps through this vector; the other opcodes run without it.
        bus.load(0xFFFE, {0x00, 0x90});
        Cpu6502 cpu(bus);
        cpu.setPc(0x8123);
        const int cycles = cpu.step();
        QVERIFY(!cpu.halted());
        // 2 is the cost of the shortest instructions, and 8 that of the read-modify-writes through
        // a zero-page pointer.
        QVERIFY2(cycles >= 2 && cycles <= 8, qPrintable(QString::number(cycles)));
        QVERIFY(cpu.error().empty());
    }

    // Each row writes its expected accesses as one line of text, in order. "R $1200" is a read and
    // "W $1300=$42" a write with its value. The instruction's own bytes are left out, so a row
    // that reads nothing else expects an empty string.
    void busAccesses_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("accesses");
        // (zp),Y rows take their pointer from $30/$31, which hold $13F8.
        const auto row = [](const char *name, const char *code, int x, int y, const char *accesses) {
            // The code is given as hexadecimal digits, two for each byte, with addresses low byte
            // first: "BD0512" is LDA $1205,X.
            QTest::newRow(name) << QByteArray::fromHex(code) << x << y << QString::fromLatin1(accesses);
        };
        // Indexing adds to the low byte first. For $12FF + 1 the low byte becomes $00 while the
        // high byte is still $12, so the first read goes to $1200 and the corrected one to $1300.
        // For $1205 + 1 nothing needs correcting, and a single read of $1206 is enough.
        row("LDA abs,X within a page reads once", "BD0512", 1, 0, "R $1206");
        row("LDA abs,X across a page first reads the old page", "BDFF12", 1, 0, "R $1200 R $1300");
        row("LDA (zp),Y across a page", "B130", 0, 0x10, "R $0030 R $0031 R $1308 R $1408");
        row("LAX abs,Y across a page", "BFFF12", 0, 1, "R $1200 R $1300");
        row("NOP abs,X across a page", "1CFF12", 1, 0, "R $1200 R $1300");
        // A NOP with an operand reads it: NOP $DC0D, as a read of CIA 1's interrupt control register,
        // acknowledges its interrupts.
        row("NOP abs reads its address", "0C0DDC", 0, 0, "R $DC0D");
        row("NOP zp reads its address", "0410", 0, 0, "R $0010");
        row("NOP # reads only its own bytes", "8010", 0, 0, "");
        // Stores read before they write: STA $DC00,X with X = $0D reads $DC0D, as on the C64.
        row("STA abs,X reads the address before it writes, within a page too", "9D00DC", 0x0D, 0, "R $DC0D W $DC0D=$42");
        row("STA abs,Y across a page reads the old page", "99FF12", 0, 1, "R $1200 W $1300=$42");
        row("STA (zp),Y across a page", "9130", 0, 0x10, "R $0030 R $0031 R $1308 W $1408=$42");
        row("SAX zp only writes", "8710", 0xFF, 0, "W $0010=$42");
        // $12F0 + $20 has the low byte $10, and the first read uses the uncorrected page: $1210.
        // The value is $31 AND $13 = $11, and since a page was crossed it also serves as the high
        // byte of the address written, $1110.
        row("SHX abs,Y across a page reads the old page, then writes where the value points", "9EF012", 0x31, 0x20, "R $1210 W $1110=$11");
        // Read-modify-writes write the byte back unchanged before the result: a cartridge that counts
        // writes to $DE00 counts two.
        row("INC abs writes the old value, then the new", "EE00DE", 0, 0, "R $DE00 W $DE00=$05 W $DE00=$06");
        row("INC abs,X across a page reads the old page first", "FEFF12", 1, 0, "R $1200 R $1300 W $1300=$05 W $1300=$06");
        row("DCP abs,Y within a page reads the address twice", "DB0012", 0, 1, "R $1201 R $1201 W $1201=$05 W $1201=$04");
        row("ISC (zp),Y across a page", "F330", 0, 0x10, "R $0030 R $0031 R $1308 R $1408 W $1408=$05 W $1408=$06");
    }

    // The accesses an instruction makes besides reading its own bytes, in the 6510's order, as the I/O
    // chips and the cartridge see them. Memory holds 5 wherever the instruction reads or changes a byte.
    void busAccesses()
    {
        QFETCH(QByteArray, code);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, accesses);
        FlatBus bus;
        // Has to come before the two loads, which would otherwise be wiped out. It gives the
        // read-modify-write rows their values: INC turns 5 into 6 and DCP turns it into 4.
        bus.memory.fill(5);
        // QByteArray holds char, which may be signed. Converting to uint8_t keeps the bit pattern,
        // so $BD arrives as $BD.
        bus.load(codeStart, std::vector<uint8_t>(code.cbegin(), code.cend()));
        // The pointer that the (zp),Y rows use, low byte first: $13F8. With Y = $10 it leads to
        // $1408 by way of $1308.
        bus.load(0x30, {0xF8, 0x13});
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        // The stores in the table expect this $42. SAX shows it unchanged because its row sets X
        // to $FF, and $42 AND $FF is $42.
        cpu.setA(0x42);
        cpu.setX(uint8_t(x));
        cpu.setY(uint8_t(y));
        cpu.step();
        // Turns the bus log into the table's notation, keeping the order in which the accesses
        // came.
        QStringList seen;
        for (const FlatBus::Access &access : bus.accesses) {
            // Writes are listed wherever they go. Reads are listed only outside the instruction's
            // own bytes, from $0200 up to its length, so an operand placed in that range would go
            // missing from the result.
            if (access.write)
                seen << QStringLiteral("W $%1=%2").arg(access.address, 4, 16, QLatin1Char('0')).arg(hex(access.value)).toUpper();
            else if (access.address < codeStart || access.address >= codeStart + code.size())
                seen << QStringLiteral("R $%1").arg(access.address, 4, 16, QLatin1Char('0')).toUpper();
        }
        // Joining into one string makes the comparison strict about number and order: an extra
        // dummy read fails as surely as a missing one.
        QCOMPARE(seen.join(u' '), accesses);
    }

    // The rows come from the simulator's opcode table, so an opcode moved into this family is
    // tested without a change here. The family has to hold only opcodes that change memory,
    // because a shift of the accumulator would write nothing and fail the test.
    void everyReadModifyWriteWritesTwice_data()
    {
        QTest::addColumn<int>("opcode");
        for (int opcode = 0; opcode < 256; ++opcode) {
            if (opcodeTable[opcode].family == kelpasim::Family::ReadModifyWrite)
                QTest::newRow(qPrintable(hex(opcode) + u' ' + QLatin1String(opcodeTable[opcode].mnemonic))) << opcode;
        }
    }

    // Each opcode that the table files as a read-modify-write, in each addressing mode, writes the byte
    // it read back unchanged, then its result, to the same address.
    void everyReadModifyWriteWritesTwice()
    {
        QFETCH(int, opcode);
        using enum kelpasim::AddressMode;
        // X and Y are left alone and need to be 0, so that the indexed modes reach the same target
        // as the plain ones.
        const kelpasim::AddressMode mode = opcodeTable[opcode].mode;
        const bool zeroPage = mode == ZeroPage || mode == ZeroPageX;
        // Both targets end in $34, so the operand's low byte is the same in either layout.
        const uint16_t target = zeroPage ? 0x0034 : 0x1234;
        FlatBus bus;
        // Both indirect modes go through the pointer at $20. With X and Y at 0 it does not matter
        // whether the index is added before or after the pointer is read.
        if (mode == IndirectX || mode == IndirectY)
            bus.load(codeStart, {uint8_t(opcode), 0x20});
        else if (zeroPage)
            bus.load(codeStart, {uint8_t(opcode), 0x34});
        else
            bus.load(codeStart, {uint8_t(opcode), 0x34, 0x12});
        // The pointer to $1234. It is stored for each mode, and at $20/$21 it stays clear of the
        // zero-page target $34.
        bus.load(0x20, {0x34, 0x12});
        bus.memory[target] = 0x5A;
        Cpu6502 cpu(bus);
        cpu.setPc(codeStart);
        cpu.step();
        // Checked before the entries are looked at, since indexing a shorter log would run past
        // its end.
        QCOMPARE(bus.writes.size(), std::size_t(2));
        QCOMPARE(hex(bus.writes[0].first), hex(target));
        QCOMPARE(hex(bus.writes[0].second), hex(0x5A));
        QCOMPARE(hex(bus.writes[1].first), hex(target));
        // The exact result depends on the opcode and is checked in opcode(). Here it is enough
        // that it differs from $5A, which holds for each operation: INC gives $5B, DEC gives $59,
        // a left shift gives $B4 and a right shift gives $2D.
        QVERIFY(bus.writes[1].second != 0x5A);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCpu6502)
#include "tst_cpu6502.moc"
