#include "sim/cpu6502.h"

#include "sim/formatted.h"
#include "sim/opcodetable.h"

namespace kelpasim {

namespace {

constexpr bool samePage(uint16_t a, uint16_t b) { return (a & 0xFF00) == (b & 0xFF00); }

} // namespace

Cpu6502::Cpu6502(Bus &bus) : bus_(bus) {}

void Cpu6502::reset()
{
    // The reset sequence runs three stack cycles without writing, then sets I and loads the vector.
    s_ = uint8_t(s_ - 3);
    p_ |= InterruptDisable | Unused;
    interruptsMaskedForPoll_ = true;
    irqPending_ = nmiPending_ = false;
    halted_ = false;
    error_.clear();
    pc_ = readWord(resetVector);
}

void Cpu6502::setP(uint8_t value)
{
    p_ = uint8_t((value | Unused) & ~Break);
    interruptsMaskedForPoll_ = p_ & InterruptDisable;
}

void Cpu6502::setFlag(Flag f, bool on)
{
    setP(on ? (p_ | f) : (p_ & ~f));
}

void Cpu6502::push(uint8_t value)
{
    write(0x0100 | s_, value);
    --s_;
}

uint8_t Cpu6502::pull()
{
    ++s_;
    return read(0x0100 | s_);
}

void Cpu6502::returnFromSubroutine()
{
    const uint8_t low = pull();
    const uint8_t high = pull();
    pc_ = uint16_t(((high << 8) | low) + 1);
}

void Cpu6502::returnFromInterrupt()
{
    setP(pull());
    const uint8_t low = pull();
    const uint8_t high = pull();
    pc_ = uint16_t((high << 8) | low);
}

uint16_t Cpu6502::fetchWord()
{
    const uint8_t low = fetch();
    return uint16_t(low | (fetch() << 8));
}

uint16_t Cpu6502::readWord(uint16_t address)
{
    const uint8_t low = read(address);
    return uint16_t(low | (read(uint16_t(address + 1)) << 8));
}

Cpu6502::Target Cpu6502::target(const Opcode &opcode)
{
    switch (opcode.mode) {
    case AddressMode::ZeroPage: {
        const uint16_t address = fetch();
        return {address, address};
    }
    case AddressMode::ZeroPageX:
    case AddressMode::ZeroPageY: {
        // Zero-page indexing wraps within the zero page.
        const uint8_t base = fetch();
        return {base, uint8_t(base + (opcode.mode == AddressMode::ZeroPageX ? x_ : y_))};
    }
    case AddressMode::Absolute: {
        const uint16_t address = fetchWord();
        return {address, address};
    }
    case AddressMode::AbsoluteX: return indexed(fetchWord(), x_, opcode);
    case AddressMode::AbsoluteY: return indexed(fetchWord(), y_, opcode);
    case AddressMode::IndirectX: {
        // The pointer lies in the zero page, its high byte too: ($FF,X) with X = 0 reads $FF and $00.
        const uint8_t pointer = uint8_t(fetch() + x_);
        const uint16_t address = uint16_t(read(pointer) | (read(uint8_t(pointer + 1)) << 8));
        return {address, address};
    }
    case AddressMode::IndirectY: {
        const uint8_t pointer = fetch();
        return indexed(uint16_t(read(pointer) | (read(uint8_t(pointer + 1)) << 8)), y_, opcode);
    }
    case AddressMode::Implied:
    case AddressMode::Accumulator:
    case AddressMode::Immediate:
    case AddressMode::Indirect:
    case AddressMode::Relative:
        break;
    }
    return {0, 0};
}

Cpu6502::Target Cpu6502::indexed(uint16_t base, uint8_t index, const Opcode &opcode)
{
    const uint16_t address = uint16_t(base + index);
    const bool crossed = !samePage(base, address);
    // The 6510 adds the index to the low byte first and reads there, in the old page, while it carries
    // into the high byte. A read that needed no carry has its byte then; one that crossed reads again,
    // a cycle later. Stores and read-modify-writes always make that read: a STA $DC00,X with X = $0D
    // reads $DC0D, and acknowledges CIA 1's interrupts, before it writes.
    if (crossed || opcode.family != Family::Read)
        read(uint16_t((base & 0xFF00) | (address & 0x00FF)));
    if (crossed)
        extraCycles_ += opcode.pageCrossCycles;
    return {base, address};
}

uint8_t Cpu6502::operand(const Opcode &opcode)
{
    return opcode.mode == AddressMode::Immediate ? fetch() : read(address(opcode));
}

void Cpu6502::setNZ(uint8_t value)
{
    p_ = uint8_t((p_ & ~(Negative | Zero)) | (value & Negative) | (value == 0 ? Zero : 0));
}

void Cpu6502::adc(uint8_t value)
{
    const unsigned carry = p_ & Carry;
    if (!(p_ & Decimal)) {
        const unsigned sum = a_ + value + carry;
        p_ = uint8_t(p_ & ~(Carry | Overflow));
        if (sum > 0xFF)
            p_ |= Carry;
        if (~(a_ ^ value) & (a_ ^ sum) & 0x80)
            p_ |= Overflow;
        a_ = uint8_t(sum);
        setNZ(a_);
        return;
    }
    // NMOS decimal mode: Z comes from the binary sum, N and V from the sum after the low-digit
    // adjustment only, C and A from the fully adjusted sum. Invalid BCD digits follow the same steps.
    unsigned low = (a_ & 0x0F) + (value & 0x0F) + carry;
    if (low > 9)
        low += 6;
    unsigned sum = (a_ & 0xF0) + (value & 0xF0) + (low & 0x0F) + (low > 0x0F ? 0x10 : 0);
    const bool zero = uint8_t(a_ + value + carry) == 0;
    const bool negative = sum & 0x80;
    const bool overflow = ((a_ ^ sum) & 0x80) && !((a_ ^ value) & 0x80);
    if ((sum & 0x1F0) > 0x90)
        sum += 0x60;
    p_ = uint8_t(p_ & ~(Carry | Zero | Overflow | Negative));
    if ((sum & 0xFF0) > 0xF0)
        p_ |= Carry;
    if (zero)
        p_ |= Zero;
    if (negative)
        p_ |= Negative;
    if (overflow)
        p_ |= Overflow;
    a_ = uint8_t(sum);
}

void Cpu6502::sbc(uint8_t value)
{
    const unsigned borrow = (p_ & Carry) ? 0 : 1;
    const unsigned difference = unsigned(a_) - value - borrow;
    // NMOS decimal mode sets every flag from the binary difference; only A is adjusted.
    uint8_t result = uint8_t(difference);
    if (p_ & Decimal) {
        unsigned low = (a_ & 0x0F) - (value & 0x0F) - borrow;
        unsigned adjusted;
        if (low & 0x10)
            adjusted = ((low - 6) & 0x0F) | ((a_ & 0xF0) - (value & 0xF0) - 0x10);
        else
            adjusted = (low & 0x0F) | ((a_ & 0xF0) - (value & 0xF0));
        if (adjusted & 0x100)
            adjusted -= 0x60;
        result = uint8_t(adjusted);
    }
    p_ = uint8_t(p_ & ~(Carry | Overflow));
    if (difference < 0x100)
        p_ |= Carry;
    if ((a_ ^ value) & (a_ ^ difference) & 0x80)
        p_ |= Overflow;
    setNZ(uint8_t(difference));
    a_ = result;
}

void Cpu6502::compare(uint8_t reg, uint8_t value)
{
    setNZ(uint8_t(reg - value));
    p_ = uint8_t(reg >= value ? (p_ | Carry) : (p_ & ~Carry));
}

void Cpu6502::bit(uint8_t value)
{
    p_ = uint8_t((p_ & ~(Negative | Overflow | Zero)) | (value & (Negative | Overflow)) | ((a_ & value) == 0 ? Zero : 0));
}

uint8_t Cpu6502::asl(uint8_t value)
{
    p_ = uint8_t((p_ & ~Carry) | (value >> 7));
    value = uint8_t(value << 1);
    setNZ(value);
    return value;
}

uint8_t Cpu6502::lsr(uint8_t value)
{
    p_ = uint8_t((p_ & ~Carry) | (value & 1));
    value >>= 1;
    setNZ(value);
    return value;
}

uint8_t Cpu6502::rol(uint8_t value)
{
    const uint8_t carryIn = p_ & Carry;
    p_ = uint8_t((p_ & ~Carry) | (value >> 7));
    value = uint8_t((value << 1) | carryIn);
    setNZ(value);
    return value;
}

uint8_t Cpu6502::ror(uint8_t value)
{
    const uint8_t carryIn = (p_ & Carry) ? 0x80 : 0;
    p_ = uint8_t((p_ & ~Carry) | (value & 1));
    value = uint8_t((value >> 1) | carryIn);
    setNZ(value);
    return value;
}

uint8_t Cpu6502::inc(uint8_t value)
{
    setNZ(++value);
    return value;
}

uint8_t Cpu6502::dec(uint8_t value)
{
    setNZ(--value);
    return value;
}

// The undocumented read-modify-write opcodes shift or step the byte in memory, then hand the result to
// an accumulator operation, whose flags they leave (the shift's carry feeds RRA's addition).
uint8_t Cpu6502::slo(uint8_t value)
{
    value = asl(value);
    a_ |= value;
    setNZ(a_);
    return value;
}

uint8_t Cpu6502::rla(uint8_t value)
{
    value = rol(value);
    a_ &= value;
    setNZ(a_);
    return value;
}

uint8_t Cpu6502::sre(uint8_t value)
{
    value = lsr(value);
    a_ ^= value;
    setNZ(a_);
    return value;
}

uint8_t Cpu6502::rra(uint8_t value)
{
    value = ror(value);
    adc(value);
    return value;
}

uint8_t Cpu6502::dcp(uint8_t value)
{
    --value;
    compare(a_, value);
    return value;
}

uint8_t Cpu6502::isc(uint8_t value)
{
    ++value;
    sbc(value);
    return value;
}

// AND, then ROR A, with the adder's flags: C is bit 6 of the result and V is bit 6 XOR bit 5. In decimal
// mode N, Z and V stay those of the rotated byte, while the adder corrects it by the AND's digits: each
// digit that is 5 or more (an odd one counted one higher) adds 6 to its digit of the result, and the
// high digit's correction is the carry, in place of bit 6.
void Cpu6502::arr(uint8_t value)
{
    const uint8_t anded = a_ & value;
    uint8_t result = uint8_t((anded >> 1) | ((p_ & Carry) ? 0x80 : 0));
    setNZ(result);
    p_ = uint8_t(p_ & ~(Carry | Overflow));
    if ((result ^ (result << 1)) & 0x40)
        p_ |= Overflow;
    if (!(p_ & Decimal)) {
        if (result & 0x40)
            p_ |= Carry;
        a_ = result;
        return;
    }
    if ((anded & 0x0F) + (anded & 0x01) > 0x05)
        result = uint8_t((result & 0xF0) | ((result + 0x06) & 0x0F));
    if ((anded & 0xF0) + (anded & 0x10) > 0x50) {
        result = uint8_t(result + 0x60);
        p_ |= Carry;
    }
    a_ = result;
}

// X = (A AND X) - operand, flagged as CMP does it: no borrow in, decimal mode ignored.
void Cpu6502::sbx(uint8_t value)
{
    const uint8_t anded = a_ & x_;
    compare(anded, value);
    x_ = uint8_t(anded - value);
}

// The NMOS 6502 writes the unmodified byte back before the result: I/O registers see two writes,
// which a cartridge that counts writes to $DE00 counts twice.
template<typename Op>
void Cpu6502::readModifyWrite(uint16_t address, Op op)
{
    const uint8_t value = read(address);
    write(address, value);
    write(address, (this->*op)(value));
}

template<typename Op>
void Cpu6502::modify(const Opcode &opcode, Op op)
{
    if (opcode.mode == AddressMode::Accumulator)
        a_ = (this->*op)(a_);
    else
        readModifyWrite(address(opcode), op);
}

// SHA, SHX, SHY and TAS store the register AND the base address's high byte plus one. When the index
// carries into the high byte, the 6510 has no time to add the carry: the stored value takes its place.
void Cpu6502::storeAndHighByte(const Opcode &opcode, uint8_t value)
{
    const Target where = target(opcode);
    const uint8_t stored = value & uint8_t((where.base >> 8) + 1);
    const uint16_t address = samePage(where.base, where.address) ? where.address
                                                                 : uint16_t((stored << 8) | (where.address & 0xFF));
    write(address, stored);
}

void Cpu6502::jump(const Opcode &opcode)
{
    const uint16_t pointer = fetchWord();
    if (opcode.mode == AddressMode::Absolute) {
        pc_ = pointer;
        return;
    }
    // JMP ($xxFF) takes the high byte from $xx00: the pointer's increment never carries.
    const uint8_t low = read(pointer);
    pc_ = uint16_t(low | (read(uint16_t((pointer & 0xFF00) | uint8_t(pointer + 1))) << 8));
}

void Cpu6502::jumpToSubroutine()
{
    const uint8_t low = fetch();
    // JSR pushes the address of its own last byte before it reads it; RTS adds the missing 1.
    push(uint8_t(pc_ >> 8));
    push(uint8_t(pc_));
    pc_ = uint16_t(low | (fetch() << 8));
}

void Cpu6502::branch(bool taken)
{
    const auto offset = int8_t(fetch());
    if (!taken)
        return;
    const uint16_t target = uint16_t(pc_ + offset);
    extraCycles_ += samePage(pc_, target) ? 1 : 2;
    pc_ = target;
}

void Cpu6502::enterInterrupt(uint16_t vector, bool fromBrk)
{
    push(uint8_t(pc_ >> 8));
    push(uint8_t(pc_));
    push(uint8_t(p_ | Unused | (fromBrk ? Break : 0)));
    p_ |= InterruptDisable;
    interruptsMaskedForPoll_ = true;
    pc_ = readWord(vector);
}

void Cpu6502::halt(uint16_t address, uint8_t opcode)
{
    halted_ = true;
    errorAddress_ = address;
    error_ = formatted("JAM opcode $%02X at $%04X", opcode, address);
    pc_ = address;
}

void Cpu6502::execute(const Opcode &opcode)
{
    switch (opcode.operation) {
    // Loads and stores
    case Operation::Lda: a_ = operand(opcode); setNZ(a_); break;
    case Operation::Ldx: x_ = operand(opcode); setNZ(x_); break;
    case Operation::Ldy: y_ = operand(opcode); setNZ(y_); break;
    case Operation::Lax: a_ = x_ = operand(opcode); setNZ(a_); break;
    case Operation::Sta: write(address(opcode), a_); break;
    case Operation::Stx: write(address(opcode), x_); break;
    case Operation::Sty: write(address(opcode), y_); break;
    case Operation::Sax: write(address(opcode), a_ & x_); break;
    case Operation::Sha: storeAndHighByte(opcode, a_ & x_); break;
    case Operation::Shx: storeAndHighByte(opcode, x_); break;
    case Operation::Shy: storeAndHighByte(opcode, y_); break;
    case Operation::Tas:
        s_ = a_ & x_;
        storeAndHighByte(opcode, s_);
        break;
    case Operation::Las: a_ = x_ = s_ = operand(opcode) & s_; setNZ(a_); break;

    // Transfers and stack
    case Operation::Tax: x_ = a_; setNZ(x_); break;
    case Operation::Tay: y_ = a_; setNZ(y_); break;
    case Operation::Txa: a_ = x_; setNZ(a_); break;
    case Operation::Tya: a_ = y_; setNZ(a_); break;
    case Operation::Tsx: x_ = s_; setNZ(x_); break;
    case Operation::Txs: s_ = x_; break;
    case Operation::Pha: push(a_); break;
    case Operation::Php: push(uint8_t(p_ | Break | Unused)); break;
    case Operation::Pla: a_ = pull(); setNZ(a_); break;
    case Operation::Plp: p_ = uint8_t((pull() | Unused) & ~Break); break;

    // Logic and arithmetic
    case Operation::And: a_ &= operand(opcode); setNZ(a_); break;
    case Operation::Ora: a_ |= operand(opcode); setNZ(a_); break;
    case Operation::Eor: a_ ^= operand(opcode); setNZ(a_); break;
    case Operation::Adc: adc(operand(opcode)); break;
    case Operation::Sbc: sbc(operand(opcode)); break;
    case Operation::Cmp: compare(a_, operand(opcode)); break;
    case Operation::Cpx: compare(x_, operand(opcode)); break;
    case Operation::Cpy: compare(y_, operand(opcode)); break;
    case Operation::Bit: bit(operand(opcode)); break;
    case Operation::Anc:
        // AND, with bit 7 of the result copied into C as ASL would move it
        a_ &= operand(opcode);
        setNZ(a_);
        p_ = uint8_t((p_ & ~Carry) | (a_ >> 7));
        break;
    case Operation::Alr: a_ = lsr(a_ & operand(opcode)); break;
    case Operation::Arr: arr(operand(opcode)); break;
    case Operation::Sbx: sbx(operand(opcode)); break;
    // ANE and LXA mix A into the result through a chip-dependent constant; $EE is the value that the
    // C64's 6510s show and that programs written on them rely on.
    case Operation::Ane: a_ = (a_ | 0xEE) & x_ & operand(opcode); setNZ(a_); break;
    case Operation::Lxa: a_ = x_ = (a_ | 0xEE) & operand(opcode); setNZ(a_); break;

    // Increments, decrements, shifts and the undocumented combinations built on them
    case Operation::Inc: modify(opcode, &Cpu6502::inc); break;
    case Operation::Dec: modify(opcode, &Cpu6502::dec); break;
    case Operation::Asl: modify(opcode, &Cpu6502::asl); break;
    case Operation::Lsr: modify(opcode, &Cpu6502::lsr); break;
    case Operation::Rol: modify(opcode, &Cpu6502::rol); break;
    case Operation::Ror: modify(opcode, &Cpu6502::ror); break;
    case Operation::Slo: modify(opcode, &Cpu6502::slo); break;
    case Operation::Rla: modify(opcode, &Cpu6502::rla); break;
    case Operation::Sre: modify(opcode, &Cpu6502::sre); break;
    case Operation::Rra: modify(opcode, &Cpu6502::rra); break;
    case Operation::Dcp: modify(opcode, &Cpu6502::dcp); break;
    case Operation::Isc: modify(opcode, &Cpu6502::isc); break;
    case Operation::Inx: setNZ(++x_); break;
    case Operation::Iny: setNZ(++y_); break;
    case Operation::Dex: setNZ(--x_); break;
    case Operation::Dey: setNZ(--y_); break;

    // Flags
    case Operation::Clc: p_ &= uint8_t(~Carry); break;
    case Operation::Sec: p_ |= Carry; break;
    case Operation::Cli: p_ &= uint8_t(~InterruptDisable); break;
    case Operation::Sei: p_ |= InterruptDisable; break;
    case Operation::Cld: p_ &= uint8_t(~Decimal); break;
    case Operation::Sed: p_ |= Decimal; break;
    case Operation::Clv: p_ &= uint8_t(~Overflow); break;

    // Branches and jumps
    case Operation::Bpl: branch(!(p_ & Negative)); break;
    case Operation::Bmi: branch(p_ & Negative); break;
    case Operation::Bvc: branch(!(p_ & Overflow)); break;
    case Operation::Bvs: branch(p_ & Overflow); break;
    case Operation::Bcc: branch(!(p_ & Carry)); break;
    case Operation::Bcs: branch(p_ & Carry); break;
    case Operation::Bne: branch(!(p_ & Zero)); break;
    case Operation::Beq: branch(p_ & Zero); break;
    case Operation::Jmp: jump(opcode); break;
    case Operation::Jsr: jumpToSubroutine(); break;
    case Operation::Rts: returnFromSubroutine(); break;
    case Operation::Rti: returnFromInterrupt(); break;
    case Operation::Brk:
        ++pc_; // BRK skips a padding byte: RTI returns two bytes past the opcode
        enterInterrupt(irqVector, true);
        break;

    // The NOPs with an operand read it, as the instruction they share their addressing with does.
    case Operation::Nop:
        if (opcode.mode != AddressMode::Implied)
            operand(opcode);
        break;
    case Operation::Jam: // step() halts before it gets here
        break;
    }
}

int Cpu6502::step()
{
    if (halted_)
        return 0;
    if (nmiPending_) {
        nmiPending_ = false;
        enterInterrupt(nmiVector, false);
        return 7;
    }
    if (irqPending_ && !interruptsMaskedForPoll_) {
        irqPending_ = false;
        enterInterrupt(irqVector, false);
        return 7;
    }

    const uint16_t opcodeAddress = pc_;
    const uint8_t code = fetch();
    const Opcode &opcode = opcodeTable[code];
    if (opcode.operation == Operation::Jam) {
        halt(opcodeAddress, code);
        return 0;
    }
    const bool maskedBefore = p_ & InterruptDisable;
    extraCycles_ = 0;
    execute(opcode);

    const bool pollSeesOldMask = opcode.operation == Operation::Cli || opcode.operation == Operation::Sei
        || opcode.operation == Operation::Plp;
    interruptsMaskedForPoll_ = pollSeesOldMask ? maskedBefore : bool(p_ & InterruptDisable);
    return opcode.cycles + extraCycles_;
}

} // namespace kelpasim
