#pragma once

#include "core/cartridge/outputfiles.h"
#include "core/cartridge/programentry.h"

#include <QByteArray>

#include <optional>

// The bytes burnt into the EPROM.

// The most copies an image is written in: 2^3, 8 times back to back.
inline constexpr int LargestRepeatExponent = 3;

struct RomOptions {
    char fillByte = char(0xFF);
    int repeatExponent = 0;   // 2^n back-to-back copies: 0..3 for x1, x2, x4, x8
    bool splitEvenOdd = false;
};

// The menu image, each program followed by fill up to the end of the bank holding its last byte,
// then fill up to maxPrograms banks; an image already longer than that is never cut.
QByteArray singleRomImage(const QByteArray &osImage, const ProgramList &programs, int maxPrograms, char fillByte);

// 1, 2, 4 or 8 identical copies back to back.
QByteArray repeatedImage(const QByteArray &image, int repeatExponent);

QByteArray romImage(const QByteArray &osImage, const ProgramList &programs, int maxPrograms, const RomOptions &options);

// The bytes at even positions and at odd positions, for a pair of 8-bit EPROMs on a 16-bit bus.
struct EvenOddImages {
    QByteArray even;
    QByteArray odd;
};
EvenOddImages splitEvenOdd(const QByteArray &image);

// The image back from its two halves, as splitEvenOdd made them: even[0], odd[0], even[1], ... A half
// longer than the other contributes its extra bytes at the end.
QByteArray joinEvenOdd(const EvenOddImages &halves);

// Which half of a split image the bytes of a file are, if they are one: the start of a carried menu
// image (its start vectors and CBM80) at every second position. No byte of a half lies where the image
// has it, so a menu's byte 72 and settings can be neither read nor written there.
enum class EvenOddHalf { Even, Odd };
std::optional<EvenOddHalf> menuImageHalf(const QByteArray &fileBytes);

// The names of a split image's two files, as a path that names one of them gives them: NAME.even and
// NAME.odd beside each other, the partner's suffix in the case of the given one (ROM.EVEN finds ROM.ODD).
struct SplitImageNames {
    QString base;   // NAME
    QString even;
    QString odd;
    bool givenEven = false;
};
// None for a path that ends in neither .even nor .odd (any case).
std::optional<SplitImageNames> splitImageNames(const QString &path);

// The files that hold the image: under the chosen name, or split into the odd bytes under name.odd
// and the even bytes under name.even (written in that order).
QList<OutputFile> romOutputFiles(const QString &path, const QByteArray &image, bool splitIntoEvenOdd);
