#include "core/diskimages/programimage.h"

#include <QCoreApplication>

// A .p00 file is PC64's form of one C64 program: "C64File" and a zero byte, the C64 name in 16 bytes
// (padded with zero bytes), a zero byte and a REL file's record size, then the bytes of the .PRG file.

namespace {

struct DiskImages {
    Q_DECLARE_TR_FUNCTIONS(DiskImages)
};

constexpr char Signature[] = "C64File";   // with its terminating zero byte, as the file holds it
constexpr int SignatureSize = 8;
constexpr int NameField = 8;
constexpr int NameSize = 16;
constexpr int HeaderSize = 26;

} // namespace

ProgramImage pc64FileFrom(const QByteArray &bytes)
{
    ProgramImage image;
    image.bytes = bytes;
    image.directory.kind = ImageKind::Pc64;
    if (bytes.size() < HeaderSize || bytes.left(SignatureSize) != QByteArray(Signature, SignatureSize)) {
        image.error = DiskImages::tr("it does not begin as a .p00 file does (\"C64File\")");
        return image;
    }
    QByteArray name = bytes.mid(NameField, NameSize);
    if (const qsizetype end = name.indexOf('\0'); end >= 0)
        name.truncate(end);
    ImageEntry entry;
    entry.nameField = name + QByteArray(NameSize - name.size(), ShiftedSpace);
    entry.dataOffset = HeaderSize;
    entry.dataLength = bytes.size() - HeaderSize;
    entry.blocks = int((entry.dataLength + 253) / 254);
    image.directory.entries << entry;
    return image;
}
