// GRAS's test program through the game interface: the picture of every
// plane (rows 20 to 35 in their own tile banks), tanks started from the pads
// without coins, driven, firing and entering the high-score table, and a new
// play-field bank drawing the play field again.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CGameCart.h"
#include "SetupGras.h"
#include "game_interface.h"
#include "gras_board.h"
#include "gras_fixture.h"
#include "machine68.h"
#include "sound_fixtures.h"

namespace gras_test {
namespace {

using namespace gras;

class Program : public GrasTest {
protected:
  void SetUp() override {
    GrasTest::SetUp();
    writeArchive();
    boot();
  }
};

TEST_F(Program, ThePictureShowsEveryPlane) {
  frames(70);  // the saved high scores arrive after 55 frames
  expectPicture("gras-attract", 1703306516u);
}

TEST_F(Program, PadsStartTanksThatDriveFireAndEnterTheHighScoreTable) {
  frames(70);
  frame({kStart, kStart});
  frame();
  EXPECT_EQ(Settings.GetPlayState(), 3);
  for (int i = 0; i < 20; ++i) frame({kCross, 0});
  for (int hit = 0; hit < 17; ++hit) {
    frame({0, kCross});
    frame();
  }
  // Player 1 drives up on both treads; player 2 turns right on its left tread
  // alone and turns its turret with the d-pad.
  for (int i = 0; i < 30; ++i) frame({kLeftStickUp | kRightStickUp, kLeftStickUp | kLeft});
  frames(300);
  EXPECT_EQ(Settings.GetPlayState(), 0);
  // 170 points: above the 150 at the top, by YOU.
  const uint8_t kTop[] = {0x00, 0x01, 0x70, 0x65, 0xF5};
  EXPECT_EQ(std::memcmp(at(kHighScores), kTop, 5), 0);
  expectPicture("gras-round-over", 1924832605u);
}

TEST_F(Program, ANewPlayFieldBankDrawsThePlayFieldAgain) {
  frames(10);
  draw();
  frame({kCircle});  // player 1's second button outside a round: the next bank
  frame();
  EXPECT_EQ(*at(kBankRegister), 1);
  expectPicture("gras-bank1", 2204884396u);
}

// The cells keep their words when the banked-rows screen is turned off and on
// again, but rows 20 to 35 change their tiles: both pictures are drawn anew.
TEST_F(Program, TheBankedRowsScreenTurnedOffAndOnDrawsThePlayFieldAgain) {
  frames(70);
  draw();
  const uint32_t banked = pictureHash(surface, kWidth);
  *at(kGameState) = 0;
  frame();
  draw();
  EXPECT_NE(pictureHash(surface, kWidth), banked);
  *at(kGameState) = kBankedRowsState;
  frame();
  expectPicture("gras-attract", 1703306516u);
}

}  // namespace
}  // namespace gras_test
