#pragma once

#include <QByteArray>
#include <QString>

// The assembled starts (core/cartridge/6502), carried in kelpa_core as resources, and the fields the tool
// patches in them.

// The resource's bytes; a resource compiled into the library always opens.
QByteArray startResource(const QString &path);

// A 6502 address at `offset`, low byte first.
void patchWord(QByteArray &bytes, int offset, int value);
