#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// PETSCII names as text, through the one PETSCII table (core/c64/petscii.h) and the upper-case set that
// the C64 shows them in (core/c64/charactersets.h).

// Each byte as the character the C64's directory listing shows for it: letters, digits and punctuation as
// themselves, a shifted letter as its graphic, a control code as the character it shows reversed in quote
// mode. Graphics without a Unicode character come out as the C64 font's private-use characters.
QString petsciiNameText(const QByteArray &name);

// The name as the command line prints it: where the listing shows a printable ASCII character that
// character, every other byte as \xHH, so that what is printed can be typed back as a LOAD name.
QString escapedPetsciiName(const QByteArray &name);

// A name typed on the command line as PETSCII: \xHH is that byte, a letter of either case the C64's
// unshifted letter, any other character the byte that the listing shows as it. None for a character that
// no byte shows, or a broken escape.
std::optional<QByteArray> typedPetsciiName(const QString &typed);
