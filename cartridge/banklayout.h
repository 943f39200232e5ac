#pragma once

#include "cartridge/programentry.h"

// Where programs lie in the cartridge image. The first program starts right behind the menu image in
// bank 0; every further one at the first bank boundary after the previous program's last byte, because
// the menu copies a program from the start of a bank.

int bankOf(qint64 offset);

// The first bank boundary after the program's last byte: where the next program starts.
qint64 bankEndAfter(qint64 offset, qint64 length);
qint64 bankEndAfter(const ProgramEntry &program);

// Sets every program's offset by the bank rule, the first one at osImageSize.
void layoutPrograms(ProgramList &programs, int osImageSize);

// The free-space test for a new program of `length` bytes behind the queued ones. The first program is
// always accepted (whatever its length); an exact fit is accepted.
bool hasRoomFor(const ProgramList &programs, qint64 length, int maxPrograms);

// What the user is told when a program has no room (translated in the context "MainWindow").
inline constexpr char NoFreeSpaceText[] =
    QT_TRANSLATE_NOOP("MainWindow", "Not adding! No free space! Move programs not to waste so much or compress!");
