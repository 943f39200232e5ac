// A menu image file from outside: its identification and its settings as import reads them, and
// patching the settings that import prints back into the image gives every byte back.
#include "check/bootcheck.h"
#include "cli/clifailure.h"
#include "cli/identification.h"
#include "cli/settingsfile.h"
#include "core/menuos/menuimage.h"
#include "fuzzcheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    recognisedVariant(bytes);
    for (OsVariant variant : { OsVariant::Lumo, OsVariant::Vardo28, OsVariant::Vardo216 }) {
        const OsImageLayout &layout = osImageLayout(variant);
        identificationResult(bytes, variant);
        looksLikeOsImage(bytes, layout);
        readMenuSettings(bytes, layout);
        if (!layout.hasMenu())
            continue;
        CartridgeSettings settings;
        settings.variant = variant;
        settings.menu = readExactMenuSettings(bytes, layout);
        const QString file = formatSettingsFile(settings, QStringLiteral("Menu settings of fuzz.bin"));
        try {
            const CartridgeSettings read = resolveSettings({ parseSettingsFile(file, QStringLiteral("fuzz.txt")) });
            // A short file grows with 0x00 up to the last menu byte: the bytes import read there.
            const std::vector<int> offsets = layout.settingOffsets();
            QByteArray expected = bytes;
            expected.resize(qMax<qsizetype>(bytes.size(), *std::max_element(offsets.begin(), offsets.end()) + 1), '\0');
            FUZZ_CHECK(patchedOsImage(bytes, read.layout(), read.menu) == expected);
        } catch (const CliFailure &) {
            FUZZ_CHECK(!"the settings that import prints are refused");
        }
    }
    return 0;
}
