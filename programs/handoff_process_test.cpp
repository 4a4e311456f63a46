// The hand-off across real processes: the programs are started headless on a
// fixture disc, driven by a pad script, and execute each other with execv.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "card_save.h"
#include "disc_builder.h"
#include "gs.h"
#include "handoff.h"
#include "menu_catalogue.h"
#include "process.h"
#include "settings_block.h"
#include "shell.h"

namespace handoff_process_test {
namespace {

const std::string kBin = TAK_BIN_DIR;

// A run's fields and its pad script carry on from one program into the next,
// so a script is the whole journey: parts for each program, each in fields
// counted from that program's first field. A menu ignores what is pressed
// while it fades in.
//
// A menu opened at start-up (at rest from field 54, its automatic load of the
// card done) starts its highlighted game with Cross at 75; the program holding
// it takes over after field 123.
constexpr const char* kMenuStartsItsGame = "*75 -\n*2 1:cross\n*47 -\n";
constexpr int kMenuStartsItsGameFields = 124;
// VORQS on its own game:
//   10  Cross leaves the loading screen;
//   30  Select pauses the game, and the pause menu (in attract mode) asks
//       "Quit and return to menu?" once its veil is up;
//   45  Down moves to "Yes", 50 Cross quits; the veil fades out and VORQS's
//       menu opens at field 61, at rest from 116;
//   140 Down and 150 Cross start Vorthan, one icon below Vorq: VESKAL takes
//       over after field 198.
constexpr const char* kVorqsBackToVeskal =
    "*10 -\n*2 1:cross\n*18 -\n*2 1:select\n*13 -\n*2 1:down\n*3 -\n*2 1:cross\n*88 -\n"
    "*2 1:down\n*8 -\n*2 1:cross\n*47 -\n";
constexpr int kVorqsBackToVeskalFields = 199;
// VESKAL on Vorthan (a blank board: the fixture disc has no game images):
//   10  Cross leaves the loading screen;
//   30  Select pauses; Down (45) and Cross (50) choose Quit, Down (60) and
//       Cross (65) confirm it; the menu opens;
//   140 Right and three Downs highlight Tumbrick (19), held outside the set,
//       and Cross at 164 starts it: WEXLO takes over after field 212 and
//       hands back to VESKAL at once.
constexpr const char* kVeskalToTheOutsideProgram =
    "*10 -\n*2 1:cross\n*18 -\n*2 1:select\n*13 -\n*2 1:down\n*3 -\n*2 1:cross\n*8 -\n"
    "*2 1:down\n*3 -\n*2 1:cross\n*73 -\n*2 1:right\n*4 -\n*2 1:down\n*4 -\n*2 1:down\n*4 -\n"
    "*2 1:down\n*4 -\n*2 1:cross\n*47 -\n";
constexpr int kVeskalToTheOutsideProgramFields = 213;

// A settings block as the programs store it (marker, option values of the
// compiled defaults) with auto-save off, so that no run writes to its card.
std::vector<uint8_t> autoSaveOffBlock() {
  ResetMenuCatalogue();
  ResetShellState();
  ResetSettingsBlock();
  EmulatorAutoSave = 0;
  UpdateToSaveBuffer();
  return std::vector<uint8_t>(SaveBuffer, SaveBuffer + kSaveBufferSize);
}

class HandoffAcrossPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    disc.file("ICONS/STATIC.ICO", testsupport::patternBytes(64, 1));
    disc.file("ICONS/COPY.ICO", testsupport::patternBytes(64, 2));
    disc.file("ICONS/DELETE.ICO", testsupport::patternBytes(64, 3));
    padScript = disc.path() + "/pads.txt";
    // A program started as from the disc loads this save automatically.
    cardBlock = autoSaveOffBlock();
    testsupport::writeCardSave(disc.root() / "cards", 0, cardBlock);
    // Fresh GS memory in a memory file that every child inherits.
    gsPowerOn();
  }

