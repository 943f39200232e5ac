// Boot cycles of the menu OS images: each variant booted with a full cartridge (a program filling every
// bank) and each bank's key, on the simulated C64. Prints the cycles from reset to the program's start,
// from the key reaching the keyboard buffer to the start, and what that comes to per copied byte, next
// to the floor that the copy loop's own instructions allow. A measurement, not a test: it checks nothing.
//
// Every boot fills RAM from $0801 up into page $FF whatever the program's length, so the bytes counted
// are the $0801-$FEFF that every boot copies (a bank 0 boot copies a few dozen more).

#include "basictext.h"
#include "cartridgefixture.h"
#include "testroms.h"
#include "variantname.h"

#include "core/cartridge/basicstart.h"

#include <cstdio>

namespace {

// LDA (zp),Y 5 + STA (zp),Y 6 + INY 2 + BNE 3 (taken): the cycles per byte of the tightest copy loop
// that these images can hold.
constexpr double copyLoopFloor = 5 + 6 + 2 + 3;
constexpr double target = 1.15;

CartridgeFixture fullCartridge(OsVariant variant)
{
    QList<int> lengths{restOfBank0(variant)};
    while (lengths.size() < osImageLayout(variant).bankCount)
        lengths << BankSize;
    return buildCartridge(variant, lengths);
}

// What the BASIC start adds to a boot: from the menu's start of "0 SYS2061" at BASIC's statement loop to
// BASIC's start of the program itself. The stand-ins take the ROM's SYS statement and LINKPRG at the cycle
// counts of their loops, and the KERNAL's screen set-up (CINT) at next to nothing (standins.cpp); on the
// project's test KERNAL and BASIC every ROM instruction runs, CINT's screen clear and its wait for the
// raster's line 0 (up to a frame) among them. The routine's own instructions are counted exactly.
uint64_t basicStartCycles(const CartridgeFixture &fixture, kelpasim::CartridgeMode mode, bool testRoms)
{
    kelpasim::BootOptions options;
    options.mode = mode;
    if (fixture.layout().hasMenu())
        options.keys.push_back(pressed(keyOfBank(fixture.settings, 0)));
    if (testRoms)
        options.roms = ::testRoms();
    const kelpasim::BootResult result = kelpasim::boot(fixture.rom, options);
    return result.basicProgram ? result.basicProgram->cycles - result.startCycles : 0;
}

void printBasicStartCost()
{
    std::printf("\nBASIC start (%lld bytes): extra cycles from the menu's start to BASIC running the program\n",
                static_cast<long long>(basicStartSize()));
    std::printf("%-11s %-8s %8s %12s %12s %9s\n", "variant", "mode", "program", "stand-ins", "test ROMs", "seconds");
    for (const int length : {4096, 30000, 38000}) {
        const QByteArray program = basicProgramOfLength(length);
        const std::optional<QByteArray> wrapped = withBasicStart(program);
        for (int index = 0; index < OsVariantCount && wrapped; ++index) {
            const OsVariant variant = OsVariant(index);
            const CartridgeFixture fixture = buildCartridgeOf(variant, {*wrapped});
            for (kelpasim::CartridgeMode mode : {kelpasim::CartridgeMode::Counting, kelpasim::CartridgeMode::ValueSelected}) {
                const char *modeName = mode == kelpasim::CartridgeMode::Counting ? "counting" : "value";
                const uint64_t standIns = basicStartCycles(fixture, mode, false);
                const uint64_t onTestRoms = basicStartCycles(fixture, mode, true);
                if (standIns == 0 || onTestRoms == 0) {
                    // BASIC's relink reads the lines through a bank that shows at $8000 after the start.
                    std::printf("%-11s %-8s %8d BASIC program not started\n", variantName(variant), modeName, length);
                    continue;
                }
                std::printf("%-11s %-8s %8d %12llu %12llu %9.3f\n", variantName(variant), modeName, length,
                            static_cast<unsigned long long>(standIns), static_cast<unsigned long long>(onTestRoms),
                            double(onTestRoms) / double(kelpasim::palCyclesPerSecond));
            }
        }
    }
}

} // namespace

int main()
{
    std::printf("%d bytes copied per boot ($0801-$FEFF); copy loop floor %.0f cycles a byte, target %.2f x floor\n"
                "Lumo has no key: its key-start column counts from reset.\n\n",
                MenuCopyLength, copyLoopFloor, target);
    std::printf("%-11s %-5s %-8s %12s %12s %10s %9s %s\n", "variant", "bank", "mode", "reset-start",
                "key-start", "per byte", "x floor", "");
    for (int index = 0; index < OsVariantCount; ++index) {
        const OsVariant variant = OsVariant(index);
        const CartridgeFixture fixture = fullCartridge(variant);
        const bool menu = fixture.layout().hasMenu();
        for (int bank = 0; bank < fixture.layout().bankCount; ++bank) {
            for (kelpasim::CartridgeMode mode : {kelpasim::CartridgeMode::Counting, kelpasim::CartridgeMode::ValueSelected}) {
                kelpasim::BootOptions options;
                options.mode = mode;
                if (menu)
                    options.keys.push_back(pressed(keyOfBank(fixture.settings, bank)));
                const kelpasim::BootResult result = kelpasim::boot(fixture.rom, options);
                const char *modeName = mode == kelpasim::CartridgeMode::Counting ? "counting" : "value";
                if (result.end != kelpasim::BootEnd::ProgramStarted) {
                    std::printf("%-11s %-5X %-8s did not start: %s\n", variantName(variant), bank, modeName,
                                result.message.c_str());
                    continue;
                }
                // Lumo has no key: its copy starts right after the set-up, so it counts from reset.
                const uint64_t fromKey = result.startCycles - (menu ? result.firstKeyCycle : 0);
                const double perByte = double(fromKey) / MenuCopyLength;
                std::printf("%-11s %-5X %-8s %12llu %12llu %10.2f %9.3f %s\n", variantName(variant), bank, modeName,
                            static_cast<unsigned long long>(result.startCycles), static_cast<unsigned long long>(fromKey),
                            perByte, perByte / copyLoopFloor, perByte <= target * copyLoopFloor ? "within target" : "OVER TARGET");
            }
        }
    }
    printBasicStartCost();
    return 0;
}
