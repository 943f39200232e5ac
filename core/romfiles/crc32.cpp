/*
 * Computes a CRC-32 one byte at a time, with a table worked out at compile time.
 */
#include "core/romfiles/crc32.h"

namespace {

constexpr std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<quint32, 256> table = crcTable();

} // namespace

const std::array<quint32, 256> &crc32Table()
{
    return table;
}

quint32 crc32(const QByteArray &bytes)
{
    // Starting with all bits set makes leading zero bytes count; empty input gives 0.
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
