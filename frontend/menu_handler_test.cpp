// The menu step through its entry point, pass by pass: the icon screen, the
// text menus, the bonus pages, the fades and the memory-card steps, with a
// real card folder behind the storage layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bonus_clips.h"
#include "card_flows.h"
#include "card_save.h"
#include "frontend_power.h"
#include "game_switch.h"
#include "game_table.h"
#include "handoff.h"
#include "menu_catalogue.h"
#include "menu_draw.h"
#include "menu_fixture.h"
#include "menu_frame.h"
#include "menu_handler.h"
#include "menu_items.h"
#include "memcard.h"
#include "recording_game.h"
#include "settings_block.h"
#include "shell.h"
#include "storage.h"
#include "pads.h"
#include "media_writer.h"

namespace fs = std::filesystem;

namespace {

class MenuHandlerTest : public MenuFixture {
public:
    int rowOf(const char* text)
    {
        for (int i = 0; menumode && menumode[i].text; ++i)
            if (std::strcmp(menumode[i].text, text) == 0)
                return i;
        ADD_FAILURE() << "no row " << text;
        return 0;
    }
    // The bonus pages of the selected game on its trivia, the first item
    // shown (as L1 after R1 leaves it).
    void openTrivia()
    {
        startMenu(false);
        press(ControlSquare);
        passUntil([] { return vivud_material == 75; });
        VivudCategory = 1;
        press(ControlR1);
        press(ControlL1);
    }
    // Puts the highlight on `text` in the installed menu and presses Cross.
    void choose(const char* text)
    {
        menuselect = rowOf(text);
        press(ControlCross);
    }

