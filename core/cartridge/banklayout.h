#pragma once

#include "core/cartridge/programentry.h"
#include "core/menuos/osimagelayout.h"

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
// always accepted, even past the cartridge's end (a single program on a larger EPROM; programRefusal
// bounds its length); an exact fit is accepted.
bool hasRoomFor(const ProgramList &programs, qint64 length, int maxPrograms);

// Whether the laid-out programs end within the `maxPrograms` banks of the cartridge. A new order can
// fail it where the old one passed: the program beside the menu image in bank 0 may need a bank more.
bool endsWithinCartridge(const ProgramList &programs, int maxPrograms);

// What the user is told when a program has no room (translated in the context "MainWindow").
inline constexpr char NoFreeSpaceText[] =
    QT_TRANSLATE_NOOP("MainWindow", "Not adding! No free space! Move programs not to waste so much or compress!");

// The most bytes a program can have: what the menu copies (MenuCopyLength); a longer program never lies
// whole in the C64's memory.
inline constexpr qint64 MaxProgramLength = MenuCopyLength;
static_assert(MaxProgramLength == 63231, "the refusal text names the number");

// What the user is told for a program that can never run (translated in the context "MainWindow").
inline constexpr char ProgramTooLongText[] =
    QT_TRANSLATE_NOOP("MainWindow", "Not adding! The program is longer than 63231 bytes, the C64's memory from $0801 to $FEFF!");
inline constexpr char EmptyProgramText[] =
    QT_TRANSLATE_NOOP("MainWindow", "Not adding! The program is empty!");

// Why a program of `length` bytes (its load address stripped) is refused whatever else is queued: the
// text above, or nullptr when it can run. An empty program would share its bank with the next one.
const char *programRefusal(qint64 length);
