// What the menu's three surfaces hold, pass by pass: the icon layer relit
// where the highlight moves, the overlay's panel, legends and menus by fade
// step, the bonus pages' history and trivia, the fade to black.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_draw.h"
#include "menu_fixture.h"
#include "menu_frame.h"
#include "menu_handler.h"
#include "menu_items.h"
#include "menu_layout.h"
#include "settings_block.h"
#include "shell.h"
#include "text.h"
#include "video.h"

namespace {

class MenuFrameTest : public MenuFixture {
public:
    // Pixels of `colour` in a rectangle of a layer.
    int count(int layer, uint8_t colour, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += at(layer, x, y) == colour;
        return n;
    }
    // The bonus pages of `game` shown on `category`.
    void showBonusPage(int game, int category)
    {
        EmulatorLastGame = game;
        startMenu(false);
        vivud_material = 75;
        vivud_pulse = 75;
        VivudCategory = category;
    }
    void drawOverlay()
    {
        TargetSurface = 2;
        UpdateMenuFrame(layers[2].data(), kPitch, kRows);
    }
};

TEST_F(MenuFrameTest, MovingTheHighlightRelightsTwoIconsOnly)
{
    EmulatorLastGame = 15;
    startMenu(false);
    const std::vector<uint8_t> before = layers[1];
    EmulatorLastGame = 3;
    pass();
    // Every changed pixel lies in Vorq's or Frane's rectangle, and both changed.
    auto inIcon = [](int k, int x, int y) {
        const int x0 = icon[k].x * kArtWidth / kArtUnits, w = icon[k].w * kArtWidth / kArtUnits;
        return x >= x0 && x < x0 + w && y >= icon[k].y && y < icon[k].y + icon[k].h;
    };
    int changedVorq = 0, changedFrane = 0, changedElsewhere = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kPitch; ++x) {
            if (before[size_t(y) * kPitch + size_t(x)] == at(1, x, y))
                continue;
            (inIcon(0, x, y) ? changedVorq : inIcon(6, x, y) ? changedFrane : changedElsewhere) += 1;
        }
    EXPECT_GT(changedVorq, 100);
    EXPECT_GT(changedFrane, 100);
    EXPECT_EQ(changedElsewhere, 0);
}

// The legend and the menu appear exactly when the fade rests at 45; from 46
// on (leaving) the panel dissolves.
TEST_F(MenuFrameTest, LegendAndMenuShowOnlyAtRest)
{
    EmulatorAutoSave = 0;
    InitMainMenu();
    SetupMenu(MainOptions);
    struct Step {
        int fade;
        bool text;
        bool wholePanel;
    };
    for (const Step& s : {Step{44, false, false}, Step{45, true, true}, Step{46, false, false}}) {
        SCOPED_TRACE(s.fade);
        fade = s.fade;
        drawOverlay();
        EXPECT_EQ(count(2, ColourMessage, 200, 40, 440, 84) > 20, s.text) << "legend";
        EXPECT_EQ(count(2, ColourRow, 180, 108, 460, 260) > 50, s.text) << "menu rows";
        // With the mask at 0 every interior pixel of a row is panel.
        EXPECT_EQ(count(2, ColourPanel, 200, 300, 400, 301) == 200, s.wholePanel);
    }
}

TEST_F(MenuFrameTest, IconLayerOverExposesAboveFullBrightness)
{
    EmulatorLastGame = 15;
    startMenu(false);
    surface1 = surface2 = MainMenuArt;
    fade_value = 510;
    TargetSurface = 1;
    UpdateMenuFrame(layers[1].data(), kPitch, kRows);
    // Palette entry i of the picture: blue, green, red at 54 + 4i.
    for (int i : {1, 30, 97, 145}) {
        SCOPED_TRACE(i);
        const int red = MainMenuArt[56 + 4 * i];
        EXPECT_EQ(EmulatorRed[i], red * 2 < 255 ? red * 2 : 255);
    }
    EXPECT_EQ(SurfaceAlpha[1], 255);
}