  // Runs `program` with the hand-off `strings`, the pad script `pads` and a
  // bound of `passes` fields for the whole run.
  HostChildResult run(const std::string& program, const std::vector<std::string>& strings,
                      const std::string& pads, int passes, const std::string& capture = "") {
    std::ofstream(padScript) << pads;
    std::vector<std::string> args{"cdrom0:\\" + program + ".ELF;1"};
    args.insert(args.end(), strings.begin(), strings.end());
    return hostRunChild(kBin + "/" + program, args,
                        {{"TAK_DISC", disc.path()},
                         {"TAK_CARDS", disc.path() + "/cards"},
                         {"TAK_VIDEO", "headless"},
                         {"TAK_PASSES", std::to_string(passes)},
                         {"TAK_PADS", padScript},
                         {"TAK_CAPTURE", capture}});
  }

  static std::vector<std::string> strings(const HandoffValues& values, bool tamper = false) {
    HandoffArguments sent;
    EncodeHandoff(values, nullptr, nullptr, sent);
    if (tamper) sent.bytes[2][0] = static_cast<char>(values.lastGame + 1);
    return std::vector<std::string>(sent.strings, sent.strings + sent.count);
  }

  // A settings block the programs accept, with auto-save off: pattern `seed`
  // everywhere but the marker, the switch and the option values.
  static std::vector<uint8_t> patternBlock(uint8_t seed) {
    std::vector<uint8_t> save = testsupport::patternBytes(kSaveBufferSize, seed);
    const std::vector<uint8_t> valid = autoSaveOffBlock();
    std::copy(valid.begin() + kMarkerOffset, valid.begin() + 12624, save.begin() + kMarkerOffset);
    return save;
  }

  // Parks a settings block (SaveBuffer patternBlock(`seed`), LastBuffer
  // pattern `seed` + 1).
  static void park(uint8_t seed) {
    std::vector<uint8_t> image(kParkedBytes, 0);
    const std::vector<uint8_t> save = patternBlock(seed);
    const std::vector<uint8_t> last = testsupport::patternBytes(kSaveBufferSize, seed + 1);
    std::copy(save.begin(), save.end(), image.begin());
    std::copy(last.begin(), last.end(), image.begin() + kSaveBufferSize);
    SendDataToGS(image.data(), kParkedWidth, kParkedHeight);
  }

  // Checks the parked image against `expected` from byte `offset` on.
  static void expectParked(const std::vector<uint8_t>& expected, size_t offset) {
    std::vector<uint8_t> image(kParkedBytes);
    GetDataFromGS(image.data(), kParkedWidth, kParkedHeight);
    const auto [differs, unused] =
        std::mismatch(expected.begin(), expected.end(), image.begin() + offset);
    EXPECT_EQ(differs, expected.end()) << "first difference at byte " << (differs - expected.begin());
  }

  // What VORQS's game switch writes when it leaves Vorq: the present flag and
  // the slot from its (stand-in, zeroed) non-volatile area.
  static void markVorqSlotStored(std::vector<uint8_t>& block) {
    block[15] = 1;
    std::fill_n(block.begin() + ScoreSlotOffset(15), 180, 0);
  }

  // Checks that `lines` appear in `output` in this order.
  static void expectInOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
      const size_t found = output.find(line, at);
      ASSERT_NE(found, std::string::npos) << "missing \"" << line << "\" in:\n" << output;
      at = found + line.size();
    }
  }

  testsupport::TempDisc disc;
  std::string padScript;
  std::vector<uint8_t> cardBlock;
};

TEST_F(HandoffAcrossPrograms, SettingsBlockTravelsThroughABoardProgramAndBack) {
  park(40);
  // VESKAL comes from the menu of another program with the block parked.
  const HostChildResult result =
      run("VESKAL", strings(HandoffValues{0, 1, 15, 14, 1, 1}),
          std::string(kMenuStartsItsGame) + kVorqsBackToVeskal,
          kMenuStartsItsGameFields + kVorqsBackToVeskalFields + 10);
  EXPECT_EQ(result.status, 0) << result.output;
  expectInOrder(result.output, {"Handoff, VESKAL accepted game 14, settings block restored",
                                "Handoff, VORQS accepted game 15, settings block restored",
                                "Handoff, VESKAL accepted game 7, settings block restored"});
  // The block VORQS parked when it started VESKAL is the one it received:
  // Vorq's slot went into the game's window at the switch and back into the
  // block when VORQS left its game for its menu, now marked present.
  std::vector<uint8_t> save = patternBlock(40);
  save[15] = 1;
  expectParked(save, 0);
  expectParked(testsupport::patternBytes(kSaveBufferSize, 41), kSaveBufferSize);
}

