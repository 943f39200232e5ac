#include "sim/cpu6502.h"

#include "sim/formatted.h"

#include <array>

namespace kelpasim {

namespace {

// Cycles of each opcode before page-crossing and branch penalties; 0 marks an undocumented opcode.
constexpr std::array<uint8_t, 256> baseCycles = {
//  x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    7, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 0, 4, 6, 0, // 0x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0, // 1x
    6, 6, 0, 0, 3, 3, 5, 0, 4, 2, 2, 0, 4, 4, 6, 0, // 2x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0, // 3x
    6, 6, 0, 0, 0, 3, 5, 0, 3, 2, 2, 0, 3, 4, 6, 0, // 4x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0, // 5x
    6, 6, 0, 0, 0, 3, 5, 0, 4, 2, 2, 0, 5, 4, 6, 0, // 6x
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0, // 7x
    0, 6, 0, 0, 3, 3, 3, 0, 2, 0, 2, 0, 4, 4, 4, 0, // 8x
    2, 6, 0, 0, 4, 4, 4, 0, 2, 5, 2, 0, 0, 5, 0, 0, // 9x
    2, 6, 2, 0, 3, 3, 3, 0, 2, 2, 2, 0, 4, 4, 4, 0, // Ax
    2, 5, 0, 0, 4, 4, 4, 0, 2, 4, 2, 0, 4, 4, 4, 0, // Bx
    2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0, // Cx
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0, // Dx
    2, 6, 0, 0, 3, 3, 5, 0, 2, 2, 2, 0, 4, 4, 6, 0, // Ex
    2, 5, 0, 0, 0, 4, 6, 0, 2, 4, 0, 0, 0, 4, 7, 0, // Fx
};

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

uint16_t Cpu6502::zeroPage() { return fetch(); }

uint16_t Cpu6502::zeroPageIndexed(uint8_t index) { return uint8_t(fetch() + index); }

uint16_t Cpu6502::absolute() { return fetchWord(); }

uint16_t Cpu6502::absoluteIndexed(uint8_t index, bool pagePenalty)
{
    const uint16_t base = fetchWord();
    const uint16_t address = uint16_t(base + index);
    if (pagePenalty && !samePage(base, address))
        ++extraCycles_;
    return address;
}

uint16_t Cpu6502::indexedIndirect()
{
    const uint8_t pointer = uint8_t(fetch() + x_);
    return uint16_t(read(pointer) | (read(uint8_t(pointer + 1)) << 8));
}

uint16_t Cpu6502::indirectIndexed(bool pagePenalty)
{
    const uint8_t pointer = fetch();
    const uint16_t base = uint16_t(read(pointer) | (read(uint8_t(pointer + 1)) << 8));
    const uint16_t address = uint16_t(base + y_);
    if (pagePenalty && !samePage(base, address))
        ++extraCycles_;
    return address;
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

// The NMOS 6502 writes the unmodified byte back before the result: I/O registers see two writes,
// which a cartridge that counts writes to $DE00 counts twice.
template<typename Op>
void Cpu6502::readModifyWrite(uint16_t address, Op op)
{
    const uint8_t value = read(address);
    write(address, value);
    write(address, (this->*op)(value));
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
    error_ = formatted("undocumented opcode $%02X at $%04X", opcode, address);
    pc_ = address;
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
    const uint8_t opcode = fetch();
    const bool maskedBefore = p_ & InterruptDisable;
    extraCycles_ = 0;

    switch (opcode) {
    // Loads and stores
    case 0xA9: a_ = fetch(); setNZ(a_); break;
    case 0xA5: a_ = read(zeroPage()); setNZ(a_); break;
    case 0xB5: a_ = read(zeroPageIndexed(x_)); setNZ(a_); break;
    case 0xAD: a_ = read(absolute()); setNZ(a_); break;
    case 0xBD: a_ = read(absoluteIndexed(x_, true)); setNZ(a_); break;
    case 0xB9: a_ = read(absoluteIndexed(y_, true)); setNZ(a_); break;
    case 0xA1: a_ = read(indexedIndirect()); setNZ(a_); break;
    case 0xB1: a_ = read(indirectIndexed(true)); setNZ(a_); break;
    case 0xA2: x_ = fetch(); setNZ(x_); break;
    case 0xA6: x_ = read(zeroPage()); setNZ(x_); break;
    case 0xB6: x_ = read(zeroPageIndexed(y_)); setNZ(x_); break;
    case 0xAE: x_ = read(absolute()); setNZ(x_); break;
    case 0xBE: x_ = read(absoluteIndexed(y_, true)); setNZ(x_); break;
    case 0xA0: y_ = fetch(); setNZ(y_); break;
    case 0xA4: y_ = read(zeroPage()); setNZ(y_); break;
    case 0xB4: y_ = read(zeroPageIndexed(x_)); setNZ(y_); break;
    case 0xAC: y_ = read(absolute()); setNZ(y_); break;
    case 0xBC: y_ = read(absoluteIndexed(x_, true)); setNZ(y_); break;
    case 0x85: write(zeroPage(), a_); break;
    case 0x95: write(zeroPageIndexed(x_), a_); break;
    case 0x8D: write(absolute(), a_); break;
    case 0x9D: write(absoluteIndexed(x_, false), a_); break;
    case 0x99: write(absoluteIndexed(y_, false), a_); break;
    case 0x81: write(indexedIndirect(), a_); break;
    case 0x91: write(indirectIndexed(false), a_); break;
    case 0x86: write(zeroPage(), x_); break;
    case 0x96: write(zeroPageIndexed(y_), x_); break;
    case 0x8E: write(absolute(), x_); break;
    case 0x84: write(zeroPage(), y_); break;
    case 0x94: write(zeroPageIndexed(x_), y_); break;
    case 0x8C: write(absolute(), y_); break;

    // Transfers and stack
    case 0xAA: x_ = a_; setNZ(x_); break;
    case 0xA8: y_ = a_; setNZ(y_); break;
    case 0x8A: a_ = x_; setNZ(a_); break;
    case 0x98: a_ = y_; setNZ(a_); break;
    case 0xBA: x_ = s_; setNZ(x_); break;
    case 0x9A: s_ = x_; break;
    case 0x48: push(a_); break;
    case 0x08: push(uint8_t(p_ | Break | Unused)); break;
    case 0x68: a_ = pull(); setNZ(a_); break;
    case 0x28: p_ = uint8_t((pull() | Unused) & ~Break); break;

    // Logic and arithmetic
    case 0x29: a_ &= fetch(); setNZ(a_); break;
    case 0x25: a_ &= read(zeroPage()); setNZ(a_); break;
    case 0x35: a_ &= read(zeroPageIndexed(x_)); setNZ(a_); break;
    case 0x2D: a_ &= read(absolute()); setNZ(a_); break;
    case 0x3D: a_ &= read(absoluteIndexed(x_, true)); setNZ(a_); break;
    case 0x39: a_ &= read(absoluteIndexed(y_, true)); setNZ(a_); break;
    case 0x21: a_ &= read(indexedIndirect()); setNZ(a_); break;
    case 0x31: a_ &= read(indirectIndexed(true)); setNZ(a_); break;
    case 0x09: a_ |= fetch(); setNZ(a_); break;
    case 0x05: a_ |= read(zeroPage()); setNZ(a_); break;
    case 0x15: a_ |= read(zeroPageIndexed(x_)); setNZ(a_); break;
    case 0x0D: a_ |= read(absolute()); setNZ(a_); break;
    case 0x1D: a_ |= read(absoluteIndexed(x_, true)); setNZ(a_); break;
    case 0x19: a_ |= read(absoluteIndexed(y_, true)); setNZ(a_); break;
    case 0x01: a_ |= read(indexedIndirect()); setNZ(a_); break;
    case 0x11: a_ |= read(indirectIndexed(true)); setNZ(a_); break;
    case 0x49: a_ ^= fetch(); setNZ(a_); break;
    case 0x45: a_ ^= read(zeroPage()); setNZ(a_); break;
    case 0x55: a_ ^= read(zeroPageIndexed(x_)); setNZ(a_); break;
    case 0x4D: a_ ^= read(absolute()); setNZ(a_); break;
    case 0x5D: a_ ^= read(absoluteIndexed(x_, true)); setNZ(a_); break;
    case 0x59: a_ ^= read(absoluteIndexed(y_, true)); setNZ(a_); break;
    case 0x41: a_ ^= read(indexedIndirect()); setNZ(a_); break;
    case 0x51: a_ ^= read(indirectIndexed(true)); setNZ(a_); break;
    case 0x69: adc(fetch()); break;
    case 0x65: adc(read(zeroPage())); break;
    case 0x75: adc(read(zeroPageIndexed(x_))); break;
    case 0x6D: adc(read(absolute())); break;
    case 0x7D: adc(read(absoluteIndexed(x_, true))); break;
    case 0x79: adc(read(absoluteIndexed(y_, true))); break;
    case 0x61: adc(read(indexedIndirect())); break;
    case 0x71: adc(read(indirectIndexed(true))); break;
    case 0xE9: sbc(fetch()); break;
    case 0xE5: sbc(read(zeroPage())); break;
    case 0xF5: sbc(read(zeroPageIndexed(x_))); break;
    case 0xED: sbc(read(absolute())); break;
    case 0xFD: sbc(read(absoluteIndexed(x_, true))); break;
    case 0xF9: sbc(read(absoluteIndexed(y_, true))); break;
    case 0xE1: sbc(read(indexedIndirect())); break;
    case 0xF1: sbc(read(indirectIndexed(true))); break;
    case 0xC9: compare(a_, fetch()); break;
    case 0xC5: compare(a_, read(zeroPage())); break;
    case 0xD5: compare(a_, read(zeroPageIndexed(x_))); break;
    case 0xCD: compare(a_, read(absolute())); break;
    case 0xDD: compare(a_, read(absoluteIndexed(x_, true))); break;
    case 0xD9: compare(a_, read(absoluteIndexed(y_, true))); break;
    case 0xC1: compare(a_, read(indexedIndirect())); break;
    case 0xD1: compare(a_, read(indirectIndexed(true))); break;
    case 0xE0: compare(x_, fetch()); break;
    case 0xE4: compare(x_, read(zeroPage())); break;
    case 0xEC: compare(x_, read(absolute())); break;
    case 0xC0: compare(y_, fetch()); break;
    case 0xC4: compare(y_, read(zeroPage())); break;
    case 0xCC: compare(y_, read(absolute())); break;
    case 0x24: bit(read(zeroPage())); break;
    case 0x2C: bit(read(absolute())); break;

    // Increments, decrements and shifts
    case 0xE6: readModifyWrite(zeroPage(), &Cpu6502::inc); break;
    case 0xF6: readModifyWrite(zeroPageIndexed(x_), &Cpu6502::inc); break;
    case 0xEE: readModifyWrite(absolute(), &Cpu6502::inc); break;
    case 0xFE: readModifyWrite(absoluteIndexed(x_, false), &Cpu6502::inc); break;
    case 0xC6: readModifyWrite(zeroPage(), &Cpu6502::dec); break;
    case 0xD6: readModifyWrite(zeroPageIndexed(x_), &Cpu6502::dec); break;
    case 0xCE: readModifyWrite(absolute(), &Cpu6502::dec); break;
    case 0xDE: readModifyWrite(absoluteIndexed(x_, false), &Cpu6502::dec); break;
    case 0xE8: setNZ(++x_); break;
    case 0xC8: setNZ(++y_); break;
    case 0xCA: setNZ(--x_); break;
    case 0x88: setNZ(--y_); break;
    case 0x0A: a_ = asl(a_); break;
    case 0x06: readModifyWrite(zeroPage(), &Cpu6502::asl); break;
    case 0x16: readModifyWrite(zeroPageIndexed(x_), &Cpu6502::asl); break;
    case 0x0E: readModifyWrite(absolute(), &Cpu6502::asl); break;
    case 0x1E: readModifyWrite(absoluteIndexed(x_, false), &Cpu6502::asl); break;
    case 0x4A: a_ = lsr(a_); break;
    case 0x46: readModifyWrite(zeroPage(), &Cpu6502::lsr); break;
    case 0x56: readModifyWrite(zeroPageIndexed(x_), &Cpu6502::lsr); break;
    case 0x4E: readModifyWrite(absolute(), &Cpu6502::lsr); break;
    case 0x5E: readModifyWrite(absoluteIndexed(x_, false), &Cpu6502::lsr); break;
    case 0x2A: a_ = rol(a_); break;
    case 0x26: readModifyWrite(zeroPage(), &Cpu6502::rol); break;
    case 0x36: readModifyWrite(zeroPageIndexed(x_), &Cpu6502::rol); break;
    case 0x2E: readModifyWrite(absolute(), &Cpu6502::rol); break;
    case 0x3E: readModifyWrite(absoluteIndexed(x_, false), &Cpu6502::rol); break;
    case 0x6A: a_ = ror(a_); break;
    case 0x66: readModifyWrite(zeroPage(), &Cpu6502::ror); break;
    case 0x76: readModifyWrite(zeroPageIndexed(x_), &Cpu6502::ror); break;
    case 0x6E: readModifyWrite(absolute(), &Cpu6502::ror); break;
    case 0x7E: readModifyWrite(absoluteIndexed(x_, false), &Cpu6502::ror); break;

    // Flags
    case 0x18: p_ &= uint8_t(~Carry); break;
    case 0x38: p_ |= Carry; break;
    case 0x58: p_ &= uint8_t(~InterruptDisable); break;
    case 0x78: p_ |= InterruptDisable; break;
    case 0xD8: p_ &= uint8_t(~Decimal); break;
    case 0xF8: p_ |= Decimal; break;
    case 0xB8: p_ &= uint8_t(~Overflow); break;

    // Branches and jumps
    case 0x10: branch(!(p_ & Negative)); break;
    case 0x30: branch(p_ & Negative); break;
    case 0x50: branch(!(p_ & Overflow)); break;
    case 0x70: branch(p_ & Overflow); break;
    case 0x90: branch(!(p_ & Carry)); break;
    case 0xB0: branch(p_ & Carry); break;
    case 0xD0: branch(!(p_ & Zero)); break;
    case 0xF0: branch(p_ & Zero); break;
    case 0x4C: pc_ = fetchWord(); break;
    case 0x6C: {
        // JMP ($xxFF) takes the high byte from $xx00: the pointer's increment never carries.
        const uint16_t pointer = fetchWord();
        const uint8_t low = read(pointer);
        pc_ = uint16_t(low | (read(uint16_t((pointer & 0xFF00) | uint8_t(pointer + 1))) << 8));
        break;
    }
    case 0x20: {
        const uint8_t low = fetch();
        // JSR pushes the address of its own last byte; RTS adds the missing 1.
        push(uint8_t(pc_ >> 8));
        push(uint8_t(pc_));
        pc_ = uint16_t(low | (fetch() << 8));
        break;
    }
    case 0x60: returnFromSubroutine(); break;
    case 0x40: returnFromInterrupt(); break;
    case 0x00:
        ++pc_; // BRK skips a padding byte: RTI returns two bytes past the opcode
        enterInterrupt(irqVector, true);
        break;
    case 0xEA: break;

    default:
        halt(opcodeAddress, opcode);
        return 0;
    }

    const bool pollSeesOldMask = opcode == 0x58 || opcode == 0x78 || opcode == 0x28;
    interruptsMaskedForPoll_ = pollSeesOldMask ? maskedBefore : bool(p_ & InterruptDisable);
    return baseCycles[opcode] + extraCycles_;
}

} // namespace kelpasim
