/*
 * Gives the commands their shared option parsing, output streams and checked writing of files. A
 * command adds its options to a parser, hands it to parseCommandLine and only then asks for
 * arguments or prints, because parsing sets two file-wide flags: one silences notes, the other
 * moves listings to the standard error. writeOutputs compares its targets with the inputs read so
 * far, so a command must read its inputs before it calls it.
 */
#include "cli/commandline.h"

#include "check/printabletext.h"
#include "cli/clifailure.h"
#include "cli/inputfiles.h"
#include "core/clitext.h"

#include <QDir>

#include <cstdio>

namespace {

constexpr char outputOption[] = "o";
constexpr char forceOption[] = "force";
constexpr char quietOption[] = "quiet";
constexpr int helpWidth = 79;

// Set once by parseCommandLine and read at each call of standardOutput(); text printed before
// parsing would still go to the standard output.
bool reportsOnStandardError = false;
bool quietReports = false;

// A path as the user would type it from here: relative inside the current folder, else whole.
QString shownPath(const QString &path)
{
    const QString relative = QDir::current().relativeFilePath(path);
    return printable(QDir::toNativeSeparators(relative.startsWith(QLatin1String("..")) ? path : relative));
}

void reportRemovedLeftovers(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    QStringList shown;
    for (const QString &path : paths)
        shown << shownPath(path);
    standardError() << (paths.size() == 1
                            ? cliText("note: removed 1 leftover file of an earlier run: %1\n").arg(shown.first())
                            : cliText("note: removed %1 leftover files of an earlier run: %2\n")
                                  .arg(QString::number(paths.size()), shown.join(QLatin1String(", "))));
    standardError().flush();
}

} // namespace

QString wrapped(const QString &paragraph)
{
    // Words are gathered greedily into a line. A word longer than helpWidth is never split but
    // stands on a line of its own, and the last line gets no line end.
    QString text;
    QString line;
    for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word: a line of 70 characters takes a word of 8 (70 + 1 +
        // 8 = 79), while one of 9 starts a new line. The empty-line test keeps an overlong first
        // word from producing a blank line.
        if (!line.isEmpty() && line.size() + 1 + word.size() > helpWidth) {
            text += line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return text + line;
}

QTextStream &standardOutput()
{
    // One stream for the whole run, made at the first call, so all callers share one buffer and
    // their text keeps its order.
    static QTextStream stream(stdout);
    return reportsOnStandardError ? standardError() : stream;
}

QTextStream &standardError()
{
    static QTextStream stream(stderr);
    return stream;
}

bool parseCommandLine(QCommandLineParser &parser, const QStringList &arguments, const CommandSyntax &syntax,
                      const QString &moreHelp)
{
    parser.setApplicationDescription(wrapped(cliText(syntax.description)));
    const QCommandLineOption help = parser.addHelpOption();
    // parse() only reports errors, unlike process(), which would print and exit by itself; so a
    // bad option becomes a failure that main() turns into the exit status.
    if (!parser.parse(arguments))
        failUsage(parser.errorText());
    // Qt lists --help-all beside --help but acts on it only in process(), which would exit the program:
    // the command line of a QtCore program has no Qt options to add, so it prints the same help.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Qt's own first line names the program only; the command belongs into it.
        QString text = parser.helpText();
        // Cuts up to but not including the first line end, which then closes the usage line
        // printed in front of the rest.
        text.remove(0, text.indexOf(u'\n'));
        standardOutput() << cliText("Usage: kelpabuild-cli %1 %2").arg(QLatin1String(syntax.name), QLatin1String(syntax.arguments))
                         << text;
        if (!moreHelp.isEmpty())
            standardOutput() << u'\n' << moreHelp;
        standardOutput().flush();
        return false;
    }
    // optionNames() holds just the options found on the command line, so this also works for a
    // command that never added --quiet or -o, where isSet() or value() would print a Qt warning.
    quietReports = parser.optionNames().contains(QLatin1String(quietOption));
    if (parser.optionNames().contains(QLatin1String(outputOption))
        && isStreamOrStandardOutput(parser.value(QLatin1String(outputOption))))
        reportsOnStandardError = true;
    return true;
}

QStringList positionalArguments(const QCommandLineParser &parser, int least, int most, const char *what)
{
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() < least)
        failUsage(cliText("missing %1").arg(cliText(what)));
    // arguments[most] is the first one too many: with most = 1 and three arguments, the message
    // names arguments[1]. A negative most skips the test.
    if (most >= 0 && arguments.size() > most)
        failUsage(cliText("unexpected argument \"%1\"").arg(arguments[most]));
    return arguments;
}

void addQuietOption(QCommandLineParser &parser)
{
    parser.addOption({ QLatin1String(quietOption), cliText("Print warnings and errors only.") });
}

bool quiet()
{
    return quietReports;
}

void addOutputOption(QCommandLineParser &parser)
{
    parser.addOption({ QLatin1String(outputOption), cliText("Write the result to FILE."), cliText("FILE") });
}

QString outputPath(const QCommandLineParser &parser, bool required)
{
    const QString path = parser.value(QLatin1String(outputOption));
    if (required && path.isEmpty())
        failUsage(cliText("missing the output file (-o FILE)"));
    return path;
}

void addForceOption(QCommandLineParser &parser, const QString &description)
{
    parser.addOption({ QLatin1String(forceOption), description });
}

bool isForced(const QCommandLineParser &parser)
{
    return parser.isSet(QLatin1String(forceOption));
}

void writeOutputs(const QCommandLineParser &parser, const QList<OutputFile> &files, const QStringList &patchedInPlace)
{
    // Each output is compared with each input before anything is written, so a clash in the last
    // file leaves the earlier ones untouched too.
    for (const OutputFile &file : files) {
        for (const QString &input : inputPaths()) {
            if (!patchedInPlace.contains(input) && isSameFile(file.path, input))
                fail(cliText("cannot write %1: it is the input %2, which it would replace").arg(file.path, input));
        }
    }
    const OutputWrite written = writeOutputFiles(files, isForced(parser) ? ReadOnlyTargets::Replace : ReadOnlyTargets::Refuse);
    // Reported before the failures below, since fail() throws and the note about files already
    // removed would be lost.
    reportRemovedLeftovers(written.removedLeftovers);
    // Tested before the general problem, because only this failure can be cured with --force and
    // its message says so.
    if (!written.readOnlyTargets.isEmpty())
        fail(cliText("%1 (--force replaces it)").arg(written.problem));
    if (!written.problem.isEmpty())
        fail(written.problem);
}
