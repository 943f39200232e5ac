#pragma once

#include "cli/settingsinput.h"
#include "core/cartridge/bankafterstart.h"
#include "core/cartridge/programentry.h"

#include <QCommandLineParser>

// What `build` and `crt` share: the settings, the fill byte, and the programs queued in bank order.
void addCartridgeOptions(QCommandLineParser &parser);

struct CartridgeInput {
    CartridgeSettings settings;
    char fillByte = char(0xFF);
    ProgramList programs;
    QByteArray osImage;  // the configured menu image
};

// Reads the options, then the program files named by `paths`; prints the list rows and the banks, then
// what the C64 will do otherwise than meant in the `target` cartridge (failing under --strict when that
// is a problem).
CartridgeInput cartridgeFromOptions(const QCommandLineParser &parser, const QStringList &paths, CartridgeTarget target);
