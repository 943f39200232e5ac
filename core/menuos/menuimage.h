#pragma once

#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// How the menu settings become bytes of a menu image, and how they are read back.

// A list index as the one byte the menu stores: its low 8 bits (no current item, -1, gives 0xFF).
char settingByte(int index);

// The menu text as the ROOM bytes of the text area: cut to the room, padded with spaces, line feeds
// as carriage returns, each character its Latin-1 code or 0x00 above U+00FF. No PETSCII mapping.
QByteArray encodeMenuText(const QString &text, int room);

// The text area's bytes back as the editor's text: Latin-1, carriage returns as line feeds, the
// spaces at the end removed; 0x00 stays U+0000.
QString decodeMenuText(const QByteArray &area);

// Which fields of a menu image are written; the others keep the bytes they have.
struct MenuFields {
    bool borderColour = true;
    bool backgroundColour = true;
    bool textColour = true;
    std::array<bool, MaxBanks> keys = everyBank();
    bool text = true;

    static constexpr std::array<bool, MaxBanks> everyBank()
    {
        std::array<bool, MaxBanks> banks{};
        banks.fill(true);
        return banks;
    }
};

// Text area bytes cut to the room and padded with spaces, as they are stored.
QByteArray fittedMenuTextBytes(const QByteArray &bytes, int room);

// Writes the settings at the layout's offsets into `bytes`: the three colour bytes, the key byte of
// each bank the variant has, and the text area, or those of them that `fields` names. Nothing else
// changes; bytes that are too short grow with 0x00 to end with the last byte written.
void writeMenuSettings(QByteArray &bytes, const OsImageLayout &layout, const MenuSettings &settings,
                       const MenuFields &fields = {});

// The configured menu image: the base image with the settings written in (for Lumo, the base as it is).
QByteArray configuredOsImage(const QByteArray &base, const OsImageLayout &layout, const MenuSettings &settings);

// The settings (or those of them that `fields` names) written into arbitrary file bytes, e.g. a whole
// ROM image that begins with a menu.
QByteArray patchedOsImage(const QByteArray &fileBytes, const OsImageLayout &layout, const MenuSettings &settings,
                          const MenuFields &fields = {});

// Whether file bytes look like an image of the variant: byte 72 is the low byte of its size.
bool looksLikeOsImage(const QByteArray &fileBytes, const OsImageLayout &layout);

// The variant whose identification byte the file has, if any.
std::optional<OsVariant> recognisedVariant(const QByteArray &fileBytes);

// The settings of a menu image file, read from its first image-size bytes (a missing byte counts as
// 0x00). A colour byte of 16 or more gives NoItem; keys of banks without a key byte keep their start values.
MenuSettings readMenuSettings(const QByteArray &fileBytes, const OsImageLayout &layout);

// The settings of a menu image file exactly as its bytes hold them, so that writing them back changes
// no byte: a colour byte of 16 or more stays that number (0xFF: NoItem), and the text comes as
// `textBytes`, without the spaces at its end.
MenuSettings readExactMenuSettings(const QByteArray &fileBytes, const OsImageLayout &layout);

// The carried menu image of a variant, read from the resource bundle.
QByteArray builtInOsImage(OsVariant variant);
