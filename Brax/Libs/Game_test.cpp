// CGame: drawing order of the planes, pause reasons, the processor clock hooks
// around the planes and the one-game-object rule.
#include "Game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Planes.h"
#include "assertion_stop.h"
#include "debug.h"

namespace {

// Render entries, destructors and TestCart's hooks all append to this one log, so the order of
// planes, sound and clock calls can be compared; SetUp empties it before each test.
std::vector<std::string> gLog;

// A plane that logs its Render (with the origin it was given) and its end.
class LoggingPlane : public metaPlane {
public:
  LoggingPlane(std::string name, int result = 1) : name_(std::move(name)), result_(result) {
    originX = originY = 7;  // a stale origin the game object must reset
  }
  ~LoggingPlane() override { gLog.push_back("~" + name_); }
  int Render() override {
    // The '@' marks a Render entry, which is the only kind drawn() keeps.
    gLog.push_back(name_ + "@" + std::to_string(originX) + "," + std::to_string(originY));
    // A result of 0 stands for a plane that had no surface; the pass-ending test uses it on the
    // extra plane.
    return result_;
  }

private:
  std::string name_;
  int result_;
};

// Its sound and clock hooks only log, so each test can check how often they are called and in what
// order.
class TestCart : public CGame {
public:
  int GameSurfInit() override { return 1; }
  void GameInit() override {}
  void SoundPause() override { gLog.push_back("sound pause"); }
  void SoundResume() override { gLog.push_back("sound resume"); }
  void SaveProcessorClock() override { gLog.push_back("save clock"); }
  void RestoreProcessorClock() override { gLog.push_back("restore clock"); }
};

class GameObject : public ::testing::Test {
protected:
  void SetUp() override {
    // Pause state is read as CGame statics and must start clear. theGame is emptied as well,
    // because constructing a game object while it is set stops the program.
    CGame::ResetToPowerOn();
    theGame = nullptr;
    gLog.clear();
  }
  void TearDown() override { theGame = nullptr; }

  // A cart with every plane, or without the ones marked absent.
  static void addPlanes(TestCart& cart, bool alpha = true, bool extra = true) {
    cart.planes[CGame::PlayField] = new LoggingPlane("field");
    if (alpha) cart.planes[CGame::Alpha] = new LoggingPlane("alpha");
    cart.planes[CGame::Sprites] = new LoggingPlane("sprites");
    if (extra) cart.planes[CGame::Extra] = new LoggingPlane("extra");
  }
  // Clock, sound and destructor entries are dropped, leaving only the planes drawn and their
  // origins.
  static std::vector<std::string> drawn() {
    std::vector<std::string> planes;
    for (const std::string& entry : gLog)
      if (entry.find('@') != std::string::npos) planes.push_back(entry);
    return planes;
  }
};

TEST_F(GameObject, UpdateDibsDrawsThePlanesOfTheMaskInOrder) {
  using Log = std::vector<std::string>;
  struct Case {
    int mask;
    bool spritesOn;
    Log want;
  };
  // The extra plane has no enable and keeps its origin.
  const Case kCases[] = {
      {-1, true, {"field@0,0", "extra@7,7", "sprites@0,0", "alpha@0,0"}},
      {1, true, {"field@0,0"}},
      {2, true, {"extra@7,7", "sprites@0,0"}},
      {4, true, {"alpha@0,0"}},
      {-1, false, {"field@0,0", "extra@7,7", "alpha@0,0"}},
  };
  // Mask bits: 1 draws the field, 2 draws extra then sprites, 4 draws alpha, and -1 draws all of
  // them in that order. The extra plane keeps its stale 7,7 origin.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mask);
    TestCart cart;
    addPlanes(cart);
    if (!c.spritesOn) cart.ToggleSprites();
    // This drops the previous case's entries, which drawn() would otherwise keep.
    gLog.clear();
    EXPECT_EQ(cart.UpdateDibs(c.mask), 1);
    EXPECT_EQ(drawn(), c.want);
  }
}

