// Invariants of every menu table, and menu installation.
#include "menu_catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "card_flows.h"
#include "game_table.h"
#include "menu_frame.h"
#include "menu_items.h"
#include "settings_block.h"
#include "shell.h"

namespace {

// Pairs a label for SCOPED_TRACE with a table; game tables all get the generic label "options" or
// "controls", so the title row traced next to it tells them apart.
struct NamedTable {
    const char* name;
    MenuItem* table;
};

// Every table that the two directories do not reach on their own. MainOptions and SoundMenu are
// also at directory entry 14, which is why allTables skips entry 14.
const NamedTable kDialogs[] = {
    {"MainOptions", MainOptions}, {"SoundMenu", SoundMenu}, {"DemoMenu", DemoMenu},
    {"ConfirmHSReset", ConfirmHSReset}, {"NoFilesToLoad", NoFilesToLoad}, {"Loading", Loading},
    {"SelectLoad", SelectLoad}, {"SelectAutoLoad", SelectAutoLoad}, {"LoadError", LoadError},
    {"LoadSuccessful", LoadSuccessful}, {"SaveSuccessful", SaveSuccessful}, {"Removed", Removed},
    {"CriticalRemoved", CriticalRemoved}, {"StartNoSave", StartNoSave},
    {"AutoSaveFailed", AutoSaveFailed}, {"NoStorageDevices", NoStorageDevices},
    {"NoStorageSpace", NoStorageSpace}, {"SaveError", SaveError}, {"SelectSave", SelectSave},
    {"SelectAutoSave", SelectAutoSave}, {"FormatConfirm", FormatConfirm},
    {"ReplaceConfirm", ReplaceConfirm}, {"Saving", Saving}, {"OverwriteCheck", OverwriteCheck},
    {"Formatting", Formatting}, {"FormatError", FormatError}};

// Gathers the 26 dialog tables plus two tables for each of the 25 games other than 14, so 76
// tables in all, each visited once.
std::vector<NamedTable> allTables()
{
    std::vector<NamedTable> all(std::begin(kDialogs), std::end(kDialogs));
    for (int g = 0; g < 26; ++g) {
        // Entry 14 holds SoundMenu and MainOptions, which kDialogs already lists; taking them
        // again would check them twice under a misleading label.
        if (g == 14)
            continue;
        all.push_back({"options", GameOptions[g]});
        all.push_back({"controls", ControllerMenus[g]});
    }
    return all;
}

// Counts rows up to the first row whose text is null, so the terminator is not counted. Rows
// stored after it, like MainOptions[10] and [11], are never seen. A table without a terminator
// would be read past its end.
int rows(const MenuItem* t)
{
    int n = 0;
    while (t[n].text)
        ++n;
    return n;
}

// Each char is cast to unsigned char before std::toupper, because a negative char value is
// undefined for toupper.
std::string upper(const char* s)
{
    std::string u;
    for (; *s; ++s)
        u += char(std::toupper(static_cast<unsigned char>(*s)));
    return u;
}

// Only rows on DefaultVivud[g] or DefaultVivud2[g] store 4 bytes. Identity is by address, so a row
// on any other variable is expected to be 1 byte wide.
bool isWordVariable(const void* v)
{
    for (int g = 0; g < 26; ++g)
        if (v == &DefaultVivud[g] || v == &DefaultVivud2[g])
            return true;
    return false;
}

// True for a name list whose first string begins with NUL. Such lists are exempt from the
// name-count check and are the only names an "_l" row may carry. The text of such a list lies
// after that leading NUL, as the InfiniteVivudLives check reads it.
bool specialSingleName(const char* const* names)
{
    return names && names[0][0] == 0;
}

class CatalogueTest : public CardFixture {};

// 52 distinct pointers means no table is shared between two games, or between one game's options
// and its controls. The null checks run first so the set never holds null.
TEST_F(CatalogueTest, DirectoriesHoldEveryGameAndTheMenusAtFourteen)
{
    EXPECT_EQ(GameOptions[14], SoundMenu);
    EXPECT_EQ(ControllerMenus[14], MainOptions);
    std::set<MenuItem*> distinct;
    for (int g = 0; g < 26; ++g) {
        ASSERT_NE(GameOptions[g], nullptr);
        ASSERT_NE(ControllerMenus[g], nullptr);
        distinct.insert(GameOptions[g]);
        distinct.insert(ControllerMenus[g]);
    }
    EXPECT_EQ(distinct.size(), 52u);
}

// Every game table has a fixed head: rows 0 to 4 for options, rows 0 and 1 for controls. Every
// game table also ends with three action rows. The game's own rows lie in between, which is the
// range GameTablesRowByRow renders.
TEST_F(CatalogueTest, OptionAndControllerTablesHaveTheirFrame)
{
    for (int g = 0; g < 26; ++g) {
        if (g == 14)
            continue;
        SCOPED_TRACE(g);
        const MenuItem* o = GameOptions[g];
        std::string name = upper(GameNames[g]);
        // Game 9 is the one table whose title row is expected to be empty; every other title is
        // the upper-cased game name followed by a fixed suffix.
        EXPECT_STREQ(o[0].text, g == 9 ? "" : (name + " GAME OPTIONS").c_str());
        EXPECT_STREQ(o[1].text, "_S_");
        EXPECT_EQ(o[1].variable, &EnablePlayers);
        // Width 0 makes EveryRowIsConsistent skip the width check for this row.
        EXPECT_EQ(o[1].width, 0);
        EXPECT_STREQ(o[2].text, "_?Number of players");
        EXPECT_EQ(o[2].variable, &GameEmulatorPlayers[g]);
        EXPECT_EQ(o[2].names, ThisPlayers);
        EXPECT_EQ(o[2].value, 1);
        EXPECT_EQ(o[2].min, 1);
        EXPECT_EQ(o[2].max, 2);
        EXPECT_STREQ(o[3].text, "Auto save is");
        EXPECT_EQ(o[3].variable, &EmulatorAutoSave);
        EXPECT_EQ(o[3].names, OnOff);
        EXPECT_EQ(o[3].value, 1);
        EXPECT_STREQ(o[4].text, "_-");
        // n counts rows before the terminator, so n - 1 is the last row and n - 3 is the first of
        // the three closing action rows.
        int n = rows(o);
        EXPECT_STREQ(o[n - 3].text, "Restore original options");
        EXPECT_EQ(o[n - 3].value, ActionRestore);
        EXPECT_STREQ(o[n - 2].text, "Cancel changes and exit");
        EXPECT_EQ(o[n - 2].value, ActionCancel);
        EXPECT_STREQ(o[n - 1].text, "Accept changes and exit");
        EXPECT_EQ(o[n - 1].value, ActionAccept);

        const MenuItem* c = ControllerMenus[g];
        EXPECT_STREQ(c[0].text, g == 9 ? "" : (name + " CONTROLS").c_str());
        EXPECT_STREQ(c[1].text, "_");
        n = rows(c);
        EXPECT_STREQ(c[n - 3].text, "Restore original controls");
        EXPECT_EQ(c[n - 3].value, ActionRestore);
        EXPECT_STREQ(c[n - 2].text, "Cancel changes and exit");
        EXPECT_STREQ(c[n - 1].text, "Accept changes and exit");
    }
}

// Checks every row after the title of all 76 tables. Rows without a variable need a label or a
// known action. Rows with a variable need a sane range, the right stored width, an allowed default
// and enough value names or list entries.
TEST_F(CatalogueTest, EveryRowIsConsistent)
{
    // These are exactly the MenuAction codes; 17 to 19 are absent, so a row with one of them
    // fails.
    const std::set<int> actions = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24};
    for (const NamedTable& t : allTables()) {
        SCOPED_TRACE(t.name);
        SCOPED_TRACE(t.table[0].text);
        int n = rows(t.table);
        EXPECT_LT(n, kMaxMenuRows);
        // Starts at 1 because row 0's value is the installed flag, not an action or a default.
        for (int i = 1; i < n; ++i) {
            const MenuItem& r = t.table[i];
            SCOPED_TRACE(i);
            if (!r.variable) {
                // A row without a variable is plain text when its label starts with '_' or its
                // value is 0. Any other value must be an action code; for example, "Retry (6)"
                // passes through ActionLoad.
                bool textOnly = r.text[0] == '_' || r.value == 0;
                EXPECT_TRUE(textOnly || actions.count(r.value)) << r.text;
                continue;
            }
            // Stored widths: 32-bit for the bonus values, else one byte.
            if (r.width != 0) {
                // A width of 0 is left unchecked. Any other width must be 4 for the vivud
                // variables and 1 for everything else, so one stray width would shift every later
                // byte in OptionAreaLayoutMatchesTheBlock.
                EXPECT_EQ(r.width, isWordVariable(r.variable) ? 4 : 1) << r.text;
            }
            EXPECT_LE(r.min, r.max);
            EXPECT_GE(r.step, 1);
            // Defaults in range (the choosers of installed dialogs carry their action).
            if (t.table[0].value == 0) {
                EXPECT_TRUE(MenuValueAllowed(r, r.value)) << r.text << " " << r.value;
            }
            // An "_l" row's list must rise strictly from min to max. For example, HolmgardHealth
            // starts at 100 and ends at 2000 for the 100..2000 "Health per coin" row. Its names
            // must be absent or a special single-name list.
            if (MenuRowIsList(r)) {
                int count = MenuListCount(r.list);
                ASSERT_GT(count, 0) << r.text;
                EXPECT_EQ(r.list[0], r.min);
                EXPECT_EQ(r.list[count - 1], r.max);
                for (int k = 1; k < count; ++k)
                    EXPECT_LT(r.list[k - 1], r.list[k]);
                EXPECT_TRUE(!r.names || specialSingleName(r.names)) << r.text;
            } else if (r.names && !specialSingleName(r.names)) {
                // Number of distinct values the row can take. Game 4's "Difficulty 1..10" with
                // Bargraph0to9 needs (10 - 1) / 1 + 1 = 10 names. Qiv Gossin's timer, 60..90 step
                // 30, needs (30) / 30 + 1 = 2.
                int needed = (r.max - r.min) / r.step + 1;
                EXPECT_GE(MenuNameCount(r.names), needed) << r.text;
            }
        }
    }
}

