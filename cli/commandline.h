#pragma once

#include "core/cartridge/outputfiles.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

// What every command shares: its line in the help, the parsing of its options, and its streams.
struct CommandSyntax {
    const char *name;          // "build"
    const char *arguments;     // "[options] PRG..."
    const char *description;   // one paragraph for --help
};

// Parses the command's arguments (the program name first); an unknown option or a missing value is a
// usage error. Returns false when --help was asked for and has been printed.
bool parseCommandLine(QCommandLineParser &parser, const QStringList &arguments, const CommandSyntax &syntax,
                      const QString &moreHelp = {});

// The positional arguments, which must number between `least` and `most` (-1: no limit).
QStringList positionalArguments(const QCommandLineParser &parser, int least, int most, const char *what);

// --quiet: only warnings and errors are printed, no listing, no notes, no report of what passed.
void addQuietOption(QCommandLineParser &parser);
bool quiet();   // --quiet was given to the command that runs

// -o FILE, the output name.
void addOutputOption(QCommandLineParser &parser);
QString outputPath(const QCommandLineParser &parser, bool required);

// --force, which lets a command replace an output that is read-only; `description` is its help line,
// which says what else it lets the command do.
void addForceOption(QCommandLineParser &parser, const QString &description);
bool isForced(const QCommandLineParser &parser);

// Writes the files whole or not at all; a file that cannot be written is an error naming it, and so is
// a read-only one unless --force was given. An output that is the same file as an input read before is
// refused, except `patchedInPlace`, the inputs that a command may replace with their own changed bytes.
// Leftovers of an earlier, killed run that the writing removed are named on standard error.
void writeOutputs(const QCommandLineParser &parser, const QList<OutputFile> &files, const QStringList &patchedInPlace = {});

// A paragraph broken into lines for the terminal (Qt prints a help description as it is).
QString wrapped(const QString &paragraph);

// Where a command prints its listing and reports: the standard output, unless the command's -o names a
// stream or the standard output's own file (`build -o /dev/stdout | xxd`), whose bytes must be the image's
// alone; then standard error.
QTextStream &standardOutput();
QTextStream &standardError();
