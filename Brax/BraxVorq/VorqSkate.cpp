/*
 * Drives the skateboard sound objects from action requests. update() sends the jump codes 100-105
 * to the take-off, air-loop and landing sounds, and any other value to roll(), which swaps the
 * looped speed sound. state holds the current speed or jump phase, and lastSpeed holds the speed
 * seen before it; landing() uses lastSpeed to pick the landing variant. Sounds go out only through
 * the Player callbacks, and each one is checked for null before use.
 */
#include "VorqSkate.h"

#include <algorithm>

namespace vorq {

namespace {
bool isSpeed(int s) { return s >= 0 && s <= 15; }
}  // namespace

// Out-of-range speeds are clamped first; for example, speed 9 gives step 2, which makes the ground
// landing object 214 + 2 = 216.
int SkateMachine::landing(int speed) {
  static constexpr int kSteps[16] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4};
  return kSteps[std::clamp(speed, 0, 15)];
}

void SkateMachine::kill() {
  if (player.killAll) player.killAll();
}

void SkateMachine::start() {
  skating = 1;
  update(0);
}

void SkateMachine::roll(int speed) {
  // Clamping means slower() at speed 0 asks for -1 and stays at 0. The old loop is stopped only
  // when state was a speed, not a jump code or kNone.
  const int n = std::clamp(speed, 0, 15);
  if (n == state) return;
  if (isSpeed(state) && player.stop) player.stop(kFirstSpeedLoop + state);
  state = n;
  if (skating && player.loop) player.loop(kFirstSpeedLoop + n);
}

void SkateMachine::update(int n) {
  // Taken before a jump code overwrites state, so the landings still know the speed.
  if (isSpeed(state)) lastSpeed = state;
  auto play = [this](int object) {
    if (player.playFromStart) player.playFromStart(object);
  };
  switch (n) {
    case 100:
    case 102:
      kill();
      // Without a speed seen since reset, or while not skating, the jump code is ignored and state
      // is kept.
      if (lastSpeed != kNone && skating) {
        play(kTakeOff);
        state = n;
        if (player.loop) player.loop(n == 102 ? kSpinLoop : kAirLoop);
      }
      return;
    case 104:
      kill();
      if (lastSpeed != kNone && skating) {
        play(kGroundLanding + landing(lastSpeed));
        state = 104;
      }
      return;
    case 105:
      kill();
      // Rolling on at lastSpeed happens only straight after a ground landing.
      if (skating && state == 104) roll(lastSpeed);
      return;
    case 103:
      kill();
      if (skating && state == 102) {
        play(kSpinLanding + landing(lastSpeed));
        roll(lastSpeed);
      }
      return;
    case 101:
      kill();
      if (skating && state == 100) {
        play(kLanding + landing(lastSpeed));
        roll(lastSpeed);
      }
      return;
    default: roll(n); return;
  }
}

}  // namespace vorq
