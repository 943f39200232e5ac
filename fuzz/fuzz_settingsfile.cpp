// A settings file from outside: refused with a FILE:LINE message or read; what was read, printed
// as a settings file and read again, gives the same menu bytes.
#include "cli/clifailure.h"
#include "cli/settingsfile.h"
#include "core/menuos/menuimage.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include <QList>

namespace {

std::optional<CartridgeSettings> read(const QString &content)
{
    try {
        return resolveSettings(QList<SettingsInput>{ parseSettingsFile(content, QStringLiteral("fuzz.txt")) });
    } catch (const CliFailure &failure) {
        FUZZ_CHECK(failure.status == ExitFailure || failure.status == ExitUsage);
        return std::nullopt;
    }
}

QByteArray menuBytes(const CartridgeSettings &settings)
{
    const OsImageLayout &layout = settings.layout();
    return configuredOsImage(QByteArray(layout.imageSize, '\0'), layout, settings.menu);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString content = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<CartridgeSettings> first = read(content);
    if (!first)
        return 0;
    const std::optional<CartridgeSettings> again = read(formatSettingsFile(*first, QStringLiteral("round trip")));
    FUZZ_CHECK(again);
    FUZZ_CHECK(again->variant == first->variant);
    FUZZ_CHECK(menuBytes(*again) == menuBytes(*first));
    return 0;
}
