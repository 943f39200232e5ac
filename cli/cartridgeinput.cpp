/*
 * Turns a parsed command line into all that a cartridge is assembled from: settings, fill byte,
 * programs in their banks and the menu image. cartridgeFromOptions drives it: a project file, if
 * given, supplies the starting values, options are laid over them, and the programs come either
 * from the project or from the arguments. The queue, the listing and the findings then follow from
 * the resolved settings. Bad input leaves by an exception from fail or failUsage, so a caller gets
 * a complete CartridgeInput or none.
 */
#include "cli/cartridgeinput.h"

#include "check/printabletext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/findingsreport.h"
#include "cli/inputfiles.h"
#include "cli/menuimagefor.h"
#include "cli/programfile.h"
#include "cli/programqueue.h"
#include "cli/settingsoptions.h"
#include "core/clitext.h"
#include "core/diskimages/petsciinames.h"

namespace {

constexpr char fillOption[] = "fill";
constexpr char projectOption[] = "project";

// Hands back the caller's `fillByte` when --fill is absent, so that a project's byte survives.
// Case does not matter ("FF" is taken as "ff"), but "0" or "0xff" match neither spelling and are
// usage errors.
char fillByteFromOption(const QCommandLineParser &parser, char fillByte)
{
    if (!parser.isSet(QLatin1String(fillOption)))
        return fillByte;
    const QString value = parser.value(QLatin1String(fillOption)).toLower();
    if (value == QLatin1String("00"))
        return 0x00;
    if (value == QLatin1String("ff"))
        return char(0xFF);
    failUsage(cliText("bad value \"%1\" for --fill (expected 00 or ff)").arg(parser.value(QLatin1String(fillOption))));
}

} // namespace

// Call this before the command line is parsed: cartridgeFromOptions asks the parser for these
// names later, and Qt answers only for options that were registered.
void addCartridgeOptions(QCommandLineParser &parser)
{
    addSettingsOptions(parser);
    parser.addOption({ QLatin1String(fillOption), cliText("Fill byte of the unused bytes: 00 or ff (default ff)."),
                       QStringLiteral("00|ff") });
    addLoadAddressOption(parser);
    addStrictOption(parser);
    addBasicOption(parser);
    parser.addOption({ QLatin1String(projectOption),
                       cliText("Take the settings, the fill, repeat and split choices and the programs with their "
                               "answers from the project FILE that the window saved; options override it."),
                       cliText("FILE") });
}

std::optional<ProjectFile> projectFromOption(const QCommandLineParser &parser)
{
    if (!parser.isSet(QLatin1String(projectOption)))
        return std::nullopt;
    const QString path = parser.value(QLatin1String(projectOption));
    const ProjectRead read = parseProjectFile(readUtf8File(path), path);
    // An unusable project ends with status 1, not 2: the option itself was well formed, its file
    // was not.
    if (!read.error.isEmpty())
        fail(read.error);
    return read.project;
}

namespace {

// The project's programs with their answers, the options' answers where a line has none.
QList<QueuedFile> projectFiles(const QString &projectPath, const ProjectFile &project, LoadAddressChoice load,
                               BasicChoice basic)
{
    QList<QueuedFile> files;
    for (const ProjectProgram &line : project.programs) {
        // Each file starts with the options' answers. The steps below replace them only where the
        // project recorded one, so a recorded answer wins over the option.
        QueuedFile file{ projectFilePath(projectPath, line.path), load, basic };
        // An image's entry by its name as saved, byte for byte: as the N-th entry the image lists.
        if (line.imageEntry && holdsSeveralFiles(programFileKindOf(file.path))) {
            const std::optional<int> entry = entryNamed(readProgramImageFile(file.path).directory, *line.imageEntry);
            if (!entry)
                fail(cliText("%1 has no entry \"%2\" any more").arg(file.path, escapedPetsciiName(*line.imageEntry)));
            // The entry's index counts from 0 and the #N form from 1: index 2 becomes "#3". It is
            // looked up on each run, as the image's directory may have changed since the save.
            file.path += u'#' + QString::number(*entry + 1);
        }
        // An optional bool has three states: a recorded false still sets Keep, and only an unset
        // one leaves the option's choice standing.
        if (line.loadAddressStripped)
            file.load = { *line.loadAddressStripped ? LoadAddressChoice::Strip : LoadAddressChoice::Keep, std::nullopt };
        // Tested after the strip answer, so a recorded start address wins when a line has both.
        if (line.moveStart)
            file.load = { LoadAddressChoice::Move, line.moveStart };
        if (line.basicStartChosen)
            file.basic = *line.basicStartChosen ? BasicChoice::Wrap : BasicChoice::Keep;
        files << file;
    }
    return files;
}

// The programs whose files are not what the project recorded, as the note tells the user.
void noteChangedPrograms(const ProjectFile &project, const ProgramList &programs)
{
    // Pairs line and program by position, which holds because projectFiles adds one file per line
    // in the project's order. Keep that when changing either.
    for (int i = 0; i < project.programs.size() && i < programs.size(); ++i) {
        const ProjectProgram &line = project.programs[i];
        if (changedSinceSaved(line, programs[i]))
            standardError() << cliText("note: %1 changed since the project was saved: %2 bytes then, %3 now\n")
                                   .arg(printable(programs[i].path))
                                   .arg(line.size)
                                   .arg(programs[i].fileSize);
    }
    standardError().flush();
}

} // namespace

// The order of steps counts: the project comes before the fill byte that falls back on it, the
// settings before the queue that needs their layout, and the queue before the listing and the
// findings.
CartridgeInput cartridgeFromOptions(const QCommandLineParser &parser, const QStringList &paths, CartridgeTarget target)
{
    CartridgeInput input;
    const std::optional<ProjectFile> project = projectFromOption(parser);
    if (project && !paths.isEmpty())
        failUsage(cliText("unexpected argument \"%1\": with --project the programs come from the project file")
                      .arg(paths.first()));
    // Copied before --fill is read, so a project saved with 00 keeps 00 unless the option says ff.
    if (project)
        input.rom = project->rom;
    input.rom.fillByte = fillByteFromOption(parser, input.rom.fillByte);
    // Held twice: `crt` reads this field, `build` reads `rom`. Both must carry the same byte.
    input.fillByte = input.rom.fillByte;
    const LoadAddressChoice choice = loadAddressChoice(parser);
    QList<SettingsInput> sources = settingsSources(parser);
    // Put in front, so that the settings given as options come after the project's.
    if (project)
        sources.prepend(project->settings);
    input.settings = resolveSettings(sources);
    const BasicChoice basic = basicChoice(parser);
    QList<QueuedFile> files;
    if (project) {
        files = projectFiles(parser.value(QLatin1String(projectOption)), *project, choice, basic);
    } else {
        for (const QString &path : paths)
            files << QueuedFile{ path, choice, basic };
    }
    input.programs = queuePrograms(files, input.settings.layout());
    if (project && !quiet())
        noteChangedPrograms(*project, input.programs);
    input.osImage = menuImageFor(input.settings);
    if (!quiet())
        printCartridgeListing(standardOutput(), input.programs, input.settings.layout());
    // Flushed first, because reportFindings can end the run under --strict and the listing should
    // be out by then.
    standardOutput().flush();
    reportFindings(parser, cartridgeFindings(input.settings.variant, input.programs, input.settings.menu.keys,
                                             input.settings.menu.text, target));
    return input;
}
