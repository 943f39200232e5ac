#pragma once

#include "sim/bus.h"
#include "sim/c64roms.h"
#include "sim/cartridge.h"
#include "sim/iochips.h"
#include "sim/random.h"
#include "sim/sid.h"
#include "sim/vic.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelpasim {

// The C64's address space as the 6510 sees it with an 8 KB cartridge inserted: 64 KB of RAM, the
// processor port at $00/$01 choosing what lies over the RAM, the cartridge bank at $8000, BASIC and
// KERNAL ROM, and the I/O area. Without ROM contents, ROM reads give a fixed filler except the
// KERNAL's hardware vectors, and whatever runs in ROM is the business of the stand-ins; with the
// user's ROMs and the chips attached, the real KERNAL and BASIC run on it. The VIC-II's registers are the
// bus's own: both machines draw the picture from them, and its raster runs as the machine's clock moves.
// The SID is read as programs read it on either machine.
class C64Bus : public Bus
{
public:
    enum class Area : uint8_t { Ram, Cartridge, Basic, Kernal, CharacterRom, Io };

    static constexpr uint16_t processorPortDirection = 0x0000;
    static constexpr uint16_t processorPort = 0x0001;
    static constexpr uint8_t loram = 0x01, hiram = 0x02, charen = 0x04;
    static constexpr uint16_t borderRegister = 0xD020;
    static constexpr uint16_t backgroundRegister = 0xD021;
    static constexpr uint16_t colourRamStart = 0xD800;
    static constexpr uint16_t colourRamSize = 1024;
    static constexpr uint16_t cartridgeIoStart = 0xDE00;
    static constexpr uint8_t romFiller = 0x00;
    static constexpr uint16_t vicRegisterMask = 0x3F; // the VIC's 64 registers repeat through $D000-$D3FF
    static constexpr uint16_t cia2PortA = 0xDD00, cia2DirectionA = 0xDD02;

    // `clock` is the cycle count that cartridge writes are stamped with and that the SID runs on.
    C64Bus(Cartridge &cartridge, Random &random, const uint64_t &clock);

    // Both stay owned by the caller and must outlive the bus.
    void attachRoms(const C64Roms *roms) { roms_ = roms; }
    void attachChips(IoChips *chips) { chips_ = chips; }

    uint8_t read(uint16_t address) override;
    void write(uint16_t address, uint8_t value) override;

    // What a read of `address` sees under the current processor port and cartridge state.
    Area areaAt(uint16_t address) const { return map_[address >> 12]; }
    // The cartridge bank that a read of $8000-$9FFF sees: none where RAM shows there, because the
    // cartridge switched its ROM off or the processor port's LORAM or HIRAM line is low.
    std::optional<std::size_t> cartridgeBankShown() const;
    // "RAM", "BASIC ROM", "KERNAL ROM", "the cartridge", ...: where a program is, in the user's words.
    static const char *areaName(Area area);
    // The three banking lines LORAM, HIRAM and CHAREN as the port drives them.
    uint8_t bankingLines() const;

    std::array<uint8_t, 65536> &ram() { return ram_; }
    const std::array<uint8_t, 65536> &ram() const { return ram_; }
    Vic &vic() { return vic_; }
    const Vic &vic() const { return vic_; }
    uint8_t border() const { return vic_.registers()[borderRegister & vicRegisterMask]; }
    uint8_t background() const { return vic_.registers()[backgroundRegister & vicRegisterMask]; }
    // What a register of the I/O area holds as written: the VIC-II's, or one that no chip model claims
    // (CIA 2's port A, ...).
    uint8_t ioLatch(uint16_t address) const;
    // The lines of CIA 2's port A as the VIC-II finds them: those set as outputs ($DD02) driven by $DD00,
    // the inputs pulled high. Bits 0-1 choose its 16 KB bank.
    uint8_t cia2PortALines() const;
    void setBorder(uint8_t colour) { vic_.write(borderRegister, colour); }
    void setBackground(uint8_t colour) { vic_.write(backgroundRegister, colour); }
    uint8_t colour(int index) const { return colourRam_[index]; }
    void setColour(int index, uint8_t colour) { colourRam_[index] = colour & 0x0F; }
    const std::array<uint8_t, colourRamSize> &colourRam() const { return colourRam_; }

private:
    void updateMap();
    uint8_t readRom(uint16_t address) const;
    uint8_t readIo(uint16_t address);
    void writeIo(uint16_t address, uint8_t value);

    Cartridge &cartridge_;
    Random &random_;
    const uint64_t &clock_;
    Sid sid_;
    std::array<uint8_t, 65536> ram_{};
    std::array<Area, 16> map_{};
    uint8_t portDirection_ = 0x00; // all lines inputs at power-on: the pull-ups select BASIC, KERNAL and I/O
    uint8_t portOutput_ = 0x00;
    Vic vic_;
    std::array<uint8_t, colourRamSize> colourRam_{};
    std::array<uint8_t, 0x1000> ioLatches_{}; // registers without a model read back what was written
    const C64Roms *roms_ = nullptr;
    IoChips *chips_ = nullptr;
};

} // namespace kelpasim