    // Passes until the running card step and its progress dialog are over.
    void untilCardStepEnds()
    {
        passUntil(
            [] {
                return memcard_mode == 0 && menumode != Loading && menumode != OverwriteCheck &&
                       menumode != Saving;
            },
            300);
    }
    // The menu started with Frane (game 3) highlighted at `lives`, auto-save
    // on, until its automatic load has ended; returns what it printed.
    std::string startWithFraneLives(uint8_t lives)
    {
        DefaultLives[3] = lives;
        EmulatorLastGame = 3;
        ::testing::internal::CaptureStdout();
        startMenu(true);
        untilCardStepEnds();
        return ::testing::internal::GetCapturedStdout();
    }
    // Frane's lives changed, then Cross on the icon screen: passes until
    // `dialog` shows or the game is requested.
    void leaveWithFraneLives(uint8_t lives, const MenuItem* dialog)
    {
        DefaultLives[3] = lives;
        pass(ControlCross);
        passUntil([dialog] { return menumode == dialog || newGame != kMenuGame; }, 300);
    }
    // Answers the dialog with `row`; the menu then starts Frane.
    void answerThenStartFrane(const char* row)
    {
        choose(row);
        passUntil([] { return newGame != kMenuGame; }, 300);
        EXPECT_EQ(newGame, 3);
    }
    // The installed table's title, for failure messages.
    static std::string shown() { return menumode ? menumode[0].text : "(icons)"; }
    void expectCardUnchanged(const Snapshot& before)
    {
        const Snapshot now = snapshot(cards);
        EXPECT_TRUE(now == before) << "now:\n" << describe(now) << "before:\n" << describe(before);
    }
};

TEST_F(MenuHandlerTest, IconHighlightWrapsAtBothEndsOfRowsAndColumns)
{
    struct Case {
        const char* what;
        int from;
        uint32_t button;
        int to;
    };
    const Case cases[] = {
        {"left of the leftmost icon: the rightmost of the row", 15, ControlLeft, 6},
        {"right of the rightmost: the leftmost", 6, ControlRight, 15},
        {"above the top row: the bottom of the column", 15, ControlUp, 16},
        {"below the bottom row: the top", 16, ControlDown, 15},
        {"a step inside the grid", 4, ControlLeft, 17},
        {"no icon chosen yet: from the first icon entry", 14, ControlRight, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmulatorLastGame = c.from;
        startMenu(false);
        press(c.button);
        EXPECT_EQ(EmulatorLastGame, c.to);
    }
}

TEST_F(MenuHandlerTest, HeldDirectionsRepeatAfterNinetyPassesThenEveryThirty)
{
    struct Case {
        const char* what;
        int heldBefore;  // passes L2 (which the menu ignores) is held before Down
        std::vector<int> moves;
    };
    const Case cases[] = {{"down alone", 0, {0, 90, 120, 150, 180}},
                          {"after 80 passes of L2", 80, {80, 90, 120, 150, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmulatorLastGame = 15;
        startMenu(false);
        std::vector<int> moves;
        for (int p = 0; p < 200; ++p) {
            const int before = EmulatorLastGame;
            pass(ControlL2 | (p >= c.heldBefore ? uint32_t(ControlDown) : 0u));
            if (EmulatorLastGame != before)
                moves.push_back(p);
        }
        EXPECT_EQ(moves, c.moves);
        pass(0);
    }
}

// A button that goes down while the menu fades in (from step 0) and is held
// until it rests counts as a new press then; one held from before does not.
TEST_F(MenuHandlerTest, PressesDuringTheFadeInCountWhenTheMenuRests)
{
    struct Case {
        int pressedAtFade;
        bool starts;
    };
    for (const Case& c : {Case{5, true}, Case{-8, false}}) {
        SCOPED_TRACE(c.pressedAtFade);
        EmulatorAutoSave = 0;
        InitMainMenu();
        while (fade < 45)
            pass(fade + 1 >= c.pressedAtFade ? uint32_t(ControlCross) : 0u);
        pass(ControlCross);
        EXPECT_EQ(leaving, c.starts ? 1 : 0);
    }
}

TEST_F(MenuHandlerTest, StartingAGameFadesOutThenRequestsIt)
{
    struct Case {
        int lastGame;
        bool random;
    };
    for (const Case& c : {Case{7, false}, Case{kMenuGame, true}}) {
        SCOPED_TRACE(c.lastGame);
        EmulatorLastGame = c.lastGame;
        newGame = thisGame = kMenuGame;
        from_black = 0;
        startMenu(false);
        press(ControlCross);
        const int passes = passUntil([] { return newGame != kMenuGame; });
        // The press and its release (fade 46), 44 passes to 90, one more to
        // request the game.
        EXPECT_EQ(passes, 45);
        EXPECT_EQ(newGame, c.random ? random_game : 7);
        EXPECT_EQ(from_black, 1);
        EXPECT_EQ(EmulatorPlayers, GameEmulatorPlayers[newGame]);
    }
}

TEST_F(MenuHandlerTest, ValuesStepAndWrapAtTheirEnds)
{
    struct Case {
        MenuItem* table;
        const char* row;
        int32_t from;
        uint32_t button;
        int32_t to;
    };
    const Case cases[] = {
        {PlinsetOptions, "Lives at start", 1, ControlLeft, 99},
        {PlinsetOptions, "Lives at start", 99, ControlRight, 1},
        {PlinsetOptions, "Lives at start", 3, ControlRight, 4},
        {KaltivorOptions, "_lVivud life every", 25000, ControlRight, 30000},
        {KaltivorOptions, "_lVivud life every", 50000, ControlRight, 0},
        {KaltivorOptions, "_lVivud life every", 0, ControlLeft, 50000},
        {KaltivorOptions, "_lVivud life every", 20000, ControlLeft, 0},
        {KaltivorOptions, "_lVivud life every", 27000, ControlRight, 0},
        {KaltivorOptions, "_lVivud life every", 27000, ControlLeft, 30000},
        {QivGossinOptions, "Length of timed phase", 60, ControlRight, 90},
        {QivGossinOptions, "Length of timed phase", 90, ControlRight, 60},
    };
    startMenu(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " from " + std::to_string(c.from));
        SetupMenu(c.table);
        menuselect = rowOf(c.row);
        options[menuselect] = c.from;
        press(c.button);
        EXPECT_EQ(options[rowOf(c.row)], c.to);
    }
}

TEST_F(MenuHandlerTest, OptionsChangedInAMenuReachTheGameAndTheSettingsBlock)
{
    EmulatorLastGame = 3;
    startMenu(false);
    press(ControlCircle);
    ASSERT_EQ(menumode, MainOptions);
    EXPECT_EQ(menuselect, 2) << "Game options";
    press(ControlCircle);
    EXPECT_EQ(menumode, MainOptions) << "Circle does nothing here";
    choose("Game options");
    ASSERT_EQ(menumode, FraneOptions);
    const uint8_t lives = DefaultLives[3];
    menuselect = rowOf("Lives at start");
    press(ControlRight);
    EXPECT_EQ(DefaultLives[3], lives) << "the working value only";
    press(ControlTriangle);  // cancel
    EXPECT_EQ(menumode, MainOptions);
    EXPECT_EQ(DefaultLives[3], lives);
    choose("Game options");
    menuselect = rowOf("Lives at start");
    press(ControlRight);
    press(ControlCross);  // Cross on a value row accepts the menu
    EXPECT_EQ(menumode, MainOptions);
    EXPECT_EQ(DefaultLives[3], lives + 1);
    pass(ControlTriangle);  // leave the menus: the block has changed
    EXPECT_EQ(menumode, nullptr);
    EXPECT_EQ(autosave_pending, 2);
    pass(0);
    EXPECT_EQ(autosave_pending, 0) << "dropped: auto-save is off";
}

TEST_F(MenuHandlerTest, ControlsClaimedTwiceAreSwappedAndTheMenuStays)
{
    EmulatorLastGame = 1;
    startMenu(false);
    SetupMenu(ControllerMenus[1]);
    for (int i = 0; i < 3; ++i)
        press(ControlDown);  // Movement, Directional buttons, Allow left/right, Fire
    ASSERT_EQ(menuselect, rowOf("Fire"));
    press(ControlRight);  // Fire from Cross to Circle, which Smart Bomb holds
    press(ControlCross);
    EXPECT_EQ(menumode, VelquardControls) << "refused: the menu stays";
    EXPECT_EQ(ConflictMessage, 1);
    EXPECT_EQ(options[rowOf("Smart Bomb")], 1) << "Smart Bomb takes Cross";
    press(ControlLeft);
    EXPECT_EQ(ConflictMessage, 0) << "cleared by the next press";
    press(ControlRight);
    press(ControlCross);
    EXPECT_EQ(menumode, MainOptions);
    EXPECT_EQ(ControlMap[1][0], 2);
    EXPECT_EQ(ControlMap[1][1], 1);
}

TEST_F(MenuHandlerTest, HighScoreResetAsksFirst)
{
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        EmulatorLastGame = 5;
        SaveBuffer[5] = 1;
        startMenu(false);
        press(ControlCircle);
        choose("Reset game's high scores");
        ASSERT_EQ(menumode, ConfirmHSReset);
        EXPECT_NE(std::string(FreeSpace).find("Murgaste?"), std::string::npos);
        choose(answer);
        EXPECT_EQ(menumode, MainOptions);
        EXPECT_EQ(SaveBuffer[5], std::string(answer) == "Yes" ? 0 : 1);
    }
}

TEST_F(MenuHandlerTest, TriangleCancelsAChooser)
{
    startMenu(false);
    SetupMenu(SelectLoad);
    press(ControlTriangle);
    EXPECT_EQ(menumode, MainOptions);
}

TEST_F(MenuHandlerTest, BonusPagesOpenOnTheGamesFirstCategoryAndGoRound)
{
    EmulatorLastGame = 8;  // all four kinds of material
    startMenu(false);
    press(ControlSquare);
    EXPECT_EQ(passUntil([] { return vivud_material == 75; }), 72);
    EXPECT_EQ(VivudCategory, 3) << "history";
    press(ControlR1);
    EXPECT_EQ(VivudCategory, 0) << "R1 from history: interviews";
    press(ControlL1);
    EXPECT_EQ(VivudCategory, 3) << "L1 from interviews: history";
    press(ControlTriangle);
    // 75 passes back, the press and its release included.
    EXPECT_EQ(passUntil([] { return vivud_material == 0; }), 73);
    EXPECT_EQ(vivud_pulse, 0);
}

TEST_F(MenuHandlerTest, TriviaQuestionsGoRoundAndWrongAnswersAreMarked)
{
    EmulatorLastGame = 7;  // two questions with answers
    openTrivia();
    ASSERT_EQ(VivudCategory, 1);
    press(ControlRight);
    EXPECT_EQ(trivia_page, 1);
    press(ControlRight);
    EXPECT_EQ(trivia_page, 0) << "after the last question, the first";
    press(ControlLeft);
    EXPECT_EQ(trivia_page, 1) << "before the first, the last";
    press(ControlCross);  // the first answer of question 2 is wrong
    EXPECT_EQ(trivia_wrong, 88) << "90, less one for each pass drawn since";
    press(ControlDown);
    EXPECT_EQ(menuselect, 1);
    trivia_wrong = 0;
    press(ControlCross);  // the second answer is right
    EXPECT_EQ(trivia_wrong, 0);
}

// A wrong trivia answer marks the answer's picture with a red cross and
// shows the question's picture again when the mark ends: with the mark set
// to 30 passes, the cross is drawn on 29 and the picture is back on the
// 30th.
TEST_F(MenuHandlerTest, AWrongAnswersMarkGivesWayToTheQuestionsPictureOnItsLastPass)
{
    EmulatorLastGame = 7;  // two questions with answers
    const std::string code = GameStrings[7];
    std::filesystem::create_directories(disc / "FRAMES" / code);
    for (int item : {1, 2})
        writeFile(disc / "FRAMES" / code / (code + "-" + std::to_string(item) + ".BMP"),
                  testsupport::makeBmp({.pixel = [](int, int) { return 0x336699u; }}));
    openTrivia();
    press(ControlRight);
    ASSERT_EQ(trivia_page, 1);
    ASSERT_EQ(show_type, 2) << "the question's picture";
    auto crossDrawn = [this] {
        int marked = 0;
        for (int y = 170; y < 350; ++y)
            for (int x = 340; x < 540; ++x)
                marked += at(2, x, y) == ColourWrongMark;
        return marked > 1000;
    };
    pass(ControlCross);  // the first answer of question 2 is wrong
    ASSERT_TRUE(crossDrawn());
    EXPECT_EQ(show_type, 0) << "the picture goes while the cross is drawn";
    trivia_wrong = 30;
    int crossPasses = 0;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        pass();
        if (crossDrawn()) {
            ++crossPasses;
            EXPECT_EQ(show_type, 0);
        } else {
            EXPECT_EQ(n, 30) << "the cross went early";
            EXPECT_EQ(show_type, 2) << "the question's picture is back";
            EXPECT_EQ(show_game, 7);
            EXPECT_EQ(show_item, 1);
        }
    }
    EXPECT_EQ(crossPasses, 29);
}

// The lowest and the highest value of a map.
std::pair<int, int> valueRange(const std::map<int, int>& values)
{
    std::pair<int, int> range{INT_MAX, INT_MIN};
    for (const auto& [key, value] : values)
        range = {std::min(range.first, value), std::max(range.second, value)};
    return range;
}

// The icon layer's brightness (fade_value: surface 1's opacity, and above
// 255 a flash), pass by pass, against the menu's own figures: up from black
// after a hand-off, a flash of 425 at step 25 as the menu comes up, a pulse
// of 47 x sin(frame / 20) about 208 (162 to 254) while it rests, up to 1000
// at step 80 and down to 0 at 90 as it leaves for a game.
TEST_F(MenuHandlerTest, TheIconLayerFadesInFlashesPulsesAndFadesOut)
{
    struct Step {
        int fromBlack, fade, value;
    };
    const Step kComingUp[] = {{1, -9, 229}, {1, -1, 25}, {1, 0, 0},     {0, -9, 0},    {0, -1, 0},
                              {0, 1, 17},   {0, 24, 408}, {0, 25, 425}, {0, 34, 348}, {0, 44, 263}};
    for (int fromBlack : {0, 1}) {
        SCOPED_TRACE(fromBlack);
        from_black = fromBlack;
        EmulatorAutoSave = 0;
        InitMainMenu();
        std::map<int, int> byFade;
        while (fade < 45) {
            pass();
            byFade[fade] = fade_value;
        }
        for (const Step& s : kComingUp) {
            if (s.fromBlack == fromBlack) {
                EXPECT_EQ(byFade[s.fade], s.value) << "step " << s.fade;
            }
        }
    }

    // At rest (from frame 54 on).
    std::map<int, int> byFrame;
    byFrame[frame - 1] = fade_value;
    while (frame < 300) {
        pass();
        byFrame[frame - 1] = fade_value;
    }
    EXPECT_EQ(byFrame[54], 228);
    EXPECT_EQ(byFrame[94], 162);
    EXPECT_EQ(byFrame[157], 254);
    EXPECT_EQ(valueRange(byFrame), std::make_pair(162, 254));

    // Leaving for a game.
    std::map<int, int> leaving;
    pass(ControlCross);
    while (newGame == kMenuGame && fade <= 90) {
        pass();
        leaving[fade] = fade_value;
    }
    const std::pair<int, int> kLeaving[] = {{46, 255}, {59, 255}, {60, 255}, {61, 292},
                                            {79, 962}, {80, 1000}, {89, 100}, {90, 0}};
    for (const auto& [step, value] : kLeaving)
        EXPECT_EQ(leaving[step], value) << "step " << step;
}

// The way into the bonus pages and back: a flash of 1000 at step 35, dark
// from 45 to 60, up again to 238 at 74; while they are shown, a slower pulse
// of 31 x sin(frame / 40) about 224 (194 to 254), frame counted from step 59.
TEST_F(MenuHandlerTest, TheBonusPagesFlashInAndPulse)
{
    EmulatorLastGame = 8;
    startMenu(false);
    std::map<int, int> in, out, shown;
    pass(ControlSquare);
    in[vivud_pulse] = fade_value;
    while (frame < 300) {
        pass();
        (vivud_pulse == 75 ? shown[frame - 1] : in[vivud_pulse]) = fade_value;
    }
    pass(ControlTriangle);
    out[vivud_pulse] = fade_value;
    while (vivud_material != 0) {
        pass();
        out[vivud_pulse] = fade_value;
    }
    const std::pair<int, int> kSteps[] = {{1, 255},   {14, 255}, {15, 255}, {16, 292}, {34, 962}, {35, 1000},
                                          {44, 100},  {45, 0},   {59, 0},   {60, 0},   {61, 17},  {74, 238}};
    for (const auto& [step, value] : kSteps) {
        EXPECT_EQ(in[step], value) << "in, step " << step;
        EXPECT_EQ(out[step], value) << "out, step " << step;
    }
    EXPECT_EQ(shown[16], 236);
    EXPECT_EQ(shown[53], 254);
    EXPECT_EQ(shown[179], 194);
    EXPECT_EQ(valueRange(shown), std::make_pair(194, 254));
}

// ---- memory card ----------------------------------------------------------------------

// A settings block as the menus store it, with Frane's lives changed.
std::vector<uint8_t> blockWithFraneLives(uint8_t lives)
{
    const uint8_t saved = DefaultLives[3];
    DefaultLives[3] = lives;
    UpdateToSaveBuffer();
    std::vector<uint8_t> block(SaveBuffer, SaveBuffer + kSaveBufferSize);
    DefaultLives[3] = saved;
    UpdateToSaveBuffer();
    return block;
}

TEST_F(MenuHandlerTest, AutomaticLoadAppliesTheSaveWithoutADialog)
{
    insertFormatted(0);
    const std::vector<uint8_t> block = blockWithFraneLives(7);
    ASSERT_EQ(saveBlock(0, block.data()), 0);
    ResetMenuCatalogue();
    DefaultLives[3] = 5;
    startMenu(true);
    passUntil([] { return autosave_activity == 0 && memcard_mode == 0 && !menumode; }, 200);
    EXPECT_EQ(menumode, nullptr) << "no LOAD COMPLETE dialog";
    EXPECT_EQ(DefaultLives[3], 7);
    EXPECT_EQ(std::memcmp(LastBuffer, SaveBuffer, kSaveBufferSize), 0);
}

TEST_F(MenuHandlerTest, ChangedSettingsAreSavedAutomaticallyBeforeTheGameStarts)
{
    insertFormatted(0);
    EmulatorLastGame = 3;
    startMenu(true);  // the automatic load finds no save
    passUntil([] { return autosave_activity == 0; }, 100);
    DefaultLives[3] = 9;
    pass(ControlCross);
    EXPECT_EQ(autosave_pending, 2);
    pass(0);
    EXPECT_EQ(autosave_activity, 1) << "the automatic save runs first";
    const int passes = passUntil([] { return newGame != kMenuGame; });
    EXPECT_LT(passes, 1000);
    EXPECT_EQ(newGame, 3);
    std::vector<uint8_t> onCard(kSaveBufferSize);
    ASSERT_EQ(loadBlock(0, onCard.data()), 0);
    EXPECT_EQ(std::memcmp(onCard.data(), SaveBuffer, kSaveBufferSize), 0);
    EXPECT_EQ(memcard_last, 0);
}

// A save on the card that cannot be read may be the player's: loading it
// ends in the load error (whose Retry loads again), and a save over it asks
// first. Declining keeps it, and automatic saves rest for the rest of this
// run, while the auto-save switch that the settings block and the hand-off
// carry stays as the player set it.
TEST_F(MenuHandlerTest, UnreadableSaveIsReplacedOnlyWhenThePlayerAgrees)
{
    insertFormatted(0);
    const std::vector<uint8_t> theirs = blockWithFraneLives(8);
    ASSERT_EQ(saveBlock(0, theirs.data()), 0);
    const auto file = saveDir(0) / kSaveName;
    std::vector<uint8_t> damaged = readFile(file);
    damaged[100] ^= 0x55;
    writeFile(file, damaged);
    const Snapshot card = snapshot(cards);

    startWithFraneLives(5);
    EXPECT_EQ(menumode, LoadError);
    choose("Retry");
    EXPECT_EQ(menumode, Loading);
    untilCardStepEnds();
    EXPECT_EQ(menumode, LoadError);
    EXPECT_EQ(DefaultLives[3], 5);
    choose("Cancel");
    pass();
    ASSERT_EQ(menumode, nullptr);

    // Leaving with changed settings: the automatic save asks first.
    leaveWithFraneLives(4, ReplaceConfirm);
    ASSERT_EQ(menumode, ReplaceConfirm);
    EXPECT_EQ(EmulatorAutoSave, 1);
    EXPECT_EQ(SaveBuffer[kAutoSaveOffset], 1);
    EXPECT_EQ(CurrentHandoffValues().autoSave, 1);
    answerThenStartFrane("No");
    expectCardUnchanged(card);

    // Back from the game with changed settings: no automatic save this run.
    from_black = 1;
    newGame = kMenuGame;
    DefaultLives[3] = 3;
    UpdateToSaveBuffer();
    ASSERT_NE(std::memcmp(SaveBuffer, LastBuffer, kSaveBufferSize), 0);
    startMenu(true);
    passUntil([] { return menumode != nullptr || autosave_activity != 0; }, 100);
    EXPECT_EQ(menumode, nullptr);
    expectCardUnchanged(card);

    // Saving by hand asks again; Yes replaces the save, and automatic saves
    // come back.
    press(ControlCircle);
    choose("Save scores and settings");
    untilCardStepEnds();
    ASSERT_EQ(menumode, ReplaceConfirm);
    choose("Yes");
    untilCardStepEnds();
    ASSERT_EQ(menumode, SaveSuccessful);
    std::vector<uint8_t> onCard(kSaveBufferSize);
    ASSERT_EQ(loadBlock(0, onCard.data()), 0);
    EXPECT_EQ(std::memcmp(onCard.data(), SaveBuffer, kSaveBufferSize), 0);
    choose(" ");
    DefaultLives[3] = 6;
    press(ControlTriangle);
    passUntil([] { return autosave_activity == 0 && autosave_pending == 0 && !menumode; }, 300);
    ASSERT_EQ(loadBlock(0, onCard.data()), 0);
    EXPECT_EQ(std::memcmp(onCard.data(), SaveBuffer, kSaveBufferSize), 0);
    EXPECT_EQ(onCard, blockWithFraneLives(6));
}

// A save folder missing one of its five files is a damaged save, said so in
// one line. Its save file, when there, is loaded, and the next save puts the
// five files back; without it the load error shows, and a save over what is
// left asks first.
class IncompleteSaveTest : public MenuHandlerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(IncompleteSaveTest, IsLoadedOrReportedAndNeverReplacedSilently)
{
    const std::string missing = GetParam();
    const bool saveFileMissing = missing == kSaveName;
    insertFormatted(0);
    ASSERT_EQ(saveBlock(0, blockWithFraneLives(8).data()), 0);
    fs::remove(saveDir(0) / missing);
    const Snapshot left = snapshot(cards);

