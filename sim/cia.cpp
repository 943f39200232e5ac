#include "sim/cia.h"

namespace kelpasim {

namespace {

enum Register : uint8_t {
    PortA = 0x0, PortB = 0x1, DirectionA = 0x2, DirectionB = 0x3,
    TimerALow = 0x4, TimerAHigh = 0x5, TimerBLow = 0x6, TimerBHigh = 0x7,
    InterruptControl = 0xD, ControlA = 0xE, ControlB = 0xF,
};

constexpr uint8_t registerMask = 0x0F;
constexpr uint8_t timerStart = 0x01, oneShot = 0x08, forceLoad = 0x10;
constexpr uint8_t timerBInputs = 0x60;        // CRB bits 5-6: what timer B counts
constexpr uint8_t countsCycles = 0x00;        // the system clock
constexpr uint8_t countsCnt = 0x20;           // CNT's edges: nothing drives CNT here
constexpr uint8_t setMask = 0x80;             // ICR write: bit 7 set sets the 1 bits, clear clears them
constexpr uint8_t interruptSources = 0x1F;
constexpr uint8_t interruptRequested = 0x80;  // ICR read: a flagged source is enabled

} // namespace

int Cia::Timer::count(int ticks)
{
    if (!running() || ticks == 0)
        return 0;
    counter -= ticks;
    int underflows = 0;
    while (counter < 0) {
        ++underflows;
        if (control & oneShot) {
            control &= uint8_t(~timerStart);
            counter = latch;
            break;
        }
        counter += int32_t(latch) + 1; // reloads from the latch and counts it down to 0 again
    }
    return underflows;
}

void Cia::advance(int cycles)
{
    const int underflowsA = timerA_.count(cycles);
    if (underflowsA > 0)
        flags_ |= timerAInterrupt;
    int ticksB = 0;
    switch (timerB_.control & timerBInputs) {
    case countsCycles: ticksB = cycles; break;
    case countsCnt: break;
    default: ticksB = underflowsA; break; // timer A's underflows (CNT, unconnected, reads high)
    }
    if (timerB_.count(ticksB) > 0)
        flags_ |= timerBInterrupt;
}

uint8_t Cia::portB() const
{
    const uint8_t driven = uint8_t((ports_[1] & directions_[1]) | ~directions_[1]);
    return uint8_t(driven & ~keys_.rowsPulledLow(portA()));
}

uint8_t Cia::read(uint16_t address)
{
    const uint8_t reg = address & registerMask;
    switch (reg) {
    case PortA: return portA();
    case PortB: return portB();
    case DirectionA: return directions_[0];
    case DirectionB: return directions_[1];
    case TimerALow: return uint8_t(timerA_.counter);
    case TimerAHigh: return uint8_t(timerA_.counter >> 8);
    case TimerBLow: return uint8_t(timerB_.counter);
    case TimerBHigh: return uint8_t(timerB_.counter >> 8);
    case InterruptControl: {
        const uint8_t value = uint8_t(flags_ | (irq() ? interruptRequested : 0));
        flags_ = 0; // the read acknowledges every source and releases the IRQ line
        return value;
    }
    case ControlA: return timerA_.control;
    case ControlB: return timerB_.control;
    default: return plain_[reg];
    }
}

void Cia::writeControl(Timer &timer, uint8_t value)
{
    if (value & forceLoad)
        timer.counter = timer.latch;
    timer.control = uint8_t(value & ~forceLoad);
}

void Cia::writeLatchHigh(Timer &timer, uint8_t value)
{
    timer.latch = uint16_t((timer.latch & 0x00FF) | (value << 8));
    if (!timer.running())
        timer.counter = timer.latch; // a stopped timer takes the latch when its high byte is written
}

void Cia::write(uint16_t address, uint8_t value)
{
    const uint8_t reg = address & registerMask;
    switch (reg) {
    case PortA: ports_[0] = value; break;
    case PortB: ports_[1] = value; break;
    case DirectionA: directions_[0] = value; break;
    case DirectionB: directions_[1] = value; break;
    case TimerALow: timerA_.latch = uint16_t((timerA_.latch & 0xFF00) | value); break;
    case TimerAHigh: writeLatchHigh(timerA_, value); break;
    case TimerBLow: timerB_.latch = uint16_t((timerB_.latch & 0xFF00) | value); break;
    case TimerBHigh: writeLatchHigh(timerB_, value); break;
    case InterruptControl:
        if (value & setMask)
            mask_ |= value & interruptSources;
        else
            mask_ &= uint8_t(~(value & interruptSources));
        break;
    case ControlA: writeControl(timerA_, value); break;
    case ControlB: writeControl(timerB_, value); break;
    default: plain_[reg] = value; break;
    }
}

} // namespace kelpasim
