// A disk or tape image from outside: its directory read and every entry's bytes followed, whatever the
// bytes say. The first byte picks the kind; a disk's bytes stand at the start of the directory track (the
// BAM, then the directory) and, again, at the start of the disk, where its files begin.
#include "core/cartridge/inputfiles.h"
#include "core/diskimages/imagedirectory.h"
#include "core/diskimages/petsciinames.h"
#include "core/diskimages/programimage.h"
#include "fuzzcheck.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::array<ProgramFileKind, 3> kinds = { ProgramFileKind::DiskImage, ProgramFileKind::TapeImage,
                                                   ProgramFileKind::Pc64File };
// A 35-track disk, and where its track 18 begins: 17 tracks of 21 sectors of 256 bytes.
constexpr qsizetype DiskSize = 174848;
constexpr qsizetype DirectoryTrackOffset = 17 * 21 * 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const ProgramFileKind kind = kinds[data[0] % kinds.size()];
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (kind == ProgramFileKind::DiskImage) {
        QByteArray disk(DiskSize, '\0');
        disk.replace(DirectoryTrackOffset, qMin(bytes.size(), DiskSize - DirectoryTrackOffset), bytes.left(DiskSize - DirectoryTrackOffset));
        disk.replace(0, qMin(bytes.size(), DirectoryTrackOffset), bytes.left(DirectoryTrackOffset));
        bytes = disk;
    }
    const ProgramImage image = programImageFrom(bytes, kind);
    for (const ListingLine &line : directoryListing(image.directory)) {
        FUZZ_CHECK(listingScreenCodes(line).size() == line.petscii.size());
        const std::optional<QByteArray> typed = typedPetsciiName(escapedPetsciiName(line.petscii));
        FUZZ_CHECK(typed && *typed == line.petscii);
    }
    for (int entry = 0; entry < image.directory.entries.size(); ++entry) {
        const EntryFile file = entryFile(image, entry);
        FUZZ_CHECK(file.error.isEmpty() || file.bytes.isEmpty());
        FUZZ_CHECK(file.bytes.size() <= ProgramFileLimit);
        entryMatching(image.directory, image.directory.entries[entry].name());
    }
    return 0;
}