// Rows that store one variable (the auto-save switch in every game's options)
// take the same values: two rows on one byte with different ranges would load
// a value one of them cannot take.
TEST_F(CatalogueTest, RowsStoringOneVariableTakeTheSameValues)
{
    // Maps each stored variable to the first row seen storing it. emplace keeps an existing entry,
    // so every later row on that variable is compared with the first one rather than with its
    // predecessor.
    std::map<const void*, const MenuItem*> first;
    for (int g = 0; g < 26; ++g)
        for (MenuItem* table : {GameOptions[g], ControllerMenus[g]})
            for (int i = 0; table && i < rows(table); ++i) {
                const MenuItem& r = table[i];
                if (!MenuRowStored(r))
                    continue;
                // emplace returns the existing entry when the key is already present, so o is the
                // first row on this variable, or r itself the first time.
                const MenuItem& o = *first.emplace(r.variable, &r).first->second;
                EXPECT_TRUE(o.min == r.min && o.max == r.max && o.step == r.step && o.list == r.list &&
                            MenuStoredWidth(o) == MenuStoredWidth(r))
                    << "game " << g << ": \"" << r.text << "\" and \"" << o.text << "\" store one variable";
            }
}

// A fresh start captures every in-range variable as its row's default, so
// the compiled option values must be the defaults the rows show: a byte
// left at 0 would turn "Background music" (and every other option whose
// range includes 0) off for good, and "Restore original options" with it.
// (The compiled button slots are the boards' own layouts and stay apart.)
TEST_F(CatalogueTest, CompiledVariablesHoldTheRowsDefaults)
{
    // Reads each stored variable straight after the fixture's setup and compares it with its row's
    // default. Values out of the row's range are not compared here, since
    // FirstInstallFillsOutOfRangeButtonSlots covers how those are filled.
    for (int g = 0; g < 26; ++g)
        for (MenuItem* table : {GameOptions[g], ControllerMenus[g]})
            for (int i = 1; table && i < rows(table); ++i) {
                const MenuItem& r = table[i];
                // Viewed as bytes only to test whether the address falls inside ControlMap's 26 by
                // 12 block.
                const auto* at = static_cast<const uint8_t*>(r.variable);
                if (!MenuRowStored(r) || r.variable == &EmulatorAutoSave ||
                    (at >= ControlMap[0] && at < ControlMap[0] + sizeof ControlMap))
                    continue;
                const int32_t v = ReadMenuVariable(r);
                if (MenuValueInRange(r, v)) {
                    EXPECT_EQ(v, r.value) << "game " << g << ": \"" << r.text << "\"";
                }
            }
}

