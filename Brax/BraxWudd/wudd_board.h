// Addresses, timing and state of WUDDLE's board (68000 addresses of its 16 MB
// image, in 68000 byte order).
#pragma once
#include <cstdint>

namespace wudd {

// ---- memory map ----
constexpr uint32_t kProgramRomBytes = 0x80000;   // 0x000000-0x07FFFF, member "fixedcpu.Wdl"
constexpr uint32_t kAlphaTiles = 0x080000;       // 2048 decoded 8 x 8 tiles (turned)
constexpr uint32_t kPlayfieldTiles = 0x0A0000;   // 16384 decoded 8 x 8 tiles (turned)
constexpr uint32_t kObjectTiles = 0x1A0000;      // 16384 decoded 16 x 16 tiles
constexpr uint32_t kLoadArea = 0x5A0000;         // where the graphics ROM images are read
constexpr uint32_t kVideoStart = 0xC00000;       // video and palette RAM, stored directly
constexpr uint32_t kVideoEnd = 0xC107FF;
constexpr uint32_t kPlayfieldMap = 0xC00000;     // 128 columns x 64 rows of 32-bit cells
constexpr uint32_t kAlphaMap = 0xC08000;         // 64 columns x 48 rows of 16-bit cells
constexpr uint32_t kObjectRam = 0xC09800;        // 256 entries of 8 bytes
constexpr uint32_t kPlayfieldPalette = 0xC10000; // 16 banks x 16 colour words
constexpr uint32_t kObjectPalette = 0xC10200;    // 16 banks x 16
constexpr uint32_t kAlphaPalette = 0xC10400;     // 16 banks x 4
constexpr uint32_t kEeprom = 0xFFA000;           // EEPROM image, member "EEROM.Wdl"; with
constexpr uint32_t kEepromBytes = 0x1000;        // the work RAM after it, stored directly
constexpr uint32_t kDirectEnd = 0xFFFFFF;

// ---- board registers (writes) ----
constexpr uint32_t kSoundCommand = 0xFF8100;
constexpr uint32_t kStoredRegister0 = 0xFF8300;
constexpr uint32_t kStoredRegister1 = 0xFF8301;
constexpr uint32_t kLineRegister = 0xFF8340;     // line of the scan-line interrupt
constexpr uint32_t kBandRegister = 0xFF8380;     // start link of a motion-object band
constexpr uint32_t kLineAcknowledge = 0xFF83C0;
constexpr uint32_t kSoundReset = 0xFF8400;
constexpr uint32_t kHorizontalScroll = 0xFF8600; // bits 6-15
constexpr uint32_t kVerticalScroll = 0xFF8700;   // bits 6-14

// ---- registers the board writes for the 68000 ----
constexpr uint32_t kInputs = 0xFF8800;  // word, active low: bits 0-3 player 2's paddles,
                                        // 4-7 player 1's, 8 and 9 the players' throws
constexpr uint32_t kStatus = 0xFF9000;  // byte, active low: bit 4 self-test, bit 5 sound
                                        // write buffer full, bit 6 vertical blank
constexpr uint32_t kReply = 0xFF9801;   // sound reply byte
constexpr uint8_t kSelfTestBit = 0x10, kWriteBufferBit = 0x20, kBlankBit = 0x40;

// ---- work RAM the driver reads or writes ----
constexpr uint32_t kOptionBytes = 0xFFFF22;  // two decoded EEPROM records of 10 bytes
constexpr int kEepromRecords = 2;
constexpr int kOptionByteCount = 20;
constexpr int kFactoryWordOffset = 10;       // option words at byte offsets
constexpr int kGameOptionOffset = 12;
constexpr uint16_t kFactoryWord = 0xE01F;
constexpr uint16_t kDefaultOptions = 2107;   // option word 12: difficulty choice 4, three lives
constexpr uint32_t kHighScores = 0xFFFF40;
constexpr int kHighScoreBytes = 50;
constexpr uint32_t kGameMode = 0xFFD046;     // word; 13: no player in play
constexpr uint16_t kAttractMode = 13;
constexpr uint32_t kPlayerState = 0xFFDC72;  // byte per player: 0 or 14 not in play
constexpr uint32_t kPlayerFlags = 0xFFDC3C;  // word per player: bit 6 set not in play

// ---- archive members ----
constexpr const char* kProgramRom = "fixedcpu.Wdl";
constexpr const char* kAlphaRom = "alpha.Wdl";
constexpr uint32_t kAlphaRomBytes = 16384;
constexpr const char* kPlayfieldRom = "pfrom.Wdl";
constexpr uint32_t kPlayfieldRomBytes = 0x80000;
constexpr const char* kObjectRom = "mobrom.Wdl";
constexpr uint32_t kObjectRomBytes = 0x200000;
constexpr const char* kEepromImage = "EEROM.Wdl";

// ---- tiles ----
constexpr int kAlphaTileCount = 2048;
constexpr int kPlayfieldTileCount = 16384;
constexpr int kObjectTileCount = 16384;
constexpr int kSmallTileBytes = 64;
constexpr int kObjectTileBytes = 256;

// ---- frame timing ----
constexpr int32_t kLines = 384;
constexpr int32_t kLineCycles = 306;
constexpr int32_t kReplyDelay = 1000;  // cycles from a sound command to its reply interrupt
constexpr int kLineInterrupt = 1;
constexpr int kReplyInterrupt = 2;

// ---- motion-object snapshots ----
constexpr int kSnapshots = 6;
constexpr int kObjectRamBytes = 2048;

// Board state besides the core's (all reset by BoardPowerOn).
extern int32_t irqacked;  // 1 when the 68000 has acknowledged the scan-line interrupt
extern int32_t mcount;    // snapshots taken in the frame running
extern int32_t gMcount;   // snapshots of the last completed frame, for the renderer
extern uint8_t memzone[kSnapshots][kObjectRamBytes];  // motion-object RAM of each band
extern int32_t mobpbs[kSnapshots];     // each band's start link (register 0xFF8380)
extern int32_t mobbottom[kSnapshots];  // the line at which each band ends
extern uint8_t tstatreq;               // status-request byte of sound command 8

// Takes one motion-object snapshot: the band shown so far ends at this line.
void CopySpriteData();
// Power-on of the board state (scan line, interrupt acknowledge, snapshots).
void BoardPowerOn();

}  // namespace wudd
