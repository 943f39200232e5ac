#include "cli/clifailure.h"
#include "check/clitext.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/findingsreport.h"
#include "cli/identification.h"
#include "cli/inputfiles.h"
#include "cli/menuimagefor.h"
#include "cli/settingsfile.h"
#include "cli/settingsoptions.h"
#include "menuos/menuimage.h"

namespace {

constexpr CommandSyntax syntax = {
    "patch", "[options] IN -o OUT",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Writes the settings into the bytes of IN, as \"Patch existing BIN\" does, and saves the "
                      "result as OUT (which may be IN). Only the menu's bytes change; the rest of a whole ROM "
                      "image stays as it was. Settings not given take their start values, as in a fresh window, "
                      "not those of IN: to keep them, `import IN` into a settings file and pass it with --settings."),
};

constexpr char forceOption[] = "force";

} // namespace

int runPatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    addSettingsOptions(parser);
    parser.addOption({ QLatin1String(forceOption), cliText("Patch a file that doesn't look like an image of the variant.") });
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("IN"), cliText("The menu image or ROM image file to patch."));
    if (!parseCommandLine(parser, arguments, syntax, settingsFileHelp()))
        return ExitSuccess;
    const QString input = positionalArguments(parser, 1, 1, "the image file to patch").first();
    const QString output = outputPath(parser, true);
    const CartridgeSettings settings = settingsFromOptions(parser);
    requireMenuVariant(settings, syntax.name);

    const QByteArray bytes = readInputFile(input, RomImageFileLimit);
    requireOsImage(bytes, settings.variant, input, parser.isSet(QLatin1String(forceOption)));
    printFindings(menuTextFindings(settings.variant, settings.menu.text));
    // The one command that may replace its input: patching a file in place.
    writeOutputs({ { output, patchedOsImage(bytes, settings.layout(), settings.menu) } }, input);
    return ExitSuccess;
}
