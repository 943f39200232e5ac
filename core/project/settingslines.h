#pragma once

#include "core/project/settingsinput.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The lines that settings files and project files share: UTF-8, one `name=value` a line, '#' starts a
// comment line, blank lines are ignored, LF or CRLF line ends. The value is everything after the first
// '=', taken as it stands: a blank or a NUL after a number is an error, not ignored.
//
//   os=vardo2.8            lumo, vardo2.8 or vardo2.16
//   border=0               0 to 15, a colour name, or none (stored as 0xFF); 16 to 255 a byte
//                          that names no colour, as import finds it in an image
//   screen=8
//   text-colour=7
//   key.0=0x31             one per bank 0 to F; decimal or 0x hex, 0 to 255
//   text=LINE 1\nLINE 2    everything after '=', with \n a line break (0x0D), \\ a backslash and
//                          \xHH the byte HH; any other character as the window stores it

struct KeyedLine {
    int number = 0;   // from 1
    QString name;     // without the blanks around it
    QString value;
};

// The lines that carry a name and a value, in order. `error` ("FILE:LINE: expected name=value, found
// ...") names the first line that carries none; the lines before it are there.
struct KeyedLines {
    QList<KeyedLine> lines;
    QString error;
};
KeyedLines keyedLines(const QString &content, const QString &fileName);

// "FILE:LINE: problem", the form of every error about a line of such a file.
QString lineError(const QString &fileName, int lineNumber, const QString &problem);

// Takes a menu setting (os, the colours, the keys, the text) into `input`. False when `line` names none
// of them; a value it cannot take is `problem`, an error naming the file and line.
bool readSettingLine(const KeyedLine &line, const QString &fileName, SettingsInput &input, QString &problem);

// The menu settings as those lines: os, and for a variant with a menu a comment naming the colours,
// the colours, the keys of the banks the variant has key bytes for, and the text.
QString settingsLines(OsVariant variant, const MenuSettings &menu);

// The text area's bytes as one ASCII line and back: line breaks, backslashes, control codes and
// bytes above 0x7F as escapes.
QString escapeTextBytes(const QByteArray &bytes);
std::optional<QByteArray> unescapeTextBytes(const QString &line);
