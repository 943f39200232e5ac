#pragma once

#include "menuos/osimagelayout.h"

#include <QByteArray>
#include <QString>

// The test the window makes before it reads or patches a menu image file, as a sentence: whether byte
// 72 is the low byte of the variant's image size.
QString identificationResult(const QByteArray &fileBytes, OsVariant variant);

// The test as `import` and `patch` make it: a file that fails it is refused unless `force` is set.
void requireOsImage(const QByteArray &fileBytes, OsVariant variant, const QString &path, bool force);
