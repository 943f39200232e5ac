#pragma once

#include "core/cartridge/cartridgefindings.h"

#include <QCommandLineParser>

// The core's findings on the command line: problems as "warning: ..." and notes as "note: ..." lines on
// standard error, so that a script's standard output stays the listing.
void printFindings(const Findings &findings);

// --strict: any problem is a failure, and nothing is written.
void addStrictOption(QCommandLineParser &parser);

// Prints the findings; with --strict and a problem among them, fails with exit status 1.
void reportFindings(const QCommandLineParser &parser, const Findings &findings);
