/*
 * Assembles the ROM image in memory, boots it in the simulator when --verify asks for that, and
 * writes it last. The settings and programs come from cartridgeFromOptions; the repeat and split
 * options are then laid over what a project chose. A failed check throws before the writing step,
 * so existing output files stay as they were.
 */
#include "check/bootcheck.h"
#include "cli/bootcheckreport.h"
#include "cli/cartridgeinput.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/programfile.h"
#include "cli/settingsfile.h"
#include "core/cartridge/romimage.h"
#include "core/clitext.h"
#include "core/project/settingvalues.h"

namespace {

// QT_TRANSLATE_NOOP only marks the text for the translation tools and yields it unchanged, which a
// constexpr table needs; the translating has to happen where it is shown.
constexpr CommandSyntax syntax = {
    "build", "[options] [-o OUT] PRG...",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Writes the ROM image that \"Generate ROM\" writes for the same settings and programs: the "
                      "menu, each program at its bank, the rest filled, repeated, optionally split into OUT.even "
                      "and OUT.odd. Prints the program list and the bytes used per bank. Without -o nothing is "
                      "written. With --verify the image is first booted in the simulator; when a check fails, "
                      "nothing is written."),
};

constexpr char repeatOption[] = "repeat";
constexpr char splitOption[] = "split";
constexpr char verifyOption[] = "verify";

// Gives the power of two, not the count: "1" is 0, "2" is 1, "4" is 2 and "8" is 3. The text is
// compared, so "04" or "+2" is refused.
int repeatExponent(const QCommandLineParser &parser)
{
    if (!parser.isSet(QLatin1String(repeatOption)))
        return 0;
    const QString value = parser.value(QLatin1String(repeatOption));
    for (int exponent = 0; exponent < 4; ++exponent) {
        if (value == QString::number(1 << exponent))
            return exponent;
    }
    failUsage(cliText("bad value \"%1\" for --repeat (expected 1, 2, 4 or 8)").arg(value));
}

} // namespace

int runBuild(const QStringList &arguments)
{
    QCommandLineParser parser;
    addCartridgeOptions(parser);
    parser.addOptions({
        { QLatin1String(repeatOption), cliText("Write the image 1, 2, 4 or 8 times back to back (default 1)."),
          QStringLiteral("1|2|4|8") },
        { QLatin1String(splitOption), cliText("Write the bytes at even positions to OUT.even, those at odd positions to OUT.odd.") },
        { QLatin1String(verifyOption), cliText("Boot the image in the simulator and check every program (as `check`).") },
    });
    addQuietOption(parser);
    addForceOption(parser, cliText("Replace OUT (or OUT.even and OUT.odd) even when it is read-only."));
    addOutputOption(parser);
    parser.addPositionalArgument(QStringLiteral("PRG"), programArgumentsHelp(), QStringLiteral("PRG..."));
    if (!parseCommandLine(parser, arguments, syntax, settingsFileHelp()))
        return ExitSuccess;

    // No path at all is accepted here, because with --project the programs come from the project
    // file.
    const QStringList paths = positionalArguments(parser, 0, -1, "");
    // Checked ahead of cartridgeFromOptions, so a bad value is reported before any program file is
    // read.
    const int repeat = repeatExponent(parser);
    const QString output = outputPath(parser, false);
    const CartridgeInput input = cartridgeFromOptions(parser, paths, CartridgeTarget::KelpaImage);
    RomOptions options = input.rom;
    // Without the option `repeat` is 0, which would wipe out a project's choice: a saved exponent
    // of 2 has to stay 2 when --repeat is not given.
    if (parser.isSet(QLatin1String(repeatOption)))
        options.repeatExponent = repeat;
    // The option can only switch splitting on; a project that splits keeps doing so without it.
    options.splitEvenOdd = options.splitEvenOdd || parser.isSet(QLatin1String(splitOption));
    const OsImageLayout &layout = input.settings.layout();
    const QByteArray image = romImage(input.osImage, input.programs, layout.bankCount, options);

    if (parser.isSet(QLatin1String(verifyOption))) {
        BootCheck check;
        // The bytes booted are the same array that is written below, repeats included, before any
        // division into two files. Keys, seed and ROMs are not set here and keep BootCheck's
        // defaults.
        check.image = image;
        check.imageName = output.isEmpty() ? cliText("the built image") : output;
        check.variant = input.settings.variant;
        check.identification = osVariantTitle(check.variant);
        check.expectations = expectedPrograms(input.programs);
        const BootCheckResult result = runBootCheck(check);
        printBootCheckReport(result, standardOutput());
        // The report is printed before this, so the user sees every verdict and not just the first
        // failure. fail() throws, and that alone keeps the writing below from running.
        if (!result.passed()) {
            const QString failure = firstFailureText(result);
            fail(output.isEmpty() ? cliText("the check failed: %1").arg(failure)
                                  : cliText("the check failed, %1 was not written: %2").arg(output, failure));
        }
    }
    // Without -o the image has still been built, listed and, if asked, verified; only the writing
    // is left out.
    if (!output.isEmpty())
        writeOutputs(parser, romOutputFiles(output, image, options.splitEvenOdd));
    return ExitSuccess;
}
