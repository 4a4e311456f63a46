// Our own TMS34010 test program for the CRUNDEL board, laid out as the board
// expects its archive "Crund.sr": the program ROM "fixedcpu.KLD", the graphics
// ROM "grom.KLD" (nine plane images) and a sample for every file of the
// sound table (a short tone each; the four the program plays are distinct). It draws with the pixel instructions (PIXT, DRAV, FILL XY, PIXBLT B,XY)
// and the DMA blitter, shows both players' sticks, plays sounds through the
// sound port and keeps its high score in CMOS page 0 (entry 1 of today's table).
//
// Each frame: a display interrupt counts frames; the main loop clears the
// screen with a blitter colour fill, draws a moving logo (blitter, transparent
// copy), a title from a one-bit pattern (PIXBLT B,XY), a dotted line (PIXT),
// the score and the high score in digits (blitter), and per player a marker
// moved by the left stick, an aim line along the right stick (DRAV) and eight
// boxes lit by the stick bits (FILL XY). Holding a right stick scores; a new
// shot plays "C4shot.wav" (player 1) or "C5rifl.wav" (player 2), a coin
// "80scash.wav"; the start plays "03tune1.wav".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crundtest {

// A member; samples are raw 16-bit PCM whose format (channels, rate, bits)
// the archive index carries.
struct ArchiveMember {
  std::string name;
  std::vector<uint8_t> bytes;
  int32_t channels = 0, rate = 0, bits = 0;
};
constexpr int32_t kSampleRate = 22050;

// The members of the archive, in order.
std::vector<ArchiveMember> crundTestArchive();

// Where the program keeps its state (work RAM bit addresses) and draws.
constexpr uint32_t kFrameCounter = 0x1000000;
constexpr uint32_t kPlayerXY = 0x1000020;   // two packed XY longs
constexpr uint32_t kScore = 0x1000060;
constexpr uint32_t kHighScoreCmos = 0x1400080;  // entry 1 of today's table: score bytes, initials, check
constexpr int kMarkerSize = 12;
constexpr int kPlayerStartX[2] = {100, 288};
constexpr int kPlayerStartY = 120;

// Sample ids the program plays.
constexpr int kTuneId = 3, kShotId = 196, kRifleId = 197, kCoinId = 128;

}  // namespace crundtest
