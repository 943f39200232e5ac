#pragma once

#include "sim/bus.h"

#include <cstdint>
#include <string>

namespace kelpasim {

struct Opcode;

// The NMOS 6502 as the C64's 6510 runs it: every one of the 256 opcodes from one table (sim/opcodetable.h),
// the undocumented ones included, with their cycle counts, decimal mode as the NMOS part computes it, and
// IRQ/NMI/BRK/RTI. Only the twelve JAM opcodes stop it, as they lock up the real CPU until reset: the halt
// names the opcode and its address.
//
// An instruction runs whole within step(), which returns its cycles: the table's base count, plus one where
// indexing crosses a page on a read (the table's pageCrossCycles), plus one or two for a taken branch; 7 for
// an interrupt. Bus accesses happen in the instruction's order, with those extra accesses that I/O registers
// notice: the unchanged byte that a read-modify-write writes back before the result, and the read at the
// not yet carried address of an indexed access (sim/opcodetable.h's Family). The dummy reads of the
// instruction stream, the stack and the zero page are left out: they reach no I/O register.
class Cpu6502
{
public:
    enum Flag : uint8_t {
        Carry = 0x01,
        Zero = 0x02,
        InterruptDisable = 0x04,
        Decimal = 0x08,
        Break = 0x10,    // exists only in the copy of P pushed by BRK and PHP
        Unused = 0x20,   // reads as 1
        Overflow = 0x40,
        Negative = 0x80,
    };

    static constexpr uint16_t nmiVector = 0xFFFA;
    static constexpr uint16_t resetVector = 0xFFFC;
    static constexpr uint16_t irqVector = 0xFFFE;

    explicit Cpu6502(Bus &bus);

    // Starts from the reset vector with interrupts disabled; the caller counts the sequence's 7 cycles.
    void reset();
    // Runs one instruction or takes a pending interrupt; returns its cycles (0 on a JAM and once halted).
    int step();

    uint16_t pc() const { return pc_; }
    uint8_t a() const { return a_; }
    uint8_t x() const { return x_; }
    uint8_t y() const { return y_; }
    uint8_t s() const { return s_; }
    uint8_t p() const { return p_; }
    bool flag(Flag f) const { return (p_ & f) != 0; }

    void setPc(uint16_t value) { pc_ = value; }
    void setA(uint8_t value) { a_ = value; }
    void setX(uint8_t value) { x_ = value; }
    void setY(uint8_t value) { y_ = value; }
    void setS(uint8_t value) { s_ = value; }
    void setP(uint8_t value);
    void setFlag(Flag f, bool on);

    // The IRQ request stays pending until the CPU takes it, which it does only while I is clear
    // (as a CIA holds its interrupt line until served). NMI is taken before the next instruction.
    void irq() { irqPending_ = true; }
    void nmi() { nmiPending_ = true; }
    // The IRQ line as the chips drive it, level-triggered: held low, the IRQ is taken again after RTI
    // until the handler has served its source.
    void setIrqLine(bool asserted) { irqPending_ = asserted; }
    bool irqPending() const { return irqPending_; }

    // Stack helpers for code that stands in for ROM routines: they move S exactly as PHA/PLA do.
    void push(uint8_t value);
    uint8_t pull();
    // Returns as RTS does: pulls the return address and continues after it.
    void returnFromSubroutine();
    // Returns as RTI does: pulls P, then the return address.
    void returnFromInterrupt();

    bool halted() const { return halted_; }
    const std::string &error() const { return error_; }
    uint16_t errorAddress() const { return errorAddress_; }

private:
    uint8_t read(uint16_t address) { return bus_.read(address); }
    void write(uint16_t address, uint8_t value) { bus_.write(address, value); }
    uint8_t fetch() { return read(pc_++); }
    uint16_t fetchWord();
    uint16_t readWord(uint16_t address);

    // Where an opcode's operand lies: `base` before the index is added, `address` after it.
    struct Target
    {
        uint16_t base;
        uint16_t address;
    };
    Target target(const Opcode &opcode);
    Target indexed(uint16_t base, uint8_t index, const Opcode &opcode);
    uint16_t address(const Opcode &opcode) { return target(opcode).address; }
    uint8_t operand(const Opcode &opcode);
    void execute(const Opcode &opcode);

    void setNZ(uint8_t value);
    void adc(uint8_t value);
    void sbc(uint8_t value);
    void compare(uint8_t reg, uint8_t value);
    void bit(uint8_t value);
    uint8_t asl(uint8_t value);
    uint8_t lsr(uint8_t value);
    uint8_t rol(uint8_t value);
    uint8_t ror(uint8_t value);
    uint8_t inc(uint8_t value);
    uint8_t dec(uint8_t value);
    uint8_t slo(uint8_t value);
    uint8_t rla(uint8_t value);
    uint8_t sre(uint8_t value);
    uint8_t rra(uint8_t value);
    uint8_t dcp(uint8_t value);
    uint8_t isc(uint8_t value);
    void arr(uint8_t value);
    void sbx(uint8_t value);
    template<typename Op> void modify(const Opcode &opcode, Op op);
    template<typename Op> void readModifyWrite(uint16_t address, Op op);
    void storeAndHighByte(const Opcode &opcode, uint8_t value);
    void jump(const Opcode &opcode);
    void jumpToSubroutine();
    void branch(bool taken);
    void enterInterrupt(uint16_t vector, bool fromBrk);
    void halt(uint16_t address, uint8_t opcode);

    Bus &bus_;
    uint16_t pc_ = 0;
    uint8_t a_ = 0, x_ = 0, y_ = 0, s_ = 0xFD, p_ = Unused | InterruptDisable;
    int extraCycles_ = 0;
    // The 6502 samples the interrupt line before CLI, SEI or PLP change I: an IRQ is seen one
    // instruction late after CLI and may still slip in right after SEI.
    bool interruptsMaskedForPoll_ = true;
    bool irqPending_ = false;
    bool nmiPending_ = false;
    bool halted_ = false;
    std::string error_;
    uint16_t errorAddress_ = 0;
};

} // namespace kelpasim

using kelpasim::Cpu6502;
