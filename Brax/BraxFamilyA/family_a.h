// Board family A: the 68000 board of HEXW and GLEDDO (68000 addresses of its
// 16 MB image, 68000 byte order).
//
//   0x000000          program ROM (size by program)
//   0x080000-0x087FFF the bank-switching chip's range; 0x80000 the bank window
//   0x088000-0x08FFFF four 8 KB bank images, copied from 0x80000-0x87FFF at load
//   0x400000-0x402000 work RAM (stored directly)
//   0x800000, 0x820000  horizontal and vertical scroll (stored)
//   0x860000          control latch: bit 7 sound-board reset; byte 0x860001
//                     chooses motion-object pages (by program)
//   0xA00000-0xF00FFF video RAM, colour RAM and the EEPROM image (stored directly)
//   0xF20001 + 4n, 0xF20003 + 4n  trackball x and y of input n
//   0xF40002 + 2n     analog input n
//   0xF60001          switches and status: switch bits (active low), bit 4
//                     vertical blank (0 = in blank), bit 6 self-test (0 = on),
//                     bit 7 sound write buffer full
//   0xFC0001          sound reply byte
//   0xFE0000          sound command (the latch machine6502)
// Writes anywhere else are dropped; writes never switch banks.
//
// Every board member lives here. What differs between the two boards is a
// Profile that the program unit defines (kFamilyA), together with its core
// variant (machine::program) and its EEPROM window (kBoardEeprom).
#pragma once
#include <cstdint>

#include "generic68.h"

class machine6502;

namespace family_a {

constexpr uint32_t kBankWindow = 0x080000;
constexpr uint32_t kBankRange = 0x8000;
constexpr uint32_t kBankLast = kBankWindow + kBankRange - 1;
constexpr uint32_t kBankImages = 0x088000;
constexpr uint32_t kBankBytes = 0x2000;
constexpr uint32_t kWorkRam = 0x400000;
constexpr uint32_t kWorkRamLast = 0x402000;
constexpr uint32_t kHscroll = 0x800000;
constexpr uint32_t kVscroll = 0x820000;
constexpr uint32_t kControlLatch = 0x860000;
constexpr uint32_t kPageLatch = 0x860001;
constexpr uint32_t kVideoRam = 0xA00000;
constexpr uint32_t kPlayfieldMap = 0xA00000;
constexpr uint32_t kMotionObjects = 0xA02000;
constexpr uint32_t kAlphaMap = 0xA03000;
constexpr uint32_t kColourRam = 0xB00000;
constexpr uint32_t kEepromImage = 0xF00000;
constexpr uint32_t kDirectLast = 0xF00FFF;
constexpr uint32_t kTrackball = 0xF20001;   // + 4n x, + 4n + 2 y
constexpr uint32_t kAnalog = 0xF40002;      // + 2n
constexpr uint32_t kStatus = 0xF60001;
constexpr uint32_t kStatusCopy = 0xF60003;
constexpr uint32_t kReply = 0xFC0001;
constexpr uint32_t kSoundCommand = 0xFE0000;

// Status bits of byte kStatus.
constexpr unsigned kVblankBit = 0x10;    // 0 = in vertical blank
constexpr unsigned kSelfTestBit = 0x40;  // 0 = self-test on
constexpr unsigned kBufferFullBit = 0x80;

constexpr int kEepromRecords = 2;
constexpr uint32_t kFactoryByteAddress = 0x01006E;  // ROM byte copied into EEPROM byte 19
constexpr int kOptionOffset = 12;   // option word in the decoded EEPROM bytes
constexpr int kFactoryOffset = 10;  // and the factory word beside it
constexpr uint16_t kFactoryWord = 0xE01F;

// How an access inside the chip's range switches banks.
enum class BankSwitch {
  Simplified,  // a 32-byte-aligned access copies bank (address >> 5) AND 3 (HEXW)
  Chip,        // the access goes to the bank-switching chip (GLEDDO)
};
// How a frame is timed.
enum class FrameTiming {
  RasterBurst,  // ends when the blank starts; the blank's end opens the raster
                // events and starts eight level-2 interrupts, then level 3 (HEXW)
  BlankEnd,     // BlankEndFrame: ends when the blank ends (GLEDDO)
};

// What a program gives the family's members.
struct Profile {
  const char* programRom;  // member of the program ROM
  uint32_t programBytes;
  const char* eepromMember;
  int chipType;             // row of the bank-switching chip
  BankSwitch bankSwitch;
  FrameTiming timing;
  void (*blankEnded)();     // RasterBurst: called when the blank ends (may be null)
  unsigned switchBits;      // bits of the status byte the switches own (active low)
  bool switchCopy;          // the status byte is copied to kStatusCopy
  bool scrollRegisters;     // false: Hscroll() reads 0 and the scroll setters do nothing
  uint32_t factoryOptionsAt;  // ROM word the factory reset writes as the option word; 0: factoryOptions
  uint16_t factoryOptions;
  bool initWritesOptions;   // InitEE writes the default option word and the factory word
  uint16_t defaultOptions;  // default option word when no settings object is linked
};

// The profile the members use: the program's kFamilyA unless a test chose another.
const Profile& profile();
// Tests: use `p` (nullptr: back to kFamilyA).
void UseProfile(const Profile* p);
// Power-on of the family's statics: the bank last copied, the profile, the
// scan line, the bank-switching chip and the sound latch.
void PowerOn();

// The bank last copied into the window by the simplified switch; -1 before the first.
extern int32_t lasttrun;
// Copies bank image b AND 3 into the window.
void TrunnyBank(int bank);

}  // namespace family_a

// Defined by each program.
extern const family_a::Profile kFamilyA;

// The sound latch of the family.
extern machine6502 m65;
