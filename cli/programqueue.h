#pragma once

#include "core/cartridge/programentry.h"
#include "core/menuos/osimagelayout.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <optional>

// The programs named on the command line, queued as the window's "+" queues them.

// A script cannot answer the window's questions about a load address other than $0801: it says
// beforehand, with --load-address strip, keep, or move (the move start, started at the load address or at
// move=ADDR).
struct LoadAddressChoice {
    enum Answer { NotGiven, Strip, Keep, Move };
    Answer answer = NotGiven;
    std::optional<quint16> startAddress = std::nullopt;  // Move: where the program starts; none: at its load address
};

void addLoadAddressOption(QCommandLineParser &parser);
LoadAddressChoice loadAddressChoice(const QCommandLineParser &parser);

// What the window asks about a BASIC program, a script says with --basic: wrap (the default) stores it
// with the BASIC start, keep stores it as it is.
enum class BasicChoice { Wrap, Keep };

void addBasicOption(QCommandLineParser &parser);
BasicChoice basicChoice(const QCommandLineParser &parser);

// A program file, or an image's entry (IMAGE.d64:NAME, IMAGE.d64#N: cli/programfile.h); one that does not
// start with 01 08 needs a choice, else it is a usage error naming it. A move that cannot work is refused
// with the reason.
// A BASIC program gets the BASIC start unless `basic` keeps it; one too long for it is a usage error.
ProgramEntry programFromPath(const QString &path, LoadAddressChoice choice, BasicChoice basic);

// A program file with the answers for it: those of its project line, else those of the options.
struct QueuedFile {
    QString path;
    LoadAddressChoice load;
    BasicChoice basic = BasicChoice::Wrap;
};

// The files in order, each placed behind the one before it. A program that does not fit is refused
// with the window's text and the file's name, as is one more than the variant's banks.
ProgramList queuePrograms(const QList<QueuedFile> &files, const OsImageLayout &layout);

// The list rows as the window shows them, "(BASIC start added)" or "(move start added: ...)" behind a
// wrapped program's row, then one line per bank with the bytes used and what lies there: the menu, the
// program that starts there, the rest of one that started in an earlier bank.
void printCartridgeListing(QTextStream &out, const ProgramList &programs, const OsImageLayout &layout);
