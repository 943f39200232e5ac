#pragma once

#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The test the window makes before it reads or patches a menu image file, as a sentence: whether byte
// 72 is the low byte of the variant's image size.
QString identificationResult(const QByteArray &fileBytes, OsVariant variant);

// The test as `import` and `patch` make it: a file that fails it is refused unless `force` is set.
void requireOsImage(const QByteArray &fileBytes, OsVariant variant, const QString &path, bool force);

// A file that is one half of a split image is refused with what the user can do instead (`whatToDo`):
// no byte of a half lies where the image has it, so even --force would read or patch the wrong bytes.
void refuseSplitHalf(const QByteArray &fileBytes, const QString &path, const QString &whatToDo);

// The variant `import` and `patch` read a file as: the one the user gave, else the one byte 72 shows,
// else Vardo 2.8 (which the identification test then refuses unless forced). A file that byte 72 shows
// to be a Lumo image, which has no menu settings, is refused.
OsVariant variantToRead(const QByteArray &fileBytes, std::optional<OsVariant> given, const QString &path);
