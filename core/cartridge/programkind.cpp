#include "core/cartridge/programkind.h"

#include "core/cartridge/basiclines.h"

#include <QCoreApplication>

namespace {

constexpr char Space = ' ';
constexpr char Colon = ':';   // BASIC's statement separator
constexpr char Quote = '"';   // a colon between quotes is a string's character

// The first statement of the line whose text starts at `at`, behind the spaces that BASIC's CHRGET skips.
qsizetype firstTokenAt(const QByteArray &program, qsizetype at)
{
    while (program[at] == Space)
        ++at;
    return at;
}

// Whether a statement follows the one that starts at `at` in the line that ends at `end` (its 0 byte): a
// colon outside quotes with more than spaces and colons behind it, which BASIC's statement loop skips.
bool moreStatements(const QByteArray &program, qsizetype at, qsizetype end)
{
    bool quoted = false;
    bool separated = false;
    for (; at < end; ++at) {
        const char c = program[at];
        if (separated && c != Space && c != Colon)
            return true;
        if (c == Quote)
            quoted = !quoted;
        else if (c == Colon && !quoted)
            separated = true;
    }
    return false;
}

} // namespace

ProgramKind programKind(const QByteArray &program)
{
    const std::optional<QList<BasicLine>> lines = basicLines(program);
    if (!lines)
        return ProgramKind::NotBasic;
    const BasicLine &first = lines->first();
    const qsizetype token = firstTokenAt(program, first.textOffset());
    const qsizetype lineEnd = first.offset + first.length - 1;
    if (lines->size() == 1 && program[token] == SysToken && !moreStatements(program, token + 1, lineEnd))
        return ProgramKind::Sys;
    return ProgramKind::Basic;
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
