#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// BASIC text as it lies at $0801: a chain of lines, each its link (two bytes, the address of the next
// line), its number (two bytes), its tokens and a 0 byte; a link of 0x0000 ends the chain.

struct BasicLine {
    qsizetype offset = 0;   // of its link, counted from $0801
    int number = 0;
    qsizetype length = 0;   // from its link to its 0 byte, both included

    qsizetype textOffset() const { return offset + 4; }
    bool isEmpty() const { return length == 5; }  // nothing between its number and its 0 byte
};

// The lines of the chain in order; none when the bytes are no chain: it runs out before its 0x0000 end,
// a link does not point forward to right behind its line's 0 byte or leads out of the program, or there
// is no line at all (the text of NEW). Bytes behind the chain's end (machine code) do not matter.
std::optional<QList<BasicLine>> basicLines(const QByteArray &program);

// What BASIC's relink after LOAD (LINKPRG at $A533, which a BASIC start calls too) cannot do with a
// line. It finds a line's end with LDY #4, then INY before each LDA (zp),Y: the scan starts at the
// second byte behind the number, so an empty line takes a 0 byte of the next line for its end and the
// chain breaks; and its index is one byte, so on a line of 256 bytes or more it wraps and rescans the
// line from its link, looping for ever (or, where a 0 lies in the link or number, linking into the
// line's own text).
enum class RelinkProblemKind {
    EmptyLine,
    LongLine,
};

struct RelinkProblem {
    RelinkProblemKind kind = RelinkProblemKind::EmptyLine;
    BasicLine line;
};

// The longest line that the relink links: its 0 byte at most 254 bytes behind its link.
inline constexpr qsizetype LongestRelinkedLine = 255;

// Every line of the program that the relink cannot link, in order; none for bytes that are no chain.
QList<RelinkProblem> relinkProblems(const QByteArray &program);
