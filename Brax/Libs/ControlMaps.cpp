/*
 * Turns pad control words and stick values into the inputs of tank and driving cabinets. The
 * set-up functions write the file-level state: the tank functions of each source, the steering and
 * pedal modes, the current steering and a static pedal value. The per-frame mappers then read that
 * state, so set-up has to run before mapping. MapTankControls passes each source through one tank
 * function and merges the results. MapDrivingControls updates the steering and then asks GasPedal,
 * whose value carries over between calls.
 */
#include "ControlMaps.h"

#include <algorithm>

#include "menu_catalogue.h"
#include "pads.h"

// Each holds a TankFunction; after a reset, all are kTankDisabled.
int32_t leftStickFunc, rightStickFunc, dpadFunc;
int32_t steerMap, gasMap;
// Kept between calls so that d-pad steering can build up; a reset and SetDrivingMap both centre
// it.
uint16_t currentSteer = 128;
// Shared by every pedal mode, so a relative mode starts from whatever the previous call left, even
// one in another mode.
static int gasValue;

// Index: up + 2 down + 4 left + 8 right; opposite directions cancel.
const uint8_t padTo8[16] = {8, 0, 4, 8, 6, 7, 5, 6, 2, 1, 3, 2, 8, 0, 4, 8};
// Per position: left forward, left reverse, right forward, right reverse, one nibble each.
const uint32_t posMap[9] = {0xF0F0, 0xF000, 0xF00F, 0x000F, 0x0F0F, 0x0F00, 0x0FF0, 0x00F0, 0x0000};

namespace {
constexpr uint32_t kUp = ControlUp, kDown = ControlDown, kLeft = ControlLeft, kRight = ControlRight;
constexpr int kStickCentre = 128;
constexpr uint16_t kNoStick = 0x8000;
constexpr int kGames = int(sizeof EmulatorStickMode);

// A source's directions moved down to the d-pad's bit positions 6-9.
uint32_t asDpad(uint32_t word, int shift) { return (word >> shift) & kDpadBits; }

// Starts from the whole word and changes only this function's outputs, so every other bit passes
// through.
uint32_t applyTankFunction(int32_t function, uint32_t word, uint32_t directions) {
  switch (function) {
    case kTankMovement:
      return SetMovementMode(word, directions);
    case kTankTurret:
      word = SetBit(word, kTurretLeft, directions & kLeft);
      return SetBit(word, kTurretRight, directions & kRight);
    case kTankLeftTread:
      word = SetBit(word, kLeftTreadForward, directions & kUp);
      return SetBit(word, kLeftTreadReverse, directions & kDown);
    case kTankRightTread:
      word = SetBit(word, kRightTreadForward, directions & kUp);
      return SetBit(word, kRightTreadReverse, directions & kDown);
    default:
      return word;
  }
}

int clampByte(int v) { return std::clamp(v, 0, 255); }
}  // namespace

void ResetControlMaps() {
  leftStickFunc = rightStickFunc = dpadFunc = kTankDisabled;
  steerMap = gasMap = 0;
  currentSteer = kStickCentre;
  gasValue = 0;
}

void MapAnalogStick(int game, uint16_t* x, uint16_t* y) {
  if (game < 0 || game >= kGames) return;
  switch (EmulatorStickMode[game]) {
    case 1:
      x[0] = x[1];
      y[0] = y[1];
      x[1] = y[1] = kStickCentre;
      break;
    case 2:
      x[0] = uint16_t((x[0] + x[1]) >> 1);
      y[0] = uint16_t((y[0] + y[1]) >> 1);
      break;
    default:
      break;
  }
}

uint32_t SuppressStart(uint32_t word, int player, uint32_t mask, uint32_t bits) {
  // Players outside 0-31 count as not in play, so the shift never goes past the mask's width.
  const bool inPlay = player >= 0 && player < 32 && ((mask >> player) & 1);
  return inPlay ? word : word & ~bits;
}

int32_t InsertTurret(int32_t value, int turret) {
  // Without a turret, option values 2 and 3 step over kTankTurret and become 3 (left tread) and 4
  // (right tread).
  if (turret || value < 2) return value;
  return value + 1;
}

