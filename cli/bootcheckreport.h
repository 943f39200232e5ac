#pragma once

#include "check/bootcheck.h"

#include <QString>
#include <QTextStream>

// The boot check's result as `check` and `build --verify` print it: the image, the menu screen with its
// colours, one line per verdict ("FAILED: ", "warning: " and "note: " before those that are no pass), the
// screen after a failed run, the seed and the totals.
void printBootCheckReport(const BootCheckResult &result, QTextStream &out);

// The first failure as its FAILED line says it; empty when every check passed.
QString firstFailureText(const BootCheckResult &result);
