/*
 * Tests console handles and cursor movement. SetUp returns the table to power-on state before each
 * test, so no test sees consoles left open by another. The first test covers size limits and
 * distinct handles; the second covers cursor clamping, clearing and calls on handles that are not
 * open.
 */
#include <gtest/gtest.h>

#include "devcons.h"

namespace {

class DevConsTest : public ::testing::Test {
protected:
    void SetUp() override { devConsPowerOn(); }
};

TEST_F(DevConsTest, OpensWithinLimitsAndHandsOutDistinctHandles)
{
    sceDevConsInit();
    int a = sceDevConsOpen(1728, 1936, 75, 30);
    EXPECT_GT(a, 0);
    EXPECT_TRUE(devConsIsOpen(a));
    // Each of these exceeds one limit by one: zero columns, 81 columns, 33 rows.
    EXPECT_EQ(sceDevConsOpen(0, 0, 0, 30), 0);
    EXPECT_EQ(sceDevConsOpen(0, 0, 81, 30), 0);
    EXPECT_EQ(sceDevConsOpen(0, 0, 75, 33), 0);
    int b = sceDevConsOpen(0, 0, 10, 10);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    sceDevConsClose(b);
    EXPECT_FALSE(devConsIsOpen(b));
    // 0 and 99 lie outside the handles 1 to 4 and are never open.
    EXPECT_FALSE(devConsIsOpen(0));
    EXPECT_FALSE(devConsIsOpen(99));
}

TEST_F(DevConsTest, ClearHomesTheCursorAndLocateStaysInside)
{
    int c = sceDevConsOpen(0, 0, 75, 30);
    sceDevConsLocate(c, 10, 20);
    EXPECT_EQ(devConsCursorColumn(c), 10u);
    EXPECT_EQ(devConsCursorRow(c), 20u);
    sceDevConsLocate(c, 200, 200);
    EXPECT_EQ(devConsCursorColumn(c), 74u);
    EXPECT_EQ(devConsCursorRow(c), 29u);
    sceDevConsClear(c);
    EXPECT_EQ(devConsCursorColumn(c), 0u);
    EXPECT_EQ(devConsCursorRow(c), 0u);
    // Calls on handles that are not open change nothing and do not fail.
    sceDevConsClear(7);
    sceDevConsLocate(-1, 1, 1);
    sceDevConsDraw(0);
    // Draw has no visible effect on an open console either; the test only checks that it runs.
    sceDevConsDraw(c);
}

}  // namespace
