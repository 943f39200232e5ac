#pragma once

#include <QByteArray>
#include <QString>

// A ROM image as `check` reads it: one file (a .crt file too), or the two halves of a split image (NAME.even holds the
// bytes at even positions, NAME.odd those at odd positions, as `build --split` and "Generate ROM"
// with "Even/Odd" write them). Given either half, the other is found beside it and the two are put
// together again. A missing partner or halves of different sizes are errors that name both files.
struct RomImageInput {
    QByteArray bytes;
    QString name;   // the file, or "NAME (NAME.even and NAME.odd)"
};

RomImageInput readRomImageInput(const QString &path);
