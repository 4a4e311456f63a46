// A program of board family A for the family's tests: HEXW's core variant and
// values, a game object that only runs the 68000, a settings object whose
// default option word is 114, and no sample player.
#include "family_test_program.h"

#include "BraxSettings.h"
#include "EepromWindow.h"
#include "Game68.h"
#include "Sound65.h"
#include "family_a.h"
#include "glue.h"
#include "machine6502.h"
#include "machine68.h"

using namespace family_a;

namespace familytest {

int blankEnds = 0;

// HEXW's kind, in Profile's field order: the simplified bank switch and raster-burst frames whose
// hook counts into blankEnds. The low four status bits are switches, copied to kStatusCopy, and
// the scroll setters work. The factory option word is 99, taken from here because factoryOptionsAt
// is 0, and InitEE writes the option words.
const Profile kHexwKind = {"fixedcpu.hxw",
                           0xC0000,
                           "EEROM.hxw",
                           4,
                           BankSwitch::Simplified,
                           FrameTiming::RasterBurst,
                           [] { ++blankEnds; },
                           0x0F,
                           true,
                           true,
                           0,
                           99,
                           true,
                           114};

// GLEDDO's kind: chip row 3 and blank-end frames without a hook. Only two switch bits, with no
// copy, and no scroll setters. The factory reset reads its option word from ROM word 0x010070, and
// InitEE writes nothing.
const Profile kGleddoKind = {"fixedcpu.hxw",
                             0xC0000,
                             "EEROM.hxw",
                             3,
                             BankSwitch::Chip,
                             FrameTiming::BlankEnd,
                             nullptr,
                             0x03,
                             false,
                             false,
                             0x010070,
                             0,
                             false,
                             0};

namespace {

class TestGame : public CGame68 {};

class TestSettings : public GameProps {
public:
  TestSettings() : GameProps(1, nullptr, nullptr, nullptr) {}
  // InitEE writes 114 from here instead of the profile's defaultOptions while theSettings points
  // at this object.
  int GetDefaultOptions() override { return 114; }
};

TestGame game;
TestSettings settings;

}  // namespace

// family_a::PowerOn runs last and drops any profile UseProfile chose, so a test chooses its
// profile after this call.
void PowerOn() {
  game.ReleasePlanes();
  game.SetMissingBoard(nullptr);
  CGame::ResetToPowerOn();
  theGame = &game;
  theSettings = &settings;
  theSound = nullptr;
  generic68::powerOn(machine::program);
  family_a::PowerOn();
  blankEnds = 0;
}

}  // namespace familytest

const Program68 machine::program = Program68::Hexw;
const Profile kFamilyA = familytest::kHexwKind;
const EepromWindow kBoardEeprom{kEepromImage, 0x401E4C, kEepromRecords};

void CGame::ColorInit(int*, int*) {}

void UpdateControls(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  int32_t players = 0;
  uint32_t combined = 0;
  BraxControlPause(game, controls, players, combined);
}
