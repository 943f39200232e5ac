#include "sim/machine.h"

#include "sim/formatted.h"
#include "sim/poweron.h"
#include "sim/standins.h"

namespace kelpasim {

namespace {

const char *romName(C64Bus::Area area)
{
    switch (area) {
    case C64Bus::Area::Basic: return "BASIC";
    case C64Bus::Area::Kernal: return "KERNAL";
    default: return "character";
    }
}

bool isRom(C64Bus::Area area)
{
    return area == C64Bus::Area::Basic || area == C64Bus::Area::Kernal || area == C64Bus::Area::CharacterRom;
}

} // namespace

Machine::Machine(const std::vector<uint8_t> &romImage, const BootOptions &options, uint32_t seed)
    : random_(seed)
    , seed_(seed)
    , cartridge_(romImage, options.mode)
    , bus_(cartridge_, random_, cycles_)
    , cpu_(bus_)
    , screenMemory_(bus_)
    , screen_(screenMemory_)
    , keyboard_(options.keys)
    , restoreKey_(options.restoreCycle)
    , characterRom_(options.characterRom)
    , cycleLimit_(options.cycleLimit)
    , runCycles_(options.runCycles)
    , sysRunCycles_(options.sysRunCycles)
    , watched_(options.watch)
    , jumpWatch_(options.programJump)
{
}

uint16_t Machine::ramWord(uint16_t address) const
{
    return uint16_t(bus_.ram()[address] | (bus_.ram()[uint16_t(address + 1)] << 8));
}

void Machine::setRamWord(uint16_t address, uint16_t value)
{
    bus_.ram()[address] = uint8_t(value);
    bus_.ram()[uint16_t(address + 1)] = uint8_t(value >> 8);
}

void Machine::scramble(unsigned undefined)
{
    if (undefined & A)
        cpu_.setA(random_.byte());
    if (undefined & X)
        cpu_.setX(random_.byte());
    if (undefined & Y)
        cpu_.setY(random_.byte());
    if (undefined & Flags) {
        constexpr uint8_t scrambled = Cpu6502::Negative | Cpu6502::Overflow | Cpu6502::Zero | Cpu6502::Carry;
        cpu_.setP(uint8_t((cpu_.p() & ~scrambled) | (random_.byte() & scrambled)));
    }
}

void Machine::startTimer()
{
    timerRunning_ = true;
    nextTimerInterrupt_ = cycles_ + Keyboard::frameCycles;
}

void Machine::noteMenuShown()
{
    if (!result_.menuShown) {
        result_.menuShown = true;
        result_.menuScreen = screenShown();
        result_.menuFrame = frame();
    }
}

void Machine::noteGetin(uint8_t key)
{
    if (running_) {
        lastGetin_ = cycles_;
        return;
    }
    if (keyWait_.waitingForUser(key == 0 && keyboard_.scriptUsedUp(), cycles_))
        finish(BootEnd::WaitingForKey, "waiting for a key");
}

void Machine::finish(BootEnd end, std::string message, uint16_t address)
{
    if (finished_)
        return;
    if (running_) {
        if (end != BootEnd::WaitingForKey)
            endRun(AfterStart::NotRun, address, std::move(message));
        return;
    }
    finished_ = true;
    result_.end = end;
    result_.message = std::move(message);
    result_.errorAddress = address;
    if (end == BootEnd::ProgramStarted) {
        result_.startCycles = cycles_;
        result_.interruptsEnabledAtStart = !cpu_.flag(Cpu6502::InterruptDisable);
        result_.bankShownAtStart = bus_.cartridgeBankShown();
    }
}

void Machine::crash(std::string message, uint16_t address)
{
    if (running_)
        endRun(AfterStart::Crashed, address, std::move(message));
    else
        finish(BootEnd::Error, std::move(message), address);
}

void Machine::noteProgramStarted(bool firstLineSys)
{
    finish(BootEnd::ProgramStarted, "program started");
    captureEnd(); // the program as the menu started it: the result whatever it does then
    finished_ = false;
    running_ = true;
    result_.afterStart.outcome = AfterStart::Running;
    runEnd_ = cycles_ + runCycles_;
    runningSys_ = firstLineSys;
    sysRunEnd_ = cycles_ + sysRunCycles_;
}

void Machine::noteBasicProgramStarted(BasicProgramStart start)
{
    start.cycles = cycles_;
    start.interruptsEnabled = !cpu_.flag(Cpu6502::InterruptDisable);
    start.ram.assign(bus_.ram().begin(), bus_.ram().end());
    start.bankShown = bus_.cartridgeBankShown();
    start.screen = screenShown();
    result_.finalScreen = start.screen;
    result_.finalFrame = frame();
    result_.basicProgram = std::move(start);
    result_.message = "BASIC program started";
    result_.cartridgeWrites = cartridge_.writes();
    runningSys_ = false;
}

void Machine::endRun(AfterStart outcome, uint16_t address, std::string message)
{
    finished_ = true;
    result_.afterStart.outcome = outcome;
    result_.afterStart.address = address;
    result_.afterStart.message = std::move(message);
}

// The clock never runs past the cycle limit: the instruction, interrupt entry or ROM routine in which the
// limit falls is the boot's last step, and the boot ends at the limit, where the C64 is still inside that
// step (its effects are done here at once, as a stand-in does all its routine's work in one go). A started
// program's run has a time of its own. The bad lines that the beam meets on the way hold the CPU up for
// their cycles as well.
void Machine::advance(uint64_t cycles)
{
    cycles += unsigned(bus_.vic().advance(int(cycles)));
    if (running_ || cycles_ + cycles <= cycleLimit_) {
        cycles_ += cycles;
        return;
    }
    cycles_ = cycleLimit_;
    finish(BootEnd::CycleLimit, formatted("cycle limit reached at $%04X", stepAddress_), stepAddress_);
}

void Machine::noteRelinkFailure(const std::string &reason)
{
    if (runningSys_ && result_.relinkFailure.empty())
        result_.relinkFailure = reason;
}

VicFrame Machine::frame() const
{
    return drawVicFrame({bus_.ram(), bus_.colourRam(), bus_.vic().registers(), bus_.cia2PortALines(), characterRom_});
}

ScreenState Machine::screenShown() const
{
    ScreenState state = screenMemory_.capture();
    state.cursorRow = screen_.cursorRow();
    state.cursorColumn = screen_.cursorColumn();
    return state;
}

void Machine::captureEnd()
{
    result_.cycles = cycles_;
    result_.firstKeyCycle = keyboard_.firstKeyCycle();
    result_.ram.assign(bus_.ram().begin(), bus_.ram().end());
    result_.finalScreen = screenShown();
    result_.finalFrame = frame();
    result_.cartridgeWrites = cartridge_.writes();
    result_.cartridgeWriteCount = cartridge_.writeCount();
    result_.seed = seed_;
}

void Machine::noteProgramJump()
{
    result_.programJump = programJumpTo(cpu_.pc(), cycles_, bus_.ram(), bus_.cartridgeBankShown());
}

// The run's end: still running when its time was up, or where it ended.
void Machine::finishRun()
{
    ProgramRun &run = result_.afterStart;
    if (run.outcome == AfterStart::Running)
        run.address = cpu_.pc();
    run.cycles = cycles_ - result_.startCycles;
    run.area = C64Bus::areaName(bus_.areaAt(run.address));
    run.askingForKey = lastGetin_ && cycles_ - *lastGetin_ < Keyboard::frameCycles;
    run.screen = screenShown();
    run.frame = frame();
    result_.cycles = cycles_; // all that ran, the program's own run included
}

// The interrupts that are due, then one instruction or one stand-in's ROM routine. False once the CPU
// has stopped.
bool Machine::step()
{
    if (timerRunning_ && cycles_ >= nextTimerInterrupt_) {
        cpu_.irq();
        while (nextTimerInterrupt_ <= cycles_)
            nextTimerInterrupt_ += Keyboard::frameCycles;
    }
    if (restoreKey_.pressedBy(cycles_))
        cpu_.nmi();
    const uint16_t pc = cpu_.pc();
    stepAddress_ = pc;
    if (pc >= 0xA000 && isRom(bus_.areaAt(pc))) {
        if (!runStandIn(*this, pc))
            finish(BootEnd::Error, formatted("execution of %s ROM at $%04X", romName(bus_.areaAt(pc)), pc), pc);
        return true;
    }
    jumpWatch_.before(running_, pc, cpu_.s());
    const int cycles = cpu_.step();
    if (cpu_.halted()) {
        crash(cpu_.error(), cpu_.errorAddress());
        return false;
    }
    advance(unsigned(cycles));
    if (jumpWatch_.ranNow(cpu_.s()))
        noteProgramJump();
    return true;
}

// After the boot's result is taken the program's run goes on, with no time of its own, until what the
// stand-ins do not follow ends it as it would have ended the run.
std::optional<LiveStop> Machine::runLive(uint64_t untilCycle)
{
    while (!finished_ && cycles_ < untilCycle) {
        if (!step())
            break;
    }
    if (!finished_)
        return std::nullopt;
    const ProgramRun &run = result_.afterStart;
    return LiveStop{run.outcome, run.address, run.message};
}

void Machine::pressRestore()
{
    restoreKey_.pressAt(cycles_);
}

BootResult Machine::run()
{
    powerOn(cpu_, random_);
    stepAddress_ = cpu_.pc();
    advance(7);

    while (!finished_) {
        if (watched_.stopAt(cycles_))
            break;
        if (running_) {
            if (cycles_ >= runEnd_ || (runningSys_ && cycles_ >= sysRunEnd_))
                break;
        } else if (cycles_ >= cycleLimit_) {
            finish(BootEnd::CycleLimit, formatted("cycle limit reached at $%04X", cpu_.pc()), cpu_.pc());
            break;
        }
        if (!step())
            break;
    }

    watched_.end(cycles_);
    if (running_)
        finishRun();
    else
        captureEnd();
    watched_.markIfStopped(result_);
    return std::move(result_);
}

} // namespace kelpasim
