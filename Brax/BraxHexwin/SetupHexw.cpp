/*
 * Bridges the front end's pad and option settings to the board and plays the program's samples.
 * PadInputs turns the pad into button bits, a coin flag, a steering value and a pedal level.
 * AssignHW clamps these and hands them to the board unless paused, and ClearAction resets the
 * one-frame inputs. SoundHX takes over actions 35 to 40 and the engine commands. It remembers the
 * current intro, follow-up, looping effect and engine sound so later actions can fade, kill or
 * replace them.
 */
#include "SetupHexw.h"

#include <algorithm>
#include <cstring>

#include "CSound.h"
#include "Game.h"
#include "SampleTables.h"
#include "debug.h"
#include "family_a.h"
#include "hexw_board.h"
#include "machine6502.h"
#include "machine68.h"

namespace {

uint8_t* image(uint32_t address) { return generic68::prog_space + address; }

constexpr uint32_t kCross = 0x40000, kCircle = 0x80000, kTriangle = 0x100000;
constexpr int kSteerLimit = 120;
constexpr uint8_t kPedalLimit = 240;
constexpr uint8_t kStartPedal = 200;

const char* const kAxes[] = {"[No Action]", "Steering (joystick)", "Steering (gamepad)", "Gas Pedal / Start",
                             nullptr};
const char* const kButtons[] = {"[No Action]", "Lasers",     "Special Weapon", "Gas Pedal / Start", "Brake",
                                "Steer left",  "Steer right", "Hard left",     "Hard right",        nullptr};
const char* const kHats[] = {"[No Action]", "Move", nullptr};

// Ten entries from 1,000 down by 100 in BCD, initials cycling through
// the alphabet (three letters of five bits, 1 = 'A').
constexpr std::array<uint8_t, InputSettings::kHighScoreBytes> makeDefaultScores() {
  std::array<uint8_t, InputSettings::kHighScoreBytes> block{};
  auto bcd = [](int v) { return uint8_t((v / 10) << 4 | v % 10); };
  for (int i = 0; i < 10; ++i) {
    const int hundreds = 10 - i;  // the score in hundreds
    uint8_t* e = block.data() + 5 * i;
    e[0] = 0;
    e[1] = bcd(hundreds);
    e[2] = 0;
    // E.g. entry 0 is bytes 00 10 00 (score 1000) with initials 1, 8, 15 (A, H, O) packed as
    // 0x050F; entry 9 scores 00 01 00.
    const int a = 1 + i % 26, b = 1 + (i + 7) % 26, c = 1 + (i + 14) % 26;
    const int packed = a << 10 | b << 5 | c;
    e[3] = uint8_t(packed >> 8);
    e[4] = uint8_t(packed);
  }
  return block;
}

}  // namespace

const std::array<uint8_t, InputSettings::kHighScoreBytes> InputSettings::defaultHS = makeDefaultScores();

InputSettings::InputSettings() : GameProps(1, kAxes, kButtons, kHats) {}

void InputSettings::PowerOn() {
  ZeroInputs();
  buttons = prevcoin = coin = 0;
  GMOPT = 0;
  PowerOnRecords();
}

void InputSettings::ZeroInputs() {
  steer = 0;
  pedal = 0;
}

void InputSettings::ClearAction() {
  // Keeping the last frame's coin lets AssignHW add a coin only on its rising edge.
  prevcoin = coin;
  coin = 0;
  buttons = 0;
}

int InputSettings::WheelByte(int s) {
  if (s <= -kSteerLimit) return 50;
  if (s >= kSteerLimit) return 211;
  // Maps -120..120 linearly onto 50..211: 0 gives 120 * 161 / 240 + 50 = 130, and 119 gives 210.
  return (s + kSteerLimit) * 161 / 240 + 50;
}

// Nothing reaches the board while the game is paused.
void InputSettings::AssignHW() {
  if (CGame::m_Paused) return;
  steer = std::clamp(steer, -kSteerLimit, kSteerLimit);
  machine::trakball(WheelByte(steer), 0, 0);
  pedal = std::min(pedal, kPedalLimit);
  machine::analog(hexw::kPedalInput, pedal);
  if (coin && !prevcoin) m65.cn_addcoin(1, 0);
  // Active low: a pressed button's bit goes to 0, and bits 2-7 always stay 1.
  machine::switches(~buttons & 0xFF);
}