    const std::string said = startWithFraneLives(5);
    EXPECT_NE(said.find("MemoryCard, Save incomplete, missing " + missing + "\n"), std::string::npos) << said;
    if (saveFileMissing) {
        EXPECT_EQ(menumode, LoadError);
        EXPECT_EQ(DefaultLives[3], 5);
        choose("Cancel");
    } else {
        EXPECT_EQ(DefaultLives[3], 8) << "the player's settings are loaded";
    }
    pass();
    ASSERT_EQ(menumode, nullptr);

    leaveWithFraneLives(4, ReplaceConfirm);
    if (saveFileMissing) {
        ASSERT_EQ(menumode, ReplaceConfirm);
        answerThenStartFrane("No");
        expectCardUnchanged(left);
    } else {
        EXPECT_EQ(newGame, 3);
        EXPECT_EQ(snapshot(saveDir(0)).size(), 5u) << describe(snapshot(saveDir(0)));
        std::vector<uint8_t> onCard(kSaveBufferSize);
        ASSERT_EQ(loadBlock(0, onCard.data()), 0);
        EXPECT_EQ(onCard, blockWithFraneLives(4));
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, IncompleteSaveTest,
                         ::testing::Values("icon.sys", "static.ico", "copy.ico", "delete.ico", kSaveName));

// A save folder the card cannot list whole (a file in its place, or more
// entries than a listing holds) is neither "no save" nor writable: the menu
// says so, loads what it can, and a save writes nothing.
class UnlistableSaveFolderTest : public MenuHandlerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnlistableSaveFolderTest, SaysSoAndWritesNothing)
{
    const bool overfull = GetParam();
    insertFormatted(0);
    if (overfull) {
        ASSERT_EQ(saveBlock(0, blockWithFraneLives(8).data()), 0);
        for (int i = 0; i < 33; ++i)
            writeFile(saveDir(0) / ("AAAA" + std::to_string(10 + i)), {uint8_t(i)});
    } else {
        writeFile(saveDir(0), {1, 2, 3});
    }
    const Snapshot before = snapshot(cards);

