#pragma once

#include "core/menuos/osimagelayout.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// What a boot left at $0801, told in the cartridge's terms: which bank's bytes lie there.

// Where the menu starts copying for `bank`: behind the menu image in bank 0, else at the bank's start.
qsizetype programStart(const OsImageLayout &layout, int bank);

// The first position where RAM from `address` differs from `bytes` (from `from` on), compared over `length` bytes.
std::optional<qsizetype> firstDifference(const std::vector<uint8_t> &ram, const QByteArray &bytes, qsizetype from,
                                         qsizetype length, int address = BasicStart);

// Whether the stream of cartridge bytes that a boot of `bank` copies is what RAM holds.
bool bankCopied(const std::vector<uint8_t> &ram, const QByteArray &image, const OsImageLayout &layout, int bank);

// Which bank's bytes lie at $0801; `likely` is tried first, since banks of fill look alike.
std::optional<int> bankAtBasicStart(const std::vector<uint8_t> &ram, const QByteArray &image,
                                    const OsImageLayout &layout, std::optional<int> likely);
