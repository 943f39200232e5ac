/*
 * Reads a start's bytes whole and writes 16-bit addresses into them in place.
 */
#include "core/cartridge/startresource.h"

#include <QFile>

QByteArray startResource(const QString &path)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    Q_UNUSED(opened);
    return file.readAll();
}

void patchWord(QByteArray &bytes, int offset, int value)
{
    // Both `offset` and `offset + 1` must lie inside `bytes`; 0x0801 is stored as 01 08.
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char((value >> 8) & 0xFF);
}
