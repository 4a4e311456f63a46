/*
 * Exercises the hand-off in both directions. It encodes values, rebuilds the argument vector a
 * receiver sees, applies it, and checks the verdict, the single "Handoff," line printed, and the
 * shell globals. The fixture starts every test as VESKAL with the shell state, settings block, GS
 * and kernel reset; some tests then switch to a board program. The launch tests record executions
 * instead of running them and replay the recorded strings into ApplyHandoff. The parking tests
 * write a patterned image with SendDataToGS and compare what comes back.
 */
#include "handoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game_table.h"
#include "gs.h"
#include "kernel.h"
#include "frontend_power.h"
#include "recording_game.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"
#include "card_flows.h"

namespace {

// Argument vector as the receiver sees it: its own path, then the strings.
struct Received {
  // Owns the strings that argv points into.
  std::vector<std::string> storage;
  // argv is built only after storage is complete, because a later push_back could move the strings
  // and leave its pointers stale.
  std::vector<char*> argv;
  explicit Received(const HandoffArguments& sent) {
    // The receiver's own path comes first, as on a real start, which moves every sent string up
    // one index.
    storage.push_back("cdrom0:\\VESKAL.ELF;1");
    // A zero byte value becomes an empty std::string, whose data() still begins with the NUL the
    // decoder reads.
    for (int i = 0; i < sent.count; ++i) storage.emplace_back(sent.strings[i]);
    for (std::string& s : storage) argv.push_back(s.data());
  }
  int argc() const { return static_cast<int>(argv.size()); }
};

// Encodes an ordinary hand-off, with no movie or return path.
HandoffArguments encode(const HandoffValues& values) {
  HandoffArguments arguments;
  EncodeHandoff(values, nullptr, nullptr, arguments);
  return arguments;
}

class Handoff : public ::testing::Test {
 protected:
  // The resets keep state set by one test, such as globals, GS contents and the program identity,
  // from reaching the next test.
  void SetUp() override {
    actAsVeskal();
    ResetShellState();
    ResetSettingsBlock();
    gsPowerOn();
    kernelPowerOn();
  }
};

// Check byte: 1+1+7+20+2+0 = 31, and 31 + 43 = 74.
TEST_F(Handoff, StringsCarryOneByteEachAndTheCheckByte) {
  const HandoffValues values{1, 1, 7, 20, 2, 0};
  const HandoffArguments sent = encode(values);
  ASSERT_EQ(sent.count, 8);
  EXPECT_EQ(0, std::memcmp(sent.strings[0], "Veskal", 7));
  const uint8_t expected[6] = {1, 1, 7, 20, 2, 0};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<uint8_t>(sent.strings[i + 1][0]), expected[i]);
    // For a zero value the first byte is already the terminator, so the second is not checked.
    if (expected[i] != 0) {
      EXPECT_EQ(sent.strings[i + 1][1], '\0');
    }
  }
  // A value 0 travels as the empty string.
  EXPECT_STREQ(sent.strings[6], "");
  EXPECT_EQ(static_cast<uint8_t>(sent.strings[7][0]), (1 + 1 + 7 + 20 + 2 + 0 + kHandoffAddend) & 0xFF);
}

TEST_F(Handoff, MovieHandoffAddsMovieAndReturnPaths) {
  HandoffArguments sent;
  EncodeHandoff(HandoffValues{0, 0, 3, 14, 1, 1}, "cdrom0:\\MOVIES\\FRN\\1.PSS;1",
                "cdrom0:\\VESKAL.ELF;1", sent);
  ASSERT_EQ(sent.count, 10);
  EXPECT_STREQ(sent.strings[8], "cdrom0:\\MOVIES\\FRN\\1.PSS;1");
  EXPECT_STREQ(sent.strings[9], "cdrom0:\\VESKAL.ELF;1");
}

// With from_black 0, nothing is read from GS memory.
TEST_F(Handoff, RoundTripAcceptsAndAppliesEveryValue) {
  Received received(encode(HandoffValues{1, 0, 7, 3, 2, 0}));
  EXPECT_EQ(ApplyHandoff(received.argc(), received.argv.data()), HandoffVerdict::Accepted);
  EXPECT_EQ(memcard_last, 1);
  EXPECT_EQ(from_black, 0);
  EXPECT_EQ(EmulatorLastGame, 7);
  EXPECT_EQ(newGame, 3);
  EXPECT_EQ(EmulatorPlayers, 2);
  EXPECT_EQ(EmulatorAutoSave, 0);
}

