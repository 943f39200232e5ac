#pragma once

#include "core/menuos/osimagelayout.h"
#include "sim/boot.h"
#include "sim/liverun.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <vector>

// One boot of a cartridge image as the user makes it: switch the C64 on, and press one key (or none)
// as soon as the menu takes keys (on the real ROMs: in the 1/60 s after the menu first asks for one). Told in the cartridge's terms: the bank the menu's key bytes choose,
// the bank whose bytes the copy left at $0801, and the time it took.

struct KeyStart {
    std::optional<int> code;          // none: the boot without a key (the menu screen, or Lumo's start)
    std::optional<int> chosenBank;    // the first key byte equal to the code, in the menu's compare order
    kelpasim::BootResult boot;
    std::optional<int> startedBank;   // whose bytes lie at $0801 when BASIC's statement loop is reached
    // The machine going on after the boot's run, where the machine asked for it and a program started.
    std::shared_ptr<kelpasim::LiveRun> live;
    // The chosen bank's bytes begin with the move start: the boot watched for its jump to the program it
    // moved (boot.programJump).
    bool moveStart = false;

    bool started() const { return boot.end == kelpasim::BootEnd::ProgramStarted; }
    // The menu took the key and waits for another: no key byte matched.
    bool ignored() const { return code && boot.end == kelpasim::BootEnd::WaitingForKey; }
    // From the key reaching the keyboard buffer (Lumo: from reset) to the program's start (behind a
    // BASIC start or a move start: to the start of the program it holds).
    quint64 keyToStartCycles() const;
};

// The machine a boot runs on: the user's own C64 ROMs, with the run going on for `runCycles` past the
// program's start; without ROMs the simulator's stand-ins, which stop at the start.
struct C64RomRun {
    std::shared_ptr<const kelpasim::C64Roms> roms;
    quint64 runCycles = kelpasim::defaultRunSeconds * kelpasim::palCyclesPerSecond;
    // Without ROMs: the 4096 bytes of character ROM that the boot's frames are drawn with (none: $00).
    std::vector<uint8_t> characterRom;
    bool live = false;   // the started program's machine is kept to run on (KeyStart::live)
};

// `watch`, if given, sees the boot's C64 time and may stop it early (see kelpasim::BootResult::stopped).
KeyStart startWithKey(const QByteArray &image, OsVariant variant, kelpasim::CartridgeMode mode,
                      std::optional<int> code, quint32 seed = 0, const C64RomRun &machine = {},
                      kelpasim::BootWatch *watch = nullptr);

// Whether a BASIC start (stored as `wrapped`) handed its program to BASIC as LOAD and RUN leave it: the
// program itself at $0801 and the start of variables right behind it.
bool basicStartHandedOver(const kelpasim::BasicProgramStart &start, const QByteArray &wrapped);
