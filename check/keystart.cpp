#include "check/keystart.h"

#include "check/startedbank.h"
#include "core/cartridge/basicstart.h"
#include "core/cartridge/movestart.h"
#include "core/cartridge/movestartlayout.h"
#include "core/menuos/menukeys.h"
#include "sim/keyboard.h"

#include <algorithm>

namespace {

// With the stand-ins the key is pressed at once; their keyboard scan hands it over as soon as the menu
// takes keys. On the real ROMs a key goes down on the matrix, and only a scan while it is down sees it.
constexpr int keyPressFrame = 0;

kelpasim::BootOptions bootOptions(kelpasim::CartridgeMode mode, quint32 seed, const C64RomRun &machine,
                                  kelpasim::BootWatch *watch)
{
    kelpasim::BootOptions options;
    options.watch = watch;
    options.mode = mode;
    options.seed = seed;
    options.roms = machine.roms;
    options.runCycles = machine.runCycles;
    options.characterRom = machine.characterRom;
    return options;
}

// The frame after the one in which the menu first asks GETIN for a key, from a boot without one.
int menuFrame(const std::vector<uint8_t> &rom, kelpasim::CartridgeMode mode, quint32 seed, const C64RomRun &machine,
              kelpasim::BootWatch *watch)
{
    const kelpasim::BootResult menu = kelpasim::boot(rom, bootOptions(mode, seed, machine, watch));
    return int(menu.menuCycle / kelpasim::Keyboard::frameCycles) + 1;
}

} // namespace

quint64 KeyStart::keyToStartCycles() const
{
    // Behind a BASIC start the program itself runs only once the start has moved it down to $0801; behind
    // a move start once the start has moved it to its load address and jumped to it. A moved program that
    // returns goes back into BASIC's statement loop, which is no start of its own.
    uint64_t started = boot.startCycles;
    if (moveStart)
        started = boot.programJump ? boot.programJump->cycles : started;
    else if (boot.basicProgram)
        started = boot.basicProgram->cycles;
    return started - std::min(started, boot.firstKeyCycle);
}

KeyStart startWithKey(const QByteArray &image, OsVariant variant, kelpasim::CartridgeMode mode,
                      std::optional<int> code, quint32 seed, const C64RomRun &machine, kelpasim::BootWatch *watch)
{
    const OsImageLayout &layout = osImageLayout(variant);
    const std::vector<uint8_t> rom(image.cbegin(), image.cend());
    KeyStart start;
    start.code = code;
    kelpasim::BootOptions options = bootOptions(mode, seed, machine, watch);
    if (code) {
        start.chosenBank = bankForKey(image, layout, *code);
        const int frame = machine.roms ? menuFrame(rom, mode, seed, machine, watch) : keyPressFrame;
        options.keys.push_back({ frame, uint8_t(*code) });
    } else if (!layout.hasMenu()) {
        start.chosenBank = 0;   // Lumo goes on as if bank 0's key had been pressed
    }
    if (start.chosenBank) {
        start.moveStart = storedWithMoveStart(image.mid(programStart(layout, *start.chosenBank), moveStartSize()));
        if (start.moveStart)
            options.programJump = MoveStartLayout::StartJump;
    }
    if (machine.live) {
        kelpasim::LiveBoot live = kelpasim::bootLive(rom, options);
        start.boot = std::move(live.result);
        start.live = std::move(live.live);
    } else {
        start.boot = kelpasim::boot(rom, options);
    }
    if (start.started())
        start.startedBank = bankAtBasicStart(kelpasim::ramAtStart(start.boot), image, layout, start.chosenBank);
    return start;
}

bool basicStartHandedOver(const kelpasim::BasicProgramStart &start, const QByteArray &wrapped)
{
    const QByteArray program = programInsideBasicStart(wrapped);
    return !firstDifference(start.ram, program, 0, program.size()) && start.variablesStart == BasicStart + program.size();
}
