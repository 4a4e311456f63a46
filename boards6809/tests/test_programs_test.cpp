// The test programs of games 0 to 8 run through the game interface.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "test_programs.h"

namespace {

using boardtest::BoardTest;

class TestPrograms : public BoardTest {};

TEST_F(TestPrograms, Explore)
{
    for (int g = 0; g < 9; ++g) {
        SetUp();
        switchTo(g);
        passes(120);
        pictureHash("game" + std::to_string(g), 320, 304);
        auto t = boardtest::MeasureTone(left, 0, left.size());
        printf("game %d: p2p %d f %.1f\n", g, t.peakToPeak, t.frequency);
    }
}

}  // namespace
