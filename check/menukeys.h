#pragma once

#include "menuos/osimagelayout.h"

#include <QByteArray>
#include <QList>

#include <optional>

// How the menu answers a key: it compares the code GETIN returns with its key bytes in the order they
// lie in the image, and the first equal byte gives the bank. GETIN's 0 means "no key", so a key byte
// 0x00 never matches.

// The banks that have a key byte, in the order the menu compares them.
QList<int> banksInCompareOrder(const OsImageLayout &layout);

int keyByteOf(const QByteArray &image, const OsImageLayout &layout, int bank);

std::optional<int> bankForKey(const QByteArray &image, const OsImageLayout &layout, int code);
