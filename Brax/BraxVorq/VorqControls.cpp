/*
 * Turns one player's pad word and stick position into the board's inputs. PlayerBits collects
 * buttons and coin, derives a stick angle byte with a dead zone and an eight-step limit per call,
 * and hands the angle value and steering value to WRANGL and the sound model. AssignHW and
 * UpdateHW push buttons, spin and a new coin once a frame.
 */
#include "VorqControls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "VorqBoard.h"
#include "mac65_Vorq.h"

namespace vorq {

ControlState controls;
uint8_t last_babs;

namespace {
// The stick's angle constants as the game's tables were built with them (not
// exactly pi and 2 pi).
constexpr double kHalfTurn = 3.1415269;
constexpr double kTurn = 6.2830538;
constexpr int32_t kStepsPerTurn = 143;
constexpr int kMaxStep = 8;
constexpr int kDeadZone = 401;

void toMachine() {
  WRANGL = steering(controls.angleValue);
  m65.angle = uint8_t(controls.angleValue);
}

void newFrameOnMachine(bool paused, uint16_t spin) {
  if (paused) return;
  // Active low: a pressed kick or jump becomes 0, and the other stays 1.
  setswitch(controls.buttons, kKick | kJump);
  m65.spin = uint16_t(m65.spin + spin);
  if (newCoin()) m65.addCredit();
}
}  // namespace

int32_t steering(int32_t angleValue) { return std::clamp<int32_t>(72 - angleValue, 0, kStepsPerTurn); }

void controlsPowerOn() {
  controls = ControlState{};
  last_babs = 0;
}

void ClearAction() {
  controls.previousCoin = controls.coin;
  controls.coin = 0;
  controls.buttons = 0;
  controls.spinDelta = 0;
}

// A coin counts only on its first frame, because ClearAction moves the last coin into
// previousCoin.
int newCoin() { return controls.coin && !controls.previousCoin ? 1 : 0; }

void PlayerBits(uint32_t bits, uint16_t* x, uint16_t* y) {
  ControlState& c = controls;
  if (bits & (kPadCross | kPadStart)) c.buttons |= kKick;
  if (bits & (kPadCircle | kPadSecondStart)) c.buttons |= kJump;
  if (bits & kPadTriangle) c.coin = 1;

  int sx = x ? *x : 128, sy = y ? *y : 128;
  if (bits & kPadDirections) {
    sx = sy = 128;
    if (bits & kPadUp) sy = 1;
    if (bits & kPadDown) sy += 127;
    if (bits & kPadLeft) sx -= 127;
    if (bits & kPadRight) sx += 127;
    if (x) *x = uint16_t(sx);
    if (y) *y = uint16_t(sy);
  }

  last_babs = c.angleByte;
  const int dx = (sx - 128) * 1000 / 127, dy = (sy - 128) * 1000 / 127;
  // Offsets run from -1000 to 1000; inside the dead zone the angle byte keeps its last value.
  if (std::abs(dx) + std::abs(dy) >= kDeadZone) {
    // -0.0 would turn a stick held straight left into angle -pi (byte 0)
    // instead of +pi (byte 255): the vertical part is taken as +0.0 then.
    const double vertical = dy == 0 ? 0.0 : -dy / 1000.0;
    // A stick held right gives atan2 0 plus kHalfTurn, which is byte 127; a stick held up gives
    // byte 191.
    const double sum = std::atan2(vertical, dx / 1000.0) + kHalfTurn;
    c.angleByte = sum < 0 ? 0 : uint8_t(std::min(255, int(sum * 255 / kTurn)));
  }
  c.angleByte = uint8_t(c.angleByte + uint8_t(c.spinDelta));
  c.spinDelta = 0;

  // This is the wrapped signed change: going from 250 to 5 is +11, clamped to +8, which gives byte
  // 2.
  int d = int8_t(uint8_t(c.angleByte - last_babs));
  if (d > kMaxStep || d < -kMaxStep) {
    d = std::clamp(d, -kMaxStep, kMaxStep);
    c.angleByte = uint8_t(last_babs + d);
  }
  const int now = int8_t(c.angleByte), before = int8_t(last_babs);
  // Set only when the signed byte crosses zero near zero, for example from 254 to 3, and not at
  // the 127/128 seam.
  if ((now < 0) != (before < 0) && std::abs(now) + std::abs(before) < 128) m65.zeroCrossing = 1;

  // The clamped change in game steps, so 8 becomes 4; the next call adds it to the angle byte
  // unless ClearAction clears it first.
  c.spinDelta = d * kStepsPerTurn / 255;
  // Byte 127 gives int8(191) = -65, which becomes -36, and steering turns that into 108.
  c.angleValue = int8_t(uint8_t(c.angleByte + 64)) * kStepsPerTurn / 255;
  toMachine();
}

void AssignHW(bool paused) { newFrameOnMachine(paused, controls.spinWord); }

void UpdateHW(bool paused) {
  last_babs = controls.angleByte;
  ClearAction();
  toMachine();
  newFrameOnMachine(paused, uint16_t(controls.spinDelta));
}

}  // namespace vorq
