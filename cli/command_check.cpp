/*
 * Boots a cartridge image in the simulator and turns the outcome into a report, optional
 * screenshots and an exit status. Small readers check one option each and throw a usage error on a
 * bad value; runCheck calls them, loads the image, settles the menu variant and gathers everything
 * in a BootCheck for runBootCheck. Whatever depends on the variant, such as the keys and the bank
 * range of the expectations, can only be checked once the image has been read. Screenshots are
 * written before the verdict is turned into a failure, so they exist for a failed check too.
 */
#include "check/bootcheck.h"
#include "check/simulatorroms.h"
#include "cli/bootcheckreport.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/evenoddpair.h"
#include "cli/inputfiles.h"
#include "cli/programqueue.h"
#include "cli/progressline.h"
#include "cli/screenshots.h"
#include "cli/settingsoptions.h"
#include "cli/terminal.h"
#include "core/cartridge/crtfile.h"
#include "core/clitext.h"
#include "core/hextext.h"
#include "core/menuos/menuimage.h"
#include "core/project/settingvalues.h"
#include "core/romfiles/c64romfiles.h"

#include <QRegularExpression>

namespace {

constexpr CommandSyntax syntax = {
    "check", "[options] ROM",
    QT_TRANSLATE_NOOP("kelpabuild-cli",
                      "Switches a PAL C64 on with ROM in the cartridge (in the simulator) and checks that it boots: "
                      "prints the menu screen with its colours, then for each key the bank that starts and the "
                      "boot time, and for each --expect whether the program landed byte for byte at $0801. The "
                      "variant is recognised from byte 72 unless --os is given. A .crt file (Magic Desk, type 19) "
                      "is booted with the bank selected by the value written to $DE00, a plain image with one "
                      "bank further on each write, as on the Kelpa. Given NAME.even or NAME.odd, the two halves "
                      "of a split image are put together again. With the C64's own ROM files (--roms, or --kernal "
                      "and --basic-rom) the real KERNAL and BASIC run instead of the simulator's stand-ins. Each "
                      "started program runs on for --run-time seconds (on the stand-ins 3, as far as they run it: "
                      "its machine code, and of its BASIC END, REM, GOTO and SYS): one that still runs or ended at "
                      "READY passes, a BASIC error (BASIC's message and line) or a crash fails the check, shown "
                      "with the screen. With --screenshot the picture that the C64 shows at the end of each "
                      "program's run is written as a PNG file, also when the check fails. Exit status 0 only when "
                      "every check passed."),
};

constexpr char keyOption[] = "key";
constexpr char expectOption[] = "expect";
constexpr char seedOption[] = "seed";
constexpr char romsOption[] = "roms";
constexpr char kernalOption[] = "kernal";
constexpr char basicRomOption[] = "basic-rom"; // --basic chooses the BASIC start of BASIC programs
constexpr char chargenOption[] = "chargen";
constexpr char runTimeOption[] = "run-time";
constexpr char screenshotOption[] = "screenshot";
// The largest --run-time accepted, one hour of C64 time for each program; the limit itself is
// allowed.
constexpr double longestRunSeconds = 3600.0;

// One --expect split into its parts. The path is kept unopened until the variant is known and the
// bank has been checked against it.
struct ExpectationArgument {
    int bank;
    QString path;
};

// The option may be repeated; order and duplicates are kept as typed. An empty list means that no
// key was given, and runCheck then leaves BootCheck's own default in place.
QList<int> keysFromOptions(const QCommandLineParser &parser)
{
    QList<int> keys;
    for (const QString &value : parser.values(QLatin1String(keyOption))) {
        const std::optional<int> code = parseKeyCode(value);
        if (!code)
            failUsage(cliText("bad value \"%1\" for --key (expected a code 0 to 255, 0x00 to 0xFF or a key name such as F1)").arg(value));
        keys << *code;
    }
    return keys;
}

// "3=GAME.PRG" gives bank 3 and the path "GAME.PRG"; "3=" is refused for its empty path. The digit
// may be 0 to F here, whatever the cartridge holds, since the variant is not known yet.
QList<ExpectationArgument> expectationsFromOptions(const QCommandLineParser &parser)
{
    QList<ExpectationArgument> expectations;
    for (const QString &value : parser.values(QLatin1String(expectOption))) {
        const std::optional<BankAssignment> assignment = splitBankAssignment(value);
        const std::optional<int> bank = assignment ? parseBankDigit(assignment->bank) : std::nullopt;
        // `bank` is set only when `assignment` is, so testing it first guards the dereference that
        // follows.
        if (!bank || assignment->value.isEmpty())
            failUsage(cliText("bad value \"%1\" for --expect (expected BANK=PRG, bank 0 to F)").arg(value));
        expectations << ExpectationArgument{ *bank, assignment->value };
    }
    return expectations;
}

// 0 stands for "no seed given". A typed 0 is therefore refused instead of quietly meaning a fresh
// seed.
quint32 seedFromOption(const QCommandLineParser &parser)
{
    if (!parser.isSet(QLatin1String(seedOption)))
        return 0;
    const std::optional<quint32> seed = parseNumber(parser.value(QLatin1String(seedOption)), 0xFFFFFFFFu);
    if (!seed || *seed == 0)
        failUsage(cliText("bad value \"%1\" for --seed (expected a number from 1 to 4294967295)")
                      .arg(parser.value(QLatin1String(seedOption))));
    return *seed;
}

// Returns seconds, a fraction allowed. The default comes back even when no ROMs are in use;
// runCheck uses the value only together with a ROM set.
double runSecondsFromOption(const QCommandLineParser &parser)
{
    if (!parser.isSet(QLatin1String(runTimeOption)))
        return double(kelpasim::defaultRunSeconds);
    // Digits with an optional fraction, as every number of the command line is written: no sign, no
    // blank, no exponent.
    static const QRegularExpression plainSeconds(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const QString value = parser.value(QLatin1String(runTimeOption));
    bool ok = plainSeconds.match(value).hasMatch();
    const double seconds = ok ? value.toDouble(&ok) : 0.0;
    if (!ok || seconds > longestRunSeconds)
        failUsage(cliText("bad value \"%1\" for --run-time (expected seconds from 0 to %2)")
                      .arg(parser.value(QLatin1String(runTimeOption)))
                      .arg(longestRunSeconds));
    return seconds;
}

// The user's ROM files: a folder searched for the emulators' names, each file given on its own
// taking the place of the folder's. None given: the simulator's stand-ins.
std::optional<C64RomSet> romsFromOptions(const QCommandLineParser &parser)
{
    const bool folder = parser.isSet(QLatin1String(romsOption));
    const bool kernal = parser.isSet(QLatin1String(kernalOption));
    const bool basic = parser.isSet(QLatin1String(basicRomOption));
    const bool chargen = parser.isSet(QLatin1String(chargenOption));
    if (!folder && !kernal && !basic) {
        if (chargen)
            failUsage(cliText("--chargen needs the KERNAL and BASIC as well (--roms, or --kernal and --basic-rom)"));
        if (parser.isSet(QLatin1String(runTimeOption)))
            failUsage(cliText("--run-time needs the C64's ROMs (--roms, or --kernal and --basic-rom)"));
        return std::nullopt;
    }
    // True when exactly one of the two was given. With a folder that is fine, because the other is
    // searched for there.
    if (!folder && kernal != basic)
        failUsage(cliText("--kernal and --basic-rom go together (or give the folder with --roms)"));
    // An empty name would search the current folder, which the user did not name.
    if (folder && parser.value(QLatin1String(romsOption)).isEmpty())
        failUsage(cliText("bad value \"\" for --roms (expected the name of a folder)"));
    const std::pair<const char *, C64RomKind> files[] = {
        { kernalOption, C64RomKind::Kernal }, { basicRomOption, C64RomKind::Basic }, { chargenOption, C64RomKind::Characters },
    };
    C64RomSet set;
    // With --roms DIR --kernal K, the KERNAL comes from K and the other two are looked up in DIR.
    // Without a folder, an ungiven character ROM takes neither branch and stays out of the set.
    for (const auto &[option, kind] : files) {
        if (parser.isSet(QLatin1String(option)))
            addC64RomFile(set, kind, parser.value(QLatin1String(option)));
        else if (folder)
            findC64Rom(set, parser.value(QLatin1String(romsOption)), kind);
    }
    // Judged after the loop and not inside it, so that one message can name the errors of several
    // files.
    if (!set.usable())
        fail(cliText("the C64's ROMs cannot be used: %1").arg(set.errors.join(QStringLiteral("; "))));
    return set;
}

// The boots side by side add up their C64 time: with --run-time 3600 and nine keys, hours of it.
QString progressText(const BootCheckProgress &progress)
{
    // The cast drops the fraction: 12.9 seconds show as 12.
    return cliText("Booting: %1 of %2 boots done, %3 s of C64 time...")
        .arg(progress.bootsDone)
        .arg(progress.boots)
        .arg(qint64(palSeconds(progress.cycles)));
}

} // namespace

// Options are read first, so a mistyped one fails before the image is opened. Then come the image,
// its variant, the checks that need the variant's layout, and the boot.
int runCheck(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOsOption(parser, cliText("Boot the image as this menu OS variant: %1 (default: the one byte 72 shows).")
                            .arg(osVariantWords()));
    parser.addOptions({
        { QLatin1String(keyOption), cliText("Press the key of this code (decimal or 0x hex); default: every bank's key."),
          cliText("CODE") },
        { QLatin1String(expectOption),
          cliText("Check that the program of file PRG (or IMAGE.d64:NAME, IMAGE.d64#N, as `build` takes it) lands "
                  "at $0801 when BANK's key is pressed."),
          cliText("BANK=PRG") },
        { QLatin1String(seedOption), cliText("Seed for what the C64 leaves undefined, to repeat a run (default: a fresh one)."),
          cliText("NUMBER") },
        { QLatin1String(romsOption), cliText("Run the C64's own KERNAL, BASIC and character ROM, found in DIR by the names "
                                             "emulators use (kernal, basic, chargen, with or without a suffix)."),
          cliText("DIR") },
        { QLatin1String(kernalOption), cliText("The KERNAL ROM file (8192 bytes)."), cliText("FILE") },
        { QLatin1String(basicRomOption), cliText("The BASIC ROM file (8192 bytes)."), cliText("FILE") },
        { QLatin1String(chargenOption), cliText("The character ROM file (4096 bytes), optional."), cliText("FILE") },
        { QLatin1String(runTimeOption), cliText("On the C64's ROMs, run each program this long after its start "
                                                "(default: %1).").arg(kelpasim::defaultRunSeconds),
          cliText("SECONDS") },
        { QLatin1String(screenshotOption),
          cliText("Write the picture at the end of the program's run (the border included, %1 x %2 pixels) to FILE "
                  "as PNG; where no program started, the one where the boot ended. With more than one key pressed, "
                  "one file for each bank whose key was pressed: FILE's name with a dash and the bank's digit in "
                  "front of its suffix (shot.png: shot-0.png, shot-3.png). Characters come from the character ROM "
                  "(--chargen, or chargen in --roms); without it they show as blank cells.")
              .arg(kelpasim::VicFrame::width)
              .arg(kelpasim::VicFrame::height),
          cliText("FILE") },
    });
    addQuietOption(parser);
    addForceOption(parser, cliText("Replace a --screenshot file that is read-only."));
    addLoadAddressOption(parser);
    addBasicOption(parser);  // the expected bytes are those that `build` stored for the same choice
    parser.addPositionalArgument(QStringLiteral("ROM"), cliText("The ROM image or .crt file."));
    if (!parseCommandLine(parser, arguments, syntax))
        return ExitSuccess;

    const QString path = positionalArguments(parser, 1, 1, "the ROM image").first();
    const QList<int> keys = keysFromOptions(parser);
    const QList<ExpectationArgument> expectations = expectationsFromOptions(parser);
    const LoadAddressChoice choice = loadAddressChoice(parser);
    const BasicChoice basic = basicChoice(parser);
    // variantFromOption returns a plain OsVariant, which cannot tell whether --os was typed, so
    // that is remembered separately.
    const bool variantGiven = parser.isSet(QStringLiteral("os"));  // else recognised from the image
    const OsVariant givenVariant = variantFromOption(parser);
    const double runSeconds = runSecondsFromOption(parser);
    const std::optional<C64RomSet> romSet = romsFromOptions(parser);
    const QString screenshot = parser.value(QLatin1String(screenshotOption));
    // Further down an empty name means "no screenshot wanted". Without this test an empty
    // --screenshot value would be dropped without a word.
    if (parser.isSet(QLatin1String(screenshotOption)) && screenshot.isEmpty())
        failUsage(cliText("bad value \"\" for --screenshot (expected the name of a PNG file)"));

    BootCheck check;
    check.seed = seedFromOption(parser);
    if (romSet) {
        check.roms = simulatorRoms(*romSet);
        check.romDescriptions = c64RomDescriptions(*romSet) + romSet->notes;
        // Whole cycles are wanted, so the product is cut to an integer after the multiplication;
        // cutting the seconds first would turn 2.5 into 2.
        check.runCycles = quint64(runSeconds * double(kelpasim::palCyclesPerSecond));
    }
    const RomImageInput input = readRomImageInput(path);
    check.image = input.bytes;
    check.imageName = input.name;
    // A .crt is exempt, because its headers add to the file's length and so the length does not
    // give the size of the image inside. A plain image of exactly the limit is accepted.
    if (!looksLikeCrtFile(check.image) && check.image.size() > RomImageFileLimit)
        fail(cliText("cannot read %1: it is longer than %2 bytes, the largest ROM image").arg(path).arg(RomImageFileLimit));
    if (looksLikeCrtFile(check.image)) {
        const CrtContents crt = readCrtFile(check.image);
        if (!crt.error.isEmpty())
            fail(cliText("%1 is not a cartridge image: %2").arg(check.imageName, crt.error));
        // The container is replaced by the banks it holds, so the steps below see a plain image
        // either way. Only the mode still records that it came from a .crt, where the written
        // value selects the bank.
        check.image = crt.image;
        check.mode = kelpasim::CartridgeMode::ValueSelected;
    }
    // --os wins outright: byte 72 is then not consulted, which lets an image with an unknown
    // identification be booted.
    if (variantGiven) {
        check.variant = givenVariant;
        check.identification = cliText("%1 (given with --os)").arg(osVariantTitle(givenVariant));
    } else if (const std::optional<OsVariant> variant = recognisedVariant(check.image)) {
        check.variant = *variant;
        // The cast to quint8 matters where char is signed: $B8 would otherwise reach hexByte as a
        // negative number.
        check.identification = cliText("%1 (byte 72 is %2)")
                                   .arg(osVariantTitle(*variant), hexByte(quint8(check.image[IdentificationOffset])));
    } else {
        // The size is tested before the byte is read. An image of 72 bytes ends at index 71, so
        // the message gives its length instead of a byte it does not have.
        fail(cliText("%1 is not a cartridge image: %2 (Lumo has $B8, Vardo 2.8 $E3, Vardo 2.16 $80)")
                 .arg(check.imageName, check.image.size() > IdentificationOffset
                                ? cliText("byte 72 is %1").arg(hexByte(quint8(check.image[IdentificationOffset])))
                                : cliText("it has only %1 bytes").arg(check.image.size())));
    }

    const OsImageLayout &layout = osImageLayout(check.variant);
    // Only keys typed by the user are refused for a variant without a menu; an empty list passes
    // and leaves the default.
    if (!keys.isEmpty()) {
        if (!layout.hasMenu())
            failUsage(cliText("--key cannot be used with Lumo, which has no menu and takes no key"));
        check.keys = keys;
    }
    for (const ExpectationArgument &expectation : expectations) {
        // The option's reader allowed 0 to F, but the variant may hold fewer banks: with a
        // bankCount of 8, bank 7 passes and bank 8 is refused with "banks 0 to 7".
        if (expectation.bank >= layout.bankCount)
            failUsage(cliText("bank %1 of --expect is not in a %2 cartridge (banks 0 to %3)")
                          .arg(bankDigit(expectation.bank), osVariantTitle(check.variant), bankDigit(layout.bankCount - 1)));
        // Loaded with the same load address and BASIC choices that the user gives to `build`. If
        // they differ from those used for the image, the bytes compared can differ as well.
        const ProgramEntry program = programFromPath(expectation.path, choice, basic);
        check.expectations << ExpectedProgram{ expectation.bank, program.data, programPathName(program),
                                              program.basicStartAdded, program.movedTo };
    }

    // A person at a terminal sees the check move; a file or a pipe gets the report only.
    ProgressLine progressLine;
    // The callback holds `progressLine` by reference, so the object has to outlive runBootCheck;
    // keep it declared in this scope.
    if (standardErrorIsTerminal())
        check.progress = [&progressLine](const BootCheckProgress &progress) { progressLine.show(progressText(progress)); };
    const BootCheckResult result = runBootCheck(check);
    // Cleared before the report, or the last progress text would stay on the terminal among the
    // report's lines.
    progressLine.clear();
    printBootCheckReport(result, standardOutput());
    // Must stay ahead of the verdict below, which throws: the pictures are most useful when a
    // program failed.
    if (!screenshot.isEmpty())
        writeOutputs(parser, screenshotFiles(result, screenshot));
    // The report has already listed every verdict; this adds the first failure as the closing line
    // and makes the exit status 1.
    if (!result.passed())
        fail(cliText("%1 did not pass the check: %2").arg(check.imageName, firstFailureText(result)));
    return ExitSuccess;
}
