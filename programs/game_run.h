// A board program's game started from VESKAL's menu, end to end: VESKAL,
// handed back to its menu with the game as the last one played, starts it
// (kVeskalStartsTheGame), the program that holds the game runs the rest of
// the pad script, and the test reads the capture.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "card_save.h"
#include "handoff.h"
#include "png_reader.h"
#include "process.h"
#include "settings_block.h"

namespace capture {

struct GameRun {
  std::string name{};          // the capture folder is tak-<name>-<process id>
  HandoffValues handoff{};     // VESKAL's hand-off back to its menu
  std::string gamePads{};      // the game's part of the pad script, from its own field 0
  int fields = 0;              // the game's own fields
  bool formattedCard = false;  // a formatted, empty card in port 1

  std::filesystem::path folder{};
  HostChildResult result{};
  std::vector<uint8_t> wav{};

  // Runs VESKAL from `bin` for its part and the game's fields; the run ends
  // with status 0, prints `handoffLine`, and captures sound for every field.
  void start(const std::string& bin, const std::string& handoffLine) {
    folder = freshCapture(name, kVeskalStartsTheGame + gamePads);
    if (formattedCard) testsupport::formatCard(folder / "cards", 0);
    result = runVeskal(bin, handoff, folder, kVeskalStartsTheGameFields + fields);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(handoffLine), std::string::npos) << result.output;
    wav = readFile(folder / "sound.wav");
    ASSERT_EQ(wav.size(), kWavHeaderBytes + size_t(kVeskalStartsTheGameFields + fields) * kPairsPerField * 4);
  }

  // Left channel of the game's own fields [from, to).
  std::vector<int16_t> sound(int from, int to) const {
    return leftChannel(wav, kVeskalStartsTheGameFields + from, kVeskalStartsTheGameFields + to);
  }

  // A tone in the game's own fields [from, to): louder than `loudness`, at
  // `hz` within 3%.
  void expectTone(int from, int to, double hz, int loudness = 8000) const {
    SCOPED_TRACE(from);
    const std::vector<int16_t> tone = sound(from, to);
    EXPECT_GT(loudest(tone), loudness);
    EXPECT_NEAR(risingCrossingsHz(tone), hz, hz * 0.03);
  }

  // The settings block that the menu saved on the card in port 1 holds `top`
  // at the start of the game's high-score slot.
  void expectTopScoreOnCard(std::initializer_list<uint8_t> top) const {
    const std::vector<uint8_t> save = testsupport::readCardSave(folder / "cards", 0, kSaveBufferSize);
    ASSERT_EQ(save.size(), size_t(kSaveBufferSize));
    EXPECT_TRUE(std::equal(top.begin(), top.end(), save.begin() + ScoreSlotOffset(handoff.lastGame)));
  }

  // The last picture (looked at before its hash was recorded) has FNV-1a
  // `hash`; the capture folder goes when the test has passed.
  void finish(uint64_t hash) const {
    checkPicture(hash);
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder);
  }

private:
  void checkPicture(uint64_t hash) const {
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((folder / "frame.png").string(), width, height);
    ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
    EXPECT_EQ(fnv1a(rgb), hash) << "picture kept in " << folder;
  }
};

}  // namespace capture
