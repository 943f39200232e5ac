#include "core/diskimages/programimage.h"

#include "core/diskimages/petsciinames.h"
#include "core/hextext.h"

#include <QCoreApplication>

#include <array>
#include <optional>
#include <vector>

// A .d64 file holds a 1541 disk sector by sector, track 1 first: 256 bytes each, 21 sectors on tracks 1-17,
// 19 on 18-24, 18 on 25-30 and 17 from track 31 on (35 tracks, or 40 for disks formatted past the 1541's
// own end), optionally followed by one error byte per sector (1, or 0 from some tools: read as written;
// any other: the drive reported an error there and cannot read it). Track 18 holds the BAM in sector 0 and the
// directory from sector 1 on; each sector begins with the track and sector of the next, a track of 0
// marking the last, whose second byte is then the position of its last byte.

namespace {

struct DiskImages {
    Q_DECLARE_TR_FUNCTIONS(DiskImages)
};

constexpr int SectorSize = 256;
constexpr int DirectoryTrack = 18;
constexpr int FirstDirectorySector = 1;
constexpr int EntrySize = 32;
constexpr int EntriesPerSector = SectorSize / EntrySize;
// Error bytes that say a sector reads fine.
constexpr quint8 NoError = 0x01;
constexpr quint8 NoErrorWritten = 0x00;
// The first two bytes of a sector link it to the next; a file's bytes follow.
constexpr int DataStart = 2;

struct SpeedZone {
    int lastTrack;
    int sectors;
};
constexpr std::array<SpeedZone, 4> speedZones = { { { 17, 21 }, { 24, 19 }, { 30, 18 }, { 40, 17 } } };

struct DiskSize {
    int tracks;
    qint64 bytes;   // with the error bytes, one per sector, or without them
};
constexpr std::array<DiskSize, 4> diskSizes = { { { 35, 174848 }, { 35, 175531 }, { 40, 196608 }, { 40, 197376 } } };

// Where the BAM keeps the disk's name, id and DOS type, and the free sectors of each track 1-35.
constexpr int BamFreeCounts = 0x04;
constexpr int BamDiskName = 0x90;
constexpr int BamDiskId = 0xA2;
constexpr int DiskIdAndDosType = 5;   // id, a shifted space, DOS type: "01 2A"
constexpr int BamTracks = 35;

// Directory entry fields, from the entry's start.
constexpr int EntryType = 2;
constexpr int EntryTrack = 3;
constexpr int EntrySector = 4;
constexpr int EntryName = 5;
constexpr int EntryNameSize = 16;
constexpr int EntryBlocks = 30;

int sectorsOn(int track)
{
    for (const SpeedZone &zone : speedZones) {
        if (track <= zone.lastTrack)
            return zone.sectors;
    }
    return 0;
}

class Disk {
public:
    Disk(const QByteArray &bytes, int tracks) : bytes_(bytes), tracks_(tracks)
    {
        for (int track = 1; track <= tracks; ++track) {
            firstSector_.push_back(sectorCount_);
            sectorCount_ += sectorsOn(track);
        }
    }

    // The sector's error byte where it says the drive could not read it; none without error bytes.
    std::optional<quint8> readError(int track, int sector) const
    {
        const qint64 at = qint64(sectorCount_) * SectorSize + number(track, sector);
        if (at >= bytes_.size())
            return std::nullopt;
        const quint8 code = quint8(bytes_[at]);
        return code == NoError || code == NoErrorWritten ? std::nullopt : std::optional<quint8>(code);
    }

