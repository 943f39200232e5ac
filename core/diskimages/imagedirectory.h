#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What a C64 user sees of a disk image, a tape image or a PC64 file: its directory, as LOAD"$",8 and
// LIST show a disk's, and each entry's bytes as LOAD reads them.

// An entry's type byte, as the 1541 stores it in the directory: the file type in the low three bits,
// bit 6 set for a locked file (listed "PRG<"), bit 7 set once the file was closed (an unclosed one is
// listed "*PRG" and cannot be read).
inline constexpr quint8 FileTypeBits = 0x07;
inline constexpr quint8 LockedBit = 0x40;
inline constexpr quint8 ClosedBit = 0x80;
enum class C64FileType : quint8 { Del = 0, Seq = 1, Prg = 2, Usr = 3, Rel = 4 };
// The closed PRG file's type byte, the only kind that LOAD puts in memory as a program.
inline constexpr quint8 ClosedPrgType = ClosedBit | quint8(C64FileType::Prg);

// The 1541 pads names with shifted spaces; a name ends at the first one.
inline constexpr char ShiftedSpace = char(0xA0);

enum class ImageKind { Disk, Tape, Pc64 };

struct ImageEntry {
    QByteArray nameField;   // PETSCII as stored, padding and all (16 bytes)
    quint8 typeByte = ClosedPrgType;
    int blocks = 0;         // a disk's entry: as the directory says; a tape's: what the file would take on disk
    // A disk's entry: the first sector of its chain.
    int track = 0;
    int sector = 0;
    // A tape's entry or a PC64 file: where its bytes lie in the image, how many there are, and the
    // address they load at (for a PC64 file, the first two of its bytes).
    qint64 dataOffset = 0;
    qint64 dataLength = 0;
    quint16 loadAddress = 0;

    // What LOAD compares a name with: the name field up to its first shifted space.
    QByteArray name() const;
    // A closed PRG file: what the cartridge can take as a program.
    bool isProgram() const { return (typeByte & ~LockedBit) == ClosedPrgType; }
};

struct ImageDirectory {
    ImageKind kind = ImageKind::Disk;
    QByteArray title;               // the disk's name (16 bytes with padding), the tape's name
    QByteArray id;                  // a disk's id and DOS type as the header shows them ("01 2A"), else empty
    std::optional<int> blocksFree;  // a disk's, as its BAM counts them
    QList<ImageEntry> entries;      // in the directory's order, scratched entries left out
};

// "PRG", "SEQ", ...: the type as a listing names it, without the closed and locked marks.
QString fileTypeName(quint8 typeByte);

// One line of the directory as the C64 lists it: the header (which the drive sends reversed), one line per
// entry, BLOCKS FREE. `petscii` holds the characters as the C64 prints them, the line number included.
struct ListingLine {
    QByteArray petscii;
    int reversedFrom = -1;   // the header's column where the reverse starts (after its line number 0)
    int entry = -1;    // the entry's index in the directory; -1 for the header and BLOCKS FREE
};
QList<ListingLine> directoryListing(const ImageDirectory &directory);

// The listing line's screen codes: the characters as the upper-case set shows them, reversed where the C64
// shows them reversed (the header; a control code in a name, which quote mode prints reversed).
QByteArray listingScreenCodes(const ListingLine &line);

// Whether `name` answers to a LOAD name `pattern` as the 1541 reads it: `?` stands for any one character,
// `*` for any rest (what follows it is not looked at); otherwise both must be the same, length included.
bool loadPatternMatches(const QByteArray &pattern, const QByteArray &name);

// The entry that LOAD with `pattern` takes: the first that answers to it, deleted (DEL) entries passed over
// as holding nothing to load. None when none answers.
std::optional<int> entryMatching(const ImageDirectory &directory, const QByteArray &pattern);
