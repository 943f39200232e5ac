#pragma once

#include "sim/cpu6502.h"
#include "sim/random.h"

namespace kelpasim {

// Switching on: power-on leaves the registers undefined; the reset sequence only sets I and loads
// the reset vector (7 cycles, which the caller counts).
inline void powerOn(Cpu6502 &cpu, Random &random)
{
    cpu.setA(random.byte());
    cpu.setX(random.byte());
    cpu.setY(random.byte());
    cpu.setS(random.byte());
    cpu.setP(random.byte());
    cpu.reset();
}

} // namespace kelpasim