TEST_F(CatalogueTest, NameListsAndBargraphs)
{
    // Each bargraph list of n + 1 names has entry k made of k copies of '\x01' followed by n - k
    // copies of '\x7F', so every entry is n characters long. For example, Bargraph0to4[1] has one
    // '\x01' and then four '\x7F'.
    const char* const* bars[] = {Bargraph0to9, Bargraph0to8, Bargraph0to7, Bargraph0to4};
    const int sizes[] = {9, 8, 7, 4};
    for (int b = 0; b < 4; ++b) {
        int n = sizes[b];
        EXPECT_EQ(MenuNameCount(bars[b]), n + 1);
        for (int k = 0; k <= n; ++k) {
            std::string expect = std::string(size_t(k), '\x01') + std::string(size_t(n - k), '\x7F');
            EXPECT_EQ(bars[b][k], expect);
        }
    }
    // The check above reads through MenuNameCount, so the name count must match the declared array
    // size, here 13.
    EXPECT_EQ(MenuNameCount(ButtonList), 13);
    EXPECT_STREQ(ButtonList[0], "\x06 button");
    EXPECT_STREQ(ButtonList[1], "\x09 button");
    EXPECT_STREQ(ButtonList[8], "Unassigned");
    // Only the leading byte is checked, not the text after it.
    EXPECT_EQ(ZeltHarwinLives[0][0], 0x1F);
    EXPECT_STREQ(InfiniteVivudLives[0] + 1, "Infinite lives");
    // The spacing of HolmgardHealth changes between these pairs: entries 6 and 7 differ by 50,
    // entries 21 and 22 by 100.
    EXPECT_EQ(MenuListCount(HolmgardHealth), 32);
    EXPECT_EQ(HolmgardHealth[6], 250);
    EXPECT_EQ(HolmgardHealth[7], 300);
    EXPECT_EQ(HolmgardHealth[21], 1000);
    EXPECT_EQ(HolmgardHealth[22], 1100);
}

