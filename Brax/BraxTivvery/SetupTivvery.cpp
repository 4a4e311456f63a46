/*
 * Connects the front end's pads, options and high scores to TIVVERY's 68000 image, and supplies
 * its sample table. Pad words build per-player records (buttons plus 8-bit X and Y counters) and a
 * shared start bit, which AssignHW writes into the image. UpdateHW clears both, calls FinalEval,
 * and then writes. Options rewrite the low nibble of an EEPROM word, the play state comes from the
 * game's player slots, and high scores move as one fixed block.
 */
#include "SetupTivvery.h"

#include <cstring>

#include "debug.h"
#include "machine68.h"
#include "SampleNames.h"
#include "tivvery_board.h"

using namespace tivvery;

const int InputSettings::livesMap[4] = {5, 7, 10, 15};

namespace {

constexpr uint32_t kStart = 0x10;
constexpr uint32_t kCross = 0x40000;
constexpr uint32_t kCircle = 0x80000;
constexpr uint32_t kStickUp = 0x400, kStickDown = 0x800, kStickLeft = 0x1000, kStickRight = 0x2000;
constexpr uint32_t kStickBits = kStickUp | kStickDown | kStickLeft | kStickRight;

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

// Only bytes 0 to 2 and byte 5 of each entry are set and the rest stay zero; entry 0 stores
// hundreds 10 as 0x10, entry 9 stores 1 as 0x01.
constexpr std::array<uint8_t, 150> makeDefaultScores() {
  constexpr char kNames[10][4] = {"TIV", "ARC", "BOX", "CAT", "DOT", "EEL", "FOX", "GEM", "HUT", "INK"};
  constexpr int kEntry = InputSettings::kEntryBytes;
  std::array<uint8_t, 150> block{};
  for (int i = 0; i < InputSettings::kHighScoreEntries; ++i) {
    for (int c = 0; c < 3; ++c) block[size_t(i * kEntry + c)] = uint8_t(kNames[i][c]);
    const int hundreds = 10 - i;  // 1000, 900, ... 100, in BCD
    block[size_t(i * kEntry + 5)] = uint8_t((hundreds / 10) << 4 | hundreds % 10);
  }
  return block;
}
constexpr std::array<uint8_t, 150> kDefaultScores = makeDefaultScores();

}  // namespace

const std::array<uint8_t, 150> InputSettings::defaultHS = kDefaultScores;

InputSettings::InputSettings() : GameProps(kPlayers, nullptr, nullptr, nullptr) {}

void InputSettings::ClearAction() { ClearRecords(); }

void InputSettings::UpdateHW() {
  control::common = 0;
  ClearRecords();
  FinalEval();
  AssignHW();
}

// A player outside 0 to kPlayers - 1 is ignored. Pad directions win over the analog stick, and
// Circle doubles either step. Up adds and Down subtracts on Y; Left adds and Right subtracts on X.
// The stick's offset from 128 goes through DeadZone and is negated and scaled, so an offset of 127
// moves by -s.
void InputSettings::PlayerBits(int player, unsigned word, unsigned short* x, unsigned short* y) {
  if (player < 0 || player >= kPlayers) return;
  control& record = records[player];
  const bool fast = (word & kCircle) != 0;
  int stepX = 0, stepY = 0;
  if (word & kStickBits) {
    const int s = tivvDpadSens * (fast ? 2 : 1);
    stepY = ((word & kStickUp) ? s : 0) - ((word & kStickDown) ? s : 0);
    stepX = ((word & kStickLeft) ? s : 0) - ((word & kStickRight) ? s : 0);
  } else {
    const int s = tivvStickSens * (fast ? 2 : 1);
    stepX = -DeadZone(int(x[0]) - 128) * s / 127;
    stepY = -DeadZone(int(y[0]) - 128) * s / 127;
  }
  if (word & kCross) record.buttons |= 1;
  if (word & kCircle) record.buttons |= 2;
  if (word & kStart) control::common |= 1;
  // The counters are 8-bit and wrap, so 2 plus a step of -4 gives 254.
  record.x = uint8_t(record.x + stepX);
  record.y = uint8_t(record.y + stepY);
}

// Buttons are active low; bits 2 and 3 of a port are the board's own switches.
void InputSettings::AssignHW() {
  for (int p = 0; p < kPlayers; ++p) {
    uint8_t& port = *image(kButtonPort[p]);
    // Bits 2 and 3 are kept and the other bits take the inverted buttons; with buttons 3 and the
    // port at 0xFF this gives 0x0C | 0xF0 = 0xFC.
    port = uint8_t((port & 0x0C) | (~records[p].buttons & 0xF3));
    *image(kCounterX[p]) = records[p].x;
    *image(kCounterY[p]) = records[p].y;
  }
  uint8_t& start = *image(kStartPort);
  // Bits 0 to 2 are cleared and the upper bits kept; bit 0 reads 0 while Start is held and 1
  // otherwise.
  start = uint8_t((start & ~7) | ((control::common & 1) ? 0 : 1));
}

