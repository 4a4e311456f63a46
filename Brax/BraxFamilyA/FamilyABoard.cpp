// The board members of board family A (family_a.h); what differs between its
// programs comes from the program's profile.
#include <cstring>

#include "BraxSettings.h"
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

namespace family_a {

int32_t lasttrun = -1;

namespace {
const Profile* chosen = nullptr;
}

const Profile& profile() { return chosen ? *chosen : kFamilyA; }
void UseProfile(const Profile* p) { chosen = p; }

void PowerOn() {
  lasttrun = -1;
  chosen = nullptr;
  machine::scanline = 0;
  machine::trun = Trunvel(Trunvel::Revision::Later);
  Trunvel::PowerOn();
  m65 = machine6502{};
}

}  // namespace family_a

namespace {

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

int readWord(uint32_t address) {
  generic68::clocks -= 4;
  return (*image(address) << 8) | *image(address + 1);
}

bool storedDirectly(uint32_t address) {
  return (address >= kWorkRam && address <= kWorkRamLast) || (address >= kVideoRam && address <= kDirectLast);
}

void decodeWrite(unsigned address, unsigned value, int size) {
  if (storedDirectly(address) || generic68::HW_special(address, value)) StoreWrite(address, value, size);
}

// HEXW's bank switch: an access whose low five bits are clear picks bank
// ((address AND 0xFF) - 128) >> 5; one in the lower half of a 256-byte page
// gives a negative number and copies its bank ((address >> 5) AND 3) every
// time, even before the first copy (when lasttrun is -1 too).
void simplifiedSwitch(unsigned address) {
  if (address & 0x1F) return;
  const int bank = (int(address & 0xFF) - 128) >> 5;
  if (bank < 0 || bank != lasttrun) TrunnyBank(bank);
}

// The blank's end opens the frame's raster events and the burst of level-2
// interrupts; the frame ends when the blank starts.
int rasterBurstFrame() {
  BGMessages();
  m65.Update();
  if (generic68::serviceDelayedInt()) return 0;
  if (generic68::in_vbl) {
    machine::vblank(false);
    generic68::clocks = kDisplayCycles;
    if (profile().blankEnded) profile().blankEnded();
    generic68::joycount = 8;
    generic68::raise_int(2);
    return 0;
  }
  machine::vblank(true);
  generic68::clocks = kBlankCycles;
  machine::op_vinterrupt();
  return 1;
}

}  // namespace

void family_a::TrunnyBank(int bank) {
  lasttrun = bank & 3;
  std::memcpy(image(kBankWindow), image(kBankImages + kBankBytes * uint32_t(lasttrun)), kBankBytes);
}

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

// Reached only from the read hooks of the chip's range.
void generic68::TRUNIT(unsigned address) {
  if (profile().bankSwitch == BankSwitch::Simplified)
    simplifiedSwitch(address);
  else
    machine::trun.Access(address);
}

void generic68::HIT_ROM(unsigned) {}

int generic68::clockdown() {
  return profile().timing == FrameTiming::RasterBurst ? rasterBurstFrame() : BlankEndFrame(true);
}

// ---- board set-up ----

bool machine::Init() {
  const bool loaded = LoadRomFiles();
  Reset();
  trun.AssignHW(profile().chipType, image(kBankImages), image(kBankWindow));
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
  const bool loaded = BraxLoadRom(profile().programRom, image(0), int(profile().programBytes));
  std::memmove(image(kBankImages), image(kBankWindow), kBankRange);
  return loaded;
}

// ---- EEPROM ----

void machine::InitEE() {
  if (!profile().initWritesOptions) return;
  eerom_writew(kOptionOffset, theSettings ? theSettings->GetDefaultOptions() : profile().defaultOptions);
  eerom_writew(kFactoryOffset, kFactoryWord);
}

void machine::LoadEE() {
  if (!kBoardEeprom.load(profile().eepromMember)) ResetEE();
}

// The factory reset: an erased chip, the program's option words and the ROM's
// byte for EEPROM byte 19.
void machine::ResetEE() {
  kBoardEeprom.erase();
  InitEE();
  const uint32_t at = profile().factoryOptionsAt;
  eerom_writew(kOptionOffset, at ? readWord(at) : profile().factoryOptions);
  eerom_writew(kFactoryOffset, kFactoryWord);
  eerom_writeb(19, *image(kFactoryByteAddress));
}

// The front end keeps the settings; nothing is written.
void machine::SaveEE() {}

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

void machine::switches(int value) {
  setbswitch(unsigned(value), profile().switchBits, kStatus);
  if (profile().switchCopy) *image(kStatusCopy) = *image(kStatus);
}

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

int machine::Hscroll() { return profile().scrollRegisters ? readWord(kHscroll) & 0x1FF : 0; }
int machine::Vscroll() { return readWord(kVscroll) & 0x1FF; }
void machine::Hscroll(int x) {
  if (profile().scrollRegisters) bus_writew(kHscroll, unsigned(x));
}
void machine::Vscroll(int y) {
  if (profile().scrollRegisters) bus_writew(kVscroll, unsigned(y));
}
int machine::PlfBank() { return 0; }
void machine::PlfBank(int) {}
int machine::Slip(int) { return 0; }
int machine::ScanLine() { return scanline; }
