#pragma once

#include "check/bootcheck.h"
#include "core/cartridge/outputfiles.h"
#include "sim/vicframe.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The C64's picture as a PNG file: one pixel for each of the frame's, in the C64's palette.
QByteArray framePng(const kelpasim::VicFrame &frame);

// check --screenshot PATH: for each key booted, the picture at the end of its program's run (where no
// program started, where the boot ended). One key booted (Lumo, or one --key): PATH itself; several:
// one file for each bank whose key was pressed, PATH's name with "-" and the bank's digit before its
// suffix (shot.png: shot-0.png, shot-3.png). A key that no bank has is not booted and has none.
QList<OutputFile> screenshotFiles(const BootCheckResult &result, const QString &path);
