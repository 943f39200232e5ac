#pragma once

#include "cli/settingsinput.h"
#include "core/project/settingslines.h"

#include <QString>

// The settings file that `import` prints and `--settings FILE` reads: UTF-8, one `name=value` a line,
// '#' starts a comment line, blank lines are ignored, LF or CRLF line ends.
//
//   os=vardo2.8            lumo, vardo2.8 or vardo2.16
//   border=0               0 to 15, a colour name, or none (stored as 0xFF); 16 to 255 a byte
//                          that names no colour, as import finds it in an image
//   screen=8
//   text-colour=7
//   key.0=0x31             one per bank 0 to F; decimal or 0x hex, 0 to 255
//   text=LINE 1\nLINE 2    everything after '=', with \n a line break (0x0D), \\ a backslash and
//                          \xHH the byte HH; any other character as the window stores it
// Import prints every byte the menu fields hold, so that patching them back changes no byte.
QString settingsFileHelp();

// Reads a settings file's content; a line that is not understood is an error naming the file and line.
SettingsInput parseSettingsFile(const QString &content, const QString &fileName);

// The settings as a settings file, with `comment` (one or more lines) as comment lines on top.
QString formatSettingsFile(const CartridgeSettings &settings, const QString &comment);
