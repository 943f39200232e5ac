#pragma once

#include "core/project/settingsinput.h"

// What a command works with: the variant and the complete menu settings, the start values of a fresh
// window wherever nothing was given.
struct CartridgeSettings {
    OsVariant variant = OsVariant::Vardo28;
    MenuSettings menu;

    const OsImageLayout &layout() const { return osImageLayout(variant); }
};

// The settings from the sources in order (later ones win). A menu setting with Lumo, which has no
// menu, and a key for a bank the variant has no key byte for are usage errors.
CartridgeSettings resolveSettings(const QList<SettingsInput> &sources);
