#pragma once

#include <array>
#include <cstdint>

namespace kelpasim {

// How an opcode finds its operand.
enum class AddressMode : uint8_t {
    Implied,
    Accumulator,
    Immediate,
    ZeroPage,
    ZeroPageX,
    ZeroPageY,
    Absolute,
    AbsoluteX,
    AbsoluteY,
    IndirectX,   // (zp,X)
    IndirectY,   // (zp),Y
    Indirect,    // JMP (abs)
    Relative,    // branches
};

// What an opcode does once its operand is found. The undocumented ones are named as the C64 scene's
// documentation of the NMOS 6510's unintended opcodes names them.
enum class Operation : uint8_t {
    // Documented
    Adc, And, Asl, Bcc, Bcs, Beq, Bit, Bmi, Bne, Bpl, Brk, Bvc, Bvs, Clc, Cld, Cli, Clv, Cmp, Cpx, Cpy,
    Dec, Dex, Dey, Eor, Inc, Inx, Iny, Jmp, Jsr, Lda, Ldx, Ldy, Lsr, Nop, Ora, Pha, Php, Pla, Plp, Rol,
    Ror, Rti, Rts, Sbc, Sec, Sed, Sei, Sta, Stx, Sty, Tax, Tay, Tsx, Txa, Txs, Tya,
    // Undocumented, stable: a shift or step in memory combined with an accumulator operation, loads and
    // stores of A and X together, and immediates that chain two documented operations
    Slo, Rla, Sre, Rra, Dcp, Isc, Lax, Sax, Anc, Alr, Arr, Sbx, Las,
    // Undocumented, unstable on some chips; the NMOS model that C64 programs rely on
    Ane, Lxa, Sha, Shx, Shy, Tas,
    // Locks the CPU up until reset
    Jam,
};

// How an opcode uses the bus, as the 6510's cycle-by-cycle documentation groups them. The group decides
// the extra accesses that I/O registers notice: an indexed read reads at the address before the index's
// carry reached the high byte only when there is a carry, while a write or a read-modify-write always
// makes that read; a read-modify-write writes the byte back unchanged before the result.
enum class Family : uint8_t {
    Read,            // loads, logic, arithmetic, comparisons, BIT and the NOPs with an operand
    Write,           // stores
    ReadModifyWrite, // shifts, increments and decrements in memory, and the undocumented ones built on them
    Register,        // the work stays inside the CPU: transfers, flags, shifts of A, INX and the like
    Stack,           // PHA, PHP, PLA, PLP
    Branch,
    Control,         // JMP, JSR, RTS, RTI, BRK
    Jam,             // stops the CPU until reset
};

struct Opcode {
    char mnemonic[4];
    AddressMode mode;
    uint8_t cycles;            // without the extra cycles below and a taken branch's
    uint8_t pageCrossCycles;   // added when indexing crosses a page (reads only; stores and RMW never)
    Operation operation;
    Family family = Family::Read;
};

namespace detail {

constexpr Family familyOf(Operation operation, AddressMode mode)
{
    using enum Operation;
    switch (operation) {
    case Sta: case Stx: case Sty: case Sax: case Sha: case Shx: case Shy: case Tas:
        return Family::Write;
    case Asl: case Lsr: case Rol: case Ror:
        return mode == AddressMode::Accumulator ? Family::Register : Family::ReadModifyWrite;
    case Inc: case Dec: case Slo: case Rla: case Sre: case Rra: case Dcp: case Isc:
        return Family::ReadModifyWrite;
    case Tax: case Tay: case Txa: case Tya: case Tsx: case Txs: case Inx: case Iny: case Dex: case Dey:
    case Clc: case Sec: case Cli: case Sei: case Cld: case Sed: case Clv:
        return Family::Register;
    case Nop:
        return mode == AddressMode::Implied ? Family::Register : Family::Read;
    case Pha: case Php: case Pla: case Plp:
        return Family::Stack;
    case Bpl: case Bmi: case Bvc: case Bvs: case Bcc: case Bcs: case Bne: case Beq:
        return Family::Branch;
    case Jmp: case Jsr: case Rts: case Rti: case Brk:
        return Family::Control;
    case Jam:
        return Family::Jam;
    default:
        return Family::Read;
    }
}

constexpr std::array<Opcode, 256> withFamilies(std::array<Opcode, 256> table)
{
    for (Opcode &opcode : table)
        opcode.family = familyOf(opcode.operation, opcode.mode);
    return table;
}

// The 256 opcodes of the NMOS 6510 in opcode order, with the cycle counts of the MOS data sheet for the
// documented ones and of the unintended-opcodes documentation for the rest.
constexpr std::array<Opcode, 256> makeOpcodeTable()
{
    using enum AddressMode;
    using enum Operation;
    return {{
        /* 00 */ {"BRK", Implied, 7, 0, Brk},     {"ORA", IndirectX, 6, 0, Ora},  {"JAM", Implied, 0, 0, Jam},
        /* 03 */ {"SLO", IndirectX, 8, 0, Slo},   {"NOP", ZeroPage, 3, 0, Nop},   {"ORA", ZeroPage, 3, 0, Ora},
        /* 06 */ {"ASL", ZeroPage, 5, 0, Asl},    {"SLO", ZeroPage, 5, 0, Slo},   {"PHP", Implied, 3, 0, Php},
        /* 09 */ {"ORA", Immediate, 2, 0, Ora},   {"ASL", Accumulator, 2, 0, Asl}, {"ANC", Immediate, 2, 0, Anc},
        /* 0C */ {"NOP", Absolute, 4, 0, Nop},    {"ORA", Absolute, 4, 0, Ora},   {"ASL", Absolute, 6, 0, Asl},
        /* 0F */ {"SLO", Absolute, 6, 0, Slo},
        /* 10 */ {"BPL", Relative, 2, 0, Bpl},    {"ORA", IndirectY, 5, 1, Ora},  {"JAM", Implied, 0, 0, Jam},
        /* 13 */ {"SLO", IndirectY, 8, 0, Slo},   {"NOP", ZeroPageX, 4, 0, Nop},  {"ORA", ZeroPageX, 4, 0, Ora},
        /* 16 */ {"ASL", ZeroPageX, 6, 0, Asl},   {"SLO", ZeroPageX, 6, 0, Slo},  {"CLC", Implied, 2, 0, Clc},
        /* 19 */ {"ORA", AbsoluteY, 4, 1, Ora},   {"NOP", Implied, 2, 0, Nop},    {"SLO", AbsoluteY, 7, 0, Slo},
        /* 1C */ {"NOP", AbsoluteX, 4, 1, Nop},   {"ORA", AbsoluteX, 4, 1, Ora},  {"ASL", AbsoluteX, 7, 0, Asl},
        /* 1F */ {"SLO", AbsoluteX, 7, 0, Slo},
        /* 20 */ {"JSR", Absolute, 6, 0, Jsr},    {"AND", IndirectX, 6, 0, And},  {"JAM", Implied, 0, 0, Jam},
        /* 23 */ {"RLA", IndirectX, 8, 0, Rla},   {"BIT", ZeroPage, 3, 0, Bit},   {"AND", ZeroPage, 3, 0, And},
        /* 26 */ {"ROL", ZeroPage, 5, 0, Rol},    {"RLA", ZeroPage, 5, 0, Rla},   {"PLP", Implied, 4, 0, Plp},
        /* 29 */ {"AND", Immediate, 2, 0, And},   {"ROL", Accumulator, 2, 0, Rol}, {"ANC", Immediate, 2, 0, Anc},
        /* 2C */ {"BIT", Absolute, 4, 0, Bit},    {"AND", Absolute, 4, 0, And},   {"ROL", Absolute, 6, 0, Rol},
        /* 2F */ {"RLA", Absolute, 6, 0, Rla},
        /* 30 */ {"BMI", Relative, 2, 0, Bmi},    {"AND", IndirectY, 5, 1, And},  {"JAM", Implied, 0, 0, Jam},
        /* 33 */ {"RLA", IndirectY, 8, 0, Rla},   {"NOP", ZeroPageX, 4, 0, Nop},  {"AND", ZeroPageX, 4, 0, And},
        /* 36 */ {"ROL", ZeroPageX, 6, 0, Rol},   {"RLA", ZeroPageX, 6, 0, Rla},  {"SEC", Implied, 2, 0, Sec},
        /* 39 */ {"AND", AbsoluteY, 4, 1, And},   {"NOP", Implied, 2, 0, Nop},    {"RLA", AbsoluteY, 7, 0, Rla},
        /* 3C */ {"NOP", AbsoluteX, 4, 1, Nop},   {"AND", AbsoluteX, 4, 1, And},  {"ROL", AbsoluteX, 7, 0, Rol},
        /* 3F */ {"RLA", AbsoluteX, 7, 0, Rla},
        /* 40 */ {"RTI", Implied, 6, 0, Rti},     {"EOR", IndirectX, 6, 0, Eor},  {"JAM", Implied, 0, 0, Jam},
        /* 43 */ {"SRE", IndirectX, 8, 0, Sre},   {"NOP", ZeroPage, 3, 0, Nop},   {"EOR", ZeroPage, 3, 0, Eor},
        /* 46 */ {"LSR", ZeroPage, 5, 0, Lsr},    {"SRE", ZeroPage, 5, 0, Sre},   {"PHA", Implied, 3, 0, Pha},
        /* 49 */ {"EOR", Immediate, 2, 0, Eor},   {"LSR", Accumulator, 2, 0, Lsr}, {"ALR", Immediate, 2, 0, Alr},
        /* 4C */ {"JMP", Absolute, 3, 0, Jmp},    {"EOR", Absolute, 4, 0, Eor},   {"LSR", Absolute, 6, 0, Lsr},
        /* 4F */ {"SRE", Absolute, 6, 0, Sre},
        /* 50 */ {"BVC", Relative, 2, 0, Bvc},    {"EOR", IndirectY, 5, 1, Eor},  {"JAM", Implied, 0, 0, Jam},
        /* 53 */ {"SRE", IndirectY, 8, 0, Sre},   {"NOP", ZeroPageX, 4, 0, Nop},  {"EOR", ZeroPageX, 4, 0, Eor},
        /* 56 */ {"LSR", ZeroPageX, 6, 0, Lsr},   {"SRE", ZeroPageX, 6, 0, Sre},  {"CLI", Implied, 2, 0, Cli},
        /* 59 */ {"EOR", AbsoluteY, 4, 1, Eor},   {"NOP", Implied, 2, 0, Nop},    {"SRE", AbsoluteY, 7, 0, Sre},
        /* 5C */ {"NOP", AbsoluteX, 4, 1, Nop},   {"EOR", AbsoluteX, 4, 1, Eor},  {"LSR", AbsoluteX, 7, 0, Lsr},
        /* 5F */ {"SRE", AbsoluteX, 7, 0, Sre},
        /* 60 */ {"RTS", Implied, 6, 0, Rts},     {"ADC", IndirectX, 6, 0, Adc},  {"JAM", Implied, 0, 0, Jam},
        /* 63 */ {"RRA", IndirectX, 8, 0, Rra},   {"NOP", ZeroPage, 3, 0, Nop},   {"ADC", ZeroPage, 3, 0, Adc},
        /* 66 */ {"ROR", ZeroPage, 5, 0, Ror},    {"RRA", ZeroPage, 5, 0, Rra},   {"PLA", Implied, 4, 0, Pla},
        /* 69 */ {"ADC", Immediate, 2, 0, Adc},   {"ROR", Accumulator, 2, 0, Ror}, {"ARR", Immediate, 2, 0, Arr},
        /* 6C */ {"JMP", Indirect, 5, 0, Jmp},    {"ADC", Absolute, 4, 0, Adc},   {"ROR", Absolute, 6, 0, Ror},
        /* 6F */ {"RRA", Absolute, 6, 0, Rra},
        /* 70 */ {"BVS", Relative, 2, 0, Bvs},    {"ADC", IndirectY, 5, 1, Adc},  {"JAM", Implied, 0, 0, Jam},
        /* 73 */ {"RRA", IndirectY, 8, 0, Rra},   {"NOP", ZeroPageX, 4, 0, Nop},  {"ADC", ZeroPageX, 4, 0, Adc},
        /* 76 */ {"ROR", ZeroPageX, 6, 0, Ror},   {"RRA", ZeroPageX, 6, 0, Rra},  {"SEI", Implied, 2, 0, Sei},
        /* 79 */ {"ADC", AbsoluteY, 4, 1, Adc},   {"NOP", Implied, 2, 0, Nop},    {"RRA", AbsoluteY, 7, 0, Rra},
        /* 7C */ {"NOP", AbsoluteX, 4, 1, Nop},   {"ADC", AbsoluteX, 4, 1, Adc},  {"ROR", AbsoluteX, 7, 0, Ror},
        /* 7F */ {"RRA", AbsoluteX, 7, 0, Rra},
        /* 80 */ {"NOP", Immediate, 2, 0, Nop},   {"STA", IndirectX, 6, 0, Sta},  {"NOP", Immediate, 2, 0, Nop},
        /* 83 */ {"SAX", IndirectX, 6, 0, Sax},   {"STY", ZeroPage, 3, 0, Sty},   {"STA", ZeroPage, 3, 0, Sta},
        /* 86 */ {"STX", ZeroPage, 3, 0, Stx},    {"SAX", ZeroPage, 3, 0, Sax},   {"DEY", Implied, 2, 0, Dey},
        /* 89 */ {"NOP", Immediate, 2, 0, Nop},   {"TXA", Implied, 2, 0, Txa},    {"ANE", Immediate, 2, 0, Ane},
        /* 8C */ {"STY", Absolute, 4, 0, Sty},    {"STA", Absolute, 4, 0, Sta},   {"STX", Absolute, 4, 0, Stx},
        /* 8F */ {"SAX", Absolute, 4, 0, Sax},
        /* 90 */ {"BCC", Relative, 2, 0, Bcc},    {"STA", IndirectY, 6, 0, Sta},  {"JAM", Implied, 0, 0, Jam},
        /* 93 */ {"SHA", IndirectY, 6, 0, Sha},   {"STY", ZeroPageX, 4, 0, Sty},  {"STA", ZeroPageX, 4, 0, Sta},
        /* 96 */ {"STX", ZeroPageY, 4, 0, Stx},   {"SAX", ZeroPageY, 4, 0, Sax},  {"TYA", Implied, 2, 0, Tya},
        /* 99 */ {"STA", AbsoluteY, 5, 0, Sta},   {"TXS", Implied, 2, 0, Txs},    {"TAS", AbsoluteY, 5, 0, Tas},
        /* 9C */ {"SHY", AbsoluteX, 5, 0, Shy},   {"STA", AbsoluteX, 5, 0, Sta},  {"SHX", AbsoluteY, 5, 0, Shx},
        /* 9F */ {"SHA", AbsoluteY, 5, 0, Sha},
        /* A0 */ {"LDY", Immediate, 2, 0, Ldy},   {"LDA", IndirectX, 6, 0, Lda},  {"LDX", Immediate, 2, 0, Ldx},
        /* A3 */ {"LAX", IndirectX, 6, 0, Lax},   {"LDY", ZeroPage, 3, 0, Ldy},   {"LDA", ZeroPage, 3, 0, Lda},
        /* A6 */ {"LDX", ZeroPage, 3, 0, Ldx},    {"LAX", ZeroPage, 3, 0, Lax},   {"TAY", Implied, 2, 0, Tay},
        /* A9 */ {"LDA", Immediate, 2, 0, Lda},   {"TAX", Implied, 2, 0, Tax},    {"LXA", Immediate, 2, 0, Lxa},
        /* AC */ {"LDY", Absolute, 4, 0, Ldy},    {"LDA", Absolute, 4, 0, Lda},   {"LDX", Absolute, 4, 0, Ldx},
        /* AF */ {"LAX", Absolute, 4, 0, Lax},
        /* B0 */ {"BCS", Relative, 2, 0, Bcs},    {"LDA", IndirectY, 5, 1, Lda},  {"JAM", Implied, 0, 0, Jam},
        /* B3 */ {"LAX", IndirectY, 5, 1, Lax},   {"LDY", ZeroPageX, 4, 0, Ldy},  {"LDA", ZeroPageX, 4, 0, Lda},
        /* B6 */ {"LDX", ZeroPageY, 4, 0, Ldx},   {"LAX", ZeroPageY, 4, 0, Lax},  {"CLV", Implied, 2, 0, Clv},
        /* B9 */ {"LDA", AbsoluteY, 4, 1, Lda},   {"TSX", Implied, 2, 0, Tsx},    {"LAS", AbsoluteY, 4, 1, Las},
        /* BC */ {"LDY", AbsoluteX, 4, 1, Ldy},   {"LDA", AbsoluteX, 4, 1, Lda},  {"LDX", AbsoluteY, 4, 1, Ldx},
        /* BF */ {"LAX", AbsoluteY, 4, 1, Lax},
        /* C0 */ {"CPY", Immediate, 2, 0, Cpy},   {"CMP", IndirectX, 6, 0, Cmp},  {"NOP", Immediate, 2, 0, Nop},
        /* C3 */ {"DCP", IndirectX, 8, 0, Dcp},   {"CPY", ZeroPage, 3, 0, Cpy},   {"CMP", ZeroPage, 3, 0, Cmp},
        /* C6 */ {"DEC", ZeroPage, 5, 0, Dec},    {"DCP", ZeroPage, 5, 0, Dcp},   {"INY", Implied, 2, 0, Iny},
        /* C9 */ {"CMP", Immediate, 2, 0, Cmp},   {"DEX", Implied, 2, 0, Dex},    {"SBX", Immediate, 2, 0, Sbx},
        /* CC */ {"CPY", Absolute, 4, 0, Cpy},    {"CMP", Absolute, 4, 0, Cmp},   {"DEC", Absolute, 6, 0, Dec},
        /* CF */ {"DCP", Absolute, 6, 0, Dcp},
        /* D0 */ {"BNE", Relative, 2, 0, Bne},    {"CMP", IndirectY, 5, 1, Cmp},  {"JAM", Implied, 0, 0, Jam},
        /* D3 */ {"DCP", IndirectY, 8, 0, Dcp},   {"NOP", ZeroPageX, 4, 0, Nop},  {"CMP", ZeroPageX, 4, 0, Cmp},
        /* D6 */ {"DEC", ZeroPageX, 6, 0, Dec},   {"DCP", ZeroPageX, 6, 0, Dcp},  {"CLD", Implied, 2, 0, Cld},
        /* D9 */ {"CMP", AbsoluteY, 4, 1, Cmp},   {"NOP", Implied, 2, 0, Nop},    {"DCP", AbsoluteY, 7, 0, Dcp},
        /* DC */ {"NOP", AbsoluteX, 4, 1, Nop},   {"CMP", AbsoluteX, 4, 1, Cmp},  {"DEC", AbsoluteX, 7, 0, Dec},
        /* DF */ {"DCP", AbsoluteX, 7, 0, Dcp},
        /* E0 */ {"CPX", Immediate, 2, 0, Cpx},   {"SBC", IndirectX, 6, 0, Sbc},  {"NOP", Immediate, 2, 0, Nop},
        /* E3 */ {"ISC", IndirectX, 8, 0, Isc},   {"CPX", ZeroPage, 3, 0, Cpx},   {"SBC", ZeroPage, 3, 0, Sbc},
        /* E6 */ {"INC", ZeroPage, 5, 0, Inc},    {"ISC", ZeroPage, 5, 0, Isc},   {"INX", Implied, 2, 0, Inx},
        /* E9 */ {"SBC", Immediate, 2, 0, Sbc},   {"NOP", Implied, 2, 0, Nop},    {"SBC", Immediate, 2, 0, Sbc},
        /* EC */ {"CPX", Absolute, 4, 0, Cpx},    {"SBC", Absolute, 4, 0, Sbc},   {"INC", Absolute, 6, 0, Inc},
        /* EF */ {"ISC", Absolute, 6, 0, Isc},
        /* F0 */ {"BEQ", Relative, 2, 0, Beq},    {"SBC", IndirectY, 5, 1, Sbc},  {"JAM", Implied, 0, 0, Jam},
        /* F3 */ {"ISC", IndirectY, 8, 0, Isc},   {"NOP", ZeroPageX, 4, 0, Nop},  {"SBC", ZeroPageX, 4, 0, Sbc},
        /* F6 */ {"INC", ZeroPageX, 6, 0, Inc},   {"ISC", ZeroPageX, 6, 0, Isc},  {"SED", Implied, 2, 0, Sed},
        /* F9 */ {"SBC", AbsoluteY, 4, 1, Sbc},   {"NOP", Implied, 2, 0, Nop},    {"ISC", AbsoluteY, 7, 0, Isc},
        /* FC */ {"NOP", AbsoluteX, 4, 1, Nop},   {"SBC", AbsoluteX, 4, 1, Sbc},  {"INC", AbsoluteX, 7, 0, Inc},
        /* FF */ {"ISC", AbsoluteX, 7, 0, Isc},
    }};
}

} // namespace detail

// Read by opcode: opcodeTable[0xA9] is LDA #.
inline constexpr std::array<Opcode, 256> opcodeTable = detail::withFamilies(detail::makeOpcodeTable());

} // namespace kelpasim
