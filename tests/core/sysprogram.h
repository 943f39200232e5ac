#pragma once

#include "core/cartridge/programentry.h"

#include <QByteArray>
#include <QString>

// A program as most cartridge programs are: one BASIC line `0 SYS 2061` and machine code behind it that
// runs for ever, so that its kind (SYS) raises nothing, its run after the start neither ends nor crashes,
// and a test sees only what it is about. `length` is at least 15.
inline QByteArray sysProgram(int length, char fill = char(0xEA))
{
    // Link $080B, line 0, SYS token, "2061", end of line, end of program; then the machine code at $080D:
    // `fill` (NOPs), and a JMP $080D back to its start at the program's end.
    QByteArray bytes("\x0B\x08\x00\x00\x9E" "2061" "\x00\x00\x00", 12);
    const QByteArray loop("\x4C\x0D\x08", 3);
    bytes += QByteArray(qMax(0, length - int(bytes.size() + loop.size())), fill);
    return bytes + loop;
}

inline ProgramEntry sysProgramEntry(const QString &path, int length)
{
    ProgramEntry entry;
    entry.data = sysProgram(length);
    entry.path = path;
    return entry;
}
