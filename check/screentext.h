#pragma once

#include "sim/screenstate.h"

#include <QStringList>

// The C64's text screen as 25 lines of 40 characters between bars, each followed by the names of the
// colours its characters have in colour RAM.
QStringList screenLines(const kelpasim::ScreenState &screen);
