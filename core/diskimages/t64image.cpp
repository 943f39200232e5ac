#include "core/diskimages/programimage.h"

#include "core/diskimages/petsciinames.h"

#include <QCoreApplication>

// A .t64 file holds the programs of a tape: a 64-byte header ("C64 tape image file" or "C64S tape file",
// the directory's size at 34 and the tape's name at 40), a directory of 32-byte entries from byte 64
// (the entry's kind, its 1541 file type, its start and end address, where its bytes lie in the file and
// its name at 16), then the programs' bytes without their load addresses.

namespace {

struct DiskImages {
    Q_DECLARE_TR_FUNCTIONS(DiskImages)
};

constexpr int HeaderSize = 64;
constexpr char Signature[] = "C64";
constexpr int DirectorySizeField = 34;
constexpr int TapeNameField = 40;
constexpr int TapeNameSize = 24;
constexpr int EntrySize = 32;
// Entry fields, from the entry's start.
constexpr int EntryKind = 0;
constexpr int EntryFileType = 1;
constexpr int EntryStart = 2;
constexpr int EntryEnd = 4;
constexpr int EntryOffset = 8;
constexpr int EntryName = 16;
constexpr int EntryNameSize = 16;
// The kind of an entry that holds a file (0 is a free entry, others hold a frozen machine).
constexpr quint8 TapeFileEntry = 1;
// A disk block carries 254 bytes of a file.
constexpr int BytesPerBlock = 254;

quint32 little(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// A tape name is padded with spaces (some writers use zero bytes): they are its padding, not its characters.
QByteArray withoutPadding(QByteArray name)
{
    while (!name.isEmpty() && (name.back() == ' ' || name.back() == '\0' || name.back() == ShiftedSpace))
        name.chop(1);
    return name;
}

} // namespace

ProgramImage tapeImageFrom(const QByteArray &bytes)
{
    ProgramImage image;
    image.bytes = bytes;
    image.directory.kind = ImageKind::Tape;
    if (bytes.size() < HeaderSize || !bytes.startsWith(Signature)) {
        image.error = DiskImages::tr("it does not begin as a .t64 tape image does (\"C64 tape image file\")");
        return image;
    }
    image.directory.title = withoutPadding(bytes.mid(TapeNameField, TapeNameSize));
    const qint64 entries = little(bytes, DirectorySizeField, 2);
    if (HeaderSize + entries * EntrySize > bytes.size()) {
        image.error = DiskImages::tr("its directory of %1 entries runs past the end of the file").arg(entries);
        return image;
    }
    for (qint64 slot = 0; slot < entries; ++slot) {
        const qsizetype at = HeaderSize + slot * EntrySize;
        if (quint8(bytes[at + EntryKind]) != TapeFileEntry)
            continue;
        ImageEntry entry;
        const quint8 type = quint8(bytes[at + EntryFileType]);
        // Some writers leave the 1541 type at 0 or 1: a tape's file is then a program.
        entry.typeByte = (type & ClosedBit) ? type : ClosedPrgType;
        entry.loadAddress = quint16(little(bytes, at + EntryStart, 2));
        // An end address of 0 is the end of memory, $FFFF's next byte.
        const qint64 end = little(bytes, at + EntryEnd, 2) == 0 ? 0x10000 : little(bytes, at + EntryEnd, 2);
        entry.dataLength = qMax<qint64>(end - entry.loadAddress, 0);
        entry.dataOffset = little(bytes, at + EntryOffset, 4);
        QByteArray name = withoutPadding(bytes.mid(at + EntryName, EntryNameSize));
        entry.nameField = name + QByteArray(EntryNameSize - name.size(), ShiftedSpace);
        entry.blocks = int((entry.dataLength + 2 + BytesPerBlock - 1) / BytesPerBlock);
        image.directory.entries << entry;
    }
    return image;
}
