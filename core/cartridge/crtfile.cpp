/*
 * Converts between a flat cartridge image, in which bank n starts at n x 8192, and the packet form
 * of a .crt file. Writing puts a fixed header before one full-size packet per bank, in bank order.
 * Reading checks signature and hardware type, then walks the packets by their own sizes and copies
 * each into its bank's place. Both directions share the field offsets below, packet fields
 * counting from the start of their packet. A failed read is told by the error text alone: name and
 * the banks read so far may already be filled in.
 */
#include "core/cartridge/crtfile.h"

#include "core/clitext.h"
#include "core/menuos/osimagelayout.h"

#include <QCoreApplication>
#include <QtEndian>

namespace {

constexpr char crtSignature[] = "C64 CARTRIDGE   ";
constexpr int signatureSize = 16;
constexpr int headerSize = CrtHeaderSize;
constexpr int crtVersion = 0x0100;         // 1.0
constexpr char activeLine = 0;             // the cartridge pulls the line low
constexpr char inactiveLine = 1;
constexpr char chipSignature[] = "CHIP";
constexpr int chipHeaderSize = CrtChipHeaderSize;
constexpr int romChip = 0;
constexpr int maxBanks = 64;               // the bank number has six bits in the Magic Desk scheme

// Header and packet fields by offset.
constexpr int headerSizeField = 0x10, versionField = 0x14, typeField = 0x16, exromField = 0x18, gameField = 0x19,
              nameField = 0x20;
constexpr int packetSizeField = 0x04, chipTypeField = 0x08, bankField = 0x0A, loadField = 0x0C, chipSizeField = 0x0E;

void putBigEndian16(QByteArray &bytes, int offset, quint16 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

void putBigEndian32(QByteArray &bytes, int offset, quint32 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype offset)
{
    return qFromBigEndian<quint16>(bytes.constData() + offset);
}

quint32 bigEndian32(const QByteArray &bytes, qsizetype offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

} // namespace

bool looksLikeCrtFile(const QByteArray &bytes)
{
    return bytes.startsWith(QByteArray(crtSignature, signatureSize));
}

QByteArray crtFile(const QByteArray &cartridgeImage, const QByteArray &name)
{
    QByteArray header(headerSize, '\0');
    header.replace(0, signatureSize, QByteArray(crtSignature, signatureSize));
    putBigEndian32(header, headerSizeField, headerSize);
    putBigEndian16(header, versionField, crtVersion);
    putBigEndian16(header, typeField, MagicDeskHardwareType);
    header[exromField] = activeLine;
    header[gameField] = inactiveLine;
    // The length replaced equals the length put in, so the header keeps its 64 bytes and a shorter
    // name stays padded with zeros.
    header.replace(nameField, qMin<qsizetype>(name.size(), CrtNameSize), name.left(CrtNameSize));

    QByteArray file = header;
    // Rounds up to whole banks: 20,000 bytes give banks 0 to 2, the last with 3,616 bytes of image
    // and 4,576 of 0xFF. An empty image gives a bare header, which readCrtFile refuses.
    for (qsizetype bank = 0; bank * BankSize < cartridgeImage.size(); ++bank) {
        QByteArray packet(chipHeaderSize, '\0');
        packet.replace(0, 4, chipSignature);
        putBigEndian32(packet, packetSizeField, chipHeaderSize + BankSize);
        putBigEndian16(packet, chipTypeField, romChip);
        putBigEndian16(packet, bankField, quint16(bank));
        putBigEndian16(packet, loadField, CartridgeBase);
        putBigEndian16(packet, chipSizeField, BankSize);
        QByteArray rom = cartridgeImage.mid(bank * BankSize, BankSize);
        rom.resize(BankSize, char(0xFF));
        file += packet + rom;
    }
    return file;
}

CrtContents readCrtFile(const QByteArray &bytes)
{
    CrtContents contents;
    if (!looksLikeCrtFile(bytes) || bytes.size() < headerSize) {
        contents.error = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "not a .crt file"));
        return contents;
    }
    const int type = bigEndian16(bytes, typeField);
    if (type != MagicDeskHardwareType) {
        contents.error = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", ".crt hardware type %1, not %2 (Magic Desk)")).arg(type).arg(MagicDeskHardwareType);
        return contents;
    }
    contents.name = bytes.mid(nameField, CrtNameSize);
    // A name that fills all 32 bytes has no terminating zero and is kept whole.
    contents.name.truncate(contents.name.indexOf('\0') < 0 ? CrtNameSize : contents.name.indexOf('\0'));

    // The first packet is found by the file's own header size, so a header longer than 64 bytes is
    // skipped correctly.
    qsizetype at = bigEndian32(bytes, headerSizeField);
    while (at < bytes.size()) {
        if (bytes.size() - at < chipHeaderSize || bytes.mid(at, 4) != chipSignature) {
            contents.error = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "broken CHIP packet at file offset %1")).arg(at);
            return contents;
        }
        const quint32 packetSize = bigEndian32(bytes, at + packetSizeField);
        const int bank = bigEndian16(bytes, at + bankField);
        const int load = bigEndian16(bytes, at + loadField);
        const int size = bigEndian16(bytes, at + chipSizeField);
        // A packet must hold its header and its ROM bytes, so each pass moves on by at least 16
        // bytes and the loop ends. The bank limit keeps the image within 64 x 8192 = 524,288
        // bytes.
        if (packetSize < quint32(chipHeaderSize + size) || bytes.size() - at < qsizetype(packetSize)
            || bank >= maxBanks || load != CartridgeBase || size > BankSize) {
            contents.error = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", "CHIP packet at file offset %1 is not an 8 KB bank at $8000")).arg(at);
            return contents;
        }
        const qsizetype end = qsizetype(bank + 1) * BankSize;
        // Packets may come in any order: bank 2 first grows the image to 24,576 bytes, with banks
        // 0 and 1 at 0xFF until their packets arrive. A repeated bank overwrites the earlier one.
        if (contents.image.size() < end)
            contents.image.resize(end, char(0xFF));
        contents.image.replace(qsizetype(bank) * BankSize, size, bytes.mid(at + chipHeaderSize, size));
        at += packetSize;
    }
    if (contents.image.isEmpty())
        contents.error = cliText(QT_TRANSLATE_NOOP("kelpabuild-cli", ".crt file without CHIP packets"));
    return contents;
}
