#pragma once

#include "sim/keymatrix.h"

#include <cstdint>

namespace kelpasim {

// CIA 1 ($DC00-$DC0F, repeated through $DCFF) as the KERNAL uses it: the keyboard matrix on ports A
// (columns, written) and B (rows, read), timers A and B with their latches, force load, continuous and
// one-shot modes (timer B counting cycles or timer A's underflows), and the interrupt control register.
// Its interrupt line is the C64's IRQ. The time-of-day clock and the serial register read back what
// was written.
class Cia
{
public:
    static constexpr uint16_t start = 0xDC00;
    static constexpr uint16_t end = 0xDD00;
    static constexpr uint8_t timerAInterrupt = 0x01, timerBInterrupt = 0x02;

    explicit Cia(const KeyMatrix &keys) : keys_(keys) {}

    void advance(int cycles);

    uint8_t read(uint16_t address);   // a read of the interrupt control register clears its flags
    void write(uint16_t address, uint8_t value);

    bool irq() const { return (flags_ & mask_) != 0; }

private:
    struct Timer
    {
        uint16_t latch = 0xFFFF;
        int32_t counter = 0xFFFF;
        uint8_t control = 0; // CRA/CRB without the force-load bit, which reads 0

        bool running() const { return control & 0x01; } // CRA/CRB bit 0: start
        // Counts `ticks` down; returns the underflows. A one-shot timer stops at its first one.
        int count(int ticks);
    };

    uint8_t portA() const { return uint8_t((ports_[0] & directions_[0]) | ~directions_[0]); }
    uint8_t portB() const;
    void writeControl(Timer &timer, uint8_t value);
    void writeLatchHigh(Timer &timer, uint8_t value);

    const KeyMatrix &keys_;
    uint8_t ports_[2] = {0, 0};
    uint8_t directions_[2] = {0, 0}; // all lines inputs at power-on
    Timer timerA_, timerB_;
    uint8_t flags_ = 0;
    uint8_t mask_ = 0;
    uint8_t plain_[16] = {}; // time of day and serial register
};

} // namespace kelpasim
