/*
 * Turns menu settings into the text of a settings file and back, and holds the help that describes
 * the format. Reading splits the content into numbered name=value lines, then hands them one by
 * one to the shared settings reader, which fills a single SettingsInput. That input holds only
 * what the file gives; defaults and checks against the variant come later, in resolveSettings().
 */
#include "cli/settingsfile.h"

#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "core/clitext.h"
#include "core/project/settingslines.h"
#include "core/project/settingvalues.h"

#include <QStringList>

namespace {

QString colourListHelp()
{
    // Built from the colour table at run time, as in "0 Black, 1 ...", so the help follows the
    // names in colourName().
    QStringList colours;
    for (int colour = 0; colour < C64ColourCount; ++colour)
        colours << QStringLiteral("%1 %2").arg(colour).arg(colourName(colour));
    return wrapped(cliText("Colours: %1.").arg(colours.join(QStringLiteral(", ")))) + u'\n';
}

} // namespace

QString settingsFileHelp()
{
    return cliText(
        "Settings file (printed by `import`, read by --settings FILE): UTF-8, one name=value a line,\n"
        "'#' starts a comment line, blank lines are ignored:\n"
        "  os=vardo2.8           lumo, vardo2.8 or vardo2.16\n"
        "  border=0              0 to 15, a colour name, or none (stored as 0xFF);\n"
        "                        16 to 255: a byte that names no colour, stored as it is\n"
        "  screen=8\n"
        "  text-colour=7\n"
        "  key.0=0x31            one line per bank 0 to F, code decimal or 0x hex\n"
        "  text=LINE 1\\nLINE 2   everything after '=': \\n a line break (0x0D), \\\\ a backslash,\n"
        "                        \\xHH the byte HH; any other character its Latin-1 code\n"
        "Values are taken as they stand: no blanks around numbers.\n"
        "Options on the command line override the file.\n")
        + colourListHelp();
}

SettingsInput parseSettingsFile(const QString &content, const QString &fileName)
{
    SettingsInput input;
    // Completes messages that quote a setting, as in "border in FILE", so it has to read well
    // after a setting's name.
    input.source = cliText("in %1").arg(fileName);
    const KeyedLines keyed = keyedLines(content, fileName);
    for (const KeyedLine &line : keyed.lines) {
        QString problem;
        // False means the name is unknown; a known name with a bad value leaves its own message in
        // `problem`. Both then end in the same fail().
        if (!readSettingLine(line, fileName, input, problem))
            problem = lineError(fileName, line.number, cliText("unknown setting \"%1\"").arg(line.name));
        if (!problem.isEmpty())
            fail(problem);
    }
    // Checked after the loop, so a bad setting among the lines already split is reported before
    // the error of the splitting.
    if (!keyed.error.isEmpty())
        fail(keyed.error);
    return input;
}

QString formatSettingsFile(const CartridgeSettings &settings, const QString &comment)
{
    QString file;
    // Every line gets its own "# ", as a bare second line would be read back as a setting. An
    // empty comment still gives one "# " line.
    for (const QString &line : comment.split(u'\n'))
        file += QStringLiteral("# ") + line + u'\n';
    return file + settingsLines(settings.variant, settings.menu);
}
