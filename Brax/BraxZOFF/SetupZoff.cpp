/*
 * Holds ZOFF's settings hooks. PlayerInputs gathers pad words into per-player records, and
 * AssignHW writes them as active-low ports into the 68000 image. Difficulty is edited in the
 * EEPROM option word, and play state and high scores are read from work RAM. A compile-time table
 * lists the samples.
 */
#include "SetupZoff.h"

#include <cstring>

#include "debug.h"
#include "machine68.h"
#include "zoff_board.h"

using namespace zoff;

namespace {

constexpr uint32_t kStart = 0x10;
constexpr uint32_t kCross = 0x40000;
constexpr uint32_t kStickUp = 0x400, kStickDown = 0x800, kStickLeft = 0x1000, kStickRight = 0x2000;

constexpr const char* kAxes[] = {"[No Action]", "Up & Down", "Left & Right", nullptr};
constexpr const char* kButtons[] = {"[No Action]", "Flip", "Up", "Down", "Left", "Right", "Insert Coin", nullptr};
constexpr const char* kHats[] = {"[No Action]", "Move", nullptr};

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }
// Reads a 16-bit word high byte first, the 68000's order.
int word(uint32_t address) { return (image(address)[0] << 8) | image(address)[1]; }

// Ten entries of ten bytes: three initials, a 4-byte BCD score and three zero
// bytes; 10000 down to 1000.
constexpr std::array<uint8_t, 100> makeDefaultScores() {
  constexpr char kNames[10][4] = {"ZOF", "ACE", "BEE", "CAT", "DOG", "ELK", "FLY", "GNU", "HEN", "IBX"};
  std::array<uint8_t, 100> block{};
  for (int i = 0; i < 10; ++i) {
    for (int c = 0; c < 3; ++c) block[size_t(i * 10 + c)] = uint8_t(kNames[i][c]);
    // Score bytes 3-6 hold the thousands as BCD: i = 0 gives 10, stored 00 01 00 00 (10000); i = 9
    // gives 1, stored 00 00 10 00 (1000).
    const int thousands = 10 - i;
    block[size_t(i * 10 + 4)] = uint8_t(thousands / 10);
    block[size_t(i * 10 + 5)] = uint8_t((thousands % 10) << 4);
  }
  return block;
}

}  // namespace

const std::array<uint8_t, 100> InputSettings::defaultHS = makeDefaultScores();

InputSettings::InputSettings() : GameProps(kPlayers, kAxes, kButtons, kHats) {}

int InputSettings::GetDefaultOptions() { return kDefaultOptions; }

void InputSettings::ClearAction() {
  for (Record& r : zoffRecords) {
    r.previousCoin = r.coin;
    r.coin = 0;
    r.buttons = 0;
  }
}

void InputSettings::UpdateHW() {
  // Clearing comes before AssignHW, so the ports this call writes show every coin and button
  // released.
  ClearAction();
  AssignHW();
}

// The pads give no coins: the coin inputs stay released, and the game's
// credits come from its options (free play in the factory options).
void InputSettings::PlayerInputs(int player, uint32_t word) {
  if (player < 0 || player >= kPlayers) return;
  Record& r = zoffRecords[player];
  // Bits are ORed in, so inputs add up until ClearAction; cross and start both press fire.
  if (word & kStickLeft) r.buttons |= kLeft;
  if (word & kStickRight) r.buttons |= kRight;
  if (word & kStickUp) r.buttons |= kUp;
  if (word & kStickDown) r.buttons |= kDown;
  if (word & (kCross | kStart)) r.buttons |= kFire;
}

