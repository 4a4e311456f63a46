// Drawing of menu tables and simple lists, and the resolution of controls
// claimed twice, on the real catalogue tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "card_flows.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_draw.h"
#include "menu_items.h"
#include "text.h"

namespace menu_draw_test {
namespace {

// kX, kY and kWidth are the column drawOverlay passes to DrawTextMenu.
constexpr int kPitch = 640, kHeight = 480;
constexpr int kX = 180, kY = 108, kWidth = 280;

class MenuDrawTest : public ::testing::Test {
protected:
    // Every global the menu code keeps (options, menuselect, ConflictMessage, the scroll counters)
    // starts from its power-on state, and the surface starts all zero, as expectRow's expectation
    // does.
    void SetUp() override
    {
        ResetMenuCatalogue();
        ResetMenuItems();
        ResetMenuDrawing();
        InitKerning();
        surface.assign(size_t(kPitch) * kHeight, 0);
    }
    void draw() { DrawTextMenu(menumode, kX, kY, kWidth, surface.data(), kPitch, kHeight); }
    // Exact match only, searched up to the table's null text; on a miss the failure is recorded
    // and row 0 is used, so the test keeps running.
    int rowOf(const char* text)
    {
        for (int i = 0; menumode[i].text; ++i)
            if (std::strcmp(menumode[i].text, text) == 0)
                return i;
        ADD_FAILURE() << "no row " << text;
        return 0;
    }
    // The 17 rows from `top` hold exactly the label at the left and the value
    // right-aligned at the column's end, in `colour`.
    void expectRow(int top, const char* label, const char* value, uint8_t colour)
    {
        // The expectation is the same strings drawn by TextString8 on a blank surface: label
        // left-aligned at kX, value right-aligned at kX + kWidth.
        std::vector<uint8_t> expected(size_t(kPitch) * kHeight, 0);
        TextString8(label, kX, top, expected.data(), kPitch, kHeight, colour, 0, 1);
        if (value)
            TextString8(value, kX + kWidth, top, expected.data(), kPitch, kHeight, colour, 2, 1);
        // Only the row's 17 lines are compared, so anything drawn elsewhere does not fail this
        // check; the first differing line stops the test.
        for (int y = top; y < top + kMenuRowHeight; ++y)
            ASSERT_EQ(std::memcmp(&surface[size_t(y) * kPitch], &expected[size_t(y) * kPitch], kPitch), 0)
                << "row " << label << ", line " << y - top;
    }
    std::vector<uint8_t> surface;
};

// Twin-stick controls: the grey "_yFire" row follows the stick chosen for
// movement, the four "_r" rows follow the directional buttons' choice.
TEST_F(MenuDrawTest, SelectRegisterChoosesLabelsColoursAndValues)
{
    SetupMenu(KaltivorControls);
    const int movement = rowOf("_sMovement");
    const int dpad = rowOf("_sDirectional buttons");
    // The first of the four "_r" rows, whose label reads "Fire up" or "Move up" depending on the
    // directional buttons' value.
    const int firstRow = movement + 3;
    // Row 1 ("_") takes 9 pixels: rows from 2 on sit 8 pixels higher.
    auto top = [](int row) { return kY + row * kMenuRowHeight - 8; };
    struct Case {
        const char* what;
        int32_t movementValue, dpadValue;
        const char* fire;
        const char* up;
        uint8_t upColour;
        bool upHighlightable;
    };
    // movementValue indexes StickList and dpadValue indexes MoveNothingFire; the fire row shows
    // whichever stick is not moving, and dpad value 1 greys the "_r" rows and makes them
    // unselectable.
    const Case cases[] = {
        {"left stick moves, buttons fire", 0, 0, "Right analog stick", "Fire up", ColourRow, true},
        {"right stick moves", 1, 0, "Left analog stick", "Fire up", ColourRow, true},
        {"directional buttons off", 0, 1, "Right analog stick", "Disabled", ColourGrey, false},
        {"directional buttons fire", 0, 2, "Right analog stick", "Move up", ColourRow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(surface.begin(), surface.end(), 0);
        options[movement] = c.movementValue;
        options[dpad] = c.dpadValue;
        // Highlighting the movement row makes it the only row in ColourHighlight.
        menuselect = movement;
        draw();
        expectRow(top(movement), "Movement", StickList[c.movementValue], ColourHighlight);
        expectRow(top(movement + 1), "Fire", c.fire, ColourGrey);
        expectRow(top(dpad), "Directional buttons", MoveNothingFire[c.dpadValue], ColourRow);
        // The value comes from options through ButtonList[value - 1], so this checks the label and
        // colour rather than a particular button.
        expectRow(top(firstRow), c.up, ButtonList[options[firstRow] - 1], c.upColour);
        EXPECT_EQ(CanHighlight(firstRow), c.upHighlightable ? 1 : 0);
        // The grey fire row can never take the highlight.
        EXPECT_EQ(CanHighlight(movement + 1), 0);
    }
}

// A row whose name list starts with a text shows that text as its label at value 0; values outside
// the list are shown as plain numbers.
TEST_F(MenuDrawTest, ValueNamesWithATextFirstReplaceTheLabelAtZero)
{
    struct Case {
        MenuItem* table;
        const char* row;
        int32_t value;
        const char* label;
        const char* shown;
    };
    const Case cases[] = {
        {PlinsetOptions, "Vivud life every", 0, "Infinite lives", "0"},
        {PlinsetOptions, "Vivud life every", 5000, "Vivud life every", "5000"},
        {ZeltHarwinOptions, "Vivud lives at", 0, "No bonus lives", "0"},
        {ZeltHarwinOptions, "Vivud lives at", 2, "Vivud lives at", "20/40/60000"},
        {PlinsetOptions, "Difficulty", 3, "Difficulty", Bargraph0to9[3]},
        // A value past its name list (whatever put it there) shows as a number.
        {PlinsetOptions, "Difficulty", 12, "Difficulty", "12"},
        {ZeltHarwinOptions, "Vivud lives at", -1, "Vivud lives at", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.shown);
        SetupMenu(c.table);
        std::fill(surface.begin(), surface.end(), 0);
        const int row = rowOf(c.row);
        options[row] = c.value;
        menuselect = 0;
        draw();
        // Rows 1 ("_S_") and 4 ("_-") take 9 pixels; Plinset's row 5 ("_") too.
        int top = kY + row * kMenuRowHeight - 16 - (c.table == PlinsetOptions ? 8 : 0);
        expectRow(top, c.label, c.shown, ColourRow);
    }
}

TEST_F(MenuDrawTest, RulesEmptyRowsWrappedLabelsAndTheConflictMessage)
{
    SetupMenu(PlinsetOptions);
    menuselect = 2;
    ConflictMessage = 1;
    draw();
    // "_-" (row 4) draws a line across the column, 4 pixels below its top.
    const int ruleTop = kY + 4 * kMenuRowHeight - 8 + 4;
    for (int x = kX; x < kX + kWidth; ++x)
        ASSERT_EQ(surface[size_t(ruleTop) * kPitch + size_t(x)], ColourRow) << x;
    // The rule ends one pixel short of kX + kWidth.
    EXPECT_EQ(surface[size_t(ruleTop) * kPitch + size_t(kX + kWidth)], 0);
    // Rows of the button group are not drawn: nothing below the last option.
    const int lastRow = rowOf("Letters in highest score");
    // Three 9-pixel rows lie above, lifting the position by 24; the checked area runs to y 340 and
    // 20 pixels past the column.
    const int below = kY + (lastRow + 1) * kMenuRowHeight - 24;
    for (int y = below; y < 340; ++y)
        for (int x = kX; x < kX + kWidth + 20; ++x)
            ASSERT_EQ(surface[size_t(y) * kPitch + size_t(x)], 0) << x << "," << y;
    // The conflict message is centred on x 320 with its top at y 360, in the legend colour.
    std::vector<uint8_t> message(surface.size(), 0);
    TextString8("Multiple functions assigned to same controls", 320, 360, message.data(), kPitch, kHeight,
                ColourMessage, 1, 1);
    EXPECT_EQ(std::memcmp(&surface[360 * kPitch], &message[360 * kPitch], 17 * kPitch), 0);

    // A message row too long for the column wraps onto further lines and
    // moves the following rows down.
    std::snprintf(FreeSpace, sizeof FreeSpace, "%s",
                  "_nAre you sure you want to reset the high scores for Morvek's Dunlen?");
    SetupMenu(ConfirmHSReset);
    ConflictMessage = 0;
    std::fill(surface.begin(), surface.end(), 0);
    draw();
    char line[256];
    // The row text after its two-character prefix is what gets wrapped; WrapLine returns what is
    // left after the first line.
    const char* rest = WrapLine(FreeSpace + 2, kWidth, line, sizeof line);
    ASSERT_NE(*rest, 0) << "the message needs two lines";
    // 108 + 34 - 8 = 134.
    const int messageTop = kY + 2 * kMenuRowHeight - 8;
    expectRow(messageTop, line, nullptr, ColourRow);
    expectRow(messageTop + kMenuRowHeight, rest, nullptr, ColourRow);
    // The button row sits below the two message lines and a 9-pixel row, and is expected in the
    // highlight colour.
    expectRow(messageTop + 2 * kMenuRowHeight + 9, "No", nullptr, ColourHighlight);
}

TEST_F(MenuDrawTest, SimpleListsScrollToTheHighlightedEntry)
{
    static const char* const kList[] = {"*first", "second", "third", "fourth", "fifth", "sixth", ""};
    std::vector<uint8_t> surf(size_t(kPitch) * kHeight, 0);
    auto drawList = [&] {
        std::fill(surf.begin(), surf.end(), 0);
        // The limit is 84 + 75 = 159, room for exactly three 25-pixel entries.
        DrawSimpleMenu(kList, 80, 84, 230, 230, surf.data(), kPitch, 84 + 3 * 25, kHeight);
    };
    // Each entry takes 17 + 8 pixels: three fit above the limit.
    menuselect = 0;
    drawList();
    EXPECT_EQ(simple_menu_scroll, 0);
    // more_text 5 counts the entries after the highlighted first one; menu_doesnt_fit 3 counts the
    // fourth to sixth entries, which were not drawn.
    EXPECT_EQ(more_text, 5);
    EXPECT_EQ(menu_doesnt_fit, 3);
    std::vector<uint8_t> first(surf.size(), 0);
    TextString8("first", 80, 84, first.data(), kPitch, kHeight, ColourBonusHighlight, 0, 1);
    EXPECT_EQ(std::memcmp(&surf[84 * kPitch], &first[84 * kPitch], 17 * kPitch), 0)
        << "highlighted, without its asterisk";

    menuselect = 5;
    int calls = 0;
    // At most ten draws; each must advance the scroll by exactly one until it stops changing.
    for (; calls < 10; ++calls) {
        const int before = simple_menu_scroll;
        drawList();
        if (simple_menu_scroll == before)
            break;
        EXPECT_EQ(simple_menu_scroll, before + 1) << "one entry a call";
    }
    // A scroll of 3 shows zero-based entries 3 to 5; nothing follows the highlighted last entry,
    // so more_text is 0.
    EXPECT_EQ(simple_menu_scroll, 3) << "scrolled until the sixth entry is drawn (entries 4 to 6 shown)";
    EXPECT_EQ(more_text, 0);
    // Moving the highlight above the first drawn entry sets the scroll to it in a single call.
    menuselect = 1;
    drawList();
    EXPECT_EQ(simple_menu_scroll, 1) << "back at once";
}

// before sets the starting values; enteredRow's button is remembered by a first call; then
// changedRow receives newValue and the second call resolves it, expecting result and the after
// values.
struct ConflictCase {
    const char* what;
    MenuItem* table;
    std::vector<std::pair<const char*, int32_t>> before;  // row text, value
    const char* enteredRow;  // the row the highlight reached before the change
    const char* changedRow;
    int32_t newValue;
    int result;
    std::vector<std::pair<const char*, int32_t>> after;
};

TEST_F(MenuDrawTest, ConflictingAssignmentsAreResolved)
{
    const std::vector<ConflictCase> cases = {
        {"two functions on one button swap", VelquardControls, {{"Smart Bomb", 2}}, "Fire", "Fire", 2, 1,
         {{"Fire", 2}, {"Smart Bomb", 1}}},
        {"unassigned collides with nothing", VelquardControls, {{"Smart Bomb", 9}}, "Fire", "Fire", 9, 0,
         {{"Fire", 9}, {"Smart Bomb", 9}}},
        {"a free button changes nothing else", VelquardControls, {}, "Fire", "Fire", 8, 0, {{"Smart Bomb", 2}}},
        {"hands exchange", WuddleControls, {{"Left analog stick", 2}, {"Right analog stick", 3}},
         "Left analog stick", "Left analog stick", 3, 1, {{"Left analog stick", 3}, {"Right analog stick", 2}}},
        {"the directional buttons keep their hand", WuddleControls,
         {{"Directional buttons", 2}, {"Left analog stick", 1}}, "Left analog stick", "Left analog stick", 2, 0,
         {{"Directional buttons", 2}}},
        {"treads exchange", GraskellonsControls, {{"Left analog stick", 3}, {"Right analog stick", 4}},
         "Right analog stick", "Right analog stick", 3, 1, {{"Left analog stick", 4}, {"Right analog stick", 3}}},
        {"gear shift pushes gas past both left-stick choices", QivGossinControls,
         {{"Steering", 0}, {"Gas", 0}}, "Gear shift", "Gear shift", 1, 1,
         {{"Gas", 2}, {"Steering", 0}, {"Gear shift", 1}}},
        {"gear shift pushes gas and steering", QivGossinControls, {{"Steering", 1}, {"Gas", 0}}, "Gear shift",
         "Gear shift", 1, 1, {{"Gas", 2}, {"Steering", 2}}},
        {"steering moves the gear shift on", QivGossinControls, {{"Gas", 0}, {"Gear shift", 2}}, "Steering",
         "Steering", 2, 1, {{"Gear shift", 0}, {"Steering", 2}}},
        {"steering and gas may share a device", QivGossinControls, {{"Gas", 2}, {"Gear shift", 0}}, "Steering",
         "Steering", 2, 0, {{"Steering", 2}, {"Gas", 2}, {"Gear shift", 0}}},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets the catalogue and installs its table again before setting its own
        // values.
        ResetMenuCatalogue();
        SetupMenu(c.table);
        for (const auto& [row, value] : c.before)
            options[rowOf(row)] = value;
        const int entered = rowOf(c.enteredRow);
        // A first call with nextRow on the entered row remembers that row's button, as when the
        // highlight arrives there; its result is ignored and the message cleared.
        ResolveButtonConflict(1, entered);  // the highlight arrives on the row
        ConflictMessage = 0;
        options[rowOf(c.changedRow)] = c.newValue;
        // nextRow is entered + 1, the highlight moving on after the change.
        EXPECT_EQ(ResolveButtonConflict(rowOf(c.changedRow), entered + 1), c.result);
        EXPECT_EQ(ConflictMessage, c.result);
        for (const auto& [row, value] : c.after)
            EXPECT_EQ(options[rowOf(row)], value) << row;
    }
}

}  // namespace
}  // namespace menu_draw_test
