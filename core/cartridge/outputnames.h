#pragma once

#include <QByteArray>

// The names of the files that writing a target makes beside it for a moment: ".NAME.RANDOM.new", the new
// bytes before they are renamed over the target, and ".NAME.RANDOM.old", the old file kept for a roll-back.
// They are hidden, they carry the target's name so that a user who finds one knows what it belongs to, and
// they are built by one rule that a later run recognises exactly, so that it removes what a killed run left
// and nothing else. Names are bytes, as the file system stores them.

enum class SiblingKind { NewBytes, OldBytes };

// The random part: 16 lower-case hexadecimal digits, always that many.
QByteArray randomSiblingPart();

// ".NAME.RANDOM.new" or ".NAME.RANDOM.old" for a target named `targetName` (a file name, no folder).
// A NAME longer than 64 bytes is cut, at a whole UTF-8 character, and ends in "~" and 8 hexadecimal digits
// of a hash of the whole name, so that the sibling name fits the file system's limit of 255 bytes and
// still belongs to this one target.
QByteArray siblingFileName(const QByteArray &targetName, const QByteArray &randomPart, SiblingKind kind);

// Whether `fileName` is a name that siblingFileName() gives for `targetName`, whatever its random part.
bool isSiblingFileNameOf(const QByteArray &fileName, const QByteArray &targetName);
