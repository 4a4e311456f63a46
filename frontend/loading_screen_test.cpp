// The loading screen and the control help that labels its pad picture, on
// the real controller tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "art_picture.h"
#include "control_help.h"
#include "frontend_power.h"
#include "game_table.h"
#include "loading_screen.h"
#include "menu_catalogue.h"
#include "menu_items.h"
#include "menu_frame.h"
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

// Where the labels stand: each line centred on its box (x + 56); a box's
// labels stacked and centred on it as a group: with n = the labels plus
// twice their lines, the first line at y + 32 - (n - 1) x 17 / 4, each line
// 17 rows below the one before, 8 more after a label's last line; "Start"
// and "Pause" by the Start button, "Menu" by Select, all in the picture's
// darkest colour (index 0). The whole screen must be the picture with
// exactly these texts over it.
TEST_F(LoadingScreenTest, LabelsStandCentredOnTheirBoxes)
{
    struct Case {
        const char* what;
        int game;
        std::vector<std::pair<uint8_t*, uint8_t>> settings;
    };
    const Case cases[] = {
        {"one label to a box", 1, {}},
        {"two labels stacked on Cross", 1, {{&ControlMap[1][1], 1}}},
        {"labels of two lines", 25, {}},
        {"a label of two lines and one of one line on a box", 25, {{&ControlMap[25][0], 4}}},
    };
    const ArtPicture picture = ReadArtPicture(LoadingScreen, LoadingScreenSize, kArtWidth);
    ASSERT_TRUE(picture.valid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMenuCatalogue();
        ResetControlHelp();
        SetupMenu(ControllerMenus[c.game]);
        SetupMenu(nullptr);
        for (const auto& [variable, value] : c.settings)
            *variable = value;
        DrawLoadingScreen(surface.data(), kPitch, kRows, 1);  // a full drawing of another mode first
        DrawLoadingScreen(surface.data(), kPitch, kRows, 0, c.game);

        std::vector<uint8_t> expected(surface.size(), 0xAA);
        CopyArtRows(picture, 0, kArtPanelRows, expected.data(), kPitch, kRows, 0, 0, kArtWidth);
        auto text = [&](const char* line, int x, int y) { TextString8(line, x, y, expected.data(), kPitch, kRows, 0, 1, 1); };
        int stacked = 0;
        for (int e = 0; e < 13; ++e) {
            const int x = ControlPicturePos[e][0], y = ControlPicturePos[e][1];
            if (e == Start) {
                text("Start", x + 56, y + 11);
                text("Pause", x + 56, y + 36);
            }
            if (e == Select)
                text("Menu", x + 56, y + 24);
            std::vector<std::vector<std::string>> group;
            for (const std::string& label : labels(ControllerMenus[c.game], e)) {
                group.emplace_back();
                for (const char* line = BreakControlForBox(label.c_str()); *line; line += std::strlen(line) + 1)
                    group.back().push_back(line);
            }
            int n = 0;
            for (const auto& label : group)
                n += 1 + 2 * int(label.size());
            int ly = y + 32 - (n - 1) * 17 / 4;
            for (const auto& label : group) {
                for (const std::string& line : label) {
                    text(line.c_str(), x + 56, ly);
                    ly += 17;
                }
                ly += 8;
            }
            stacked = std::max(stacked, int(group.size()));
        }
        EXPECT_GT(stacked, 0);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kPitch; ++x)
                ASSERT_EQ(surface[size_t(y) * kPitch + size_t(x)], expected[size_t(y) * kPitch + size_t(x)])
                    << x << "," << y;
    }
}

// Glyph widths of the font: "a" 8, "m" 9, the space 5. A line breaks at the
// last space before the point where its width (spaces counted) first
// exceeds the box's 112 pixels, and the next line is measured from its
// first character, the ones already passed included.
TEST_F(LoadingScreenTest, LabelsBreakAtTheLastSpaceBeforeTheBoxWidth)
{
    auto lines = [](const char* text) {
        std::vector<std::string> out;
        for (const char* line = BreakControlForBox(text); *line; line += std::strlen(line) + 1)
            out.push_back(line);
        return out;
    };
    ASSERT_EQ(GlyphWidth('a'), 8);
    ASSERT_EQ(GlyphWidth('m'), 9);
    ASSERT_EQ(GlyphWidth(' '), 5);
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a short label", "Fire", {"Fire"}},
        {"exactly 112 pixels: one line", "mmmaa aaaaaaaa", {"mmmaa aaaaaaaa"}},
        {"120 pixels: two", "mmmaa aaaaaaaaa", {"mmmaa", "aaaaaaaaa"}},
        {"at the last space, not the first", "aa aa aa aaaaaaaaaaa", {"aa aa aa", "aaaaaaaaaaa"}},
        {"the next line measured from its start", "aaaaaaaaaaa aaaaaaaaaaa aaaa",
         {"aaaaaaaaaaa", "aaaaaaaaaaa", "aaaa"}},
        {"a long label", "Rotate/speed up the left tread forward quickly",
         {"Rotate/speed", "up the left", "tread forward", "quickly"}},
        {"a word wider than the box stays whole", "Supercalifragilisticexpialidocious",
         {"Supercalifragilisticexpialidocious"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines(c.text), c.expected);
    }
}

}  // namespace
}  // namespace loading_screen_test
