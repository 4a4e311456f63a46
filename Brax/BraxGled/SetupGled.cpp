#include "SetupGled.h"

#include <cstring>

#include "Game.h"
#include "SampleTables.h"
#include "debug.h"
#include "family_a.h"
#include "gled_board.h"
#include "machine6502.h"
#include "machine68.h"

using namespace gled;

namespace {

constexpr uint32_t kStart = 0x10, kCross = 0x40000, kCircle = 0x80000, kTriangle = 0x100000;
constexpr uint32_t kUp = 0x400, kDown = 0x800, kLeft = 0x1000, kRight = 0x2000;

constexpr const char* kAxes[] = {"[No Action]", "Left 'n Right (Joystick)", "Up 'n Down (Joystick)",
                                 "Left 'n Right (Gamepad)", "Up 'n Down (Gamepad)", nullptr};
constexpr const char* kButtons[] = {"[No Action]", "1 Player Start", "2 Player Start", "Go Fast",
                                    "Go Slow", "Insert Coin", "Pause Game", nullptr};
constexpr const char* kHats[] = {"[No Action]", "Move", nullptr};

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }
int word(uint32_t address) { return (image(address)[0] << 8) | image(address)[1]; }

// Ten entries of a 3-byte BCD score and two bytes of initials (three letters
// of five bits, 1 = 'A'): 5000 down to 500 points.
constexpr std::array<uint8_t, 50> makeDefaultScores() {
  constexpr char kNames[10][4] = {"GLE", "DDO", "PER", "RIS", "KAB", "TRA", "KBL", "ROL", "LER", "SPN"};
  std::array<uint8_t, 50> block{};
  for (int i = 0; i < 10; ++i) {
    const int hundreds = 50 - 5 * i;
    block[size_t(i * 5 + 1)] = uint8_t((hundreds / 10) << 4 | hundreds % 10);
    const int packed = (kNames[i][0] - 'A' + 1) << 10 | (kNames[i][1] - 'A' + 1) << 5 | (kNames[i][2] - 'A' + 1);
    block[size_t(i * 5 + 3)] = uint8_t(packed >> 8);
    block[size_t(i * 5 + 4)] = uint8_t(packed);
  }
  return block;
}

}  // namespace

const std::array<uint8_t, 50> InputSettings::defaultHS = makeDefaultScores();

InputSettings::InputSettings() : GameProps(kPlayers, kAxes, kButtons, kHats) {}

void InputSettings::PowerOn() {
  for (Record& r : gledRecords) r = {};
  GMOPT = 0;
  PowerOnRecords();
}

// First each frame. Two frames after Cross or Circle was last held the
// speed falls back to normal.
void InputSettings::ClearAction() {
  for (Record& r : gledRecords) {
    r.buttons = 0;
    r.previousCoin = r.coin;
    r.coin = 0;
    if (++r.frames >= 3) {
      r.speed = kNormalSpeed;
      r.frames = 0;
    }
  }
}

// The pad's stick (or its direction bits, pushed fully) moves the trackball:
// b from the stick's x and a from its y, each scaled by the speed, go onto
// the counts turned by 45 degrees.
void InputSettings::PlayerBits(int player, unsigned bits, unsigned short* x, unsigned short* y) {
  if (player < 0 || player >= kPlayers || !x || !y) return;
  Record& r = gledRecords[player];
  if (bits & kStart) gledRecords[player].buttons |= uint8_t(1 << player);
  if (bits & kCross) r.speed = kFastSpeed, r.frames = 0;
  if (bits & kCircle) r.speed = kSlowSpeed, r.frames = 0;
  if (bits & kTriangle) r.coin = 1;
  if (bits & (kUp | kDown | kLeft | kRight)) {
    *x = *y = 128;
    if (bits & kUp) *y = uint16_t(*y - 127);
    if (bits & kDown) *y = uint16_t(*y + 127);
    if (bits & kLeft) *x = uint16_t(*x - 127);
    if (bits & kRight) *x = uint16_t(*x + 127);
  }
  const int dx = int(*x) - 128, dy = int(*y) - 128;
  const int b = dx * r.speed / 127, a = dy * r.speed / 127;
  r.xCount = r.xCount - b + a;
  r.yCount = r.yCount - b - a;
}

// Last each frame; nothing reaches the board while the game is paused. A new
// coin of player p counts in the latch's counter p.
void InputSettings::AssignHW() {
  if (CGame::m_Paused) return;
  for (int p = 0; p < kPlayers; ++p) {
    const Record& r = gledRecords[p];
    if (r.coin && !r.previousCoin) m65.cn_addcoin(1, p);
    machine::trakball(r.xCount, r.yCount, p);
  }
  machine::switches(~(gledRecords[0].buttons | gledRecords[1].buttons));
}

void InputSettings::UpdateHW() {
  ClearAction();
  AssignHW();
}

// Difficulty into bits 0-2 of option word 12, the second option into bits
// 12-13; the other bits are the game's own and kept.
void InputSettings::SetDifficulty(unsigned char, unsigned, unsigned, unsigned char* settings, unsigned char) {
  int options = machine::eerom_readw(family_a::kOptionOffset);
  if (settings) options = (options & ~0x3007) | ((settings[0] - 1) & 7) | ((settings[1] & 3) << 12);
  GMOPT = options;
  machine::eerom_writew(family_a::kOptionOffset, options);
  machine::eerom_writew(family_a::kFactoryOffset, family_a::kFactoryWord);
}

// The players the game has in play. The count of players to examine comes
// from the game's RAM: only the board's two players are looked at.
int InputSettings::GetPlayState() {
  const int count = word(kPlayersToExamine);
  if (word(kGameMode) == 1 || count == 0) return 0;
  int players = 0;
  for (int p = 0; p < count && p < kPlayers; ++p) {
    const uint8_t state = *image(kPlayerStates + kPlayerStateStride * uint32_t(p));
    if (state != 0 && state != 2) players |= 1 << p;
  }
  return players;
}

int InputSettings::ResetHighScores() {
  LoadHighScores(const_cast<unsigned char*>(defaultHS.data()), kHighScoreBytes);
  return 1;
}

void InputSettings::LoadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 50", "Brax/BraxGled/SetupGled", 548);
  std::memcpy(image(kHighScores), block, kHighScoreBytes);
}

void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 50", "Brax/BraxGled/SetupGled", 554);
  std::memcpy(block, image(kHighScores), kHighScoreBytes);
}

// ---- samples ----

void SoundGP::Init() { Sound65::Init(GleddoSoundTable()); }
const char* SoundGP::PathName() { return kGleddoSampleFolder; }

void SoundGP::Action(int id, const s_data* d, int action) {
  if (id != 0) Sound65::Action(id, d, action);
}
