#pragma once

// Cartridges as the tool builds them, for booting in the simulator: the carried menu image of a variant
// configured with menu settings, programs laid out in banks by the core, and the ROM image from them.

#include "core/cartridge/banklayout.h"
#include "core/cartridge/programentry.h"
#include "core/cartridge/romimage.h"
#include "core/menuos/menuimage.h"
#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"
#include "sim/boot.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <vector>

struct CartridgeFixture
{
    OsVariant variant = OsVariant::Vardo28;
    MenuSettings settings;
    ProgramList programs;
    std::vector<uint8_t> rom;

    const OsImageLayout &layout() const { return osImageLayout(variant); }
    int bankOfProgram(int index) const { return bankOf(programs[index].offset); }
};

// The bytes of program number `number`: a sequence that no other program and no fill repeats, so a
// program copied from the wrong bank or a byte out of place shows.
inline QByteArray programBytes(int number, int length)
{
    QByteArray bytes(length, '\0');
    uint32_t state = 0x9E3779B9u * uint32_t(number + 1) ^ uint32_t(length);
    for (int i = 0; i < length; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// The room left in bank 0 behind the menu image: a first program of this length ends exactly there.
inline int restOfBank0(OsVariant variant) { return BankSize - osImageLayout(variant).imageSize; }

// A cartridge holding these programs' bytes, in this order.
inline CartridgeFixture buildCartridgeOf(OsVariant variant, const QList<QByteArray> &programs,
                                         const MenuSettings &settings = {})
{
    CartridgeFixture fixture;
    fixture.variant = variant;
    fixture.settings = settings;
    for (int number = 0; number < programs.size(); ++number)
        fixture.programs.append({programs[number], 0, QStringLiteral("program%1.prg").arg(number)});
    const OsImageLayout &layout = fixture.layout();
    layoutPrograms(fixture.programs, layout.imageSize);
    const QByteArray menu = configuredOsImage(builtInOsImage(variant), layout, settings);
    const QByteArray rom = romImage(menu, fixture.programs, layout.bankCount, RomOptions{});
    fixture.rom.assign(rom.begin(), rom.end());
    return fixture;
}

inline CartridgeFixture buildCartridge(OsVariant variant, const QList<int> &programLengths,
                                       const MenuSettings &settings = {})
{
    QList<QByteArray> programs;
    for (int number = 0; number < programLengths.size(); ++number)
        programs << programBytes(number, programLengths[number]);
    return buildCartridgeOf(variant, programs, settings);
}

// The key that chooses `bank` with these settings.
inline uint8_t keyOfBank(const MenuSettings &settings, int bank) { return uint8_t(settings.keys[bank]); }

// A key pressed once the menu is up, a second or so after switching on.
inline kelpasim::KeyPress pressed(uint8_t code, int frame = 60) { return {frame, code}; }

inline QByteArray ramAt(const kelpasim::BootResult &result, int address, int length)
{
    return QByteArray(reinterpret_cast<const char *>(result.ram.data()) + address, length);
}
