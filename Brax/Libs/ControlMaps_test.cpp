// Pad control maps: stick blending, Start suppression, tank and driving maps
// and the board programs' pedal.
#include <gtest/gtest.h>

#include <cstdint>

#include "ControlMaps.h"
#include "menu_catalogue.h"
#include "pads.h"

namespace {

constexpr uint32_t kDpadUp = ControlUp, kDpadDown = ControlDown, kDpadLeft = ControlLeft,
                   kDpadRight = ControlRight;
constexpr uint32_t kLeftUp = ControlLeftStickUp, kLeftLeft = ControlLeftStickLeft;
constexpr uint32_t kRightUp = ControlRightStickUp, kRightDown = ControlRightStickDown,
                   kRightLeft = ControlRightStickLeft;
constexpr uint32_t kCross = ControlCross, kSquare = ControlSquare;
constexpr int kGame = 20;

class ControlMapsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetControlMaps();
    EmulatorStickMode[kGame] = 0;
  }
  void TearDown() override { EmulatorStickMode[kGame] = 0; }
};

TEST_F(ControlMapsTest, AnalogStickByStickMode) {
  struct Case {
    uint8_t mode;
    uint16_t x[2], y[2];
    uint16_t wantX[2], wantY[2];
  };
  const Case cases[] = {
      {0, {10, 200}, {20, 220}, {10, 200}, {20, 220}},
      {1, {10, 200}, {20, 220}, {200, 128}, {220, 128}},
      {2, {0, 128}, {255, 0}, {64, 128}, {127, 0}},
      {7, {10, 200}, {20, 220}, {10, 200}, {20, 220}},  // unknown modes leave the sticks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    EmulatorStickMode[kGame] = c.mode;
    uint16_t x[2] = {c.x[0], c.x[1]}, y[2] = {c.y[0], c.y[1]};
    MapAnalogStick(kGame, x, y);
    EXPECT_EQ(x[0], c.wantX[0]);
    EXPECT_EQ(x[1], c.wantX[1]);
    EXPECT_EQ(y[0], c.wantY[0]);
    EXPECT_EQ(y[1], c.wantY[1]);
  }
  uint16_t x[2] = {1, 2}, y[2] = {3, 4};
  MapAnalogStick(99, x, y);  // no such game: untouched
  MapAnalogStick(-1, x, y);
  EXPECT_EQ(x[0], 1);
  EXPECT_EQ(y[1], 4);
}

TEST_F(ControlMapsTest, SuppressStartDropsTheButtonOfPlayersNotInPlay) {
  struct Case {
    uint32_t word;
    int player;
    uint32_t mask, bits, want;
  };
  const Case cases[] = {
      {kCross | 0x10, 2, 0x3, kCross, 0x10},
      {kCross | 0x10, 1, 0x3, kCross, kCross | 0x10},
      {ControlCircle | kCross, 3, 0x8, ControlCircle, ControlCircle | kCross},
      {ControlCircle | kCross, 0, 0x0, ControlCircle, kCross},
      {kCross, 40, 0xFFFFFFFF, kCross, 0},  // a player number beyond the mask is not in play
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    EXPECT_EQ(SuppressStart(c.word, c.player, c.mask, c.bits), c.want);
  }
}

TEST_F(ControlMapsTest, InsertTurretAndTankMapSetUp) {
  EXPECT_EQ(InsertTurret(0, 0), 0);
  EXPECT_EQ(InsertTurret(1, 0), 1);
  EXPECT_EQ(InsertTurret(2, 0), kTankLeftTread);   // "Left hand"
  EXPECT_EQ(InsertTurret(3, 0), kTankRightTread);  // "Right hand"
  EXPECT_EQ(InsertTurret(2, 1), kTankTurret);
  const uint8_t options[3] = {1, 2, 3};
  SetTankMap(options, 0);
  EXPECT_EQ(leftStickFunc, kTankMovement);
  EXPECT_EQ(rightStickFunc, kTankLeftTread);
  EXPECT_EQ(dpadFunc, kTankRightTread);
  SetTankMap(options, 1);
  EXPECT_EQ(rightStickFunc, kTankTurret);
  SetTankMap(nullptr, 0);  // no option bytes: the map stays
  EXPECT_EQ(rightStickFunc, kTankTurret);
}

TEST_F(ControlMapsTest, MovementPositionsFromEveryDirectionCombination) {
  // Every combination of the four directions on the d-pad's bits.
  const uint32_t want[16] = {
      0,                                                    // centre
      kLeftTreadForward | kRightTreadForward,               // up: forward
      kLeftTreadReverse | kRightTreadReverse,               // down: reverse
      0,                                                    // up + down cancel
      kLeftTreadReverse | kRightTreadForward,               // left: spin left
      kRightTreadForward,                                   // up-left
      kLeftTreadReverse,                                    // down-left
      kLeftTreadReverse | kRightTreadForward,               // left (up and down cancel)
      kLeftTreadForward | kRightTreadReverse,               // right: spin right
      kLeftTreadForward,                                    // up-right
      kRightTreadReverse,                                   // down-right
      kLeftTreadForward | kRightTreadReverse,               // right
      0,                                                    // left + right cancel
      kLeftTreadForward | kRightTreadForward,               // up
      kLeftTreadReverse | kRightTreadReverse,               // down
      0,                                                    // all four
  };
  for (uint32_t d = 0; d < 16; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(SetMovementMode(kTreadBits | kCross, d << 6), want[d] | kCross);
  }
}