void InputSettings::SetDifficulty(unsigned char lives, unsigned, unsigned, unsigned char* settings,
                                  unsigned char) {
  const int choice = MapValue(lives, livesMap, 4);
  // The option counts from 1; any byte gives a difficulty of 0 to 3.
  const int difficulty = (settings[0] - 1) & 3;
  int word = offset_rdw(kOptionNibble);
  // GMOPT keeps the word as it was read, before the new nibble goes in.
  GMOPT = word;
  // The new low nibble is difficulty | choice << 2; difficulty 1 with choice 2 gives 9.
  word = (word & 0xFFF0) | difficulty | ((choice & 3) << 2);
  offset_wrw(kOptionNibble, word);
  // The factory word is written again on every call.
  offset_wrw(kFactoryNibble, kFactoryWord);
}

int InputSettings::GetPlayState() {
  // A zero at kInPlay means no one is playing. Otherwise each slot is read as a big-endian word
  // and counts only with bit 15 set, its low two bits naming the player: 0x8002 sets bit 2, and
  // two slots naming the same player merge.
  if (*image(kInPlay) == 0) return 0;
  int players = 0;
  for (uint32_t i = 0; i < kPlayers; ++i) {
    const uint8_t* slot = image(kPlayerSlots + kPlayerSlotStride * i);
    const int word = (slot[0] << 8) | slot[1];
    if (word & 0x8000) players |= 1 << (word & 3);
  }
  return players & 15;
}

int InputSettings::ResetHighScores() {
  LoadHighScores(const_cast<unsigned char*>(defaultHS.data()), kHighScoreBytes);
  return 1;
}

// The block is the game's own: it is copied as it stands, whatever its
// records hold (the game reads them as it wrote them).
void InputSettings::LoadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 150", "Brax/BraxTivvery/SetupTivvery", 510);
  std::memcpy(image(kHighScores), block, kHighScoreBytes);
}

void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 150", "Brax/BraxTivvery/SetupTivvery", 516);
  std::memcpy(block, image(kHighScores), kHighScoreBytes);
}

// ---- samples ----

namespace {

constexpr NumberedSampleNames<120> kNames;

constexpr int kPlayOnce = 3, kFade = 18, kMusicOnce = 19, kKill = 15;

constexpr s_data record(int id) {
  switch (id) {
    // Ids 3, 6, 13, 21, 112 and 113 get kMusicOnce. kFade goes to 4 and 5 with field 3, and to 14,
    // 18, 20 and 22 with id - 1. kKill goes to 7, 16 and 73 with id - 1. Ids 38 and 39 take the
    // names of 32 and 33, and every other id plays once.
    case 3: case 6: case 13: case 21: case 112: case 113: return {id, kNames.plain[id], kMusicOnce, 0, 0};
    case 4: case 5: return {id, kNames.plain[id], kFade, 3, 0};
    case 14: case 18: case 20: case 22: return {id, kNames.plain[id], kFade, id - 1, 0};
    case 7: case 16: case 73: return {id, kNames.plain[id], kKill, id - 1, 0};
    case 38: case 39: return {id, kNames.plain[id - 6], kPlayOnce, 0, 0};
    default: return {id, kNames.plain[id], kPlayOnce, 0, 0};
  }
}

constexpr std::array<s_data, 119> makeTable() {
  std::array<s_data, 119> table{};
  int n = 0;
  // Ids 3 to 119 fill 117 entries; the 255 entry and the terminator with id -1 and no name make
  // 119, the array's full size.
  for (int id = 3; id <= 119; ++id) table[size_t(n++)] = record(id);
  table[size_t(n++)] = {255, "NOT_a_file", 0, 0, 0};
  table[size_t(n)] = {-1, nullptr, 0, 0, 0};
  return table;
}
constexpr std::array<s_data, 119> kTable = makeTable();

}  // namespace

const std::array<s_data, 119> SoundTivvery::DATA = kTable;

// Sound65::Init gets the table, which ends with its -1 terminator.
void SoundTivvery::Init() { Sound65::Init(DATA.data()); }

const char* SoundTivvery::PathName() { return "..\\..\\..\\..\\Sound\\Tivvery\\"; }
