// The kept tiles of the graphics decoders: the same bytes give the same tiles
// without decoding again; other bytes are decoded; which two images stay.
#include "DecodedGraphics.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A decoder whose tiles tell which bytes they came from and how often it ran.
struct Counting {
  int runs = 0;
  std::array<uint8_t, 6> tiles{};

  void decode(DecodedGraphics& graphics, const std::vector<uint8_t>& image) {
    graphics.Decode(image.data(), image.size(), tiles.data(), tiles.size(), [&] {
      ++runs;
      for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = uint8_t(image[i % image.size()] + 1);
    });
  }
};

const std::vector<uint8_t> kFirst{1, 2, 3}, kSecond{1, 2, 4}, kThird{9, 9, 9}, kLonger{1, 2, 3, 0};

TEST(DecodedGraphics, TheSameBytesGiveTheKeptTilesWithoutDecoding) {
  DecodedGraphics graphics;
  Counting decoder;
  decoder.decode(graphics, kFirst);
  decoder.tiles.fill(0xEE);  // the destination holds something else before the next start
  decoder.decode(graphics, kFirst);
  EXPECT_EQ(decoder.runs, 1);
  EXPECT_EQ(decoder.tiles, (std::array<uint8_t, 6>{2, 3, 4, 2, 3, 4}));
}

TEST(DecodedGraphics, OtherBytesOrAnotherLengthAreDecoded) {
  struct Case {
    const char* what;
    const std::vector<uint8_t>& image;
  };
  const Case cases[] = {{"one byte differs", kSecond}, {"one byte more", kLonger}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedGraphics graphics;
    Counting decoder;
    decoder.decode(graphics, kFirst);
    decoder.decode(graphics, c.image);
    EXPECT_EQ(decoder.runs, 2);
    EXPECT_EQ(decoder.tiles[2], uint8_t(c.image[2] + 1));
  }
}

// Two images are kept; a third takes the place of the one copied fewer times,
// and of the one kept later when both were copied as often.
TEST(DecodedGraphics, AThirdImageReplacesTheOneCopiedFewerTimes) {
  struct Case {
    const char* what;
    std::vector<const std::vector<uint8_t>*> starts;
    int runs;
  };
  const Case cases[] = {
      {"two images alternate", {&kFirst, &kSecond, &kFirst, &kSecond}, 2},
      {"the first copied once, the second never", {&kFirst, &kSecond, &kFirst, &kThird, &kFirst}, 3},
      {"... and the second is gone", {&kFirst, &kSecond, &kFirst, &kThird, &kSecond}, 4},
      {"the second copied more often than the first", {&kFirst, &kSecond, &kSecond, &kThird, &kSecond}, 3},
      {"neither copied: the second makes way", {&kFirst, &kSecond, &kThird, &kFirst}, 3},
      {"... and is gone", {&kFirst, &kSecond, &kThird, &kSecond}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedGraphics graphics;
    Counting decoder;
    for (const std::vector<uint8_t>* image : c.starts) decoder.decode(graphics, *image);
    EXPECT_EQ(decoder.runs, c.runs);
    EXPECT_EQ(decoder.tiles[2], uint8_t(c.starts.back()->at(2) + 1));
  }
}

}  // namespace
