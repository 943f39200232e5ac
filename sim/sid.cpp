#include "sim/sid.h"

#include <algorithm>
#include <limits>

namespace kelpasim {

namespace {

// Each voice has seven registers: frequency low/high, pulse width low/high (12 bits), control, attack
// and decay, sustain and release. Voice 1 starts at $D400, voice 2 at $D407, voice 3 at $D40E.
constexpr int voiceRegisters = 7;
constexpr int frequencyLow = 0, frequencyHigh = 1, pulseWidthLow = 2, pulseWidthHigh = 3, controlRegister = 4,
              attackDecay = 5, sustainRelease = 6;
constexpr int voice3 = 2;
constexpr uint16_t voiceRegistersEnd = 3 * voiceRegisters; // $D415-$D418: filter and volume, sound only

// The control register's bits.
constexpr uint8_t syncBit = 0x02, ringBit = 0x04, testBit = 0x08;
constexpr uint8_t triangleBit = 0x10, sawtoothBit = 0x20, pulseBit = 0x40, noiseBit = 0x80;

constexpr uint32_t accumulatorMask = 0xFFFFFF;
constexpr uint32_t accumulatorTopBit = 0x800000;
constexpr uint16_t waveformMask = 0xFFF; // the waveform generators give 12 bits; OSC3 reads the upper 8

// The noise register shifts when accumulator bit 19 rises: once every 2^20 of phase.
constexpr int noiseClockBit = 19;
constexpr uint32_t noiseRegisterMask = 0x7FFFFF;
// Its feedback, bit 22 XOR bit 17, is a maximal-length shift register: the noise repeats after 2^23 - 1 shifts.
constexpr int noiseTapHigh = 22, noiseTapLow = 17;
constexpr uint64_t noisePeriod = (1u << 23) - 1;
// A batch of shifts whose feedback bits all come from bits already in the register.
constexpr unsigned noiseShiftsAtOnce = noiseTapLow + 1;
// The bits of the noise register that the waveform output takes, for OSC3 bits 7 down to 0.
constexpr std::array<int, 8> noiseOutputBits = {20, 18, 14, 11, 9, 5, 2, 0};

constexpr uint64_t never = std::numeric_limits<uint64_t>::max();

} // namespace

uint16_t Sid::frequency(int voice) const
{
    const int base = voice * voiceRegisters;
    return uint16_t(written_[base + frequencyLow] | (written_[base + frequencyHigh] << 8));
}

uint16_t Sid::pulseWidth(int voice) const
{
    const int base = voice * voiceRegisters;
    return uint16_t((written_[base + pulseWidthLow] | (written_[base + pulseWidthHigh] << 8)) & waveformMask);
}

uint8_t Sid::control(int voice) const { return written_[voice * voiceRegisters + controlRegister]; }

// The test bit holds the accumulator at 0.
bool Sid::running(int voice) const { return frequency(voice) != 0 && !(control(voice) & testBit); }

uint64_t Sid::cyclesUntilTopBitRises(int voice) const
{
    if (!running(voice))
        return never;
    const uint32_t phase = accumulators_[voice];
    const uint64_t rise = phase < accumulatorTopBit ? accumulatorTopBit : accumulatorMask + 1 + accumulatorTopBit;
    const uint64_t step = frequency(voice);
    return (rise - phase + step - 1) / step;
}

uint8_t Sid::read(uint16_t address)
{
    switch (address & registerMask) {
    case paddleX:
    case paddleY: return noPaddle;
    case oscillator3: catchUp(); return uint8_t(voice3Output() >> 4);
    case envelope3: catchUp(); return envelope3_.level();
    default: return lastWritten_;
    }
}

void Sid::write(uint16_t address, uint8_t value)
{
    catchUp();
    const uint16_t reg = address & registerMask;
    written_[reg] = value;
    lastWritten_ = value;
    if (reg >= voiceRegistersEnd)
        return;
    const int voice = reg / voiceRegisters;
    switch (reg % voiceRegisters) {
    case controlRegister:
        if (value & testBit)
            accumulators_[voice] = 0;
        if (voice == voice3)
            envelope3_.setControl(value);
        break;
    case attackDecay:
        if (voice == voice3)
            envelope3_.setAttackDecay(value);
        break;
    case sustainRelease:
        if (voice == voice3)
            envelope3_.setSustainRelease(value);
        break;
    default: break;
    }
}

void Sid::catchUp()
{
    if (clock_ <= updated_)
        return;
    const uint64_t cycles = clock_ - updated_;
    updated_ = clock_;
    runOscillators(cycles);
    envelope3_.advance(cycles);
}

// Each voice adds its frequency to its accumulator once a cycle. A voice with its sync bit set is reset
// to 0 in the cycle in which its source's top bit rises; the stretches are cut there.
void Sid::runOscillators(uint64_t cycles)
{
    while (cycles > 0) {
        std::array<uint64_t, voices> untilRise;
        uint64_t stretch = cycles;
        for (int voice = 0; voice < voices; ++voice) {
            untilRise[voice] = never;
            if (control(syncTarget(voice)) & syncBit) {
                untilRise[voice] = cyclesUntilTopBitRises(voice);
                stretch = std::min(stretch, untilRise[voice]);
            }
        }
        for (int voice = 0; voice < voices; ++voice) {
            if (!running(voice))
                continue;
            const uint64_t before = accumulators_[voice];
            const uint64_t after = before + stretch * frequency(voice);
            accumulators_[voice] = uint32_t(after & accumulatorMask);
            if (voice == voice3) {
                // Bit 19 rises each time the phase, counted on past the wrap, passes 2^19 modulo 2^20.
                constexpr uint64_t half = 1ull << noiseClockBit;
                shiftNoise(((after + half) >> (noiseClockBit + 1)) - ((before + half) >> (noiseClockBit + 1)));
            }
        }
        cycles -= stretch;
        for (int voice = 0; voice < voices; ++voice) {
            if (untilRise[voice] == stretch)
                accumulators_[syncTarget(voice)] = 0;
        }
    }
}

// Each shift moves the register up one bit and feeds bit 22 XOR bit 17 into bit 0.
void Sid::shiftNoise(uint64_t shifts)
{
    shifts %= noisePeriod;
    while (shifts > 0) {
        const unsigned count = unsigned(std::min<uint64_t>(shifts, noiseShiftsAtOnce));
        const uint32_t fed = ((noise_ >> (noiseTapHigh + 1 - count)) ^ (noise_ >> (noiseTapLow + 1 - count))) & ((1u << count) - 1);
        noise_ = ((noise_ << count) | fed) & noiseRegisterMask;
        shifts -= count;
    }
}

uint16_t Sid::noiseOutput() const
{
    uint16_t output = 0;
    for (int bit : noiseOutputBits)
        output = uint16_t((output << 1) | ((noise_ >> bit) & 1));
    return uint16_t(output << 4);
}

uint16_t Sid::voice3Output() const
{
    const uint8_t waveforms = control(voice3);
    const uint32_t phase = accumulators_[voice3];
    uint16_t output = waveformMask;
    if (waveforms & triangleBit) {
        // The triangle is the accumulator folded at its top bit; ring modulation folds it at the top bit
        // XOR voice 2's.
        bool fold = phase & accumulatorTopBit;
        if (waveforms & ringBit)
            fold ^= (accumulators_[syncSource(voice3)] & accumulatorTopBit) != 0;
        output &= uint16_t(((fold ? ~phase : phase) >> 11) & waveformMask);
    }
    if (waveforms & sawtoothBit)
        output &= uint16_t(phase >> 12);
    if (waveforms & pulseBit) {
        // With the test bit the pulse is held high.
        const bool high = (waveforms & testBit) || (phase >> 12) >= pulseWidth(voice3);
        output &= high ? waveformMask : 0;
    }
    if (waveforms & noiseBit)
        output &= noiseOutput();
    return (waveforms & (triangleBit | sawtoothBit | pulseBit | noiseBit)) ? output : 0;
}

} // namespace kelpasim
