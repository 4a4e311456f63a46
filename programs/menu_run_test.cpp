// The menus end to end: VESKAL and a board program run headless on the demo
// disc with a memory-card folder and a pad script, and their captured
// pictures (each looked at when the checks were written) and card files are
// checked.
//
// Set TAK_KEEP_CAPTURES to keep every run's pictures (a failing test keeps
// them anyway), to look at them.
//
// VESKAL started as from the disc with a formatted, empty card rests from
// field 54 (its automatic load finds no save); a board program's pause menu
// shows its question once its veil is up, 8 fields after the pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "card_save.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "png_reader.h"
#include "process.h"
#include "program_run.h"
#include "settings_block.h"
#include "shell.h"

namespace menu_run_test {
namespace {

using namespace capture;

using MenuRun = ProgramRun;

// Where things are in the captured picture: the game window maps the menu's
// 640 x 480 surfaces onto 600 x 428 picture pixels from (20, 10).
int pictureX(int x) { return 20 + x * 600 / 640; }
int pictureY(int y) { return 10 + y * 428 / 480; }

// Inside the top of the tile in the icon grid at (column, row), above its
// text: the tile's own colour, bright when lit.
Rgb iconTop(const std::vector<uint8_t>& rgb, int column, int row)
{
    for (const MenuIcon& i : icon)
        if (i.column == column && i.row == row)
            return pixelAt(rgb, pictureX((i.x + i.w / 2) * 640 / 720), pictureY(i.y + 7));
    ADD_FAILURE() << "no icon at " << column << ", " << row;
    return Rgb{};
}

// The option row "Tickets at start" of Vorq's options with the highlight on
// it: its label and its value, as masks of highlighted text.
struct RowMasks {
    std::vector<bool> label, value;
};
RowMasks ticketsRow(const std::vector<uint8_t>& rgb)
{
    // Row 6 of the table, two 9-pixel rows above it: top at 108 + 6 x 17 - 16.
    const int top = pictureY(194), bottom = pictureY(194 + 17);
    return {mask(rgb, pictureX(180), top, pictureX(330), bottom, highlightText),
            mask(rgb, pictureX(380), top, pictureX(462), bottom, highlightText)};
}

// Pixels of the panel below the legend in colours of the highlighted game's
// preview: the panel's own ground (and the card dialogs over it) is grey.
int previewPixels(const std::vector<uint8_t>& rgb)
{
    return count(rgb, 180, 110, 460, 300, [](const Rgb& p) {
        return std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue}) > 40;
    });
}

constexpr const char* kOpenVorqOptions = "*60 -\n*2 1:circle\n*4 -\n*2 1:cross\n*4 -\n"
                                        "*2 1:down\n*2 -\n*2 1:down\n*2 -\n*2 1:down\n*2 -\n";

TEST_F(MenuRun, MenuRestsWithItsLegendAndIconsWrapRoundRowsAndColumns)
{
    // Left from Vorq (top left) wraps to the right end of the row (Drupo), Up
    // from there to the bottom of the column (Graskellons).
    const std::vector<uint8_t> rgb = run("wrap", "VESKAL", "*60 -\n*2 1:left\n*4 -\n*2 1:up\n*8 -\n", 80);
    expectMenuArt(rgb);
    EXPECT_GT(count(rgb, pictureX(200), pictureY(40), pictureX(440), pictureY(84), darkText), 150) << "legend";
    const int lit = brightness(iconTop(rgb, 3, 5));
    EXPECT_GT(lit, brightness(iconTop(rgb, 3, 4)) + 150) << "Graskellons lit, Wuddle above it not";
    EXPECT_GT(lit, brightness(iconTop(rgb, 0, 0)) + 150) << "Vorq no longer lit";
    EXPECT_GT(lit, brightness(iconTop(rgb, 3, 0)) + 150) << "Drupo passed over";
    // The highlighted game's animated preview plays in the panel.
    EXPECT_GT(previewPixels(rgb), 20000) << "preview";
}

TEST_F(MenuRun, OptionChangedInTheMenuIsSavedByAutoSaveAndLoadedOnTheNextStart)
{
    // As the menu opens Vorq's options, then with Right on "Tickets at start".
    const RowMasks before = ticketsRow(run("default", "VESKAL", kOpenVorqOptions, 90));
    const RowMasks changed = ticketsRow(run("changed", "VESKAL", std::string(kOpenVorqOptions) + "*2 1:right\n*4 -\n", 90));
    EXPECT_EQ(changed.label, before.label);
    EXPECT_NE(changed.value, before.value) << "the value shown changed";
    ASSERT_TRUE(std::filesystem::exists(cards / "0")) << "the card is still empty";
    EXPECT_TRUE(testsupport::readCardSave(cards, 0, kSaveBufferSize).empty());

    // Accept (Cross on the row), leave the menus (Triangle): the auto-save
    // writes the settings to the card.
    run("saved", "VESKAL", std::string(kOpenVorqOptions) + "*2 1:right\n*4 -\n*2 1:cross\n*4 -\n*2 1:triangle\n", 200);
    ResetMenuCatalogue();
    ResetShellState();
    ResetSettingsBlock();
    VorqDefaultSettings[0] += 1;
    UpdateToSaveBuffer();
    VorqDefaultSettings[0] -= 1;
    const std::vector<uint8_t> onCard = testsupport::readCardSave(cards, 0, kSaveBufferSize);
    ASSERT_EQ(onCard.size(), size_t(kSaveBufferSize)) << output;
    EXPECT_EQ(onCard, std::vector<uint8_t>(SaveBuffer, SaveBuffer + kSaveBufferSize));

    // The next start loads it (its automatic load takes some fields, so the
    // menu is opened later): the menu shows the changed value.
    const RowMasks loaded = ticketsRow(run("loaded", "VESKAL", "*20 -\n" + std::string(kOpenVorqOptions), 110));
    EXPECT_EQ(loaded.value, changed.value);
}

