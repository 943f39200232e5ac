#include "sim/standins.h"

#include "sim/machine.h"

#include "core/c64/basicerrors.h"
#include "core/c64/palette.h"
#include "core/c64/romentries.h"
#include "sim/formatted.h"

#include <array>
#include <optional>
#include <string>

// The KERNAL and BASIC entry points that a cartridge boot calls, with the effects their documentation
// promises and a cartridge boot depends on. Whatever a routine does not promise to keep gets a fresh
// pseudo-random value on each call, so code that trusts an undocumented register fails here as it
// could on some C64. Each returns as RTS does (the interrupt path as RTI does) and costs those cycles.

namespace kelpasim {

namespace {

// KERNAL and BASIC work areas in RAM.
constexpr uint16_t memoryBottom = 0x0281;    // MEMSTR: lowest RAM for BASIC
constexpr uint16_t memoryTop = 0x0283;       // MEMSIZ: first byte above BASIC's RAM
constexpr uint16_t screenPage = 0x0288;      // HIBASE: page the screen editor prints to
constexpr uint16_t irqVectorRam = 0x0314;    // CINV
constexpr uint16_t brkVectorRam = 0x0316;    // CBINV
constexpr uint16_t nmiVectorRam = 0x0318;    // NMINV
constexpr uint16_t chroutVectorRam = 0x0326; // IBSOUT
constexpr uint16_t getinVectorRam = 0x032A;  // IGETIN
constexpr uint16_t sidVolume = 0xD418;       // the SID's filter mode and volume
constexpr uint16_t jiffyClock = 0x00A0;      // three bytes, most significant first
constexpr uint16_t basicStart = 0x002B;      // TXTTAB
constexpr uint16_t variablesStart = 0x002D;  // VARTAB
constexpr uint16_t arraysStart = 0x002F;     // ARYTAB
constexpr uint16_t arraysEnd = 0x0031;       // STREND
constexpr uint16_t stringsBottom = 0x0033;   // FRETOP
constexpr uint16_t basicTop = 0x0037;        // MEMSIZ
constexpr uint16_t textPointer = 0x007A;     // TXTPTR, CHRGET's pointer
constexpr uint16_t dataPointer = 0x0041;     // DATPTR, where READ takes the next DATA item
constexpr uint16_t sysRegisters = 0x030C;    // SAREG, SXREG, SYREG, SPREG: what SYS loads into A, X, Y, P
constexpr uint16_t currentLine = 0x0039;     // CURLIN: the line being run; $3A = $FF in direct mode

constexpr uint16_t signatureAddress = 0x8004;
constexpr std::array<uint8_t, 5> cartridgeSignature = {0xC3, 0xC2, 0xCD, 0x38, 0x30}; // CBM80
constexpr uint16_t coldStartVector = 0x8000;
constexpr uint16_t warmStartVector = 0x8002;

constexpr uint16_t programStart = 0x0801;
constexpr uint8_t expectedScreenPage = ScreenStart >> 8;
// The KERNAL's table of the VIC-II's registers $D000-$D02E ($ECB9), which CINT writes: sprites off at 0,
// the display on with 25 rows and 40 columns, YSCROLL 3, XSCROLL 0, the compare line 311, screen at $0400
// and characters at $1000 (the upper-case set), a light blue border on blue, the latch acknowledged.
constexpr std::array<uint8_t, 47> kernalVicTable = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x9B, 0x37, 0x00, 0x00, 0x00, 0x08, 0x00, 0x14, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x0E, 0x06, 0x01, 0x02, 0x03, 0x04, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x4C,
};
constexpr int returnCycles = 6;
constexpr uint8_t quote = 0x22;
constexpr int longestString = 255;
// The statements that the stand-ins' BASIC runs after the start, by their tokens.
constexpr uint8_t endToken = 0x80;
constexpr uint8_t gotoToken = 0x89;
constexpr uint8_t remToken = 0x8F;
constexpr uint8_t sysToken = 0x9E;
constexpr uint8_t space = 0x20;
constexpr uint8_t colon = ':';
constexpr uint8_t carriageReturn = 0x0D;
// CLR leaves the stack pointer here, as RUN finds it.
constexpr uint8_t basicStackTop = 0xFA;
// What the ROM takes for work the stand-ins do in one step, counted from the ROM's own loops: SYS with a
// number of up to five digits (its turn of the statement loop, CHRGET and the floating-point digit
// loop, then the conversion to an address), and LINKPRG's scan, which reads every byte of a line (INY,
// LDA (zp),Y, BNE) and then writes its link.
constexpr int sysStatementCycles = 2000;
constexpr int linkCyclesPerByte = 10;
constexpr int linkCyclesPerLine = 50;
// One turn of the statement loop (NEWSTT: the STOP key's test, the next line or statement, CHRGET and the
// statement's dispatch), LINGET's work for each digit of a line number, and FNDLIN's for each line it
// passes on its way through the program's links.
constexpr int statementCycles = 150;
constexpr int lineNumberDigitCycles = 60;
constexpr int findLineCyclesPerLine = 30;
// LINGET stops with a syntax error at another digit once the number has reached 6400: no line above 63999.
constexpr uint32_t lineNumberDigitLimit = 6400;
// LINKPRG finds a line's end through LDA (zp),Y with Y counting up from 5: the 0 byte must lie at most
// 254 bytes behind the line's start, so that Y + 1 is the next line's offset.
constexpr uint16_t longestLinkedLine = 255;

void returnAsRts(Machine &m)
{
    m.cpu().returnFromSubroutine();
    m.addCycles(returnCycles);
}

uint16_t readBusWord(Machine &m, uint16_t address)
{
    const uint8_t low = m.bus().read(address);
    return uint16_t(low | (m.bus().read(uint16_t(address + 1)) << 8));
}

// $FD02: whether CBM80 lies at $8004 as the CPU sees it now (a cartridge bank, or RAM when none shows).
bool cartridgeSignatureShows(Machine &m)
{
    for (std::size_t i = 0; i < cartridgeSignature.size(); ++i) {
        if (m.bus().read(uint16_t(signatureAddress + i)) != cartridgeSignature[i])
            return false;
    }
    return true;
}

// The reset routine: a cartridge with the CBM80 signature at $8004 gets control through its
// cold-start vector, with interrupts off, decimal mode off and the stack pointer at $FF.
void reset(Machine &m)
{
    auto &cpu = m.cpu();
    cpu.setS(0xFF);
    cpu.setFlag(Cpu6502::InterruptDisable, true);
    cpu.setFlag(Cpu6502::Decimal, false);
    m.scramble(Machine::AllRegisters);
    if (!cartridgeSignatureShows(m)) {
        m.finish(BootEnd::Error, "no cartridge signature", signatureAddress);
        return;
    }
    cpu.setPc(readBusWord(m, coldStartVector));
    m.addCycles(returnCycles);
}

// IOINIT: sets up the CIAs, starting the 1/60 s timer interrupt, the processor port (direction $2F,
// output $E7, which reads back as $37), and silences the SID with volume 0 in $D418.
void ioInit(Machine &m)
{
    m.bus().write(C64Bus::processorPortDirection, 0x2F);
    m.bus().write(C64Bus::processorPort, 0xE7);
    m.bus().write(sidVolume, 0x00);
    m.startTimer();
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// The storing half of MEMTOP: X and Y become the top of memory.
void setMemoryTop(Machine &m)
{
    m.setRamWord(memoryTop, uint16_t(m.cpu().x() | (m.cpu().y() << 8)));
    m.scramble(Machine::Flags);
    returnAsRts(m);
}

// The end of RAMTAS: bottom of memory page $08, screen page $04.
void ramSetupTail(Machine &m)
{
    m.ram()[memoryBottom + 1] = 0x08;
    m.ram()[screenPage] = expectedScreenPage;
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// RESTOR: the KERNAL vectors in page 3, of which a boot goes through CINV, CBINV, NMINV, IBSOUT
// and IGETIN.
void restoreVectors(Machine &m)
{
    m.setRamWord(irqVectorRam, c64::KernalIrqHandler);
    m.setRamWord(brkVectorRam, c64::KernalBrkHandler);
    m.setRamWord(nmiVectorRam, c64::KernalNmiHandler);
    m.setRamWord(chroutVectorRam, c64::KernalChroutHandler);
    m.setRamWord(getinVectorRam, c64::KernalGetinHandler);
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// CINT: the VIC-II and the screen editor. The VIC-II's registers from the KERNAL's table (a light blue
// border, a blue background, the upper-case character set), light blue text, the screen page that RAMTAS
// chose cleared, the cursor home, and the keyboard buffer emptied.
void screenInit(Machine &m)
{
    const uint8_t page = m.ram()[screenPage];
    if (page != expectedScreenPage) {
        m.finish(BootEnd::Error,
                 formatted("CINT with screen page $%02X at $0288: the KERNAL would print outside the screen at $0400", page),
                 c64::KernalCint);
        return;
    }
    m.ram()[CursorColourAddress] = uint8_t(C64ColourNumber::LightBlue);
    m.ram()[Keyboard::sizeLimitAddress] = Keyboard::bufferCapacity;
    m.ram()[Keyboard::countAddress] = 0;
    for (std::size_t i = 0; i < kernalVicTable.size(); ++i)
        m.bus().write(uint16_t(Vic::start + i), kernalVicTable[i]);
    m.screen().clear();
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// BASIC's vector set-up, its vectors at $0300: nothing of the boot reads them.
void basicVectors(Machine &m)
{
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// BASIC's RAM set-up. The program area starts one byte above the bottom of memory, behind a
// 0 byte; BASIC's top and its string area start at the top of memory.
void basicRamSetup(Machine &m)
{
    const uint16_t bottom = m.ramWord(memoryBottom);
    const uint16_t top = m.ramWord(memoryTop);
    m.bus().write(bottom, 0);
    m.setRamWord(basicStart, uint16_t(bottom + 1));
    m.setRamWord(basicTop, top);
    m.setRamWord(stringsBottom, top);
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// The part of RUNC after the text pointer: CLR empties variables, arrays and strings.
void clearVariables(Machine &m)
{
    const uint16_t variables = m.ramWord(variablesStart);
    m.setRamWord(arraysStart, variables);
    m.setRamWord(arraysEnd, variables);
    m.setRamWord(stringsBottom, m.ramWord(basicTop));
}

// CLR's end: the stack is emptied as RUN finds it, but for the caller's return address.
void resetStack(Machine &m)
{
    auto &cpu = m.cpu();
    const uint8_t low = cpu.pull();
    const uint8_t high = cpu.pull();
    cpu.setS(basicStackTop);
    cpu.push(high);
    cpu.push(low);
}

// RUNC: the text pointer to just before the program's start, then CLR, which also sets READ back to the
// first DATA and empties the stack.
void runSetup(Machine &m)
{
    const uint16_t beforeProgram = uint16_t(m.ramWord(basicStart) - 1);
    m.setRamWord(textPointer, beforeProgram);
    clearVariables(m);
    m.setRamWord(dataPointer, beforeProgram);
    resetStack(m);
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// LINKPRG: from the program's start on, each line's link is set to the byte behind the line's 0
// byte, until a link whose high byte is 0 ends the text. BASIC reads the text as the CPU sees it, so a
// line under a cartridge bank is read from the cartridge. The ROM's scan (LDY #4, then INY before each
// LDA (zp),Y) starts at the line's sixth byte, so a line with nothing behind its number takes the next
// 0 byte as its end; and its index is one byte, so a line whose 0 byte lies 255 or more bytes behind
// its start gets a link that does not lead behind it. Either breaks a program that a BASIC start
// relinks after its start: that is noted for the boot's result.
void relinkLines(Machine &m)
{
    const auto stop = [&m](const std::string &reason) {
        m.noteRelinkFailure(reason);
        m.finish(BootEnd::Error, reason, c64::BasicLinkprg);
    };
    uint16_t line = m.ramWord(basicStart);
    uint64_t cost = 0;
    while (m.bus().read(uint16_t(line + 1)) != 0) {
        const bool empty = m.bus().read(uint16_t(line + 4)) == 0;
        uint16_t end = uint16_t(line + 5);
        while (m.bus().read(end) != 0) {
            if (end == 0xFFFF) {
                stop(formatted("LINKPRG finds no end of the line at $%04X before the end of memory", line));
                return;
            }
            ++end;
        }
        if (uint16_t(end - line) >= longestLinkedLine) {
            stop(formatted("LINKPRG's one-byte index wraps in the line at $%04X, which is longer than 255 bytes", line));
            return;
        }
        cost += linkCyclesPerLine + linkCyclesPerByte * uint64_t(end - line);
        const uint16_t next = uint16_t(end + 1);
        if (empty)
            m.noteRelinkFailure(formatted("LINKPRG takes the next 0 byte for the end of the empty line at $%04X, so its "
                                          "link leads to $%04X instead of $%04X: the chain of lines breaks",
                                          line, next, uint16_t(line + 5)));
        m.bus().write(line, uint8_t(next));
        m.bus().write(uint16_t(line + 1), uint8_t(next >> 8));
        if (next < line) {
            stop("LINKPRG runs past the end of memory");
            return;
        }
        line = next;
    }
    m.addCycles(int(cost));
    m.scramble(Machine::AllRegisters);
    returnAsRts(m);
}

// $A644 NEW: an empty program (two 0 bytes at its start), variables right behind it, then RUNC.
void basicNew(Machine &m)
{
    const uint16_t start = m.ramWord(basicStart);
    m.bus().write(start, 0);
    m.bus().write(uint16_t(start + 1), 0);
    m.setRamWord(variablesStart, uint16_t(start + 2));
    runSetup(m);
}

// STROUT: prints the string at A (low) and Y (high) up to its first 0x00 or double quote,
// as BASIC's string scanner ends it. It returns with X = 0, its count of characters left; the screen
// output enables interrupts, but only once it has printed a character: an empty string leaves the
// I flag as it was.
void printString(Machine &m)
{
    const uint16_t text = uint16_t(m.cpu().a() | (m.cpu().y() << 8));
    const uint16_t chrout = m.ramWord(chroutVectorRam);
    if (chrout != c64::KernalChroutHandler) {
        m.finish(BootEnd::Error,
                 formatted("STROUT prints through the CHROUT vector at $0326, which points to $%04X instead of the KERNAL", chrout),
                 c64::BasicStrout);
        return;
    }
    int length = 0;
    for (;; ++length) {
        if (length > longestString) {
            m.finish(BootEnd::Error,
                     formatted("the string at $%04X has no 0x00 or double quote within 255 bytes: BASIC's scanner would loop", text),
                     text);
            return;
        }
        const uint8_t c = m.bus().read(uint16_t(text + length));
        if (c == 0 || c == quote)
            break;
    }
    for (int i = 0; i < length; ++i)
        m.screen().print(m.bus().read(uint16_t(text + i)));
    m.scramble(Machine::A | Machine::Y | Machine::Flags);
    m.cpu().setX(0);
    if (length > 0)
        m.cpu().setFlag(Cpu6502::InterruptDisable, false);
    returnAsRts(m);
}

// GETIN's jump table entry: on through the vector IGETIN.
void getKeyEntry(Machine &m)
{
    m.noteMenuShown();
    m.cpu().setPc(m.ramWord(getinVectorRam));
    m.addCycles(5);
}

// GETIN: the next key from the buffer in A, with N and Z from it; 0 while the buffer is
// empty. Taking a key leaves interrupts enabled.
void getKey(Machine &m)
{
    const uint8_t key = m.keyboard().take(m.ram());
    m.scramble(Machine::X | Machine::Y | Machine::Flags);
    auto &cpu = m.cpu();
    cpu.setA(key);
    cpu.setFlag(Cpu6502::Zero, key == 0);
    cpu.setFlag(Cpu6502::Negative, key & 0x80);
    if (key != 0)
        cpu.setFlag(Cpu6502::InterruptDisable, false);
    m.noteGetin(key);
    returnAsRts(m);
}

// CHRGET: the byte behind `at`, spaces skipped; `at` is left on it, as TXTPTR is.
uint8_t nextTextByte(Machine &m, uint16_t &at)
{
    uint8_t c = 0;
    do
        c = m.bus().read(++at);
    while (c == space);
    return c;
}

bool isDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

// The address of a SYS whose operand behind `at` (the token) is a plain number, as BASIC's CHRGET reads
// it: spaces skipped everywhere, the statement ended by a 0 byte or a colon, which `at` is left on.
// Anything else (an expression, a number past 65535) is not followed here.
std::optional<uint16_t> plainSysAddress(Machine &m, uint16_t &at)
{
    unsigned value = 0;
    int digits = 0;
    uint8_t c = nextTextByte(m, at);
    for (; isDigit(c); c = nextTextByte(m, at), ++digits) {
        value = value * 10 + unsigned(c - '0');
        if (value > 0xFFFF)
            return std::nullopt;
    }
    if (digits == 0 || (c != 0 && c != colon))
        return std::nullopt;
    return uint16_t(value);
}

// The address of the program's first statement when it is "SYS n" with n a plain number.
std::optional<uint16_t> firstLineSysAddress(Machine &m)
{
    uint16_t at = programStart + 3; // the first line's number; its statement follows
    if (nextTextByte(m, at) != sysToken)
        return std::nullopt;
    return plainSysAddress(m, at);
}

// SYS n as BASIC runs it: the statement loop's return (where BASIC goes on once a statement is done) and
// SYS's own (which stores the registers into SAREG.. and returns there) on the stack, A, X, Y and P from
// SAREG.., then a jump to n.
void callAsSys(Machine &m, uint16_t address)
{
    auto &cpu = m.cpu();
    for (const uint16_t returnAddress : {c64::BasicStatementDone, c64::BasicSysReturn}) {
        cpu.push(uint8_t((returnAddress - 1) >> 8));
        cpu.push(uint8_t(returnAddress - 1));
    }
    cpu.setA(m.ram()[sysRegisters]);
    cpu.setX(m.ram()[sysRegisters + 1]);
    cpu.setY(m.ram()[sysRegisters + 2]);
    cpu.setP(m.ram()[sysRegisters + 3]);
    cpu.setPc(address);
    m.addCycles(sysStatementCycles);
}

void printText(Machine &m, std::string_view text)
{
    for (const char c : text)
        m.screen().print(uint8_t(c));
}

// READY. ($A474), where END, the end of the program and the error routine arrive: the program's run is over.
void ready(Machine &m, AfterStart outcome)
{
    printText(m, "\rREADY.\r");
    m.endRun(outcome, c64::BasicReady);
}

// The error routine's message ($A43A): "?", the message, "  ERROR" and, in a program's line, " IN " and
// the line, from CURLIN; then READY.
void basicError(Machine &m, int number)
{
    ProgramRun &run = m.programRun();
    run.basicError = number;
    if (m.ram()[currentLine + 1] != c64::DirectModeLineHigh)
        run.errorLine = m.ramWord(currentLine);
    const std::string line = c64::basicErrorLine(number, c64::basicErrorMessage(number), run.errorLine);
    m.screen().print(carriageReturn);
    printText(m, line);
    ready(m, AfterStart::BasicError);
    run.message = line;
}

// Goes on with the next statement through the stand-in at the statement loop's return.
void nextStatementLater(Machine &m)
{
    m.cpu().setPc(c64::BasicStatementDone);
}

// GOTO: LINGET's line number, then FNDLIN's search for its line from the program's start (the C64's GOTO
// begins at the next line when the number lies ahead, which finds the same line in a program whose lines
// ascend); BASIC goes on in front of it, or stops with UNDEF'D STATEMENT in the GOTO's own line.
void goTo(Machine &m, uint16_t at)
{
    uint32_t number = 0;
    for (uint8_t c = nextTextByte(m, at); isDigit(c); c = nextTextByte(m, at)) {
        if (number >= lineNumberDigitLimit) {
            basicError(m, c64::BasicErrorSyntax);
            return;
        }
        number = number * 10 + uint32_t(c - '0');
        m.addCycles(lineNumberDigitCycles);
    }
    uint16_t line = m.ramWord(basicStart);
    for (int passed = 0; m.bus().read(uint16_t(line + 1)) != 0 && passed <= 0xFFFF; ++passed) {
        const uint16_t lineNumber = uint16_t(m.bus().read(uint16_t(line + 2)) | (m.bus().read(uint16_t(line + 3)) << 8));
        m.addCycles(findLineCyclesPerLine);
        if (lineNumber == number) {
            m.setRamWord(textPointer, uint16_t(line - 1));
            nextStatementLater(m);
            return;
        }
        if (lineNumber > number)
            break;
        line = uint16_t(m.bus().read(line) | (m.bus().read(uint16_t(line + 1)) << 8));
    }
    basicError(m, c64::BasicErrorUndefinedStatement);
}

// One turn of the statement loop once the program has started, as NEWSTT ($A7AE) and GONE run it: at the
// text pointer a 0 byte ends the line (the next one's link with a high byte of 0 ends the program, as END
// does; else the line's number goes to CURLIN) and a colon the statement; then the next statement's first
// byte. The stand-ins run END, REM, GOTO and SYS with a plain number; at any other statement they follow
// the program no further: what it does there only the C64's own BASIC can tell.
void nextStatement(Machine &m)
{
    uint16_t at = m.ramWord(textPointer);
    const uint8_t end = m.bus().read(at);
    if (end == 0) {
        if (m.bus().read(uint16_t(at + 2)) == 0) {
            m.addCycles(statementCycles);
            ready(m, AfterStart::Ended);
            return;
        }
        m.ram()[currentLine] = m.bus().read(uint16_t(at + 3));
        m.ram()[currentLine + 1] = m.bus().read(uint16_t(at + 4));
        at = uint16_t(at + 4);
    } else if (end != colon) {
        m.addCycles(statementCycles);
        basicError(m, c64::BasicErrorSyntax);
        return;
    }
    const uint8_t token = nextTextByte(m, at);
    m.setRamWord(textPointer, at);
    if (token != sysToken)
        m.addCycles(statementCycles); // SYS's own cost counts its turn of the loop
    switch (token) {
    case 0:
    case colon:
        nextStatementLater(m);
        return;
    case endToken:
        ready(m, AfterStart::Ended);
        return;
    case remToken:
        // The rest of the line, up to its 0 byte, is the remark.
        while (m.bus().read(at) != 0)
            ++at;
        m.setRamWord(textPointer, at);
        nextStatementLater(m);
        return;
    case gotoToken:
        goTo(m, at);
        return;
    case sysToken:
        if (const std::optional<uint16_t> address = plainSysAddress(m, at)) {
            m.setRamWord(textPointer, at);
            callAsSys(m, *address);
            return;
        }
        break;
    default:
        break;
    }
    m.finish(BootEnd::Error,
             formatted("the stand-ins' BASIC runs END, REM, GOTO and SYS with a number only: the statement at $%04X "
                       "(byte $%02X) is not run",
                       at, token),
             c64::BasicNewstt);
}

// NEWSTT, BASIC's statement loop, where the menu starts the program: the boot is over. BASIC goes on at
// the byte after the text pointer, which must be the 0 byte in front of the program at $0801. Arriving
// here again from the first line's SYS, a BASIC program starts; either way the program runs on.
void statementLoop(Machine &m)
{
    if (!m.afterStart()) {
        const uint16_t pointer = m.ramWord(textPointer);
        if (pointer != programStart - 1) {
            m.finish(BootEnd::Error,
                     formatted("BASIC's text pointer is $%04X, so RUN would not start the program at $0801", pointer),
                     c64::BasicNewstt);
            return;
        }
        if (m.ram()[pointer] != 0) {
            m.finish(BootEnd::Error,
                     formatted("the byte before the program, at $0800, is $%02X instead of 0: BASIC would stop with an error",
                               m.ram()[pointer]),
                     c64::BasicNewstt);
            return;
        }
        m.noteProgramStarted(firstLineSysAddress(m).has_value());
    } else if (m.runningSys()) {
        BasicProgramStart start;
        start.programStart = m.ramWord(basicStart);
        start.variablesStart = m.ramWord(variablesStart);
        start.memoryTop = m.ramWord(basicTop);
        m.noteBasicProgramStarted(std::move(start));
    }
    nextStatement(m);
}

// $E147, where SYS's routine returns: A, X, Y and P into SAREG.., then on to the statement loop.
void sysReturn(Machine &m)
{
    auto &cpu = m.cpu();
    m.ram()[sysRegisters] = cpu.a();
    m.ram()[sysRegisters + 1] = cpu.x();
    m.ram()[sysRegisters + 2] = cpu.y();
    m.ram()[sysRegisters + 3] = cpu.p();
    returnAsRts(m);
}

// ERROR ($A437), which a program may call with an error's number in X: its message and READY.; X with
// bit 7 set is READY. alone. The stand-ins go straight on, as BASIC's vectors leave IERROR ($0300).
void errorRoutine(Machine &m)
{
    const uint8_t number = m.cpu().x();
    if (number & c64::BasicNoError)
        ready(m, AfterStart::Ended);
    else
        basicError(m, number);
}

// Where the hardware IRQ vector points: saves A, X and Y, then goes on through CBINV for a
// BRK and through CINV for an interrupt, so whatever those vectors hold in RAM runs.
void interruptEntry(Machine &m)
{
    auto &cpu = m.cpu();
    cpu.push(cpu.a());
    cpu.push(cpu.x());
    cpu.push(cpu.y());
    const uint8_t pushedFlags = m.ram()[0x0100 | uint8_t(cpu.s() + 4)];
    cpu.setPc(m.ramWord((pushedFlags & Cpu6502::Break) ? brkVectorRam : irqVectorRam));
    m.addCycles(19);
}

// The KERNAL's interrupt handler: advances the jiffy clock, scans the keyboard, restores
// Y, X and A and returns from the interrupt.
void keyboardInterrupt(Machine &m)
{
    auto &ram = m.ram();
    for (uint16_t i = jiffyClock + 2; i >= jiffyClock; --i) {
        if (++ram[i] != 0)
            break;
    }
    m.keyboard().scan(ram, m.cycles());
    auto &cpu = m.cpu();
    cpu.setY(cpu.pull());
    cpu.setX(cpu.pull());
    cpu.setA(cpu.pull());
    cpu.returnFromInterrupt();
    m.addCycles(returnCycles);
}

// KERNAL_NMI ($FE43), where the hardware NMI vector points: SEI, then on through NMINV.
void nmiEntry(Machine &m)
{
    m.cpu().setFlag(Cpu6502::InterruptDisable, true);
    m.cpu().setPc(m.ramWord(nmiVectorRam));
    m.addCycles(7);
}

// $FE47, the KERNAL's NMI handler: saves A, X and Y; with CBM80 at $8004 as the CPU sees it, the
// cartridge gets control through its warm-start vector ($8002), the saved registers and the NMI's frame
// left on the stack. Otherwise RUN/STOP, which the scripted keyboard never holds, would start BASIC
// warm, and RS-232, never opened during a boot, would be served; both left out, the handler restores
// the registers and returns from the interrupt ($FEBC).
void nmiHandler(Machine &m)
{
    auto &cpu = m.cpu();
    if (cartridgeSignatureShows(m)) {
        cpu.push(cpu.a());
        cpu.push(cpu.x());
        cpu.push(cpu.y());
        cpu.setPc(readBusWord(m, warmStartVector));
        m.addCycles(115); // about the ROM's: the pushes, CIA 2's interrupt register, the signature compared
        return;
    }
    cpu.returnFromInterrupt();
    m.addCycles(150); // and the STOP key's scan, the RS-232 part, the pulls and RTI
}

// The KERNAL's BRK handler, which would restart BASIC: a boot or a program that gets here has crashed.
void breakHandler(Machine &m)
{
    // Stack: Y, X, A from the IRQ entry, then P and the address two bytes past the BRK.
    const uint8_t s = m.cpu().s();
    const uint16_t returnAddress = uint16_t(m.ram()[0x0100 | uint8_t(s + 5)] | (m.ram()[0x0100 | uint8_t(s + 6)] << 8));
    const uint16_t brkAddress = uint16_t(returnAddress - 2);
    m.crash(formatted("BRK at $%04X", brkAddress), brkAddress);
}

struct StandIn
{
    uint16_t address;
    void (*run)(Machine &);
    bool afterStartOnly = false; // the routines of a program's run, which no boot calls before it
};

constexpr StandIn standIns[] = {
    {c64::KernalReset, reset},
    {c64::KernalIoinit, ioInit},
    {c64::KernalSetMemtop, setMemoryTop},
    {c64::KernalRamtasTail, ramSetupTail},
    {c64::KernalRestor, restoreVectors},
    {c64::KernalCint, screenInit},
    {c64::BasicInitVectors, basicVectors},
    {c64::BasicInitRam, basicRamSetup},
    {c64::BasicNew, basicNew},
    {c64::BasicRunc, runSetup},
    {c64::BasicLinkprg, relinkLines},
    {c64::BasicStrout, printString},
    {c64::KernalGetin, getKeyEntry},
    {c64::KernalGetinHandler, getKey},
    {c64::BasicNewstt, statementLoop},
    {c64::BasicStatementDone, nextStatement, true},
    {c64::BasicSysReturn, sysReturn, true},
    {c64::BasicError, errorRoutine, true},
    {c64::KernalIrq, interruptEntry},
    {c64::KernalIrqHandler, keyboardInterrupt},
    {c64::KernalBrkHandler, breakHandler},
    {c64::KernalNmi, nmiEntry},
    {c64::KernalNmiHandler, nmiHandler},
};

} // namespace

bool runStandIn(Machine &machine, uint16_t address)
{
    for (const auto &standIn : standIns) {
        if (standIn.address == address && (machine.afterStart() || !standIn.afterStartOnly)) {
            standIn.run(machine);
            return true;
        }
    }
    return false;
}

} // namespace kelpasim
