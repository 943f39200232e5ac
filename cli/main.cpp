/*
 * Runs the program: picks the command named by the first argument from a table, calls it and turns
 * its result or its CliFailure into the exit status. Help and version are answered before the
 * table is searched. A status passes through reportedStatus on success, which checks that the
 * printed text really arrived, so a listing cut short doesn't count as done.
 */
#include "check/printabletext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "cli/commands.h"
#include "cli/standardstreams.h"
#include "core/cartridge/filenames.h"
#include "core/clitext.h"

#include <QCoreApplication>

#include <array>
#include <cstdio>

namespace {

// One row of the table that serves both the dispatch in main() and the list in generalHelp(), so a
// new row appears in both.
struct Command {
    const char *name;
    int (*run)(const QStringList &arguments);
    // QT_TRANSLATE_NOOP merely marks the text for translation, which a constexpr table allows;
    // generalHelp() translates it with cliText when it prints.
    const char *summary;
};

// The count must match the rows: with a larger one, the spare entries would hold a null name and a
// null function.
constexpr std::array<Command, 7> commands = { {
    { "build", runBuild, QT_TRANSLATE_NOOP("kelpabuild-cli", "write the ROM image for the programs (as \"Generate ROM\")") },
    { "menu", runMenu, QT_TRANSLATE_NOOP("kelpabuild-cli", "write the configured menu image (as \"To new BIN\")") },
    { "import", runImport, QT_TRANSLATE_NOOP("kelpabuild-cli", "print the settings of a menu image as a settings file") },
    { "patch", runPatch, QT_TRANSLATE_NOOP("kelpabuild-cli", "write settings into an existing image (as \"Patch existing BIN\")") },
    { "check", runCheck, QT_TRANSLATE_NOOP("kelpabuild-cli", "boot a ROM image in the simulator and check what starts") },
    { "crt", runCrt, QT_TRANSLATE_NOOP("kelpabuild-cli", "write the cartridge as a .crt file (Magic Desk) for emulators") },
    { "list", runList, QT_TRANSLATE_NOOP("kelpabuild-cli", "print the directory of a .d64, .t64 or .p00 file as the C64 lists it") },
} };

QString generalHelp()
{
    QString text = cliText("Usage: kelpabuild-cli COMMAND [options]\n"
                           "Prepares the EPROM contents of the Kelpa C64 cartridge, as the KelpaBuild window does.\n\n"
                           "Commands:\n");
    // The width -8 pads the name on the right, so "menu" gets four spaces and the summaries line
    // up.
    for (const Command &command : commands)
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(command.name), -8).arg(cliText(command.summary));
    text += cliText("\n\"kelpabuild-cli COMMAND --help\" describes a command and its options.\n"
                    "Exit status: 0 done, 1 failed (files, refused programs, failed checks), 2 bad command line.\n");
    return text;
}

// Whether everything printed reached the standard output (a reader that stopped early makes it fail).
bool printedEverything()
{
    // The text passes two buffers, QTextStream's and then stdio's. Flushing the first only hands
    // it to stdout, so a full disk or closed pipe may show up no earlier than in fflush.
    standardOutput().flush();
    // When listings were moved to the standard error, status() is that stream's, while the two
    // stdio checks still cover stdout.
    return standardOutput().status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

int reportedStatus(const QString &word, int status)
{
    if (printedEverything())
        return status;
    standardError() << QStringLiteral("kelpabuild-cli %1: %2\n").arg(word, cliText("cannot write the standard output"));
    standardError().flush();
    // A command that already failed keeps its own status; only a success is turned into a failure.
    return status == ExitSuccess ? int(ExitFailure) : status;
}

} // namespace

int main(int argc, char *argv[])
{
    prepareStandardStreams();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelpabuild-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KELPABUILD_VERSION));

    // The names among the arguments as the user's shell gave them, bytes that are no UTF-8 included.
    const QStringList arguments = commandLineArguments(argc, argv);
    // value(1) gives an empty string when there is no argument, which matches no command and ends
    // in the "missing command" message below.
    const QString word = arguments.value(1);
    if (word == QLatin1String("--help") || word == QLatin1String("-h") || word == QLatin1String("help")) {
        standardOutput() << generalHelp();
        return reportedStatus(word, ExitSuccess);
    }
    if (word == QLatin1String("--version")) {
        standardOutput() << QCoreApplication::applicationName() << u' ' << QCoreApplication::applicationVersion() << u'\n';
        return reportedStatus(word, ExitSuccess);
    }
    for (const Command &command : commands) {
        if (word != QLatin1String(command.name))
            continue;
        try {
            // The command's word is taken out and the program name kept, because
            // QCommandLineParser skips the first element: "kelpabuild-cli list a.d64" is passed on
            // as "kelpabuild-cli a.d64".
            return reportedStatus(word, command.run(QStringList{ arguments.first() } + arguments.mid(2)));
        } catch (const CliFailure &failure) {
            // Called for its flush, so what the command printed comes out before the error
            // message. Its result is ignored, since the command's failure already sets the status.
            printedEverything();
            standardError() << QStringLiteral("kelpabuild-cli %1: %2\n").arg(word, printable(failure.message));
            standardError().flush();
            return failure.status;
        }
    }
    standardError() << (word.isEmpty() ? cliText("kelpabuild-cli: missing command; \"kelpabuild-cli --help\" lists them\n")
                                       : cliText("kelpabuild-cli: unknown command \"%1\"; \"kelpabuild-cli --help\" lists them\n").arg(printable(word)));
    return ExitUsage;
}
