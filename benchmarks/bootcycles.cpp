// Boot cycles of the menu OS images: each variant booted with a full cartridge (a program filling every
// bank) and each bank's key, on the simulated C64. Prints the cycles from reset to the program's start,
// from the key reaching the keyboard buffer to the start, and what that comes to per copied byte, next
// to the floor that the copy loop's own instructions allow. A measurement, not a test: it checks nothing.
//
// Every boot fills RAM from $0801 up into page $FF whatever the program's length, so the bytes counted
// are the $0801-$FEFF that every boot copies (a bank 0 boot copies a few dozen more).

#include "cartridgefixture.h"
#include "variantname.h"

#include <cstdio>

namespace {

// LDA (zp),Y 5 + STA (zp),Y 6 + INY 2 + BNE 3 (taken): the cycles per byte of the tightest copy loop
// that these images can hold.
constexpr double copyLoopFloor = 5 + 6 + 2 + 3;
constexpr double target = 1.15;
constexpr int copiedBytes = 0xFF00 - BasicStart;

CartridgeFixture fullCartridge(OsVariant variant)
{
    QList<int> lengths{restOfBank0(variant)};
    while (lengths.size() < osImageLayout(variant).bankCount)
        lengths << BankSize;
    return buildCartridge(variant, lengths);
}

} // namespace

int main()
{
    std::printf("%d bytes copied per boot ($0801-$FEFF); copy loop floor %.0f cycles a byte, target %.2f x floor\n"
                "Lumo has no key: its key-start column counts from reset.\n\n",
                copiedBytes, copyLoopFloor, target);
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
                const double perByte = double(fromKey) / copiedBytes;
                std::printf("%-11s %-5X %-8s %12llu %12llu %10.2f %9.3f %s\n", variantName(variant), bank, modeName,
                            static_cast<unsigned long long>(result.startCycles), static_cast<unsigned long long>(fromKey),
                            perByte, perByte / copyLoopFloor, perByte <= target * copyLoopFloor ? "within target" : "OVER TARGET");
            }
        }
    }
    return 0;
}