// Row 0's value is the installed flag: 1 only for the four chooser dialogs, 0 for the other twelve
// dialogs listed here.
TEST_F(CatalogueTest, DialogTitlesAndInstalledFlags)
{
    struct Case {
        MenuItem* table;
        const char* title;
        int installed;
    };
    const Case cases[] = {
        {NoFilesToLoad, "NO SAVED DATA", 0},       {StartNoSave, "ERROR", 0},
        {SelectLoad, "SELECT DATA TO LOAD", 1},    {SelectAutoLoad, "SELECT DATA TO LOAD", 1},
        {Loading, "LOADING", 0},                   {Removed, "ERROR", 0},
        {FormatConfirm, "MEMORY CARD NOT FORMATTED", 0},
        {OverwriteCheck, "SAVING", 0},             {ReplaceConfirm, "OVERWRITE SAVED DATA", 0},
        {NoStorageSpace, "CANNOT SAVE", 0},        {Saving, "SAVING", 0},
        {NoStorageDevices, "CANNOT SAVE", 0},      {AutoSaveFailed, "ERROR", 0},
        {SelectSave, "SELECT LOCATION TO SAVE", 1}, {SelectAutoSave, "SELECT LOCATION TO SAVE", 1},
        {Formatting, "FORMATTING", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_STREQ(c.table[0].text, c.title);
        EXPECT_EQ(c.table[0].value, c.installed);
    }
    // Dialogs that show the message buffer.
    for (MenuItem* t : {StartNoSave, Removed, NoStorageSpace, AutoSaveFailed, Formatting}) {
        bool shows = false;
        for (int i = 0; t[i].text; ++i)
            shows = shows || t[i].text == FreeSpace;
        EXPECT_TRUE(shows) << t[0].text;
    }
    // Row 6 of both start-up dialogs is the "No" row, after the title, a spacer, the message, a
    // spacer, the question and a spacer. Each "No" carries its own retry code, 24 and 23.
    EXPECT_EQ(AutoSaveFailed[6].value, ActionRetryAutoSave);
    EXPECT_EQ(StartNoSave[6].value, ActionRetryAutoLoad);
    // MainOptions: two hidden rows with action 1 behind its end.
    EXPECT_EQ(rows(MainOptions), 9);
    // rows(MainOptions) stops at the terminator in row 9. Rows 10 and 11 lie behind it with empty,
    // non-null text and ActionLeaveMenus, so they are reached only by index.
    EXPECT_STREQ(MainOptions[10].text, "");
    EXPECT_EQ(MainOptions[10].value, ActionLeaveMenus);
    EXPECT_EQ(MainOptions[11].value, ActionLeaveMenus);
}

// Zeroes game 1's twelve button slots; 0 is outside ButtonList's 1..9 range. The first install
// then fills the first five slots with 1 to 5, the defaults of Velquard's five button rows, and
// sets the table's installed flag.
TEST_F(CatalogueTest, FirstInstallFillsOutOfRangeButtonSlots)
{
    std::memset(ControlMap[1], 0, 12);
    SetupMenu(VelquardControls);
    EXPECT_EQ(VelquardControls[0].value, 1);
    const uint8_t expect[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(std::memcmp(ControlMap[1], expect, 5), 0);
    // Once installed, the variables are taken as they are.
    ControlMap[1][0] = 0;
    SetupMenu(VelquardControls);
    EXPECT_EQ(options[4], 0);
    // A byte of 0xFF reads as -1 and is out of range at a first install.
    DefaultLives[0] = 0xFF;
    SetupMenu(PlinsetOptions);
    EXPECT_EQ(DefaultLives[0], 3);
}

// SetupMenu(MainOptions) depends on EmulatorLastGame to fill the "_?Number of players" names and
// the EnablePlayers switch. It also places the highlight on the first row that can take it and
// records the first row of the closing button group in CancelButton.
TEST_F(CatalogueTest, MainOptionsHighlightButtonGroupAndPlayers)
{
    EmulatorLastGame = 0;
    SetupMenu(MainOptions);
    EXPECT_EQ(menumode, MainOptions);
    EXPECT_EQ(menuselect, 2) << "row 1 (\"_S_\") cannot carry the highlight";
    // MainOptions has no closing button group, so CancelButton is 9, one past its last row.
    EXPECT_EQ(CancelButton, 9);
    EXPECT_EQ(EnablePlayers, 1);
    EXPECT_STREQ(ThisPlayers[0], "1");
    EXPECT_STREQ(ThisPlayers[1], "2");

    // A first settings byte of 4 for Holmgard makes its player limit 4. The players row is then
    // switched off, and both names read "1 to 4".
    HolmgardDefaultSettings[0] = 4;
    EmulatorLastGame = 16;
    SetupMenu(MainOptions);
    EXPECT_EQ(MaxPlayers[16] & 7, 4);
    EXPECT_EQ(EnablePlayers, 0);
    EXPECT_STREQ(ThisPlayers[0], "1 to 4");
    EXPECT_STREQ(ThisPlayers[1], "1 to 4");

    // Entry 14 is not a game, so the player names follow random_game instead.
    EmulatorLastGame = 14;
    random_game = 11;  // one player only
    SetupMenu(MainOptions);
    EXPECT_STREQ(ThisPlayers[0], "1 only");

    // SelectAutoLoad's rows are title, spacer, text, spacer, chooser and spacer, so "Load selected
    // data" is row 6. SoundMenu's "Restore original options" is row 4, after title, spacer, Volume
    // and Mode.
    SetupMenu(SelectAutoLoad);
    EXPECT_EQ(CancelButton, 6) << "\"Load selected data\" starts the button group";
    SetupMenu(SoundMenu);
    EXPECT_EQ(CancelButton, 4) << "\"Restore original options\" starts the button group";
    // A null table uninstalls: menumode goes back to null.
    SetupMenu(nullptr);
    EXPECT_EQ(menumode, nullptr);
}

// SelectLoad's row 0 flag is 1 in the compiled table, so install reads memcard_item as it is
// instead of replacing it with the chooser's default 12. Row 4, the chooser, then shows 1.
TEST_F(CatalogueTest, InstalledChooserKeepsItsVariable)
{
    memcard_item = 1;
    SetupMenu(SelectLoad);
    EXPECT_EQ(memcard_item, 1);
    EXPECT_EQ(options[4], 1);
}

// Kaltivor's rows 5 to 8 are the four "_r" button rows of the TWIN layout. They can take the
// highlight for directional-button modes 0 and 2 but not 1, while row 3, the "_yFire" row on
// dummy, never can.
TEST_F(CatalogueTest, TwinStickRowsFollowTheDirectionalButtons)
{
    struct Case {
        uint8_t dpad;
        int highlightable;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(int(c.dpad));
        EmulatorDPadMode[4] = c.dpad;
        SetupMenu(KaltivorControls);
        for (int row = 5; row <= 8; ++row)
            EXPECT_EQ(CanHighlight(row), c.highlightable) << row;
        EXPECT_EQ(CanHighlight(3), 0) << "\"_yFire\" never";
    }
}

// The option area: first byte of each game and the widths of its values.
TEST_F(CatalogueTest, OptionAreaLayoutMatchesTheBlock)
{
    // first is the expected offset of the game's first stored byte. The strings give the stored
    // width of each row, in order, for the options table and then the controls table.
    struct Layout {
        int first;
        const char* options;
        const char* controls;
    };
    const Layout layout[26] = {
        {12290, "111411", "11"},      {12301, "1114111", "11111111"},
        {12319, "11141111", "111111111"}, {12339, "1114111", "111"},
        {12352, "111411", "1111111"}, {12368, "111441", "11111"},
        {12385, "1114111", "1111111"}, {12402, "11141", "1111"},
        {12414, "11141111", "1111"},  {12429, "111411", "1111"},
        {12442, "111441", "111"},     {12457, "11441111", "111111111"},
        {12480, "1111", "11111"},     {12489, "11141", "1111"},
        {12501, "11", ""},            {12503, "114111", "1111"},
        {12516, "1114111", "11111"},  {12531, "111", "111"},
        {12537, "1111", "11"},        {12543, "11141", "111"},
        {12554, "1111", "1111"},      {12562, "11111111", "11111"},
        {12575, "1111", "11111111"},  {12587, "11111", "111"},
        {12595, "1111", "111111111"}, {12608, "11111", "11111111111"},
    };
    // Walks the block with a running offset. Game 0 starts at 12290; its options add 1+1+1+4+1+1 =
    // 9 and its controls 2, giving 12301, the start of game 1.
    int cursor = 12290;
    for (int g = 0; g < 26; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(cursor, layout[g].first);
        for (const auto& [table, widths] :
             {std::pair{GameOptions[g], layout[g].options}, std::pair{ControllerMenus[g], layout[g].controls}}) {
            std::string got;
            for (int i = 0; table[i].text; ++i)
                if (MenuRowStored(table[i]))
                    got += char('0' + MenuStoredWidth(table[i]));
            EXPECT_EQ(got, widths) << table[0].text;
            for (char w : got)
                cursor += w - '0';
        }
    }
    // Game 25 starts at 12608 and adds 5 and then 11, giving 12624, the end of the area.
    EXPECT_EQ(cursor, 12624);
}

// ---- contents of every table, row by row ----

// A row as one line: label ("_r" alternatives joined by '|'), range, step,
// value list, value names, variable (named relative to game `g`), and the
// action code of a row without a variable. Button rows add their default.
const char* nameListName(const char* const* names)
{
    struct Named {
        const char* const* list;
        const char* name;
    };
    // Names a value-name list by its address. Another array with the same strings renders as "?",
    // so a row pointing at a copy fails the row-by-row comparison.
    static const Named kNames[] = {
        {OnOff, "OnOff"}, {OffOn, "OffOn"}, {NoYes, "NoYes"}, {EnabledDisabled, "EnabledDisabled"},
        {DisabledEnabled, "DisabledEnabled"}, {SoundMode, "SoundMode"},
        {EasyMediumHard, "EasyMediumHard"}, {TumbrickDifficulty, "TumbrickDifficulty"},
        {Unlimited, "Unlimited"}, {ContestTrack, "ContestTrack"}, {QivGossinTimer, "QivGossinTimer"},
        {ZeltHarwinLives, "ZeltHarwinLives"}, {InfiniteVivudLives, "InfiniteVivudLives"},
        {NoVivudLives, "NoVivudLives"}, {NoNewPlanets, "NoNewPlanets"},
        {Bargraph0to9, "Bargraph0to9"}, {Bargraph0to8, "Bargraph0to8"},
        {Bargraph0to7, "Bargraph0to7"}, {Bargraph0to4, "Bargraph0to4"}, {ButtonList, "ButtonList"},
        {StickList, "StickList"}, {AntiStickList, "AntiStickList"},
        {MoveNothingFire, "MoveNothingFire"}, {StickPadList, "StickPadList"},
        {StickPadWingList, "StickPadWingList"},
        {NothingMoveLeftHandRightHand, "NothingMoveLeftHandRightHand"},
        {NothingMoveTurretLeftTreadRightTread, "NothingMoveTurretLeftTreadRightTread"},
        {ThisPlayers, "ThisPlayers"}, {PresentFiles, "PresentFiles"}};
    for (const Named& n : kNames)
        if (n.list == names)
            return n.name;
    return "?";
}

// Names a value list by address, like nameListName; any other pointer renders "?".
const char* valueListName(const int32_t* list)
{
    if (list == KaltivorLives) return "KaltivorLives";
    if (list == VorthanLives) return "VorthanLives";
    if (list == VorqTicketLevels) return "VorqTicketLevels";
    if (list == HolmgardHealth) return "HolmgardHealth";
    if (list == TumbrickVivud) return "TumbrickVivud";
    if (list == TumbrickLives) return "TumbrickLives";
    if (list == TivveryBattles) return "TivveryBattles";
    return "?";
}

// Names a variable relative to game g. Passing g = -1, as the dialog rendering does, skips the
// per-game arrays and leaves only the global variables.
std::string variableName(const void* v, int g)
{
    const auto* b = static_cast<const uint8_t*>(v);
    if (g >= 0 && g < 26) {
        if (v == &DefaultLives[g]) return "lives";
        if (v == &DefaultVivud[g]) return "vivud";
        if (v == &DefaultVivud2[g]) return "vivud2";
        if (v == &DefaultLetters[g]) return "letters";
        if (v == &EmulatorStickMode[g]) return "stick";
        if (v == &EmulatorDPadMode[g]) return "dpad";
        // Names a button row by its index within game g's twelve slots, e.g. "slot 0".
        if (b >= ControlMap[g] && b < ControlMap[g] + 12) return "slot " + std::to_string(b - ControlMap[g]);
        // DefaultDifficulty[g] may be null, and that check comes first. Otherwise the row is named
        // by its byte offset within the game's kGameSettingsSize settings block.
        if (DefaultDifficulty[g] && b >= DefaultDifficulty[g] && b < DefaultDifficulty[g] + kGameSettingsSize)
            return "byte " + std::to_string(b - DefaultDifficulty[g]);
    }
    if (v == &dummy) return "dummy";
    if (v == &EnablePlayers) return "enable";
    if (v == &EmulatorAutoSave) return "autosave";
    if (v == &EmulatorVolume) return "volume";
    if (v == &EmulatorStereo) return "stereo";
    if (v == &memcard_item) return "item";
    return "?";
}

// "_r" rows carry NUL-separated alternatives after their first string, ended by an empty one.
// "_rFire up", "_xDisabled" and "Move up" render as "_rFire up|_xDisabled|Move up", while the
// buffer row renders as "message".
std::string label(const char* text)
{
    if (text == FreeSpace)
        return "message";
    std::string s = text;
    if (s.rfind("_r", 0) == 0) {
        // Alternatives follow one another, each NUL-terminated, up to an empty one.
        for (const char* alt = text + std::strlen(text) + 1; *alt; alt += std::strlen(alt) + 1)
            s += std::string("|") + alt;
    }
    return s;
}

// A row without a variable renders as its label, plus the action in parentheses when nonzero, e.g.
// "Retry (6)". A row with a variable adds its range, list or step, names and variable. ButtonList
// and PresentFiles rows also get "=default", e.g. "Fire 1..9 ButtonList slot 0=1".
std::string renderRow(const MenuItem& r, int g)
{
    // Appended piece by piece: g++ 12 warns falsely on "literal" + std::string.
    std::string s = label(r.text);
    // Each piece is preceded by a space, or by the given separator. An empty label therefore still
    // yields a leading space, which is why the chooser rows read " 0..3 PresentFiles item=12".
    auto add = [&s](const std::string& piece, char before = ' ') {
        s += before;
        s += piece;
    };
    if (!r.variable) {
        if (r.value) {
            add("(" + std::to_string(r.value));
            s += ')';
        }
        return s;
    }
    add(std::to_string(r.min));
    s += "..";
    s += std::to_string(r.max);
    // A list row shows its list instead of the step, so an "_l" row's step is never rendered.
    if (MenuRowIsList(r))
        add(std::string("list ") + valueListName(r.list));
    else if (r.step != 1)
        add("step " + std::to_string(r.step));
    if (r.names)
        add(nameListName(r.names));
    add(variableName(r.variable, g));
    if (r.names == ButtonList || r.names == PresentFiles)
        add(std::to_string(r.value), '=');
    return s;
}

// Renders rows from through to - 1, joined with "; ", matching how the expected strings below are
// written.
std::string renderRows(const MenuItem* t, int from, int to, int g)
{
    std::string s;
    for (int i = from; i < to; ++i)
        s += (i > from ? "; " : "") + renderRow(t[i], g);
    return s;
}

// Expected rendering of each game's own option rows, from row 5 up to the three closing rows.
// Entry 14 is null, and the loop using it skips 14.
const char* const kOwnOptionRows[26] = {
    /*0*/ "_; Lives at start 1..99 lives; Vivud life every 0..99000 step 1000 InfiniteVivudLives vivud; "
          "Difficulty 0..9 Bargraph0to9 byte 0; Letters in highest score 3..20 letters",
    /*1*/ "Lives at start 1..9 lives; Vivud life every 0..999000 step 1000 NoVivudLives vivud; "
          "Initial difficulty 0..99 byte 0; Maximum difficulty 0..99 byte 1; "
          "Waves per planet 0..99 NoNewPlanets byte 2",
    /*2*/ "Lives at start 1..20 lives; Vivud life every 0..50000 step 1000 NoVivudLives vivud; "
          "Difficulty 1..5 Bargraph0to4 byte 9; \"Inviso\" time per ship 1..16 byte 5; "
          "Men needed to warp 2..9 byte 6; Last wave warp allowed 1..99 byte 7",
    /*3*/ "Lives at start 1..99 lives; Vivud life every 0..99000 step 1000 NoVivudLives vivud; "
          "Difficulty 0..9 Bargraph0to9 byte 0; Pterodactyl AI bug 0..1 OffOn byte 1; "
          "Letters in highest score 3..20 letters",
    /*4*/ "Lives at start 1..20 lives; _lVivud life every 0..50000 list KaltivorLives NoVivudLives vivud; "
          "Difficulty 1..10 Bargraph0to9 byte 0; Letters in highest score 3..20 letters",
    /*5*/ "Lives at start 1..99 lives; First bonus life at 1000..99000 step 1000 vivud; "
          "Vivud level increment 0..99000 step 1000 vivud2; Difficulty 0..9 Bargraph0to9 byte 0",
    /*6*/ "Lives at start 1..79 lives; Vivud life every 0..99000 step 1000 NoVivudLives vivud; "
          "Difficulty 0..9 Bargraph0to9 byte 0; Seconds per wave 15..99 byte 1; "
          "Letters in highest score 3..20 letters",
    /*7*/ "Lives at start 1..20 lives; _lVivud life every 0..200000 list VorthanLives NoVivudLives vivud; "
          "Difficulty 1..9 Bargraph0to8 byte 0",
    /*8*/ "Lives at start 1..99 lives; Vivud life every 0..99000 step 1000 NoVivudLives vivud; "
          "Difficulty 0..9 Bargraph0to9 byte 0; Sound in attract mode 0..1 NoYes byte 1; "
          "Background music 0..1 NoYes byte 2; Letters in highest score 3..20 letters",
    /*9*/ "Lives at start 2..5 lives; Vivud lives at 0..3 ZeltHarwinLives vivud; "
          "Sector selection 0..1 DisabledEnabled byte 0; "
          "Indestructible \"demo\" mode 0..1 DisabledEnabled byte 1",
    /*10*/ "Lives at start 1..9 lives; First bonus life at 1000..99000 step 1000 vivud; "
           "Extra bonus lives every 1000..99000 step 1000 vivud2; Difficulty 1..9 Bargraph0to8 byte 0",
    /*11*/ "First bonus life at 20000..99000 step 1000 vivud; "
           "Extra bonus lives every 1000..99000 step 1000 vivud2; Difficulty 1..9 Bargraph0to8 byte 0; "
           "Length of timed phase 60..90 step 30 QivGossinTimer byte 1; "
           "Sound in attract mode 0..1 NoYes byte 2; Background music 0..1 NoYes byte 3",
    /*12*/ "Difficulty 1..3 EasyMediumHard byte 0; Reset scores after continue 0..1 NoYes byte 1",
    /*13*/ "Lives at start 1..7 lives; Vivud lives at 1000..999000 step 1000 vivud; "
           "Difficulty 1..9 Bargraph0to8 byte 0",
    /*14*/ nullptr,
    /*15*/ "_lTicket levels 3000..12000 list VorqTicketLevels vivud; Tickets at start 0..3 byte 0; "
           "Street timer 0..3 EasyMediumHard byte 1; Maximum continues 0..3 byte 2",
    /*16*/ "Maximum number of players 2..4 step 2 byte 0; _lHealth per coin 100..2000 list HolmgardHealth vivud; "
           "Difficulty 0..7 Bargraph0to7 byte 1; Sound in attract mode 0..1 NoYes byte 2; "
           "Speech 0..1 NoYes byte 3",
    /*17*/ "Difficulty 1..3 EasyMediumHard byte 0",
    /*18*/ "Difficulty 1..5 Bargraph0to4 byte 0; Two player continue 0..1 DisabledEnabled byte 1",
    /*19*/ "_lLives at start 0..5 list TumbrickLives InfiniteVivudLives lives; "
           "_lVivud lives at 0..20000 list TumbrickVivud NoVivudLives vivud; "
           "Difficulty 1..4 TumbrickDifficulty byte 2",
    /*20*/ "_lNumber of multiplayer battles 5..15 list TivveryBattles lives; "
           "Difficulty 1..3 EasyMediumHard byte 0",
    /*21*/ "Difficulty 0..3 EasyMediumHard byte 4; Maximum continues 3..6 Unlimited byte 3; "
           "_sT-shirt contest 0..1 DisabledEnabled byte 8; _?Contest track 0..3 ContestTrack byte 5; "
           "Sound in attract mode 0..1 NoYes byte 6; Indestructible \"demo\" mode 0..1 NoYes byte 7",
    /*22*/ "Lives at start 1..7 lives; Difficulty 1..3 EasyMediumHard byte 0",
    /*23*/ "Drone difficulty 1..3 EasyMediumHard byte 3; Obstacle difficulty 1..3 EasyMediumHard byte 4; "
           "Wrenches needed to buy 2..5 byte 5",
    /*24*/ "Lives at start 2..5 lives; Difficulty 1..8 Bargraph0to7 byte 3",
    /*25*/ "Starting fuel 0..3 EasyMediumHard byte 3; Difficulty 0..3 EasyMediumHard byte 4; "
           "T-shirt contest 0..1 DisabledEnabled byte 5",
};

// These macros build the expected control strings by literal concatenation. For example,
// BTN("Fire", 0, 1) becomes "; Fire 1..9 ButtonList slot 0=1", using #k and #def to stringize the
// numbers.
#define MOVE "Movement 0..2 StickList stick; "
#define DPAD "Directional buttons 0..1 EnabledDisabled dpad"
#define DPAD_DE "Directional buttons 0..1 DisabledEnabled dpad"
#define BTN(name, k, def) "; " name " 1..9 ButtonList slot " #k "=" #def
// The twin-stick layout: Movement on stick, a "_yFire" row on dummy, and directional buttons on
// dpad. Four "_r" button rows follow on slots 0 to 3 with defaults 3, 1, 4 and 2.
#define TWIN                                                                               \
    "_sMovement 0..1 StickList stick; _yFire 0..1 AntiStickList dummy; "                   \
    "_sDirectional buttons 0..2 MoveNothingFire dpad" BTN("_rFire up|_xDisabled|Move up", 0, 3) \
    BTN("_rFire down|_xDisabled|Move down", 1, 1) BTN("_rFire left|_xDisabled|Move left", 2, 4) \
    BTN("_rFire right|_xDisabled|Move right", 3, 2)
// Two rows on settings bytes 0 and 1, with the pedal row's label as the argument, e.g.
// DRIVE("Gas").
#define DRIVE(pedal)                                                                \
    "Steering 0..2 StickPadList byte 0; " pedal " 0..5 StickPadWingList byte 1"

// Expected rendering of each game's own control rows, from row 2 up to the three closing rows;
// entry 14 is null and never read.
const char* const kOwnControlRows[26] = {
    /*0*/ MOVE DPAD,
    /*1*/ MOVE DPAD "; Allow left/right 0..1 NoYes byte 3" BTN("Fire", 0, 1) BTN("Smart Bomb", 1, 2)
        BTN("Hyperspace", 2, 3) BTN("Reverse", 3, 4) BTN("Thrust", 4, 5),
    /*2*/ MOVE DPAD "; Allow left/right 0..1 NoYes byte 8" BTN("Fire", 0, 1) BTN("Smart Bomb", 1, 2)
        BTN("Hyperspace", 2, 3) BTN("Inviso", 3, 4) BTN("Reverse", 4, 5) BTN("Thrust", 5, 6),
    /*3*/ MOVE DPAD BTN("Flap", 0, 1),
    /*4*/ TWIN,
    /*5*/ MOVE DPAD_DE BTN("Fire", 0, 1) BTN("Murgbomb", 1, 2) "; Continuous fire 0..1 NoYes byte 1",
    /*6*/ TWIN,
    /*7*/ MOVE DPAD_DE BTN("Hexwin", 0, 1) BTN("Thrust", 1, 2),
    /*8*/ MOVE DPAD BTN("Flap", 0, 1) BTN("Transform", 1, 2),
    /*9*/ "Speed 0..2 StickList stick; " DPAD BTN("Fire", 0, 1) BTN("Jump", 1, 2),
    /*10*/ MOVE DPAD BTN("Tap", 0, 1),
    /*11*/ "Steering 0..2 StickPadList byte 6; Gas 0..5 StickPadWingList byte 7; "
           "Gear shift 0..2 StickPadList byte 9" BTN("Machine guns", 0, 1) BTN("Change gears", 1, 2)
               BTN("Weapons van", 2, 3) BTN("Missiles", 3, 4) BTN("Oil slick", 4, 5)
                   BTN("Smoke screen", 5, 6),
    /*12*/ MOVE DPAD BTN("Punch", 0, 1) BTN("Jump", 1, 2) BTN("Level skip", 2, 9),
    /*13*/ MOVE DPAD BTN("Fire", 0, 1) BTN("Shield", 1, 2),
    /*14*/ nullptr,
    /*15*/ "Steering 0..2 StickList stick; " DPAD BTN("Kick", 0, 1) BTN("Jump", 1, 2),
    /*16*/ MOVE DPAD BTN("Fire", 0, 1) BTN("Magic", 1, 2) BTN("Coin (Continue)", 2, 3),
    /*17*/ MOVE DPAD BTN("Flip", 0, 1),
    /*18*/ MOVE DPAD,
    /*19*/ DRIVE("Pedal") BTN("Throw", 0, 1),
    /*20*/ MOVE DPAD BTN("Place/fire", 0, 1) BTN("Rotate/speed up", 1, 2),
    /*21*/ DRIVE("Gas") BTN("Fire", 0, 1) BTN("Special weapon", 1, 2) BTN("Coin (Continue)", 2, 3),
    /*22*/ TWIN BTN("Coin (Continue)", 4, 5),
    /*23*/ DRIVE("Gas") BTN("Coin (Continue)", 0, 1),
    /*24*/ "Left analog stick 0..3 NothingMoveLeftHandRightHand byte 0; "
           "Right analog stick 0..3 NothingMoveLeftHandRightHand byte 1; "
           "Directional buttons 0..3 NothingMoveLeftHandRightHand byte 2" BTN("Left hand forward", 2, 7)
               BTN("Left hand reverse", 3, 5) BTN("Right hand forward", 4, 8)
                   BTN("Right hand reverse", 5, 6) BTN("Throw", 0, 1) BTN("Coin (Continue)", 1, 2),
    /*25*/ "Left analog stick 0..4 NothingMoveTurretLeftTreadRightTread byte 0; "
           "Right analog stick 0..4 NothingMoveTurretLeftTreadRightTread byte 1; "
           "Directional buttons 0..4 NothingMoveTurretLeftTreadRightTread byte 2"
               BTN("Left tread forward", 2, 5) BTN("Left tread reverse", 3, 7)
                   BTN("Right tread forward", 4, 6) BTN("Right tread reverse", 5, 8)
                       BTN("Turn turret left", 6, 4) BTN("Turn turret right", 7, 3) BTN("Fire", 0, 1)
                           BTN("Special weapon", 1, 2),
};
#undef MOVE
#undef DPAD
#undef DPAD_DE
#undef BTN
#undef TWIN
#undef DRIVE

// Own rows of every game's tables; button defaults as the first capture leaves
// them (the twin-stick and two-handed games take their initial slots).
TEST_F(CatalogueTest, GameTablesRowByRow)
{
    // Run before rendering, since the "=default" shown on button rows is the value left after this
    // capture, as the expected strings assume.
    UpdateToSaveBuffer();
    for (int g = 0; g < 26; ++g) {
        if (g == 14)
            continue;
        SCOPED_TRACE(g);
        const MenuItem* o = GameOptions[g];
        // Rows 0 to 4 are the fixed head checked in OptionAndControllerTablesHaveTheirFrame, and
        // rows - 3 excludes the Restore, Cancel and Accept rows.
        EXPECT_EQ(renderRows(o, 5, rows(o) - 3, g), kOwnOptionRows[g]);
        const MenuItem* c = ControllerMenus[g];
        EXPECT_EQ(renderRows(c, 2, rows(c) - 3, g), kOwnControlRows[g]);
    }
}

// The main, sound and dialog tables, every row.
TEST_F(CatalogueTest, MenusAndDialogsRowByRow)
{
    struct Case {
        MenuItem* table;
        const char* rows;
    };
    // Each string covers every row, title included. An installed dialog's title therefore renders
    // with "(1)", since row 0 has no variable and its value is the flag.
    const Case cases[] = {
        {MainOptions,
         "MAIN OPTIONS; _S_ 0..1 enable; Game options (2); Game controller setup (3); "
         "Reset game's high scores (4); Sound options (11); View other Tolven games (20); "
         "Save scores and settings (5); Load scores and settings (6)"},
        {SoundMenu,
         "MAIN SOUND OPTIONS; _; Volume 0..9 Bargraph0to9 volume; Mode 0..1 SoundMode stereo; "
         "Restore original options (7); Cancel changes and exit (9); Accept changes and exit (8)"},
        {ConfirmHSReset, "RESET HIGH SCORES; _; message; _; No (9); Yes (10)"},
        {NoFilesToLoad, "NO SAVED DATA; _; _nNo saved scores or settings were found.; _; Retry (6); Cancel (9)"},
        {Loading, "LOADING; _; _-; _n 0..3 PresentFiles item=0; _-; _; "
                  "_nLoading scores and settings.  Please wait..."},
        {SelectLoad, "SELECT DATA TO LOAD (1); _; _nMultiple saves were found.  Please use left/right to "
                     "select which one you wish to load:; _;  0..3 PresentFiles item=12; _; "
                     "Load selected data (12); Cancel (9)"},
        {SelectAutoLoad, "SELECT DATA TO LOAD (1); _; _nMultiple saves were found.  Please use left/right "
                         "to select which one you wish to load:; _;  0..3 PresentFiles item=12; _; "
                         "Load selected data (12); Cancel (9); Cancel and turn off auto-save (16)"},
        {LoadError, "ERROR; _; _nA problem occurred while trying to load your saved scores and settings!; "
                    "_; Retry (12); Cancel (9)"},
        {LoadSuccessful, "LOAD COMPLETE; _; _nYour scores and settings have been loaded.;   (9)"},
        {SaveSuccessful, "SAVE COMPLETE; _; _nYour scores and settings have been saved.;   (9)"},
        {Removed, "ERROR; _; message; _;   (9)"},
        {CriticalRemoved, "ERROR; _; _-; _n 0..3 PresentFiles item=0; _-; _; "
                          "_nData could not be saved correctly.  Data may be corrupted.; _;   (9)"},
        {StartNoSave, "ERROR; _; message; _; _nDo you want to start?; _; No (23); Yes (9)"},
        {AutoSaveFailed, "ERROR; _; message; _; _nDo you want to start?; _; No (24); Yes (9)"},
        {NoStorageDevices, "CANNOT SAVE; _; _nMemory card (PS2) is not inserted into MEMORY CARD slot 1; "
                           "_; Retry (5); Cancel (9)"},
        {NoStorageSpace, "CANNOT SAVE; _; message; _; Retry (5); Cancel (9)"},
        {SaveError, "ERROR; _; _-; _n 0..3 PresentFiles item=0; _-; _; "
                    "_nA problem occurred while trying to save your scores and settings!; _; "
                    "Retry (13); Cancel (9)"},
        {SelectSave, "SELECT LOCATION TO SAVE (1); _; _nPlease use left/right to select the location "
                     "to which you wish to save:; _;  0..3 PresentFiles item=13; _; "
                     "Save to selected location (13); Cancel (9)"},
        {SelectAutoSave, "SELECT LOCATION TO SAVE (1); _; _nPlease use left/right to select the "
                         "location to which you wish to save:; _;  0..3 PresentFiles item=13; _; "
                         "Save to selected location (13); Cancel (9); Cancel and turn off auto-save (16)"},
        {FormatConfirm, "MEMORY CARD NOT FORMATTED; _; _-; _n 0..3 PresentFiles item=0; _-; _; "
                        "_nMemory card (PS2) is unformatted.  Do you want to format it now?; _; "
                        "No (9); Yes (14)"},
        {ReplaceConfirm, "OVERWRITE SAVED DATA; _; _-; _n 0..3 PresentFiles item=0; _-; _; "
                         "_nA different set of saved scores and settings have been found.  Do you "
                         "wish to overwrite them?; _; No (9); Yes (15)"},
        {Saving, "SAVING; _; _-; _n 0..3 PresentFiles item=0; _-; _; _nSaving to the memory card "
                 "(PS2).  Do not remove memory card (PS2), reset or switch off the console."},
        {OverwriteCheck, "SAVING; _; _-; _n 0..3 PresentFiles item=0; _-; _; "
                         "_nChecking previously saved data.  Please wait..."},
        {Formatting, "FORMATTING; _; message"},
        {FormatError, "ERROR; _; _nA problem occurred while trying to format your Memory Card!; _; "
                      "Retry (14); Cancel (9)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table[0].text);
        // g = -1, so only global variables such as item, volume or stereo can be named.
        EXPECT_EQ(renderRows(c.table, 0, rows(c.table), -1), c.rows);
    }
    // The other-games menu: its frame and the codes of its two video rows.
    EXPECT_EQ(rows(DemoMenu), 5);
    EXPECT_STREQ(DemoMenu[0].text, "VIEW OTHER TOLVEN GAMES");
    EXPECT_STREQ(DemoMenu[1].text, "_");
    EXPECT_EQ(DemoMenu[2].value, 21);
    EXPECT_EQ(DemoMenu[3].value, 22);
    EXPECT_EQ(renderRow(DemoMenu[4], -1), "Exit (9)");
}

}  // namespace
