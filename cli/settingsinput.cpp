/*
 * Reduces the settings of several sources to one variant and one complete menu, refusing what that
 * variant cannot hold. The variant is settled first, from all sources together, because its layout
 * decides which settings are allowed.
 */
#include "cli/settingsinput.h"

#include "cli/clifailure.h"
#include "core/clitext.h"
#include "core/project/settingvalues.h"

CartridgeSettings resolveSettings(const QList<SettingsInput> &sources)
{
    const SettingsInput merged = mergedSettings(sources);

    CartridgeSettings settings;
    if (merged.variant)
        settings.variant = *merged.variant;
    const OsImageLayout &layout = settings.layout();

    // Each source is checked by itself so that the message can name it: `--os lumo --border 3`
    // reports "--border on the command line". A setting is refused even where a later source
    // overrides it.
    for (const SettingsInput &source : sources) {
        if (!layout.hasMenu() && !source.firstMenuSetting.isEmpty())
            failUsage(cliText("%1 %2 cannot be used with Lumo, which has no menu")
                          .arg(source.firstMenuSetting, source.source));
        for (int bank = 0; bank < MaxBanks; ++bank) {
            if (source.keys[bank] && layout.keyOffsets[bank] == NoOffset)
                failUsage(cliText("bank %1 %2 has no key in %3, which has keys for banks 0 to %4")
                              .arg(bankDigit(bank), source.source, osVariantTitle(settings.variant),
                                   bankDigit(layout.keyBankCount() - 1)));
        }
    }

    settings.menu = merged.menuSettings();
    return settings;
}
