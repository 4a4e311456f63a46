// Device write handlers of the 6809 boards: CMOS, palette, banks and PIAs.
#include "devices.h"

#include <cstring>

#include "board6809.h"
#include "cpu6800.h"
#include "cpu6809.h"
#include "sample_players.h"
#include "video.h"

const uint32_t BankTable[7] = {0, 0x27400, 0x10000, 0, 0, 0x21400, 0x19400};

namespace {

// Frane2's bank 3 shows its colour pages (RAM 0x18000-0x187FF) at
// 0x8000-0x87FF, and while it is selected every write below 0xC000 lands
// 0x10000 higher, so the writes to 0x8000-0x87FF reach the colour pages.
// The same writes elsewhere land in the ROM windows and the factory CMOS
// page around them; leaving bank 3 copies those back from the main file, so
// that only the colour pages keep what the bank wrote.
constexpr uint32_t kColourWindow = 0x8000;
constexpr uint32_t kColourPages = 0x18000;
constexpr uint32_t kColourPagesSize = 0x800;
constexpr uint32_t kBankThreeWrites = 0x10000;  // VideoBase offset while bank 3 is selected
// The last byte a write can reach: a 16-bit store at 0xBFFF.
constexpr uint32_t kBankThreeWritesEnd = kBankThreeWrites + 0xC001;
bool frane2BankThree;

void restoreFromMainFile(uint32_t from, uint32_t to)
{
    std::memcpy(RAM + from, LoadedROM + (from - 0xD000), to - from);
}

void restoreAroundColourPages()
{
    if (!LoadedROM)
        return;
    restoreFromMainFile(kBankThreeWrites, kColourPages);
    restoreFromMainFile(kColourPages + kColourPagesSize, kBankThreeWritesEnd);
}

void setBlocks(int first, int count, uint8_t* base)
{
    for (int b = first; b < first + count; ++b)
        bus6809.blockBase[b] = base;
}

// A posted command goes to SoundIndex when nothing is pending there, else
// it replaces the one queued behind it.
void postSoundCommand(uint8_t command)
{
    if ((cpu6800.SoundIndex & 0x3F) == kNoSoundCommand)
        cpu6800.SoundIndex = command;
    else
        cpu6800.AltSoundIndex = command;
}

// Vorthan's 16 KB window of bank b. Banks beyond the image (14 and 15) show
// the zeros of the guard behind RAM.
uint8_t* vorthanWindow(int bank)
{
    const uint32_t offset = 0x15400 + uint32_t(bank) * 0x4000;
    if (offset + 0x4000 > RAMSize)
        return RAM + RAMSize;
    return RAM + offset;
}

void vorthanRemap()
{
    const bool romEnabled = RAM[0xC900] & 1;
    uint8_t* base = romEnabled ? RAM + 0x10000 : RAM;
    int bank = RAM[0xC980] & 15;
    if (romEnabled && bank != 7) {
        setBlocks(8, 10, base);  // 0x4000-0x8FFF
        if (bank == 0)
            bank = 7;  // bank 0's window lies in the slot of 7
        setBlocks(0, 8, vorthanWindow(bank));
    } else {
        setBlocks(0, 18, base);
    }
}

}  // namespace

void BATTERY(uint16_t address, uint8_t value) { RAM[address] = value; }

void UNUSED(uint16_t, uint8_t) {}

void CLUT(uint16_t address, uint8_t value)
{
    RAM[address] = value;
    const int entry = address & 0xFF;
    if (entry >= 16)
        return;
    EmulatorRed[entry] = uint8_t((value & 0x07) * 255 / 7);
    EmulatorGreen[entry] = uint8_t((value & 0x38) * 255 / 56);
    EmulatorBlue[entry] = uint8_t((value & 0xC0) * 255 / 224);
}

void BANK(uint16_t, uint8_t value)
{
    RAM[0xC900] = value;
    setBlocks(0, 18, (value & 1) ? RAM + 0x10000 : RAM);
}

void VlqBank(uint16_t, uint8_t value)
{
    static constexpr uint32_t kBases[8] = {0, 0x4400, 0x5400, 0x6400, 0x7400, 0x7400, 0x7400, 0x7400};
    setBlocks(24, 2, RAM + kBases[value & 7]);
}

void VorthanBANK(uint16_t address, uint8_t value)
{
    switch (address & 0xC0) {
    case 0x00:
        RAM[0xC900] = value;
        vorthanRemap();
        break;
    case 0x40:
        RAM[0xC940] = value;
        break;
    case 0x80:
        RAM[0xC980] = value;
        vorthanRemap();
        break;
    default:
        RAM[0xC9C0] = value;
        break;
    }
}