void SetTankMap(const uint8_t* settings, int turret) {
  if (!settings) return;
  leftStickFunc = InsertTurret(settings[0], turret);
  rightStickFunc = InsertTurret(settings[1], turret);
  dpadFunc = InsertTurret(settings[2], turret);
}

uint32_t SetBit(uint32_t word, uint32_t mask, int condition) {
  return condition ? word | mask : word & ~mask;
}

uint32_t SetMovementMode(uint32_t word, uint32_t directions) {
  // Example: up and left give index 1 + 4 = 5, padTo8[5] = 7 and posMap[7] = 0x00F0, so only the
  // right tread goes forward.
  const uint32_t position = padTo8[(directions >> 6) & 15];
  const uint32_t treads = posMap[position];
  word = SetBit(word, kLeftTreadForward, treads & 0xF000);
  word = SetBit(word, kLeftTreadReverse, treads & 0x0F00);
  word = SetBit(word, kRightTreadForward, treads & 0x00F0);
  return SetBit(word, kRightTreadReverse, treads & 0x000F);
}

uint32_t MapTankControls(uint32_t word) {
  // Shifting by 4 and by 8 moves the left stick's bits 10-13 and the right stick's bits 14-17 onto
  // the d-pad positions that the functions read.
  const uint32_t fromLeftStick = applyTankFunction(leftStickFunc, word, asDpad(word, 4));
  const uint32_t fromRightStick = applyTankFunction(rightStickFunc, word, asDpad(word, 8));
  const uint32_t fromDpad = applyTankFunction(dpadFunc, word, word & kDpadBits);
  // Tread bits from the input always survive. A turret bit in the input is lost only when all
  // three sources are turret functions.
  return fromLeftStick | fromRightStick | fromDpad | (word & kTreadBits);
}

void SetDrivingMap(const uint8_t* settings) {
  // The steering is centred even when settings is null, and then the modes stay as they were.
  currentSteer = kStickCentre;
  if (!settings) return;
  steerMap = settings[0];
  gasMap = settings[1];
}

int SaturateAdd(int a, int b) { return clampByte(a + b); }

void MapDrivingControls(uint32_t word, const uint16_t* xaxis, const uint16_t* yaxis,
                        uint16_t* steer, uint16_t* pedal) {
  steer[0] = steer[1] = 0;
  pedal[0] = pedal[1] = 0;
  switch (steerMap) {
    case 0: {
      const bool left = word & kLeft, right = word & kRight;
      // Steers by 4 per call: from 128, holding right for 32 calls reaches 255, where the clamp
      // holds it.
      const int d = left == right ? 0 : (right ? 4 : -4);
      currentSteer = uint16_t(SaturateAdd(currentSteer, d));
      break;
    }
    case 1: currentSteer = xaxis[0]; break;
    case 2: currentSteer = xaxis[1]; break;
    default: break;
  }
  steer[0] = currentSteer;
  pedal[0] = GasPedal(gasMap, word, yaxis);
}

uint8_t GasPedal(int mode, uint32_t word, const uint16_t* ysticks) {
  switch (mode) {
    case 0:
    case 2: {
      const uint16_t y = ysticks[mode / 2];
      // Inverted so that stick up (0) gives the full pedal of 255; kNoStick gives 128.
      gasValue = y == kNoStick ? kStickCentre : clampByte(255 - int(y));
      break;
    }
    case 1:
    case 3: {
      const uint16_t y = ysticks[mode / 2];
      // A y of 113-143 falls in the dead band around the centre and leaves the pedal as it is.
      if (y == kNoStick || (y >= 113 && y <= 143)) break;
      // Example: y = 0 gives d = 128 × 255 / 128 = 255, so the pedal moves by 255 × 4 / 16 = 63.
      const int d = (kStickCentre - int(y)) * 255 / 128;
      gasValue = clampByte(gasValue + d * 4 / 16);
      break;
    }
    case 4:
      gasValue = (word & kUp) ? 255 : (word & kDown) ? 0 : kStickCentre;
      break;
    case 5:
      // Up is tested first, so up held with down still raises the pedal by 2.
      if (word & kUp)
        gasValue = clampByte(gasValue + 2);
      else if (word & kDown)
        gasValue = clampByte(gasValue - 2);
      break;
    default:
      break;
  }
  return uint8_t(gasValue);
}
