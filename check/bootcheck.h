#pragma once

#include "core/menuos/osimagelayout.h"
#include "sim/boot.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>

// The check before burning: switch a C64 on with the image in the cartridge (in the simulator), look at
// the menu, press keys and see which bank's program lands at $0801.

struct ExpectedProgram {
    int bank = 0;
    QByteArray data;   // as stored in the ROM, without a stripped load address
    QString name;
    bool basicStartAdded = false;  // `data` holds a BASIC program with the BASIC start around it
};

struct BootCheck {
    QByteArray image;
    QString imageName;
    OsVariant variant = OsVariant::Vardo28;
    QString identification;            // how the variant was found, for the report
    kelpasim::CartridgeMode mode = kelpasim::CartridgeMode::Counting;
    std::optional<QList<int>> keys;    // none given: every bank's configured key
    QList<ExpectedProgram> expectations;
    quint32 seed = 0;                  // 0: a fresh seed for each boot
    // The user's own C64 ROMs: the real KERNAL and BASIC boot the image, and each started program runs
    // on for `runCycles`; none: the simulator's stand-ins, which stop at the start.
    std::shared_ptr<const kelpasim::C64Roms> roms;
    QStringList romDescriptions;       // what the ROMs are, for the report
    quint64 runCycles = kelpasim::defaultRunSeconds * kelpasim::palCyclesPerSecond;
};

// Prints the report to `out`; the first failure's reason, or an empty string when every check passed.
QString runBootCheck(const BootCheck &check, QTextStream &out);

// The PAL C64's clock, to tell boot times in seconds.
inline constexpr double PalCyclesPerSecond = double(kelpasim::palCyclesPerSecond);