// Neither the name at argv[1] nor the movie and return strings past the check byte affect the
// verdict.
TEST_F(Handoff, NameStringAndExtraStringsAreNotExamined) {
  struct Case {
    const char* what;
    const char* name;
    const char* moviePath;
  };
  const Case kCases[] = {{"another name", "Other", nullptr},
                         {"empty name", "", nullptr},
                         {"movie strings", "Veskal", "cdrom0:\\MOVIES\\FRN\\1.PSS;1"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetShellState();
    HandoffArguments sent;
    EncodeHandoff(HandoffValues{1, 0, 7, 3, 2, 0}, c.moviePath, "cdrom0:\\VESKAL.ELF;1", sent);
    // strings[0] points at sent.name, so overwriting the name changes what Received copies.
    // "Other" with its NUL fits the seven bytes.
    std::strcpy(sent.name, c.name);
    Received received(sent);
    // The accept line is printed; capturing it only keeps it out of the output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ApplyHandoff(received.argc(), received.argv.data()), HandoffVerdict::Accepted);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(newGame, 3);
    EXPECT_EQ(EmulatorPlayers, 2);
  }
}

// Only the program's own path is present, so the hand-off is ignored silently and the reset
// defaults stay in place.
TEST_F(Handoff, TooFewStringsIsAStartFromTheDisc) {
  char path[] = "cdrom0:\\VESKAL.ELF;1";
  char* argv[] = {path};
  testing::internal::CaptureStdout();
  EXPECT_EQ(ApplyHandoff(1, argv), HandoffVerdict::NoHandoff);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(newGame, kMenuGame);
  EXPECT_EQ(EmulatorLastGame, 15);
}

TEST_F(Handoff, AlteredValueWithUnchangedCheckByteIsIgnoredEntirely) {
  HandoffArguments sent = encode(HandoffValues{0, 1, 7, 3, 1, 1});
  // The sent check byte is 0+1+7+3+1+1+43 = 56; the altered values sum to 57, so the verdict is
  // BadCheck.
  sent.bytes[3][0] = 4;  // newGame 3 -> 4, check byte left alone
  Received received(sent);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ApplyHandoff(received.argc(), received.argv.data()), HandoffVerdict::BadCheck);
  const std::string output = testing::internal::GetCapturedStdout();
  // rfind with position 0 equals 0 only when the output begins with "Handoff".
  EXPECT_EQ(output.rfind("Handoff", 0), 0u);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
  EXPECT_EQ(newGame, kMenuGame);
  // from_black stays 0 although 1 was sent, so no parked image was read.
  EXPECT_EQ(from_black, 0);
  EXPECT_EQ(EmulatorLastGame, 15);
  EXPECT_EQ(EmulatorAutoSave, 1);
}

