// The loading screen and the control help that labels its pad picture, on
// the real controller tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control_help.h"
#include "frontend_power.h"
#include "game_table.h"
#include "loading_screen.h"
#include "menu_catalogue.h"
#include "menu_items.h"
#include "menu_layout.h"
#include "recording_game.h"
#include "shell.h"
#include "text.h"

namespace loading_screen_test {
namespace {

constexpr int kPitch = 1024, kRows = 512;

// Entries of the pad picture.
enum Entry { Select = 0, Square, R2, R1, Triangle, Circle, Cross, RightStick, Start, LeftStick, DPad, L1, L2 };

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        powerOnFrontEnd();
        actAsVeskal();
        surface.assign(size_t(kPitch) * kRows, 0xAA);
    }
    // The labels ControlButton gives entry `e` for the rows of `table`, in order.
    static std::vector<std::string> labels(const MenuItem* table, int e)
    {
        std::vector<std::string> out;
        for (int r = 0; table[r].text; ++r)
            if (const char* label = ControlButton(&table[r], e))
                out.push_back(label);
        return out;
    }
    // Whether the rectangle holds pixels of the text colour (the picture's
    // darkest, index 0) among others.
    bool textIn(int x0, int y0, int x1, int y1) const
    {
        int ink = 0, other = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                (surface[size_t(y) * kPitch + size_t(x)] == 0 ? ink : other) += 1;
        return ink > 10 && other > 10;
    }
    bool loadingLine() const { return textIn(200, LoadingPos[1], 440, LoadingPos[1] + 17); }
    bool startLabel() const
    {
        const int x = ControlPicturePos[Start][0], y = ControlPicturePos[Start][1] + 32 - 21;
        return textIn(x + 20, y, x + 92, y + 17);
    }
    std::vector<uint8_t> surface;
};

TEST_F(LoadingScreenTest, ModesRedrawAllOrOnlyThePrompt)
{
    EmulatorLastGame = 1;
    DrawLoadingScreen(surface.data(), kPitch, kRows, 1);
    EXPECT_TRUE(loadingLine());
    EXPECT_TRUE(startLabel());
    EXPECT_EQ(surface[size_t(500) * kPitch + 700], 0xAA) << "only the picture's 640 x 480 is drawn";
    // The first waiting call redraws everything, without the "Loading" line.
    DrawLoadingScreen(surface.data(), kPitch, kRows, 0);
    EXPECT_FALSE(loadingLine());
    EXPECT_TRUE(startLabel());
    const std::vector<uint8_t> shown = surface;
    // Off: only the prompt's 17 x 112 pixels change; on again: back as before.
    DrawLoadingScreen(surface.data(), kPitch, kRows, 2);
    EXPECT_FALSE(startLabel());
    const int sx = ControlPicturePos[Start][0], sy = ControlPicturePos[Start][1] + 32 - 21;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (y < sy || y >= sy + 17 || x < sx || x >= sx + 112) {
                ASSERT_EQ(surface[size_t(y) * kPitch + size_t(x)], shown[size_t(y) * kPitch + size_t(x)])
                    << x << "," << y;
            }
        }
    }
    DrawLoadingScreen(surface.data(), kPitch, kRows, 0);
    EXPECT_EQ(surface, shown);
    // Mode 2 after a loading screen draws the whole screen with the prompt off.
    DrawLoadingScreen(surface.data(), kPitch, kRows, 1);
    DrawLoadingScreen(surface.data(), kPitch, kRows, 2);
    EXPECT_FALSE(startLabel());
    EXPECT_FALSE(loadingLine());
}

TEST_F(LoadingScreenTest, ControlHelpNamesWhatEachControlDoes)
{
    struct Case {
        const char* what;
        const MenuItem* table;
        std::vector<std::pair<uint8_t*, uint8_t>> settings;  // variables set before asking
        int entry;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a button's function", VelquardControls, {}, Cross, {"Fire"}},
        {"two functions on one button stack", VelquardControls, {{&ControlMap[1][1], 1}}, Cross,
         {"Fire", "Smart Bomb"}},
        {"unassigned labels nothing", VelquardControls, {{&ControlMap[1][0], 9}}, Cross, {}},
        {"a button value out of range reads as the default", VelquardControls, {{&ControlMap[1][4], 0xFF}}, L1,
         {"Thrust"}},
        {"stick and directional buttons both move", VelquardControls, {}, LeftStick, {"Movement"}},
        {"directional buttons enabled", VelquardControls, {}, DPad, {"Movement"}},
        {"directional buttons disabled", VelquardControls, {{&EmulatorDPadMode[1], 1}}, DPad, {}},
        {"the other stick is idle", VelquardControls, {}, RightStick, {}},
        {"twin stick: the stick not moving fires", KaltivorControls, {}, RightStick, {"Fire"}},
        {"twin stick: the fire buttons", KaltivorControls, {}, Triangle, {"Fire up"}},
        {"twin stick: buttons that move", KaltivorControls, {{&EmulatorDPadMode[4], 2}}, Triangle, {"Move up"}},
        {"twin stick: directional buttons that fire", KaltivorControls, {{&EmulatorDPadMode[4], 2}}, DPad,
         {"Fire"}},
        {"twin stick: buttons off", KaltivorControls, {{&EmulatorDPadMode[4], 1}}, Triangle, {}},
        {"a hand on a stick", WuddleControls, {{&WuddleDefaultSettings[0], 2}}, LeftStick, {"Left hand"}},
        {"a stick that moves", WuddleControls, {{&WuddleDefaultSettings[0], 1}}, LeftStick, {"Movement"}},
        {"steering on the directional buttons", QivGossinControls, {}, DPad, {"Steering", "Gear shift"}},
        {"gas on a stick", QivGossinControls, {}, LeftStick, {"Gas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMenuCatalogue();
        ResetControlHelp();
        SetupMenu(const_cast<MenuItem*>(c.table));  // tables get their defaults as at first use
        SetupMenu(nullptr);
        for (const auto& [variable, value] : c.settings)
            *variable = value;
        EXPECT_EQ(labels(c.table, c.entry), c.expected);
    }
}

TEST_F(LoadingScreenTest, LabelsBreakAtTheLastSpaceBeforeTheBoxWidth)
{
    auto lines = [](const char* text) {
        std::vector<std::string> out;
        for (const char* line = BreakControlForBox(text); *line; line += std::strlen(line) + 1)
            out.push_back(line);
        return out;
    };
    EXPECT_EQ(lines("Fire"), (std::vector<std::string>{"Fire"}));
    // Each line fits 112 pixels; words stay whole; a word wider than the box
    // stays on its own line.
    const std::vector<std::string> broken = lines("Rotate/speed up the left tread forward quickly");
    ASSERT_GT(broken.size(), 1u);
    std::string joined;
    for (size_t i = 0; i < broken.size(); ++i) {
        if (i + 1 < broken.size()) {
            EXPECT_LE(TextLineWidth(broken[i].c_str()), 112) << broken[i];
        }
        joined += (joined.empty() ? "" : " ") + broken[i];
    }
    EXPECT_EQ(joined, "Rotate/speed up the left tread forward quickly");
    EXPECT_EQ(lines("Supercalifragilisticexpialidocious"),
              (std::vector<std::string>{"Supercalifragilisticexpialidocious"}));
}

}  // namespace
}  // namespace loading_screen_test
