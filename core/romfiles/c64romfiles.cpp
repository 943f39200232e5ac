#include "core/romfiles/c64romfiles.h"

#include "core/cartridge/filelookup.h"
#include "core/cartridge/inputfiles.h"
#include "core/hextext.h"
#include "core/romfiles/crc32.h"

#include <QCoreApplication>
#include <QDir>

#include <array>

namespace {

// The names, errors and notes of the ROM files are translated in the context "C64RomFiles";
// C64RomFiles::tr("...") is how lupdate finds them.
struct C64RomFiles {
    Q_DECLARE_TR_FUNCTIONS(C64RomFiles)
};

// Far more than the largest of the C64's ROMs (8 KB): a wrong file of any plausible size is still read
// and named with its size.
constexpr qint64 romFileReadLimit = 1024 * 1024;

struct KnownRom {
    C64RomKind kind;
    quint32 crc;
    const char *version;
};

// The ROMs of the C64's production runs as the emulators' ROM lists name them.
constexpr std::array<KnownRom, 5> knownRoms = {{
    { C64RomKind::Kernal, 0xdbe3e7c7u, "901227-03" },
    { C64RomKind::Kernal, 0xa5c687b3u, "901227-02" },
    { C64RomKind::Kernal, 0xdce782fau, "901227-01" },
    { C64RomKind::Basic, 0xf833d117u, "901226-01" },
    { C64RomKind::Characters, 0xec4272eeu, "901225-01" },
}};

// The file names emulators give each ROM, before any suffix.
const char *emulatorName(C64RomKind kind)
{
    switch (kind) {
    case C64RomKind::Kernal: return "kernal";
    case C64RomKind::Basic: return "basic";
    case C64RomKind::Characters: return "chargen";
    }
    return "";
}

QString knownVersion(C64RomKind kind, quint32 crc)
{
    for (const KnownRom &known : knownRoms) {
        if (known.kind == kind && known.crc == crc)
            return QLatin1String(known.version);
    }
    return {};
}

QString crcText(quint32 crc)
{
    return hexDigits(crc, 8, HexLetters::Small);
}

bool hasEmulatorName(const QString &fileName, C64RomKind kind)
{
    const QString name = fileName.toLower();
    const QLatin1String word(emulatorName(kind));
    if (!name.startsWith(word))
        return false;
    if (name.size() == word.size())
        return true;
    const QChar next = name.at(word.size());
    return next == u'-' || next == u'.' || next == u'_' || next == u' ';
}

} // namespace

QString c64RomTitle(C64RomKind kind)
{
    switch (kind) {
    case C64RomKind::Kernal: return C64RomFiles::tr("KERNAL");
    case C64RomKind::Basic: return C64RomFiles::tr("BASIC");
    case C64RomKind::Characters: break;
    }
    return C64RomFiles::tr("character ROM");
}

qsizetype c64RomSize(C64RomKind kind)
{
    return kind == C64RomKind::Characters ? 4096 : 8192;
}

void addC64RomFile(C64RomSet &set, C64RomKind kind, const QString &path, InputKinds kinds)
{
    // A FIFO or /dev/zero is read no further than the limit, never until the memory runs out.
    InputFile file = readBoundedFile(path, romFileReadLimit, PastLimit::Refuse, kinds);
    if (!file.error.isEmpty()) {
        set.errors << C64RomFiles::tr("the %1 file %2 cannot be read: %3").arg(c64RomTitle(kind), path, file.error);
        return;
    }
    C64RomFile rom;
    rom.kind = kind;
    rom.path = path;
    rom.bytes = file.bytes;
    if (rom.bytes.size() != c64RomSize(kind)) {
        set.errors << C64RomFiles::tr("the %1 file %2 has %3 bytes; a %1 has %4")
                          .arg(c64RomTitle(kind), path)
                          .arg(rom.bytes.size())
                          .arg(c64RomSize(kind));
        return;
    }
    rom.crc = crc32(rom.bytes);
    rom.version = knownVersion(kind, rom.crc);
    if (rom.version.isEmpty())
        set.notes << C64RomFiles::tr("the %1 in %2 is no version known to this tool (CRC-32 %3): it is used as it is")
                         .arg(c64RomTitle(kind), path, crcText(rom.crc));
    set.rom(kind) = rom;
}

