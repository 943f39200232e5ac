// A .crt file from outside: read or refused with a reason; and any image of whole banks, written as
// a .crt file, reads back as the same banks.
#include "core/cartridge/crtfile.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (looksLikeCrtFile(bytes)) {
        const CrtContents contents = readCrtFile(bytes);
        FUZZ_CHECK(!contents.error.isEmpty() || (contents.image.size() > 0 && contents.image.size() % 8192 == 0));
    }
    constexpr qsizetype bank = 8192;
    const qsizetype banks = qMin<qsizetype>((bytes.size() + bank - 1) / bank, 8);
    if (banks > 0) {
        QByteArray image = bytes.left(banks * bank);
        image.resize(banks * bank, char(0xFF));
        const CrtContents back = readCrtFile(crtFile(image, bytes.left(32)));
        FUZZ_CHECK(back.error.isEmpty());
        FUZZ_CHECK(back.image == image);
    }
    return 0;
}
