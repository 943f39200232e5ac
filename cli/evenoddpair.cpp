#include "cli/evenoddpair.h"

#include "check/clitext.h"
#include "cli/clifailure.h"
#include "cli/inputfiles.h"
#include "core/cartridge/crtfile.h"
#include "core/cartridge/romimage.h"

namespace {

constexpr char evenSuffix[] = ".even";
constexpr char oddSuffix[] = ".odd";

// The suffix in the case the user's file has it, so that ROM.EVEN finds ROM.ODD.
QString inCaseOf(const QString &given, const char *suffix)
{
    const QString word = QLatin1String(suffix);
    return given == given.toUpper() ? word.toUpper() : word;
}

} // namespace

RomImageInput readRomImageInput(const QString &path)
{
    const bool even = path.endsWith(QLatin1String(evenSuffix), Qt::CaseInsensitive);
    const bool odd = path.endsWith(QLatin1String(oddSuffix), Qt::CaseInsensitive);
    if (!even && !odd)
        return { readInputFile(path, CrtFileLimit), path };

    const qsizetype suffixLength = qstrlen(even ? evenSuffix : oddSuffix);
    const QString base = path.chopped(suffixLength);
    const QString partner = base + inCaseOf(path.right(suffixLength), even ? oddSuffix : evenSuffix);
    const QString evenPath = even ? path : partner;
    const QString oddPath = even ? partner : path;
    // The partner is not named by the user: it must be a file, which is read without waiting.
    const FileLookup found = lookUpFile(partner);
    if (!found.kind || *found.kind != FileKind::File) {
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
    EvenOddImages halves{ readInputFile(evenPath, RomImageFileLimit / 2, PastLimit::Refuse, evenKinds),
                          readInputFile(oddPath, RomImageFileLimit / 2, PastLimit::Refuse, oddKinds) };
    if (halves.even.size() != halves.odd.size())
        fail(cliText("%1 has %2 bytes and %3 has %4; the two halves of one image have the same size")
                 .arg(evenPath)
                 .arg(halves.even.size())
                 .arg(oddPath)
                 .arg(halves.odd.size()));
    return { joinEvenOdd(halves), cliText("%1 (%2 and %3)").arg(base, evenPath, oddPath) };
}
