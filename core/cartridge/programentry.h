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
    // The PETSCII name of the entry of the disk or tape image (or .p00 file) at `path` that the program was
    // taken from; none for a program file.
    std::optional<QByteArray> imageEntry = std::nullopt;
    // The answers the user gave, kept for the project file: whether a file that does not load at $0801
    // lost its first two bytes, whether a BASIC program got the BASIC start; none where nobody was asked.
    std::optional<bool> loadAddressStripped = std::nullopt;
    std::optional<bool> basicStartChosen = std::nullopt;
    // The bytes as read from the file, by size and CRC-32, so that a later read tells a changed file.
    qint64 fileSize = 0;
    quint32 fileCrc32 = 0;
    // The file was not there when its project was opened: no bytes, kept so that saving keeps its line,
    // the move start's start address included.
    bool missing = false;
    std::optional<quint16> missingMoveStart = std::nullopt;

    qsizetype length() const { return data.size(); }
    bool operator==(const ProgramEntry &) const = default;
};

using ProgramList = QList<ProgramEntry>;

// Asked when a file does not start with the load address $0801; true strips its first two bytes.
using StripLoadAddressQuestion = std::function<bool()>;

// A program from a .PRG file's bytes: the load address $0801 (01 08) is stripped silently; any other
// start, a file shorter than two bytes included, is a question for the caller.
ProgramEntry programFromFile(const QByteArray &fileBytes, const QString &path,
                             const StripLoadAddressQuestion &askStrip);

// How lists, labels and messages name the program: its file's name, and for an image's entry that entry's
// name as the C64 shows it behind it ("games.d64: ELITE").
QString programName(const ProgramEntry &program);
// The same with the whole path as the user chose it ("/home/c64/games.d64: ELITE").
QString programPathName(const ProgramEntry &program);
// Notes the file's size and CRC-32 in `entry`, as programFromFile() does.
void noteFileBytes(ProgramEntry &entry, const QByteArray &fileBytes);

bool startsWithBasicLoadAddress(const QByteArray &fileBytes);

// The C64 address a .PRG file loads at: its first two bytes, low byte first; none for a file shorter than two bytes.
std::optional<quint16> loadAddressOf(const QByteArray &fileBytes);
