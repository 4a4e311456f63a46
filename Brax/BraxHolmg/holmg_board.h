// Addresses and timing of HOLMG's board (68000 addresses of its 16 MB image).
#pragma once
#include <cstdint>

namespace holmg {

// Program ROM and the bank-switching chip.
constexpr uint32_t kProgramRomBytes = 0x80000;
constexpr uint32_t kBankImages = 0x030000;   // four 8 KB banks, copied from the chip range at load
constexpr uint32_t kChipStart = 0x038000;    // the chip's range; its first 8 KB is the bank window
constexpr uint32_t kChipEnd = 0x03FFFF;
constexpr uint32_t kChipBytes = 0x8000;
constexpr uint32_t kDefaultOptions = 0x040070;  // default option word, in program ROM

// Work RAM, EEPROM image and the I/O bytes.
constexpr uint32_t kWorkRam = 0x800000;
constexpr uint32_t kEepromStart = 0x802000;
constexpr uint32_t kEepromBytes = 0x1000;
constexpr uint32_t kDirectEnd = 0x802FFF;     // work RAM and EEPROM are stored directly
constexpr uint32_t kPlayerPort0 = 0x803001;   // + 2p: player p's control byte, active low
constexpr uint32_t kStatus = 0x803008;        // word: bit 3 self-test, 5 write buffer full, 6 vertical blank
constexpr unsigned kSelfTestBit = 0x08, kBufferFullBit = 0x20, kVblankBit = 0x40;
constexpr uint32_t kReplyAddress = 0x80300F;
constexpr uint32_t kSoundReset = 0x80312E;
constexpr uint32_t kSoundCommand = 0x803170;

// Video RAM and the game's variables the settings bridge reads.
constexpr uint32_t kVideoStart = 0x900000;    // this and above: stored directly
constexpr uint32_t kPlayfield = 0x900000;     // 64 x 64 words, column-major
constexpr uint32_t kObjectTables = 0x902000;  // codes, X, Y, links: 1024 words each
constexpr uint32_t kPlayerSlots = 0x904852;   // two bytes: the players of the two-player game
constexpr uint32_t kStateWord = 0x904858;     // 0 while a game is in play
constexpr uint32_t kStateBytes = 0x90493C;    // one byte a player
constexpr uint32_t kFourPlayerShift = 6;      // the four-player game keeps both 6 bytes lower
constexpr uint32_t kDecodedEeprom = 0x904DCA; // records 0 and 1 decoded, 10 bytes each
constexpr int kDecodedRecords = 2;
constexpr int kDecodedBytes = 20;
constexpr uint32_t kHighScores = 0x904DE8;
constexpr int kHighScoreBytes = 200;
constexpr uint32_t kAlphaMap = 0x905000;      // 30 rows of 64 words
constexpr uint32_t kVscroll = 0x905F6E;       // value = word >> 7
constexpr uint32_t kBankRegister = 0x905F70;
constexpr uint32_t kLinkHeads = 0x905F80;     // 64 words
constexpr uint32_t kColourRam = 0x910000;
constexpr uint32_t kAlphaPalette = 0x910000;  // banks 0-15 at + 8b, 16-31 at 0x910100 + 8(b - 16)
constexpr uint32_t kAlphaPaletteHigh = 0x910100;
constexpr uint32_t kSpritePalette = 0x910200;
constexpr uint32_t kShadowPalette = 0x910400;
constexpr uint32_t kFieldPalette = 0x910500;
constexpr uint32_t kHscroll = 0x930000;

// Option words in the decoded EEPROM bytes.
constexpr int kOptionOffset = 12;
constexpr int kFactoryOffset = 10;
constexpr uint16_t kFactoryWord = 0xE01F;
constexpr int kOptionRecord = 33;  // its data bytes 6 and 7 hold the option word too

// ROM sets: program ROM, EEPROM member and chip type.
struct RomSet {
  const char* programRom;
  const char* eeprom;
  int chipType;
};
constexpr int kRomSets = 3;
constexpr RomSet kRomSet[kRomSets] = {
    {"FixedCpu.hl2", "EEROM.hlm", 1},
    {"FixedCpu.hl4", "EEROM.hlm", 0},
    {"FixedCpu.hlx", "EEROM.hlx", 2},
};

// Graphics members, the same for every set: 8 x 8 tiles of one byte a pixel.
constexpr const char* kTileRom = "pfmobrom.hlm";
constexpr uint32_t kTileRomBytes = 0xC0000;     // 12288 tiles: play field (0-2047) and objects
constexpr const char* kAlphaRom = "anrom.hlm";
constexpr uint32_t kAlphaRomBytes = 0x8000;     // 512 tiles

}  // namespace holmg
