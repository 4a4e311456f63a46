// The pause menu through its entry point, pass by pass as the main loop calls
// it: which button closes it decides between resuming and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_power.h"
#include "game_table.h"
#include "menu_handler.h"
#include "pause_menu.h"
#include "recording_game.h"
#include "shell.h"
#include "video.h"
#include "pads.h"

namespace {

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        powerOnFrontEnd();
        actAsVeskal();
        thisGame = newGame = EmulatorLastGame = 3;  // players in it: setRecordingPlayers
        surface.assign(256 * 256, 0);
    }
    // One pass: 0 stays paused, 1 resumes (and clears the pause as the loop does).
    int pass(uint32_t pad1, uint32_t pad2 = 0)
    {
        uint32_t words[4] = {pad1, pad2, 0, 0};
        const int result = PauseMenu(words, surface.data(), 256, 256, 256);
        if (result)
            EmulationPaused = 0;
        return result;
    }
    // Runs the presses (one a pass, each followed by a released pass) after
    // the veil is up, then passes until the menu resumes or quits.
    std::string run(const std::vector<uint32_t>& presses, uint32_t held = 0)
    {
        for (int i = 0; i < 10; ++i)
            pass(held);
        for (uint32_t press : presses) {
            pass(press);
            pass(0);
        }
        for (int i = 0; i < 20; ++i) {
            if (pass(0))
                return "resumed";
            if (newGame == kMenuGame)
                return "quit";
        }
        return "still paused";
    }
    std::vector<uint8_t> surface;
};

TEST_F(PauseMenuTest, TheButtonThatClosesTheMenuDecides)
{
    struct Case {
        const char* what;
        int paused;  // EmulationPaused
        int players;
        std::vector<uint32_t> presses;
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {"Cross on Continue", 2, 1, {ControlCross}, "resumed"},
        {"Circle on Continue", 2, 1, {ControlCircle}, "resumed"},
        {"Cross on Quit with nobody playing", 2, 0, {ControlDown, ControlCross}, "quit"},
        {"Circle on Quit with nobody playing", 2, 0, {ControlDown, ControlCircle}, "resumed"},
        {"Quit, then No", 2, 1, {ControlDown, ControlCross, ControlCross}, "resumed"},
        {"Quit, then Cross on Yes", 2, 1, {ControlDown, ControlCross, ControlDown, ControlCross}, "quit"},
        {"Quit, then Circle on Yes", 2, 1, {ControlDown, ControlCross, ControlDown, ControlCircle}, "resumed"},
        {"Circle on Quit still asks", 2, 1, {ControlDown, ControlCircle, ControlDown, ControlCross}, "quit"},
        {"attract mode asks at once: Yes", 1, 0, {ControlDown, ControlCross}, "quit"},
        {"attract mode asks at once: No", 1, 0, {ControlCross}, "resumed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPauseMenu();
        newGame = 3;
        EmulationPaused = c.paused;
        setRecordingPlayers(c.players);
        EXPECT_EQ(run(c.presses), c.outcome);
        EXPECT_EQ(EmulationPaused != 0, std::string(c.outcome) != "resumed");
    }
}

// The auto-repeat counter may reach its limit in the very pass where Cross
// closes the menu; the Cross still counts.
TEST_F(PauseMenuTest, QuitHoldsWhenTheAutoRepeatFiresWithTheClosingPress)
{
    EmulationPaused = 2;
    pass(0);
    pass(ControlDown);  // highlight Quit
    pass(0);
    // L2 (which the menu ignores) held long enough that the repeat counter
    // reaches 90 in the pass where Cross is added to it.
    int held = 0;
    while (repeat_count != 89 && held < 200) {
        pass(ControlL2);
        ++held;
    }
    ASSERT_EQ(repeat_count, 89);
    EXPECT_EQ(pass(ControlL2 | ControlCross), 0);
    EXPECT_EQ(repeat_count, 60) << "the counter fired in that pass";
    std::string outcome = "still paused";
    for (int i = 0; i < 20 && outcome == "still paused"; ++i) {
        if (pass(0))
            outcome = "resumed";
        else if (newGame == kMenuGame)
            outcome = "quit";
    }
    EXPECT_EQ(outcome, "quit");
}

TEST_F(PauseMenuTest, OnlyThePausingPlayerSteersAndHeldButtonsAreNoPress)
{
    // Player 2 paused: pad 1's Cross does nothing, pad 2's resumes.
    EmulationPaused = 3;
    for (int i = 0; i < 10; ++i)
        pass(ControlCross, 0);
    EXPECT_EQ(EmulationPaused, 3);
    pass(0, ControlCross);
    int passes = 0;
    while (EmulationPaused && passes < 20) {
        pass(0);
        ++passes;
    }
    EXPECT_EQ(EmulationPaused, 0);

    // Cross held from the pause on is not a choice until pressed again.
    ResetPauseMenu();
    EmulationPaused = 2;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(pass(ControlCross), 0);
    pass(0);
    EXPECT_EQ(run({ControlCross}), "resumed");
}

// The veil fades in over 8 passes, then the box, bar and texts; at double
// size on a surface wider than 360 pixels.
TEST_F(PauseMenuTest, VeilThenBoxAtOneOrTwoTimesTheSize)
{
    struct Case {
        int width, height, scale;
    };
    for (const Case& c : {Case{256, 256, 1}, Case{480, 300, 2}}) {
        SCOPED_TRACE(c.width);
        ResetPauseMenu();
        EmulationPaused = 2;
        std::vector<uint8_t> s(size_t(c.width) * size_t(c.height), 0);
        uint32_t words[4] = {};
        for (int i = 0; i < 8; ++i) {
            PauseMenu(words, s.data(), c.width, c.height, c.width);
            EXPECT_EQ(EmulatorAlpha[1], i * 16);
        }
        EXPECT_EQ(s[size_t(c.height / 2) * size_t(c.width) + size_t(c.width / 2)], 1) << "veil only";
        PauseMenu(words, s.data(), c.width, c.height, c.width);
        EXPECT_EQ(EmulatorAlpha[1], 128);
        const int cx = c.width / 2, cy = c.height / 2, s1 = c.scale;
        auto at = [&](int x, int y) { return s[size_t(y) * size_t(c.width) + size_t(x)]; };
        EXPECT_EQ(at(cx - 110 * s1, cy - 51 * s1), 2) << "box corner";
        EXPECT_EQ(at(cx - 110 * s1 - 1, cy), 1) << "left of the box";
        EXPECT_EQ(at(cx + 110 * s1 - 1, cy - 51 * s1), 2) << "right part of the box";
        EXPECT_EQ(at(cx - 110 * s1, cy - 1), 3) << "bar behind Continue";
        EXPECT_EQ(at(cx - 110 * s1, cy + 17 * s1), 2) << "Quit not highlighted";
    }
}

}  // namespace