    const std::string said = startWithFraneLives(5);
    const std::string line =
        (overfull ? "MemoryCard, Save folder " : "sceMcGetDir, Undetermined error code: save folder ") +
        saveDir(0).string() +
        (overfull ? " lists 32 entries, all that a listing holds"
                  : " cannot be listed (it is a file or a link, or cannot be read)");
    EXPECT_NE(said.find(line), std::string::npos) << said;
    if (overfull) {
        EXPECT_EQ(DefaultLives[3], 8) << "the save file itself is read";
    } else {
        EXPECT_EQ(menumode, LoadError);
        choose("Cancel");
    }
    pass();
    ASSERT_EQ(menumode, nullptr);

    leaveWithFraneLives(4, SaveError);
    ASSERT_EQ(menumode, SaveError);
    pass();  // the dialog came up in the pass that took the press: release first
    answerThenStartFrane("Cancel");
    expectCardUnchanged(before);
}

INSTANTIATE_TEST_SUITE_P(FileOrOverfull, UnlistableSaveFolderTest, ::testing::Bool());

// The question at start when no card can take a save ("not inserted", or
// "insufficient space" on a full card) asks again on No while that holds. A
// card that can take one by then ends it as a finished automatic load: back
// to the icons with auto-save on, and a save on that card is loaded.
enum class CardThen { Unchanged, Unformatted, Empty, Saved, Freed };
struct NoCardCase {
    const char* what;
    bool fullAtStart;
    CardThen then;
    const char* said;
};

class NoCardQuestionTest : public MenuHandlerTest, public ::testing::WithParamInterface<NoCardCase> {};

TEST_P(NoCardQuestionTest, EndsOnceACardCanTakeTheSave)
{
    const NoCardCase& c = GetParam();
    const std::vector<uint8_t> saved = blockWithFraneLives(7);
    if (c.fullAtStart) {
        insertFormatted(0);
        fillCard(0, 3);
    }
    DefaultLives[3] = 5;
    EmulatorLastGame = 3;
    startMenu(true);
    passUntil([] { return menumode == StartNoSave; }, 100);
    ASSERT_EQ(menumode, StartNoSave) << shown();
    ASSERT_NE(std::strstr(FreeSpace, c.said), nullptr) << FreeSpace;
    EXPECT_EQ(EmulatorAutoSave, 0);

    switch (c.then) {
    case CardThen::Unchanged: break;
    case CardThen::Unformatted: insertUnformatted(0); break;
    case CardThen::Empty: insertFormatted(0); break;
    case CardThen::Saved: testsupport::writeCardSave(cards, 0, saved); break;
    case CardThen::Freed: fs::remove(cards / "0" / "FILLER"); break;
    }
    choose("No");
    passUntil([] { return menumode != StartNoSave && autosave_activity == 0 && memcard_mode == 0; }, 150);
    if (c.then == CardThen::Unchanged) {
        ASSERT_EQ(menumode, StartNoSave) << shown() << " asked again";
        EXPECT_NE(std::strstr(FreeSpace, c.said), nullptr) << FreeSpace;
        EXPECT_EQ(EmulatorAutoSave, 0);
        return;
    }
    EXPECT_EQ(menumode, nullptr) << shown() << " back to the icons";
    EXPECT_EQ(EmulatorAutoSave, 1);
    EXPECT_EQ(DefaultLives[3], c.then == CardThen::Saved ? 7 : 5);
}

const NoCardCase kNoCardCases[] = {
    {"NoCardStill", false, CardThen::Unchanged, "is not inserted into MEMORY CARD slot 1."},
    {"UnformattedCardPutIn", false, CardThen::Unformatted, "is not inserted"},
    {"EmptyCardPutIn", false, CardThen::Empty, "is not inserted"},
    {"CardWithASavePutIn", false, CardThen::Saved, "is not inserted"},
    {"FullCardStill", true, CardThen::Unchanged, "insufficient space on the memory card (PS2) in MEMORY CARD slot 1"},
    {"FullCardFreed", true, CardThen::Freed, "insufficient space"},
};
INSTANTIATE_TEST_SUITE_P(Cards, NoCardQuestionTest, ::testing::ValuesIn(kNoCardCases),
                         [](const auto& info) { return std::string(info.param.what); });

// Cross on a game while the card cannot take the save: the automatic save
// says so, the card is freed (or exchanged for an unformatted one) and the
// player chooses Retry. The menu leaves only once that work is over and no
// card question is up, however long the question waits, so the game, or the
// program that holds it, starts with the save complete on the card.
struct LeaveCase {
    const char* what;
    int game;
    bool unformatted;  // the card exchanged for an unformatted one: the format question
};

class LeaveAfterCardWorkTest : public MenuHandlerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveAfterCardWorkTest, WaitsForTheSaveAndItsQuestions)
{
    const LeaveCase& c = GetParam();
    actAsVeskal();
    recordProgramExecutions();
    insertFormatted(0);
    EmulatorLastGame = c.game;
    startMenu(true);
    passUntil([] { return autosave_activity == 0; }, 100);  // no save to load
    fillCard(0, 3);

