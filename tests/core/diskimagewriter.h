#pragma once

#include <QByteArray>
#include <QList>

#include <utility>
#include <vector>

// .d64 and .t64 files built by the tests, following the formats' public layout, so that every case,
// the damaged ones included, is made where it is tested.

// The 1541's geometry: 21 sectors on tracks 1-17, 19 on 18-24, 18 on 25-30, 17 from 31 on (to 40).
inline int sectorsOnTrack(int track)
{
    return track <= 17 ? 21 : track <= 24 ? 19 : track <= 30 ? 18 : 17;
}

struct SectorPlace {
    int track;
    int sector;
};

// A disk of 35 or 40 tracks: the BAM at track 18 sector 0 with the disk's name and id, the directory chain
// from 18/1, each file's sectors chained from track 1 on (track 18 left to the directory).
class D64Writer {
public:
    static constexpr int DirectoryTrack = 18;

    explicit D64Writer(int tracks = 35, bool errorBytes = false) : tracks_(tracks), errorBytes_(errorBytes)
    {
        for (int track = 1; track <= tracks; ++track) {
            firstSector_.push_back(sectorCount_);
            sectorCount_ += sectorsOnTrack(track);
        }
        image_ = QByteArray(qsizetype(sectorCount_) * 256, '\0');
        used_.assign(sectorCount_, false);
        use(DirectoryTrack, 0);
        setTitle("KELPA TESTS", "KB");
        directory_ << SectorPlace{ DirectoryTrack, 1 };
        use(DirectoryTrack, 1);
        at(DirectoryTrack, 1)[1] = char(0xFF);
    }

    // The disk's name and its two-character id, the DOS type "2A" behind them.
    void setTitle(const QByteArray &name, const QByteArray &id)
    {
        char *bam = at(DirectoryTrack, 0);
        bam[0] = DirectoryTrack;
        bam[1] = 1;
        bam[2] = 'A';
        for (int i = 0x90; i <= 0xAA; ++i)
            bam[i] = char(0xA0);
        for (int i = 0; i < name.size() && i < 16; ++i)
            bam[0x90 + i] = name[i];
        bam[0xA2] = id.size() > 0 ? id[0] : ' ';
        bam[0xA3] = id.size() > 1 ? id[1] : ' ';
        bam[0xA5] = '2';
        bam[0xA6] = 'A';
    }

    // A file of `bytes` (a .PRG's, load address first) under the PETSCII `name` with the directory's type
    // byte `type` (0x82: a closed PRG); its sectors follow each other from `firstTrack` on. Returns where
    // its sectors lie, in chain order.
    QList<SectorPlace> addFile(const QByteArray &name, const QByteArray &bytes, quint8 type = 0x82, int firstTrack = 1)
    {
        QList<SectorPlace> chain;
        qsizetype done = 0;
        do {
            chain << nextFree(chain.isEmpty() ? firstTrack : chain.last().track);
            use(chain.last().track, chain.last().sector);
            done += 254;
        } while (done < bytes.size());
        for (int i = 0; i < chain.size(); ++i) {
            char *sector = at(chain[i].track, chain[i].sector);
            const QByteArray part = bytes.mid(i * 254, 254);
            std::copy(part.begin(), part.end(), sector + 2);
            if (i + 1 < chain.size()) {
                sector[0] = char(chain[i + 1].track);
                sector[1] = char(chain[i + 1].sector);
            } else {
                sector[0] = 0;
                sector[1] = char(part.size() + 1);
            }
        }
        addEntry(name, type, chain.first(), int(chain.size()));
        return chain;
    }

    // A directory entry without a file (a DEL separator line, a scratched slot with type 0).
    void addEntry(const QByteArray &name, quint8 type, SectorPlace first, int blocks)
    {
        if (entries_ > 0 && entries_ % 8 == 0) {
            const SectorPlace next{ DirectoryTrack, directory_.last().sector + 1 };
            link(directory_.last(), next);
            use(next.track, next.sector);
            at(next.track, next.sector)[1] = char(0xFF);
            directory_ << next;
        }
        char *entry = at(directory_.last().track, directory_.last().sector) + (entries_ % 8) * 32;
        entry[2] = char(type);
        entry[3] = char(first.track);
        entry[4] = char(first.sector);
        for (int i = 0; i < 16; ++i)
            entry[5 + i] = i < name.size() ? name[i] : char(0xA0);
        entry[30] = char(blocks & 0xFF);
        entry[31] = char(blocks >> 8);
        ++entries_;
    }

