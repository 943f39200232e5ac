#pragma once

// BASIC programs as LOAD puts them at $0801, built in code: each line is a link to the next line, its
// number, its tokenized text and a 0 byte; a link of 0x0000 ends the text.

#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <utility>

namespace basictoken {
inline constexpr char End = char(0x80);
inline constexpr char Goto = char(0x89);
inline constexpr char If = char(0x8B);
inline constexpr char Rem = char(0x8F);
inline constexpr char Poke = char(0x97);
inline constexpr char Print = char(0x99);
inline constexpr char Sys = char(0x9E);
inline constexpr char Plus = char(0xAA);
inline constexpr char Times = char(0xAC);
inline constexpr char Equals = char(0xB2);
inline constexpr char Less = char(0xB3);
inline constexpr char Asc = char(0xC6);
} // namespace basictoken

// Lines of tokenized text with their numbers.
inline QByteArray numberedBasicText(const QList<std::pair<int, QByteArray>> &lines)
{
    QByteArray program;
    for (const auto &[number, text] : lines) {
        const int next = BasicStart + int(program.size()) + 4 + int(text.size()) + 1;
        program += char(next & 0xFF);
        program += char(next >> 8);
        program += char(number & 0xFF);
        program += char(number >> 8);
        program += text;
        program += '\0';
    }
    program += QByteArray(2, '\0');
    return program;
}

// Lines of tokenized text, numbered 10, 20, ...
inline QByteArray basicText(const QList<QByteArray> &lines)
{
    QList<std::pair<int, QByteArray>> numbered;
    for (const QByteArray &text : lines)
        numbered.append({ int(numbered.size() + 1) * 10, text });
    return numberedBasicText(numbered);
}

// PRINT "AAA...": the text of a line that is `length` bytes long from its link to its 0 byte (at least 8).
inline QByteArray printLineOfLength(int length)
{
    constexpr int lineOverhead = 5;  // link, number, 0 byte
    return QByteArray(1, basictoken::Print) + '"' + QByteArray(length - lineOverhead - 3, 'A') + '"';
}

// 10 A=5:B=A*2:C$="X"+"Y":POKE 49152,B:POKE 49153,ASC(C$) - variables, a string and the results in RAM.
inline QByteArray oneLineBasicProgram()
{
    using namespace basictoken;
    return basicText({QByteArray("A") + Equals + "5:B" + Equals + "A" + Times + "2:C$" + Equals + "\"X\"" + Plus
                      + "\"Y\":" + Poke + "49152,B:" + Poke + "49153," + Asc + "(C$)"});
}

// `count` lines of about `lineLength` bytes each: PRINT lines, REM lines, and a GOTO at the end.
inline QByteArray manyLineBasicProgram(int count, int lineLength = 30)
{
    using namespace basictoken;
    QList<QByteArray> lines;
    for (int i = 0; i + 1 < count; ++i) {
        const QByteArray text = (i % 2 ? QByteArray(1, Rem) : QByteArray(1, Print) + "\"LINE ")
            + QByteArray::number(i);
        lines << text + QByteArray(std::max(0, lineLength - int(text.size()) - 1), 'A' + char(i % 26))
                   + (i % 2 ? "" : "\"");
    }
    lines << QByteArray(1, Goto) + "10";
    return basicText(lines);
}

// REM lines of up to 80 bytes, then `lastLine`: a program of exactly `length` bytes (the REM lines at least 6).
inline QByteArray remLinesThen(const QByteArray &lastLine, int length)
{
    constexpr int lineOverhead = 5;  // link, number, 0 byte
    constexpr int longest = 80, shortest = lineOverhead + 1;
    QList<QByteArray> lines;
    int rest = length - 2 - (lineOverhead + int(lastLine.size()));  // the 0x0000 end, and the last line
    while (rest > longest + shortest) {
        lines << QByteArray(1, basictoken::Rem) + QByteArray(longest - shortest, 'R');
        rest -= longest;
    }
    lines << QByteArray(1, basictoken::Rem) + QByteArray(rest - shortest, 'E') << lastLine;
    return basicText(lines);
}

// A BASIC program of exactly `length` bytes (at least 8): REM lines of up to 80 bytes.
inline QByteArray basicProgramOfLength(int length)
{
    constexpr int lineOverhead = 5;  // link, number, 0 byte
    QList<QByteArray> lines;
    int rest = length - 2 - lineOverhead;  // the 0x0000 end, and the last line
    while (rest > 80 + lineOverhead) {
        lines << QByteArray(1, basictoken::Rem) + QByteArray(80 - 1, 'R');
        rest -= 80 + lineOverhead;
    }
    lines << QByteArray(1, basictoken::Rem) + QByteArray(rest - 1, 'E');
    return basicText(lines);
}
