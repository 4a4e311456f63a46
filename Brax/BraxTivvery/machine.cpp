// TIVVERY's board: memory map, write decoding, frame timing, switches, ROM and
// EEPROM loading and the sound-reply path (the board contract of machine68.h).
//
//   0x000000-0x0FFFFF  program ROM "fixedcpu.Tiv"; 0x040000-0x047FFF the four
//                      8 KB banks of the banked ROM
//   0x140000-0x141FFF  bank window (the chip copies the current bank here)
//   0x200000-0x3FFFFF  RAM and video memory, stored directly
//   0x460000           sound command register (the sample-chip decoder m65)
//   0x480002           writes ignored
//   0x500000-0x500FFF  EEPROM image, stored directly
//   0x640000-0x640003  button ports, vertical blank, self-test and Start
//                      (reads); a write of bit 0 = 0 to 0x640000 resets the
//                      sound decoder
//   0x6C0000-0x6C0007  position counters
// Every other write is dropped, including writes into the ROM.
#include <cstring>

#include "BoardStatus.h"
#include "BraxSettings.h"
#include "EepromWindow.h"
#include "SimpleIO.h"
#include "glue.h"
#include "machine68.h"
#include "mac65_Tivvery.h"
#include "tivvery_board.h"

const Program68 machine::program = Program68::Tivvery;
int32_t machine::scanline;
Trunvel machine::trun(Trunvel::Revision::First);
machine mac;

namespace {

using namespace tivvery;

bool inDirectRange(uint32_t address) {
  return (address >= kRamStart && address <= kRamEnd) || (address >= kEepromStart && address <= kEepromEnd);
}

// What the board does not store directly goes to HW_special, which stores nothing.
void decodeWrite(unsigned address, unsigned value, int size) {
  if (inDirectRange(address)) StoreWrite(address, value, size);
  else generic68::HW_special(address, value);
}

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

}  // namespace

// ---- the core's side of the contract ----

void generic68::HW_WCHECKb(unsigned address, unsigned value) { decodeWrite(address, value & 0xFF, 1); }
void generic68::HW_WCHECKw(unsigned address, unsigned value) { decodeWrite(address, value & 0xFFFF, 2); }
void generic68::HW_WCHECKl(unsigned address, unsigned value) { decodeWrite(address, value, 4); }

int generic68::HW_special(unsigned address, unsigned value) {
  switch (address) {
    case kSoundCommand: m65.write(uint8_t(value)); break;
    case kSoundReset:
      if (!(value & 1)) m65.ResetReply();
      break;
    default: break;  // 0x480002 and everything else: dropped
  }
  return 0;
}

// 240 lines of 497 cycles, then a blank of 17,900 cycles that starts the
// next frame; level-4 interrupts at lines 64, 128 and 192 and at the blank.
// The blank's end starts line 0, so a frame holds all 240 lines.
int generic68::clockdown() {
  clocks = kLineCycles;
  if (machine::in_vbl) {
    machine::vblank(false);
    machine::scanline = 0;
    return 0;
  }
  if (++machine::scanline >= kLines) {
    machine::scanline = 0;
    BGMessages();
    machine::vblank(true);
    clocks = kBlankCycles;
    machine::op_vinterrupt();
    return 1;
  }
  if (machine::scanline % 64 == 0) raise_int(4);
  return 0;
}

void generic68::TRUNIT(unsigned address) { machine::trun.Access(address); }
void generic68::HIT_ROM(unsigned) {}

// ---- board set-up ----

bool machine::Init() {
  const bool loaded = LoadRomFiles();
  Reset();
  StartBankChip(trun, 5, kBankRom, kBankWindow);
  clocks = -15;
  game.soundCommand = [](unsigned command) { m65.R_COM(command); };
  m65.Init();
  return loaded;
}

void machine::DeInit() { m65.DeInit(); }

bool LoadRomFiles() { return BraxLoadRom(kProgramRom, image(0), int(kProgramRomBytes)); }

// ---- EEPROM ----

const EepromWindow kBoardEeprom{kEepromStart, kDecodedEeprom, kEepromRecords};

void machine::InitEE() {
  offset_wrw(kOptionNibble, theSettings ? theSettings->GetDefaultOptions() : 0);
  offset_wrw(kFactoryNibble, kFactoryWord);
}

void machine::LoadEE() {
  if (!kBoardEeprom.load(kEepromImage)) ResetEE();
}

void machine::SaveEE() { kBoardEeprom.save(kEepromImage); }

// ---- switches: self-test (0 = on) and vertical blank (1 = in blank) ----

const BoardStatus kBoardStatus{
    .selfTest = {kPlayer1Port, 0x08, StatusBit::Width::Byte, StatusBit::Sense::ActiveLow},
    .vblank = {kPlayer2Port, 0x08, StatusBit::Width::Byte, StatusBit::Sense::ActiveHigh},
    .bufferFull = {}};

// The reply path of the contract; nothing on this board calls it.
void machine::op_cominterrupt() { PostReplyLater(kReplyAddress, m65.read()); }

void Send68K(unsigned value) { PostReplyNow(kReplyAddress, value); }

// ---- planes: linked sprite lists ----

int machine::Slip(int n) {
  const uint32_t at = translate(kSpriteLinks + 2 * uint32_t(n & 0xFFFF));
  return (prog_space[at] << 8) | prog_space[at + 1];
}
