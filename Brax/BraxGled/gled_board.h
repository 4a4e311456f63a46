// GLEDDO's values on board family A (family_a.h) and its archive members.
//
//   0x000000-0x087FFF  program ROM "fixedcpu.gld"; 0x80000-0x87FFF is the
//                      bank window, whose four 8 KB images are copied to
//                      0x88000-0x8FFFF after loading
//   0x01006E, 0x010070 the ROM's byte for EEPROM byte 19 and its default
//                      option word, both copied by the factory reset
//   0x400030 + 226p    byte: player p's state (0 or 2: not in play)
//   0x400190           word: game mode (1: no player in play)
//   0x400196           word: number of players to examine
//   0x401E74           the EEPROM work area (two decoded 10-byte records)
//   0x401E92           the 50-byte high-score block
//   0x860001           bit 3: the motion-object bank
//   0xA00000           play field, 64 x 64 words, row-major: bits 0-11 tile,
//                      12-13 palette bank, 15 horizontal flip
//   0xA02000           motion objects: two banks of 64, each four arrays of
//                      64 words (+0x000 height and y, +0x080 code and bank,
//                      +0x100 x and covered bit, +0x180 link)
//   0xA03000           alpha map, 30 rows of 64 words: bits 0-8 code, 10-12
//                      bank, 13 opaque
//   0xB00000 / 0xB00200 / 0xB00400  alpha (8 x 4), motion-object (8 x 16)
//                      and play-field (4 x 32) palettes
//   0xF60001           bits 0-1: the start switches, active low (no copy byte)
#pragma once
#include <cstdint>

namespace gled {

constexpr uint32_t kProgramRomBytes = 0x88000;
constexpr uint32_t kDefaultOptionWord = 0x010070;
constexpr uint32_t kPlayerStates = 0x400030;
constexpr uint32_t kPlayerStateStride = 226;
constexpr uint32_t kGameMode = 0x400190;
constexpr uint32_t kPlayersToExamine = 0x400196;
constexpr uint32_t kEepromWork = 0x401E74;
constexpr uint32_t kHighScores = 0x401E92;
constexpr int kHighScoreBytes = 50;
constexpr unsigned kMotionBankBit = 0x08;  // of byte 0x860001 (family_a::kPageLatch)
constexpr uint32_t kAlphaPalette = 0xB00000;
constexpr uint32_t kObjectPalette = 0xB00200;
constexpr uint32_t kFieldPalette = 0xB00400;
constexpr unsigned kStartSwitches = 0x03;

constexpr const char* kProgramRom = "fixedcpu.gld";
constexpr const char* kEepromMember = "EEROM.gld";
constexpr const char* kAlphaRom = "anrom.gld";
constexpr const char* kFieldRom = "pfrom.gld";
constexpr const char* kObjectRom = "mobrom.gld";

// The tile store: the three graphics members one after the other, as loaded.
constexpr uint32_t kAlphaRomBytes = 0x8000;
constexpr uint32_t kFieldRomBytes = 0x40000;
constexpr uint32_t kObjectRomBytes = 0x20000;
constexpr uint32_t kAlphaTilesAt = 0;
constexpr uint32_t kFieldTilesAt = 0x8000;
constexpr uint32_t kObjectTilesAt = 0x48000;
constexpr uint32_t kTileStoreBytes = kObjectTilesAt + kObjectRomBytes;
constexpr int kAlphaTiles = int(kAlphaRomBytes / 64);    // 512
constexpr int kFieldTiles = int(kFieldRomBytes / 64);    // 4096
constexpr int kObjectTiles = int(kObjectRomBytes / 64);  // 2048

constexpr int kChipType = 3;
constexpr int kPlayers = 2;

}  // namespace gled
