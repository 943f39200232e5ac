#include "core/cartridge/programkind.h"

#include "core/cartridge/basiclines.h"

#include <QCoreApplication>

namespace {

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
    const std::optional<QList<BasicLine>> lines = basicLines(program);
    if (!lines)
        return ProgramKind::NotBasic;
    return firstToken(program, lines->first().textOffset()) == SysToken ? ProgramKind::Sys : ProgramKind::Basic;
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
