// GameProps: dead zone and value lookup, the control records' frame steps,
// and the one settings object.
#include "BraxSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsBridge, DeadZoneDropsFortyEightEachSideAndScalesTheRest) {
  struct Case {
    int v, want;
  };
  // 49 keeps 1 step (127 / 79 = 1), 50 keeps 2 (254 / 79 = 3), and 127 keeps all 79 steps, giving
  // 127.
  constexpr Case kCases[] = {{0, 0},    {48, 0},     {-48, 0},  {49, 1},    {-49, -1},
                             {50, 3},   {127, 127},  {-128, -128}, {88, 64}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(GameProps::DeadZone(c.v), c.want);
  }
}

TEST(SettingsBridge, MapValueFindsTheIndexOrZero) {
  constexpr int kLives[] = {5, 7, 10, 15};
  EXPECT_EQ(GameProps::MapValue(10, kLives, 4), 2);
  EXPECT_EQ(GameProps::MapValue(15, kLives, 4), 3);
  EXPECT_EQ(GameProps::MapValue(8, kLives, 4), 0);
  // A count of 3 leaves 15 outside the table, so the result falls back to 0.
  EXPECT_EQ(GameProps::MapValue(15, kLives, 3), 0);
  EXPECT_EQ(GameProps::MapValue(5, kLives, 0), 0);
}

TEST(SettingsBridge, RecordsStepTheirCountersWithWrapAndClearTheirActions) {
  // Three players, so record 1 lies within the range that ClearRecords clears.
  GameProps props(3, nullptr, nullptr, nullptr);
  EXPECT_EQ(theSettings, &props);
  GameProps::control& p = props.record(1);
  p.x = 250;
  p.y = 3;
  p.dx = 10;
  p.dy = -5;
  p.MouseAction(0);
  p.MouseAction(1);
  // common is static and outlives each test, so it is cleared before Start is pressed.
  GameProps::control::common = 0;
  p.MouseAction(2);
  props.FinalEval();
  // 250 + 10 wraps to 4 in 8 bits, and 3 - 5 wraps to 254.
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 254);
  EXPECT_EQ(p.buttons, 3);
  EXPECT_EQ(GameProps::control::common, 1);
  props.ClearRecords();
  EXPECT_EQ(p.buttons, 0);
  EXPECT_EQ(p.dx, 0);
  EXPECT_EQ(p.x, 4);  // counters carry over
}

}  // namespace
