#include "sim/sidenvelope.h"

#include <array>

namespace kelpasim {

namespace {

// Cycles per envelope step for the 16 rate values. The datasheet gives the attack times 2 ms, 8 ms,
// 16 ms, 24 ms, 38 ms, 56 ms, 68 ms, 80 ms, 100 ms, 250 ms, 500 ms, 800 ms, 1 s, 3 s, 5 s and 8 s for the
// 255 steps at 1 MHz (decay and release three times as long, by the exponential counter); these are the
// periods measured on the chip, as published with its reverse engineering.
constexpr std::array<uint16_t, 16> ratePeriods = {9, 32, 63, 95, 149, 220, 267, 313,
                                                  392, 977, 1954, 3126, 3907, 11720, 19532, 31251};

// The rate counter is a 15-bit shift register counter: past the period it runs through all its
// 32,767 states before it meets the period again.
constexpr uint32_t rateCounterStates = 0x7FFF;

// The exponential counter's period changes as the level reaches these values (in either direction),
// which bends decay and release into the curve of a discharging capacitor.
struct ExponentialBreakpoint
{
    uint8_t level;
    uint8_t period;
};
constexpr std::array<ExponentialBreakpoint, 7> exponentialBreakpoints = {{
    {0xFF, 1}, {93, 2}, {54, 4}, {26, 8}, {14, 16}, {6, 30}, {0, 1},
}};

} // namespace

void SidEnvelope::setControl(uint8_t control)
{
    const bool gate = control & 0x01;
    if (gate && !gate_) {
        phase_ = Phase::Attack;
        frozenAtZero_ = false;
    } else if (!gate && gate_) {
        phase_ = Phase::Release;
    }
    gate_ = gate;
}

uint32_t SidEnvelope::ratePeriod() const
{
    switch (phase_) {
    case Phase::Attack: return ratePeriods[attackDecay_ >> 4];
    case Phase::DecaySustain: return ratePeriods[attackDecay_ & 0x0F];
    case Phase::Release: return ratePeriods[sustainRelease_ & 0x0F];
    }
    return ratePeriods[0];
}

// Catches up by whole rate periods: a step can only happen where the rate counter meets the period.
void SidEnvelope::advance(uint64_t cycles)
{
    while (cycles > 0) {
        const uint32_t period = ratePeriod();
        const uint64_t untilPeriod = rateCounter_ < period ? period - rateCounter_ : period + rateCounterStates - rateCounter_;
        if (cycles < untilPeriod) {
            uint32_t counter = rateCounter_ + uint32_t(cycles);
            if (counter > rateCounterStates)
                counter -= rateCounterStates; // past its last state it starts again at 1
            rateCounter_ = uint16_t(counter);
            return;
        }
        cycles -= untilPeriod;
        rateCounter_ = 0;
        if (holding()) {
            const uint64_t periods = 1 + cycles / period;
            rateCounter_ = uint16_t(cycles % period);
            exponentialCounter_ = phase_ == Phase::Attack ? 0 : uint8_t((exponentialCounter_ + periods) % exponentialPeriod_);
            return;
        }
        rateCounterReached();
    }
}

void SidEnvelope::rateCounterReached()
{
    // Attack steps at every period; decay and release only each time the exponential counter runs out.
    if (phase_ != Phase::Attack && ++exponentialCounter_ < exponentialPeriod_)
        return;
    exponentialCounter_ = 0;
    if (!frozenAtZero_)
        step();
}

void SidEnvelope::step()
{
    switch (phase_) {
    case Phase::Attack:
        // An 8-bit counter: begun at $FF (gate closed and opened again at once) it wraps to 0.
        if (++level_ == 0xFF)
            phase_ = Phase::DecaySustain;
        break;
    case Phase::DecaySustain:
        // The sustain level is compared for equality: one set above the level is passed on the way to 0.
        if (level_ != sustainLevel())
            --level_;
        break;
    case Phase::Release: --level_; break;
    }
    for (const ExponentialBreakpoint &point : exponentialBreakpoints) {
        if (level_ == point.level)
            exponentialPeriod_ = point.period;
    }
    // Zero holds until the gate opens again.
    if (level_ == 0)
        frozenAtZero_ = true;
}

} // namespace kelpasim
