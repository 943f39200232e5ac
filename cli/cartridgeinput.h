#pragma once

#include "cartridge/programentry.h"
#include "cli/settingsinput.h"

#include <QCommandLineParser>

// What `build` and `crt` share: the settings, the fill byte, and the programs queued in bank order.
void addCartridgeOptions(QCommandLineParser &parser);

struct CartridgeInput {
    CartridgeSettings settings;
    char fillByte = char(0xFF);
    ProgramList programs;
    QByteArray osImage;  // the configured menu image
};

// Reads the options, then the program files named by `paths`; prints the list rows and the banks.
CartridgeInput cartridgeFromOptions(const QCommandLineParser &parser, const QStringList &paths);
