#pragma once

#include "check/cartridgecontents.h"
#include "check/keyresult.h"
#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QList>

#include <optional>

// A repeated image: the cartridge written 2, 4 or 8 times back to back, for an EPROM larger than the
// cartridge. The Kelpa's bank counter runs over all the EPROM's banks, so the C64 sees the whole image:
// the check boots it once, and compares each later copy with the first byte for byte.

struct CopyResult {
    int number = 2;                       // 2 up to the image's count of copies
    qsizetype offset = 0;                 // where the copy starts in the image
    std::optional<qsizetype> difference;  // the image offset of its first byte that differs from the first copy
    VerdictWeight weight = VerdictWeight::Pass;
};

struct ImageCopies {
    int count = 1;
    qsizetype size = 0;         // of one copy
    QList<CopyResult> later;    // copies 2 to `count`
};

// The copies the image holds, and how each later one compares with the first. A copy is what the tool
// writes once: the variant's banks, and where its one program (Lumo's) runs on past them, up to the end
// of the bank that holds the program's last byte; without the program to tell that end, a Lumo image is
// taken for as many copies as it splits into alike.
ImageCopies imageCopies(const QByteArray &image, const OsImageLayout &layout, const QList<ExpectedProgram> &expectations);
