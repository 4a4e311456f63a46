// WUDDLE's board: memory map, write decoding, the 384-line frame with its
// scan-line interrupt and motion-object snapshots, switches, ROM and EEPROM
// loading and the sound-reply path (the board contract of machine68.h).
//
//   0x000000-0x07FFFF  program ROM "fixedcpu.Wdl"
//   0x080000-0x59FFFF  decoded graphics (alpha, play field, motion objects)
//   0x5A0000-0x79FFFF  load area of the graphics ROM images
//   0xC00000-0xC107FF  video and palette RAM, stored directly
//   0xFF8000-0xFF9FFF  board registers (writes below; inputs, status and the
//                      sound reply are written by the board for the 68000)
//   0xFFA000-0xFFAFFF  EEPROM image "EEROM.Wdl", stored directly
//   0xFFB000-0xFFFFFF  work RAM, stored directly
// Every other write is dropped, including writes into the ROM and graphics.
#include <cstring>

#include "BoardStatus.h"
#include "BraxSettings.h"
#include "EepromWindow.h"
#include "Game.h"
#include "SimpleIO.h"
#include "glue.h"
#include "mac65_Wudd.h"
#include "machine68.h"
#include "wudd_board.h"

const Program68 machine::program = Program68::Wuddle;
int32_t machine::scanline;
machine mac;

namespace wudd {

int32_t irqacked;
int32_t mcount;
int32_t gMcount;
uint8_t memzone[kSnapshots][kObjectRamBytes];
int32_t mobpbs[kSnapshots];
int32_t mobbottom[kSnapshots];
uint8_t tstatreq;

void BoardPowerOn() {
  machine::scanline = 0;
  irqacked = 0;
  mcount = 0;
  gMcount = 0;
  std::memset(memzone, 0, sizeof memzone);
  std::memset(mobpbs, 0, sizeof mobpbs);
  std::memset(mobbottom, 0, sizeof mobbottom);
  tstatreq = 0;
}

}  // namespace wudd

namespace {

using namespace wudd;

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }
uint32_t word(uint32_t address) { return (uint32_t(image(address)[0]) << 8) | image(address)[1]; }

bool storedDirectly(uint32_t address) {
  return (address >= kVideoStart && address <= kVideoEnd) || (address >= kEeprom && address <= kDirectEnd);
}

// Video, palette, EEPROM and work RAM are stored; the registers decide for
// themselves through HW_special.
void decodeWrite(unsigned address, unsigned value, int size) {
  if (storedDirectly(address) || generic68::HW_special(address, value)) StoreWrite(address, value, size);
}

}  // namespace

// ---- the core's side of the contract ----

void generic68::HW_WCHECKb(unsigned address, unsigned value) { decodeWrite(address, value & 0xFF, 1); }
void generic68::HW_WCHECKw(unsigned address, unsigned value) { decodeWrite(address, value & 0xFFFF, 2); }
void generic68::HW_WCHECKl(unsigned address, unsigned value) { decodeWrite(address, value, 4); }

int generic68::HW_special(unsigned address, unsigned value) {
  switch (address) {
    case kSoundCommand: m65.write(int(value & 0xFF)); return 0;
    case kStoredRegister0:
    case kStoredRegister1:
    case kLineRegister:
    case kHorizontalScroll:
    case kVerticalScroll: return 1;
    case kBandRegister:
      CopySpriteData();  // closes the band shown so far with the link still held
      return 1;
    case kLineAcknowledge: irqacked = 1; return 0;
    case kSoundReset: m65.forcereset(); return 0;
    default: return 0;
  }
}

// 384 lines of 306 cycles. The scan-line interrupt (level 1) comes after the
// line named by 0xFF8340 (383 and above name line 0), once per acknowledge.
// The end of line 383 closes the last motion-object band and the frame.
int generic68::clockdown() {
  if (serviceDelayedInt()) return 0;
  clocks = kLineCycles;
  const uint32_t line = word(kLineRegister);
  const int32_t old = machine::scanline;
  machine::scanline = old + 1;
  if (old + 1 < kLines) {
    const int32_t compare = line < uint32_t(kLines - 1) ? int32_t(line) : 0;
    if (old == compare && irqacked == 1) {
      irqacked = 0;
      raise_int(kLineInterrupt);
    }
    return 0;
  }
  CopySpriteData();
  machine::scanline = 0;
  BGMessages();
  m65.Update();
  if (theGame) theGame->vsync();
  gMcount = mcount;
  mcount = 0;
  return 1;
}

void generic68::TRUNIT(unsigned) {}
void generic68::HIT_ROM(unsigned) {}

// Six slots; a seventh band of a frame reuses the first and the count the
// renderer receives wraps with it, so such a frame's earlier bands are lost.
void wudd::CopySpriteData() {
  generic68::clocks -= 4;
  const int slot = mcount < 0 ? 0 : mcount > kSnapshots - 1 ? kSnapshots - 1 : mcount;
  mobpbs[slot] = int32_t(word(kBandRegister));
  mobbottom[slot] = machine::scanline;
  std::memcpy(memzone[slot], image(kObjectRam), kObjectRamBytes);
  if (++mcount == kSnapshots) mcount = 0;
}

// ---- board set-up ----

bool machine::Init() {
  const bool loaded = LoadRomFiles();
  Reset();
  clocks = -15;
  m65.Init();
  return loaded;
}

void machine::DeInit() { m65.DeInit(); }

bool LoadRomFiles() { return BraxLoadRom(kProgramRom, image(0), int(kProgramRomBytes)); }

// ---- EEPROM: records 0 and 1 over the option bytes ----

const EepromWindow kBoardEeprom{kEeprom, kOptionBytes, kEepromRecords};

void machine::InitEE() {
  eerom_writew(kGameOptionOffset, theSettings ? theSettings->GetDefaultOptions() : 0);
  eerom_writew(kFactoryWordOffset, kFactoryWord);
}

void machine::LoadEE() {
  if (!kBoardEeprom.load(kEepromImage)) ResetEE();
}

void machine::SaveEE() { kBoardEeprom.save(kEepromImage); }

// ---- switches: all three active low in the status byte ----

const BoardStatus kBoardStatus{
    .selfTest = {kStatus, kSelfTestBit, StatusBit::Width::Byte, StatusBit::Sense::ActiveLow},
    .vblank = {kStatus, kBlankBit, StatusBit::Width::Byte, StatusBit::Sense::ActiveLow},
    .bufferFull = {kStatus, kWriteBufferBit, StatusBit::Width::Byte, StatusBit::Sense::ActiveLow}};

// The board has no vertical-blank interrupt: its frame is timed by scan lines.
void machine::op_vinterrupt() {}

// The reply byte, then its interrupt 1000 cycles later.
void machine::op_cominterrupt() {
  *image(kReply) = uint8_t(m65.read());
  DelayedInt(kReplyDelay, kReplyInterrupt);
}

// ---- scroll, read by the planes like a bus access ----

int machine::Hscroll() {
  clocks -= 4;
  return int(word(kHorizontalScroll) >> 6);
}

int machine::Vscroll() {
  clocks -= 4;
  return int((word(kVerticalScroll) >> 6) & 0x1FF);
}
