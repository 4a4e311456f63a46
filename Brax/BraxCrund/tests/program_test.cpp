// Our test program on the board: it starts through the ROM hook that switches
// graphics on, ends a frame at the band that ends at line 256, draws with the
// pixel instructions and the blitter, follows both sticks, sends sound
// commands and keeps its high score in CMOS page 0.
#include <cstdlib>

#include "CrundControls.h"
#include "CrundTestProgram.h"
#include "crund_fixture.h"
#include "png_file.h"
#include "test_folder.h"

using namespace crundtest;

namespace {

constexpr uint32_t kLeftRight = 0x2000, kLeftUp = 0x400, kRightUp = 0x4000, kCross = 0x40000;

uint64_t fnv1a(const void* data, size_t n) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3ull;
  return h;
}

// Writes the board's frame as a PNG (red bits 0-4, green 5-9, blue 10-14).
void writeFrame(const std::string& path) {
  std::vector<uint32_t> rgb(crund::kFrameWidth * crund::kFrameHeight);
  for (int y = 0; y < crund::kFrameHeight; ++y)
    for (int x = 0; x < crund::kFrameWidth; ++x) {
      const uint16_t p = crund::frame[y][x];
      rgb[y * crund::kFrameWidth + x] = uint32_t((p & 31) << 3) | uint32_t(((p >> 5) & 31) << 3) << 8 |
                                        uint32_t(((p >> 10) & 31) << 3) << 16;
    }
  pngWrite(path.c_str(), rgb.data(), crund::kFrameWidth, crund::kFrameHeight);
}

class Program : public Board {
protected:
  void SetUp() override {
    Board::SetUp();
    testsupport::keepMemoryMembers(crundTestArchive());
    ASSERT_EQ(crund::Init(), 1);
    crund::LoadEE();
    const int shifts[3] = {0, 5, 10}, bits[3] = {5, 5, 5};
    CrundColorMap::InitializeMap(shifts, bits);
  }
  static void run(int frames, uint32_t pad1 = 0, uint32_t pad2 = 0) {
    for (int f = 0; f < frames; ++f) {
      crund::PlayerBits(0, pad1);
      crund::PlayerBits(1, pad2);
      crund::FinalEval();
      crund::AssignHW();
      ASSERT_EQ(M::ongo(), 1) << "frame " << f;
    }
  }
  static uint32_t ram32(uint32_t a) { return M::peek32(a); }
  static int16_t xOf(uint32_t v) { return int16_t(v); }
  static int16_t yOf(uint32_t v) { return int16_t(v >> 16); }
  static uint16_t at(int x, int y) { return crund::frame[y][x]; }
};

// The frame after 12 fields with no input (looked at: title, dotted line, two
// zero scores, the logo under player 1's red marker, player 2's green marker,
// two rows of unlit boxes).
constexpr uint64_t kPicture = 1304731483846568132ull;

TEST_F(Program, StartsDrawsAndCountsFrames) {
  run(12);
  EXPECT_EQ(M::GRAPHICS_FLAG, 1u);
  EXPECT_GE(ram32(kFrameCounter), 10u);
  EXPECT_EQ(sounds, std::vector<int>{kTuneId});
  EXPECT_EQ(M::breakpt, 0u);
  const uint64_t hash = fnv1a(crund::frame, sizeof crund::frame);
  if (std::getenv("TAK_WRITE_PNG") || hash != kPicture) {
    const std::string kept = testsupport::keptFile("crund_program.png").string();
    writeFrame(kept);
    EXPECT_EQ(hash, kPicture) << "picture in " << kept;
  }
}

TEST_F(Program, SticksMoveMarkersAndLightTheirBoxes) {
  run(2);
  const uint32_t p1 = ram32(kPlayerXY), p2 = ram32(kPlayerXY + 32);
  run(10, kLeftRight, kLeftUp | kRightUp);
  EXPECT_EQ(xOf(ram32(kPlayerXY)), xOf(p1) + 20);
  EXPECT_EQ(yOf(ram32(kPlayerXY + 32)), yOf(p2) - 20);
  EXPECT_EQ(ram32(kPlayerXY + 32) & 0xFFFF, p2 & 0xFFFF);
  const uint16_t white = CrundColorMap::PaletteMap[0x7FFF], grey = CrundColorMap::PaletteMap[0x2108];
  // Player 1's boxes at x = 12 + 11 b: bit 3 (right) lit; player 2's at 300: bits 0 and 4.
  EXPECT_EQ(at(12 + 33 + 2, 228), white);
  EXPECT_EQ(at(12 + 2, 228), grey);
  EXPECT_EQ(at(300 + 2, 228), white);
  EXPECT_EQ(at(300 + 44 + 2, 228), white);
  EXPECT_EQ(at(300 + 55 + 2, 228), grey);
  // The marker is drawn where the program keeps it.
  const uint32_t m = ram32(kPlayerXY);
  EXPECT_EQ(at(xOf(m) + 1, yOf(m) + 1), CrundColorMap::PaletteMap[0x7C00]);
  // Pushed against the window's edge, a marker stays inside.
  run(150, kLeftRight);
  EXPECT_EQ(xOf(ram32(kPlayerXY)), 400 - kMarkerSize);
}

TEST_F(Program, ShotsScoreSoundAndKeepTheHighScore) {
  run(2);
  sounds.clear();
  run(5, kRightUp);
  run(2);
  run(3, 0, kRightUp);
  run(1, kCross);
  EXPECT_EQ(sounds, (std::vector<int>{kShotId, kRifleId, kCoinId}));
  EXPECT_EQ(ram32(kScore), 8u);
  std::vector<uint8_t> block(320);
  ASSERT_EQ(crund::ReadHighScores(block.data(), 320), 1);
  const uint32_t stored = uint32_t(block[0]) << 24 | block[2] << 16 | block[4] << 8 | block[6];
  EXPECT_EQ(stored, 8u);
  uint32_t sum = 0;
  for (int k = 0; k < 7; ++k) sum += block[2 * k];
  EXPECT_EQ(block[14], uint8_t(~sum));
  EXPECT_EQ(block[8], 'T');
}

// A high score handed in through the exchange block shows, and a lower
// score does not overwrite it.
TEST_F(Program, HighScoreComesFromCmos) {
  run(1);
  std::vector<uint8_t> block(crund::defaultHS, crund::defaultHS + 320);
  block[4] = 0x03;
  block[6] = 0x09;  // 777 with the rest of the default entry 1...
  block[0] = block[2] = 0;
  uint32_t sum = 0;
  for (int k = 0; k < 7; ++k) sum += block[2 * k];
  block[14] = uint8_t(~sum);
  crund::LoadHighScores(block.data(), 320);
  run(3, kRightUp);
  EXPECT_EQ(M::regTMS[14], 777u);
  std::vector<uint8_t> back(320);
  crund::ReadHighScores(back.data(), 320);
  EXPECT_EQ(back, block);
}

}  // namespace
