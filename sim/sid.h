#pragma once

#include "sim/sidenvelope.h"

#include <array>
#include <cstdint>

namespace kelpasim {

// The SID (6581/8580) as programs read it, without sound: voice 3's oscillator in OSC3 ($D41B), where
// programs take their random numbers from the noise waveform, and its envelope in ENV3 ($D41C); the
// paddle registers as with no paddle plugged in; every other register is write-only and reads as the
// last byte written to the chip.
//
// The chip runs at the CPU's clock and is brought up to date lazily, when it is read or written: the
// oscillators jump by whole stretches of cycles (cut only where a hard sync resets a voice), the noise
// generator by the rising edges of accumulator bit 19 in between, the envelope by its rate periods.
//
// Where the chip's output depends on its analogue side, the usual simplified model stands: a combined
// waveform is the AND of the waveforms selected, with noise too (the noise register's bits that a real
// chip clears through the combination are not cleared, so its noise never locks up); no waveform reads
// 0; the data bus's residue from the last write does not fade. The test bit holds the noise register as
// it is (a real chip's bits fade to 1 after a long hold).
class Sid
{
public:
    static constexpr uint16_t start = 0xD400;
    static constexpr uint16_t end = 0xD800; // its 32 registers repeat through $D400-$D7FF
    static constexpr uint16_t registerMask = 0x1F;
    static constexpr uint16_t paddleX = 0x19, paddleY = 0x1A, oscillator3 = 0x1B, envelope3 = 0x1C;
    static constexpr uint8_t noPaddle = 0xFF;

    // `clock` is the machine's cycle count since power-on, when the C64's reset line cleared the chip.
    explicit Sid(const uint64_t &clock) : clock_(clock), updated_(clock) {}

    uint8_t read(uint16_t address);
    void write(uint16_t address, uint8_t value);

private:
    static constexpr int voices = 3;
    // The noise register after reset, as published for both chip types.
    static constexpr uint32_t noiseStart = 0x7FFFF8;
    // Hard sync and ring modulation: voice 1 follows voice 3, voice 2 voice 1, voice 3 voice 2.
    static int syncSource(int voice) { return (voice + voices - 1) % voices; }
    static int syncTarget(int voice) { return (voice + 1) % voices; }

    uint16_t frequency(int voice) const;
    uint16_t pulseWidth(int voice) const;
    uint8_t control(int voice) const;
    bool running(int voice) const;
    uint64_t cyclesUntilTopBitRises(int voice) const;

    void catchUp();
    void runOscillators(uint64_t cycles);
    void shiftNoise(uint64_t shifts);
    uint16_t voice3Output() const;
    uint16_t noiseOutput() const;

    const uint64_t &clock_;
    uint64_t updated_;
    std::array<uint8_t, registerMask + 1> written_{};
    std::array<uint32_t, voices> accumulators_{}; // 24-bit phase accumulators
    uint32_t noise_ = noiseStart;                 // voice 3's 23-bit noise register
    SidEnvelope envelope3_;
    uint8_t lastWritten_ = 0;
};

} // namespace kelpasim
