/*
 * Bridges the front end's pads, options and high scores to HOLMG's board image. Each frame,
 * ClearAction, then PadBits for each pad, then AssignHW must run in that order. ClearAction keeps
 * last frame's coin so AssignHW counts only new presses. SetDifficulty turns the options into one
 * word, writes it to EEPROM record 33 and the decoded EEPROM words, and picks the ROM set from the
 * maximum-players choice. GetPlayState reads the program's own state bytes. The high-score block
 * is copied between 200 bytes of work RAM and the caller.
 */
#include "SetupHolmg.h"

#include <cstring>

#include "CGameCart.h"
#include "EEPROMREC.h"
#include "Game.h"
#include "SampleTables.h"
#include "debug.h"
#include "holmg_board.h"
#include "holmg_program.h"
#include "machine6502.h"
#include "machine68.h"

using namespace holmg;


// OptionWord keeps the low five bits of MapValue's result over these 32 health values.
const int InputSettings::healthTable[32] = {100, 125, 150, 175, 200, 225, 250, 300, 350, 400, 450,
                                            500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000,
                                            1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000};

namespace {

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

constexpr uint32_t kStart = 0x10, kCross = 0x40000, kCircle = 0x80000, kTriangle = 0x100000;
constexpr uint32_t kUp = 0x400, kDown = 0x800, kLeft = 0x1000, kRight = 0x2000;

// Forty entries from 200 down to 5 points in BCD, initials cycling through
// the alphabet.
constexpr std::array<uint8_t, 200> makeDefaultScores() {
  std::array<uint8_t, 200> block{};
  for (int i = 0; i < InputSettings::kEntries; ++i) {
    // Entry 1 scores 195: e[1] = 0x01, e[2] = 0x95; entry 39 scores 5.
    const int points = 200 - 5 * i;
    uint8_t* e = block.data() + i * InputSettings::kEntryBytes;
    e[0] = 0;
    e[1] = uint8_t(points / 100);
    e[2] = uint8_t((points / 10 % 10) << 4 | points % 10);
    // Offsets 0, 7 and 14 keep the three letters distinct; entry 1 gets 2, 9, 16, packed 0x930, so
    // e[3] = 0x09, e[4] = 0x30.
    const int a = 1 + i % 26, b = 1 + (i + 7) % 26, c = 1 + (i + 14) % 26;
    const int packed = a << 10 | b << 5 | c;
    e[3] = uint8_t(packed >> 8);
    e[4] = uint8_t(packed);
  }
  return block;
}

}  // namespace

const std::array<uint8_t, 200> InputSettings::defaultHS = makeDefaultScores();

InputSettings::InputSettings() : GameProps(kPlayers, nullptr, nullptr, nullptr) {}

void InputSettings::PowerOn() {
  mirror = HW_Mirror{};
  maxPlayers = 0;
  GMOPT = 0;
  PowerOnRecords();
}

void InputSettings::HW_Mirror::ClearAction() {
  for (control& c : players) {
    // Saved before clearing, so AssignHW can tell a held coin from a new one.
    c.prevcoin = c.coin;
    c.bits = 0;
    c.coin = 0;
    c.dx = c.dy = 0;
  }
}

// Nothing reaches the board while the game is paused. A new coin request of
// player p counts in coin slot 3 - p.
void InputSettings::HW_Mirror::AssignHW() {
  if (CGame::m_Paused) return;
  for (int p = 0; p < kPlayers; ++p) {
    control& c = players[p];
    if (c.coin && !c.prevcoin) m65.cn_addcoin(1, 3 - p);
    // The stick's sign bits match PadBits: a positive dy reads as up (0x80), a negative dx as left
    // (0x20).
    if (c.dx < 0) c.bits |= 0x20;
    if (c.dx > 0) c.bits |= 0x10;
    if (c.dy < 0) c.bits |= 0x40;
    if (c.dy > 0) c.bits |= 0x80;
    *image(kPlayerPort0 + 2 * uint32_t(p)) = uint8_t(~c.bits);
  }
}

void InputSettings::UpdateHW() {
  mirror.ClearAction();
  mirror.AssignHW();
}

void InputSettings::PadBits(int p, uint32_t word) {
  if (p < 0 || p >= kPlayers) return;
  control& c = mirror.players[p];
  if (word & kUp) c.bits |= 0x80;
  if (word & kDown) c.bits |= 0x40;
  if (word & kLeft) c.bits |= 0x20;
  if (word & kRight) c.bits |= 0x10;
  if (word & kCross) c.bits |= 0x02;
  if (word & kCircle) c.bits |= 0x01;
  // Start both presses the Circle bit and requests a coin; Triangle only requests the coin.
  if (word & kStart) {
    c.bits |= 0x01;
    c.coin = 1;
  }
  if (word & kTriangle) c.coin = 1;
}

