#include "core/cartridge/movestart.h"

#include "core/cartridge/movestartlayout.h"
#include "core/cartridge/startresource.h"
#include "core/hextext.h"
#include "core/menuos/osimagelayout.h"

#include <algorithm>

namespace {

using namespace MoveStartLayout;

// The start line and the routine as assembled (core/cartridge/6502/movestart.s).
const QByteArray &assembledStart()
{
    static const QByteArray bytes = startResource(QStringLiteral(":/cartridge/movestart.bin"));
    return bytes;
}

// Where the program's bytes lie once the menu copied it to $0801: behind the start line and the routine.
constexpr int storedAddress = BasicStart + ResourceSize;

constexpr int IoAreaLast = IoAreaFirst + 0x0FFF;  // $DFFF: the I/O chips, colour RAM and the cartridge's I/O lines

// The fields that withMoveStart() patches for each program: offset and size.
struct PatchedField {
    int offset;
    int size;
};
constexpr PatchedField patchedFields[] = {
    { FirstIndexOffset, 1 }, { PageCountOffset, 1 }, { DownwardsOffset, 1 }, { DownFromOffset, 2 },
    { DownToOffset, 2 },     { UpFromOffset, 2 },    { UpToOffset, 2 },      { StartOffset, 2 },
};

bool patched(int offset)
{
    return std::any_of(std::begin(patchedFields), std::end(patchedFields), [offset](const PatchedField &field) {
        return offset >= field.offset && offset < field.offset + field.size;
    });
}

} // namespace

qsizetype moveStartSize()
{
    return ResourceSize;
}

std::optional<QString> moveStartRefusal(quint16 loadAddress, qsizetype length)
{
    if (length <= 0)
        return MoveStart::tr("it has no bytes to move");
    const qint64 last = qint64(loadAddress) + length - 1;
    if (loadAddress < MoverEnd)
        return MoveStart::tr("its bytes at %1-%2 would overwrite the move start while it runs: the processor port "
                             "and the mover at $0000-%3")
            .arg(hexAddress(loadAddress), hexAddress(std::min<qint64>(last, 0xFFFF)), hexAddress(MoverEnd - 1));
    if (last > 0xFFFF)
        return MoveStart::tr("its %1 bytes from %2 would run past $FFFF").arg(length).arg(hexAddress(loadAddress));
    if (last >= IoAreaFirst && loadAddress <= IoAreaLast)
        return MoveStart::tr("its bytes at %1-%2 would reach the I/O area %3-%4, where the move reaches no RAM")
            .arg(hexAddress(loadAddress), hexAddress(last), hexAddress(IoAreaFirst), hexAddress(IoAreaLast));
    // The move reads the bytes where the menu's copy put them, with the start in front of them.
    const qint64 storedLast = storedAddress + length - 1;
    if (storedLast >= IoAreaFirst)
        return MoveStart::tr("with the move start in front of them, its %1 bytes copied to $0801 would reach the "
                             "I/O area %2-%3, where the move reads no RAM")
            .arg(length)
            .arg(hexAddress(IoAreaFirst), hexAddress(IoAreaLast));
    return std::nullopt;
}

std::optional<QByteArray> withMoveStart(const QByteArray &program, quint16 loadAddress, quint16 startAddress)
{
    const qsizetype length = program.size();
    if (moveStartRefusal(loadAddress, length))
        return std::nullopt;
    QByteArray wrapped = assembledStart();

    // The mover moves whole pages of its index register, one of them partial (see the 6502 source): down
    // it moves the first byte first and the partial page first, up the last byte first and the last page
    // first.
    const int pages = int((length + 0xFF) >> 8);
    wrapped[PageCountOffset] = char(pages);
    const bool downwards = loadAddress < storedAddress;
    wrapped[DownwardsOffset] = char(downwards ? 1 : 0);
    if (downwards) {
        const int firstIndex = int(-length & 0xFF);
        wrapped[FirstIndexOffset] = char(firstIndex);
        patchWord(wrapped, DownFromOffset, storedAddress - firstIndex);
        patchWord(wrapped, DownToOffset, loadAddress - firstIndex);
    } else {
        wrapped[FirstIndexOffset] = char(length & 0xFF);
        const int lastPage = (pages - 1) * 256;
        patchWord(wrapped, UpFromOffset, storedAddress + lastPage);
        patchWord(wrapped, UpToOffset, loadAddress + lastPage);
    }
    patchWord(wrapped, StartOffset, startAddress);
    return wrapped + program;
}

bool storedWithMoveStart(const QByteArray &bytes)
{
    if (bytes.size() < ResourceSize)
        return false;
    const QByteArray &start = assembledStart();
    for (int offset = 0; offset < ResourceSize; ++offset) {
        if (!patched(offset) && bytes[offset] != start[offset])
            return false;
    }
    return true;
}

quint16 moveStartAddress(const QByteArray &wrapped)
{
    return quint16(quint8(wrapped[StartOffset]) | quint8(wrapped[StartOffset + 1]) << 8);
}

QByteArray programInsideMoveStart(const QByteArray &wrapped)
{
    return wrapped.mid(ResourceSize);
}
