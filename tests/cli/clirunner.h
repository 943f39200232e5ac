#pragma once

#include "../testseed.h"
#include "core/cartridge/banklayout.h"
#include "core/cartridge/programentry.h"
#include "core/menuos/menusettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#ifndef _WIN32
#include <unistd.h>
#endif

// Runs the built kelpabuild-cli in a working directory and keeps what it printed. A `check` without
// --seed gets the tests' seed, as a user repeats a run with --seed.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Far longer than any command takes, also in the sanitizer build: a command that waits on a FIFO fails
// its test (exit code -1) instead of hanging the run.
constexpr int cliTimeoutMs = 300 * 1000;

inline CliRun finishedRun(QProcess &process, int timeoutMs = cliTimeoutMs)
{
    CliRun run;
    if (!process.waitForFinished(timeoutMs)) {
        const bool started = process.error() != QProcess::FailedToStart;
        process.kill();
        process.waitForFinished(-1);
        run.err = started ? QStringLiteral("(the command did not finish within %1 s)").arg(timeoutMs / 1000)
                          : QStringLiteral("(the command did not start: %1)").arg(process.errorString());
        return run;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline QStringList withTestSeed(QStringList arguments)
{
    if (arguments.value(0) == QLatin1String("check") && !arguments.contains(QLatin1String("--seed")))
        arguments << QStringLiteral("--seed") << QString::number(testSeed());
    return arguments;
}

inline CliRun runCli(const QString &workingDirectory, QStringList arguments, int timeoutMs = cliTimeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(KELPABUILD_CLI), withTestSeed(arguments));
    return finishedRun(process, timeoutMs);
}

// The same as a user other than root, where the test runs as root (as in CI): files of mode 0000 are
// then unreadable to the command as they are to a user. The working directory must be open to others.
inline CliRun runCliAsNormalUser(const QString &workingDirectory, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
#ifdef _WIN32
    // Windows has no root that reads every file: a user's run is the run.
    if (false)
#else
    if (::geteuid() == 0)
#endif
        process.start(QStringLiteral("setpriv"), QStringList{ "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                                              QStringLiteral(KELPABUILD_CLI) }
                                                     + withTestSeed(arguments));
    else
        process.start(QStringLiteral(KELPABUILD_CLI), withTestSeed(arguments));
    return finishedRun(process);
}

// The command with arguments of any bytes, in the locale `locale` (LANG and LC_ALL). QProcess would pass
// each argument through Qt's UTF-8 encoding of names, which has no word for bytes that are no UTF-8:
// here the shell makes each argument from printf's octal escapes, exactly.
inline CliRun runCliWithBytes(const QString &workingDirectory, const QList<QByteArray> &arguments, const QString &locale)
{
    const auto shellWord = [](const QByteArray &bytes) {
        QByteArray escapes;
        for (const char byte : bytes)
            escapes += "\\0" + QByteArray::number(quint8(byte), 8).rightJustified(3, '0');
        return "\"$(printf '%b' '" + escapes + "')\"";
    };
    QByteArray script = "exec " + shellWord(QFile::encodeName(QStringLiteral(KELPABUILD_CLI)));
    for (const QByteArray &argument : arguments)
        script += ' ' + shellWord(argument);
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), QStringList{ QStringLiteral("-c"), QString::fromLatin1(script) });
    return finishedRun(process);
}

// Standard error without the findings about the cartridge ("warning: ...", "note: ..."), which a
// command prints before its work: what is left are the command's own errors.
inline QString errorLines(const QString &err)
{
    QStringList lines = err.split(u'\n');
    lines.removeIf([](const QString &line) {
        return line.startsWith(QLatin1String("warning: ")) || line.startsWith(QLatin1String("note: "));
    });
    return lines.join(u'\n');
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(path));
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of a program that tell it apart from the fill, from the menu and from the other programs.
inline QByteArray programBytes(int length, int number)
{
    QByteArray bytes;
    bytes.reserve(length);
    for (int i = 0; i < length; ++i)
        bytes.append(char(0x11 * (number % 15 + 1) + (i * 7 + i / 251) % 13));
    return bytes;
}

// A .PRG file: the load address $0801, then the program.
inline QByteArray basicPrgFile(const QByteArray &program)
{
    return QByteArray("\x01\x08", 2) + program;
}

using Files = QList<QByteArray>;

// .PRG files of programs of the given lengths, told apart by their bytes.
inline Files basicPrgFiles(const QList<int> &lengths)
{
    Files files;
    for (int n = 0; n < lengths.size(); ++n)
        files << basicPrgFile(programBytes(lengths[n], n));
    return files;
}

// Menu settings as the user picks them; the banks not named keep their start keys.
inline MenuSettings menuWith(int border, int screen, int text, const QList<QPair<int, int>> &keys, const QString &menuText)
{
    MenuSettings settings;
    settings.borderColour = border;
    settings.backgroundColour = screen;
    settings.textColour = text;
    for (const auto &[bank, code] : keys)
        settings.keys[bank] = code;
    settings.text = menuText;
    return settings;
}

// Writes programs of the given lengths as prog1.prg, prog2.prg, ... and returns their names; `queued`
// gets them as the window queues them, laid out.
inline QStringList writePrograms(const QDir &dir, const QList<int> &lengths, int osImageSize, ProgramList *queued)
{
    QStringList names;
    for (int n = 0; n < lengths.size(); ++n) {
        const QString name = QStringLiteral("prog%1.prg").arg(n + 1);
        const QByteArray program = programBytes(lengths[n], n);
        writeFile(dir.filePath(name), basicPrgFile(program));
        names << name;
        if (queued)
            queued->append(ProgramEntry{ program, 0, name });
    }
    if (queued)
        layoutPrograms(*queued, osImageSize);
    return names;
}
