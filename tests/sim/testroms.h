/*
 * Reads the ROM images from the build's directory into a new C64Roms on each call.
 */
#pragma once

#include "sim/c64roms.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The project's own test KERNAL and BASIC (tests/sim/roms), assembled at build time.
inline std::vector<uint8_t> testRomFile(const char *name)
{
    // Binary mode keeps the bytes unchanged; a file that can't be opened yields an empty vector.
    std::ifstream file(std::string(KELPA_TEST_ROM_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::shared_ptr<const kelpasim::C64Roms> testRoms()
{
    auto roms = std::make_shared<kelpasim::C64Roms>();
    roms->kernal = testRomFile("testkernal.bin");
    roms->basic = testRomFile("testbasic.bin");
    return roms;
}