void InputSettings::UpdateHW() {
  ClearAction();
  AssignHW();
}

void InputSettings::PadInputs(uint32_t word, int wheel, int pedalIn, int inPlay) {
  if (word & kCross) buttons |= 2;
  if (word & kCircle) buttons |= 1;
  if (word & kTriangle) coin = 1;
  pedal = uint8_t(std::clamp(pedalIn, 0, 255) * 240 / 255);
  // Wheel 128 gives 0. The ends give 64 (wheel 0, byte 173) and -63 (wheel 255, byte 88), inside
  // the clamp of 120.
  steer = (128 - wheel) / 2;
  // With nobody in play, bit 0x10 overrides the analog pedal with kStartPedal, 200.
  if (inPlay == 0 && (word & 0x10)) pedal = kStartPedal;
}

uint16_t InputSettings::OptionWord(uint16_t word, const unsigned char* o) {
  static const unsigned char kNone[9] = {};
  if (!o) o = kNone;
  static const int kLives[4] = {4, 5, 6, 3};
  // Only bits 1-2, 5-6, 8, 9, 10 and 13-14 are replaced; every other bit of `word` is kept. A null
  // `settings` reads as all zeros, which sets bits 8 and 9.
  int w = word & ~(0x60 | 0x06 | 0x6000 | 0x100 | 0x400 | 0x200);
  w |= MapValue(o[3], kLives, 4) << 5;
  w |= (o[4] & 3) << 1;
  w |= (o[5] & 3) << 13;
  w |= (o[6] == 0) << 8;
  w |= (o[7] & 1) << 10;
  w |= (o[8] == 0) << 9;
  return uint16_t(w);
}

void InputSettings::SetDifficulty(unsigned char, unsigned, unsigned, unsigned char* settings, unsigned char) {
  // The EEPROM's current option word supplies the bits the settings leave alone. The other
  // arguments are ignored.
  const uint16_t word = OptionWord(uint16_t(machine::eerom_readw(family_a::kOptionOffset)), settings);
  GMOPT = word;
  machine::eerom_writew(family_a::kOptionOffset, word);
  machine::eerom_writew(family_a::kFactoryOffset, family_a::kFactoryWord);
}

// States 4, 5 and 6 of the game's state word: the player is in play.
int InputSettings::GetPlayState() {
  const int32_t saved = generic68::clocks;
  generic68::clocks -= 4;
  const int state = (*image(hexw::kGameState) << 8) | *image(hexw::kGameState + 1);
  generic68::clocks = saved;
  // Unsigned wrap turns states below 4 into huge values, so only 4, 5 and 6 pass.
  return unsigned(state - 4) < 3 ? 1 : 0;
}

int InputSettings::GetDefaultOptions() { return hexw::kDefaultOptions; }

int InputSettings::ResetHighScores() {
  LoadHighScores(const_cast<unsigned char*>(defaultHS.data()), kHighScoreBytes);
  return 1;
}

void InputSettings::LoadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 50", "Brax/BraxHexwin/SetupHexwin", 486);
  std::memcpy(image(hexw::kHighScores), block, kHighScoreBytes);
}

void InputSettings::ReadHighScores(unsigned char* block, int len) {
  if (len != kHighScoreBytes) dfAssertFailed("len == 50", "Brax/BraxHexwin/SetupHexwin", 492);
  std::memcpy(block, image(hexw::kHighScores), kHighScoreBytes);
}

// ---- samples ----

void SoundHX::PowerOn() {
  rpm = 0;
  engineSound = kNone;
  engineOff = 1;
  pitch = 1024;
  boost = 0;
  intro = followUp = loopingEffect = kNone;
}

// The intros, looping effects and effect groups are loaded at once too.
void SoundHX::Init() {
  const s_data* table = HexwSoundTable();
  Sound65::Init(table);
  for (const s_data* d = table; d->id != -1; ++d)
    if ((d->action == 36 || d->action == 39 || d->action == 40) && d->file.name) Load(d->id, false);
}

const char* SoundHX::PathName() { return kHexwSampleFolder; }

