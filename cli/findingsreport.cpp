/*
 * Prints findings on the standard error and, with --strict, turns problems into a failure.
 * reportFindings prints through printFindings before it decides, so the user sees each problem
 * before the count that ends the command. It has to be called before the outputs are written for
 * --strict to keep its promise.
 */
#include "cli/findingsreport.h"

#include "check/printabletext.h"
#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "core/clitext.h"

#include <algorithm>

namespace {

constexpr char strictOption[] = "strict";

} // namespace

void printFindings(const Findings &findings)
{
    for (const Finding &finding : problemsFirst(findings)) {
        // --quiet drops notes only; problems are printed regardless.
        if (quiet() && !finding.isProblem())
            continue;
        standardError() << (finding.isProblem() ? cliText("warning: %1\n") : cliText("note: %1\n")).arg(printable(finding.sentence));
    }
    standardError().flush();
}

void addStrictOption(QCommandLineParser &parser)
{
    parser.addOption({ QLatin1String(strictOption),
                       cliText("Fail without writing anything when the cartridge has a problem (a warning).") });
}

void reportFindings(const QCommandLineParser &parser, const Findings &findings)
{
    printFindings(findings);
    // Without --strict, problems stay warnings and the command goes on.
    if (!parser.isSet(QLatin1String(strictOption)) || !hasProblems(findings))
        return;
    const auto problems = std::count_if(findings.cbegin(), findings.cend(), [](const Finding &f) { return f.isProblem(); });
    fail(problems == 1 ? cliText("1 problem, and --strict writes nothing")
                       : cliText("%1 problems, and --strict writes nothing").arg(problems));
}