TEST_F(HandoffAcrossPrograms, TamperedValueIsIgnoredAndTheBlockNotRead) {
  park(60);
  const HostChildResult result =
      run("VESKAL", strings(HandoffValues{0, 1, 15, 14, 1, 1}, /*tamper=*/true),
          std::string(kMenuStartsItsGame) + kVorqsBackToVeskal,
          kMenuStartsItsGameFields + kVorqsBackToVeskalFields + 10);
  EXPECT_EQ(result.status, 0) << result.output;
  expectInOrder(result.output, {"Handoff, check byte does not match: ignored",
                                "Handoff, VORQS accepted game 15, settings block restored"});
  EXPECT_EQ(result.output.find("VESKAL accepted game 14"), std::string::npos);
  // VESKAL started as from the disc: it loaded its card's save, and that is
  // what it parked for VORQS (which parked it again for VESKAL with its own
  // slot stored), not the block that had been parked for it.
  std::vector<uint8_t> save = cardBlock;
  markVorqSlotStored(save);
  expectParked(save, 0);
  expectParked(cardBlock, kSaveBufferSize);
}

TEST_F(HandoffAcrossPrograms, BoardProgramReadsTheParkedBlockOnlyForAnAcceptedFromBlack) {
  // VORQS opens on Vorq either way; Select leaves it for the menu, which loads
  // the card's save (the start counts as from the disc); Down and Cross start
  // Vorthan (7) in VESKAL, parking that block: the parked block, had VORQS
  // read it, would have come back.
  struct Case {
    const char* what;
    HandoffValues values;
    bool tamper;
    const char* firstLine;
  };
  const Case kCases[] = {
      {"from-black 0", {0, 0, 15, 15, 1, 1}, false, "Handoff, VORQS accepted game 15\n"},
      {"tampered", {0, 1, 15, 15, 1, 1}, true, "Handoff, check byte does not match: ignored"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    gsPowerOn();
    park(120);
    const HostChildResult result =
        run("VORQS", strings(c.values, c.tamper), kVorqsBackToVeskal, kVorqsBackToVeskalFields + 10);
    EXPECT_EQ(result.status, 0) << result.output;
    expectInOrder(result.output,
                  {c.firstLine, "Handoff, VESKAL accepted game 7, settings block restored"});
    EXPECT_EQ(result.output.find("VORQS accepted game 15, settings block restored"),
              std::string::npos);
    expectParked(cardBlock, 0);
    expectParked(cardBlock, kSaveBufferSize);
  }
}

TEST_F(HandoffAcrossPrograms, StandInForAProgramOutsideTheSetReturnsToVeskal) {
  park(80);
  // Tumbrick (19) is highlighted: Cross starts WEXLO, which hands the same
  // values back; VESKAL refuses to start WEXLO again and opens its menu as
  // from the disc, where Cross starts Vorq.
  const HostChildResult result =
      run("VESKAL", strings(HandoffValues{0, 1, 19, 14, 1, 1}),
          std::string(kMenuStartsItsGame) + kMenuStartsItsGame, 2 * kMenuStartsItsGameFields + 10);
  EXPECT_EQ(result.status, 0) << result.output;
  expectInOrder(result.output, {"Handoff, VESKAL accepted game 14, settings block restored",
                                "Handoff, game 19 is not held here: ignored",
                                "Handoff, VORQS accepted game 15, settings block restored"});
}

TEST_F(HandoffAcrossPrograms, MoviePlayerStandInReturnsToTheGivenProgram) {
  park(100);
  HandoffArguments sent;
  EncodeHandoff(HandoffValues{0, 1, 20, 20, 1, 1}, "cdrom0:\\MOVIES\\TVVRY\\1.PSS;1",
                "cdrom0:\\TIVVERY.ELF;1", sent);
  const std::vector<std::string> movie(sent.strings, sent.strings + sent.count);
  const HostChildResult result = run("KLOVANE", movie, "", 30);
  EXPECT_EQ(result.status, 0) << result.output;
  expectInOrder(result.output, {"Handoff, TIVVERY accepted game 20, settings block restored"});
  // The stand-in left the parked block as it was (TIVVERY has not left its
  // game within the run, so it parked nothing).
  expectParked(patternBlock(100), 0);
  expectParked(testsupport::patternBytes(kSaveBufferSize, 101), kSaveBufferSize);
}

// A return path naming no program of the set ends the run with one line,
// which shows the path's bytes outside printable ASCII escaped and a long
// path cut short.
TEST_F(HandoffAcrossPrograms, ReturnPathOutsideTheSetEndsWithOneEscapedLine) {
  struct Case {
    std::string path;
    std::string line;
  };
  const Case kCases[] = {
      {"cdrom0:\\SH.ELF;1", "LoadExecPS2: no program for cdrom0:\\SH.ELF;1\n"},
      {"cdrom0:\\A\nB\r\x1b[2J\x7f\xff.ELF;1",
       "LoadExecPS2: no program for cdrom0:\\A\\x0AB\\x0D\\x1B[2J\\x7F\\xFF.ELF;1\n"},
      {std::string(5000, 'Z'), "LoadExecPS2: no program for " + std::string(160, 'Z') + "...\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    HandoffArguments sent;
    EncodeHandoff(HandoffValues{0, 0, 20, 20, 1, 1}, "cdrom0:\\MOVIES\\TVVRY\\1.PSS;1", c.path.c_str(), sent);
    const HostChildResult result =
        run("KLOVANE", std::vector<std::string>(sent.strings, sent.strings + sent.count), "", 30);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, c.line);
  }
}

TEST_F(HandoffAcrossPrograms, StandInGivenNoHandoffStartsVeskalFromTheDisc) {
  const HostChildResult result = run("HOMVA", {}, "", 20);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Outside program,"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("VESKAL accepted"), std::string::npos);
}

TEST_F(HandoffAcrossPrograms, BoardProgramStartsOnItsOwnGameWithoutAHandoff) {
  const HostChildResult result = run("GRAS", {}, "", 30);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output.find("Handoff"), std::string::npos) << result.output;
}

