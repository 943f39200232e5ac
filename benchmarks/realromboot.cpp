// Wall time of the check on the C64's own ROMs: a full Vardo 2.16 cartridge booted with each bank's key,
// then 3 s of C64 time after the program's start, each program a BASIC line "10 SYS 2061" over a loop.
// Goal: within 1 s of wall time per boot in a release build. A measurement, not a test: it checks
// nothing. With a folder argument it runs the user's ROM files found there, else the project's test ROMs.
// The VIC-II's bad lines and sprites are not modelled: C64 time is counted in the CPU's own cycles.

#include "cartridgefixture.h"
#include "check/simulatorroms.h"
#include "testroms.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr double goalSeconds = 1.0;

// "10 SYS 2061" and JMP $080D behind it, as stored without the load address.
const uint8_t loopingProgram[] = {0x0B, 0x08, 0x0A, 0x00, 0x9E, '2', '0', '6', '1', 0x00, 0x00, 0x00, 0x4C, 0x0D, 0x08};

std::shared_ptr<const kelpasim::C64Roms> romsFrom(const char *folder)
{
    if (!folder)
        return testRoms();
    const C64RomSet set = findC64Roms(QString::fromLocal8Bit(folder));
    if (!set.usable()) {
        std::fprintf(stderr, "%s\n", qPrintable(set.errors.join(QStringLiteral("\n"))));
        return nullptr;
    }
    return simulatorRoms(set);
}

} // namespace

int main(int argc, char **argv)
{
    const std::shared_ptr<const kelpasim::C64Roms> roms = romsFrom(argc > 1 ? argv[1] : nullptr);
    if (!roms)
        return 1;
    const OsVariant variant = OsVariant::Vardo216;
    QList<int> lengths{restOfBank0(variant)};
    while (lengths.size() < osImageLayout(variant).bankCount)
        lengths << BankSize;
    CartridgeFixture fixture = buildCartridge(variant, lengths);
    for (const ProgramEntry &program : fixture.programs)
        std::copy(std::begin(loopingProgram), std::end(loopingProgram), fixture.rom.begin() + program.offset);

    std::printf("%s, Vardo 2.16 with 16 programs; goal: boot + 3 s of C64 time within %.1f s\n"
                "(C64 time in the CPU's own cycles: the VIC-II's bad lines and sprites are not modelled)\n",
                argc > 1 ? argv[1] : "project test ROMs", goalSeconds);
    std::printf("%-5s %10s %10s %12s %10s %s\n", "bank", "start (s)", "run (s)", "C64 s total", "wall (s)", "");
    double slowest = 0;
    for (int bank = 0; bank < fixture.layout().bankCount; ++bank) {
        kelpasim::BootOptions options;
        options.roms = roms;
        options.keys.push_back(pressed(keyOfBank(fixture.settings, bank)));
        const auto begin = std::chrono::steady_clock::now();
        const kelpasim::BootResult result = kelpasim::boot(fixture.rom, options);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        slowest = std::max(slowest, wall);
        const double perSecond = double(kelpasim::palCyclesPerSecond);
        std::printf("%-5X %10.3f %10.3f %12.3f %10.4f %s\n", bank, double(result.startCycles) / perSecond,
                    double(result.afterStart.cycles) / perSecond, double(result.cycles) / perSecond, wall,
                    result.afterStart.outcome != kelpasim::AfterStart::Running ? "DID NOT RUN ON"
                    : wall <= goalSeconds                                      ? "within goal"
                                                                                : "OVER GOAL");
    }
    std::printf("slowest: %.4f s\n", slowest);
    return 0;
}
