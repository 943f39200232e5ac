#pragma once

#include <cstdint>
#include <string_view>

// The documented entry points of the C64's KERNAL and BASIC ROMs that a cartridge boot calls, that the
// simulator stands in for or watches, and that the project's test ROMs keep. The 6502 sources read
// them as 64tass symbols written from romEntryPoints at build time.
namespace c64 {

// Where the KERNAL's hardware vectors at $FFFA-$FFFF point.
inline constexpr std::uint16_t KernalNmi = 0xFE43;       // on through NMINV
inline constexpr std::uint16_t KernalReset = 0xFCE2;     // enters a cartridge with CBM80 at $8004
inline constexpr std::uint16_t KernalIrq = 0xFF48;       // saves A, X, Y; on through CBINV for BRK, else CINV

// The power-on sequence, in the order the KERNAL's reset calls it.
inline constexpr std::uint16_t KernalIoinit = 0xFDA3;      // CIAs, SID, processor port
inline constexpr std::uint16_t KernalSetMemtop = 0xFE2D;   // the storing half of MEMTOP: top of memory := X (low), Y (high)
inline constexpr std::uint16_t KernalRamtasTail = 0xFD90;  // end of the RAM set-up: bottom of memory page $08, screen page $04
inline constexpr std::uint16_t KernalRestor = 0xFD15;      // KERNAL vectors at $0314-$0333
inline constexpr std::uint16_t KernalCint = 0xFF5B;        // VIC-II and screen editor; clears the screen
inline constexpr std::uint16_t KernalSetTimer = 0xFDDD;    // the 1/60 s timer interrupt for PAL or NTSC, then on

// The jump table.
inline constexpr std::uint16_t KernalChrout = 0xFFD2;   // prints A through IBSOUT
inline constexpr std::uint16_t KernalGetin = 0xFFE4;    // A := next key from the keyboard buffer, 0 while it is empty

// Where RESTOR points the RAM vectors.
inline constexpr std::uint16_t KernalIrqHandler = 0xEA31;     // CINV: jiffy clock, keyboard scan
inline constexpr std::uint16_t KernalBrkHandler = 0xFE66;     // CBINV: BASIC's warm start
inline constexpr std::uint16_t KernalNmiHandler = 0xFE47;     // NMINV
inline constexpr std::uint16_t KernalChroutHandler = 0xF1CA;  // IBSOUT
inline constexpr std::uint16_t KernalGetinHandler = 0xF13E;   // IGETIN

// BASIC's code in the KERNAL chip.
inline constexpr std::uint16_t BasicInitRam = 0xE3BF;       // BASIC zero page and work area
inline constexpr std::uint16_t BasicInitVectors = 0xE453;   // BASIC vectors at $0300-$030b
inline constexpr std::uint16_t BasicSysReturn = 0xE147;     // where SYS's called routine returns to

// BASIC ROM.
inline constexpr std::uint16_t BasicColdVector = 0xA000;    // holds the cold start's address
inline constexpr std::uint16_t BasicWarmVector = 0xA002;    // holds the warm start's address
inline constexpr std::uint16_t BasicLinkprg = 0xA533;       // relinks the lines from TXTTAB on, as LOAD does
inline constexpr std::uint16_t BasicNew = 0xA644;           // empty program, then RUNC
inline constexpr std::uint16_t BasicRunc = 0xA659;          // text pointer to the program's start, CLR (stack included)
inline constexpr std::uint16_t BasicNewstt = 0xA7AE;        // the statement loop: runs the program as after RUN
inline constexpr std::uint16_t BasicStatementDone = 0xA7E4; // where a statement returns to the statement loop
inline constexpr std::uint16_t BasicStrout = 0xAB1E;        // prints the string at A (low) / Y (high) up to a 0 byte or a double quote
inline constexpr std::uint16_t BasicError = 0xA437;         // ERROR: X = the error number, on through IERROR ($0300)
inline constexpr std::uint16_t BasicErrorMessages = 0xA328; // the addresses of errors 1 to 30's messages, which lie from $A19E on
inline constexpr std::uint16_t BasicReady = 0xA474;         // prints READY., then on through IMAIN ($0302)

// The names the 6502 sources know them by.
struct RomEntryPoint {
    const char *symbol;
    std::uint16_t address;
};

inline constexpr RomEntryPoint romEntryPoints[] = {
    { "KERNAL_NMI", KernalNmi },
    { "KERNAL_RESET", KernalReset },
    { "KERNAL_IRQ", KernalIrq },
    { "KERNAL_IOINIT", KernalIoinit },
    { "KERNAL_SETMEMTOP", KernalSetMemtop },
    { "KERNAL_RAMTAS_TAIL", KernalRamtasTail },
    { "KERNAL_RESTOR", KernalRestor },
    { "KERNAL_CINT", KernalCint },
    { "KERNAL_SETTIMER", KernalSetTimer },
    { "KERNAL_CHROUT", KernalChrout },
    { "KERNAL_GETIN", KernalGetin },
    { "KERNAL_IRQ_DEFAULT", KernalIrqHandler },
    { "KERNAL_BRK_DEFAULT", KernalBrkHandler },
    { "KERNAL_NMI_DEFAULT", KernalNmiHandler },
    { "KERNAL_CHROUT_DEFAULT", KernalChroutHandler },
    { "KERNAL_GETIN_DEFAULT", KernalGetinHandler },
    { "BASIC_INIT_RAM", BasicInitRam },
    { "BASIC_INIT_VECTORS", BasicInitVectors },
    { "BASIC_SYS_RETURN", BasicSysReturn },
    { "BASIC_COLD", BasicColdVector },
    { "BASIC_WARM", BasicWarmVector },
    { "BASIC_LINKPRG", BasicLinkprg },
    { "BASIC_NEW", BasicNew },
    { "BASIC_RUNC", BasicRunc },
    { "BASIC_NEWSTT", BasicNewstt },
    { "BASIC_STATEMENT_DONE", BasicStatementDone },
    { "BASIC_STROUT", BasicStrout },
    { "BASIC_ERROR", BasicError },
    { "BASIC_ERROR_MESSAGES", BasicErrorMessages },
    { "BASIC_READY", BasicReady },
};

// A symbol names one entry point.
static_assert([] {
    for (const RomEntryPoint &a : romEntryPoints) {
        int named = 0;
        for (const RomEntryPoint &b : romEntryPoints)
            named += std::string_view(a.symbol) == b.symbol;
        if (named != 1)
            return false;
    }
    return true;
}());

} // namespace c64
