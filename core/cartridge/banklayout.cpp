/*
 * Places programs in the cartridge image and tests whether they fit; the fit tests read the last
 * program's offset, so layoutPrograms must have run first.
 */
#include "core/cartridge/banklayout.h"

#include "core/menuos/osimagelayout.h"

int bankOf(qint64 offset)
{
    return int(offset / BankSize);
}

qint64 bankEndAfter(qint64 offset, qint64 length)
{
    // A program of zero length on a bank boundary leaves the next one the same start.
    return ((offset + length - 1) / BankSize + 1) * BankSize;
}

qint64 bankEndAfter(const ProgramEntry &program)
{
    return bankEndAfter(program.offset, program.length());
}

void layoutPrograms(ProgramList &programs, int osImageSize)
{
    qint64 next = osImageSize;
    for (ProgramEntry &program : programs) {
        // An image of 483 bytes and a first program of 10000 end in bank 1, so the second program
        // starts at 16384.
        program.offset = qint32(next);
        next = bankEndAfter(program);
    }
}

bool hasRoomFor(const ProgramList &programs, qint64 length, int maxPrograms)
{
    if (programs.isEmpty())
        return true;
    return bankEndAfter(programs.last()) + length <= qint64(maxPrograms) * BankSize;
}

bool endsWithinCartridge(const ProgramList &programs, int maxPrograms)
{
    if (programs.isEmpty())
        return true;
    const ProgramEntry &last = programs.last();
    // Unlike hasRoomFor, this makes no exception for a single program that is too long.
    return last.offset + last.length() <= qint64(maxPrograms) * BankSize;
}

const char *programRefusal(qint64 length)
{
    if (length == 0)
        return EmptyProgramText;
    if (length > MaxProgramLength)
        return ProgramTooLongText;
    return nullptr;
}
