/*
 * Decodes each CPU access of the C64: a map with one area per 4 KB page sends it to RAM,
 * cartridge, ROM or I/O. The map is derived from the processor port's lines and the cartridge's
 * visibility, so whatever changes either must call updateMap() before the next access. Within the
 * I/O page the attached chips are asked first, then the address ranges in ascending order.
 */
#include "sim/c64bus.h"

#include "core/c64/romentries.h"

namespace kelpasim {

namespace {

// Port lines that are inputs read as 1 (pull-ups on the banking lines and the cassette sense line).
constexpr uint8_t portPullUps = 0x17;

constexpr uint16_t cartridgeWindow = 0x8000; // an 8 KB cartridge's ROML, up to $9FFF

} // namespace

C64Bus::C64Bus(Cartridge &cartridge, Random &random, const uint64_t &clock)
    : cartridge_(cartridge)
    , random_(random)
    , clock_(clock)
    , sid_(clock)
{
    // RAM is drawn before colour RAM; swapping the loops would give the same seed a different
    // power-on memory.
    for (auto &byte : ram_)
        byte = random_.byte();
    for (auto &nibble : colourRam_)
        nibble = random_.byte() & 0x0F;
    updateMap();
}

const char *C64Bus::areaName(Area area)
{
    switch (area) {
    case Area::Ram: return "RAM";
    case Area::Cartridge: return "the cartridge";
    case Area::Basic: return "BASIC ROM";
    case Area::Kernal: return "KERNAL ROM";
    case Area::CharacterRom: return "the character ROM";
    case Area::Io: return "the I/O area";
    }
    return "RAM";
}

uint8_t C64Bus::bankingLines() const
{
    // Output lines give the written bit, input lines their pull-up. With direction 0 the port
    // reads $17, so all three banking lines are high whatever was written; with direction $2F and
    // output $35 only HIRAM is low.
    return uint8_t(((portOutput_ & portDirection_) | (~portDirection_ & portPullUps)) & (loram | hiram | charen));
}

std::optional<std::size_t> C64Bus::cartridgeBankShown() const
{
    // The map decides, not the cartridge alone: with LORAM or HIRAM low the CPU sees RAM here and
    // no bank is reported.
    if (areaAt(cartridgeWindow) != Area::Cartridge)
        return std::nullopt;
    return cartridge_.bank();
}

void C64Bus::updateMap()
{
    const uint8_t lines = bankingLines();
    const bool lo = lines & loram, hi = lines & hiram, chr = lines & charen;
    // Starting from RAM everywhere means a page that no rule below claims stays RAM.
    map_.fill(Area::Ram);
    if (lo && hi && cartridge_.romVisible())
        map_[0x8] = map_[0x9] = Area::Cartridge;
    if (lo && hi)
        map_[0xA] = map_[0xB] = Area::Basic;
    // CHAREN matters only while LORAM or HIRAM is high; with both low this page is RAM too.
    if (lo || hi)
        map_[0xD] = chr ? Area::Io : Area::CharacterRom;
    if (hi)
        map_[0xE] = map_[0xF] = Area::Kernal;
}

uint8_t C64Bus::read(uint16_t address)
{
    // The port's two addresses come before the map, as page 0 is mapped as RAM and would hide the
    // registers.
    if (address == processorPortDirection)
        return portDirection_;
    if (address == processorPort)
        return uint8_t((portOutput_ & portDirection_) | (~portDirection_ & portPullUps));
    switch (map_[address >> 12]) {
    case Area::Ram: return ram_[address];
    case Area::Cartridge: return cartridge_.read(address);
    case Area::Basic:
    case Area::Kernal:
    case Area::CharacterRom: return readRom(address);
    case Area::Io: return readIo(address);
    }
    return ram_[address];
}

void C64Bus::write(uint16_t address, uint8_t value)
{
    if (address == processorPortDirection || address == processorPort) {
        (address == processorPort ? portOutput_ : portDirection_) = value;
        ram_[address] = value;
        // The new lines must take effect at once, since the next instruction may already be
        // fetched from a page that was switched.
        updateMap();
        return;
    }
    if (map_[address >> 12] == Area::Io) {
        writeIo(address, value);
        return;
    }
    ram_[address] = value; // under ROM and the cartridge a write reaches RAM
}

uint8_t C64Bus::ioLatch(uint16_t address) const
{
    if (address >= Vic::start && address < Vic::end)
        return vic_.registers()[address & vicRegisterMask];
    // The mask gives the offset into the I/O page, $DD00 becoming $D00, the same index that
    // readIo() and writeIo() reach by subtracting $D000.
    return ioLatches_[address & 0x0FFF];
}

uint8_t C64Bus::cia2PortALines() const
{
    const uint8_t direction = ioLatch(cia2DirectionA);
    // Input lines read as 1: direction $03 with port value $02 gives $FE.
    return uint8_t((ioLatch(cia2PortA) & direction) | ~direction);
}

uint8_t C64Bus::readRom(uint16_t address) const
{
    if (roms_) {
        switch (map_[address >> 12]) {
        case Area::Basic: return roms_->basic[address - C64Roms::basicStart];
        case Area::Kernal: return roms_->kernal[address - C64Roms::kernalStart];
        // read() comes here only for the three ROM areas, so what is left is the character ROM.
        default:
            return roms_->characters.empty() ? romFiller : roms_->characters[address - C64Roms::characterStart];
        }
    }
    // The KERNAL's hardware vectors, which the stand-ins answer at the entries they point to.
    switch (address) {
    case 0xFFFA: return uint8_t(c64::KernalNmi);
    case 0xFFFB: return uint8_t(c64::KernalNmi >> 8);
    case 0xFFFC: return uint8_t(c64::KernalReset);
    case 0xFFFD: return uint8_t(c64::KernalReset >> 8);
    case 0xFFFE: return uint8_t(c64::KernalIrq);
    case 0xFFFF: return uint8_t(c64::KernalIrq >> 8);
    default: return romFiller;
    }
}

uint8_t C64Bus::readIo(uint16_t address)
{
    // The chips' answer counts only when they return true; otherwise `value` is unset and the
    // ranges below decide.
    if (uint8_t value; chips_ && chips_->read(address, value))
        return value;
    if (address < Vic::end)
        return vic_.read(address);
    if (address < Sid::end)
        return sid_.read(address);
    if (address >= colourRamStart && address < colourRamStart + colourRamSize)
        return uint8_t((random_.byte() & 0xF0) | colourRam_[address - colourRamStart]); // upper nibble: open bus
    if (address >= cartridgeIoStart)
        return random_.byte(); // nothing drives the bus there: open bus
    return ioLatches_[address - 0xD000];
}

void C64Bus::writeIo(uint16_t address, uint8_t value)
{
    if (chips_ && chips_->write(address, value))
        return;
    if (address < Vic::end) {
        vic_.write(address, value);
        return;
    }
    if (address < Sid::end) {
        sid_.write(address, value);
        return;
    }
    if (address >= colourRamStart && address < colourRamStart + colourRamSize) {
        colourRam_[address - colourRamStart] = value & 0x0F;
        return;
    }
    if (address >= cartridgeIoStart) {
        cartridge_.write(address, value, clock_);
        // A cartridge register can hide or show its ROM, which changes pages $8 and $9 of the map.
        updateMap();
        return;
    }
    ioLatches_[address - 0xD000] = value;
}

} // namespace kelpasim
