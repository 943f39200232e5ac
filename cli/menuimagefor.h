#pragma once

#include "cli/settingsinput.h"

#include <QByteArray>

// The menu image that goes first into the cartridge: the carried image of the variant with the menu
// settings written in (Lumo's unchanged). A build without the carried image is an error.
QByteArray menuImageFor(const CartridgeSettings &settings);

// The menu options only make sense for a variant with a menu screen; Lumo's is a usage error.
void requireMenuVariant(const CartridgeSettings &settings, const char *command);
void requireMenuVariant(OsVariant variant, const char *command);
