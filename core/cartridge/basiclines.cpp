#include "core/cartridge/basiclines.h"

#include "core/menuos/osimagelayout.h"

namespace {

int wordAt(const QByteArray &bytes, qsizetype at)
{
    return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
}

} // namespace

std::optional<QList<BasicLine>> basicLines(const QByteArray &program)
{
    QList<BasicLine> lines;
    qsizetype line = 0;  // offset of the current line's link; the program lies at $0801
    for (;;) {
        if (line + 2 > program.size())
            return std::nullopt;  // the chain runs out before its 0x0000 end
        const int link = wordAt(program, line);
        if (link == 0)
            break;
        // The next line lies behind this one's link, number and 0 byte, and its own link is inside the program.
        const qsizetype next = qsizetype(link) - BasicStart;
        if (next < line + 5 || next + 2 > program.size())
            return std::nullopt;
        const qsizetype end = program.indexOf('\0', line + 4);
        if (end != next - 1)
            return std::nullopt;  // the line's 0 byte is not where the link says the next line starts
        lines << BasicLine{ line, wordAt(program, line + 2), next - line };
        line = next;
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines;
}

QList<RelinkProblem> relinkProblems(const QByteArray &program)
{
    QList<RelinkProblem> problems;
    for (const BasicLine &line : basicLines(program).value_or(QList<BasicLine>())) {
        if (line.isEmpty())
            problems << RelinkProblem{ RelinkProblemKind::EmptyLine, line };
        else if (line.length > LongestRelinkedLine)
            problems << RelinkProblem{ RelinkProblemKind::LongLine, line };
    }
    return problems;
}
