#include "SetupWudd.h"

#include <cstring>

#include "ControlMaps.h"
#include "debug.h"
#include "mac65_Wudd.h"
#include "pads.h"
#include "machine68.h"
#include "wudd_board.h"

using namespace wudd;

const int InputSettings::livesMap[4] = {2, 3, 4, 5};

namespace {

constexpr uint32_t kPlayerInPlayMask = 0x40;  // a player's flag word: bit 6 set = out
constexpr uint8_t kNotInPlay[] = {0, 14};     // a player's state byte when out

// The pad's paddle buttons (from the tank map) and the switch bits they set.
struct Paddle {
  uint32_t pad, bit;
};
constexpr Paddle kPaddles[] = {
    {kRightTreadReverse, 0x10},  // R1
    {kLeftTreadReverse, 0x20},   // Square
    {kLeftTreadForward, 0x40},   // Triangle
    {kRightTreadForward, 0x80},  // L1
};

const char* const kAxisNames[] = {"[No Action]", "Gamepad L/R", "Gamepad U/D", nullptr};
const char* const kButtonNames[] = {"[No Action]", "Throw/Start", "Right Forward", "Left Forward",
                                    "Left Reverse", "Right Reverse", "Coin", "Turn Left",
                                    "Turn Right", "Pause Game", nullptr};
const char* const kHatNames[] = {"[No Action]", nullptr};

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }
uint32_t word(uint32_t address) { return (uint32_t(image(address)[0]) << 8) | image(address)[1]; }

// The test program's table format: five entries of three initials, a
// six-digit BCD score and four reserved bytes; 500 down to 100.
constexpr std::array<uint8_t, 50> makeDefaultScores() {
  constexpr char kNames[5][4] = {"WUD", "ARC", "BOX", "CAT", "DOT"};
  std::array<uint8_t, 50> block{};
  for (int i = 0; i < 5; ++i) {
    for (int c = 0; c < 3; ++c) block[size_t(i * 10 + c)] = uint8_t(kNames[i][c]);
    block[size_t(i * 10 + 4)] = uint8_t(5 - i);  // hundreds
  }
  return block;
}

}  // namespace

const std::array<uint8_t, 50> InputSettings::defaultHS = makeDefaultScores();

InputSettings::InputSettings() : GameProps(kPlayers, kAxisNames, kButtonNames, kHatNames) {}

void InputSettings::control::ClearAction() {
  lastCoin = coin;
  lastValues[0] = values[0];
  lastValues[1] = values[1];
  buttons &= ~0xFFFFu;
  coin = 0;
}

void InputSettings::PowerOn() {
  for (control& c : controls) c = control{};
  switchWord = 0;
  GMOPT = 0;
}

void InputSettings::ClearAction() { switchWord = 0; }

void InputSettings::UpdateHW() {
  switchWord = 0;
  for (control& c : controls) c = control{};
  FinalEval();
  AssignHW();
}

void InputSettings::PlayerBits(int player, unsigned padWord, unsigned short*, unsigned short*) {
  if (player < 0 || player >= kPlayers) return;
  control& c = controls[player];
  if (padWord & (ControlCross | ControlStart)) c.buttons |= kThrow;
  if (padWord & ControlCircle) c.coin = 1;
  for (const Paddle& p : kPaddles) c.buttons = (padWord & p.pad) ? c.buttons | p.bit : c.buttons & ~p.bit;
}

void InputSettings::FinalEval() {
  const uint32_t one = controls[0].buttons, two = controls[1].buttons;
  switchWord = uint16_t((one & 0x1F0) | ((two >> 4) & 0x0F) | ((two << 1) & 0x200));
}

// A new coin of either player goes to counter 0 of the sound latch; the
// switches are active low in bits 0-9 of the input word.
void InputSettings::AssignHW() {
  for (const control& c : controls)
    if (c.coin && !c.lastCoin) m65.cn_addcoin(1, 0);
  machine::setwswitch(~unsigned(switchWord), 0x3FF, kInputs);
}

void InputSettings::SetDifficulty(unsigned char lives, unsigned, unsigned, unsigned char* settings,
                                  unsigned char) {
  GMOPT = machine::eerom_readw(kGameOptionOffset);
  const int livesIndex = MapValue(lives, livesMap, 4);
  // The option counts from 1; any byte gives a difficulty of 0 to 7.
  const int difficulty = (settings[3] - 1) & 7;
  const int optionWord = (GMOPT & 0xE7F8) | difficulty | ((livesIndex & 3) << 11);
  GMOPT = optionWord;
  machine::eerom_writew(kGameOptionOffset, optionWord);
  machine::eerom_writew(kFactoryWordOffset, kFactoryWord);
}

// Direct reads of the image: the probes cost the processor no cycles.
int InputSettings::GetPlayState() {
  if (word(kGameMode) == kAttractMode) return 0;
  int players = 0;
  for (uint32_t p = 0; p < uint32_t(kPlayers); ++p) {
    const uint8_t state = *image(kPlayerState + p);
    const bool out = state == kNotInPlay[0] || state == kNotInPlay[1] ||
                     (word(kPlayerFlags + 2 * p) & kPlayerInPlayMask) != 0;
    if (!out) players |= 1 << p;
  }
  return players;
}

int InputSettings::GetDefaultOptions() { return kDefaultOptions; }

int InputSettings::ResetHighScores() {
  LoadHighScores(const_cast<unsigned char*>(defaultHS.data()), kHighScoreBytes);
  return 1;
}

void InputSettings::LoadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 50", "Brax/BraxWudd/SetupWudd", __LINE__);
  std::memcpy(image(kHighScores), block, kHighScoreBytes);
}

void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 50", "Brax/BraxWudd/SetupWudd", __LINE__);
  std::memcpy(block, image(kHighScores), kHighScoreBytes);
}