    int sectorCount() const { return sectorCount_; }
    bool exists(int track, int sector) const
    {
        return track >= 1 && track <= tracks_ && sector >= 0 && sector < sectorsOn(track);
    }
    // The sector's number counted from track 1, sector 0; the sector must exist.
    int number(int track, int sector) const { return firstSector_[track - 1] + sector; }
    const uchar *sector(int track, int sector) const
    {
        return reinterpret_cast<const uchar *>(bytes_.constData()) + qint64(number(track, sector)) * SectorSize;
    }

private:
    const QByteArray &bytes_;
    int tracks_;
    std::vector<int> firstSector_;
    int sectorCount_ = 0;
};

int tracksOfSize(qint64 size)
{
    for (const DiskSize &disk : diskSizes) {
        if (disk.bytes == size)
            return disk.tracks;
    }
    return 0;
}

QString sectorText(int track, int sector)
{
    return DiskImages::tr("track %1, sector %2").arg(track).arg(sector);
}

// Follows a chain of sectors from `track`/`sector`, calling `visit` with each; a link off the disk or back
// to a sector already visited is the reason returned (which the caller puts after what it followed).
template <typename Visit>
QString followChain(const Disk &disk, int track, int sector, Visit visit)
{
    std::vector<bool> visited(disk.sectorCount(), false);
    while (track != 0) {
        if (!disk.exists(track, sector))
            return DiskImages::tr("runs outside the disk at %1").arg(sectorText(track, sector));
        // Any chain longer than the disk has sectors comes back to one of them.
        if (visited[disk.number(track, sector)])
            return DiskImages::tr("comes back to %1, a loop").arg(sectorText(track, sector));
        visited[disk.number(track, sector)] = true;
        if (const std::optional<quint8> error = disk.readError(track, sector))
            return DiskImages::tr("cannot be read at %1: the image marks a read error there (error byte %2)")
                .arg(sectorText(track, sector), hexByte(*error));
        const uchar *bytes = disk.sector(track, sector);
        visit(bytes);
        track = bytes[0];
        sector = bytes[1];
    }
    return {};
}

} // namespace

ProgramImage diskImageFrom(const QByteArray &bytes)
{
    ProgramImage image;
    image.bytes = bytes;
    image.directory.kind = ImageKind::Disk;
    const int tracks = tracksOfSize(bytes.size());
    if (tracks == 0) {
        image.error = DiskImages::tr("it has %1 bytes, which is no size of a .d64 disk image (174848 or 196608 "
                                     "for 35 or 40 tracks, 175531 or 197376 with error bytes)")
                          .arg(bytes.size());
        return image;
    }
    const Disk disk(image.bytes, tracks);
    const uchar *bam = disk.sector(DirectoryTrack, 0);
    image.directory.title = QByteArray(reinterpret_cast<const char *>(bam + BamDiskName), EntryNameSize);
    image.directory.id = QByteArray(reinterpret_cast<const char *>(bam + BamDiskId), DiskIdAndDosType);
    int free = 0;
    for (int track = 1; track <= BamTracks; ++track) {
        if (track != DirectoryTrack)   // the directory's own track is never counted free
            free += bam[BamFreeCounts + 4 * (track - 1)];
    }
    image.directory.blocksFree = free;

    const QString broken = followChain(disk, DirectoryTrack, FirstDirectorySector, [&](const uchar *sector) {
        for (int slot = 0; slot < EntriesPerSector; ++slot) {
            const uchar *field = sector + slot * EntrySize;
            if (field[EntryType] == 0)
                continue;   // a scratched or never used entry, which no listing shows
            ImageEntry entry;
            entry.typeByte = field[EntryType];
            entry.track = field[EntryTrack];
            entry.sector = field[EntrySector];
            entry.nameField = QByteArray(reinterpret_cast<const char *>(field + EntryName), EntryNameSize);
            entry.blocks = field[EntryBlocks] | field[EntryBlocks + 1] << 8;
            image.directory.entries << entry;
        }
    });
    if (!broken.isEmpty())
        image.error = DiskImages::tr("its directory %1").arg(broken);
    return image;
}

EntryFile diskEntryFile(const ProgramImage &image, const ImageEntry &entry)
{
    EntryFile file;
    const Disk disk(image.bytes, tracksOfSize(image.bytes.size()));
    const QString name = petsciiNameText(entry.name());
    if (entry.track == 0) {
        file.error = DiskImages::tr("\"%1\": the directory gives it no first sector").arg(name);
        return file;
    }
    const QString broken = followChain(disk, entry.track, entry.sector, [&](const uchar *sector) {
        // The last sector's second byte is the position of its last byte (1: none).
        const int end = sector[0] == 0 ? qMax(int(sector[1]) + 1, DataStart) : SectorSize;
        file.bytes.append(reinterpret_cast<const char *>(sector + DataStart), end - DataStart);
    });
    if (!broken.isEmpty()) {
        file.bytes.clear();
        file.error = DiskImages::tr("\"%1\": its chain of sectors %2").arg(name, broken);
    }
    return file;
}