void SoundHX::Action(int id, const s_data* d, int action) {
  if (id == 0 || !d) return;
  switch (action) {
    case 35:
      FadeMusic(-1);
      for (int remembered : {intro, followUp})
        if (remembered != kNone) Fade(remembered);
      break;
    case 36:
      KillMusic();
      intro = id;
      followUp = d->argument;
      music = Sound(id);
      Sound65::Action(id, d, 5);
      break;
    case 37:
      if (followUp != kNone) BaseAction(followUp);
      if (intro != kNone) Kill(intro);
      break;
    case 38: DoEngine(id); break;
    case 39:
      // An entry without a file stops the looping effect, and a new id replaces it. Repeating the
      // current id leaves it playing.
      if (!d->file.name) {
        if (loopingEffect != kNone) Kill(loopingEffect);
        loopingEffect = kNone;
      } else if (id != loopingEffect) {
        if (loopingEffect != kNone) Kill(loopingEffect);
        loopingEffect = id;
        Sound65::Action(id, d, 5);
      }
      break;
    case 40: {
      // Ids below 54 belong to group 48 (drop-off 52), the others to group 54 (drop-off 58).
      // Argument 0 restarts the base and silences the drop-off, 1-4 fade the base, 5 kills both,
      // and other values do nothing.
      const int base = id < 54 ? 48 : 54, dropOff = base + 4;
      const int arg = d->argument;
      if (arg == 0) {
        Kill(dropOff);
        if (const s_data* b = Info(base)) Sound65::Action(base, b, 4);
      } else if (arg <= 4) {
        Fade(base);
      } else if (arg == 5) {
        Kill(base);
        Kill(dropOff);
      }
      break;
    }
    default: Sound65::Action(id, d, action); break;
  }
}

void SoundHX::DoEngine(int id) {
  int step = 0;
  switch (id) {
    // Only 23 clears engineOff. Until then the commands still move rpm and boost but play nothing.
    case 23: engineOff = 0; break;
    case 25: step = 1; break;
    case 26: step = -1; break;
    case 27: boost = 0; break;
    case 28: boost = 1; break;
    case 29:
    case 30:
      rpm = 0;
      SetEngineSound(kNone);
      engineOff = 1;
      return;
    default: return;
  }
  rpm += step;
  int next;
  if (boost) {
    next = 7;
  } else if (step >= 0) {
    // Rising uses sounds 1-3 and falling uses 1, 5 and 6, split at 28 and 57: e.g. rpm 29 plays 2
    // when rising and 5 when falling.
    next = rpm < 1 ? engineSound : rpm <= 28 ? 1 : rpm <= 57 ? 2 : 3;
  } else {
    next = rpm <= 28 ? 1 : rpm <= 57 ? 5 : 6;
  }
  // At zero rpm the engine falls back to sound 0 and boost is dropped, whichever branch chose
  // next.
  if (rpm < 1) {
    rpm = 0;
    next = 0;
    boost = 0;
  }
  if (engineOff) return;
  // The pitch is worked out for the sound playing before this step.
  SetEnginePitch(GetEnginePitch());
  SetEngineSound(next);
}

int SoundHX::GetEnginePitch() const {
  switch (engineSound) {
    case 0: return 1024;
    case 1:
    // Each band reaches 1024 at its top rpm: e.g. sound 2 at rpm 40 gives 1024 - 17 * 7 = 905.
    case 4: return 1024 - (28 - rpm) * 7;
    case 2:
    case 5: return 1024 - (57 - rpm) * 7;
    case 3:
    case 6: return 1024 - (92 - rpm) * 7;
    case 7: {
      const int p = 1024 - (138 - rpm) * 9;
      // E.g. boost at rpm 0 gives 1024 - 1242, below 1, so the floor 256 is used.
      return p < 1 ? 256 : p;
    }
    default: return pitch;
  }
}

void SoundHX::SetEnginePitch(int p) {
  pitch = p;
  if (engineSound == kNone) return;
  // The speed is 11025 scaled by p / 1024: 905 gives 9743.
  if (CSound* s = Sound(kEngineSample + engineSound)) s->Speed(p * 11025 / 1024);
}

void SoundHX::SetEngineSound(int n) {
  if (n == engineSound) return;
  if (engineSound != kNone) Kill(kEngineSample + engineSound);
  engineSound = n;
  // engineSound is updated even when nothing plays, so a later call with the same n is ignored.
  if (n == kNone || !ShouldPlay(50)) return;
  Load(kEngineSample + n, false);
  if (CSound* s = Sound(kEngineSample + n)) s->PlayLoopedFromStart();
}
