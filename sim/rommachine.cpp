#include "sim/rommachine.h"

#include "core/c64/basicerrors.h"
#include "core/c64/romentries.h"
#include "sim/formatted.h"
#include "sim/keyboard.h"
#include "sim/poweron.h"

#include <algorithm>

namespace kelpasim {

namespace {

// Documented work areas of the C64's KERNAL and BASIC that the run watches, beside the entry points
// GETIN (in the KERNAL's jump table) and NEWSTT (BASIC's statement loop, where the menu starts the program).
constexpr uint16_t errorVector = 0x0300;        // IERROR: BASIC's error routine, error number in X
constexpr uint16_t mainLoopVector = 0x0302;     // IMAIN: BASIC's direct-mode input loop
constexpr uint16_t keyCount = 0x00C6;           // NDX: keys in the keyboard buffer
constexpr uint16_t basicProgramStart = 0x002B;  // TXTTAB
constexpr uint16_t basicVariablesStart = 0x002D; // VARTAB
constexpr uint16_t basicMemoryTop = 0x0037;     // MEMSIZ
constexpr uint16_t currentLine = 0x0039;        // CURLIN: the line being run; $3A = $FF in direct mode
constexpr uint8_t breakFlag = 0x10;             // B in the flags that BRK pushes, clear in an interrupt's
// The longest message of BASIC's table (ILLEGAL DEVICE NUMBER has 21 characters), with room to spare for
// a BASIC of other words: a table entry that leads to no message ending with bit 7 set within it is none.
constexpr std::size_t longestErrorMessage = 40;
constexpr uint16_t cursorRow = 0x00D6;          // TBLX
constexpr uint16_t cursorColumn = 0x00D3;       // PNTR, 0-79 across a logical line of two rows
constexpr uint8_t jmpIndirect = 0x6C;           // JMP (vector)
// LINKPRG takes about 11 cycles for each byte of BASIC text and 50 for each line: the longest text, from
// $0801 to $9FFF, is relinked in well under a second of C64 time, interrupts included. A relink still
// running after a second has met a line that its one-byte index cannot leave, and never returns.
constexpr uint64_t longestRelinkCycles = palCyclesPerSecond;

// A key is held long enough for the KERNAL's scan in the 1/60 s interrupt to see it at least twice,
// then released as long, so that the next key is a new press.
constexpr uint64_t keyHoldCycles = 3 * Keyboard::frameCycles;
constexpr uint64_t keyGapCycles = 3 * Keyboard::frameCycles;

// CIA 2's port A bits 0-1 choose the VIC's 16 KB bank, inverted; $D018 bits 4-7 the 1 KB of it that
// holds the screen.
constexpr uint16_t vicMemoryPointers = 0xD018;

} // namespace

RomMachine::RomMachine(const std::vector<uint8_t> &romImage, const BootOptions &options, uint32_t seed)
    : random_(seed)
    , seed_(seed)
    , cartridge_(romImage, options.mode)
    , roms_(options.roms)
    , bus_(cartridge_, random_, cycles_)
    , cpu_(bus_)
    , cia1_(matrix_)
    , restoreKey_(options.restoreCycle)
    , cycleLimit_(options.cycleLimit)
    , runCycles_(options.runCycles)
    , watched_(options.watch)
    , jumpWatch_(options.programJump)
{
    result_.realRoms = true;
    bus_.attachRoms(roms_.get());
    bus_.attachChips(this);
    if (!roms_->complete()) {
        finish(BootEnd::Error, "the ROM images must be 8192 bytes (KERNAL, BASIC) and 4096 (character ROM)");
        return;
    }
    if (options.keys.empty())
        return;
    std::string error;
    const std::optional<KeyDecodeTables> tables = KeyDecodeTables::find(roms_->kernal, error);
    if (!tables) {
        finish(BootEnd::Error, error);
        return;
    }
    for (const KeyPress &press : options.keys) {
        const std::optional<MatrixKey> key = tables->keyFor(press.code);
        if (!key) {
            finish(BootEnd::Error, formatted("no key of the keyboard gives the code $%02X in this KERNAL's tables", press.code));
            return;
        }
        keys_.push_back({uint64_t(std::max(press.frame, 0)) * Keyboard::frameCycles, *key});
    }
}

bool RomMachine::read(uint16_t address, uint8_t &value)
{
    if (address >= Cia::start && address < Cia::end) {
        value = cia1_.read(address);
        return true;
    }
    return false;
}

bool RomMachine::write(uint16_t address, uint8_t value)
{
    if (address >= Cia::start && address < Cia::end) {
        cia1_.write(address, value);
        return true;
    }
    return false;
}

uint16_t RomMachine::ramWord(uint16_t address) const
{
    return uint16_t(bus_.ram()[address] | (bus_.ram()[uint16_t(address + 1)] << 8));
}

VicFrame RomMachine::frame() const
{
    return drawVicFrame({bus_.ram(), bus_.colourRam(), bus_.vic().registers(), bus_.cia2PortALines(), roms_->characters});
}

ScreenState RomMachine::capture() const
{
    const uint8_t port = bus_.cia2PortALines();
    const uint16_t screen = uint16_t((3 - (port & 3)) * 0x4000 + (bus_.ioLatch(vicMemoryPointers) >> 4) * 0x0400);
    ScreenState state;
    for (std::size_t i = 0; i < state.screenCodes.size(); ++i)
        state.screenCodes[i] = bus_.ram()[uint16_t(screen + i)];
    state.colourRam = bus_.colourRam();
    state.border = bus_.border();
    state.background = bus_.background();
    state.cursorRow = bus_.ram()[cursorRow];
    state.cursorColumn = bus_.ram()[cursorColumn] % ScreenState::columns;
    return state;
}

// BASIC's message for error `number` as this BASIC ROM holds it: the error routine ($A43A) takes the
// message's address from the table at $A328 by the number and prints its characters up to the one with
// bit 7 set. Empty where the table leads to no such text in the ROM.
std::string RomMachine::errorMessage(int number) const
{
    const std::vector<uint8_t> &basic = roms_->basic;
    if (number < 1)
        return {};
    const std::size_t entry = std::size_t(c64::BasicErrorMessages - C64Roms::basicStart) + 2 * std::size_t(number - 1);
    if (entry + 1 >= basic.size())
        return {};
    const uint16_t text = uint16_t(basic[entry] | (basic[entry + 1] << 8));
    if (text < C64Roms::basicStart)
        return {};
    std::string message;
    for (std::size_t at = text - C64Roms::basicStart; at < basic.size() && message.size() < longestErrorMessage; ++at) {
        const char character = char(basic[at] & 0x7F);
        if (character < ' ' || character > '_')
            return {};
        message += character;
        if (basic[at] & 0x80)
            return message;
    }
    return {};
}

// BASIC's error routine goes on through IERROR with X: an error's number, or bit 7 set for READY. alone
// (END, the end of the program, the warm start). The error's line is CURLIN's.
void RomMachine::atErrorRoutine()
{
    ProgramRun &run = result_.afterStart;
    const int number = cpu_.x();
    if (number & c64::BasicNoError) {
        run.basicError = 0;
        run.errorLine.reset();
        run.message.clear();
        return;
    }
    run.basicError = number;
    if (bus_.ram()[currentLine + 1] == c64::DirectModeLineHigh)
        run.errorLine.reset();
    else
        run.errorLine = ramWord(currentLine);
    run.message = c64::basicErrorLine(number, errorMessage(number), run.errorLine);
}

// The KERNAL's BRK handler ($FE66) starts BASIC warm: the program that ran into a BRK has crashed. An NMI
// (RUN/STOP and RESTORE) comes here too, with B clear in the flags it pushed.
bool RomMachine::atBreak(uint16_t pc, uint16_t &brkAddress)
{
    if (pc != c64::KernalBrkHandler || bus_.areaAt(pc) != C64Bus::Area::Kernal)
        return false;
    // Stack: Y, X, A from the IRQ entry ($FF48), then P and the address two bytes past the BRK.
    const uint8_t s = cpu_.s();
    const auto stacked = [this, s](int depth) { return bus_.ram()[0x0100 | uint8_t(s + depth)]; };
    if (!(stacked(4) & breakFlag))
        return false;
    brkAddress = uint16_t((stacked(5) | (stacked(6) << 8)) - 2);
    return true;
}

// The bad lines that the beam meets hold the CPU up: the clock and CIA 1's timers run on through them.
void RomMachine::advance(int cycles)
{
    cycles += bus_.vic().advance(cycles);
    cycles_ += unsigned(cycles);
    cia1_.advance(cycles);
    cpu_.setIrqLine(bus_.vic().irq() || cia1_.irq());
    if (restoreKey_.pressedBy(cycles_))
        cpu_.nmi();
    updateKeys();
}

void RomMachine::updateKeys()
{
    if (cycles_ < keyChangeCycle_)
        return;
    if (keyDown_) {
        matrix_.releaseAll();
        keyDown_ = false;
        keyChangeCycle_ = cycles_ + keyGapCycles;
        return;
    }
    if (nextKey_ == keys_.size() || cycles_ < keys_[nextKey_].cycle)
        return;
    const MatrixKey &key = keys_[nextKey_++].key;
    matrix_.press(key.position);
    if (key.modifier)
        matrix_.press(*key.modifier);
    keyDown_ = true;
    keyChangeCycle_ = cycles_ + keyHoldCycles;
    if (result_.firstKeyCycle == 0)
        result_.firstKeyCycle = cycles_;
}

bool RomMachine::scriptDone() const
{
    return nextKey_ == keys_.size() && !keyDown_ && cycles_ >= keyChangeCycle_;
}

void RomMachine::atGetin()
{
    lastGetin_ = cycles_;
    if (!result_.menuShown) {
        result_.menuShown = true;
        result_.menuScreen = capture();
        result_.menuFrame = frame();
        result_.menuCycle = cycles_;
    }
    if (started_)
        return;
    if (keyWait_.waitingForUser(scriptDone() && bus_.ram()[keyCount] == 0, cycles_))
        finish(BootEnd::WaitingForKey, "waiting for a key");
}

void RomMachine::atProgramStart()
{
    started_ = true;
    result_.end = BootEnd::ProgramStarted;
    result_.message = "program started";
    result_.startCycles = cycles_;
    result_.interruptsEnabledAtStart = !cpu_.flag(Cpu6502::InterruptDisable);
    result_.startScreen = capture();
    result_.startRam.assign(bus_.ram().begin(), bus_.ram().end());
    result_.bankShownAtStart = bus_.cartridgeBankShown();
    result_.afterStart.outcome = AfterStart::Running;
}

// The statement loop again: the first line's SYS has handed a BASIC program (or the rest of its own
// line) to BASIC, as a BASIC start does.
void RomMachine::atSecondStatement()
{
    BasicProgramStart start;
    start.cycles = cycles_;
    start.interruptsEnabled = !cpu_.flag(Cpu6502::InterruptDisable);
    start.programStart = ramWord(basicProgramStart);
    start.variablesStart = ramWord(basicVariablesStart);
    start.memoryTop = ramWord(basicMemoryTop);
    start.ram.assign(bus_.ram().begin(), bus_.ram().end());
    start.bankShown = bus_.cartridgeBankShown();
    start.screen = capture();
    result_.basicProgram = std::move(start);
}

void RomMachine::atProgramJump()
{
    result_.programJump = programJumpTo(cpu_.pc(), cycles_, bus_.ram(), bus_.cartridgeBankShown());
}

// BASIC goes into its error routine and into its direct-mode loop only through their vectors, with
// JMP ($0300) and JMP ($0302). The address a vector holds proves nothing: a program that owns the
// machine may keep its own bytes there and run at the address they form.
bool RomMachine::jumpsThrough(uint16_t pc, uint16_t vector)
{
    const uint8_t instruction[3] = {jmpIndirect, uint8_t(vector), uint8_t(vector >> 8)};
    for (uint16_t i = 0; i < 3; ++i) {
        const uint16_t address = uint16_t(pc + i);
        // A read of the I/O area may change a chip (CIA 1's interrupt flags): no BASIC code runs there.
        if (bus_.areaAt(address) == C64Bus::Area::Io || bus_.read(address) != instruction[i])
            return false;
    }
    return true;
}

void RomMachine::afterStart(uint16_t pc)
{
    if (jumpsThrough(pc, errorVector))
        atErrorRoutine();
    uint16_t brk = 0;
    if (jumpsThrough(pc, mainLoopVector))
        finishRun(result_.afterStart.basicError ? AfterStart::BasicError : AfterStart::Ended, pc);
    else if (atBreak(pc, brk))
        finishRun(AfterStart::Crashed, brk, formatted("BRK at $%04X", brk));
}

// BASIC's relink (LINKPRG) runs after a start only when a BASIC start, or the program itself, calls it.
// It is left by its RTS, which takes the stack above where it was on entry; an interrupt inside it
// pushes first and pulls as much again with its RTI.
void RomMachine::watchRelink()
{
    if (relinkEntry_) {
        if (cpu_.s() > relinkStack_)
            relinkEntry_.reset();
        return;
    }
    if (cpu_.pc() == c64::BasicLinkprg && bus_.areaAt(c64::BasicLinkprg) == C64Bus::Area::Basic) {
        relinkEntry_ = cycles_;
        relinkStack_ = cpu_.s();
    }
}

// The run ended with the CPU still inside LINKPRG: the program it was to relink never reached RUN.
std::string RomMachine::relinkNotReturned() const
{
    const double seconds = double(cycles_ - *relinkEntry_) / double(palCyclesPerSecond);
    std::string message = formatted("LINKPRG at $%04X had not returned when the run ended, %.2f s after it began: "
                                    "the program never reached RUN",
                                    c64::BasicLinkprg, seconds);
    if (cycles_ - *relinkEntry_ > longestRelinkCycles)
        message += "; no relink takes that long: it loops for ever";
    return message;
}

void RomMachine::finish(BootEnd end, std::string message, uint16_t address)
{
    if (finished_)
        return;
    finished_ = true;
    result_.end = end;
    result_.message = std::move(message);
    result_.errorAddress = address;
}

void RomMachine::finishRun(AfterStart outcome, uint16_t address, std::optional<std::string> message)
{
    finished_ = true;
    result_.afterStart.outcome = outcome;
    result_.afterStart.address = address;
    if (message)
        result_.afterStart.message = std::move(*message);
}

std::optional<LiveStop> RomMachine::cpuStop() const
{
    if (!cpu_.halted())
        return std::nullopt;
    return LiveStop{AfterStart::Crashed, cpu_.errorAddress(), cpu_.error()};
}

std::optional<LiveStop> RomMachine::runLive(uint64_t untilCycle)
{
    while (cycles_ < untilCycle && !cpu_.halted()) {
        if (liveKeys_.pending() && liveKeys_.update(cycles_)) {
            matrix_.releaseAll();
            for (const MatrixKey &key : liveKeys_.down()) {
                matrix_.press(key.position);
                if (key.modifier)
                    matrix_.press(*key.modifier);
            }
        }
        const int cycles = cpu_.step();
        if (cpu_.halted())
            break;
        advance(cycles);
    }
    return cpuStop();
}

BootResult RomMachine::run()
{
    powerOn(cpu_, random_);
    if (!finished_)
        advance(7);

    while (!finished_) {
        if (watched_.stopAt(cycles_))
            break;
        const uint16_t pc = cpu_.pc();
        if (started_) {
            if (cycles_ - result_.startCycles >= runCycles_)
                break;
            afterStart(pc);
            if (finished_)
                break;
        } else if (cycles_ >= cycleLimit_) {
            finish(BootEnd::CycleLimit, formatted("cycle limit reached at $%04X", pc), pc);
            break;
        }
        if (pc == c64::KernalGetin && bus_.areaAt(pc) == C64Bus::Area::Kernal) {
            atGetin();
            if (finished_)
                break;
        }
        if (pc == c64::BasicNewstt && bus_.areaAt(pc) == C64Bus::Area::Basic) {
            if (!started_)
                atProgramStart();
            else if (!result_.basicProgram)
                atSecondStatement();
        }
        jumpWatch_.before(started_, pc, cpu_.s());
        const int cycles = cpu_.step();
        if (cpu_.halted()) {
            if (started_)
                finishRun(AfterStart::Crashed, cpu_.errorAddress(), cpu_.error());
            else
                finish(BootEnd::Error, cpu_.error(), cpu_.errorAddress());
            break;
        }
        // The boot's clock stops at the limit, inside the instruction in which it falls.
        if (!started_ && cycles_ + unsigned(cycles) > cycleLimit_) {
            advance(int(cycleLimit_ - cycles_));
            cycles_ = std::min(cycles_, cycleLimit_); // a bad line met on the way ends with the boot
            finish(BootEnd::CycleLimit, formatted("cycle limit reached at $%04X", pc), pc);
            break;
        }
        advance(cycles);
        if (started_)
            watchRelink();
        if (jumpWatch_.ranNow(cpu_.s()))
            atProgramJump();
    }

    if (started_) {
        if (relinkEntry_ && result_.afterStart.outcome == AfterStart::Running)
            result_.relinkFailure = relinkNotReturned();
        ProgramRun &run = result_.afterStart;
        if (run.outcome == AfterStart::Running) {
            run.address = cpu_.pc();
            run.basicError = 0; // an error that the program's own IERROR took, and went on from
            run.errorLine.reset();
            run.message.clear();
        }
        result_.afterStart.cycles = cycles_ - result_.startCycles;
        result_.afterStart.area = C64Bus::areaName(bus_.areaAt(result_.afterStart.address));
        result_.afterStart.askingForKey = lastGetin_ && cycles_ - *lastGetin_ < Keyboard::frameCycles;
    }
    result_.cycles = cycles_;
    result_.ram.assign(bus_.ram().begin(), bus_.ram().end());
    result_.finalScreen = capture();
    result_.finalFrame = frame();
    if (started_) {
        result_.afterStart.screen = result_.finalScreen;
        result_.afterStart.frame = result_.finalFrame;
    }
    result_.cartridgeWrites = cartridge_.writes();
    result_.cartridgeWriteCount = cartridge_.writeCount();
    result_.seed = seed_;
    watched_.end(cycles_);
    watched_.markIfStopped(result_);
    return std::move(result_);
}

} // namespace kelpasim
