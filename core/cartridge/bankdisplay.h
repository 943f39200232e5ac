#pragma once

#include "core/cartridge/programentry.h"
#include "core/menuos/osimagelayout.h"

#include <QString>

#include <array>

// What the sixteen bank bars and labels show: the bytes used in each bank and the program that starts there.
struct BankBar {
    int used = 0;            // 0..8192
    bool closed = false;     // a program's last bank (or any bank under Lumo): its rest holds no program
    QString label;           // " " and the file name of the program starting in the bank, else empty
    QString continued;       // the file name of a program that started in an earlier bank and goes on here
};

using BankBars = std::array<BankBar, MaxBanks>;

// Bars for the queued programs; a bar past the sixteenth bank is never addressed.
BankBars bankBars(const ProgramList &programs, int osImageSize, bool lumo);

// A row of the program list: "1. Off:483B Len:10000B /home/c64/game.prg".
QString programRowText(int position, const ProgramEntry &program);
