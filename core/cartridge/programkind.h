#pragma once

#include <QByteArray>
#include <QString>

// What a program is, as it will lie at $0801 once the menu has copied it there (its bytes without a
// load address). The menu starts every program through BASIC's statement loop, as RUN does, so only
// BASIC text can run; machine code runs when the first line is a SYS line that calls it.
enum class ProgramKind {
    Basic,     // BASIC text that goes on after its first statement, or whose first statement is not SYS
    Sys,       // one line that is one SYS statement: the start line of machine code behind BASIC's end
    NotBasic,  // anything else: BASIC would stop with an error or run into garbage
};

// BASIC text is a chain of lines (see basicLines): a link of two bytes (the address of the next line), a
// line number of two bytes, tokens, and a 0 byte. The chain ends with a link of 0x0000; every link points
// forward and stays inside the program. Bytes behind the end of the chain (machine code) do not matter.
// A SYS whose line or program goes on ("10 SYS 2200:A=A+1", or a line 20) hands control back to BASIC
// text that stores variables: that is BASIC, which needs its start of variables set as LOAD sets it.
ProgramKind programKind(const QByteArray &program);

// "BASIC", "SYS" or "not BASIC", as the user is told.
QString programKindName(ProgramKind kind);

// BASIC's token for SYS.
inline constexpr char SysToken = char(0x9E);
