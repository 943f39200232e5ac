#pragma once

#include "cli/settingsinput.h"

#include <QCommandLineParser>

// Where the settings that no option gives come from: a fresh window's start values, or the image
// that the command changes (`patch`).
enum class SettingsDefaults { StartValues, ImageOwn };

// The settings options that every command that configures a menu takes: --os, --text, --border,
// --screen, --text-colour, --key BANK=CODE and --settings FILE.
void addSettingsOptions(QCommandLineParser &parser, SettingsDefaults defaults = SettingsDefaults::StartValues);
// --os alone, for commands without menu options; `description` replaces the usual help line.
void addOsOption(QCommandLineParser &parser, const QString &description = {});

// The settings files named by --settings, in order, then the options, which override them.
CartridgeSettings settingsFromOptions(const QCommandLineParser &parser);
// The same sources, not yet resolved: each setting is there only where a file or an option gives it.
QList<SettingsInput> settingsSources(const QCommandLineParser &parser);

// Only --os (default Vardo 2.8).
OsVariant variantFromOption(const QCommandLineParser &parser);
// Only --os, if it was given.
std::optional<OsVariant> givenVariant(const QCommandLineParser &parser);
