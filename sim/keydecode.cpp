/*
 * Searches a KERNAL image for the code that loads a pointer to the decode tables, copies the
 * tables out, and then looks codes up in reverse, from PETSCII to matrix key. find() accepts a
 * candidate only when its four table addresses lie in the image and the plain table has a key for
 * each modifier; keyFor() relies on both.
 */
#include "sim/keydecode.h"

#include "sim/c64roms.h"

namespace kelpasim {

namespace {

constexpr int tableCount = 4;
constexpr int positions = 64;
// The shift flags that the scan ORs together from the unshifted table's values; the flag selects
// the table: shift the second, Commodore the third, CTRL (with anything) the fourth.
constexpr std::array<uint8_t, tableCount> selectorFlags = {0, 1, 2, 4};
constexpr uint8_t noKey = 0xFF; // a table's entry for a combination that gives no code

bool inKernal(uint16_t address, int length)
{
    // The sum is computed as int, so it cannot wrap: 64 bytes at $FFC0 end at $10000 and pass, at
    // $FFC1 they fail.
    return address >= C64Roms::kernalStart && address + length <= 0x10000;
}

// LDA abs,X (BD), STA zp (85), LDA abs+1,X (BD), STA zp+1 (85): the scan's load of a table pointer.
bool loadsTablePointer(const std::vector<uint8_t> &kernal, std::size_t at, uint16_t &table)
{
    if (at + 10 > kernal.size())
        return false;
    const uint8_t *code = kernal.data() + at;
    if (code[0] != 0xBD || code[3] != 0x85 || code[5] != 0xBD || code[8] != 0x85)
        return false;
    table = uint16_t(code[1] | (code[2] << 8));
    return uint16_t(code[6] | (code[7] << 8)) == uint16_t(table + 1) && code[9] == uint8_t(code[4] + 1)
        && inKernal(table, 2 * tableCount);
}

} // namespace

std::optional<KeyDecodeTables> KeyDecodeTables::find(const std::vector<uint8_t> &kernal, std::string &error)
{
    if (kernal.size() != C64Roms::kernalSize) {
        error = "the KERNAL image must be 8192 bytes";
        return std::nullopt;
    }
    auto byteAt = [&](uint16_t address) { return kernal[address - C64Roms::kernalStart]; };
    // Other code may match the byte pattern too, so a match that fails the table checks does not
    // end the search.
    for (std::size_t at = 0; at < kernal.size(); ++at) {
        uint16_t table = 0;
        if (!loadsTablePointer(kernal, at, table))
            continue;
        KeyDecodeTables tables;
        bool valid = true;
        for (int t = 0; t < tableCount && valid; ++t) {
            const uint16_t entry = uint16_t(table + 2 * t);
            const uint16_t address = uint16_t(byteAt(entry) | (byteAt(uint16_t(entry + 1)) << 8));
            // byteAt checks no range, so the copy below runs only once all 64 addresses are known
            // to lie in the image.
            valid = inKernal(address, positions);
            for (int p = 0; valid && p < positions; ++p)
                tables.codes_[t][p] = byteAt(uint16_t(address + p));
        }
        for (int t = 1; t < tableCount && valid; ++t) {
            tables.selectors_[t] = -1;
            for (int p = 0; p < positions && tables.selectors_[t] < 0; ++p) {
                if (tables.codes_[0][p] == selectorFlags[t])
                    tables.selectors_[t] = p;
            }
            valid = tables.selectors_[t] >= 0;
        }
        if (valid)
            return tables;
    }
    error = "the KERNAL image holds no keyboard decode tables (no LDA table,X / STA zp / LDA table+1,X / "
            "STA zp+1 that loads one of four table addresses with shift, Commodore and CTRL keys)";
    return std::nullopt;
}

std::optional<MatrixKey> KeyDecodeTables::keyFor(uint8_t petscii) const
{
    // $FF marks entries without a code, so searching for it would return a key that types nothing.
    if (petscii == 0 || petscii == noKey)
        return std::nullopt;
    // Modifier positions hold 1, 2 or 4 in the plain table as flags, not codes: without this test
    // a search for code 1 would return a shift key instead of going on to the other tables.
    auto isSelector = [&](int position) {
        const uint8_t plain = codes_[0][position];
        return plain == selectorFlags[1] || plain == selectorFlags[2] || plain == selectorFlags[3];
    };
    for (int t = 0; t < tableCount; ++t) {
        for (int p = 0; p < positions; ++p) {
            if (codes_[t][p] != petscii || isSelector(p))
                continue;
            MatrixKey key{p, std::nullopt};
            if (t > 0)
                key.modifier = selectors_[t];
            return key;
        }
    }
    return std::nullopt;
}

} // namespace kelpasim
