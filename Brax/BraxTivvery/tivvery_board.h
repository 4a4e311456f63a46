// Addresses and timing of TIVVERY's board (68000 addresses of its 8 MB image).
#pragma once
#include <cstdint>

namespace tivvery {

// Memory map.
constexpr uint32_t kBankRom = 0x040000;       // four 8 KB banks of the banked ROM
constexpr uint32_t kBankWindow = 0x140000;    // the current bank, copied by the chip
constexpr uint32_t kRamStart = 0x200000;      // RAM and video memory, stored directly
constexpr uint32_t kRamEnd = 0x3FFFFF;
constexpr uint32_t kBitmap = 0x200004;        // play-field bitmap, 512 bytes a row
constexpr uint32_t kPlayfieldPalette = 0x3C0000;
constexpr uint32_t kObjectPalette = 0x3C0400;
constexpr uint32_t kReplyAddress = 0x270001;  // the sound reply (never written on this board)
constexpr uint32_t kInPlay = 0x3E1949;        // non-zero while a game is in play
constexpr uint32_t kPlayerSlots = 0x3E1968;   // + 126 x slot: bit 15 in play, bits 0-1 player
constexpr uint32_t kPlayerSlotStride = 126;
constexpr uint32_t kDecodedEeprom = 0x3E34CC; // the 30 decoded EEPROM data bytes
constexpr int kDecodedBytes = 30;
constexpr uint32_t kHighScores = 0x3E3554;    // high-score block
constexpr int kHighScoreBytes = 150;
constexpr uint32_t kSpriteLinks = 0x3F4F80;
constexpr uint32_t kSoundCommand = 0x460000;
constexpr uint32_t kIgnoredWrite = 0x480002;
constexpr uint32_t kEepromStart = 0x500000;
constexpr uint32_t kEepromEnd = 0x500FFF;
constexpr uint32_t kEepromBytes = 0x1000;
constexpr int kEepromRecords = 3;
constexpr uint32_t kPlayer2Port = 0x640000;   // bit 3: vertical blank; write bit 0 = 0: sound decoder reset
constexpr uint32_t kSoundReset = 0x640000;
constexpr uint32_t kPlayer3Port = 0x640001;
constexpr uint32_t kPlayer1Port = 0x640002;   // bit 3: self-test switch (0 = on)
constexpr uint32_t kStartPort = 0x640003;     // bit 0: Start of any player (0 = pressed)
constexpr uint32_t kCounters = 0x6C0000;

// Each player's button port and position counters (X, Y).
constexpr uint32_t kButtonPort[3] = {kPlayer1Port, kPlayer2Port, kPlayer3Port};
constexpr uint32_t kCounterX[3] = {0x6C0007, 0x6C0003, 0x6C0002};
constexpr uint32_t kCounterY[3] = {0x6C0005, 0x6C0001, 0x6C0000};

// Frame timing.
constexpr int32_t kLineCycles = 497;
constexpr int32_t kLines = 240;

// Archive members.
constexpr const char* kProgramRom = "fixedcpu.Tiv";
constexpr uint32_t kProgramRomBytes = 0x100000;
constexpr const char* kObjectRom = "mobrom.Tiv";
constexpr uint32_t kObjectRomBytes = 0x20000;
constexpr const char* kEepromImage = "EEROM.Tiv";

// Option words at nibble offsets of the decoded EEPROM bytes.
constexpr int kOptionNibble = 57;   // bits 0-1 difficulty, 2-3 lives choice
constexpr int kFactoryNibble = 53;
constexpr uint16_t kFactoryWord = 0xE01F;

}  // namespace tivvery
