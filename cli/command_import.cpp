#include "core/clitext.h"
#include "check/printabletext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/evenoddpair.h"
#include "cli/identification.h"
#include "cli/inputfiles.h"
#include "cli/menuimagefor.h"
#include "cli/settingsfile.h"
#include "cli/settingsoptions.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"
#include "core/project/settingvalues.h"

namespace {

constexpr CommandSyntax syntax = {
    "import", "[options] FILE",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Prints the settings that \"Import settings\" reads from a menu image file (or a ROM image "
                      "that begins with one), as a settings file that build, menu, patch and crt read back with "
                      "--settings FILE. The file is read as the variant given with --os, else as the one that byte 72 "
                      "shows (as `check` recognises it), else as vardo2.8. One half of a split image, NAME.even or NAME.odd, is read together with the "
                      "other half beside it, as `check` reads it."),
};

constexpr char forceOption[] = "force";

} // namespace

int runImport(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOsOption(parser, cliText("Read the file as this menu OS variant: %1 (default: the one byte 72 shows, else "
                                "vardo2.8).").arg(osVariantWords()));
    parser.addOption({ QLatin1String(forceOption), cliText("Read a file that doesn't look like an image of the variant.") });
    parser.addPositionalArgument(QStringLiteral("FILE"), cliText("The menu image or ROM image file."));
    if (!parseCommandLine(parser, arguments, syntax, settingsFileHelp()))
        return ExitSuccess;
    const QString path = positionalArguments(parser, 1, 1, "the image file").first();
    const std::optional<OsVariant> given = givenVariant(parser);
    requireMenuVariant(given.value_or(OsVariant::Vardo28), syntax.name);  // a usage error before any file is read

    // Only the menu image at the start of the file is read, of a ROM image too: as much as the largest
    // menu image holds, since the variant may yet be recognised from the bytes.
    const qint64 limit = given ? osImageLayout(*given).imageSize : largestOsImageSize();
    QByteArray bytes = readInputFile(path, limit, PastLimit::UseFirstBytes);
    QString name = path;
    if (menuImageHalf(bytes)) {
        // Read as `check` reads a ROM image: a half named NAME.even or NAME.odd comes back joined with
        // the other half beside it. A half under another name stays a half and is refused.
        const RomImageInput image = readRomImageInput(path);
        bytes = image.bytes.left(limit);
        name = image.name;
        refuseSplitHalf(bytes, path,
                        cliText("give the image before the split, or its two halves side by side as NAME.even "
                                "and NAME.odd, which import reads together"));
    }
    CartridgeSettings settings;
    settings.variant = variantToRead(bytes, given, name);
    requireOsImage(bytes, settings.variant, name, parser.isSet(QLatin1String(forceOption)));
    settings.menu = readExactMenuSettings(bytes, settings.layout());
    const QString comment = cliText("Menu settings of %1\nIdentification: %2")
                                .arg(printable(name), identificationResult(bytes, settings.variant));
    standardOutput() << formatSettingsFile(settings, comment);
    standardOutput().flush();
    return ExitSuccess;
}
