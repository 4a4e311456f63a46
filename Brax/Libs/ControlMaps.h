// Pad control maps of the board programs.
//
// Each program's UpdateControls chains the maps its arcade controls need:
//   MapAnalogStick      stick blending by the game's stick mode (TIVVERY, GLEDDO)
//   SuppressStart       a pad whose player is not in play loses a button (HOLMG, WUDDLE, ZOFF)
//   MapTankControls     two treads and a turret from sticks and d-pad (GRAS, WUDDLE);
//                       set up by SetTankMap from the game's option bytes
//   MapDrivingControls  steering and pedal (HEXW); set up by SetDrivingMap
// The set-up functions run from EmulatorDifficulty at every game switch.
//
// Control words are the front end's ControlBits; stick arrays hold one pad's
// two values, index 0 the left stick and 1 the right stick, centre 128.
#pragma once

#include <cstdint>

// Direction bits, each group in the order up, down, left, right.
constexpr uint32_t kDpadBits = 0x3C0;
constexpr uint32_t kLeftStickBits = 0x3C00;
constexpr uint32_t kRightStickBits = 0x3C000;

// Tank outputs.
constexpr uint32_t kLeftTreadForward = 0x100000;
constexpr uint32_t kLeftTreadReverse = 0x200000;
constexpr uint32_t kRightTreadForward = 0x400000;
constexpr uint32_t kRightTreadReverse = 0x800000;
constexpr uint32_t kTreadBits = 0xF00000;
constexpr uint32_t kTurretLeft = 0x1000000;
constexpr uint32_t kTurretRight = 0x2000000;

// Tank functions of a source (sticks and d-pad).
enum TankFunction : int32_t {
  kTankDisabled = 0,
  kTankMovement = 1,
  kTankTurret = 2,
  kTankLeftTread = 3,
  kTankRightTread = 4,
};

// The maps' state: one set per program.
extern int32_t leftStickFunc, rightStickFunc, dpadFunc;
extern int32_t steerMap, gasMap;
extern uint16_t currentSteer;
extern const uint8_t padTo8[16];
extern const uint32_t posMap[9];

// Power-on state of the maps and of the pedal (tests call it in SetUp).
void ResetControlMaps();

// Stick mode 1: the right stick becomes the left one; mode 2: the two are averaged.
void MapAnalogStick(int game, uint16_t* x, uint16_t* y);
// `word` without `bits` unless bit `player` of `mask` is set.
uint32_t SuppressStart(uint32_t word, int player, uint32_t mask, uint32_t bits);

// The turret-less game's option values 0-3 ("Disabled", "Movement",
// "Left hand", "Right hand") as tank functions 0, 1, 3, 4.
int32_t InsertTurret(int32_t value, int turret);
void SetTankMap(const uint8_t* settings, int turret);
uint32_t SetBit(uint32_t word, uint32_t mask, int condition);
// Bits 6-9 of `directions` (up, down, left, right) pick one of nine positions,
// whose tread bits are set and the others cleared.
uint32_t SetMovementMode(uint32_t word, uint32_t directions);
uint32_t MapTankControls(uint32_t word);

void SetDrivingMap(const uint8_t* settings);
int SaturateAdd(int a, int b);
// Clears steer[0..1] and pedal[0..1], then stores the steering (0-255, centre
// 128) in steer[0] and the pedal (0-255) in pedal[0].
void MapDrivingControls(uint32_t word, const uint16_t* xaxis, const uint16_t* yaxis,
                        uint16_t* steer, uint16_t* pedal);

// The board programs' pedal, 0-255, kept between calls. Modes: 0 left stick
// absolute, 1 left stick relative, 2 right stick absolute, 3 right stick
// relative, 4 d-pad absolute, 5 d-pad relative. ysticks: the pad's two y values.
uint8_t GasPedal(int mode, uint32_t word, const uint16_t* ysticks);
