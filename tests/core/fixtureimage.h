#pragma once

#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"

#include <QByteArray>

// A stand-in menu image of the variant's size that carries the carried image's field values (header,
// copy-pointer operands, colours, start keys, a text area of spaces with its terminator) and a
// recognisable pattern everywhere else, so that a stray write shows up.
inline QByteArray fixtureOsImage(OsVariant variant)
{
    const OsImageLayout &layout = osImageLayout(variant);
    QByteArray image(layout.imageSize, '\0');
    for (int i = 0; i < image.size(); ++i)
        image[i] = char(0xA5 ^ i);
    const char header[] = { 0x09, char(0x80), 0x09, char(0x80), char(0xC3), char(0xC2), char(0xCD), 0x38, 0x30 };
    for (int i = 0; i < 9; ++i)
        image[i] = header[i];
    image[FirstProgramLowOffset] = char(layout.firstProgramAddress() & 0xFF);
    image[FirstProgramHighOffset] = char(layout.firstProgramAddress() >> 8);
    image[LoadAddressLowOffset] = char(BasicStart & 0xFF);
    image[LoadAddressHighOffset] = char(BasicStart >> 8);
    if (layout.hasMenu()) {
        const MenuSettings start;
        image[layout.borderColourOffset] = char(start.borderColour);
        image[layout.backgroundColourOffset] = char(start.backgroundColour);
        image[layout.textColourOffset] = char(start.textColour);
        for (int bank = 0; bank < MaxBanks; ++bank) {
            if (layout.keyOffsets[bank] != NoOffset)
                image[layout.keyOffsets[bank]] = char(start.keys[bank]);
        }
        image.replace(layout.textOffset, layout.textRoom, QByteArray(layout.textRoom, ' '));
        image[layout.terminatorOffset] = '\0';
    }
    return image;
}