TEST_F(ControlMapsTest, TankWordFromThreeSources) {
  struct Case {
    const char* what;
    int32_t left, right, dpad;
    uint32_t word, want;
  };
  const Case cases[] = {
      {"left stick Movement, up-left: right tread forward only", kTankMovement, 0, 0,
       kLeftUp | kLeftLeft, kLeftUp | kLeftLeft | kRightTreadForward},
      {"d-pad Movement, left and right cancel", 0, 0, kTankMovement, kDpadLeft | kDpadRight,
       kDpadLeft | kDpadRight},
      {"left tread up while Square holds left tread reverse", kTankLeftTread, 0, 0,
       kLeftUp | kSquare, kLeftUp | kSquare | kLeftTreadForward},
      {"right tread from the right stick, down", 0, kTankRightTread, 0, kRightDown,
       kRightDown | kRightTreadReverse},
      {"turret from the d-pad", 0, 0, kTankTurret, kDpadLeft, kDpadLeft | kTurretLeft},
      {"turret bits of the word kept unless every source is a turret", kTankTurret, 0, 0,
       kTurretRight, kTurretRight},
      {"turret bits cleared when all three sources are turrets", kTankTurret, kTankTurret, kTankTurret,
       kTurretRight | kRightLeft, kRightLeft | kTurretLeft},
      {"a centred Movement source keeps the buttons' tread bits", kTankMovement, kTankMovement,
       kTankMovement, kRightTreadReverse, kRightTreadReverse},
      {"disabled sources add nothing", 0, 0, 0, kLeftUp | kRightUp | kDpadUp, kLeftUp | kRightUp | kDpadUp},
      {"an unknown function adds nothing", 9, 0, 0, kLeftUp, kLeftUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    leftStickFunc = c.left;
    rightStickFunc = c.right;
    dpadFunc = c.dpad;
    EXPECT_EQ(MapTankControls(c.word), c.want);
  }
}

TEST_F(ControlMapsTest, DrivingSteersFromTheDpadClampedAndFromSticks) {
  const uint8_t dpadSteering[2] = {0, 4};
  SetDrivingMap(dpadSteering);
  uint16_t x[2] = {128, 128}, y[2] = {128, 128}, steer[2] = {9, 9}, pedal[2] = {9, 9};
  for (int frame = 0; frame < 40; ++frame) MapDrivingControls(kDpadRight, x, y, steer, pedal);
  EXPECT_EQ(steer[0], 255);  // clamped, not 128 + 160
  EXPECT_EQ(steer[1], 0);
  EXPECT_EQ(pedal[0], 128);  // pedal mode 4 with nothing held
  EXPECT_EQ(pedal[1], 0);
  MapDrivingControls(kDpadLeft | kDpadRight, x, y, steer, pedal);
  EXPECT_EQ(steer[0], 255);
  for (int frame = 0; frame < 100; ++frame) MapDrivingControls(kDpadLeft | kDpadUp, x, y, steer, pedal);
  EXPECT_EQ(steer[0], 0);
  EXPECT_EQ(pedal[0], 255);

  const uint8_t stickSteering[2][2] = {{1, 0}, {2, 2}};
  x[0] = 40;
  x[1] = 210;
  y[0] = 0;
  y[1] = 255;
  SetDrivingMap(stickSteering[0]);
  EXPECT_EQ(currentSteer, 128);
  MapDrivingControls(0, x, y, steer, pedal);
  EXPECT_EQ(steer[0], 40);
  EXPECT_EQ(pedal[0], 255);  // left stick pushed fully up
  SetDrivingMap(stickSteering[1]);
  MapDrivingControls(0, x, y, steer, pedal);
  EXPECT_EQ(steer[0], 210);
  EXPECT_EQ(pedal[0], 0);  // right stick pulled fully down

  const uint8_t otherSteering[2] = {7, 4};
  SetDrivingMap(otherSteering);
  MapDrivingControls(kDpadRight, x, y, steer, pedal);
  EXPECT_EQ(steer[0], 128);  // unknown steering source keeps the centre
}

TEST_F(ControlMapsTest, PedalModes) {
  struct Step {
    int mode;
    uint32_t word;
    uint16_t yLeft, yRight;
    int want;
  };
  // One sequence: the relative modes build on the value the previous step left.
  const Step steps[] = {
      {0, 0, 0, 128, 255},       // left absolute, stick up
      {0, 0, 0x8000, 128, 128},  // no stick: centre
      {2, 0, 0, 200, 55},        // right absolute
      {1, 0, 120, 0, 55},        // relative inside the dead band (113-143): no change
      {1, 0, 0x8000, 0, 55},     // no stick: no change
      {1, 0, 0, 0, 118},         // d = 255, moves by 255 x 4 / 16 = 63
      {3, 0, 0, 100, 118 + 13},  // d = 28 x 255 / 128 = 55, moves by 13
      {3, 0, 0, 255, 131 - 63},  // d = -127 x 255 / 128 = -253, moves by -63
      {1, 0, 255, 0, 5},
      {1, 0, 255, 0, 0},         // clamped at 0
      {4, kDpadUp | kDpadDown, 0, 0, 255},
      {4, kDpadDown, 0, 0, 0},
      {4, 0, 0, 0, 128},
      {5, kDpadUp, 0, 0, 130},
      {5, kDpadDown, 0, 0, 128},
      {5, kDpadUp | kDpadDown, 0, 0, 130},  // up wins
      {9, kDpadUp, 0, 0, 130},              // unknown mode keeps the value
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    const uint16_t y[2] = {s.yLeft, s.yRight};
    EXPECT_EQ(GasPedal(s.mode, s.word, y), s.want);
  }
  gasMap = 5;
  uint16_t y[2] = {128, 128};
  for (int n = 0; n < 200; ++n) GasPedal(5, kDpadUp, y);
  EXPECT_EQ(GasPedal(5, 0, y), 255);
}

}  // namespace
