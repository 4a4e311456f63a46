// The sample set of VORQS and the skateboard's rolling sound.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SoundVorq.h"
#include "VorqSkate.h"

namespace vorq {
namespace {

// This log is shared by the four player hooks, each appending in call order. SetUp or the test
// clears it before checking.
std::vector<std::string> events;
void played(int object) { events.push_back("play " + std::to_string(object)); }
void looped(int object) { events.push_back("loop " + std::to_string(object)); }
void stopped(int object) { events.push_back("stop " + std::to_string(object)); }
void killed() { events.push_back("kill"); }
using Events = std::vector<std::string>;

// The player is brace-initialised in play, loop, stop and kill order, so those hooks are paired
// with these recorders.
class SkateTest : public ::testing::Test {
protected:
  void SetUp() override {
    events.clear();
    skate.reset();
    skate.player = {played, looped, stopped, killed};
  }
  SkateMachine skate;
};

// Speed n loops sound 185 + n. Each step stops the old loop before starting the next. At 15 and at
// 0 a further step emits nothing.
TEST_F(SkateTest, SpeedStepsLoopOneSoundAndStayWithinSixteen) {
  skate.start();
  EXPECT_EQ(events, (Events{"loop 185"}));
  skate.faster();
  EXPECT_EQ(events, (Events{"loop 185", "stop 185", "loop 186"}));
  skate.update(15);
  events.clear();
  skate.faster();  // at 15 it stays
  // A value above the speed range leaves the state at 15.
  skate.update(40);
  EXPECT_EQ(skate.state, 15);
  EXPECT_TRUE(events.empty());
  skate.update(0);
  events.clear();
  skate.slower();
  EXPECT_EQ(skate.state, 0);
  EXPECT_TRUE(events.empty());
}

// With skating off, the state still steps from none to 0 to 1, but no loop starts.
TEST_F(SkateTest, WithSkatingOffTheStateMovesSilently) {
  skate.faster();
  EXPECT_EQ(skate.state, 0);
  skate.faster();
  EXPECT_EQ(skate.state, 1);
  EXPECT_EQ(events, (Events{"stop 185"}));  // nothing plays; stopping a silent loop does nothing
}

// Take-offs (100, 102) kill, play 203 and loop 201 or 202. A landing kills, plays a
// speed-dependent sound and loops 185 + the last speed, for example 7 gives 192. The state then
// returns to that speed.
TEST_F(SkateTest, JumpsTakeOffFlyAndLandByTheLastSpeed) {
  struct Case {
    int speed, takeOff, landing;
    Events expected;
  } const cases[] = {
      {7, 100, 101, {"kill", "play 203", "loop 201", "kill", "play 206", "loop 192"}},
      {14, 102, 103, {"kill", "play 203", "loop 202", "kill", "play 213", "loop 199"}},
      {2, 102, 103, {"kill", "play 203", "loop 202", "kill", "play 209", "loop 187"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SetUp();
    skate.start();
    skate.update(c.speed);
    events.clear();
    skate.update(c.takeOff);
    EXPECT_EQ(skate.state, c.takeOff);
    skate.update(c.landing);
    EXPECT_EQ(events, c.expected);
    EXPECT_EQ(skate.state, c.speed);
  }
}

// Both the ground take-off (104) and the ground landing (105) log their events after the clear,
// and the loop resumes at 185 + 11 = 196.
TEST_F(SkateTest, GroundLandingThenRollingOn) {
  skate.start();
  skate.update(11);
  events.clear();
  skate.update(104);
  EXPECT_EQ(skate.state, 104);
  skate.update(105);
  EXPECT_EQ(events, (Events{"kill", "play 217", "kill", "loop 196"}));
  EXPECT_EQ(skate.state, 11);
}

// A landing with no matching take-off only kills, and the speed is kept. A take-off before any
// speed also only kills and leaves kNone.
TEST_F(SkateTest, LandingsWithoutTheirTakeOffOnlySilence) {
  skate.start();
  skate.update(5);
  events.clear();
  skate.update(101);
  skate.update(103);
  skate.update(105);
  EXPECT_EQ(events, (Events{"kill", "kill", "kill"}));
  EXPECT_EQ(skate.state, 5);
  // no take-off before any speed
  SetUp();
  skate.skating = 1;
  skate.update(100);
  EXPECT_EQ(events, (Events{"kill"}));
  EXPECT_EQ(skate.state, SkateMachine::kNone);
}

// The effective table is two records shorter than DATA and lists each id once; id 171 is absent,
// so the lookup returns null.
TEST(VorqSounds, TableHoldsTheGamesRecordsAndLaterRecordsWin) {
  int records = 0;
  for (const s_data* d = SoundVorq::DATA; d->id != -1; ++d) {
    ++records;
    EXPECT_EQ(d->priority, 0);
  }
  EXPECT_EQ(records, SoundVorq::kRecords - 1);
  std::set<int> ids;
  const s_data* table = SoundVorq::EffectiveTable();
  const s_data* d = table;
  for (; d->id != -1; ++d) EXPECT_TRUE(ids.insert(d->id).second) << d->id;
  EXPECT_EQ(d - table, SoundVorq::kRecords - 3);
  auto find = [&](int id) {
    for (const s_data* e = table; e->id != -1; ++e)
      if (e->id == id) return e;
    return static_cast<const s_data*>(nullptr);
  };
  EXPECT_STREQ(find(161)->file.name, "115.wav");
  EXPECT_STREQ(find(162)->file.name, "116.wav");
  EXPECT_STREQ(find(160)->file.name, "112.wav");
  EXPECT_STREQ(find(185)->file.name, "_S$SKAT00.wav");
  EXPECT_STREQ(find(200)->file.name, "_S$SKAT15.wav");
  EXPECT_STREQ(find(213)->file.name, "_sspin16.wav");
  EXPECT_EQ(find(221)->file.id, 222);
  EXPECT_EQ(find(221)->action, 34);
  EXPECT_EQ(find(72)->action, 39);
  EXPECT_EQ(find(53)->argument, 1);
  EXPECT_STREQ(find(184)->file.name, "136.wav");
  EXPECT_EQ(find(171), nullptr);
}

// The third argument selects the action: 38 starts skating, 39 steps faster, 41 takes off, 52
// lands on the ground, 49 stops skating and 48 clears the state.
TEST(VorqSounds, ActionsDriveTheRollingSound) {
  SoundVorq Soundit;
  events.clear();
  Soundit.skate.reset();
  Soundit.skate.player = {played, looped, stopped, killed};
  const s_data record{70, nullptr, 38, 0, 0};
  Soundit.Action(70, &record, 38);
  EXPECT_EQ(Soundit.skate.skating, 1);
  Soundit.Action(72, &record, 39);
  EXPECT_EQ(Soundit.skate.state, 1);
  Soundit.Action(0, nullptr, 40);  // no record: nothing
  EXPECT_EQ(Soundit.skate.state, 1);
  Soundit.Action(74, &record, 41);
  EXPECT_EQ(Soundit.skate.state, 100);
  Soundit.Action(87, &record, 52);  // a ground landing from the last speed (1)
  EXPECT_EQ(Soundit.skate.state, 104);
  EXPECT_EQ(events.back(), "play 214");
  Soundit.Action(86, &record, 49);
  EXPECT_EQ(Soundit.skate.skating, 0);
  EXPECT_EQ(events.back(), "play 219");
  Soundit.Action(83, &record, 48);
  EXPECT_EQ(Soundit.skate.state, SkateMachine::kNone);
}

}  // namespace
}  // namespace vorq