TEST_F(GameObject, ProgramWithoutAlphaOrExtraDrawsFieldThenSprites) {
  TestCart cart;
  addPlanes(cart, false, false);
  EXPECT_EQ(cart.UpdateDibs(-1), 1);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"field@0,0", "sprites@0,0"}));
}

TEST_F(GameObject, APlaneWithoutSurfaceEndsThePassAndTheClockIsPutBack) {
  TestCart cart;
  cart.planes[CGame::PlayField] = new LoggingPlane("field");
  cart.planes[CGame::Extra] = new LoggingPlane("extra", 0);
  cart.planes[CGame::Sprites] = new LoggingPlane("sprites");
  EXPECT_EQ(cart.UpdateDibs(-1), 0);
  // Once extra returns 0, sprites are not drawn, yet the clock saved before the field is still
  // restored.
  EXPECT_EQ(gLog, (std::vector<std::string>{"save clock", "field@0,0", "extra@7,7", "restore clock"}));
}

TEST_F(GameObject, PlanesAreDestroyedFieldAlphaExtraSprites) {
  {
    TestCart cart;
    addPlanes(cart);
    // This leaves only the destructor entries, which show the order of deletion and that theGame
    // is emptied afterwards.
    gLog.clear();
  }
  EXPECT_EQ(gLog, (std::vector<std::string>{"~field", "~alpha", "~extra", "~sprites"}));
  EXPECT_EQ(theGame, nullptr);
}

TEST_F(GameObject, PauseReasonsPauseSoundOnceAndResumeWhenTheLastGoes) {
  TestCart cart;
  // Pausing twice for the same reason counts once: one sound pause, and m_Paused holds just that
  // reason.
  cart.Pause(CGame::kFaultPause);
  cart.Pause(CGame::kFaultPause);
  EXPECT_EQ(CGame::m_Paused, CGame::kFaultPause);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound pause"}));

  // The first cart is still alive and registered, so the statics and theGame are cleared by hand
  // before a second one is made.
  CGame::ResetToPowerOn();
  theGame = nullptr;
  TestCart second;
  gLog.clear();
  second.Pause(1);
  second.Pause(2);
  // Reasons act as separate bits: dropping 1 leaves 2, and sound stays paused until the last
  // reason goes.
  second.UnPause(1);
  EXPECT_EQ(CGame::m_Paused, 2);
  EXPECT_EQ(CGame::m_PauseRender, 1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound pause"}));
  second.UnPause(2);
  EXPECT_EQ(CGame::m_Paused, 0);
  EXPECT_FALSE(CGame::IsPaused());
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound pause", "sound resume"}));
}

TEST_F(GameObject, SPauseAndSUnPauseActOnlyOnAChange) {
  TestCart cart;
  // Sound pauses only when the reasons change: a repeated sPause(4) and an sUnPause(8) for a
  // reason never set both leave the log untouched.
  cart.sPause(4);
  cart.sPause(4);
  cart.sUnPause(8);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound pause"}));
  cart.sUnPause(4);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound pause", "sound resume"}));
}

TEST_F(GameObject, ResetTakesTheCartsInitialDelay) {
  struct DelayedCart : TestCart {
    int InitialDelay() override { return 240; }
  } cart;
  // A nonzero counter shows that Reset sets it back to 0.
  cart.counter = 5;
  cart.Reset();
  EXPECT_EQ(cart.counter, 0);
  EXPECT_EQ(cart.initialDelay, 240);
  // GameSurfInit was never called here.
  EXPECT_FALSE(cart.IsRunning());  // not initialised yet
}

TEST_F(GameObject, ASecondGameObjectStopsTheProgram) {
  TestCart first;
  EXPECT_ASSERTION_STOP(
      {
        TestCart second;
        std::exit(0);
      },
      "theGame == __null", "Brax/Libs/Game", 73);
}

TEST(DebugBreak, StopsThroughTheAssertionWithFalse) {
  // The expected stop reports the condition text false.
  EXPECT_ASSERTION_STOP(dfDebugBreak(), "false", "Brax/Libs/debug", 148);
}

}  // namespace