    // An option changed on the full card: CANNOT SAVE, answered Cancel.
    press(ControlCircle);
    DefaultLives[3] = 9;
    press(ControlTriangle);
    passUntil([] { return menumode == NoStorageSpace; }, 100);
    ASSERT_EQ(menumode, NoStorageSpace) << shown();
    choose("Cancel");
    pass();
    ASSERT_EQ(menumode, nullptr) << shown();

    // Cross on the game: the automatic save asks again.
    press(ControlCross);
    passUntil([] { return menumode == NoStorageSpace; }, 100);
    ASSERT_EQ(menumode, NoStorageSpace) << shown();
    pass();  // the question came up in the pass after the press: release first
    fs::remove(cards / "0" / "FILLER");
    if (c.unformatted) {
        removeCardFolder(0);
        insertUnformatted(0);
    }
    choose("Retry");
    if (c.unformatted) {
        for (int i = 0; i < 100 && newGame == kMenuGame; ++i)
            pass();
        ASSERT_EQ(newGame, kMenuGame) << "the game started over the format question";
        ASSERT_EQ(menumode, FormatConfirm) << shown();
        choose("Yes");
    }
    passUntil([] { return menumode == SaveSuccessful || newGame != kMenuGame; }, 400);
    ASSERT_EQ(newGame, kMenuGame) << "left while the card was written:\n" << describe(snapshot(cards));
    ASSERT_EQ(menumode, SaveSuccessful) << shown();
    choose(" ");
    press(ControlTriangle);  // the main options left: the leave goes on
    passUntil([] { return newGame != kMenuGame; }, 100);
    ASSERT_EQ(newGame, c.game);
    EXPECT_EQ(memcard_mode, 0);
    EXPECT_EQ(testsupport::readCardSave(cards, 0, kSaveBufferSize), blockWithFraneLives(9));
    EXPECT_EQ(snapshot(saveDir(0)).size(), 5u) << describe(snapshot(saveDir(0)));

