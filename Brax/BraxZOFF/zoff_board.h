// ZOFF's board (68000 addresses of its 4 MB image, 68000 byte order).
//
//   0x000000-0x03FFFF  program ROM "fixedcpu.Zof" (writes dropped)
//   0x0E0000-0x0E0FFF  EEPROM image "EEROM.Zof" (stored)
//   0x260000  read: player 1 inputs; a write with bit 0 clear resets the
//             sound latch's reply and pending command
//   0x260001  read: coin inputs, bit 0 player 1, bit 1 player 2 (active low)
//   0x260002  read: player 2 inputs; bit 3 the self-test switch (0 = on)
//   0x270001  write: a command byte of the sample chip; read: its reply
//   0x3E0000-0x3FFFFF  palettes, play field, motion objects and work RAM (stored)
// Every other write is dropped. There is no scrolling and no status bit of
// the vertical blank: the game sees the blank through the level-4 interrupt.
#pragma once
#include <cstdint>

namespace zoff {

constexpr uint32_t kProgramRomBytes = 0x40000;
constexpr uint32_t kEepromImage = 0x0E0000;
constexpr uint32_t kEepromLast = 0x0E0FFF;
constexpr uint32_t kPlayer1Port = 0x260000;
constexpr uint32_t kCoinPort = 0x260001;
constexpr uint32_t kPlayer2Port = 0x260002;
constexpr uint32_t kSoundPort = 0x270001;
constexpr uint32_t kRamStart = 0x3E0000;
constexpr uint32_t kMotionPalette = 0x3E0000;
constexpr uint32_t kPlayfieldPalette = 0x3E0400;
constexpr uint32_t kPlayfieldMap = 0x3F0000;     // 64 columns of 32 words
constexpr uint32_t kLinkHeads = 0x3F0F80;        // + 16k, k = 0 to 7
constexpr uint32_t kAttributeMap = 0x3F1000;     // bits 8-11: palette bank
constexpr uint32_t kMotionObjects = 0x3F2000;    // 256 objects of 8 bytes
constexpr uint32_t kGameMode = 0x3F3258;         // 2: a game is being played
constexpr uint32_t kPlayerStates = 0x3F3266;     // + 2p: 1 = not in play
constexpr uint32_t kEepromWork = 0x3F3E56;
constexpr uint32_t kHighScores = 0x3F3E74;
constexpr int kHighScoreBytes = 100;
constexpr int kEepromRecords = 2;

constexpr unsigned kSelfTestBit = 0x08;  // of kPlayer2Port

// Option words of the decoded EEPROM bytes.
constexpr int kOptionOffset = 16;
constexpr int kFactoryOffset = 14;
constexpr uint16_t kDefaultOptions = 18106;
constexpr uint16_t kFactoryWord = 0xE01F;

constexpr const char* kProgramRom = "fixedcpu.Zof";
constexpr const char* kEepromMember = "EEROM.Zof";
constexpr const char* kGraphicsRom = "pfrom.Zof";
constexpr uint32_t kGraphicsRomBytes = 0x60000;
constexpr int kTiles = 12288;
constexpr int kObjectTile = 8192;  // the motion objects' first tile

}  // namespace zoff