std::optional<C64RomFile> &C64RomSet::rom(C64RomKind kind)
{
    switch (kind) {
    case C64RomKind::Kernal: return kernal;
    case C64RomKind::Basic: return basic;
    case C64RomKind::Characters: break;
    }
    return characters;
}

const std::optional<C64RomFile> &C64RomSet::rom(C64RomKind kind) const
{
    return const_cast<C64RomSet *>(this)->rom(kind);
}

void findC64Rom(C64RomSet &set, const QString &folder, C64RomKind kind)
{
    // The folder's own fault is said once for the three ROMs.
    const auto folderError = [&set](const QString &error) {
        if (!set.errors.contains(error))
            set.errors << error;
    };
    if (folder.isEmpty()) {
        // Not the current folder: a setting or a script that lost its value names none.
        folderError(C64RomFiles::tr("no ROM folder given: the name is empty"));
        return;
    }
    const FileLookup found = lookUpFile(folder);
    if (!found.kind) {
        folderError(found.missing ? C64RomFiles::tr("the ROM folder %1 does not exist").arg(folder)
                                  : C64RomFiles::tr("the ROM folder %1 cannot be read: %2").arg(folder, found.error));
        return;
    }
    if (*found.kind != FileKind::Directory) {
        folderError(C64RomFiles::tr("the ROM folder %1 is %2, not a folder").arg(folder, fileKindName(*found.kind)));
        return;
    }
    FolderListing listing = listFolder(folder);
    if (!listing.error.isEmpty()) {
        folderError(C64RomFiles::tr("the ROM folder %1 cannot be read: %2").arg(folder, listing.error));
        return;
    }
    listing.names.sort(Qt::CaseInsensitive);
    // Every entry of the name is a candidate, whatever its kind, so that a folder, a FIFO or an
    // unreadable file named `kernal` is reported as what it is; only files are opened, none waits.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    QList<C64RomSet> candidates;   // each candidate read on its own, to choose among them
    for (const QString &name : std::as_const(listing.names)) {
        if (!hasEmulatorName(name, kind))
            continue;
        C64RomSet candidate;
        addC64RomFile(candidate, kind, prefix + name, InputKinds::FilesOnly);
        candidates << candidate;
    }
    if (candidates.isEmpty()) {
        if (kind == C64RomKind::Characters)
            set.notes << C64RomFiles::tr("no character ROM (chargen) in %1: programs that read it see $00").arg(folder);
        else
            set.errors << C64RomFiles::tr("no %1 file (%2, %2-*.bin, ...) in %3")
                              .arg(c64RomTitle(kind), QLatin1String(emulatorName(kind)), folder);
        return;
    }
    const C64RomSet *chosen = &candidates.first();
    for (const C64RomSet &candidate : candidates) {
        const std::optional<C64RomFile> &rom = candidate.rom(kind);
        const std::optional<C64RomFile> &best = chosen->rom(kind);
        if (rom && (!best || (!rom->version.isEmpty() && best->version.isEmpty())))
            chosen = &candidate;
    }
    set.errors << chosen->errors;
    set.notes << chosen->notes;
    if (chosen->rom(kind))
        set.rom(kind) = chosen->rom(kind);
}

C64RomSet findC64Roms(const QString &folder)
{
    C64RomSet set;
    for (int index = 0; index < C64RomKindCount; ++index)
        findC64Rom(set, folder, C64RomKind(index));
    return set;
}

QStringList c64RomDescriptions(const C64RomSet &set)
{
    QStringList lines;
    for (const std::optional<C64RomFile> *rom : { &set.kernal, &set.basic, &set.characters }) {
        if (!*rom)
            continue;
        const QString version = (*rom)->version.isEmpty() ? C64RomFiles::tr("unknown version") : (*rom)->version;
        lines << C64RomFiles::tr("%1: %2, %3 (CRC-32 %4)")
                     .arg(c64RomTitle((*rom)->kind), QDir::toNativeSeparators((*rom)->path), version, crcText((*rom)->crc));
    }
    return lines;
}
