#include "cli/cartridgeinput.h"

#include "check/clitext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/findingsreport.h"
#include "cli/menuimagefor.h"
#include "cli/programqueue.h"
#include "cli/settingsoptions.h"

namespace {

constexpr char fillOption[] = "fill";

char fillByteFromOption(const QCommandLineParser &parser)
{
    if (!parser.isSet(QLatin1String(fillOption)))
        return char(0xFF);
    const QString value = parser.value(QLatin1String(fillOption)).toLower();
    if (value == QLatin1String("00"))
        return 0x00;
    if (value == QLatin1String("ff"))
        return char(0xFF);
    failUsage(cliText("bad value \"%1\" for --fill (expected 00 or ff)").arg(parser.value(QLatin1String(fillOption))));
}

} // namespace

void addCartridgeOptions(QCommandLineParser &parser)
{
    addSettingsOptions(parser);
    parser.addOption({ QLatin1String(fillOption), cliText("Fill byte of the unused bytes: 00 or ff (default ff)."),
                       QStringLiteral("00|ff") });
    addLoadAddressOption(parser);
    addStrictOption(parser);
    addBasicOption(parser);
}

CartridgeInput cartridgeFromOptions(const QCommandLineParser &parser, const QStringList &paths, CartridgeTarget target)
{
    CartridgeInput input;
    input.fillByte = fillByteFromOption(parser);
    const LoadAddressChoice choice = loadAddressChoice(parser);
    input.settings = settingsFromOptions(parser);
    input.programs = queuePrograms(paths, choice, basicChoice(parser), input.settings.layout());
    input.osImage = menuImageFor(input.settings);
    printCartridgeListing(standardOutput(), input.programs, input.settings.layout());
    standardOutput().flush();
    reportFindings(parser, cartridgeFindings(input.settings.variant, input.programs, input.settings.menu.keys,
                                             input.settings.menu.text, target));
    return input;
}