    if (elfNames[c.game]) {
        SetEmulatorGame();  // the main loop's next step: the hand-off
        ASSERT_EQ(recordedExecutions().size(), 1u);
        EXPECT_EQ(recordedExecutions()[0].path, elfNames[c.game]);
    }
}

const LeaveCase kLeaveCases[] = {
    {"GameOfThisProgram", 3, false},
    {"GameOfAnotherProgram", 15, false},
    {"GameOfAnotherProgramAfterTheFormatQuestion", 15, true},
    {"GameOfThisProgramAfterTheFormatQuestion", 3, true},
};
INSTANTIATE_TEST_SUITE_P(Routes, LeaveAfterCardWorkTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A card exchanged while the overwrite question is up (or while the check
// before it read the save): Yes answers for the card that was checked, so on
// another card the checks start again; one put back after being pulled out is
// asked about again too (the card layer cannot tell it from another).
enum class Exchange { None, DifferentSave, NoSave, SameCardBack };
struct ExchangeCase {
    const char* what;
    bool unreadable;  // the asked-about save could not be read
    Exchange exchange;
    bool duringCheck;  // exchanged while the check read the save, not under the question
    bool askedAgain;
};

class CardExchangedUnderQuestionTest : public MenuHandlerTest,
                                       public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(CardExchangedUnderQuestionTest, YesHoldsOnlyForTheCardAskedAbout)
{
    const ExchangeCase& c = GetParam();
    const std::vector<uint8_t> theirs = blockWithFraneLives(8), other = blockWithFraneLives(2);
    testsupport::writeCardSave(cards, 0, theirs);
    if (c.unreadable) {
        const auto file = saveDir(0) / kSaveName;
        std::vector<uint8_t> damaged = readFile(file);
        damaged[100] ^= 0x55;
        writeFile(file, damaged);
    }
    EmulatorLastGame = 3;
    DefaultLives[3] = 5;
    startMenu(false);
    press(ControlCircle);
    choose("Save scores and settings");
    const auto exchange = [&] {
        hostCardRemove(0);
        if (c.exchange != Exchange::SameCardBack) {
            removeCardFolder(0);
            if (c.exchange == Exchange::DifferentSave)
                testsupport::writeCardSave(cards, 0, other);
            else
                insertFormatted(0);
        }
        hostCardInsert(0);
    };
    if (c.duringCheck) {
        // After the check opened the save, before it is read: the read fails.
        for (int i = 0; i < 5; ++i)
            pass();
        exchange();
        ::testing::internal::CaptureStdout();
    }
    untilCardStepEnds();
    if (c.duringCheck) {
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(said.find("MemoryCard, Unable to read file"), std::string::npos) << said;
    }
    ASSERT_EQ(menumode, ReplaceConfirm) << shown();
    pass();  // release the press that started the save
    if (c.exchange != Exchange::None && !c.duringCheck)
        exchange();
    const Snapshot before = snapshot(cards);
    choose("Yes");
    untilCardStepEnds();
    if (c.askedAgain) {
        ASSERT_EQ(menumode, ReplaceConfirm) << shown();
        expectCardUnchanged(before);
        pass();  // release the press that answered
        choose("Yes");
        untilCardStepEnds();
    }
    ASSERT_EQ(menumode, SaveSuccessful) << shown();
    EXPECT_EQ(testsupport::readCardSave(cards, 0, kSaveBufferSize), blockWithFraneLives(5));
}

const ExchangeCase kExchangeCases[] = {
    {"NotExchanged", false, Exchange::None, false, false},
    {"ExchangedForAnotherSave", false, Exchange::DifferentSave, false, true},
    {"ExchangedForAnEmptyCard", false, Exchange::NoSave, false, false},
    {"PulledOutAndPutBack", false, Exchange::SameCardBack, false, true},
    {"UnreadableSaveNotExchanged", true, Exchange::None, false, false},
    {"UnreadableSaveExchangedForAnotherSave", true, Exchange::DifferentSave, false, true},
    // The question then says the save could not be read: it was not about this card.
    {"ExchangedWhileTheCheckReadTheSave", false, Exchange::DifferentSave, true, true},
};
INSTANTIATE_TEST_SUITE_P(Cards, CardExchangedUnderQuestionTest, ::testing::ValuesIn(kExchangeCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
