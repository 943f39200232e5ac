#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One C64 program queued for the cartridge.
struct ProgramEntry {
    QByteArray data;     // the bytes that go into the ROM, without a stripped load address
    qint32 offset = 0;   // first byte's position in the cartridge image; set by layoutPrograms()
    QString path;        // the path as the user chose it
    bool basicStartAdded = false;  // `data` is a BASIC program wrapped by withBasicStart()
    // `data` is a program wrapped by withMoveStart(): the start moves its own bytes to this load address.
    std::optional<quint16> movedTo = std::nullopt;

    qsizetype length() const { return data.size(); }
};

using ProgramList = QList<ProgramEntry>;

// Asked when a file does not start with the load address $0801; true strips its first two bytes.
using StripLoadAddressQuestion = std::function<bool()>;

// A program from a .PRG file's bytes: the load address $0801 (01 08) is stripped silently; any other
// start, a file shorter than two bytes included, is a question for the caller.
ProgramEntry programFromFile(const QByteArray &fileBytes, const QString &path,
                             const StripLoadAddressQuestion &askStrip);

bool startsWithBasicLoadAddress(const QByteArray &fileBytes);

// The C64 address a .PRG file loads at: its first two bytes, low byte first; none for a file shorter than two bytes.
std::optional<quint16> loadAddressOf(const QByteArray &fileBytes);
