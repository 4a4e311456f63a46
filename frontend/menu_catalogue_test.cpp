// Invariants of every menu table, and menu installation.
#include "menu_catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "card_flows.h"
#include "game_table.h"
#include "menu_hooks.h"
#include "menu_items.h"
#include "shell.h"

namespace {

struct NamedTable {
    const char* name;
    MenuItem* table;
};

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

std::vector<NamedTable> allTables()
{
    std::vector<NamedTable> all(std::begin(kDialogs), std::end(kDialogs));
    for (int g = 0; g < 26; ++g) {
        if (g == 14)
            continue;
        all.push_back({"options", GameOptions[g]});
        all.push_back({"controls", ControllerMenus[g]});
    }
    return all;
}

int rows(const MenuItem* t)
{
    int n = 0;
    while (t[n].text)
        ++n;
    return n;
}

std::string upper(const char* s)
{
    std::string u;
    for (; *s; ++s)
        u += char(std::toupper(static_cast<unsigned char>(*s)));
    return u;
}

bool isWordVariable(const void* v)
{
    for (int g = 0; g < 26; ++g)
        if (v == &DefaultVivud[g] || v == &DefaultVivud2[g])
            return true;
    return false;
}

bool specialSingleName(const char* const* names)
{
    return names && names[0][0] == 0;
}

class CatalogueTest : public CardFixture {};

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

TEST_F(CatalogueTest, OptionAndControllerTablesHaveTheirFrame)
{
    for (int g = 0; g < 26; ++g) {
        if (g == 14)
            continue;
        SCOPED_TRACE(g);
        const MenuItem* o = GameOptions[g];
        std::string name = upper(GameNames[g]);
        EXPECT_STREQ(o[0].text, g == 9 ? "" : (name + " GAME OPTIONS").c_str());
        EXPECT_STREQ(o[1].text, "_S_");
        EXPECT_EQ(o[1].variable, &EnablePlayers);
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

TEST_F(CatalogueTest, EveryRowIsConsistent)
{
    const std::set<int> actions = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24};
    for (const NamedTable& t : allTables()) {
        SCOPED_TRACE(t.name);
        SCOPED_TRACE(t.table[0].text);
        int n = rows(t.table);
        EXPECT_LT(n, kMaxMenuRows);
        for (int i = 1; i < n; ++i) {
            const MenuItem& r = t.table[i];
            SCOPED_TRACE(i);
            if (!r.variable) {
                bool textOnly = r.text[0] == '_' || r.value == 0;
                EXPECT_TRUE(textOnly || actions.count(r.value)) << r.text;
                continue;
            }
            // Stored widths: 32-bit for the bonus values, else one byte.
            if (r.width != 0) {
                EXPECT_EQ(r.width, isWordVariable(r.variable) ? 4 : 1) << r.text;
            }
            EXPECT_LE(r.min, r.max);
            EXPECT_GE(r.step, 1);
            // Defaults in range (the choosers of installed dialogs carry their action).
            if (t.table[0].value == 0) {
                EXPECT_TRUE(MenuValueAllowed(r, r.value)) << r.text << " " << r.value;
            }
            if (MenuRowIsList(r)) {
                int count = MenuListCount(r.list);
                ASSERT_GT(count, 0) << r.text;
                EXPECT_EQ(r.list[0], r.min);
                EXPECT_EQ(r.list[count - 1], r.max);
                for (int k = 1; k < count; ++k)
                    EXPECT_LT(r.list[k - 1], r.list[k]);
                EXPECT_TRUE(!r.names || specialSingleName(r.names)) << r.text;
            } else if (r.names && !specialSingleName(r.names)) {
                int needed = (r.max - r.min) / r.step + 1;
                EXPECT_GE(MenuNameCount(r.names), needed) << r.text;
            }
        }
    }
}

TEST_F(CatalogueTest, NameListsAndBargraphs)
{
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
    EXPECT_EQ(MenuNameCount(ButtonList), 13);
    EXPECT_STREQ(ButtonList[0], "\x06 button");
    EXPECT_STREQ(ButtonList[1], "\x09 button");
    EXPECT_STREQ(ButtonList[8], "Unassigned");
    EXPECT_EQ(ZeltHarwinLives[0][0], 0x1F);
    EXPECT_STREQ(InfiniteVivudLives[0] + 1, "Infinite lives");
    EXPECT_EQ(MenuListCount(HolmgardHealth), 32);
    EXPECT_EQ(HolmgardHealth[6], 250);
    EXPECT_EQ(HolmgardHealth[7], 300);
    EXPECT_EQ(HolmgardHealth[21], 1000);
    EXPECT_EQ(HolmgardHealth[22], 1100);
}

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
    EXPECT_EQ(AutoSaveFailed[6].value, ActionRetryAutoSave);
    EXPECT_EQ(StartNoSave[6].value, ActionRetryAutoLoad);
    // MainOptions: two hidden rows with action 1 behind its end.
    EXPECT_EQ(rows(MainOptions), 9);
    EXPECT_STREQ(MainOptions[10].text, "");
    EXPECT_EQ(MainOptions[10].value, ActionLeaveMenus);
    EXPECT_EQ(MainOptions[11].value, ActionLeaveMenus);
}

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

TEST_F(CatalogueTest, MainOptionsHighlightButtonGroupAndPlayers)
{
    EmulatorLastGame = 0;
    SetupMenu(MainOptions);
    EXPECT_EQ(menumode, MainOptions);
    EXPECT_EQ(menuselect, 2) << "row 1 (\"_S_\") cannot carry the highlight";
    EXPECT_EQ(CancelButton, 9);
    EXPECT_EQ(EnablePlayers, 1);
    EXPECT_STREQ(ThisPlayers[0], "1");
    EXPECT_STREQ(ThisPlayers[1], "2");

    HolmgardDefaultSettings[0] = 4;
    EmulatorLastGame = 16;
    SetupMenu(MainOptions);
    EXPECT_EQ(MaxPlayers[16] & 7, 4);
    EXPECT_EQ(EnablePlayers, 0);
    EXPECT_STREQ(ThisPlayers[0], "1 to 4");
    EXPECT_STREQ(ThisPlayers[1], "1 to 4");

    EmulatorLastGame = 14;
    random_game = 11;  // one player only
    SetupMenu(MainOptions);
    EXPECT_STREQ(ThisPlayers[0], "1 only");

    SetupMenu(SelectAutoLoad);
    EXPECT_EQ(CancelButton, 6) << "\"Load selected data\" starts the button group";
    SetupMenu(SoundMenu);
    EXPECT_EQ(CancelButton, 4) << "\"Restore original options\" starts the button group";
    SetupMenu(nullptr);
    EXPECT_EQ(menumode, nullptr);
}

TEST_F(CatalogueTest, InstalledChooserKeepsItsVariable)
{
    memcard_item = 1;
    SetupMenu(SelectLoad);
    EXPECT_EQ(memcard_item, 1);
    EXPECT_EQ(options[4], 1);
}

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
    EXPECT_EQ(cursor, 12624);
}

}  // namespace
