// GLEDDO's board: family A (family_a.h) with chip type 3 of the bank-switching
// chip reached through the read hooks, no horizontal scroll, two start
// switches, the shared blank-end frame timing and a factory EEPROM that takes
// its option word from the program ROM.
#include "EepromWindow.h"
#include "family_a.h"
#include "gled_board.h"
#include "machine68.h"

using namespace family_a;

const Program68 machine::program = Program68::Gleddo;
const Profile kFamilyA = {gled::kProgramRom, gled::kProgramRomBytes, gled::kEepromMember, gled::kChipType};
const EepromWindow kBoardEeprom{kEepromImage, gled::kEepromWork, kEepromRecords};

namespace {
uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

int readWord(uint32_t address) {
  generic68::clocks -= 4;
  return (image(address)[0] << 8) | image(address)[1];
}
}  // namespace

// The program's own default option word, read from its ROM.
uint16_t FamilyAFactoryOptions() { return uint16_t(readWord(gled::kDefaultOptionWord)); }

// The factory reset needs nothing beyond family A's steps.
void machine::InitEE() {}

// The horizontal scroll register is stored but the board never reads it.
int machine::Hscroll() { return 0; }
int machine::Vscroll() { return readWord(kVscroll) & 0x1FF; }
void machine::Hscroll(int) {}
void machine::Vscroll(int) {}

// Bits 0-1 of the status byte, active low; the other bits are status.
void machine::switches(int value) { setbswitch(unsigned(value) & gled::kStartSwitches, gled::kStartSwitches, kStatus); }

// The read hooks of the move instructions reach the chip for addresses of
// the bank window (the core makes the range test).
void generic68::TRUNIT(unsigned address) { machine::trun.Access(address); }

// Display, then the blank with its level-4 interrupt; the sample player
// ticks at every call.
int generic68::clockdown() { return BlankEndFrame(true); }
