// Graphics ROM decoding and the colour word.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "VorqGraphics.h"

namespace vorq {
namespace {

TEST(VorqGraphics, TwoBitPlanesGiveFourPixelsPerByte) {
  std::vector<uint8_t> src(16, 0), out(64, 0xEE);
  src[0] = 0x81;
  src[1] = 0xF0;
  src[15] = 0x0F;
  DeKelpBan(out.data(), src.data(), 1);
  EXPECT_EQ((std::vector<uint8_t>(out.begin(), out.begin() + 8)), (std::vector<uint8_t>{2, 0, 0, 1, 2, 2, 2, 2}));
  EXPECT_EQ((std::vector<uint8_t>(out.end() - 4, out.end())), (std::vector<uint8_t>{1, 1, 1, 1}));
}

TEST(VorqGraphics, FourBitPlanesTakeTheHighBitsFromTheSecondSource) {
  std::vector<uint8_t> first(32, 0), second(32, 0), out(128, 0);
  first[0] = 0x81;   // bits 0-1: 2, 0, 0, 1
  second[0] = 0x18;  // pixel 0 gets bit 2 (from bit 3), pixel 3 bit 3 (from bit 4)
  second[31] = 0xFF;
  const uint8_t* next = DeKelpB(out.data(), first.data(), second.data(), 2);
  EXPECT_EQ(next, first.data() + 32);
  EXPECT_EQ((std::vector<uint8_t>(out.begin(), out.begin() + 4)), (std::vector<uint8_t>{6, 0, 0, 9}));
  EXPECT_EQ(out[127], 12);
  // byte pairs: the second byte is planes 0-1, the first planes 2-3
  std::vector<uint8_t> pairs = {0x18, 0x81};
  pairs.resize(32, 0);
  DeKelpBpf(out.data(), pairs.data(), 1);
  EXPECT_EQ((std::vector<uint8_t>(out.begin(), out.begin() + 4)), (std::vector<uint8_t>{6, 0, 0, 9}));
}

TEST(VorqGraphics, MotionObjectRunsLandInTheBoardsOrderAndTheRestIsClear) {
  std::vector<uint8_t> rom(kMotionRomBytes, 0);
  auto store = std::make_unique<uint8_t[]>(kMotionStoreBytes);
  std::memset(store.get(), 0x77, kMotionStoreBytes);
  // the first byte of run j holds j + 1 in its low planes (pixel 3 = bits 0 and 4)
  for (int j = 0; j < 16; ++j) rom[size_t(j) * 32768] = uint8_t(((j + 1) & 1) | ((j + 1) & 2) << 3);
  rom[kMotionRomBytes / 2] = 0x01;  // run 0's high planes: pixel 3 gets bit 2
  decodeMotionObjects(store.get(), rom.data());
  const int order[16] = {4, 0, 5, 1, 6, 2, 7, 3, 12, 8, 13, 9, 14, 10, 15, 11};
  for (int j = 0; j < 16; ++j) {
    SCOPED_TRACE(j);
    const uint8_t expected = uint8_t(((j + 1) & 3) | (j == 0 ? 4 : 0));
    EXPECT_EQ(store[size_t(order[j]) * 131072 + 3], expected);
  }
  EXPECT_EQ(store[2 * 1048576], 0);  // beyond the decoded 2 MB: cleared, not left as it was
  EXPECT_EQ(store[kMotionStoreBytes - 1], 0);
}

TEST(VorqGraphics, ColourWordScalesByIntensity) {
  struct Case {
    uint16_t word;
    int r, g, b;
  } const cases[] = {
      {0xFFFF, 240, 240, 240}, {0xF000, 101, 0, 0}, {0x888F, 128, 128, 128},
      {0x0F00, 0, 101, 0},     {0x00F7, 0, 0, 166}, {0x0000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    int r = -1, g = -1, b = -1;
    KelpBcolor::rgb8(c.word, r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
  const uint8_t entry[2] = {0x0F, 0xF0};
  EXPECT_EQ(KelpBcolor::index(entry), 0xF00F);
}

}  // namespace
}  // namespace vorq