// Active low: the coins in bits 0-1 of 0x260001; each player's port with
// bits 1-3 high (player 2's bit 3 is the self-test switch, kept).
void InputSettings::AssignHW() {
  uint8_t& coins = *image(kCoinPort);
  // Bits 0-1 take the inverted coins of players 1 and 2, and the upper six keep their value;
  // player 1's coin of 1 alone gives ~1 & 3 = 2, pulling bit 0 low.
  coins = uint8_t((coins & 0xFC) | (~(zoffRecords[0].coin | zoffRecords[1].coin << 1) & 3));
  *image(kPlayer1Port) = uint8_t(~zoffRecords[0].buttons | 0x0E);
  uint8_t& player2 = *image(kPlayer2Port);
  player2 = uint8_t((player2 & kSelfTestBit) | ((~zoffRecords[1].buttons | 0x0E) & ~kSelfTestBit));
}

void InputSettings::SetDifficulty(unsigned char, unsigned, unsigned, unsigned char* settings, unsigned char) {
  int options = machine::eerom_readw(kOptionOffset);
  // A null settings array means difficulty 2. The choice fills bits 5-6 as (difficulty - 1) & 3,
  // so 2 gives 0x20 and 0 wraps to 3, giving 0x60; GMOPT and the EEPROM both get the result.
  const int difficulty = settings ? settings[0] : 2;
  options = (options & ~0x60) | (((difficulty - 1) & 3) << 5);
  GMOPT = options;
  machine::eerom_writew(kOptionOffset, options);
  machine::eerom_writew(kFactoryOffset, kFactoryWord);
}

int InputSettings::GetPlayState() {
  // Outside game mode 2 no player counts. Otherwise bit p is set for each player whose state word
  // is not 1, so states 1 and 3 give 2.
  if (word(kGameMode) != 2) return 0;
  int players = 0;
  for (int p = 0; p < kPlayers; ++p)
    if (word(kPlayerStates + 2 * uint32_t(p)) != 1) players |= 1 << p;
  return players;
}

int InputSettings::ResetHighScores() {
  // The cast only fits LoadHighScores' signature; that call reads block as the copy source.
  LoadHighScores(const_cast<unsigned char*>(defaultHS.data()), kHighScoreBytes);
  return 1;
}

void InputSettings::LoadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 100", "Brax/BraxZOFF/SetupZoff", 282);
  std::memcpy(image(kHighScores), block, kHighScoreBytes);
}

void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 100", "Brax/BraxZOFF/SetupZoff", 288);
  std::memcpy(block, image(kHighScores), kHighScoreBytes);
}

// ---- samples ----

namespace {

struct SampleNames {
  char names[SoundZoff::kSamples][14];
  constexpr SampleNames() : names() {
    for (int id = 0; id < SoundZoff::kSamples; ++id) {
      const char prefix[] = "Sample";
      for (int i = 0; i < 6; ++i) names[id][i] = prefix[i];
      // Three digits of the id follow "Sample": id 7 gives "Sample007.pcm", 13 characters plus the
      // terminator.
      names[id][6] = char('0' + id / 100);
      names[id][7] = char('0' + id / 10 % 10);
      names[id][8] = char('0' + id % 10);
      names[id][9] = '.', names[id][10] = 'p', names[id][11] = 'c', names[id][12] = 'm';
      names[id][13] = 0;
    }
  }
};
constexpr SampleNames kNames;
constexpr int kRawOnce = 2;

constexpr std::array<s_data, SoundZoff::kSamples + 2> makeTable() {
  std::array<s_data, SoundZoff::kSamples + 2> table{};
  for (int id = 0; id < SoundZoff::kSamples; ++id) table[size_t(id)] = {id, kNames.names[id], kRawOnce, 0, 0};
  // Two closing entries follow the samples: id 255 with a name that is not a file, then id -1 with
  // no name.
  table[SoundZoff::kSamples] = {255, "NOT_a_file", 0, 0, 0};
  table[SoundZoff::kSamples + 1] = {-1, nullptr, 0, 0, 0};
  return table;
}

}  // namespace

const std::array<s_data, SoundZoff::kSamples + 2> SoundZoff::DATA = makeTable();

void SoundZoff::Init() { Sound65::Init(DATA.data()); }

const char* SoundZoff::PathName() { return "..\\..\\..\\..\\Sound\\Zoff\\"; }
