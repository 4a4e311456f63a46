// A fixture base that puts every board static back to program start.
#pragma once

#include <gtest/gtest.h>

#include "stand_in.h"

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { resetBoardsForTest(); }
};
