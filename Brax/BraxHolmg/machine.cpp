// HOLMG's board: memory map, write decoding, the bank-switching chip, frame
// timing, switches, ROM-set loading, EEPROM and the sound latch (the board
// contract of machine68.h).
//
//   0x000000-0x07FFFF  program ROM of the selected set; 0x030000-0x037FFF the
//                      four 8 KB banks (copied from 0x038000 at load)
//   0x038000-0x03FFFF  the chip's range (writes reach the chip only); the bank
//                      window is its first 8 KB
//   0x800000-0x802FFF  work RAM and the EEPROM image (0x802000), stored directly
//   0x803001 + 2p      player p's control byte; 0x803008 status; 0x80300F reply
//   0x80312E, 0x803170 sound-board reset line and sound command (writes)
//   0x900000 and up    video RAM, colour RAM and scroll, stored directly
// Every other write is dropped.
#include <cstring>

#include "BoardStatus.h"
#include "BraxSettings.h"
#include "EepromWindow.h"
#include "SimpleIO.h"
#include "glue.h"
#include "holmg_board.h"
#include "holmg_program.h"
#include "machine6502.h"
#include "machine68.h"

const Program68 machine::program = Program68::Holmg;
int32_t machine::scanline;
Trunvel machine::trun(Trunvel::Revision::Later);
machine mac;
machine6502 m65;
int32_t ROMS = 0;

namespace {

using namespace holmg;

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

const RomSet& currentSet() { return kRomSet[ROMS >= 0 && ROMS < kRomSets ? ROMS : 0]; }

void decodeWrite(unsigned address, unsigned value, int size) {
  if (address >= kVideoStart || (address >= kWorkRam && address <= kDirectEnd)) {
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

int generic68::HW_special(unsigned address, unsigned value) {
  if (address >= kChipStart && address <= kChipEnd) {
    TRUNIT(address);
  } else if (address == kSoundReset) {
    m65.reset(int(value & 1));
  } else if (address == kSoundCommand) {
    m65.write(int(value & 0xFF));
  }
  return 0;
}

// Display, then vertical blank (the common timing of the later boards); the
// frame ends when the blank starts.
int generic68::clockdown() {
  BGMessages();
  m65.Update();
  if (serviceDelayedInt()) return 0;
  if (in_vbl) {
    machine::vblank(false);
    clocks = kDisplayCycles;
    return 0;
  }
  machine::vblank(true);
  clocks = kBlankCycles;
  machine::op_vinterrupt();
  return 1;
}

void generic68::TRUNIT(unsigned address) { machine::trun.Access(address); }

void generic68::HIT_ROM(unsigned address) {
  if (address >= kChipStart && address <= kChipEnd) TRUNIT(address);
}

// ---- board set-up ----

bool machine::Init() {
  const bool loaded = LoadRomFiles();
  Reset();
  StartBankChip(trun, currentSet().chipType, kBankImages, kChipStart);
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
  const bool loaded = BraxLoadRom(currentSet().programRom, image(0), int(kProgramRomBytes));
  std::memcpy(image(kBankImages), image(kChipStart), kChipBytes);
  return loaded;
}

// ---- EEPROM ----

void machine::InitEE() {
  clocks -= 4;
  const uint8_t* defaults = image(kDefaultOptions);
  eerom_writew(kOptionOffset, (defaults[0] << 8) | defaults[1]);
  eerom_writew(kFactoryOffset, kFactoryWord);
}

void machine::LoadEE() {
  if (!kBoardEeprom.load(currentSet().eeprom)) ResetEE();
}

// The front end keeps the settings; nothing is written.
void machine::SaveEE() {}

// ---- switches (status word at 0x803008): self-test and vertical blank read
// 0 when on, the write buffer 1 when full ----

const BoardStatus kBoardStatus{
    .selfTest = {kStatus, kSelfTestBit, StatusBit::Width::Word, StatusBit::Sense::ActiveLow},
    .vblank = {kStatus, kVblankBit, StatusBit::Width::Word, StatusBit::Sense::ActiveLow},
    .bufferFull = {kStatus, kBufferFullBit, StatusBit::Width::Word, StatusBit::Sense::ActiveHigh}};

void machine::op_cominterrupt() { PostReplyLater(kReplyAddress, m65.read()); }
void Send68K(unsigned value) { PostReplyNow(kReplyAddress, value); }

// ---- planes ----

namespace {
int readWord(uint32_t address) {
  generic68::clocks -= 4;
  return (*image(address) << 8) | *image(address + 1);
}
}  // namespace

int machine::Hscroll() { return readWord(kHscroll) & 0x1FF; }
int machine::Vscroll() { return readWord(kVscroll) >> 7; }
int machine::PlfBank() {
  clocks -= 4;
  return *image(kBankRegister);
}
void machine::Hscroll(int x) { bus_writew(kHscroll, unsigned(x) & 0x1FF); }
void machine::Vscroll(int y) { bus_writew(kVscroll, unsigned(y) & 0x1FF); }
void machine::PlfBank(int bank) { bus_writeb(kBankRegister, unsigned(bank)); }
int machine::Slip(int n) { return readWord(kLinkHeads + 2 * uint32_t(n & 63)) & 0x3FF; }
int machine::ScanLine() { return 0; }
