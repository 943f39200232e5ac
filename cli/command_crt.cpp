/*
 * Packs the cartridge assembled from the shared options into a .crt file. cartridgeFromOptions
 * supplies settings, programs and menu image just as for `build`; the bank image made from them is
 * wrapped with the header name and written. An output name is required, and the header name is
 * checked before any program is read.
 */
#include "core/clitext.h"
#include "cli/cartridgeinput.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/programfile.h"
#include "cli/settingsfile.h"
#include "core/cartridge/crtfile.h"
#include "core/cartridge/romimage.h"

namespace {

constexpr CommandSyntax syntax = {
    "crt", "[options] -o OUT.crt PRG...",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Writes the cartridge that `build` writes as a .crt file for emulators and flash cartridges: "
                      "hardware type 19 (Magic Desk: 8 KB banks at $8000, the bank selected by the value written "
                      "to $DE00), one CHIP packet per bank, the header name from --name."),
};

constexpr char nameOption[] = "name";

// Only characters from space to "~" pass, so toLatin1 loses nothing and each character is one
// byte; the length test therefore counts header bytes too. Without --name the string is empty,
// passes both tests and gives an empty name.
QByteArray cartridgeName(const QCommandLineParser &parser)
{
    const QString name = parser.value(QLatin1String(nameOption));
    const bool printable = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c >= u' ' && c <= u'~'; });
    if (name.size() > CrtNameSize || !printable)
        failUsage(cliText("bad value \"%1\" for --name (expected at most %2 ASCII characters)").arg(name).arg(CrtNameSize));
    return name.toLatin1();
}

} // namespace

int runCrt(const QStringList &arguments)
{
    QCommandLineParser parser;
    addCartridgeOptions(parser);
    parser.addOption({ QLatin1String(nameOption), cliText("Cartridge name in the header (at most 32 ASCII characters)."),
                       cliText("NAME") });
    addForceOption(parser, cliText("Replace OUT.crt even when it is read-only."));
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("PRG"), programArgumentsHelp(), QStringLiteral("PRG..."));
    if (!parseCommandLine(parser, arguments, syntax, settingsFileHelp()))
        return ExitSuccess;

    const QStringList paths = positionalArguments(parser, 0, -1, "");
    const QString output = outputPath(parser, true);
    const QByteArray name = cartridgeName(parser);
    const CartridgeInput input = cartridgeFromOptions(parser, paths, CartridgeTarget::CrtFile);
    // Takes just the fill byte and not `input.rom`: repeat and split choices saved in a project
    // have no effect on a .crt, which holds each bank once.
    const QByteArray image = singleRomImage(input.osImage, input.programs, input.settings.layout().bankCount, input.fillByte);
    // writeOutputs takes a list, as `build` may write two files; here it has one entry.
    writeOutputs(parser, { { output, crtFile(image, name) } });
    return ExitSuccess;
}
