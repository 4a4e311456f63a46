// Test stand-in for the game interface's pieces that the Z80 boards call or
// write (CMOS window, game 12's sample player, the program profile), and a
// fixture base that puts every board static back to program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Codes sent to the game-12 sample player since the last reset.
std::vector<uint8_t>& skelmorCommands();

// Resets the interpreters, the boards, RAM and the stand-in's records.
void resetBoardsForTest();

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override { resetBoardsForTest(); }
};
