// GRAS's board: memory map, write decoding, frame timing, switches, ROM and
// EEPROM loading and the sound latch (the board contract of machine68.h).
//
//   0x000000-0x07FFFF  program ROM "fixedcpu.grs"
//   0x0E0000-0x0E1000  EEPROM image, stored directly (4097 bytes)
//   0x260000-0x260031  control bytes, status, Start and cheat bits, sound reply
//   0x360020, 0x360030 sound-board reset and sound command (writes)
//   0x3E0000 and up    colour RAM, video RAM and work RAM, stored directly;
//                      0x3F8000-0x3FFFFF mirrors 0x3F0000-0x3F7FFF
// Every other write is dropped, including writes into the ROM.
#include <cstring>

#include "BraxSettings.h"
#include "EepromWindow.h"
#include "SimpleIO.h"
#include "glue.h"
#include "gras_board.h"
#include "gras_program.h"
#include "machine68.h"

const Program68 machine::program = Program68::Gras;
int32_t machine::scanline;
Trunvel machine::trun;
machine mac;
machine6502 m65;

namespace {

using namespace gras;

uint8_t* image(uint32_t address) { return generic68::prog_space + generic68::translate(address); }

void decodeWrite(unsigned address, unsigned value, int size) {
  if (address >= kDirectStart || (address >= kEepromStart && address <= kEepromDirectEnd)) {
    StoreWrite(address, value, size);
    return;
  }
  generic68::HW_special(address, value);
}

}  // namespace

const EepromWindow kBoardEeprom{kEepromStart, kDecodedEeprom, kDecodedRecords};

// ---- the core's side of the contract ----

void generic68::HW_WCHECKb(unsigned address, unsigned value) { decodeWrite(address, value & 0xFF, 1); }
void generic68::HW_WCHECKw(unsigned address, unsigned value) { decodeWrite(address, value & 0xFFFF, 2); }
void generic68::HW_WCHECKl(unsigned address, unsigned value) { decodeWrite(address, value, 4); }

// Any write to the reset address resets the sound board, whatever the value.
int generic68::HW_special(unsigned address, unsigned value) {
  if (address == kSoundReset) m65.forcereset();
  else if (address == kSoundCommand) m65.write(int(value & 0xFF));
  return 0;
}

// Display, then vertical blank; the frame ends when the blank ends. The sound
// layer ticks at every call (the mine counters count these ticks).
int generic68::clockdown() { return BlankEndFrame(true); }

void generic68::TRUNIT(unsigned) {}
void generic68::HIT_ROM(unsigned) {}

// ---- board set-up ----

bool machine::Init() {
  const bool loaded = LoadRomFiles();
  Reset();
  clocks = -15;
  m65.Init();
  return loaded;
}

void machine::DeInit() { m65.DeInit(); }

void machine::Reset() {
  generic68::Reset();
  *image(kPlayer1Port) = 0xFF;
  *image(kStatus) = 0x0B;
  selftest(false);
  vblank(false);
  writebufferfull(false);
}

bool LoadRomFiles() { return BraxLoadRom(kProgramRom, image(0), int(kProgramRomBytes)); }

// ---- EEPROM ----

void machine::InitEE() {
  eerom_writew(kOptionOffset, theSettings ? theSettings->GetDefaultOptions() : kDefaultOptions);
  eerom_writew(kFactoryOffset, kFactoryWord);
}

void machine::LoadEE() {
  if (!kBoardEeprom.load(kEepromImage)) ResetEE();
}

// The factory image of a board without a saved one.
void machine::ResetEE() {
  kBoardEeprom.erase();
  InitEE();
  eerom_writew(kOptionOffset, kMissingEepromOptions);
  eerom_writew(kFactoryOffset, kFactoryWord);
}

void machine::SaveEE() {}

// ---- switches (status byte 0x260011, all active low) ----

int machine::selftest() { return (*image(kStatus) & kSelfTestBit) == 0; }
void machine::selftest(bool on) { setbswitch(on ? 0 : kSelfTestBit, kSelfTestBit, kStatus); }

int machine::vblank() { return int(in_vbl); }
void machine::vblank(bool on) {
  setbswitch(on ? 0 : kVblankBit, kVblankBit, kStatus);
  in_vbl = on;
  if (!on) pending[4] = 0;
}

int machine::writebufferfull() { return (*image(kStatus) & kBufferFullBit) == 0; }
void machine::writebufferfull(bool full) { setbswitch(full ? 0 : kBufferFullBit, kBufferFullBit, kStatus); }

void machine::switches(int) {}
void machine::trakball(int, int, int) {}
void machine::analog(int, int) {}

void machine::op_vinterrupt() { raise_int(4); }

void machine::op_cominterrupt() { PostReplyLater(kReplyAddress, m65.read()); }
void Send68K(unsigned value) { PostReplyNow(kReplyAddress, value); }

void Suck68K() { machine::writebufferfull(false); }
void BGMessages() {}

// ---- planes ----

namespace {
int readWord(uint32_t address) {
  generic68::clocks -= 4;
  const uint8_t* at = image(address);
  return (at[0] << 8) | at[1];
}
}  // namespace

int machine::Hscroll() { return readWord(kHscroll) & 0x1FF; }
int machine::Vscroll() { return readWord(kVscroll) & 0x1FF; }
int machine::PlfBank() {
  clocks -= 4;
  return *image(kBankRegister);
}
void machine::Hscroll(int x) { bus_writew(kHscroll, unsigned(x) & 0x1FF); }
void machine::Vscroll(int y) { bus_writew(kVscroll, unsigned(y) & 0x1FF); }
void machine::PlfBank(int bank) { bus_writeb(kBankRegister, unsigned(bank)); }
int machine::Slip(int n) { return readWord(kLinkHeads + 16 * uint32_t(n & 7)) & 0x3FF; }
int machine::ScanLine() { return 0; }
