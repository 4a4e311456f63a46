// HEXW's board: family A (family_a.h) with the simplified bank switch, the
// raster-interrupt burst whose blank end opens the frame's raster events,
// the four-bit switch nibble with its copy and the factory option word 99.
#include "EepromWindow.h"
#include "HexwEvents.h"
#include "family_a.h"
#include "hexw_board.h"
#include "machine68.h"

using namespace family_a;

const Program68 machine::program = Program68::Hexw;
const Profile kFamilyA = {hexw::kProgramRom,
                          hexw::kProgramRomBytes,
                          hexw::kEepromMember,
                          hexw::kChipType,
                          BankSwitch::Simplified,
                          FrameTiming::RasterBurst,
                          REPORTONVBL,
                          0x0F,
                          true,
                          true,
                          0,
                          hexw::kFactoryOptions,
                          true,
                          hexw::kDefaultOptions};
const EepromWindow kBoardEeprom{kEepromImage, hexw::kEepromWork, kEepromRecords};

// Each poll of the raster status byte records the scroll for the next line.
void HexwRasterPoll() { REPORTLINT(machine::Hscroll(), machine::Vscroll() + 1); }
