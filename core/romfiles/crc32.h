#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>

// The CRC-32 of zip, PNG and the emulators' ROM lists (polynomial $EDB88320, reflected, inverted).
quint32 crc32(const QByteArray &bytes);

// The byte table of that CRC: entry i is the register's change for the low byte i.
const std::array<quint32, 256> &crc32Table();
