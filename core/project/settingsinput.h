#pragma once

#include "core/menuos/menuimage.h"
#include "core/menuos/menusettings.h"
#include "core/menuos/osimagelayout.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

// Settings as the user gave them, in a settings file, a project file or as options: each one may be
// missing, and a later source overrides an earlier one setting by setting.
struct SettingsInput {
    std::optional<OsVariant> variant;
    std::optional<int> borderColour;
    std::optional<int> backgroundColour;
    std::optional<int> textColour;
    std::array<std::optional<int>, MaxBanks> keys;
    std::optional<QByteArray> text; // the text area's bytes (MenuSettings::textBytes)
    // The text as typed, where it came from a text file: one byte of `text` for each of its UTF-16 units,
    // every unit above U+00FF stored as 0x00. The findings name those characters.
    std::optional<QString> typedText;

    QString source;           // "on the command line" or "in FILE", for messages
    QString firstMenuSetting; // how the first menu setting was given ("--border", "key.3"); empty if none

    void overrideWith(const SettingsInput &later);

    // The menu fields that this input gives a value for.
    MenuFields givenFields() const;
    // The menu with these settings, a fresh window's start values where none is given.
    MenuSettings menuSettings() const;
};

// The sources merged in order, each later one overriding the earlier ones setting by setting.
SettingsInput mergedSettings(const QList<SettingsInput> &sources);

// Every setting of a menu image as one source: the keys of the banks that the variant has a key byte for.
SettingsInput imageSettings(OsVariant variant, const MenuSettings &menu, const QString &source);
