// ZOFF's board: memory map, write decoding, frame timing, switches, ROM and
// EEPROM loading (the board contract of machine68.h; the map is zoff_board.h).
#include <cstring>

#include "BoardStatus.h"
#include "BraxSettings.h"
#include "EepromWindow.h"
#include "SimpleIO.h"
#include "glue.h"
#include "mac65_Zoff.h"
#include "machine68.h"
#include "zoff_board.h"

using namespace zoff;

const Program68 machine::program = Program68::Zoff;
int32_t machine::scanline;
Trunvel machine::trun(Trunvel::Revision::Later);  // the board carries none; the contract names it
machine mac;
mac65_Zoff m65;
const EepromWindow kBoardEeprom{kEepromImage, kEepromWork, kEepromRecords};

namespace {

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

bool storedDirectly(uint32_t address) {
  return (address >= kEepromImage && address <= kEepromLast) || address >= kRamStart;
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

int generic68::HW_special(unsigned address, unsigned value) {
  switch (address) {
    case kPlayer1Port:
      if (!(value & 1)) m65.ResetReply();
      break;
    case kSoundPort: m65.write(uint8_t(value)); break;
    default: break;  // ROM and the input ports: dropped
  }
  return 0;
}

// Display, then the blank with its level-4 interrupt; nothing ticks the
// sample player on this board.
int generic68::clockdown() { return BlankEndFrame(false); }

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
  selftest(false);
  vblank(false);
}

bool LoadRomFiles() { return BraxLoadRom(kProgramRom, image(0), int(kProgramRomBytes)); }

// ---- EEPROM ----

void machine::InitEE() {
  eerom_writew(kOptionOffset, theSettings ? theSettings->GetDefaultOptions() : kDefaultOptions);
  eerom_writew(kFactoryOffset, kFactoryWord);
}

void machine::LoadEE() {
  if (!kBoardEeprom.load(kEepromMember)) ResetEE();
}

void machine::SaveEE() { kBoardEeprom.save(kEepromMember); }

// ---- switches: self-test only (0 = on); no vertical-blank bit ----

const BoardStatus kBoardStatus{
    .selfTest = {kPlayer2Port, kSelfTestBit, StatusBit::Width::Byte, StatusBit::Sense::ActiveLow},
    .vblank = {},
    .bufferFull = {}};

// The reply path of the contract; the sample chip never posts a reply.
void machine::op_cominterrupt() { PostReplyLater(kSoundPort, m65.read()); }

void Send68K(unsigned value) { PostReplyNow(kSoundPort, value); }
