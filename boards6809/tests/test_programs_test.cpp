// The test programs of games 0 to 8 run through the game interface as the
// main loop runs them: their test card, the pads shown on screen, the sound
// program's answer and the high score kept in CMOS.
#include <gtest/gtest.h>

#include <string>

#include "board_fixture.h"
#include "game_interface.h"
#include "machine_memory.h"
#include "test_programs.h"

namespace {

using boardtest::BoardTest;
using boardtest::MeasureTone;

// Stick up and Cross: every game maps at least one of them.
constexpr uint32_t kPress = 0x400 | 0x40000;
constexpr int kBootPasses = 120;

struct Expected {
    int game;
    uint64_t testCard;  // picture after kBootPasses passes
    uint64_t pressed;   // the same a pass later with kPress held
};

// Recorded after looking at each picture (TAK_PICTURES=folder writes them).
constexpr Expected kExpected[] = {
    {0, 0x7531ea4abfb14e35, 0x79bfb082ad0b0bd5}, {1, 0xf15913ba88fdacf5, 0xf54b7f5d8c32c795},
    {2, 0x6202c642c578a3e5, 0x7a73b49131b84a05}, {3, 0xd8df302c49ffb785, 0xc8a783a32b32ade5},
    {4, 0x2b292c45a22e8a75, 0xb0850efbd98a5f05}, {5, 0x33182ebebdfac42d, 0xb3a7102cb836078d},
    {6, 0xda26850a7c9df495, 0x9f238d020d4e7525}, {7, 0xc1f588ff16f927b1, 0x29ed2e3339f76491},
    {8, 0x0ae6e98e199de5bd, 0x1c0752458d31759d},
};

class TestProgram : public BoardTest, public ::testing::WithParamInterface<Expected> {
protected:
    // Start of the first hundredth of a second from `from` on whose samples
    // swing by more than 3000; samples.size() if none.
    static size_t onset(const std::vector<int16_t>& samples, size_t from)
    {
        for (size_t i = from; i + 480 <= samples.size(); i += 48)
            if (MeasureTone(samples, i, 480).peakToPeak > 3000)
                return i;
        return samples.size();
    }
    uint16_t highScore() const
    {
        const uint16_t cell = testprograms::HighScoreCell(game) & 0x3FF;
        return uint16_t(CMOS[cell] << 4 | CMOS[cell + 1]);
    }
};

TEST_P(TestProgram, DrawsPlaysAndKeepsItsHighScore)
{
    const Expected& e = GetParam();
    const std::string name = "test-program-" + std::to_string(e.game);
    switchTo(e.game);
    passes(kBootPasses);
    const uint64_t card = pictureHash(name, 320, 304);
    EXPECT_EQ(card, e.testCard) << std::hex << card;

    // The start-up command's tone, measured over a tenth of a second.
    const uint8_t startup = testprograms::StartupSoundCommand(e.game);
    const size_t start = onset(left, 0);
    ASSERT_LT(start + 4800, left.size());
    const boardtest::ToneMeasure tone = MeasureTone(left, start + 480, 4800);
    EXPECT_GE(tone.peakToPeak, 4000);
    EXPECT_NEAR(tone.frequency, testprograms::ToneFrequency(startup), 0.01 * testprograms::ToneFrequency(startup));

    // A press shows on screen and counts.
    EXPECT_EQ(highScore(), testprograms::kFactoryHighScore);
    passes(2, kPress);  // read at the next frame's interrupt, drawn in it
    const uint64_t pressed = pictureHash(name + "-pressed", 320, 304);
    EXPECT_EQ(pressed, e.pressed) << std::hex << pressed;
    EXPECT_NE(pressed, card);

    // The press command's tone.
    const size_t before = left.size();
    passes(20);
    const boardtest::ToneMeasure answer = MeasureTone(left, onset(left, before) + 480, 4800);
    EXPECT_GE(answer.peakToPeak, 4000);
    EXPECT_NEAR(answer.frequency, testprograms::ToneFrequency(testprograms::kPressSoundCommand),
                0.01 * testprograms::ToneFrequency(testprograms::kPressSoundCommand));

    // Three more presses beat the factory high score of 3.
    for (int press = 0; press < 3; ++press) {
        passes(2, kPress);
        passes(2);
    }
    EXPECT_EQ(highScore(), 4);
}

INSTANTIATE_TEST_SUITE_P(Games, TestProgram, ::testing::ValuesIn(kExpected),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             return "Game" + std::to_string(info.param.game);
                         });

}  // namespace
