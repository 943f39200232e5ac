/*
 * Prints the directory of a disk, tape or program file on the standard output, one line for each
 * listing line. The path goes from the parsed arguments to readProgramImageFile, whose directory
 * directoryListing turns into lines. Their PETSCII bytes are escaped only at the moment of
 * printing, so the terminal gets no raw C64 codes.
 */
#include "core/clitext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/programfile.h"
#include "core/diskimages/petsciinames.h"

namespace {

constexpr CommandSyntax syntax = {
    "list", "IMAGE",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Prints the directory of a .d64 disk image, a .t64 tape image or a .p00 file as the C64 "
                      "lists it after LOAD\"$\",8: the disk's name and id, then each entry's blocks, name and type "
                      "(\"*\" before the type: never closed; \"<\" after it: locked). A character that is not plain "
                      "ASCII on the C64's screen (a graphic, a shifted letter) is printed as \\xHH, its PETSCII "
                      "code, which IMAGE:NAME reads back. The commands that take programs take an entry as "
                      "IMAGE:NAME (the first entry that LOAD\"NAME\",8 loads; ? stands for any one character, * "
                      "for the rest) or IMAGE#N (the N-th entry of this list, from 1)."),
};

} // namespace

int runList(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("IMAGE"), cliText("The .d64, .t64 or .p00 file."));
    if (!parseCommandLine(parser, arguments, syntax))
        return ExitSuccess;
    // With least and most both 1, a missing or a second argument ends in a usage error here, so
    // first() never meets an empty list.
    const QString path = positionalArguments(parser, 1, 1, "the image file").first();
    const ProgramImage image = readProgramImageFile(path);
    for (const ListingLine &line : directoryListing(image.directory))
        standardOutput() << escapedPetsciiName(line.petscii) << u'\n';
    return ExitSuccess;
}
