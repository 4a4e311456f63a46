// Addresses and timing of GRAS's board (68000 addresses of its 4 MB image;
// the top 32 KB mirrors the 32 KB below it).
#pragma once
#include <cstdint>

namespace gras {

constexpr const char* kProgramRom = "fixedcpu.grs";
constexpr uint32_t kProgramRomBytes = 0x80000;
constexpr uint32_t kCheatByte = 0x04BE05;

// EEPROM image: 0xE0000 to 0xE1000 inclusive are stored directly.
constexpr uint32_t kEepromStart = 0x0E0000;
constexpr uint32_t kEepromBytes = 0x1000;
constexpr uint32_t kEepromDirectEnd = 0x0E1000;
constexpr const char* kEepromImage = "EEROM.grs";

// Inputs and the sound board.
constexpr uint32_t kPlayer1Port = 0x260000;  // active low
constexpr uint32_t kPlayer2Port = 0x260010;  // high byte of the word; its low byte is the status
constexpr uint32_t kStatus = 0x260011;       // bit 0 vertical blank, 1 self-test, 3 write buffer full (all active low)
constexpr unsigned kVblankBit = 0x01, kSelfTestBit = 0x02, kBufferFullBit = 0x08;
constexpr uint32_t kStartPort = 0x260020;    // bits 0-1 Start of players 1 and 2, bit 7 the cheat (active low)
constexpr uint32_t kReplyAddress = 0x260031;
constexpr uint32_t kSoundReset = 0x360020;
constexpr uint32_t kSoundCommand = 0x360030;

// Colour RAM, video RAM and work RAM: everything above 0x3DFFFF is stored directly.
constexpr uint32_t kDirectStart = 0x3E0000;
constexpr uint32_t kColourRam = 0x3E0000;
constexpr uint32_t kAlphaPalette = 0x3E0000;      // banks 0-15 at + 8b, 16-31 at 0x3E0100 + 8(b - 16)
constexpr uint32_t kAlphaPaletteHigh = 0x3E0100;
constexpr uint32_t kSpritePalette = 0x3E0200;
constexpr uint32_t kFieldPalette = 0x3E0400;      // bank b at + 0x40b
constexpr uint32_t kShadowPalette = 0x3E0600;     // bank b at + 0x40b
constexpr uint32_t kPaletteBankStride = 0x40;
constexpr uint32_t kPlayfield = 0x3F0000;         // 64 x 64 words, column-major
constexpr uint32_t kObjects = 0x3F2000;           // 1024 objects of 8 bytes
constexpr uint32_t kPlayState[2] = {0x3F2800, 0x3F2840};
constexpr uint32_t kAlphaMap = 0x3F4000;
constexpr uint32_t kGameState = 0x3F41D6;         // 116: rows 20 to 35 take their own tile banks
constexpr uint8_t kBankedRowsState = 116;
constexpr uint32_t kBankRegister = 0x3F4ED9;
constexpr uint32_t kHscroll = 0x3F4EDA;
constexpr uint32_t kVscroll = 0x3F4EEE;
constexpr uint32_t kLinkHeads = 0x3F4F80;         // head k at + 16k
constexpr uint32_t kDecodedEeprom = 0x3F7E7E;     // records 0 and 1 decoded
constexpr int kDecodedRecords = 2;
constexpr uint32_t kHighScores = 0x3F7E9C;
constexpr int kHighScoreBytes = 75;

// Option words of the decoded EEPROM bytes.
constexpr int kOptionOffset = 12;
constexpr int kFactoryOffset = 10;
constexpr uint16_t kFactoryWord = 0xE01F;
constexpr uint16_t kDefaultOptions = 0x8AA4;
constexpr uint16_t kMissingEepromOptions = 0x0AA4;

// Graphics: 8 x 8 tiles of one byte a pixel.
constexpr const char* kTileRom = "pfmobemu.grs";
constexpr uint32_t kTileRomBytes = 0x180000;  // 24576 tiles
constexpr const char* kAlphaRom = "anrom.grs";
constexpr uint32_t kAlphaRomBytes = 0x10000;  // 1024 tiles

// Tile-bank offsets of the bank register, and the banks of rows 20 to 35 in
// the banked-rows screen.
constexpr uint16_t kTileOffsets[8] = {0, 0x1000, 0x2000, 0x3000, 0x4000, 0x5000, 0, 0};
constexpr int kFirstBankedRow = 20;
constexpr uint8_t kRowBanks[16] = {1, 1, 1, 1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 1, 1};

}  // namespace gras
