#include "core/cartridge/basicstart.h"

#include "core/cartridge/basicstartlayout.h"
#include "core/menuos/osimagelayout.h"

#include <QFile>

namespace {

using namespace BasicStartLayout;

// The start line and the routine as assembled (core/cartridge/6502/basicstart.s).
const QByteArray &assembledStart()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(":/cartridge/basicstart.bin"));
        const bool opened = file.open(QIODevice::ReadOnly);
        Q_UNUSED(opened);  // a resource compiled into the library always opens
        return file.readAll();
    }();
    return bytes;
}

} // namespace

qsizetype basicStartSize()
{
    return ResourceSize;
}

qsizetype longestProgramForBasicStart()
{
    return qsizetype(RoutineRamEnd) - BasicStart - ResourceSize;
}

std::optional<QByteArray> withBasicStart(const QByteArray &program)
{
    const qsizetype length = program.size();
    if (length > longestProgramForBasicStart())
        return std::nullopt;
    const QByteArray &start = assembledStart();
    QByteArray startLine = start.first(StartLineSize);
    QByteArray routine = start.sliced(StartLineSize);

    // The routine lies right behind the program's bytes, which lie behind the start line.
    const int routineAddress = BasicStart + StartLineSize + int(length);
    const QByteArray digits = QByteArray::number(routineAddress).rightJustified(SysDigitsCount, ' ');
    startLine.replace(SysDigitsOffset, SysDigitsCount, digits);

    const int end = BasicStart + int(length);
    routine[WholePagesOffset - StartLineSize] = char(length >> 8);
    routine[LastPageBytesOffset - StartLineSize] = char(length & 0xFF);
    routine[EndLowOffset - StartLineSize] = char(end & 0xFF);
    routine[EndHighOffset - StartLineSize] = char(end >> 8);
    return startLine + program + routine;
}

QByteArray programInsideBasicStart(const QByteArray &wrapped)
{
    return wrapped.mid(StartLineSize, wrapped.size() - ResourceSize);
}
