#include "core/clitext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/evenoddpair.h"
#include "cli/findingsreport.h"
#include "cli/identification.h"
#include "cli/inputfiles.h"
#include "cli/menuimagefor.h"
#include "cli/settingsfile.h"
#include "cli/settingsoptions.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"

namespace {

constexpr CommandSyntax syntax = {
    "patch", "[options] IN -o OUT",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Writes settings into the bytes of IN, as \"Patch existing BIN\" does, and saves the "
                      "result as OUT (which may be IN). It starts from IN's own settings, read as `import` reads "
                      "them (the variant from --os, else from byte 72), and changes only what the options and "
                      "--settings files give: `patch IN --text menu.txt -o OUT` keeps IN's colours and keys byte "
                      "for byte. Only the menu's bytes change; the rest of a whole ROM image stays as it was."),
};

} // namespace

int runPatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    addSettingsOptions(parser, SettingsDefaults::ImageOwn);
    addForceOption(parser, cliText("Patch a file that doesn't look like an image of the variant, and replace OUT even "
                                   "when it is read-only."));
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("IN"), cliText("The menu image or ROM image file to patch."));
    if (!parseCommandLine(parser, arguments, syntax, settingsFileHelp()))
        return ExitSuccess;
    const QString input = positionalArguments(parser, 1, 1, "the image file to patch").first();
    const QString output = outputPath(parser, true);
    const QList<SettingsInput> sources = settingsSources(parser);
    const SettingsInput changes = mergedSettings(sources);
    requireMenuVariant(changes.variant.value_or(OsVariant::Vardo28), syntax.name);

    // A half named NAME.even or NAME.odd is read with the other half beside it, patched as the whole image
    // and written back as a pair; a half under another name would take the menu bytes at the wrong places.
    const std::optional<SplitImageNames> inputPair = splitImageNames(input);
    const QByteArray bytes = inputPair ? readRomImageInput(input).bytes : readInputFile(input, RomImageFileLimit);
    if (!inputPair)
        refuseSplitHalf(bytes, input,
                        cliText("patch the image before the split, or name the halves NAME.even and NAME.odd, "
                                "which patch reads and writes as a pair"));
    const OsVariant variant = variantToRead(bytes, changes.variant, input);
    requireOsImage(bytes, variant, input, isForced(parser));
    const SettingsInput own = imageSettings(variant, readExactMenuSettings(bytes, osImageLayout(variant)),
                                            cliText("in %1").arg(input));
    const CartridgeSettings settings = resolveSettings(QList<SettingsInput>{ own } + sources);
    if (changes.text)  // a text that stays as the image has it is not this command's to judge
        printFindings(menuTextFindings(settings.variant, settings.menu.text));
    // The fields nobody changed are not written at all, so they keep their bytes whatever they hold.
    // The one command that may replace its input: patching a file in place.
    const QByteArray patched = patchedOsImage(bytes, settings.layout(), settings.menu, changes.givenFields());
    if (!inputPair) {
        writeOutputs(parser, { { output, patched } }, { input });
        return ExitSuccess;
    }
    const std::optional<SplitImageNames> outputPair = splitImageNames(output);
    writeOutputs(parser, romOutputFiles(outputPair ? outputPair->base : output, patched, true),
                 { inputPair->even, inputPair->odd });
    return ExitSuccess;
}
