/*
 * Copies the KERNAL, BASIC and character ROM bytes of a set into one shared simulator object; a
 * ROM the set lacks becomes an empty vector.
 */
#include "check/simulatorroms.h"

namespace {

std::vector<uint8_t> bytesOf(const std::optional<C64RomFile> &rom)
{
    return rom ? std::vector<uint8_t>(rom->bytes.cbegin(), rom->bytes.cend()) : std::vector<uint8_t>();
}

} // namespace

std::shared_ptr<const kelpasim::C64Roms> simulatorRoms(const C64RomSet &set)
{
    auto roms = std::make_shared<kelpasim::C64Roms>();
    roms->kernal = bytesOf(set.kernal);
    roms->basic = bytesOf(set.basic);
    roms->characters = bytesOf(set.characters);
    return roms;
}
