#include "core/cartridge/basicstart.h"

#include "core/cartridge/basicstartlayout.h"
#include "core/cartridge/startresource.h"
#include "core/menuos/osimagelayout.h"

namespace {

using namespace BasicStartLayout;

// The start line and the routine as assembled (core/cartridge/6502/basicstart.s).
const QByteArray &assembledStart()
{
    static const QByteArray bytes = startResource(QStringLiteral(":/cartridge/basicstart.bin"));
    return bytes;
}

} // namespace

qsizetype basicStartSize()
{
    return ResourceSize;
}

qsizetype longestProgramForBasicStart()
{
    return qsizetype(ProgramAreaEnd) - BasicStart;
}

std::optional<QByteArray> withBasicStart(const QByteArray &program)
{
    const qsizetype length = program.size();
    if (length == 0 || length > longestProgramForBasicStart())
        return std::nullopt;  // an empty program would make the mover's page count 0: 256 pages
    QByteArray wrapped = assembledStart();

    // The mover moves whole pages of its index register, the first one short: it holds the length's
    // last partial page, so that one loop moves every byte and no more.
    const int firstIndex = int(-length & 0xFF);
    const int programAddress = BasicStart + ResourceSize;
    wrapped[FirstIndexOffset] = char(firstIndex);
    wrapped[PageCountOffset] = char((length + 0xFF) >> 8);
    patchWord(wrapped, FromOffset, programAddress - firstIndex);
    patchWord(wrapped, ToOffset, BasicStart - firstIndex);

    const int end = BasicStart + int(length);
    wrapped[EndLowOffset] = char(end & 0xFF);
    wrapped[EndHighOffset] = char(end >> 8);
    return wrapped + program;
}

QByteArray programInsideBasicStart(const QByteArray &wrapped)
{
    return wrapped.mid(ResourceSize);
}
