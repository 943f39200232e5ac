// A program file from outside: read with either answer to the load-address question, and its kind
// told from its bytes at $0801.
#include "core/cartridge/programentry.h"
#include "core/cartridge/programkind.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool strip : { false, true }) {
        const ProgramEntry program = programFromFile(bytes, QStringLiteral("fuzz.prg"), [strip]() { return strip; });
        FUZZ_CHECK(program.data.size() <= bytes.size());
        FUZZ_CHECK(bytes.endsWith(program.data));
        const ProgramKind kind = programKind(program.data);
        FUZZ_CHECK(!programKindName(kind).isEmpty());
    }
    return 0;
}
