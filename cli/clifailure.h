#pragma once

#include <QString>

// How a command ends when it cannot do its job: the exit status a script sees and the one line that
// tells the user why. Thrown by the helpers, caught once in main().
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1,  // a file that cannot be read or written, a failed check, refused content
    ExitUsage = 2,    // an unknown option, a bad or missing value
};

struct CliFailure {
    int status;
    QString message;
};

[[noreturn]] inline void failUsage(const QString &message)
{
    throw CliFailure{ ExitUsage, message };
}

[[noreturn]] inline void fail(const QString &message)
{
    throw CliFailure{ ExitFailure, message };
}
