#pragma once

#include <QByteArray>

#include <optional>

// The BASIC start: a BASIC program stored with it starts from the cartridge as after power-on, LOAD and
// RUN.
//
// The menu runs every program through BASIC's statement loop with BASIC's pointers as NEW leaves them:
// the start of variables is $0803, so a BASIC program's first variable would be stored over its own
// first line; and the screen is the menu's. Wrapped, the program's first line is "0 SYS2061"; the
// routine at 2061, in front of the program's bytes, sets up the screen as the KERNAL's power-on does
// (border and text light blue, background blue, cleared, the cursor at the top left), the start of
// variables at the program's end, BASIC's and the KERNAL's top of memory as the KERNAL's RAM test would
// find it, then moves the program down to $0801, relinks the lines and runs it as RUN does.

// The bytes that the start adds to a program: the start line and the routine.
qsizetype basicStartSize();

// The longest program that can take the start: BASIC's program area, $0801 to $9FFF.
qsizetype longestProgramForBasicStart();

// The program with the start in front of it, or nothing when it is empty or longer than
// longestProgramForBasicStart().
std::optional<QByteArray> withBasicStart(const QByteArray &program);

// The program's own bytes inside a program stored with the start: what lies at $0801 once the start ran.
QByteArray programInsideBasicStart(const QByteArray &wrapped);