// Values whose check byte is computed as a sender would, but that no program
// of the set sends. (Values whose sum reaches 128 already fail the signed
// comparison of the check byte.)
TEST_F(Handoff, OutOfRangeValuesAreRejectedLikeABadCheckByte) {
  struct Case {
    const char* what;
    HandoffValues values;
  };
  // Either rejection is accepted. "Last game past the table" sums to 88, passes the check and
  // fails the range test. The 0xFF game counts as -1: 7-1+1+1+43 = 51 matches the sent byte 51, so
  // it too is OutOfRange.
  const Case kCases[] = {
      {"game past the table", {0, 0, 7, 26, 1, 1}},
      {"game far past the table", {0, 0, 7, 100, 1, 1}},
      {"negative game", {0, 0, 7, 0xFF, 1, 1}},
      {"last game past the table", {0, 0, 40, 3, 1, 1}},
      {"card port", {9, 0, 7, 3, 1, 1}},
      {"from-black flag", {0, 2, 7, 3, 1, 1}},
      {"no players", {0, 0, 7, 3, 0, 1}},
      {"five players", {0, 0, 7, 3, 5, 1}},
      {"auto-save switch", {0, 0, 7, 3, 1, 7}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetShellState();
    Received received(encode(c.values));
    testing::internal::CaptureStdout();
    const HandoffVerdict verdict = ApplyHandoff(received.argc(), received.argv.data());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(verdict == HandoffVerdict::OutOfRange || verdict == HandoffVerdict::BadCheck);
    EXPECT_EQ(output.rfind("Handoff,", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
    EXPECT_EQ(newGame, kMenuGame);
    // 1 is the player count left by the reset.
    EXPECT_EQ(EmulatorPlayers, 1);
  }
}

TEST_F(Handoff, GameOfAnotherBoardProgramIsNotPassedOn) {
  // VESKAL asked for Tumbrick (held by WEXLO, which hands the same values back)
  // would start WEXLO again and again.
  Received toVeskal(encode(HandoffValues{0, 1, 19, 19, 1, 1}));
  testing::internal::CaptureStdout();
  EXPECT_EQ(ApplyHandoff(toVeskal.argc(), toVeskal.argv.data()), HandoffVerdict::GameNotHeld);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Handoff,"), std::string::npos);
  EXPECT_EQ(newGame, kMenuGame);

  // In TIVVERY's table, game 21 belongs to HEXW, not VESKAL, so it is refused.
  actAsBoardProgram(20);
  ResetShellState();
  Received toTivvery(encode(HandoffValues{0, 1, 21, 21, 1, 1}));
  testing::internal::CaptureStdout();
  EXPECT_EQ(ApplyHandoff(toTivvery.argc(), toTivvery.argv.data()), HandoffVerdict::GameNotHeld);
  testing::internal::GetCapturedStdout();
}

// Game 3 maps to the VESKAL path in TIVVERY's table, so the hand-off is accepted for passing on.
TEST_F(Handoff, BoardProgramTakesAGameOfVeskalToPassItOn) {
  actAsBoardProgram(20);
  Received received(encode(HandoffValues{0, 0, 3, 3, 1, 1}));
  EXPECT_EQ(ApplyHandoff(received.argc(), received.argv.data()), HandoffVerdict::Accepted);
  EXPECT_EQ(newGame, 3);
}

// i * 7 repeats every 256 bytes, and i >> 8 shifts each 256-byte row by one, so a row copied to
// the wrong place changes the comparison.
void fillPattern(uint8_t* buffer, int size, uint8_t seed) {
  for (int i = 0; i < size; ++i) buffer[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
}

TEST_F(Handoff, FromBlackRestoresBothBuffersFromParkedGsMemory) {
  uint8_t image[kParkedBytes];
  fillPattern(image, kParkedBytes, 11);
  SendDataToGS(image, kParkedWidth, kParkedHeight);
  Received received(encode(HandoffValues{0, 1, 7, 14, 1, 1}));
  EXPECT_EQ(ApplyHandoff(received.argc(), received.argv.data()), HandoffVerdict::Accepted);
  EXPECT_EQ(0, std::memcmp(SaveBuffer, image, kSaveBufferSize));
  EXPECT_EQ(0, std::memcmp(LastBuffer, image + kSaveBufferSize, kSaveBufferSize));
}

TEST_F(Handoff, WithoutFromBlackTheBuffersStayUntouched) {
  uint8_t image[kParkedBytes];
  fillPattern(image, kParkedBytes, 3);
  SendDataToGS(image, kParkedWidth, kParkedHeight);
  const std::vector<uint8_t> before(SaveBuffer, SaveBuffer + kSaveBufferSize);
  Received received(encode(HandoffValues{0, 0, 7, 14, 1, 1}));
  EXPECT_EQ(ApplyHandoff(received.argc(), received.argv.data()), HandoffVerdict::Accepted);
  EXPECT_EQ(0, std::memcmp(SaveBuffer, before.data(), kSaveBufferSize));
  // A rejected hand-off with from_black 1 reads nothing either.
  HandoffArguments tampered = encode(HandoffValues{0, 1, 7, 14, 1, 1});
  tampered.bytes[6][0] ^= 1;
  Received bad(tampered);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ApplyHandoff(bad.argc(), bad.argv.data()), HandoffVerdict::BadCheck);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(0, std::memcmp(SaveBuffer, before.data(), kSaveBufferSize));
}

TEST_F(Handoff, ParkedImageEndsJustBelowTheTopOfGsMemory) {
  uint8_t image[kParkedBytes];
  fillPattern(image, kParkedBytes, 5);
  SendDataToGS(image, kParkedWidth, kParkedHeight);
  // Base block (4194300 - 65536) / 256 = 16127.
  EXPECT_EQ((4194300 - kParkedBytes) / 256, 16127);
  uint8_t back[kParkedBytes] = {};
  GetDataFromGS(back, kParkedWidth, kParkedHeight);
  EXPECT_EQ(0, std::memcmp(back, image, kParkedBytes));
}

TEST_F(Handoff, LaunchParksTheSettingsBlockAndSendsTheRunState) {
  recordProgramExecutions();
  fillPattern(SaveBuffer, kSaveBufferSize, 21);
  fillPattern(LastBuffer, kSaveBufferSize, 99);
  from_black = 1;
  EmulatorLastGame = 20;
  newGame = 20;
  EmulatorPlayers = 3;
  EmulatorAutoSave = 0;
  memcard_last = 1;
  // Under VESKAL's table, entry 20 is the TIVVERY path.
  LaunchNewELF(elfNames[20]);
  ASSERT_EQ(recordedExecutions().size(), 1u);
  const RecordedExecution& lastLaunch = recordedExecutions()[0];
  EXPECT_EQ(lastLaunch.path, "cdrom0:\\TIVVERY.ELF;1");
  ASSERT_EQ(lastLaunch.strings.size(), 8u);
  EXPECT_EQ(lastLaunch.strings[0], "Veskal");

  // The receiving board program takes every value and both buffers.
  const std::vector<uint8_t> save(SaveBuffer, SaveBuffer + kSaveBufferSize);
  const std::vector<uint8_t> last(LastBuffer, LastBuffer + kSaveBufferSize);
  // The resets and memcard_last = 0 ensure every value checked afterwards can only have come from
  // the replayed strings and GS memory.
  ResetShellState();
  ResetSettingsBlock();
  memcard_last = 0;
  actAsBoardProgram(20);
  std::vector<std::string> storage{"cdrom0:\\TIVVERY.ELF;1"};
  storage.insert(storage.end(), lastLaunch.strings.begin(), lastLaunch.strings.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  EXPECT_EQ(ApplyHandoff(static_cast<int>(argv.size()), argv.data()), HandoffVerdict::Accepted);
  EXPECT_EQ(newGame, 20);
  EXPECT_EQ(EmulatorPlayers, 3);
  EXPECT_EQ(EmulatorAutoSave, 0);
  EXPECT_EQ(memcard_last, 1);
  EXPECT_EQ(0, std::memcmp(SaveBuffer, save.data(), kSaveBufferSize));
  EXPECT_EQ(0, std::memcmp(LastBuffer, last.data(), kSaveBufferSize));
}

// Game 22 is held by CRUNDEL, which becomes the return path.
TEST_F(Handoff, MovieLaunchReturnsToTheRunningGamesProgram) {
  recordProgramExecutions();
  thisGame = 22;
  LaunchMovieELF("cdrom0:\\MOVIES\\CRUND\\1.PSS;1");
  ASSERT_EQ(recordedExecutions().size(), 1u);
  const RecordedExecution& lastLaunch = recordedExecutions()[0];
  EXPECT_EQ(lastLaunch.path, "cdrom0:\\KLOVANE.ELF;1");
  ASSERT_EQ(lastLaunch.strings.size(), 10u);
  EXPECT_EQ(lastLaunch.strings[8], "cdrom0:\\MOVIES\\CRUND\\1.PSS;1");
  EXPECT_EQ(lastLaunch.strings[9], "cdrom0:\\CRUNDEL.ELF;1");
  // The movie hand-off writes the live options into the block it parks.
  EXPECT_EQ(SaveBuffer[kMarkerOffset], kSaveMarker);
  uint8_t parked[kParkedBytes];
  GetDataFromGS(parked, kParkedWidth, kParkedHeight);
  EXPECT_EQ(0, std::memcmp(parked, SaveBuffer, kSaveBufferSize));
}

TEST_F(Handoff, OrdinaryLaunchParksTheBlockAsItIs) {
  recordProgramExecutions();
  LaunchNewELF(elfNames[16]);
  ASSERT_EQ(recordedExecutions().size(), 1u);
  // An ordinary launch leaves the marker as the reset left it.
  EXPECT_EQ(SaveBuffer[kMarkerOffset], 0);
}

}  // namespace
