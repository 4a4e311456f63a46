// Stand-in for the game interface's pieces that the Z80 boards call or
// write (the CMOS window, game 12's sample player, the program profile), for
// the tests and the benchmark, which run the boards without the 6809
// boards' dispatch.
#pragma once

#include <cstdint>
#include <vector>

// Codes sent to the game-12 sample player since the last reset.
std::vector<uint8_t>& skelmorCommands();

// Resets the interpreters, the boards, RAM and the stand-in's records.
void resetBoardsForTest();
