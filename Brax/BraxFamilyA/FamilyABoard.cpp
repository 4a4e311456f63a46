// The board members that HEXW's and GLEDDO's boards share (family_a.h).
#include <cstring>

#include "EepromWindow.h"
#include "SimpleIO.h"
#include "family_a.h"
#include "glue.h"
#include "machine6502.h"
#include "machine68.h"

using namespace family_a;

int32_t machine::scanline;
Trunvel machine::trun(Trunvel::Revision::Later);
machine mac;
machine6502 m65;

namespace {

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

bool storedDirectly(uint32_t address) {
  return (address >= kWorkRam && address <= kWorkRamLast) || (address >= kVideoRam && address <= kDirectLast);
}

// What the board does not store directly goes to HW_special.
void decodeWrite(unsigned address, unsigned value, int size) {
  if (storedDirectly(address) || generic68::HW_special(address, value)) StoreWrite(address, value, size);
}

}  // namespace

// ---- the core's side of the contract ----

void generic68::HW_WCHECKb(unsigned address, unsigned value) { decodeWrite(address, value & 0xFF, 1); }
void generic68::HW_WCHECKw(unsigned address, unsigned value) { decodeWrite(address, value & 0xFFFF, 2); }
void generic68::HW_WCHECKl(unsigned address, unsigned value) { decodeWrite(address, value, 4); }

// 1: store the value as well. ROM, the bank window and the bank images never
// change, so a write into the chip's range switches no bank.
int generic68::HW_special(unsigned address, unsigned value) {
  switch (address) {
    case kHscroll:
    case kVscroll: return 1;
    case kControlLatch:
      m65.reset(int(value & 0x80));
      return 1;
    case kSoundCommand: m65.write(int(value & 0xFF)); return 0;
    default: return 0;  // ROM, the input registers, the reply byte
  }
}

void generic68::HIT_ROM(unsigned) {}

// ---- board set-up ----

bool machine::Init() {
  const bool loaded = LoadRomFiles();
  Reset();
  trun.AssignHW(kFamilyA.chipType, image(kBankImages), image(kBankWindow));
  trun.AttachClock(&clocks);
  trun.SetBank(3);
  trun.SetBank(0);
  clocks = -15;
  m65.Init();
  return loaded;
}

void machine::DeInit() { m65.DeInit(); }

void machine::Reset() {
  generic68::Reset();
  selftest(false);
  vblank(false);
  writebufferfull(false);
}

bool LoadRomFiles() {
  const bool loaded = BraxLoadRom(kFamilyA.programRom, image(0), int(kFamilyA.programBytes));
  std::memmove(image(kBankImages), image(kBankWindow), kBankRange);
  return loaded;
}

// ---- EEPROM ----

void machine::LoadEE() {
  if (!kBoardEeprom.load(kFamilyA.eepromMember)) ResetEE();
}

// The factory reset: an erased chip with the program's option words and the
// ROM's byte for EEPROM byte 19.
void machine::ResetEE() {
  kBoardEeprom.erase();
  InitEE();
  eerom_writew(kOptionOffset, FamilyAFactoryOptions());
  eerom_writew(kFactoryOffset, kFactoryWord);
  eerom_writeb(19, *image(kFactoryByteAddress));
}

void machine::SaveEE() { fsave(kFamilyA.eepromMember, image(kEepromImage), int(EepromWindow::kImageBytes)); }

// ---- inputs and status ----

int machine::selftest() { return (*image(kStatus) & kSelfTestBit) == 0; }
void machine::selftest(bool on) { setbswitch(on ? 0 : kSelfTestBit, kSelfTestBit, kStatus); }

int machine::vblank() { return int(in_vbl); }
void machine::vblank(bool on) {
  setbswitch(on ? 0 : kVblankBit, kVblankBit, kStatus);
  in_vbl = on;
  if (!on) pending[4] = 0;
}

int machine::writebufferfull() { return (*image(kStatus) & kBufferFullBit) != 0; }
void machine::writebufferfull(bool full) { setbswitch(full ? kBufferFullBit : 0, kBufferFullBit, kStatus); }

void machine::trakball(int x, int y, int n) {
  *image(kTrackball + 4 * uint32_t(n & 3)) = uint8_t(x);
  *image(kTrackball + 4 * uint32_t(n & 3) + 2) = uint8_t(y);
}

void machine::analog(int n, int value) { setwswitch(unsigned(value), 0xFFFF, kAnalog + 2 * uint32_t(n & 7)); }

// ---- interrupts and the sound reply ----

void machine::op_vinterrupt() { raise_int(4); }

void machine::op_cominterrupt() { PostReplyLater(kReply, m65.read()); }

void Send68K(unsigned value) { PostReplyNow(kReply, value); }

void Suck68K() { machine::writebufferfull(false); }
void BGMessages() {}

// ---- planes ----

int machine::PlfBank() { return 0; }
void machine::PlfBank(int) {}
int machine::Slip(int) { return 0; }
int machine::ScanLine() { return scanline; }
