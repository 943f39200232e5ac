#pragma once

#include "core/menuos/osimagelayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The C64 screen is 40 columns wide: a longer menu line wraps into the next one.
inline constexpr int MenuLineColumns = 40;

// One program as its menu line names it: the key that starts its bank and a name.
struct MenuLineProgram {
    int key = 0;    // the PETSCII code of its bank's key
    QString name;   // from the file name or the disk entry
};

// The menu text that lists the programs: `title` on the first line, then one line per program, its
// key, two blanks and its name. Everything in upper case, which the C64 shows as letters (its lower
// case is graphics), other characters than the C64 shows alike as '?'; each line cut to 40 columns.
// Lines that do not fit into the variant's room for the text are left out, whole.
QString menuTextFromPrograms(const QString &title, const QList<MenuLineProgram> &programs, const OsImageLayout &layout);

// The name a program file gives a menu line: its name without the suffix.
QString menuNameOfFile(const QString &path);
