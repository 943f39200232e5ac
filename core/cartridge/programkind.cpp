#include "core/cartridge/programkind.h"

#include "core/menuos/osimagelayout.h"

#include <QCoreApplication>

namespace {

int wordAt(const QByteArray &bytes, qsizetype at)
{
    return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
}

// The first statement of the line whose text starts at `at`, behind the spaces that BASIC's CHRGET skips.
char firstToken(const QByteArray &program, qsizetype at)
{
    while (program[at] == ' ')
        ++at;
    return program[at];
}

} // namespace

ProgramKind programKind(const QByteArray &program)
{
    qsizetype line = 0;  // offset of the current line's link; the program lies at $0801
    bool firstLineIsSys = false;
    int lines = 0;
    for (;;) {
        if (line + 2 > program.size())
            return ProgramKind::NotBasic;  // the chain runs out before its 0x0000 end
        const int link = wordAt(program, line);
        if (link == 0)
            break;
        // The next line lies behind this one's link, number and 0 byte, and its own link is inside the program.
        const qsizetype next = qsizetype(link) - BasicStart;
        if (next < line + 5 || next + 2 > program.size())
            return ProgramKind::NotBasic;
        const qsizetype end = program.indexOf('\0', line + 4);
        if (end != next - 1)
            return ProgramKind::NotBasic;  // the line's 0 byte is not where the link says the next line starts
        if (lines == 0)
            firstLineIsSys = firstToken(program, line + 4) == SysToken;
        ++lines;
        line = next;
    }
    if (lines == 0)
        return ProgramKind::NotBasic;  // the text of NEW: no line to run
    return firstLineIsSys ? ProgramKind::Sys : ProgramKind::Basic;
}

QString programKindName(ProgramKind kind)
{
    switch (kind) {
    case ProgramKind::Basic:
        return QCoreApplication::translate("ProgramKind", "BASIC");
    case ProgramKind::Sys:
        return QCoreApplication::translate("ProgramKind", "SYS");
    case ProgramKind::NotBasic:
        break;
    }
    return QCoreApplication::translate("ProgramKind", "not BASIC");
}
