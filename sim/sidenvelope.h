#pragma once

#include <cstdint>

namespace kelpasim {

// One voice's ADSR envelope generator as the SID's ENV3 register shows voice 3's: an 8-bit counter that
// the gate bit sends up (attack) and down (decay to the sustain level, release to zero), one step each
// time a 15-bit rate counter reaches the period of the current rate; decay and release also divide by
// an exponential counter whose period grows as the level falls. The rate counter runs all the time and
// compares for equality, so a rate written while it is already past the new period waits for it to run
// round (the "ADSR bug" of the C64).
class SidEnvelope
{
public:
    // The three registers of the voice that drive it.
    void setControl(uint8_t control); // bit 0: gate
    void setAttackDecay(uint8_t value) { attackDecay_ = value; }
    void setSustainRelease(uint8_t value) { sustainRelease_ = value; }

    void advance(uint64_t cycles);
    uint8_t level() const { return level_; }

private:
    enum class Phase : uint8_t { Attack, DecaySustain, Release };

    uint32_t ratePeriod() const;
    uint8_t sustainLevel() const { return uint8_t((sustainRelease_ >> 4) * 0x11); }
    // Nothing will move the level until a register is written: held at the sustain level or at zero.
    bool holding() const { return frozenAtZero_ || (phase_ == Phase::DecaySustain && level_ == sustainLevel()); }
    void rateCounterReached();
    void step();

    uint8_t attackDecay_ = 0, sustainRelease_ = 0;
    bool gate_ = false;
    // After reset the generator is in release at level 0, where it stays until the gate opens.
    Phase phase_ = Phase::Release;
    uint8_t level_ = 0;
    bool frozenAtZero_ = true;
    uint16_t rateCounter_ = 0;
    uint8_t exponentialCounter_ = 0;
    uint8_t exponentialPeriod_ = 1;
};

} // namespace kelpasim