TEST_F(MenuFrameTest, AfterAHandOffTheIconLayerRisesFromBlack)
{
    from_black = 1;
    UpdateToSaveBuffer();
    std::memcpy(LastBuffer, SaveBuffer, kSaveBufferSize);
    EmulatorAutoSave = 0;
    InitMainMenu();
    for (int p = 0; p < 12; ++p) {
        MainMenuCPU(0);
        SCOPED_TRACE(fade);
        TargetSurface = 1;
        UpdateMenuFrame(layers[1].data(), kPitch, kRows);
        int lit = 0;
        for (int i = 0; i < 256; ++i)
            lit += EmulatorRed[i] | EmulatorGreen[i] | EmulatorBlue[i];
        EXPECT_EQ(lit == 0, fade < 0);
    }
}

TEST_F(MenuFrameTest, HistoryPagesScrollByLinesAndKnowWhatIsLeft)
{
    showBonusPage(3, 3);
    // Lines of Frane's history wrapped as the page wraps them.
    int lines = 0;
    char line[256];
    for (BonusList p = HistoryList[3]; (*p)[0]; ++p)
        for (const char* t = *p; *t; ++lines)
            t = WrapLine(t, 240, line, sizeof line);
    struct Case {
        int skip;
        bool text;
        bool more;
    };
    for (const Case& c : {Case{0, true, false}, Case{lines - 1, true, false}, Case{lines, false, false},
                          Case{lines + 40, false, false}}) {
        SCOPED_TRACE(c.skip);
        history_skip_lines = c.skip;
        drawOverlay();
        EXPECT_EQ(count(2, ColourBonusText, 80, 50, 560, 350) > 0, c.text);
        EXPECT_EQ(more_text != 0, c.more);
        EXPECT_EQ(history_next_page, lines);
        EXPECT_GT(count(2, ColourMessage, 40, 373, 600, 390), 50) << "the footer";
    }
    // A longer text than a page: the page ends at y 350 and says what is next.
    EmulatorLastGame = 0;
    history_skip_lines = 0;
    static const char* const kLong[] = {
        "THE INSIDE STORY", "one two three four five six seven eight nine ten eleven twelve thirteen "
        "fourteen fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three "
        "twenty-four twenty-five twenty-six twenty-seven twenty-eight twenty-nine thirty", "Last", ""};
    BonusList saved = HistoryList[0];
    HistoryList[0] = kLong;
    drawOverlay();
    HistoryList[0] = saved;
    EXPECT_NE(more_text, 0);
    EXPECT_EQ(history_next_page, 9) << "nine lines of 34 pixels from y 50 before 350";
}

TEST_F(MenuFrameTest, WrongTriviaAnswerIsCrossedOutForItsPasses)
{
    showBonusPage(7, 1);
    trivia_wrong = 30;
    int crossed = 0;
    for (int p = 0; p < 32; ++p) {
        drawOverlay();
        crossed += count(2, ColourWrongMark, 340, 170, 540, 350) > 100;
    }
    EXPECT_EQ(crossed, 29);
    EXPECT_EQ(trivia_wrong, 0);
}

// A trivia page counter beyond a game's questions (left by another game's
// longer list) shows no item and reads nothing past the list.
TEST_F(MenuFrameTest, TriviaPageBeyondTheListShowsNothing)
{
    showBonusPage(6, 1);  // one question
    trivia_page = 5;
    drawOverlay();
    EXPECT_EQ(count(2, ColourBonusText, 80, 84, 560, 350), 0);
    EXPECT_EQ(trivia_item[0][0], 0);
    EXPECT_EQ(TriviaQuestionCount(TriviaList[6]), 1);
}

TEST_F(MenuFrameTest, LeavingFadesTheOverlayToBlackOverTenPasses)
{
    EmulatorLastGame = 3;
    startMenu(false);
    leaving = 1;
    for (int step = 80; step <= 90; ++step) {
        SCOPED_TRACE(step);
        fade = step;
        drawOverlay();
        EXPECT_EQ(UsesPaletteAlpha[2], 0);
        EXPECT_EQ(SurfaceAlpha[2], (step - 80) * 255 / 10);
        EXPECT_EQ(EmulatorRed[40] | EmulatorGreen[40] | EmulatorBlue[40], 0);
    }
}

}  // namespace
