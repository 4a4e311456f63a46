/*
 * Bridges pads, options and high scores between the front end and GRAS's memory image. After
 * ClearAction, each pad's word goes into its player's record through PadBits. AssignHW then adds
 * the direction bits and writes the two control bytes and the Start byte inverted, since the board
 * reads them active low. Options go into the EEPROM option word, and high scores go into the
 * work-RAM block.
 */
#include "SetupGras.h"

#include <cstring>

#include "CGameCart.h"
#include "ControlMaps.h"
#include "Game.h"
#include "debug.h"
#include "gras_board.h"
#include "gras_program.h"
#include "machine68.h"

using namespace gras;

bool cheat_10 = false;

namespace {

uint8_t* image(uint32_t address) { return generic68::prog_space + generic68::translate(address); }

// The bit a direction adds, by (sign of x + 1) + 3 x (sign of y + 1).
constexpr uint8_t kDirections[9] = {0x40, 0xC0, 0x80, 0x60, 0x00, 0x90, 0x20, 0x30, 0x10};

// The tank map's bits into the board's control bits 0 to 7.
constexpr uint32_t kControlSources[8] = {0x80000, 0x40000, kTurretLeft, kTurretRight,
                                         kLeftTreadForward, kRightTreadForward, kLeftTreadReverse,
                                         kRightTreadReverse};

int sign(int32_t v) { return (v > 0) - (v < 0); }

// Fifteen entries from 150 down to 10 points, initials cycling through the alphabet.
constexpr std::array<uint8_t, 75> makeDefaultScores() {
  std::array<uint8_t, 75> block{};
  for (int i = 0; i < InputSettings::kEntries; ++i) {
    const int points = 150 - 10 * i;
    uint8_t* e = block.data() + i * InputSettings::kEntryBytes;
    e[1] = uint8_t(points / 100);
    e[2] = uint8_t((points / 10 % 10) << 4 | points % 10);
    // Initials use letters 1 to 26, five bits each. Entry 0 has 150 points, so e[1] = 1 and e[2] =
    // 0x50; its letters 1, 7 and 13 pack to 0x04ED, and e[0] stays 0.
    const int packed = (1 + (3 * i) % 26) << 10 | (1 + (3 * i + 6) % 26) << 5 | (1 + (3 * i + 12) % 26);
    e[3] = uint8_t(packed >> 8);
    e[4] = uint8_t(packed);
  }
  return block;
}

}  // namespace

const std::array<uint8_t, 75> InputSettings::defaultHS = makeDefaultScores();

InputSettings::InputSettings() : GameProps(kPlayers, nullptr, nullptr, nullptr) {}

void InputSettings::PowerOn() {
  mirror = HW_Mirror{};
  GMOPT = 0;
  cheat_10 = false;
  PowerOnRecords();
}

int InputSettings::GetDefaultOptions() { return kDefaultOptions; }

// Index example: x > 0 with y < 0 gives (1 + 1) + 3 × 0 = 2, and x and y both zero give 4.
void InputSettings::control::vote_count() { bits |= kDirections[(sign(x) + 1) + 3 * (sign(y) + 1)]; }

void InputSettings::HW_Mirror::ClearAction() {
  for (control& c : players) c.ClearAction();
}

void InputSettings::HW_Mirror::AssignHW() {
  // While paused, the ports keep their last bytes and no coin edge is seen.
  if (CGame::m_Paused) return;
  for (control& c : players) {
    if (c.coin && !c.prevcoin) m65.cn_addcoin(1, 0);
    c.vote_count();
  }
  *image(kPlayer1Port) = uint8_t(~players[0].bits);
  *image(kPlayer2Port) = uint8_t(~players[1].bits);
  *image(kStartPort) = uint8_t(~(players[0].start | players[1].start << 1 | (cheat_10 ? 0x80 : 0)));
}

void InputSettings::UpdateHW() {
  mirror.ClearAction();
  mirror.AssignHW();
}

void InputSettings::PadBits(int p, uint32_t word) {
  if (p < 0 || p >= kPlayers) return;
  control& c = mirror.players[p];
  // The bits are ORed in, so they build up until the next ClearAction.
  for (int bit = 0; bit < 8; ++bit)
    if (word & kControlSources[bit]) c.bits |= uint8_t(1 << bit);
  if (word & 0x10) c.start = 1;
}

// Option bytes 3 (starting fuel), 4 (difficulty) and 5 (T-shirt contest).
void InputSettings::SetDifficulty(unsigned char, unsigned, unsigned, unsigned char* settings, unsigned char) {
  static const unsigned char kNone[6] = {};
  const unsigned char* o = settings ? settings : kNone;
  int word = machine::eerom_readw(kOptionOffset);
  // Clears bits 11-12, 9-10 and 5, then writes fuel, difficulty and contest into them. With o[3] =
  // 2, o[4] = 1 and o[5] = 1, the result is 0x1000 | 0x200 | 0x20 over the kept bits. Null
  // settings write zeros.
  word = (word & ~0x1820 & ~0x0600) | (o[3] & 3) << 11 | (o[4] & 3) << 9 | (o[5] & 1) << 5;
  GMOPT = word;
  machine::eerom_writew(kOptionOffset, word);
  machine::eerom_writew(kFactoryOffset, kFactoryWord);
}

int InputSettings::GetPlayState() {
  int players = 0;
  // Bit p is set when player p's play-state byte holds exactly 1.
  for (int p = 0; p < kPlayers; ++p) players |= (*image(kPlayState[p]) == 1) << p;
  return players;
}

int InputSettings::ResetHighScores() {
  // LoadHighScores only reads the block, so the const_cast leaves the defaults unchanged.
  LoadHighScores(const_cast<unsigned char*>(defaultHS.data()), kHighScoreBytes);
  return 1;
}

void InputSettings::LoadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 75", "Brax/BraxGras/SetupGras", 230);
  std::memcpy(image(kHighScores), block, kHighScoreBytes);
}

void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 75", "Brax/BraxGras/SetupGras", 236);
  std::memcpy(block, image(kHighScores), kHighScoreBytes);
}
