#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <optional>

// The move start: a program that loads elsewhere than $0801 stored with it lies where LOAD"NAME",8,1
// would have put it and starts as SYS does after NEW.
//
// The menu copies every program's bytes to $0801 and runs them through BASIC's statement loop. Stored
// with the start, a program's first line is "0 SYS2061"; the routine at 2061, in front of the program's
// bytes, sets BASIC's pointers as NEW leaves them, moves the bytes to their load address (down or up,
// whichever way the two ranges overlap) and jumps to the start address with BASIC, the KERNAL, I/O and
// the cartridge as the boot left it showing, and interrupts on.

// The translation context of the refusals: MoveStart::tr("...") is how lupdate finds them.
struct MoveStart {
    Q_DECLARE_TR_FUNCTIONS(MoveStart)
};

// The bytes that the start adds to a program: the start line and the routine.
qsizetype moveStartSize();

// Why a program of `length` bytes loading at `loadAddress` cannot take the move start, in the user's
// words ("its bytes at $C000-$D387 would reach the I/O area $D000-$DFFF, ..."); none where it can. It
// cannot where its bytes would overwrite the processor port or the mover while the move runs, where its
// bytes or the start and its bytes stored at $0801 would reach the I/O area, which the move cannot read
// or write as RAM, or where they would run past $FFFF. An empty program has nothing to move.
std::optional<QString> moveStartRefusal(quint16 loadAddress, qsizetype length);

// The program's own bytes (the load address stripped) with the start in front of it, moved to
// `loadAddress` and started at `startAddress`; none where moveStartRefusal() refuses it.
std::optional<QByteArray> withMoveStart(const QByteArray &program, quint16 loadAddress, quint16 startAddress);

// Whether `bytes` begin with the move start, whatever program it was patched for: what the menu's copy of
// them runs is the start line and the routine.
bool storedWithMoveStart(const QByteArray &bytes);

// Where a program stored with the start starts: the address its jump was patched with.
quint16 moveStartAddress(const QByteArray &wrapped);

// The program's own bytes inside a program stored with the start: what lies at its load address once the
// start ran.
QByteArray programInsideMoveStart(const QByteArray &wrapped);
