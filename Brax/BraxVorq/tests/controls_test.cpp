// The rotating joystick, buttons and coin through to the switch word, the
// credits, the sound board's stick report and the steering value.
#include <gtest/gtest.h>

#include "VorqBoard.h"
#include "VorqControls.h"
#include "mac65_Vorq.h"
#include "t11.h"

namespace vorq {
namespace {

class ControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    powerOn();
    machine::Reset();
    m65.powerOn();
    controlsPowerOn();
  }
  // One frame of the control step: clear, map the pad, apply.
  static void frame(uint32_t bits, uint16_t x = 128, uint16_t y = 128, bool paused = false) {
    // The three calls run in this order each frame, so every case starts from a cleared action
    // state before the pad is mapped and written to the machine.
    ClearAction();
    PlayerBits(bits, &x, &y);
    AssignHW(paused);
  }
};

TEST_F(ControlsTest, ButtonsReachTheSwitchWordActiveLow) {
  struct Case {
    uint32_t bits;
    uint16_t pressedBits;
  } const cases[] = {
      {0, 0},
      {kPadCross, kKick},
      {kPadStart, kKick},
      {kPadCircle, kJump},
      {kPadSecondStart, kJump},
      {kPadCross | kPadCircle, kKick | kJump},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    frame(c.bits);
    // The switches are active low. With nothing pressed both bits of 0xC0 read 1, and each pressed
    // button clears its own bit, for example Cross clears kKick.
    EXPECT_EQ(ramWord(kSwitches) & 0xC0, 0xC0 & ~c.pressedBits);
  }
  // while paused the machine sees nothing new
  frame(0);
  // frame(0) first releases everything, so the unchanged 0xC0 shows that the paused frame applied
  // nothing rather than showing a release.
  frame(kPadCross, 128, 128, true);
  EXPECT_EQ(ramWord(kSwitches) & 0xC0, 0xC0);
}

TEST_F(ControlsTest, ACoinCountsOncePerPressUpToTwentyFive) {
  frame(kPadTriangle);
  // A held coin counts only on the press edge, so the second held frame adds nothing.
  frame(kPadTriangle);
  EXPECT_EQ(m65.credits, 1);
  frame(0);
  frame(kPadTriangle);
  EXPECT_EQ(m65.credits, 2);
  // These 60 alternating frames make 30 fresh presses. From 2 that would reach 32, so the 25
  // checked below is a cap.
  for (int i = 0; i < 60; ++i) frame(i % 2 ? kPadTriangle : 0);
  EXPECT_EQ(m65.credits, 25);
  frame(0);
  frame(kPadTriangle, 128, 128, true);
  EXPECT_EQ(m65.credits, 25);
}

TEST_F(ControlsTest, TheAngleApproachesTheStickByAtMostEightPerFrame) {
  struct Case {
    const char* name;
    uint16_t x, y;
    uint32_t bits;
    uint8_t aim;
  } const cases[] = {
      {"right", 255, 128, 0, 127}, {"down", 128, 255, 0, 63},  {"up", 128, 1, 0, 191},
      {"left", 1, 128, 0, 255},    {"pad left", 128, 128, kPadLeft, 255},
      {"pad up", 128, 128, kPadUp, 191},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs again for each case, so its angle and controls state do not carry into the next
    // case.
    SetUp();
    // The angle starts 40 past the aim. Four steps of 8 leave it at aim + 8, the fifth lands
    // exactly on the aim, and the sixth shows it stays there.
    controls.angleByte = uint8_t(c.aim + 40);
    for (int i = 0; i < 4; ++i) frame(c.bits, c.x, c.y);
    EXPECT_EQ(controls.angleByte, uint8_t(c.aim + 8));
    frame(c.bits, c.x, c.y);
    EXPECT_EQ(controls.angleByte, c.aim);
    frame(c.bits, c.x, c.y);
    EXPECT_EQ(controls.angleByte, c.aim);
  }
}

TEST_F(ControlsTest, DigitalDirectionsOverwriteTheStickPosition) {
  uint16_t x = 10, y = 20;
  PlayerBits(kPadDown | kPadRight, &x, &y);
  EXPECT_EQ(x, 255);
  EXPECT_EQ(y, 255);
  PlayerBits(kPadUp | kPadLeft, &x, &y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
}

TEST_F(ControlsTest, AStickNearTheCentreKeepsTheAngle) {
  controls.angleByte = 192;
  frame(0, 128 + 25, 128 + 25);  // |dx| + |dy| = 196 + 196 below 401
  EXPECT_EQ(controls.angleByte, 192);
  EXPECT_EQ(WRANGL, 72);
}

TEST_F(ControlsTest, AngleValueAndSteering) {
  struct Case {
    uint8_t angleByte;
    int32_t value, wrangl;
  } const cases[] = {{192, 0, 72}, {0, 35, 37}, {64, -71, 143}, {128, -35, 107}, {191, 0, 72}, {190, -1, 73}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.angleByte));
    controls.angleByte = c.angleByte;
    frame(0);
    EXPECT_EQ(controls.angleValue, c.value);
    EXPECT_EQ(WRANGL, c.wrangl);
    EXPECT_EQ(m65.angle, uint8_t(c.value));
  }
  EXPECT_EQ(steering(100), 0);
  EXPECT_EQ(steering(-100), 143);
}

TEST_F(ControlsTest, ZeroCrossingIsSetWhenTheStickPassesAngleZero) {
  // 250 -> 2 (the stick aims at 9) counts as +8 and crosses 0
  controls.angleByte = 250;
  // The step wraps through 255 to 0, so it is counted as +8 and not as -248.
  frame(0, 5, 159);
  EXPECT_EQ(controls.angleByte, 2);
  EXPECT_EQ(m65.zeroCrossing, 1);
  // With integer division, 8 * 143 / 255 = 1144 / 255 = 4.
  EXPECT_EQ(controls.spinDelta, 8 * 143 / 255);
  // 120 towards 136 stops at 128, through 128: no zero crossing
  m65.zeroCrossing = 0;
  controls.angleByte = 120;
  frame(0, 128, 1);  // aim 191
  EXPECT_EQ(controls.angleByte, 128);
  EXPECT_EQ(m65.zeroCrossing, 0);
}

TEST_F(ControlsTest, UpdateHwSetsSteeringFromTheCurrentAngle) {
  controls.angleByte = 0;
  controls.angleValue = 35;
  controls.coin = 1;
  // WRANGL becomes 37, the same steering that angle byte 0 gives in AngleValueAndSteering.
  UpdateHW(false);
  EXPECT_EQ(WRANGL, 37);
  EXPECT_EQ(m65.credits, 0);  // the coin was cleared first
  EXPECT_EQ(last_babs, 0);
  EXPECT_EQ(m65.spin, 0);
}

}  // namespace
}  // namespace vorq
