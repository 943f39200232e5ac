/*
 * Reads a ROM image given as one file or as either half of an even/odd pair, and returns its bytes
 * in image order with a name for messages. The file name alone decides which it is. For a pair,
 * the other half is looked up first, then both are read and compared in size before they are
 * joined.
 */
#include "cli/evenoddpair.h"

#include "cli/clifailure.h"
#include "cli/inputfiles.h"
#include "core/cartridge/crtfile.h"
#include "core/cartridge/romimage.h"
#include "core/clitext.h"

RomImageInput readRomImageInput(const QString &path)
{
    const std::optional<SplitImageNames> names = splitImageNames(path);
    if (!names)
        return { readInputFile(path, CrtFileLimit), path };

    const bool even = names->givenEven;
    const QString &base = names->base;
    const QString &evenPath = names->even;
    const QString &oddPath = names->odd;
    const QString partner = even ? oddPath : evenPath;
    // The partner is not named by the user: it must be a file, which is read without waiting.
    const FileLookup found = lookUpFile(partner);
    if (!found.kind || *found.kind != FileKind::File) {
        // The half named here is the partner, so it is the opposite of the one the user gave.
        const QString half = even ? cliText("odd") : cliText("even");
        const QString problem = found.missing ? cliText("is not there")
                                : !found.kind ? cliText("cannot be read: %1").arg(found.error)
                                              : cliText("is %1, not a file").arg(fileKindName(*found.kind));
        fail(cliText("%1 is the %2 half of a split image, but its %3 half %4 %5")
                 .arg(path, even ? cliText("even") : cliText("odd"), half, partner, problem));
    }
    // Each half holds every second byte of an image of at most RomImageFileLimit bytes.
    const InputKinds evenKinds = even ? InputKinds::StreamsToo : InputKinds::FilesOnly;
    const InputKinds oddKinds = even ? InputKinds::FilesOnly : InputKinds::StreamsToo;
    // Both reads go through readInputFile, which remembers the paths, so writeOutputs guards the
    // partner as well as the half the user named.
    EvenOddImages halves{ readInputFile(evenPath, RomImageFileLimit / 2, PastLimit::Refuse, evenKinds),
                          readInputFile(oddPath, RomImageFileLimit / 2, PastLimit::Refuse, oddKinds) };
    if (halves.even.size() != halves.odd.size())
        fail(cliText("%1 has %2 bytes and %3 has %4; the two halves of one image have the same size")
                 .arg(evenPath)
                 .arg(halves.even.size())
                 .arg(oddPath)
                 .arg(halves.odd.size()));
    // Joining alternates the halves: bytes 0, 2 of the image from the even file and 1, 3 from the
    // odd one give 0, 1, 2, 3.
    return { joinEvenOdd(halves), cliText("%1 (%2 and %3)").arg(base, evenPath, oddPath) };
}
