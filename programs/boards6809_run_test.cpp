// The 6809-board games end to end: VESKAL, handed back to its menu with the
// game as the last one played, starts it from the menu; our test program on
// the demo disc draws its test card, answers the pad with squares, a sound
// and a higher score; the pause menu returns to the menu (which saves the
// settings block to the card), and a new start of the game shows the high
// score kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "capture_reading.h"
#include "card_save.h"
#include "handoff.h"
#include "png_reader.h"
#include "process.h"
#include "settings_block.h"
#include "test_programs.h"

namespace boards6809_run_test {
namespace {

const std::string kBin = TAK_BIN_DIR;
constexpr int kFields = 700;
using namespace capture;

// The pad script (fields of VESKAL's run):
//   56   Cross: the menu starts the highlighted game
//   120  Cross leaves the loading screen; the test program starts
//   200, 210, 220, 230  Up and Cross: four presses, each answered with the
//        press tone; the fourth beats the factory high score of 3
//   250  Select pauses; Down (265) and Cross (270) quit to the menu, which
//        saves the settings to the card. Vorthan counts as a game in
//        progress with our program (its players byte reads 0, plus 1), so
//        its pause menu offers Continue and Quit first: Down (265) and Cross
//        (270) choose Quit, Down (280) and Cross (285) confirm it
//   470  Cross starts the game again; 540 Cross leaves the loading screen
std::string padScript(int game)
{
    std::vector<std::string> fields(kFields, "-");
    auto press = [&](int field, const char* what) { fields[size_t(field)] = fields[size_t(field) + 1] = what; };
    press(56, "1:cross");
    press(120, "1:cross");
    for (int field : {200, 210, 220, 230})
        press(field, "1:up,cross");
    press(250, "1:select");
    press(265, "1:down");
    press(270, "1:cross");
    if (game == 7) {
        press(280, "1:down");
        press(285, "1:cross");
    }
    press(470, "1:cross");
    press(540, "1:cross");
    std::string script;
    for (const std::string& line : fields)
        script += line + "\n";
    return script;
}

// Power of one frequency in a stretch of samples (Goertzel), for tones that
// are mixed with other sound.
double powerAt(const std::vector<int16_t>& s, double hz)
{
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / 48000.0);
    double a = 0, b = 0;
    for (int16_t v : s) {
        const double c = v + k * a - b;
        b = a;
        a = c;
    }
    return (a * a + b * b - k * a * b) / double(s.size() * s.size());
}

// The tone stands out: its power is ten times that a third above and below.
void expectTone(const std::vector<int16_t>& s, double hz)
{
    const double at = powerAt(s, hz);
    EXPECT_GT(at, 10 * powerAt(s, hz * 0.75)) << hz;
    EXPECT_GT(at, 10 * powerAt(s, hz * 1.33)) << hz;
}

struct Expected {
    int game;
    uint64_t picture;  // frame.png of the new start, looked at
};

constexpr Expected kExpected[] = {
    {0, 0x1a3d1d246035b6da}, {1, 0x07501a784faf45d9}, {2, 0xd1ad727a2cdbd549},
    {3, 0x0650536e04091535}, {4, 0x09bb7a19b73b4e31}, {5, 0xba29d5eacc99b41f},
    {6, 0x2879703b417528b2}, {7, 0x418321bd27450756}, {8, 0x9f0136f6c4772c69},
};

class Board6809Run : public ::testing::TestWithParam<Expected> {};

TEST_P(Board6809Run, StartedFromTheMenuItsTestProgramDrawsPlaysAndKeepsItsHighScore)
{
    const int game = GetParam().game;
    const testsupport::TestFolder capture;
    std::ofstream(capture / "pads.txt") << padScript(game);
    testsupport::formatCard(capture / "cards", 0);
    const HostChildResult result =
        runVeskal(kBin, HandoffValues{0, 0, uint8_t(game), 14, 1, 1}, capture, kFields);
    ASSERT_EQ(result.status, 0) << result.output;

    // The start-up command's tone after the game started, the press
    // command's tone after the first press (the sound ring runs some fields
    // behind the pads).
    const std::vector<uint8_t> wav = readFile(capture / "sound.wav");
    ASSERT_EQ(wav.size(), kWavHeaderBytes + size_t(kFields) * kPairsPerField * 4);
    // The first field that swings by more than 3000 is in the tone.
    auto inTone = [&](int field) {
        const std::vector<int16_t> s = leftChannel(wav, field, field + 1);
        const auto [low, high] = std::minmax_element(s.begin(), s.end());
        return *high - *low > 3000;
    };
    // The output takes away the board's DC (its 6800 rests at -16384): the
    // game starts without a step, silent until its start-up sound (from
    // field 129 on), and its sound is centred on 0 once it runs.
    EXPECT_LE(loudest(leftChannel(wav, 110, 129)), 1);
    const std::vector<int16_t> running = leftChannel(wav, 180, 200);
    EXPECT_NEAR(std::accumulate(running.begin(), running.end(), 0.0) / double(running.size()), 0, 8);
    int startup = 122;
    while (startup < 200 && !inTone(startup))
        ++startup;
    ASSERT_LT(startup, 200) << "no start-up sound";
    expectTone(leftChannel(wav, startup + 1, startup + 11),
               testprograms::ToneFrequency(testprograms::StartupSoundCommand(game)));
    expectTone(leftChannel(wav, 212, 222), testprograms::ToneFrequency(testprograms::kPressSoundCommand));
    if (game == 8) {
        // The sample board's start-up effect: 600 Hz recorded at 22050 Hz,
        // played at 24000.
        expectTone(leftChannel(wav, startup + 1, startup + 11), 600.0 * 24000 / 22050);
    }

    // The menu saved the high score of 4 in the game's CMOS cells.
    const std::vector<uint8_t> save = testsupport::readCardSave(capture / "cards", 0, kSaveBufferSize);
    ASSERT_EQ(save.size(), size_t(kSaveBufferSize));
    const size_t cell = size_t(ScoreSlotOffset(game)) + (testprograms::HighScoreCell(game) & 0x3FF);
    EXPECT_EQ(save[cell], 0);
    EXPECT_EQ(save[cell + 1], 4);

    // The new start shows that high score again.
    uint32_t width = 0, height = 0;
    const std::vector<uint8_t> rgb = readPngRgb((capture / "frame.png").string(), width, height);
    ASSERT_EQ(rgb.size(), 640u * 448u * 3u);
    EXPECT_EQ(fnv1a(rgb), GetParam().picture) << std::hex << fnv1a(rgb) << " picture kept in " << capture.string();
}

INSTANTIATE_TEST_SUITE_P(Games, Board6809Run, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             return "Game" + std::to_string(info.param.game);
                         });

}  // namespace
}  // namespace boards6809_run_test
