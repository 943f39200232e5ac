/*
 * Takes the variant's built-in image, checks it against the variant's layout and writes the menu
 * settings in. It also turns away a command that needs a menu when the layout has none.
 */
#include "cli/menuimagefor.h"

#include "cli/clifailure.h"
#include "cli/commandline.h"
#include "core/clitext.h"
#include "core/menuos/menuimage.h"
#include "core/project/settingvalues.h"

QByteArray menuImageFor(const CartridgeSettings &settings)
{
    const OsImageLayout &layout = settings.layout();
    const QByteArray base = builtInOsImage(settings.variant);
    // Checked first, so that settings are written only into an image of the layout's size.
    if (base.size() != layout.imageSize)
        fail(cliText("the carried %1 image is missing from this build").arg(osVariantTitle(settings.variant)));
    return configuredOsImage(base, layout, settings.menu);
}

void requireMenuVariant(const CartridgeSettings &settings, const char *command)
{
    requireMenuVariant(settings.variant, command);
}

void requireMenuVariant(OsVariant variant, const char *command)
{
    if (!osImageLayout(variant).hasMenu())
        failUsage(cliText("%1 works on Vardo 2.8 and Vardo 2.16 images; Lumo has no menu settings")
                      .arg(QLatin1String(command)));
}
