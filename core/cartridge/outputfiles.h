#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Writes a set of files (a ROM image, or its even and odd halves) all or nothing: every file is written
// whole to a temporary file beside its target and flushed to the disk; every existing target is kept
// under a backup name (a hard link); only then are the temporaries renamed over their targets. When a
// step fails, every target already replaced is put back. A target that is a symbolic link stays one: the
// file it points to is replaced. A target that is not a regular file (a device) is written directly,
// last. A new file gets the mode that the umask leaves; a replaced one keeps its mode. On Windows the
// backup is a copy, a replaced file keeps its attributes (read-only among them), and names that Windows
// would turn into other files ("aux.bin", "rom.bin.") are refused.
//
// A run first removes what an earlier run of the tool left beside the same targets when it was killed
// (its temporary and backup files), unless another run is writing in that folder right now.
struct OutputFile {
    QString path;
    QByteArray bytes;
};

// What a run does with an existing target that is read-only for this user: whose mode gives this user no
// write permission, as its owner, its group or anybody else. Root is no exception: the permission bits
// say what the file's owner wants, and root's power to ignore them is no reason to.
enum class ReadOnlyTargets { Refuse, Replace };

struct OutputWrite {
    QString problem;               // empty when every file is in place
    QStringList readOnlyTargets;   // the targets that refused the set (as given); nothing was touched
    QStringList removedLeftovers;  // the files of an earlier, killed run that were removed (whole paths)
};

// With ReadOnlyTargets::Refuse, one read-only target refuses the whole set: "X.bin.odd is read-only".
// Any other problem is a message naming the file and the operating system's reason, e.g. "Cannot write
// X.bin.even: Operation not permitted".
OutputWrite writeOutputFiles(const QList<OutputFile> &files, ReadOnlyTargets readOnly);

// As above, refusing read-only targets; returns the problem only.
QString writeOutputFiles(const QList<OutputFile> &files);

// Whether what is written to `path` lands in a stream rather than in a file of its own: `path` names
// something other than a regular file once links are followed (a pipe, a FIFO, a terminal, /dev/null), or
// the very file that the standard output writes to. A command that writes there prints its report to
// standard error, so that the stream holds the written bytes alone.
bool isStreamOrStandardOutput(const QString &path);

// The suffix of the image files the tool writes, which a save dialog appends to a name typed without one.
inline constexpr char ImageFileSuffix[] = "bin";

// The path with "." and `suffix` appended when its file name has no suffix (no '.'), as Qt's file
// dialog completes a typed name; "out" becomes "out.bin", "out.rom" stays. An empty path (a cancelled
// dialog) stays empty, and so does the name of an existing file (a device such as /dev/full
// included): the user chose that very file.
QString withDefaultSuffix(const QString &path, const QString &suffix);

// The step that puts a finished temporary file in place of its target, both named as the system knows
// them (fileNameBytes() on POSIX, the whole path's UTF-8 with backslashes on Windows): returns 0, or the
// system's error code (an errno value, or a Windows error code). Tests pass their own to make one
// replacement fail; replaceFile() is the writer's own.
using ReplaceStep = std::function<int(const QByteArray &temporary, const QByteArray &target)>;
int replaceFile(const QByteArray &temporary, const QByteArray &target);
QString writeOutputFiles(const QList<OutputFile> &files, const ReplaceStep &replace);
OutputWrite writeOutputFiles(const QList<OutputFile> &files, ReadOnlyTargets readOnly, const ReplaceStep &replace);