uint16_t InputSettings::OptionWord(unsigned bonus, const unsigned char* o) {
  static const unsigned char kNone[5] = {};
  if (!o) o = kNone;
  // Bits 0-4 hold the health index, 5-7 o[1], 10 o[4], 11 set when o[3] is 0, 14 o[2]; with
  // o[1..4] = 3, 1, 0, 1 the upper bits are 0x4C60. Null settings act as all zero, which sets bit
  // 11.
  int word = MapValue(int(bonus), healthTable, 32) & 31;
  word |= (o[1] & 7) << 5;
  word |= (o[4] & 1) << 10;
  word |= (o[3] == 0) << 11;
  word |= (o[2] & 1) << 14;
  return uint16_t(word);
}

void InputSettings::SetDifficulty(unsigned char, unsigned bonus, unsigned, unsigned char* settings, unsigned char) {
  const uint16_t word = OptionWord(bonus, settings);
  GMOPT = word;
  // Record 33 lies past the decoded records: straight from and to the image.
  uint8_t* record = image(kEepromStart + kOptionRecord * EEPROMREC::kRecordBytes);
  uint8_t data[EEPROMREC::kDataBytes];
  // Decodes the record, puts the word big-endian into data bytes 6 and 7, and encodes it back.
  EEPROMREC::RomToRam(record, data);
  data[6] = uint8_t(word >> 8);
  data[7] = uint8_t(word);
  EEPROMREC::RamToRom(record, data);
  machine::eerom_writew(kOptionOffset, word);
  machine::eerom_writew(kFactoryOffset, kFactoryWord);
  maxPlayers = settings ? settings[0] : 0;
  // A maximum of 2 selects set 0; any other value, 0 included, selects set 1. The board reloads
  // only on a change.
  if (theGameCart.SetRoms(maxPlayers == 2 ? 0 : 1)) machine::Init();
}

int InputSettings::GetPlayState() {
  // Each read below charges 4 clocks; restoring the count afterwards makes the query free.
  const int32_t saved = generic68::clocks;
  auto readByte = [](uint32_t address) {
    generic68::clocks -= 4;
    return *image(address);
  };
  // The four-player program keeps its state word and bytes 6 bytes lower.
  const uint32_t shift = maxPlayers == 4 ? kFourPlayerShift : 0;
  const uint32_t stateWord = kStateWord - shift, stateBytes = kStateBytes - shift;
  const int inPlay = (readByte(stateWord) << 8) | readByte(stateWord + 1);
  int players = 0;
  // Players are reported only while the state word is 0; otherwise the result is 0.
  if (inPlay == 0) {
    uint8_t state[kPlayers];
    for (uint32_t i = 0; i < kPlayers; ++i) state[i] = readByte(stateBytes + i);
    if (maxPlayers == 4) {
      for (int i = 0; i < kPlayers; ++i) players |= (state[i] != 0) << i;
    } else {
      // The two slot bytes pick which state bytes belong to players 1 and 2; state values 0 and 16
      // mean not in play.
      const uint8_t a = state[readByte(kPlayerSlots) & 3], b = state[readByte(kPlayerSlots + 1) & 3];
      players = (a != 0 && a != 16) | (b != 0 && b != 16) << 1;
    }
  }
  generic68::clocks = saved;
  return players;
}

int InputSettings::ResetHighScores() {
  // LoadHighScores only reads the block, so the cast leaves the defaults unchanged.
  LoadHighScores(const_cast<unsigned char*>(defaultHS.data()), kHighScoreBytes);
  return 1;
}

void InputSettings::LoadHighScores(unsigned char* block, int len) {
  // A length other than 200 is reported, but 200 bytes are still copied.
  if (len != kHighScoreBytes) dfAssertFailed("len == 200", "Brax/BraxHolmg/SetupHolmg", 411);
  std::memcpy(image(kHighScores), block, kHighScoreBytes);
}

void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 200", "Brax/BraxHolmg/SetupHolmg", 417);
  std::memcpy(block, image(kHighScores), kHighScoreBytes);
}

// ---- samples ----

void SoundHD::Init() { Sound65::Init(HolmgSoundTable()); }
const char* SoundHD::PathName() { return kHolmgSampleFolder; }
