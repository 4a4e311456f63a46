// HEXW's board: family A (family_a.h) with its own frame timing (the
// raster-interrupt burst), its simplified bank switch, its scroll readers,
// the four-bit switch nibble and its factory EEPROM.
#include <cstring>

#include "BraxSettings.h"
#include "EepromWindow.h"
#include "HexwEvents.h"
#include "family_a.h"
#include "hexw_board.h"
#include "machine6502.h"
#include "machine68.h"

using namespace family_a;

const Program68 machine::program = Program68::Hexw;
const Profile kFamilyA = {hexw::kProgramRom, hexw::kProgramRomBytes, hexw::kEepromMember, hexw::kChipType};
const EepromWindow kBoardEeprom{kEepromImage, hexw::kEepromWork, kEepromRecords};

// The bank last copied into the window; -1 before the first.
int32_t lasttrun = -1;

namespace {
uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

int scrollRegister(uint32_t address) {
  generic68::clocks -= 4;
  return ((image(address)[0] << 8) | image(address)[1]) & 0x1FF;
}
}  // namespace

uint16_t FamilyAFactoryOptions() { return hexw::kFactoryOptions; }

void machine::InitEE() {
  eerom_writew(kOptionOffset, theSettings ? theSettings->GetDefaultOptions() : hexw::kDefaultOptions);
  eerom_writew(kFactoryOffset, kFactoryWord);
}

int machine::Hscroll() { return scrollRegister(kHscroll); }
int machine::Vscroll() { return scrollRegister(kVscroll); }
void machine::Hscroll(int x) { bus_writew(kHscroll, unsigned(x)); }
void machine::Vscroll(int y) { bus_writew(kVscroll, unsigned(y)); }

// The low nibble of the status byte, active low, and its copy.
void machine::switches(int value) {
  setbswitch(unsigned(value), 0x0F, kStatus);
  *image(kStatusCopy) = *image(kStatus);
}

void TrunnyBank(int bank) {
  lasttrun = bank & 3;
  std::memcpy(image(kBankWindow), image(kBankImages + kBankBytes * uint32_t(lasttrun)), kBankBytes);
}

// Reached only from the move hooks inside 0x80000-0x87FFF. An access whose
// low five bits are clear picks bank (address >> 5) AND 3; one in the lower
// half of a 256-byte page gives a negative number that never matches
// lasttrun, so it copies its bank every time.
void generic68::TRUNIT(unsigned address) {
  if (address & 0x1F) return;
  const int bank = (int(address & 0xFF) - 128) >> 5;
  if (bank != lasttrun) TrunnyBank(bank);
}

// The frame ends when the vertical blank starts. The blank's end opens the
// raster events of the frame and starts the burst of eight level-2
// interrupts (then one of level 3) of the game's raster handler.
int generic68::clockdown() {
  BGMessages();
  m65.Update();
  if (serviceDelayedInt()) return 0;
  if (in_vbl) {
    machine::vblank(false);
    clocks = kDisplayCycles;
    REPORTONVBL();
    joycount = 8;
    raise_int(2);
    return 0;
  }
  machine::vblank(true);
  clocks = kBlankCycles;
  machine::op_vinterrupt();
  return 1;
}
