// GLEDDO's board: family A (family_a.h) with its own profile: chip type 3 of
// the bank-switching chip reached through the read hooks, the shared
// blank-end frame timing, two start switches without a copy byte, no
// horizontal scroll, and a factory EEPROM that takes its option word from the
// program ROM.
#include "EepromWindow.h"
#include "family_a.h"
#include "gled_board.h"
#include "machine68.h"

using namespace family_a;

const Program68 machine::program = Program68::Gleddo;
const Profile kFamilyA = {
    .programRom = gled::kProgramRom,
    .programBytes = gled::kProgramRomBytes,
    .eepromMember = gled::kEepromMember,
    .chipType = gled::kChipType,
    .bankSwitch = BankSwitch::Chip,
    .timing = FrameTiming::BlankEnd,
    .blankEnded = nullptr,
    .switchBits = gled::kStartSwitches,
    .switchCopy = false,
    .scrollRegisters = false,
    .factoryOptionsAt = gled::kDefaultOptionWord,
    .factoryOptions = 0,
    .initWritesOptions = false,
    .defaultOptions = 0,
};
const EepromWindow kBoardEeprom{kEepromImage, gled::kEepromWork, kEepromRecords};
