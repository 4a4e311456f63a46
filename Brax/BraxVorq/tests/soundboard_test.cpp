// The sound board's protocol: commands, arguments and replies, credits and the
// start check, the high-score entry and dump, the stick report.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "mac65_Vorq.h"

namespace vorq {
namespace {

// The action list records every id the board passes to its action link. The streaming flag is what
// the tune-streaming link reports.
std::vector<int> actions;
bool streaming;
void recordAction(int id) { actions.push_back(id); }
bool isStreaming() { return streaming; }

class SoundBoardTest : public ::testing::Test {
protected:
  // The score store is prepared as in the scores tests; the board is then powered on and its links
  // are wired to these recorders.
  void SetUp() override {
    hsPowerOn();
    SetHSTParams(2, 15);
    ResetScores(-1);
    m65.powerOn();
    m65.links.action = recordAction;
    m65.links.tuneStreaming = isStreaming;
    actions.clear();
    streaming = false;
  }
  static std::vector<int> reads(int n) {
    std::vector<int> r;
    for (int i = 0; i < n; ++i) r.push_back(m65.read());
    return r;
  }
  static void send(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) m65.write(b);
  }
};

using Replies = std::vector<int>;

// After the reply to 10 has been read, the next byte (2) is its argument and sets two credits per
// game. Later bytes are commands and are reported; an argument is not.
TEST_F(SoundBoardTest, EveryCommandByteIsASoundRequestAndArgumentsAreNot) {
  send({10});
  m65.read();
  send({2, 72, 0x80});
  EXPECT_EQ(actions, (std::vector<int>{10, 72, 0x80}));
  EXPECT_EQ(m65.creditsPerGame, 2);
  // an argument before the first reply was read is a new command
  send({14, 3});
  EXPECT_EQ(m65.command, 3);
}

// A reply sequence ends with 0x55 repeated, and 0xAA acknowledges. Command 40 has no rule, so it
// answers 0xAA every time.
TEST_F(SoundBoardTest, RepliesFollowTheCommand) {
  struct Case {
    uint8_t command;
    Replies replies;
  } const cases[] = {
      {9, {0, 0x55, 0x55}},
      {12, {0xAA, 0x55}},
      {14, {0xAA, 0x55}},
      {26, {0xAA, 0x55, 0x55}},
      {13, {0, 0x55}},
      {40, {0xAA, 0xAA, 0xAA}},  // no reply rule: acknowledges, count stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.command));
    SetUp();
    send({c.command});
    EXPECT_EQ(reads(int(c.replies.size())), c.replies);
  }
  SetUp();
  EXPECT_EQ(m65.read(), 0xFF);  // after a reset
  // While streaming, command 13 answers 1 instead of 0.
  streaming = true;
  send({13});
  EXPECT_EQ(reads(2), (Replies{1, 0x55}));
  send({20});
  Replies zeros(26, 0);
  zeros.push_back(0x55);
  zeros.push_back(0x55);
  EXPECT_EQ(reads(28), zeros);
  send({21});
  Replies r21 = reads(91);
  EXPECT_EQ(r21[89], 0);
  EXPECT_EQ(r21[90], 0x55);
  send({24});
  const Replies r24 = reads(3);
  EXPECT_EQ(r24[2], 0x55);
}

// Command 24 answers two bytes of the C library's rand, then 0x55.
TEST_F(SoundBoardTest, RandomReplyIsTwoBytesLong) {
  // The assert guards the seed choice: a second byte of 0x55 would look like the terminator.
  // Reseeding makes the board draw the same two values.
  constexpr unsigned kSeed = 11;  // its second byte is not 0x55
  std::srand(kSeed);
  const int first = std::rand() & 0xFF, second = std::rand() & 0xFF;
  ASSERT_NE(second, 0x55);
  std::srand(kSeed);
  send({24});
  EXPECT_EQ(reads(4), (Replies{first, second, 0x55, 0x55}));
}

// With 2 credits per game and 3 credits, the start answers 0xC0 and leaves 1 credit. With only 1
// credit it answers 0 and keeps the credit. Argument 0x85 takes just one credit. Credits stop at
// 25.
TEST_F(SoundBoardTest, StartCheckTakesCreditsUnlessFreePlay) {
  for (int i = 0; i < 3; ++i) m65.addCredit();
  send({10});
  EXPECT_EQ(m65.read(), 0xAA);
  send({2});
  EXPECT_EQ(m65.read(), 0xC0);
  EXPECT_EQ(m65.credits, 1);
  EXPECT_EQ(m65.read(), 0x55);
  send({10});
  m65.read();
  send({2});
  EXPECT_EQ(m65.read(), 0);
  EXPECT_EQ(m65.credits, 1);
  // bit 7 in the credits per game counts as one credit
  send({10});
  m65.read();
  send({0x85});
  EXPECT_EQ(m65.read(), 0xC0);
  EXPECT_EQ(m65.credits, 0);
  // free play starts without credits
  eer_puts(kFreePlaySlot, 224);
  send({10});
  m65.read();
  send({5});
  EXPECT_EQ(m65.read(), 0xC0);
  for (int i = 0; i < 30; ++i) m65.addCredit();
  EXPECT_EQ(m65.credits, 25);
}

// In free play the report gives credits per game (3), the slot value, 8, then the options low byte
// first. Otherwise it gives 3, 0, 100, and the 30 credits become 25.
TEST_F(SoundBoardTest, CoinReportInFreePlayAndOtherwise) {
  SetOptions(0x1234);
  send({10});
  m65.read();
  send({3});
  eer_puts(kFreePlaySlot, 224);
  send({11});
  EXPECT_EQ(reads(6), (Replies{3, 224, 8, 0x34, 0x12, 0x55}));
  eer_puts(kFreePlaySlot, 0);
  m65.credits = 30;
  send({11});
  EXPECT_EQ(reads(3), (Replies{3, 0, 100}));
  EXPECT_EQ(m65.credits, 25);
}

// Command 15 takes a 24-bit score, high byte first (0x0186A0 = 100000), and three initials.
// Command 16 takes a 16-bit score, high byte first. A tie with entry 2 lands below it, at entry 3.
// Only the two command bytes reach the action list.
TEST_F(SoundBoardTest, ScoresArriveThroughCommandsFifteenAndSixteen) {
  send({15});
  EXPECT_EQ(m65.read(), 0xAA);
  send({0x01, 0x86, 0xA0, 'A', 'B', 'C'});  // 100000
  EXPECT_EQ(m65.read(), 0x55);
  EXPECT_EQ(HighScore(0, 0), 100000u);
  EXPECT_EQ(hst_data[0][0].initials[2], 'C');
  EXPECT_EQ(HighScore(1, 0), 20000u);
  send({16});
  m65.read();
  send({0x1C, 0x00, 'X', 'Y', 'Z'});  // 28: below entry 2 (28), above entry 3
  EXPECT_EQ(HighScore(3, 1), 28u);
  EXPECT_EQ(hst_data[1][3].initials[0], 'X');
  EXPECT_EQ(actions, (std::vector<int>{15, 16}));
}

// Table 0 comes first, as 15 six-byte entries with the score high byte first, then 30 zero bytes.
// Table 1 follows from byte 120 in five-byte entries with the low 16 bits of the score, low byte
// first; 0x12345 shows as 0x45 0x23. Then come 25 zero bytes and 0x55. A second pass must match.
TEST_F(SoundBoardTest, DumpListsBothTablesTheSameEachTime) {
  SetHighScore(0, 0x12345, reinterpret_cast<const uint8_t*>("QRS"), 1);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    send({17});
    const Replies dump = reads(221);
    EXPECT_EQ((Replies(dump.begin(), dump.begin() + 6)), (Replies{0x00, 0x4E, 0x20, 'O', 'N', 'E'}));
    EXPECT_EQ((Replies(dump.begin() + 84, dump.begin() + 90)), (Replies{0x00, 0x32, 0xC8, 'E', 'E', 'E'}));
    for (int i = 90; i < 120; ++i) EXPECT_EQ(dump[size_t(i)], 0) << i;
    EXPECT_EQ((Replies(dump.begin() + 120, dump.begin() + 125)), (Replies{0x45, 0x23, 'Q', 'R', 'S'}));
    EXPECT_EQ((Replies(dump.begin() + 190, dump.begin() + 195)), (Replies{16, 0, 'A', 'S', 'L'}));
    for (int i = 195; i < 220; ++i) EXPECT_EQ(dump[size_t(i)], 0) << i;
    EXPECT_EQ(dump[220], 0x55);
  }
}

TEST_F(SoundBoardTest, StickReportLatchesAndClearsSpinAndZeroCrossing) {
  // Spin is sent low byte first, then zero crossing and angle. Reading the report clears spin and
  // zero crossing but keeps the angle.
  m65.spin = 0x0102;
  m65.zeroCrossing = 1;
  m65.angle = 0x23;
  send({23});
  EXPECT_EQ(reads(5), (Replies{0x02, 0x01, 1, 0x23, 0x55}));
  send({23});
  EXPECT_EQ(reads(4), (Replies{0, 0, 0, 0x23}));
}

// reset(0) clears the credits, and every read answers 0xFF until a new command arrives; command 9
// then answers 0 first.
TEST_F(SoundBoardTest, ResetAnswersFFUntilTheNextCommand) {
  m65.addCredit();
  send({9});
  m65.reset(0);
  EXPECT_EQ(m65.credits, 0);
  EXPECT_EQ(reads(2), (Replies{0xFF, 0xFF}));
  send({9});
  EXPECT_EQ(m65.read(), 0);
}

}  // namespace
}  // namespace vorq
