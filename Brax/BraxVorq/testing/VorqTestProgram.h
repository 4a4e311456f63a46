// Our own T-11 test program for the VORQS board, laid out as the board
// expects its archive "Vorq.sr": the program ROM "fixedcpu.Vorq" (assembled
// with asmT11), the paged ROM "pagedmmu.Vorq" (empty banks), the graphics ROMs
// "anrom.Vorq" (a font), "pfrom.Vorq" (brick tiles) and "mobrom.Vorq" (a
// ball), and a short tone for every file of the sound table.
//
// The program starts in attract mode (no player in play) and starts a game
// for player 1 at the first kick. It resets the sound board, loads its palettes, fills the play
// field with bricks through the video window and scrolls it one pixel a
// frame (frame interrupt). Each frame it asks the sound board for the stick
// (command 23) and moves a ball (a motion object) round a circle by the
// stick's angle; it shows KICK and JUMP lit while the buttons are held.
// Holding kick scores 1000 a frame (a new press plays "043.wav"); a jump
// press enters the score into the high-score table (command 15), plays
// "044.wav" and restarts the score; the table's best score (command 17) is
// shown as HIGH.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorqtest {

struct ArchiveMember {
  std::string name;
  std::vector<uint8_t> bytes;
  int32_t channels = 0, rate = 0, bits = 0;
};
constexpr int32_t kSampleRate = 22050;

std::vector<ArchiveMember> vorqTestArchive();
// The program ROM alone (32 KB, for the board's tests).
std::vector<uint8_t> programRom();

// Where the program keeps its state (RAM).
constexpr uint16_t kFrames = 0x0200;
constexpr uint16_t kScore = 0x0202;
constexpr uint16_t kHigh = 0x0206;
constexpr uint16_t kAngle = 0x0208;
constexpr int kKickSample = 91, kJumpSample = 92;

}  // namespace vorqtest