TEST_F(HandoffAcrossPrograms, AJourneyThroughSeveralProgramsEndsWithinItsBoundTheSameWayTwice) {
  // VESKAL -> VORQS -> back to VESKAL -> WEXLO (outside the set) -> back to
  // VESKAL's menu, where the run ends at its bound with both captures.
  const std::string pads =
      std::string(kMenuStartsItsGame) + kVorqsBackToVeskal + kVeskalToTheOutsideProgram;
  constexpr int kFields =
      kMenuStartsItsGameFields + kVorqsBackToVeskalFields + kVeskalToTheOutsideProgramFields + 60;
  struct Outcome {
    HostChildResult result;
    std::vector<uint8_t> picture, sound;
  };
  auto journey = [&](const std::string& capture) {
    gsPowerOn();
    park(40);
    std::filesystem::create_directories(capture);
    Outcome o{run("VESKAL", strings(HandoffValues{0, 1, 15, 14, 1, 1}), pads, kFields, capture), {}, {}};
    o.picture = testsupport::fileBytes(capture + "/frame.png");
    o.sound = testsupport::fileBytes(capture + "/sound.wav");
    return o;
  };
  const Outcome first = journey(disc.path() + "/capture1"), second = journey(disc.path() + "/capture2");
  ASSERT_EQ(first.result.status, 0) << first.result.output;
  expectInOrder(first.result.output, {"Handoff, VESKAL accepted game 14, settings block restored",
                                      "Handoff, VORQS accepted game 15, settings block restored",
                                      "Handoff, VESKAL accepted game 7, settings block restored",
                                      "Handoff, game 19 is not held here: ignored"});
  // Every field of the run played its 800 sample pairs into one sound.wav.
  EXPECT_EQ(first.sound.size(), 44u + size_t(kFields) * 800 * 4);
  EXPECT_GT(first.picture.size(), 1000u);
  EXPECT_EQ(second.result.status, 0);
  EXPECT_EQ(second.result.output, first.result.output);
  EXPECT_TRUE(second.picture == first.picture);
  EXPECT_TRUE(second.sound == first.sound);
}

}  // namespace
}  // namespace handoff_process_test
