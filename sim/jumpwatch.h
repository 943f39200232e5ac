#pragma once

#include "sim/boot.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kelpasim {

// Looks out for the instruction of BootOptions::programJump, step by step after the program's start. A
// step at its address may be an interrupt's entry instead, the instruction then running after the
// handler's RTI: the entry pushes the return address and the flags, a jump leaves the stack alone.
class JumpWatch
{
public:
    explicit JumpWatch(std::optional<uint16_t> address) : address_(address) {}

    // Before a step at `pc` with the stack pointer at `stack`.
    void before(bool started, uint16_t pc, uint8_t stack)
    {
        armed_ = started && !ran_ && address_ && pc == *address_;
        stack_ = stack;
    }

    // After the step: whether it ran the watched instruction, the first time it did.
    bool ranNow(uint8_t stack)
    {
        const bool ran = armed_ && stack == stack_;
        armed_ = false;
        ran_ = ran_ || ran;
        return ran;
    }

private:
    std::optional<uint16_t> address_;
    bool armed_ = false;
    bool ran_ = false;
    uint8_t stack_ = 0;
};

// What the program finds once the jump has taken the CPU to `target`.
inline ProgramJump programJumpTo(uint16_t target, uint64_t cycles, const std::array<uint8_t, 65536> &ram,
                                 std::optional<std::size_t> bankShown)
{
    return ProgramJump{ cycles, target, std::vector<uint8_t>(ram.begin(), ram.end()), bankShown };
}

} // namespace kelpasim
