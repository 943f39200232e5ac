#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelpasim {

// A key press on the matrix that gives a PETSCII code: the key's position and, when its code lies in
// a shifted table, the position of the key that selects that table (left shift, Commodore or CTRL).
struct MatrixKey
{
    int position = 0;
    std::optional<int> modifier;
};

// The KERNAL's own keyboard decode tables, as found in a KERNAL image: four tables of 64 codes, one
// per matrix position (unshifted, shifted, Commodore, control), reached through a table of their
// four addresses that the keyboard scan loads into its table pointer with LDA table,X / STA zp /
// LDA table+1,X / STA zp+1 (at $EB6C-$EB75 in the C64's KERNAL, table $EB79, tables from $EB81).
// The modifier keys are the positions that the unshifted table gives the shift flags 1 (shift),
// 2 (Commodore) and 4 (CTRL); the first with flag 1 in scan order is the left shift key.
class KeyDecodeTables
{
public:
    // The tables of `kernal` (8192 bytes for $E000-$FFFF), or the reason they are not there.
    static std::optional<KeyDecodeTables> find(const std::vector<uint8_t> &kernal, std::string &error);

    // How a user types `petscii`: the plain table first, then shift, Commodore and CTRL.
    std::optional<MatrixKey> keyFor(uint8_t petscii) const;
    // The Commodore key's position: the one that selects the third table.
    int commodoreKey() const { return selectors_[2]; }

private:
    std::array<std::array<uint8_t, 64>, 4> codes_{};
    std::array<int, 4> selectors_{}; // [1] shift, [2] Commodore, [3] CTRL; [0] unused
};

} // namespace kelpasim
