#pragma once

#include "core/cartridge/programentry.h"
#include "core/cartridge/romimage.h"
#include "core/diskimages/imagedirectory.h"
#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"
#include "core/project/settingsinput.h"

#include <QList>
#include <QString>

#include <optional>

// A project file (.kelpa): the whole cartridge as the window holds it, in the lines of a settings file
// (core/project/settingslines.h) and a few more. It starts with the version line; every name but
// `program` stands at most once; a name the version does not know is an error naming the file and line.
//
//   kelpabuild-project=1
//   os=vardo2.8 ... text=...   the settings lines as `import` prints them
//   fill=ff                    the byte of the unused bytes: 00 or ff
//   repeat=1                   the image 1, 2, 4 or 8 times back to back
//   split=no                   yes: written as OUT.even and OUT.odd
//   program=games/pong.prg; load=strip; basic=wrap; size=3074; crc32=1a2b3c4d
//   program=sprites.prg; move=0xC003; size=5000; crc32=5e6f7a8b
//   program=disks/games.d64; entry=ELITE; size=22018; crc32=0badc0de
//   rom=pong.bin               where the ROM image was last written
//   crt=pong.crt               where the .crt was last written
//   testboot.cartridge=kelpa   Test boot's cartridge: kelpa (bank counter) or magicdesk (.crt)
//   testboot.roms=c64roms      Test boot's KERNAL and BASIC: standins, or the folder of the C64 ROM files
//
// Without the testboot lines the Test boot dialog starts as the window last left it.
// One `program` line per program, in cartridge order. Its path is relative to the project file's
// folder, with '/' between folders; "\;" and "\\" stand for a ';' and a '\' in it. After it, separated
// by ';': for a disk or tape image (or a .p00 file) `entry`, the entry's name as the command line types
// it (printable ASCII as itself, every other byte and ';' as \xHH); then the answers given when it was added: `load` for a file that does not load at $0801 (strip or
// keep its first two bytes) or `move` in its place (the move start, started at the address given),
// `basic` for a BASIC program (wrap it in the BASIC start or keep it); and
// the file as it was read, `size` in bytes and `crc32`, so that opening tells a changed file.
// The output paths and the ROM folder are relative in the same way.

inline constexpr int ProjectFileVersion = 1;
inline constexpr char ProjectFileSuffix[] = "kelpa";

struct ProjectProgram {
    QString path;                          // as the line says it: relative, '/' between folders
    std::optional<bool> loadAddressStripped;
    std::optional<bool> basicStartChosen;
    std::optional<quint16> moveStart;      // the move start's start address
    std::optional<QByteArray> imageEntry;  // the PETSCII name of the image's entry
    qint64 size = 0;
    quint32 crc32 = 0;

    bool operator==(const ProjectProgram &) const = default;
};

// How the Test boot dialog boots the cartridge; each left out starts as the dialog last left it.
enum class TestBootCartridgeMode { Kelpa, MagicDesk };
struct TestBootChoices {
    std::optional<TestBootCartridgeMode> cartridge;
    std::optional<QString> romFolder;   // empty: the stand-ins; in a ProjectFile relative as the program paths

    bool operator==(const TestBootChoices &) const = default;
};

struct ProjectFile {
    OsVariant variant = OsVariant::Vardo28;
    // The text as the file gives it, byte for byte, in textBytes; a fresh window's start values where
    // a line is missing.
    MenuSettings menu;
    // The settings lines as given, for a command whose options override them (not written).
    SettingsInput settings;
    RomOptions rom;
    QList<ProjectProgram> programs;
    QString romOutput;   // relative as the program paths; empty: none yet
    QString crtOutput;
    TestBootChoices testBoot;
};

struct ProjectRead {
    ProjectFile project;
    QString error;   // "FILE:LINE: problem"; empty when the file was read
};

// `fileName` names the file in errors.
ProjectRead parseProjectFile(const QString &content, const QString &fileName);

// The file's text; `formatProjectFile(parseProjectFile(text).project)` is `text` for every text it wrote.
QString formatProjectFile(const ProjectFile &project);

// A path as a project file in `projectPath` writes it, and back to a path to open: relative to where
// `projectPath` is relative to (a project named on the command line from here: its programs from here).
QString projectRelativePath(const QString &projectPath, const QString &path);
QString projectFilePath(const QString &projectPath, const QString &relative);

// A queued program's line, and a program of a line whose file was not there (no bytes, `missing`).
ProjectProgram projectProgram(const QString &projectPath, const ProgramEntry &program);
ProgramEntry missingProgram(const QString &projectPath, const ProjectProgram &line);

// The entry of an image's directory whose name is `name`, byte for byte (no LOAD pattern): the first one.
std::optional<int> entryNamed(const ImageDirectory &directory, const QByteArray &name);

// Whether the program read now differs from the one the line recorded.
bool changedSinceSaved(const ProjectProgram &line, const ProgramEntry &program);
