/*
 * Turns a program file's bytes into a queue entry and makes the names it is shown by.
 * programFromFile() notes size and CRC-32 of the bytes as read, and only then drops the first two
 * if they are a load address to strip.
 */
#include "core/cartridge/programentry.h"

#include "core/diskimages/petsciinames.h"
#include "core/romfiles/crc32.h"

#include <QFileInfo>

namespace {

QString withImageEntry(const QString &file, const ProgramEntry &program)
{
    return program.imageEntry ? file + QStringLiteral(": ") + petsciiNameText(*program.imageEntry) : file;
}

} // namespace

QString programName(const ProgramEntry &program)
{
    return withImageEntry(QFileInfo(program.path).fileName(), program);
}

QString programPathName(const ProgramEntry &program)
{
    return withImageEntry(program.path, program);
}

bool startsWithBasicLoadAddress(const QByteArray &fileBytes)
{
    // $0801, low byte first: the start of BASIC, where the menu puts every program.
    return fileBytes.size() >= 2 && fileBytes[0] == 0x01 && fileBytes[1] == 0x08;
}

std::optional<quint16> loadAddressOf(const QByteArray &fileBytes)
{
    if (fileBytes.size() < 2)
        return std::nullopt;
    // Through quint8, as char may be signed: the bytes 01 C0 must give 0xC001, without sign
    // extension.
    return quint16(quint8(fileBytes[0]) | quint8(fileBytes[1]) << 8);
}

void noteFileBytes(ProgramEntry &entry, const QByteArray &fileBytes)
{
    entry.fileSize = fileBytes.size();
    entry.fileCrc32 = crc32(fileBytes);
}

ProgramEntry programFromFile(const QByteArray &fileBytes, const QString &path,
                             const StripLoadAddressQuestion &askStrip)
{
    ProgramEntry entry;
    entry.data = fileBytes;
    entry.path = path;
    noteFileBytes(entry, fileBytes);
    // With no function to ask, the answer is stored as false and the bytes stay.
    if (!startsWithBasicLoadAddress(fileBytes))
        entry.loadAddressStripped = askStrip && askStrip();
    // Empty means the file starts with 01 08, which is stripped unasked. On a file shorter than
    // two bytes, remove() takes what is there.
    if (entry.loadAddressStripped.value_or(true))
        entry.data.remove(0, 2);
    return entry;
}
