/*
 * Picks the reader for a C64 program file by its suffix and turns a chosen entry into the bytes of
 * a .PRG file. programFileKindOf gives the kind, which selects the size limit and, in
 * programImageFrom, the format's reader. entryFile then works from the resulting ProgramImage and
 * goes by its directory.kind, no longer by the suffix. Failures travel as text in the error
 * fields.
 */
#include "core/diskimages/programimage.h"

#include "core/cartridge/inputfiles.h"
#include "core/diskimages/petsciinames.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <array>

namespace {

struct DiskImages {
    Q_DECLARE_TR_FUNCTIONS(DiskImages)
};

struct KindOfSuffix {
    const char *suffix;
    ProgramFileKind kind;
};

constexpr std::array<KindOfSuffix, 3> imageSuffixes = { {
    { "d64", ProgramFileKind::DiskImage },
    { "t64", ProgramFileKind::TapeImage },
    { "p00", ProgramFileKind::Pc64File },
} };

} // namespace

ProgramFileKind programFileKindOf(const QString &path)
{
    // Only what follows the last dot counts: GAME.D64 is a disk image, game.d64.prg a plain
    // program.
    const QString suffix = QFileInfo(path).suffix();
    for (const KindOfSuffix &entry : imageSuffixes) {
        if (suffix.compare(QLatin1String(entry.suffix), Qt::CaseInsensitive) == 0)
            return entry.kind;
    }
    return ProgramFileKind::Program;
}

bool holdsSeveralFiles(ProgramFileKind kind)
{
    return kind == ProgramFileKind::DiskImage || kind == ProgramFileKind::TapeImage;
}

qint64 fileLimitOf(ProgramFileKind kind)
{
    switch (kind) {
    case ProgramFileKind::DiskImage:
        return DiskImageFileLimit;
    case ProgramFileKind::TapeImage:
        return TapeImageFileLimit;
    case ProgramFileKind::Pc64File:
        return Pc64FileLimit;
    case ProgramFileKind::Program:
        break;
    }
    return ProgramFileLimit;
}

ProgramImage programImageFrom(const QByteArray &bytes, ProgramFileKind kind)
{
    switch (kind) {
    case ProgramFileKind::DiskImage:
        return diskImageFrom(bytes);
    case ProgramFileKind::TapeImage:
        return tapeImageFrom(bytes);
    case ProgramFileKind::Pc64File:
    // A plain program does not belong here: pc64FileFrom refuses it unless it begins with the .p00
    // signature.
    case ProgramFileKind::Program:
        break;
    }
    return pc64FileFrom(bytes);
}

EntryFile entryFile(const ProgramImage &image, int index)
{
    EntryFile file;
    if (index < 0 || index >= image.directory.entries.size()) {
        // The index counts from 0, the message from 1: index 0 in an empty directory is reported
        // as entry 1.
        file.error = DiskImages::tr("it has no entry %1").arg(index + 1);
        return file;
    }
    const ImageEntry &entry = image.directory.entries[index];
    const QString name = petsciiNameText(entry.name());
    switch (image.directory.kind) {
    case ImageKind::Disk:
        file = diskEntryFile(image, entry);
        break;
    case ImageKind::Tape:
        // Checked before mid(), which would quietly return fewer bytes than the entry promises.
        // The sum is 64-bit, so a large offset cannot wrap round.
        if (entry.dataOffset + entry.dataLength > image.bytes.size()) {
            file.error = DiskImages::tr("\"%1\": its %2 bytes from byte %3 run past the end of the file (%4 bytes)")
                             .arg(name)
                             .arg(entry.dataLength)
                             .arg(entry.dataOffset)
                             .arg(image.bytes.size());
            return file;
        }
        // The tape's bytes come without their load address, which the entry holds.
        file.bytes = QByteArray(1, char(entry.loadAddress & 0xFF)) + char(entry.loadAddress >> 8)
            + image.bytes.mid(entry.dataOffset, entry.dataLength);
        break;
    case ImageKind::Pc64:
        // These bytes already begin with their load address, so none is put before them.
        file.bytes = image.bytes.mid(entry.dataOffset);
        break;
    }
    // The two load address bytes count towards the limit. An error from diskEntryFile is kept as
    // it is.
    if (file.error.isEmpty() && file.bytes.size() > ProgramFileLimit) {
        file.bytes.clear();
        file.error = DiskImages::tr("\"%1\": it is longer than %2 bytes, the most a program file can hold")
                         .arg(name)
                         .arg(ProgramFileLimit);
    }
    return file;
}
