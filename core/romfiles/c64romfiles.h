#pragma once

#include "core/cartridge/filelookup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The C64's own ROMs from the user's files, as emulators keep them: the KERNAL (8192 bytes), BASIC
// (8192) and the character generator (4096). The tool never carries them; the user points at a folder
// or at each file.

enum class C64RomKind { Kernal, Basic, Characters };
inline constexpr int C64RomKindCount = 3;

struct C64RomFile {
    C64RomKind kind = C64RomKind::Kernal;
    QString path;
    QByteArray bytes;
    quint32 crc = 0;
    QString version;   // the part number of a known ROM ("901227-03"), empty for an unknown one
};

struct C64RomSet {
    std::optional<C64RomFile> kernal;
    std::optional<C64RomFile> basic;
    std::optional<C64RomFile> characters;   // optional: without it the character ROM reads as $00
    QStringList errors;   // a missing or wrong-sized file: the set cannot be used
    QStringList notes;    // an unknown version, a missing character ROM: used all the same

    bool usable() const { return errors.isEmpty() && kernal && basic; }
    std::optional<C64RomFile> &rom(C64RomKind kind);
    const std::optional<C64RomFile> &rom(C64RomKind kind) const;
};

// "KERNAL", "BASIC", "character ROM": the ROM's name in reports.
QString c64RomTitle(C64RomKind kind);
// The size a ROM file of that kind must have.
qsizetype c64RomSize(C64RomKind kind);

// Reads one ROM file; a file that cannot be read or has the wrong size is an error in `set`, an
// unknown CRC a note. A file the user named on its own (the command line's --kernal) may be a stream,
// read up to far past a ROM's size.
void addC64RomFile(C64RomSet &set, C64RomKind kind, const QString &path, InputKinds kinds = InputKinds::StreamsToo);

// Looks in `folder` for the name emulators use for the ROM: kernal, basic or chargen, in any case,
// alone or with a suffix after '-', '.', '_' or a blank ("kernal-901227-03.bin", "BASIC.ROM"). Of
// several candidates, a known version wins, then one of the right size, then the first by name. No
// KERNAL or BASIC is an error, no character ROM a note. Only files are read: an entry of the name that
// is a directory, a FIFO or a device is an error saying so (unless a better candidate is there), and
// never opened, so that a folder whose `kernal` leads to a FIFO cannot stop the search.
void findC64Rom(C64RomSet &set, const QString &folder, C64RomKind kind);
// All three.
C64RomSet findC64Roms(const QString &folder);

// One line per ROM for a report: "KERNAL: kernal.bin, 901227-03 (CRC-32 dbe3e7c7)".
QStringList c64RomDescriptions(const C64RomSet &set);
