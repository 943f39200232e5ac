#include "cli/commandline.h"

#include "check/clitext.h"
#include "cli/clifailure.h"
#include "cli/inputfiles.h"

#include <cstdio>

namespace {

constexpr char outputOption[] = "o";
constexpr int helpWidth = 79;

} // namespace

QString wrapped(const QString &paragraph)
{
    QString text;
    QString line;
    for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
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
    static QTextStream stream(stdout);
    return stream;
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
    if (!parser.parse(arguments))
        failUsage(parser.errorText());
    // Qt lists --help-all beside --help but acts on it only in process(), which would exit the program:
    // the command line of a QtCore program has no Qt options to add, so it prints the same help.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Qt's own first line names the program only; the command belongs into it.
        QString text = parser.helpText();
        text.remove(0, text.indexOf(u'\n'));
        standardOutput() << cliText("Usage: kelpabuild-cli %1 %2").arg(QLatin1String(syntax.name), QLatin1String(syntax.arguments))
                         << text;
        if (!moreHelp.isEmpty())
            standardOutput() << u'\n' << moreHelp;
        standardOutput().flush();
        return false;
    }
    return true;
}

QStringList positionalArguments(const QCommandLineParser &parser, int least, int most, const char *what)
{
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() < least)
        failUsage(cliText("missing %1").arg(cliText(what)));
    if (most >= 0 && arguments.size() > most)
        failUsage(cliText("unexpected argument \"%1\"").arg(arguments[most]));
    return arguments;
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

void writeOutputs(const QList<OutputFile> &files, const QString &patchedInPlace)
{
    for (const OutputFile &file : files) {
        for (const QString &input : inputPaths()) {
            if (input != patchedInPlace && isSameFile(file.path, input))
                fail(cliText("cannot write %1: it is the input %2, which it would replace").arg(file.path, input));
        }
    }
    const QString problem = writeOutputFiles(files);
    if (!problem.isEmpty())
        fail(problem);
}