    // Sets a sector's link to the next, as damage does.
    void link(SectorPlace sector, SectorPlace next)
    {
        at(sector.track, sector.sector)[0] = char(next.track);
        at(sector.track, sector.sector)[1] = char(next.sector);
    }
    // Marks a sector with the drive's error code in the error bytes (which the disk must have).
    void markReadError(SectorPlace sector, quint8 code) { readErrors_.push_back({ number(sector.track, sector.sector), code }); }
    const QList<SectorPlace> &directorySectors() const { return directory_; }
    int sectorCount() const { return sectorCount_; }

    QByteArray bytes() const
    {
        QByteArray image = image_;
        char *bam = image.data() + offset(DirectoryTrack, 0);
        for (int track = 1; track <= 35; ++track) {
            int free = 0;
            for (int sector = 0; sector < sectorsOnTrack(track); ++sector)
                free += used_[number(track, sector)] ? 0 : 1;
            bam[4 * track] = char(free);
        }
        if (errorBytes_) {
            QByteArray errors(sectorCount_, char(0x01));   // 1: the sector read without error
            for (const auto &[sector, code] : readErrors_)
                errors[sector] = char(code);
            image += errors;
        }
        return image;
    }

private:
    int number(int track, int sector) const { return firstSector_[track - 1] + sector; }
    qsizetype offset(int track, int sector) const { return qsizetype(number(track, sector)) * 256; }
    char *at(int track, int sector) { return image_.data() + offset(track, sector); }
    void use(int track, int sector) { used_[number(track, sector)] = true; }
    SectorPlace nextFree(int fromTrack) const
    {
        for (int track = fromTrack; track <= tracks_; ++track) {
            if (track == DirectoryTrack)
                continue;
            for (int sector = 0; sector < sectorsOnTrack(track); ++sector) {
                if (!used_[number(track, sector)])
                    return { track, sector };
            }
        }
        return { 0, 0 };
    }

    int tracks_;
    bool errorBytes_;
    std::vector<int> firstSector_;
    int sectorCount_ = 0;
    QByteArray image_;
    std::vector<bool> used_;
    QList<SectorPlace> directory_;
    int entries_ = 0;
    std::vector<std::pair<int, quint8>> readErrors_;
};

// One program of a tape image: its PETSCII name, load address and bytes (without the load address).
struct TapeFile {
    QByteArray name;
    quint16 loadAddress = 0x0801;
    QByteArray bytes;
    int claimedLength = -1;   // the length the entry gives, when it is not the bytes' (a damaged entry)
    quint8 fileType = 0x82;
};

// A .t64 file: the header with the tape's name, one directory entry per file (and `freeEntries` unused
// ones), the files' bytes behind the directory.
inline QByteArray t64Image(const QByteArray &tapeName, const QList<TapeFile> &files, int freeEntries = 0)
{
    const int entries = int(files.size()) + freeEntries;
    QByteArray image(64 + 32 * entries, '\0');
    const QByteArray signature = "C64 tape image file";
    image.replace(0, signature.size(), signature);
    image[32] = 0x01;
    image[33] = 0x01;
    image[34] = char(entries & 0xFF);
    image[35] = char(entries >> 8);
    image[36] = char(files.size());
    for (int i = 0; i < 24; ++i)
        image[40 + i] = i < tapeName.size() ? tapeName[i] : ' ';
    for (int i = 0; i < files.size(); ++i) {
        const TapeFile &file = files[i];
        const qsizetype entry = 64 + 32 * i;
        const int length = file.claimedLength >= 0 ? file.claimedLength : int(file.bytes.size());
        const int end = file.loadAddress + length;
        const qsizetype offset = image.size();
        image[entry] = 1;
        image[entry + 1] = char(file.fileType);
        image[entry + 2] = char(file.loadAddress & 0xFF);
        image[entry + 3] = char(file.loadAddress >> 8);
        image[entry + 4] = char(end & 0xFF);
        image[entry + 5] = char((end >> 8) & 0xFF);
        for (int b = 0; b < 4; ++b)
            image[entry + 8 + b] = char((offset >> (8 * b)) & 0xFF);
        for (int c = 0; c < 16; ++c)
            image[entry + 16 + c] = c < file.name.size() ? file.name[c] : ' ';
        image += file.bytes;
    }
    return image;
}

// A .p00 file: the PC64 header with the C64 name, then the .PRG's bytes.
inline QByteArray p00File(const QByteArray &name, const QByteArray &prgBytes)
{
    QByteArray file = QByteArray("C64File", 8);
    file += name.left(16) + QByteArray(16 - qMin<qsizetype>(16, name.size()), '\0');
    file += QByteArray(2, '\0');
    return file + prgBytes;
}
