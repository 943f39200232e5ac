#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The three menu OS images that the tool carries, and every fixed fact about their bytes.
// An image is the cartridge's content from $8000 up: file offset = C64 address - $8000.

enum class OsVariant : int { Lumo = 0, Vardo28 = 1, Vardo216 = 2 };

inline constexpr int OsVariantCount = 3;
inline constexpr int BankSize = 8192;          // one bank, seen by the C64 at $8000-$9FFF
inline constexpr int MaxBanks = 16;
inline constexpr int NoOffset = -1;            // the variant has no such byte
inline constexpr std::uint16_t CartridgeBase = 0x8000;
inline constexpr std::uint16_t BasicStart = 0x0801;  // where every program is copied and run
// Every menu copies from $0801 up to the end of page $FE, whatever the program's length, and stops
// before the last page, which holds the CPU's vectors: RAM from BasicStart below MenuCopyEnd holds the
// cartridge's bytes after a boot, and a longer program never lies whole in the C64's memory.
inline constexpr std::uint16_t MenuCopyEnd = 0xFF00;
inline constexpr int MenuCopyLength = MenuCopyEnd - BasicStart;

// Fields at the same offset in every image (operands of the LDA # that set up the copy pointers).
inline constexpr int FirstProgramLowOffset = 72;   // also the identification byte of Vardo images
inline constexpr int FirstProgramHighOffset = 76;
inline constexpr int LoadAddressLowOffset = 80;
inline constexpr int LoadAddressHighOffset = 84;
inline constexpr int IdentificationOffset = FirstProgramLowOffset;

struct OsImageLayout {
    OsVariant variant;
    const char *resourcePath;
    int imageSize;
    int bankCount;                 // banks of the cartridge, and the most programs it takes

    // Menu settings; NoOffset / 0 for Lumo, which has no menu screen.
    int textOffset;
    int textRoom;
    int terminatorOffset;
    int borderColourOffset;        // operand of the LDA # before STA $D020
    int backgroundColourOffset;    // operand of the LDA # before STA $D021
    int textColourOffset;          // operand of the LDA # before the colour-RAM fill
    int textAddressHighOffset;     // operand of LDY #
    int textAddressLowOffset;      // operand of LDA #
    std::array<int, MaxBanks> keyOffsets;  // operand of each bank's CMP #, NoOffset where there is none
    int colourRamPages;            // pages of colour RAM from $D800 that take the text colour

    // Fixed code fields.
    int rewindOffset;              // operand of the SBC # that moves the destination back after bank 0
    int bankSwitchOffset;          // start of the 256 bytes copied to $0400 and run there
    int bankSwitchAddressOffset;   // operand (2 bytes) of the LDA abs,Y that copies them
    std::uint16_t lastCartridgeWrite;  // the boot's final cartridge write

    bool hasMenu() const { return textRoom > 0; }
    std::uint8_t identificationByte() const { return std::uint8_t(imageSize & 0xFF); }
    std::uint16_t firstProgramAddress() const { return std::uint16_t(CartridgeBase + imageSize); }
    // Where the menu starts copying for a bank's key: behind the menu image in bank 0, else at the bank's start.
    int copyStart(int bank) const { return bank == 0 ? imageSize : bank * BankSize; }
    std::uint16_t textAddress() const { return std::uint16_t(CartridgeBase + textOffset); }
    int keyBankCount() const;      // banks that have a key byte
    std::vector<int> settingOffsets() const;  // every offset the menu settings own: colours, keys, text area
    int menuTextLimit() const { return textRoom + 1; }  // the editor's count includes the end of the document
    int cartridgeSize() const { return bankCount * BankSize; }
};

const OsImageLayout &osImageLayout(OsVariant variant);

// The variant for a current index of the variant list; unknown indexes have none.
bool isOsVariant(int index);

// The size of the largest menu image: enough of a file's start to read the menu of any variant.
int largestOsImageSize();