void Frane2BANK(uint16_t address, uint8_t value)
{
    RAM[address] = value;
    const int index = value < 7 ? value : 0;
    setBlocks(0, 16, RAM + BankTable[index]);
    if (frane2BankThree && index != 3)
        restoreAroundColourPages();
    frane2BankThree = index == 3;
    bus6809.VideoBase = frane2BankThree ? RAM + kBankThreeWrites : RAM;
    bus6809.blockBase[kColourWindow >> 11] = bus6809.VideoBase;
}

const uint8_t* Frane2Colour(uint8_t page, int n)
{
    // 64 pages of 16 colours fill the 2 KB; a larger page number wraps.
    return RAM + kColourPages + (page & 63u) * 32 + uint32_t(n & 15) * 2;
}

void ResetFrane2Banks() { frane2BankThree = false; }

void PIAS(uint16_t address, uint8_t value)
{
    const int lo = address & 0xFF;
    if (lo >= 0x10) {
        RAM[address] = value;
        return;
    }
    if (lo & 1) {
        // A control register: bit 2 selects the data register (the input
        // shadow at +0x20) over the direction register (+0x10).
        const uint16_t port = uint16_t(address - 1);
        RAM[address] = value;
        uint8_t& selector = RAM[port + 0xF0];
        selector = (value & 4) ? 0x20 : 0x10;
        if (value & 4) {
            // Frane and Drupo read the second player's inputs (+0x30) through
            // port 0xC804 while the other side's control bits select them.
            const int game = cpu6809.gameID;
            if (game == 3) {
                if (address == 0xC805 && !(RAM[0xC807] & 8))
                    selector = 0x30;
                if (address == 0xC807 && (RAM[0xC805] & 4)) {
                    RAM[0xC804 + 0xF0] = (value & 8) ? 0x20 : 0x30;
                    RAM[0xC804] = RAM[0xC804 + RAM[0xC804 + 0xF0]];
                }
            } else if (game == 6) {
                if (address == 0xC805) {
                    if (!(RAM[0xC807] & 8))
                        RAM[0xC804 + 0xF0] = RAM[0xC806 + 0xF0] = 0x30;
                    else
                        RAM[0xC806 + 0xF0] = 0x20;
                    RAM[0xC806] = RAM[0xC806 + RAM[0xC806 + 0xF0]];
                }
                if (address == 0xC807) {
                    if (RAM[0xC805] & 4)
                        RAM[0xC804 + 0xF0] = RAM[0xC806 + 0xF0] = (value & 8) ? 0x20 : 0x30;
                    RAM[0xC804] = RAM[0xC804 + RAM[0xC804 + 0xF0]];
                }
            }
        }
        RAM[port] = RAM[port + selector];
        return;
    }
    if (RAM[address + 1] & 4) {
        // Data register: only the sound command port takes it. A command is
        // posted when the latch held the idle value before.
        const int nibble = address & 0x0F;
        if (nibble != 0x2 && nibble != 0xE)
            return;
        uint8_t& latch = RAM[address + 0x20];
        if ((latch & 0x3F) == kNoSoundCommand)
            postSoundCommand(value & 0x3F);
        latch = value;
        RAM[address] = value;
        return;
    }
    RAM[address] = value;
    RAM[address + 0x10] = value;
}

void Frane2PIAS(uint16_t address, uint8_t value)
{
    const int lo = address & 0xFF;
    if (lo >= 0x91) {
        RAM[address] = value;
        return;
    }
    if (lo & 1) {
        const uint16_t port = uint16_t(address - 1);
        uint8_t& selector = RAM[port + 0x70];
        if (!(value & 4))
            selector = 0x10;
        else
            selector = (lo == 0x85 && (value & 8)) ? 0x30 : 0x20;
        RAM[port] = RAM[port + selector];
        // Commands are strobed by a falling edge of control bit 3.
        const bool falling = (RAM[address] & 8) && !(value & 8);
        if (falling && lo == 0x83)
            cpu6800.SoundIndex = RAM[0xC982] & 0x3F;
        if (falling && lo == 0x81)
            EmulatorFrane2Music(RAM[0xC982]);
        RAM[address] = value;
        return;
    }
    if (RAM[address + 1] & 4) {
        if (lo == 0x82)
            RAM[address + 0x20] = value;
    } else {
        RAM[address + 0x10] = value;
    }
    RAM[address] = value;
}
