#pragma once

#include <QByteArray>

#include <optional>

// The BASIC start: a BASIC program stored with it starts from the cartridge as after LOAD and RUN.
//
// The menu runs every program through BASIC's statement loop with BASIC's pointers as NEW leaves them:
// the start of variables is $0803, so a BASIC program's first variable would be stored over its own
// first line. Wrapped, the program's first line is "0 SYS n"; the routine at n, behind the program's
// bytes, moves the program down to $0801, sets the start of variables to its end, BASIC's and the
// KERNAL's top of memory as the KERNAL's RAM test would find it, relinks the lines and runs it as RUN
// does.

// The bytes that the start adds to a program: the start line and the routine.
qsizetype basicStartSize();

// The longest program that can take the start: the routine behind it must lie below $8000, where the
// C64 sees RAM even when the cartridge still shows a bank after the boot.
qsizetype longestProgramForBasicStart();

// The program with the start around it, or nothing when it is longer than longestProgramForBasicStart().
std::optional<QByteArray> withBasicStart(const QByteArray &program);

// The program's own bytes inside a program stored with the start: what lies at $0801 once the start ran.
QByteArray programInsideBasicStart(const QByteArray &wrapped);
