#pragma once

// The C64 programs that the tests boot (tests/programs), assembled by 64tass at build time.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// A program's bytes as it lies at $0801, without a load address.
inline QByteArray testProgram(const char *name)
{
    QFile file(QStringLiteral(KELPA_TEST_PROGRAM_DIR "/%1.bin").arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// selfsum.s: 36,000 bytes that add themselves up, as the CPU reads them, into a 24-bit sum.
inline QByteArray selfSumProgram() { return testProgram("selfsum"); }
inline constexpr int SelfSumLength = 36000;

// The sum of the program's bytes, as the program computes it from its own bytes.
inline uint32_t byteSum(const QByteArray &program)
{
    uint32_t sum = 0;
    for (char byte : program)
        sum += uint8_t(byte);
    return sum & 0xFFFFFF;
}

// What the program found once it is done: its sum at $02A7-$02A9; none while it still adds.
inline std::optional<uint32_t> sumFound(const std::vector<uint8_t> &ram)
{
    if (ram[0x02AA] != 1)
        return std::nullopt;
    return uint32_t(ram[0x02A7] | ram[0x02A8] << 8 | ram[0x02A9] << 16);
}

// decrunch.s: a decruncher written with the 6510's undocumented opcodes (LAX, SAX, DCP, ISC, ANC, ARR,
// SBX), which unpacks its data to $C000 and then waits in a loop.
inline QByteArray decrunchProgram() { return testProgram("decrunch"); }

// What decrunch.s's packed data unpacks to: a literal KELPA, a run of 40 stars, a copy of the first 5
// bytes, a run of 2 zeros, a literal 1 2 3, and a copy of 10 bytes from 3 back over the bytes it writes.
inline QByteArray decrunchedBytes()
{
    return QByteArray("KELPA") + QByteArray(40, '*') + QByteArray("KELPA") + QByteArray(2, '\0')
        + QByteArray("\1\2\3\1\2\3\1\2\3\1\2\3\1", 13);
}

// What the decruncher left at $C000 once it is done (DONE at $02AA is 1); none while it still unpacks.
inline std::optional<QByteArray> unpackedFound(const std::vector<uint8_t> &ram)
{
    if (ram[0x02AA] != 1)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(ram.data()) + 0xC000, decrunchedBytes().size());
}

// The move start's programs (movesum.inc): `length` bytes that load at `loadAddress` and start at `entry`,
// sum their own bytes where they load as selfsum does, and show the sum in six hex digits at the top left
// of the screen; a start at the load address of one whose entry lies behind it stops the CPU.
struct MovedSumProgram {
    const char *name;
    uint16_t loadAddress;
    uint16_t entry;
    int length;
};
inline constexpr MovedSumProgram movedSumPrograms[] = {
    {"sumc000", 0xC000, 0xC000, 4000},
    {"sum1000", 0x1000, 0x1003, 4096},
    {"sum0900", 0x0900, 0x0900, 3000},
    {"sum0800", 0x0800, 0x0800, 2048},
    {"sum0880", 0x0880, 0x0880, 2500},
};
// One that reaches into the cartridge window: $7000-$8FFF.
inline constexpr MovedSumProgram movedSumIntoCartridgeWindow{"sum7000", 0x7000, 0x7000, 8192};
// One that ends below the window, $0800-$7FEB, though its copy behind the start at $0801 runs on into it.
inline constexpr MovedSumProgram movedSumBelowCartridgeWindow{"sum0800long", 0x0800, 0x0800, 30700};

// The sum as the program shows it: six hex digits, the screen codes of 0-9 and A-F read back as text.
inline std::string sumDigits(uint32_t sum)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06X", unsigned(sum & 0xFFFFFF));
    return digits;
}
