#pragma once

#include "core/hextext.h"

#include <QString>

// `text` with every control character (C0, DEL, C1) as \xHH: a file name or a line from a file
// that holds ESC or CR must not move the cursor or recolour the terminal it is printed to. A byte of
// a file name that is no UTF-8 (core/cartridge/filenames.h) is written \xHH as well.
QString printable(const QString &text);
