// The kept tiles of the graphics decoders: the same bytes give the same tiles
// without decoding again; other bytes are decoded; the last two images stay.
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

TEST(DecodedGraphics, TheLastTwoImagesStayAndAThirdReplacesTheOlder) {
  DecodedGraphics graphics;
  Counting decoder;
  decoder.decode(graphics, kFirst);
  decoder.decode(graphics, kSecond);
  decoder.decode(graphics, kFirst);
  decoder.decode(graphics, kSecond);
  EXPECT_EQ(decoder.runs, 2);
  EXPECT_EQ(decoder.tiles[2], 5);
  decoder.decode(graphics, kFirst);  // the second is now the older
  decoder.decode(graphics, kThird);
  decoder.decode(graphics, kFirst);
  EXPECT_EQ(decoder.runs, 3);
  EXPECT_EQ(decoder.tiles[2], 4);
  decoder.decode(graphics, kSecond);
  EXPECT_EQ(decoder.runs, 4);
}

}  // namespace
