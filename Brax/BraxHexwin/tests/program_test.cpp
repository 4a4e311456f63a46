// HEXW's test program through the game interface: it reads its banks through
// the window, the raster interrupt splits the screen (the sky keeps its
// scroll, the road below line 120 takes the wheel's), the wheel and the pedal
// move the car, a coin and the pedal start a round whose engine revs with the
// pedal, and the round's score reaches the high-score table.
#include <string>
#include <vector>

#include "CGameCart.h"
#include "HexwEvents.h"
#include "SetupHexw.h"
#include "family_a.h"
#include "hexw_board.h"
#include "hexw_test.h"
#include "machine68.h"

namespace hexw_test {
namespace {

using namespace family_a;

// The program's set-up (palettes, the 64 x 64 map, texts) takes a few frames.
constexpr int kSetUpFrames = 12;

class Program : public HexwTest {
protected:
  void SetUp() override {
    HexwTest::SetUp();
    writeArchive();
    boot();
  }
  static std::string alphaText(int row, int from, int to) {
    return Board68Test::alphaText(kAlphaMap, row, from, to);
  }
  // Holds `held` for n frames.
  void hold(uint32_t held, int n) {
    for (int i = 0; i < n; ++i) frame({held});
  }
  static int carX() { return int(word(kMotionObjects + 256) >> 5) & 0x1FF; }
  static int carTop() { return (256 - int((word(kMotionObjects) >> 5) & 0x1FF) - 16) & 0x1FF; }
};

// GameDeInit releases the planes and the three tile stores; the next
// GameInit makes and loads them again and the game draws as before.
TEST_F(Program, GameDeInitReleasesTheTileStoresAndGameInitMakesThemAgain) {
  frames(kSetUpFrames);
  draw();
  const std::vector<uint16_t> before = surface;
  const std::vector<uint8_t> objects(theGameCart.objectTiles[0].pixel,
                                     theGameCart.objectTiles[0].pixel + hexw::kObjectRomBytes);
  theGameCart.GameDeInit();
  EXPECT_EQ(theGameCart.alphaTiles, nullptr);
  EXPECT_EQ(theGameCart.fieldTiles, nullptr);
  EXPECT_EQ(theGameCart.objectTiles, nullptr);
  for (int plane = 0; plane < 4; ++plane) EXPECT_EQ(theGameCart.planes[plane], nullptr) << plane;
  theGameCart.GameInit();
  ASSERT_NE(theGameCart.objectTiles, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(theGameCart.objectTiles[0].pixel,
                                 theGameCart.objectTiles[0].pixel + hexw::kObjectRomBytes),
            objects);
  draw();
  EXPECT_EQ(surface, before);
}

TEST_F(Program, TheBanksAndTheOptionWordShow) {
  frames(kSetUpFrames);
  EXPECT_EQ(alphaText(0, 1, 18), "HEXWINDROVES TEST");
  EXPECT_EQ(alphaText(3, 7, 26), "B100 B101 B102 B103");
  EXPECT_EQ(alphaText(4, 9, 13), "0272");  // the image's word with the menu's options
}

TEST_F(Program, TheRasterInterruptSplitsTheScreen) {
  frames(kSetUpFrames);
  // Each frame: the sky from line 0, the road's polls from line 120, the end.
  draw();
  ASSERT_GE(EV_INDEX, 3);
  EXPECT_EQ(ev[0].start, 0);
  EXPECT_EQ(ev[0].v, 0);
  EXPECT_EQ(ev[1].start, 120);
  EXPECT_EQ(ev[EV_INDEX - 1].start, SCREEN_PH);
  // Steering left moves the road's lines sideways; the sky's stay put.
  const std::vector<uint16_t> before = surface;
  hold(kLeft, 20);
  draw();
  auto lineMoved = [&](int y) {
    for (int x = 0; x < 336; ++x)
      if (surface[size_t(y) * kWidth + size_t(x)] != before[size_t(y) * kWidth + size_t(x)]) return true;
    return false;
  };
  EXPECT_FALSE(lineMoved(90));   // hills
  EXPECT_TRUE(lineMoved(130));   // road
}

TEST_F(Program, TheWheelAndThePedalMoveTheCar) {
  frames(kSetUpFrames);
  const int x0 = carX(), top0 = carTop();
  hold(kLeft, 30);  // the d-pad turns the wheel 4 steps a frame
  EXPECT_LT(carX(), x0 - 40);
  yaxis[0] = 0;  // the left stick's y is the pedal: floored
  frames(3);
  EXPECT_LT(carTop(), top0 - 40);
}

TEST_F(Program, ACoinAndThePedalStartARoundWhoseEngineRevsWithThePedal) {
  frames(2);
  hold(kTriangle, 2);
  frames(12);  // the coin query
  EXPECT_EQ(alphaText(27, 22, 24), "01");
  hold(kStart, 2);  // nobody plays: Start is the pedal at 200
  EXPECT_EQ(Settings.GetPlayState(), 1);
  EXPECT_EQ(Soundit.engineSound, 0);  // idle
  yaxis[0] = 0;
  frames(60);
  EXPECT_GE(Soundit.rpm, 14);
  EXPECT_EQ(Soundit.engineSound, 1);
  const int rpm = Soundit.rpm;
  yaxis[0] = 255;
  frames(20);
  EXPECT_LT(Soundit.rpm, rpm);
  // The round ends after ten seconds; its score is the table's first entry.
  yaxis[0] = 0;
  frames(560);
  EXPECT_EQ(Settings.GetPlayState(), 0);
  EXPECT_EQ(Soundit.engineSound, SoundHX::kNone);
  EXPECT_EQ(alphaText(28, 13, 16), "YOU");
}

TEST_F(Program, ThePictureShowsTheSplitTheCarAndTheTexts) {
  frames(kSetUpFrames);
  hold(kLeft, 10);
  yaxis[0] = 40;
  frames(30);
  expectPicture("hexw-split", 3124324568u);
}

}  // namespace
}  // namespace hexw_test
