#pragma once

#include "cli/settingsinput.h"
#include "core/cartridge/bankafterstart.h"
#include "core/cartridge/programentry.h"
#include "core/cartridge/romimage.h"
#include "core/project/projectfile.h"

#include <QCommandLineParser>

// What `build` and `crt` share: the settings, the fill byte, and the programs queued in bank order.
void addCartridgeOptions(QCommandLineParser &parser);

struct CartridgeInput {
    CartridgeSettings settings;
    char fillByte = char(0xFF);
    // The fill byte again, with the repeat and split choices of a project (the defaults without one).
    RomOptions rom;
    ProgramList programs;
    QByteArray osImage;  // the configured menu image
};

// Reads the options, then the program files named by `paths`; prints the list rows and the banks, then
// what the C64 will do otherwise than meant in the `target` cartridge (failing under --strict when that
// is a problem).
// --project FILE read, if it was given; a file that is no project is an error naming the line.
std::optional<ProjectFile> projectFromOption(const QCommandLineParser &parser);

CartridgeInput cartridgeFromOptions(const QCommandLineParser &parser, const QStringList &paths, CartridgeTarget target);
