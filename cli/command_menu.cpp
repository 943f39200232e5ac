/*
 * Builds a menu image from the settings options alone and writes it to the file named with -o. The
 * settings are resolved first, then the variant is checked, the menu text is judged and the image
 * is written.
 */
#include "core/clitext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/findingsreport.h"
#include "cli/menuimagefor.h"
#include "cli/settingsfile.h"
#include "cli/settingsoptions.h"

namespace {

constexpr CommandSyntax syntax = {
    "menu", "[options] -o OUT",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Writes the configured menu image, as \"To new BIN\" does: 483 bytes for Vardo 2.8, 640 "
                      "for Vardo 2.16."),
};

} // namespace

int runMenu(const QStringList &arguments)
{
    QCommandLineParser parser;
    addSettingsOptions(parser);
    addForceOption(parser, cliText("Replace OUT even when it is read-only."));
    addOutputOption(parser);
    if (!parseCommandLine(parser, arguments, syntax, settingsFileHelp()))
        return ExitSuccess;
    // Both limits are 0, so any stray argument is a usage error; the "missing" message can't
    // occur, hence the empty description.
    positionalArguments(parser, 0, 0, "");
    const QString output = outputPath(parser, true);
    const CartridgeSettings settings = settingsFromOptions(parser);
    requireMenuVariant(settings, syntax.name);
    // Findings are only printed here; even a warning doesn't stop the write below.
    printFindings(menuTextFindings(settings.variant, settings.menu.text));
    writeOutputs(parser, { { output, menuImageFor(settings) } });
    return ExitSuccess;
}
