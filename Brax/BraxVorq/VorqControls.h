// The rotating joystick, the two buttons and the coin of the T-11 program:
// one player's pad word and stick position become the switch bits, credits,
// the stick angle (reported through the sound board) and the steering value
// WRANGL that a hook pokes into the game's RAM.
#pragma once

#include <cstdint>

namespace vorq {

// Bits of the front end's mapped control word.
constexpr uint32_t kPadStart = 0x10;
constexpr uint32_t kPadLeft = 0x400, kPadRight = 0x800, kPadUp = 0x1000, kPadDown = 0x2000;
constexpr uint32_t kPadDirections = 0x3C00;
constexpr uint32_t kPadCross = 0x40000, kPadCircle = 0x80000, kPadTriangle = 0x100000;
constexpr uint32_t kPadSecondStart = 0x80000000u;

// Switch bits (active low in the switch word).
constexpr uint16_t kKick = 0x80, kJump = 0x40;

struct ControlState {
  uint16_t buttons = 0;     // switch bits pressed this frame
  uint16_t spinWord = 0;    // added to the sound board's spin counter each frame (nothing sets it)
  int32_t angleValue = 0;   // -71 to 71 around the game's zero
  uint8_t angleByte = 0;    // the stick angle, 0-255
  int32_t spinDelta = 0;    // this frame's rotation in angle steps
  int32_t coin = 0, previousCoin = 0;
};

extern ControlState controls;
extern uint8_t last_babs;  // the angle byte at the start of the frame

void controlsPowerOn();
void ClearAction();
// One player's control word and stick (0-255, centre 128; overwritten while
// a digital direction is held).
void PlayerBits(uint32_t bits, uint16_t* x, uint16_t* y);
// Buttons to the switch word, the spin word and a new coin to the sound
// board; nothing while the game is paused.
void AssignHW(bool paused);
// The start-up hardware update: steering value and angle from the current
// angle, then AssignHW's work with the (cleared) spin delta.
void UpdateHW(bool paused);
int newCoin();
// The steering value for an angle value: 72 - value, clamped to 0-143.
int32_t steering(int32_t angleValue);

}  // namespace vorq
