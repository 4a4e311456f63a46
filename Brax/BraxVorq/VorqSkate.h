// The skateboard's rolling sound: sixteen looped speed sounds (objects
// 185-200), a take-off (203) with a mid-air loop (201 or 202 after a spin),
// the landings (204-208 plain, 209-213 after a spin, 214-218 on the ground),
// chosen by the last speed. The sample player's actions 38-53 drive it; the
// sounds are played through the callbacks, so the machine is tested alone.
#pragma once

#include <cstdint>

namespace vorq {

class SkateMachine {
public:
  struct Player {
    void (*playFromStart)(int object) = nullptr;
    void (*loop)(int object) = nullptr;
    void (*stop)(int object) = nullptr;
    void (*killAll)() = nullptr;  // objects 185-225
  };

  static constexpr int kNone = -1;
  static constexpr int kFirstSpeedLoop = 185;
  static constexpr int kTakeOff = 203;
  static constexpr int kAirLoop = 201, kSpinLoop = 202;
  static constexpr int kLanding = 204, kSpinLanding = 209, kGroundLanding = 214;
  static constexpr int kFirstObject = 185, kLastObject = 225;

  void reset() {
    state = kNone;
    lastSpeed = kNone;
    skating = 0;
  }
  // Actions 38-44 and 52-53 (and the skating switch of 27, 48, 49, 51).
  void start();                      // 38
  void faster() { update(state + 1); }  // 39
  void slower() { update(state - 1); }  // 40
  void stopSkating() {
    state = kNone;
    skating = 0;
  }
  // 100/102 take-off (plain/spin), 101/103 their landings, 104 a ground
  // landing, 105 rolling on after it; anything else is a speed request.
  void update(int n);
  void kill();

  Player player;
  int32_t state = kNone;      // a speed 0-15, or 100-105 during a jump
  int32_t lastSpeed = kNone;  // 0-15
  int32_t skating = 0;

private:
  void roll(int speed);
  static int landing(int speed);
};

}  // namespace vorq