TEST_F(MenuRun, ControllerConflictSwapsTheButtonsAndSaysSo)
{
    // Vorq's controls: Kick on Cross, Jump on Circle. Kick moved to Circle
    // and Cross pressed on it: Jump takes Cross, the menu stays, the message shows.
    const std::vector<uint8_t> rgb =
        run("conflict", "VESKAL",
            "*60 -\n*2 1:circle\n*4 -\n*2 1:down\n*2 -\n*2 1:cross\n*4 -\n*2 1:down\n*2 -\n*2 1:down\n*2 -\n"
            "*2 1:right\n*2 -\n*2 1:cross\n*4 -\n",
            100);
    EXPECT_GT(count(rgb, pictureX(200), pictureY(108), pictureX(460), pictureY(220), rowText), 200) << "the menu";
    EXPECT_GT(count(rgb, pictureX(140), pictureY(360), pictureX(500), pictureY(377), darkText), 100)
        << "Multiple functions assigned to same controls";
}

TEST_F(MenuRun, CrossStartsAGameThroughTheLoadingScreen)
{
    // Down from Vorq to Vorthan, Cross: the menu fades out and the game switch
    // shows the loading screen, which waits for Cross.
    const std::string pads = "*60 -\n*2 1:down\n*4 -\n*2 1:cross\n*80 -\n*2 1:cross\n";
    const std::vector<uint8_t> waiting = run("waiting", "VESKAL", pads, 140);
    const Rgb padBody = pixelAt(waiting, 320, 200);
    EXPECT_GT(padBody.blue, padBody.red) << "the pad picture";
    EXPECT_GT(count(waiting, pictureX(280), pictureY(380), pictureX(340), pictureY(397), darkText), 12) << "Start";
    EXPECT_EQ(output.find("Handoff"), std::string::npos);
    // After Cross, Vorthan's own picture (our test program's colour bars and
    // bands): hardly a pixel of the loading screen is left.
    const std::vector<uint8_t> playing = run("playing", "VESKAL", pads, 170);
    int same = 0;
    for (int y = 10; y < 438; ++y)
        for (int x = 20; x < 620; ++x) {
            const Rgb a = pixelAt(waiting, x, y), b = pixelAt(playing, x, y);
            same += a.red == b.red && a.green == b.green && a.blue == b.blue;
        }
    EXPECT_LT(same, 600 * 428 / 10);
}

TEST_F(MenuRun, AGameQuitFromItsPauseMenuReturnsToTheMenuWithItsPreview)
{
    // Vorthan started as above, paused (Select), Down and Cross on "Quit",
    // Down and Cross on "Yes" (our program counts as a game in progress): the
    // menu comes back, rests on Vorthan and plays its preview (the game
    // switch made the game's archive current in between).
    const std::string pads = "*60 -\n*2 1:down\n*4 -\n*2 1:cross\n*80 -\n*2 1:cross\n*100 -\n"
                             "*2 1:select\n*13 -\n*2 1:down\n*3 -\n*2 1:cross\n*8 -\n*2 1:down\n*3 -\n*2 1:cross\n";
    const std::vector<uint8_t> rgb = run("back", "VESKAL", pads, 520);
    expectMenuArt(rgb);
    EXPECT_GT(brightness(iconTop(rgb, 0, 1)), brightness(iconTop(rgb, 0, 0)) + 150) << "Vorthan lit";
    EXPECT_GT(previewPixels(rgb), 20000) << "preview";
}

TEST_F(MenuRun, SquareOpensTheBonusPagesInVivud)
{
    // VESKAL hands the bonus pages to VIVUD, which opens them on the
    // highlighted game (Vorq: its gallery, the first caption highlighted).
    const std::vector<uint8_t> rgb = run("bonus", "VESKAL", "*60 -\n*2 1:square\n", 150);
    EXPECT_NE(output.find("Handoff, VIVUD accepted game 14"), std::string::npos) << output;
    EXPECT_GT(brightness(pixelAt(rgb, 320, 200)), 650) << "the page";
    EXPECT_GT(count(rgb, pictureX(80), pictureY(84), pictureX(240), pictureY(101),
                    [](const Rgb& p) { return p.red > 180 && p.green < 100; }),
              20)
        << "the highlighted caption";
}

TEST_F(MenuRun, BoardProgramsPauseMenuResumesOrQuitsToTheMenu)
{
    // VORQS (its test program starts in attract mode): Cross leaves the loading
    // screen, Select pauses (attract mode: the
    // question comes at once), then No, or Down and Yes.
    const std::string pause = "*10 -\n*2 1:cross\n*18 -\n*2 1:select\n*13 -\n";
    const std::vector<uint8_t> asking = run("asking", "VORQS", pause, 46);
    const std::vector<uint8_t> resumed = run("resumed", "VORQS", pause + "*2 1:cross\n", 70);
    const std::vector<uint8_t> quit = run("quit", "VORQS", pause + "*2 1:down\n*2 -\n*2 1:cross\n", 90);
    // The question in its red box over the game; gone after No; after Yes the
    // menu's pictures.
    const Rgb box = pixelAt(asking, 320, 150);
    EXPECT_GT(box.red, box.blue + 40) << "the box";
    EXPECT_GT(count(asking, 110, 170, 530, 195, [](const Rgb& p) { return p.red > 150 && p.green > 150 && p.blue < 120; }),
              200)
        << "the question";
    EXPECT_EQ(brightness(pixelAt(resumed, 320, 420)), 63) << "the game's own picture (VORQS's test program)";
    expectMenuArt(quit);
}

}  // namespace
}  // namespace menu_run_test
