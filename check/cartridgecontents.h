#pragma once

#include "core/cartridge/programentry.h"
#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the check knows of a cartridge: its bytes, and the programs that should lie in its banks.

struct ExpectedProgram {
    int bank = 0;
    QByteArray data;   // as stored in the ROM, without a stripped load address
    QString name;      // the path as the user gave it, and an image's entry behind it ("games.d64: ELITE")
    bool basicStartAdded = false;  // `data` holds a BASIC program with the BASIC start around it
    // `data` holds the move start in front of the program, which moves it to this load address
    std::optional<quint16> movedTo = std::nullopt;
};

// The window's laid-out program list, each program expected in the bank where its layout put it.
QList<ExpectedProgram> expectedPrograms(const ProgramList &programs);

struct CartridgeContents {
    QByteArray image;
    OsVariant variant = OsVariant::Vardo28;
    QList<ExpectedProgram> programs;
    // The programs are all that the cartridge holds (the window's list): a bank that none of them covers
    // holds nothing. Else (the programs a check of an image file is told to expect) only the bank's
    // bytes tell whether it holds something else.
    bool everyProgram = false;

    const OsImageLayout &layout() const { return osImageLayout(variant); }
};

// The expected program that holds a bank's bytes: one starting there, else one from an earlier bank
// that the bank lies inside.
struct ProgramInBank {
    int index = -1;            // in the list of programs
    bool startsThere = false;  // false: the bank is the middle or end of a longer program
};
std::optional<ProgramInBank> programInBank(const QList<ExpectedProgram> &programs, const OsImageLayout &layout, int bank);

// A bank that holds nothing but one fill byte (0x00 or 0xFF) from where a program would start: no
// program lies there. A bank past the image's end counts as fill.
bool holdsFillOnly(const QByteArray &image, const OsImageLayout &layout, int bank);
