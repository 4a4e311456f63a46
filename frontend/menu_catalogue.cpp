/*
 * Defines every menu table the front end shows as arrays of MenuItem rows: the main, sound and
 * other-games menus, one option table and one controller table per game number 0 to 25, and the
 * memory-card dialogs. Each table ends with a row whose text is null. The rows point at the shared
 * setting variables they edit: ControlMap, EmulatorStickMode, EmulatorDPadMode, the per-game
 * lives, Vivud and settings bytes. GameOptions and ControllerMenus index the tables by game
 * number. During static initialisation a copy is taken of every reachable table, of the initial
 * control map and of each game's option bytes, and ResetMenuCatalogue writes those copies back so
 * a caller can return to the power-on state before SetupMenu. MenuNameCount and MenuListCount give
 * the entry count of a list defined here, found by its address.
 */
#include "menu_catalogue.h"

#include <cstring>
#include <vector>

#include "card_flows.h"
#include "game_table.h"
#include "shell.h"

// ---- option values of the menus and the control mapping ----

// Twin-stick games start with their fire buttons on Triangle, Cross, Square,
// Circle, and the two-handed games with their own layouts; the others start
// unassigned (slot 0 = 0) and take the menus' defaults.
#define INITIAL_CONTROL_MAP                                                                  \
    {                                                                                        \
        {}, {}, {}, {}, {3, 1, 4, 2}, {}, {3, 1, 4, 2}, {}, {}, {}, {}, {}, {1, 2, 9}, {}, {}, \
            {}, {}, {}, {}, {}, {}, {}, {3, 1, 4, 2}, {}, {1, 2, 7, 5, 8, 6},                \
            {1, 2, 5, 7, 6, 8, 4, 3}                                                         \
    }
namespace {
// A constant twin of ControlMap's start, built from the same macro. The power-on copy is taken
// from this array rather than from ControlMap, so the copy does not depend on what ControlMap
// holds when capture runs. Rows are game numbers 0 to 25 and columns the twelve button slots; an
// empty brace leaves all twelve at 0.
constexpr uint8_t kInitialControlMap[26][12] = INITIAL_CONTROL_MAP;
}  // namespace

// One stick-mode byte per game, edited by the Stick rows (0 to 2, named by StickList) and by the
// twin-stick "_sMovement" row. It starts at zero and ResetMenuCatalogue sets it back to zero.
uint8_t EmulatorStickMode[26];
// One directional-button byte per game. Plain games use 0 and 1 through DPad rows, and twin-stick
// games use 0 to 2, named by MoveNothingFire. The twin-stick button labels follow it: in the
// loading-screen test, value 2 turns Triangle's "Fire up" into "Move up", and value 1 leaves
// Triangle unlabelled.
uint8_t EmulatorDPadMode[26];
// The live button assignment that each Button row edits, as ControlMap[game][slot]. Slots that no
// row of a game's table names stay at their initial value, 0 unless the macro sets them.
uint8_t ControlMap[26][12] = INITIAL_CONTROL_MAP;
// Storage for the twin-stick "_yFire" row, which all three twin-stick tables share.
// ResetMenuCatalogue clears it together with the stick and directional-button modes.
uint8_t dummy;

// ---- value-name lists ----

const char* const OnOff[2] = {"Off", "On"};
// Holds the same two names as OnOff but is a separate array, so MenuNameCount finds it by its own
// address. Any name list that MenuNameCount should count must also appear in kNameLists.
const char* const OffOn[2] = {"Off", "On"};
const char* const NoYes[2] = {"No", "Yes"};
const char* const EnabledDisabled[2] = {"Enabled", "Disabled"};
const char* const DisabledEnabled[2] = {"Disabled", "Enabled"};
const char* const SoundMode[2] = {"Mono", "Stereo"};
const char* const EasyMediumHard[4] = {"Easy", "Medium", "Hard", "Very hard"};
const char* const TumbrickDifficulty[4] = {"Easy", "Medium", "Medium hard", "Hard"};
const char* const Unlimited[4] = {"Unlimited", "4", "5", "6"};
const char* const ContestTrack[4] = {"50-A", "50-B", "50-C", "50-D"};
const char* const QivGossinTimer[2] = {"60 seconds", "90 seconds"};
// Four names for game 9's Word row, whose range 0 to 3 gives one name per value.
const char* const ZeltHarwinLives[4] = {"\x1FNo bonus lives", "10000 only", "20/40/60000",
                                        "10/30/50000"};
// MenuNameCount reports 1 for each of these three lists.
const char* const InfiniteVivudLives[1] = {"\0Infinite lives"};
const char* const NoVivudLives[1] = {"\0No bonus lives"};
const char* const NoNewPlanets[1] = {"\0No new planets"};

// Each bar list holds at entry i that many full marks followed by empty ones, up to a fixed length
// of count − 1. For example, Bargraph0to4[3] is three full marks and one empty.
#define BAR_FULL "\x01"
#define BAR_EMPTY "\x7F"
// Ten entries, matching the rows that use it: they run 0 to 9, or 1 to 10 in KaltivorOptions.
const char* const Bargraph0to9[10] = {
    BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL};
// Nine entries, matching the 1-to-9 difficulty rows that use it.
const char* const Bargraph0to8[9] = {
    BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL};
// Eight entries, for the rows running 0 to 7 (HolmgardOptions) and 1 to 8 (WuddleOptions).
const char* const Bargraph0to7[8] = {
    BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL BAR_FULL};
// Five entries, for the 1-to-5 difficulty rows of games 2 and 18.
const char* const Bargraph0to4[5] = {
    BAR_EMPTY BAR_EMPTY BAR_EMPTY BAR_EMPTY, BAR_FULL BAR_EMPTY BAR_EMPTY BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_EMPTY BAR_EMPTY, BAR_FULL BAR_FULL BAR_FULL BAR_EMPTY,
    BAR_FULL BAR_FULL BAR_FULL BAR_FULL};
#undef BAR_FULL
#undef BAR_EMPTY

// Names of the button values. Every Button row ranges 1 to 9, and the loading-screen test expects
// value 9 to give a button no label. The last five entries all read "Unassigned".
const char* const ButtonList[13] = {
    "\x06 button", "\x09 button", "\x07 button", "\x08 button", "L1 button", "R1 button", "L2 button",
    "R2 button",   "Unassigned",  "Unassigned",  "Unassigned",  "Unassigned", "Unassigned"};
// Stick rows range 0 to 2, one name per value. The twin-stick "_sMovement" row uses this list with
// range 0 to 1, so only its first two names are reachable there.
const char* const StickList[3] = {"Left analog stick", "Right analog stick", "Both analog sticks"};
// Names for the twin-stick "_yFire" row, in the opposite order to StickList. With movement on the
// left stick (mode 0), the loading-screen test labels the right stick "Fire".
const char* const AntiStickList[3] = {"Right analog stick", "Left analog stick", "Disabled"};
const char* const MoveNothingFire[3] = {"Movement", "Disabled", "Fire"};
// Device names for the steering and gear-shift rows, values 0 to 2. In the loading-screen test,
// value 0 on QivGossin's steering and gear-shift rows labels the directional buttons with both.
const char* const StickPadList[3] = {"Directional buttons", "Left analog stick",
                                     "Right analog stick"};
// Six choices for the gas and pedal rows, values 0 to 5: each device twice, absolute then
// relative. Value 0 puts QivGossin's gas on the left stick in the loading-screen test.
const char* const StickPadWingList[6] = {
    "Left analog stick (Absolute)",   "Left analog stick (Relative)",
    "Right analog stick (Absolute)",  "Right analog stick (Relative)",
    "Directional buttons (Absolute)", "Directional buttons (Relative)"};
// The function each Wuddle device row gives its device, values 0 to 3. The loading-screen test
// shows 2 labelling the left stick "Left hand" and 1 labelling it "Movement".
const char* const NothingMoveLeftHandRightHand[4] = {"Disabled", "Movement", "Left hand",
                                                     "Right hand"};
// The function each Graskellons device row gives its device, values 0 to 4.
const char* const NothingMoveTurretLeftTreadRightTread[5] = {
    "Disabled", "Movement", "Turn turret", "Left tread", "Right tread"};
const char* const NormalPlayers[2] = {"1", "2"};

// ---- value lists of the "_l" rows ----

const int32_t KaltivorLives[5] = {0, 20000, 25000, 30000, 50000};
// Each value list is ascending, so its first and last entries are its least and greatest; Listed
// takes a row's minimum and maximum from exactly those two entries.
const int32_t VorthanLives[5] = {0, 50000, 100000, 150000, 200000};
const int32_t VorqTicketLevels[4] = {3000, 5000, 8000, 12000};
// 32 levels from 100 to 2000 in uneven steps. HolmgardOptions' default of 700 is entry 15.
const int32_t HolmgardHealth[32] = {100, 125, 150, 175, 200, 225, 250, 300, 350, 400, 450,
                                    500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000,
                                    1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000};
const int32_t TumbrickVivud[4] = {0, 10000, 15000, 20000};
const int32_t TumbrickLives[4] = {0, 3, 4, 5};
// Feeds DefaultLives[20]; TivveryOptions' default of 7 is entry 1.
const int32_t TivveryBattles[4] = {5, 7, 10, 15};

// ---- row builders ----

namespace {

// Rows are MenuItem aggregates in field order: text; a value that is the default for setting rows,
// the action code for actions and the `installed` flag for titles; minimum, maximum, step; value
// list, name list, variable; byte width. Title leaves every field after the second at zero or
// null.
constexpr MenuItem Title(const char* text, int32_t installed = 0)
{
    return {text, installed, 0, 0, 0, nullptr, nullptr, nullptr, 0};
}
// A plain text row is a title with 0 in the second field.
constexpr MenuItem Text(const char* text) { return Title(text); }
constexpr MenuItem Action(const char* text, int32_t code)
{
    // The code sits where setting rows keep their default. The variable is null, so the row edits
    // nothing.
    return {text, code, 0, 0, 0, nullptr, nullptr, nullptr, 0};
}
constexpr MenuItem Spacer() { return Text("_"); }
constexpr MenuItem Rule() { return Text("_-"); }
// The terminator. capture and the test's labels helper both stop at the first row whose text is
// null.
constexpr MenuItem End() { return {nullptr, 0, 0, 0, 0, nullptr, nullptr, nullptr, 0}; }
// A one-byte value row.
constexpr MenuItem Byte(const char* text, int32_t def, int32_t min, int32_t max,
                        const char* const* names, uint8_t* variable, int32_t step = 1)
{
    // Width 1 marks a one-byte variable. The step defaults to 1; QivGossin's timer row passes 30,
    // so it steps from 60 to 90.
    return {text, def, min, max, step, nullptr, names, variable, 1};
}
// A 32-bit value row.
constexpr MenuItem Word(const char* text, int32_t def, int32_t min, int32_t max,
                        const char* const* names, int32_t* variable, int32_t step = 1)
{
    // Width 4 marks an int32_t variable. The Vivud rows pass step 1000, so a 0-to-99000 row has
    // 100 values.
    return {text, def, min, max, step, nullptr, names, variable, 4};
}
// An "_l" row stepping through `list`.
template <typename T>
constexpr MenuItem Listed(const char* text, int32_t def, const int32_t* list, int count,
                          const char* const* names, T* variable)
{
    // The range comes from the list's ends and the width from the variable's type, so one builder
    // serves byte and 32-bit variables. For example, KaltivorLives with an int32_t variable gives
    // minimum 0, maximum 50000 and width 4. count must be at least 1, since list[count - 1] is
    // read.
    return {text, def, list[0], list[count - 1], 1, list, names, variable, int32_t(sizeof(T))};
}
// Counts entries by sizeof, so `list` must name a real array; a pointer would give the wrong
// count.
#define LISTED(text, def, list, names, variable) \
    Listed(text, def, list, int(sizeof(list) / sizeof(list[0])), names, variable)

// The hidden "_S_" row: the player switch, one byte read through width 0.
constexpr MenuItem PlayerSwitch()
{
    // Range 0 to 1 on EnablePlayers, with width 0 where Byte rows use 1. Every option table
    // carries one as its second row, and so does MainOptions.
    return {"_S_", 0, 0, 1, 1, nullptr, nullptr, &EnablePlayers, 0};
}
constexpr MenuItem Button(const char* text, int32_t def, uint8_t* slot)
{
    // All button rows share range 1 to 9 and ButtonList; only the default and the slot differ.
    return Byte(text, def, 1, 9, ButtonList, slot);
}
constexpr MenuItem Stick(const char* text, int game)
{
    // Default 0 is StickList's first name. The text is only the row's label; the game number picks
    // which EmulatorStickMode byte the row edits.
    return Byte(text, 0, 0, 2, StickList, &EmulatorStickMode[game]);
}
constexpr MenuItem DPad(int game, const char* const* names = EnabledDisabled)
{
    // Range 0 to 1. With the default EnabledDisabled, 0 reads "Enabled"; tables that pass
    // DisabledEnabled (MurgasteControls, VorthanControls) show the same stored 0 as "Disabled".
    // The loading-screen test expects VelquardControls' directional buttons to lose their label at
    // 1.
    return Byte("Directional buttons", 0, 0, 1, names, &EmulatorDPadMode[game]);
}

}  // namespace

// Frame of every game option table: title, the hidden player switch, players,
// auto-save, a rule; and its three closing rows.
#define OPTIONS_BEGIN(title, game)                                                  \
    Title(title), PlayerSwitch(),                                                   \
        Byte("_?Number of players", 1, 1, 2, ThisPlayers, &GameEmulatorPlayers[game]), \
        Byte("Auto save is", 1, 0, 1, OnOff, &EmulatorAutoSave), Rule()
// Option and controller tables close with the same three actions, and the restore row's text is
// the only difference between OPTIONS_END and CONTROLS_END.
#define OPTIONS_END                                                               \
    Action("Restore original options", ActionRestore),                            \
        Action("Cancel changes and exit", ActionCancel),                          \
        Action("Accept changes and exit", ActionAccept), End()
// Controller tables have no player switch: only a title and a spacer come before their rows.
#define CONTROLS_BEGIN(title) Title(title), Spacer()
#define CONTROLS_END                                                              \
    Action("Restore original controls", ActionRestore),                           \
        Action("Cancel changes and exit", ActionCancel),                          \
        Action("Accept changes and exit", ActionAccept), End()
// Twin-stick games: one stick moves, the other (or the face buttons) fires.
#define TWIN_STICK_ROWS(game)                                                              \
    Byte("_sMovement", 0, 0, 1, StickList, &EmulatorStickMode[game]),                      \
        Byte("_yFire", 0, 0, 1, AntiStickList, &dummy),                                    \
        Byte("_sDirectional buttons", 0, 0, 2, MoveNothingFire, &EmulatorDPadMode[game]),  \
        Button("_rFire up\0_xDisabled\0Move up\0", 3, &ControlMap[game][0]),                 \
        Button("_rFire down\0_xDisabled\0Move down\0", 1, &ControlMap[game][1]),             \
        Button("_rFire left\0_xDisabled\0Move left\0", 4, &ControlMap[game][2]),             \
        Button("_rFire right\0_xDisabled\0Move right\0", 2, &ControlMap[game][3])

// ---- main, sound and other-games menus ----

MenuItem MainOptions[] = {
    Title("MAIN OPTIONS"),
    PlayerSwitch(),
    Action("Game options", ActionGameOptions),
    Action("Game controller setup", ActionControllerSetup),
    Action("Reset game's high scores", ActionResetScores),
    Action("Sound options", ActionSoundOptions),
    Action("View other Tolven games", ActionOtherGames),
    Action("Save scores and settings", ActionSave),
    Action("Load scores and settings", ActionLoad),
    End(),
    // Never drawn: Triangle in the main options reaches the first of them.
    Action("", ActionLeaveMenus),
    Action("", ActionLeaveMenus),
    End(),
};

// Also serves as GameOptions[14]. Its rows write the shared EmulatorVolume and EmulatorStereo
// rather than any per-game byte.
MenuItem SoundMenu[] = {
    Title("MAIN SOUND OPTIONS"),
    Spacer(),
    Byte("Volume", 9, 0, 9, Bargraph0to9, &EmulatorVolume),
    Byte("Mode", 1, 0, 1, SoundMode, &EmulatorStereo),
    Action("Restore original options", ActionRestore),
    Action("Cancel changes and exit", ActionCancel),
    Action("Accept changes and exit", ActionAccept),
    End(),
};

MenuItem DemoMenu[] = {
    Title("VIEW OTHER TOLVEN GAMES"),
    Spacer(),
    Action("Tolven Arcade Keepsakes trailer", ActionDemoVideo1),
    Action("More from Tolven", ActionDemoVideo2),
    Action("Exit", ActionCancel),
    End(),
};

// ---- game option tables ----
// Row defaults: the game table's initial values for its columns; for option
// bytes the value the game starts with.

MenuItem PlinsetOptions[] = {
    OPTIONS_BEGIN("PLINSET GAME OPTIONS", 0),
    Spacer(),
    Byte("Lives at start", 3, 1, 99, nullptr, &DefaultLives[0]),
    Word("Vivud life every", 25000, 0, 99000, InfiniteVivudLives, &DefaultVivud[0], 1000),
    Byte("Difficulty", 5, 0, 9, Bargraph0to9, &PlinsetDefaultSettings[0]),
    Byte("Letters in highest score", 20, 3, 20, nullptr, &DefaultLetters[0]),
    OPTIONS_END,
};

// Game 1's settings bytes 0 to 2 are set here, and byte 3 by the "Allow left/right" row of
// VelquardControls, so a game's settings can be split between its two tables.
MenuItem VelquardOptions[] = {
    OPTIONS_BEGIN("VELQUARD GAME OPTIONS", 1),
    Byte("Lives at start", 3, 1, 9, nullptr, &DefaultLives[1]),
    Word("Vivud life every", 10000, 0, 999000, NoVivudLives, &DefaultVivud[1], 1000),
    Byte("Initial difficulty", 5, 0, 99, nullptr, &VelquardDefaultSettings[0]),
    Byte("Maximum difficulty", 15, 0, 99, nullptr, &VelquardDefaultSettings[1]),
    Byte("Waves per planet", 5, 0, 99, NoNewPlanets, &VelquardDefaultSettings[2]),
    OPTIONS_END,
};

// Difficulty uses byte 9 and the controls table byte 8: rows name the settings bytes by index in
// any order.
MenuItem Velquard2Options[] = {
    OPTIONS_BEGIN("VELQUARD II GAME OPTIONS", 2),
    Byte("Lives at start", 3, 1, 20, nullptr, &DefaultLives[2]),
    Word("Vivud life every", 10000, 0, 50000, NoVivudLives, &DefaultVivud[2], 1000),
    Byte("Difficulty", 3, 1, 5, Bargraph0to4, &Velquard2DefaultSettings[9]),
    Byte("\"Inviso\" time per ship", 10, 1, 16, nullptr, &Velquard2DefaultSettings[5]),
    Byte("Men needed to warp", 5, 2, 9, nullptr, &Velquard2DefaultSettings[6]),
    Byte("Last wave warp allowed", 10, 1, 99, nullptr, &Velquard2DefaultSettings[7]),
    OPTIONS_END,
};

MenuItem FraneOptions[] = {
    OPTIONS_BEGIN("FRANE GAME OPTIONS", 3),
    Byte("Lives at start", 5, 1, 99, nullptr, &DefaultLives[3]),
    Word("Vivud life every", 20000, 0, 99000, NoVivudLives, &DefaultVivud[3], 1000),
    Byte("Difficulty", 5, 0, 9, Bargraph0to9, &FraneDefaultSettings[0]),
    Byte("Pterodactyl AI bug", 0, 0, 1, OffOn, &FraneDefaultSettings[1]),
    Byte("Letters in highest score", 20, 3, 20, nullptr, &DefaultLetters[3]),
    OPTIONS_END,
};

MenuItem KaltivorOptions[] = {
    OPTIONS_BEGIN("KALTIVOR GAME OPTIONS", 4),
    Byte("Lives at start", 3, 1, 20, nullptr, &DefaultLives[4]),
    LISTED("_lVivud life every", 25000, KaltivorLives, NoVivudLives, &DefaultVivud[4]),
    Byte("Difficulty", 5, 1, 10, Bargraph0to9, &KaltivorDefaultSettings[0]),
    Byte("Letters in highest score", 20, 3, 20, nullptr, &DefaultLetters[4]),
    OPTIONS_END,
};

// Both 32-bit rows have minimum 1000 and no name list, so unlike the "Vivud life every" rows they
// cannot reach 0. The second row writes DefaultVivud2.
MenuItem MurgasteOptions[] = {
    OPTIONS_BEGIN("MURGASTE GAME OPTIONS", 5),
    Byte("Lives at start", 3, 1, 99, nullptr, &DefaultLives[5]),
    Word("First bonus life at", 30000, 1000, 99000, nullptr, &DefaultVivud[5], 1000),
    Word("Vivud level increment", 30000, 0, 99000, nullptr, &DefaultVivud2[5], 1000),
    Byte("Difficulty", 5, 0, 9, Bargraph0to9, &MurgasteDefaultSettings[0]),
    OPTIONS_END,
};

MenuItem DrupoOptions[] = {
    OPTIONS_BEGIN("DRUPO! GAME OPTIONS", 6),
    Byte("Lives at start", 3, 1, 79, nullptr, &DefaultLives[6]),
    Word("Vivud life every", 25000, 0, 99000, NoVivudLives, &DefaultVivud[6], 1000),
    Byte("Difficulty", 5, 0, 9, Bargraph0to9, &DrupoDefaultSettings[0]),
    Byte("Seconds per wave", 60, 15, 99, nullptr, &DrupoDefaultSettings[1]),
    Byte("Letters in highest score", 20, 3, 20, nullptr, &DefaultLetters[6]),
    OPTIONS_END,
};

// Difficulty runs 1 to 9, one Bargraph0to8 entry per value.
MenuItem VorthanOptions[] = {
    OPTIONS_BEGIN("VORTHAN GAME OPTIONS", 7),
    Byte("Lives at start", 3, 1, 20, nullptr, &DefaultLives[7]),
    LISTED("_lVivud life every", 100000, VorthanLives, NoVivudLives, &DefaultVivud[7]),
    Byte("Difficulty", 5, 1, 9, Bargraph0to8, &VorthanDefaultSettings[0]),
    OPTIONS_END,
};

MenuItem Frane2Options[] = {
    OPTIONS_BEGIN("FRANE 2 GAME OPTIONS", 8),
    Byte("Lives at start", 5, 1, 99, nullptr, &DefaultLives[8]),
    Word("Vivud life every", 25000, 0, 99000, NoVivudLives, &DefaultVivud[8], 1000),
    Byte("Difficulty", 5, 0, 9, Bargraph0to9, &Frane2DefaultSettings[0]),
    Byte("Sound in attract mode", 1, 0, 1, NoYes, &Frane2DefaultSettings[1]),
    Byte("Background music", 1, 0, 1, NoYes, &Frane2DefaultSettings[2]),
    Byte("Letters in highest score", 20, 3, 20, nullptr, &DefaultLetters[8]),
    OPTIONS_END,
};

// Game 9's option table has an empty title, as does its controller table.
MenuItem ZeltHarwinOptions[] = {
    OPTIONS_BEGIN("", 9),
    Byte("Lives at start", 4, 2, 5, nullptr, &DefaultLives[9]),
    Word("Vivud lives at", 3, 0, 3, ZeltHarwinLives, &DefaultVivud[9]),
    Byte("Sector selection", 0, 0, 1, DisabledEnabled, &ZeltHarwinDefaultSettings[0]),
    Byte("Indestructible \"demo\" mode", 0, 0, 1, DisabledEnabled, &ZeltHarwinDefaultSettings[1]),
    OPTIONS_END,
};

MenuItem BrimmoOptions[] = {
    OPTIONS_BEGIN("BRIMMO GAME OPTIONS", 10),
    Byte("Lives at start", 3, 1, 9, nullptr, &DefaultLives[10]),
    Word("First bonus life at", 20000, 1000, 99000, nullptr, &DefaultVivud[10], 1000),
    Word("Extra bonus lives every", 60000, 1000, 99000, nullptr, &DefaultVivud2[10], 1000),
    Byte("Difficulty", 5, 1, 9, Bargraph0to8, &BrimmoDefaultSettings[0]),
    OPTIONS_END,
};

// No lives row. Bytes 0 to 3 are set here and bytes 6, 7 and 9 by the device rows of
// QivGossinControls.
MenuItem QivGossinOptions[] = {
    OPTIONS_BEGIN("QIV GOSSIN GAME OPTIONS", 11),
    Word("First bonus life at", 30000, 20000, 99000, nullptr, &DefaultVivud[11], 1000),
    Word("Extra bonus lives every", 30000, 1000, 99000, nullptr, &DefaultVivud2[11], 1000),
    Byte("Difficulty", 5, 1, 9, Bargraph0to8, &QivGossinDefaultSettings[0]),
    Byte("Length of timed phase", 60, 60, 90, QivGossinTimer, &QivGossinDefaultSettings[1], 30),
    Byte("Sound in attract mode", 1, 0, 1, NoYes, &QivGossinDefaultSettings[2]),
    Byte("Background music", 1, 0, 1, NoYes, &QivGossinDefaultSettings[3]),
    OPTIONS_END,
};

// Only two game rows follow the common frame: no lives or Vivud rows.
MenuItem SkelmorOptions[] = {
    OPTIONS_BEGIN("SKELMOR GAME OPTIONS", 12),
    Byte("Difficulty", 2, 1, 3, EasyMediumHard, &SkelmorDefaultSettings[0]),
    Byte("Reset scores after continue", 0, 0, 1, NoYes, &SkelmorDefaultSettings[1]),
    OPTIONS_END,
};

MenuItem MorvekDunlenOptions[] = {
    OPTIONS_BEGIN("MORVEK'S DUNLEN GAME OPTIONS", 13),
    Byte("Lives at start", 3, 1, 7, nullptr, &DefaultLives[13]),
    Word("Vivud lives at", 10000, 1000, 999000, nullptr, &DefaultVivud[13], 1000),
    Byte("Difficulty", 5, 1, 9, Bargraph0to8, &MorvekDunlenDefaultSettings[0]),
    OPTIONS_END,
};

// GameOptions[15]. Slot 14, between this table and MorvekDunlenOptions, holds SoundMenu.
MenuItem VorqOptions[] = {
    OPTIONS_BEGIN("VORQ\xB0 GAME OPTIONS", 15),
    LISTED("_lTicket levels", 5000, VorqTicketLevels, nullptr, &DefaultVivud[15]),
    Byte("Tickets at start", 1, 0, 3, nullptr, &VorqDefaultSettings[0]),
    Byte("Street timer", 1, 0, 3, EasyMediumHard, &VorqDefaultSettings[1]),
    Byte("Maximum continues", 3, 0, 3, nullptr, &VorqDefaultSettings[2]),
    OPTIONS_END,
};

// The player row steps by 2 from 2, so its only values are 2 and 4.
MenuItem HolmgardOptions[] = {
    OPTIONS_BEGIN("HOLMGARD GAME OPTIONS", 16),
    Byte("Maximum number of players", 4, 2, 4, nullptr, &HolmgardDefaultSettings[0], 2),
    LISTED("_lHealth per coin", 700, HolmgardHealth, nullptr, &DefaultVivud[16]),
    Byte("Difficulty", 3, 0, 7, Bargraph0to7, &HolmgardDefaultSettings[1]),
    Byte("Sound in attract mode", 1, 0, 1, NoYes, &HolmgardDefaultSettings[2]),
    Byte("Speech", 1, 0, 1, NoYes, &HolmgardDefaultSettings[3]),
    OPTIONS_END,
};

MenuItem ZoffOptions[] = {
    OPTIONS_BEGIN("ZOFF GAME OPTIONS", 17),
    Byte("Difficulty", 2, 1, 3, EasyMediumHard, &ZOFFDefaultSettings[0]),
    OPTIONS_END,
};

MenuItem GleddoPerriskOptions[] = {
    OPTIONS_BEGIN("GLEDDO PERRISK GAME OPTIONS", 18),
    Byte("Difficulty", 3, 1, 5, Bargraph0to4, &GleddoPerriskDefaultSettings[0]),
    Byte("Two player continue", 1, 0, 1, DisabledEnabled, &GleddoPerriskDefaultSettings[1]),
    OPTIONS_END,
};

// Both listed rows default to entry 2 of their lists: 4 in TumbrickLives and 15000 in
// TumbrickVivud.
MenuItem TumbrickOptions[] = {
    OPTIONS_BEGIN("TUMBRICK GAME OPTIONS", 19),
    LISTED("_lLives at start", 4, TumbrickLives, InfiniteVivudLives, &DefaultLives[19]),
    LISTED("_lVivud lives at", 15000, TumbrickVivud, NoVivudLives, &DefaultVivud[19]),
    // Byte 0 is the steering device of the controller table: the difficulty
    // takes the first byte no other row of the game uses.
    Byte("Difficulty", 2, 1, 4, TumbrickDifficulty, &TumbrickDefaultSettings[2]),
    OPTIONS_END,
};

// The battle count is stored in DefaultLives[20] through a listed row, so the row's width follows
// that array's element type.
MenuItem TivveryOptions[] = {
    OPTIONS_BEGIN("TIVVERY GAME OPTIONS", 20),
    LISTED("_lNumber of multiplayer battles", 7, TivveryBattles, nullptr, &DefaultLives[20]),
    Byte("Difficulty", 2, 1, 3, EasyMediumHard, &TivveryDefaultSettings[0]),
    OPTIONS_END,
};

// Bytes 0 and 1 belong to the steering and gas rows of HexwindrovesControls; this table uses bytes
// 3 to 8.
MenuItem HexwindrovesOptions[] = {
    OPTIONS_BEGIN("HEXWINDROVES GAME OPTIONS", 21),
    Byte("Difficulty", 1, 0, 3, EasyMediumHard, &HexwindrovesDefaultSettings[4]),
    Byte("Maximum continues", 3, 3, 6, Unlimited, &HexwindrovesDefaultSettings[3]),
    Byte("_sT-shirt contest", 0, 0, 1, DisabledEnabled, &HexwindrovesDefaultSettings[8]),
    Byte("_?Contest track", 0, 0, 3, ContestTrack, &HexwindrovesDefaultSettings[5]),
    Byte("Sound in attract mode", 1, 0, 1, NoYes, &HexwindrovesDefaultSettings[6]),
    Byte("Indestructible \"demo\" mode", 0, 0, 1, NoYes, &HexwindrovesDefaultSettings[7]),
    OPTIONS_END,
};

MenuItem CrundelOptions[] = {
    OPTIONS_BEGIN("CRUNDEL GAME OPTIONS", 22),
    Byte("Lives at start", 3, 1, 7, nullptr, &DefaultLives[22]),
    Byte("Difficulty", 2, 1, 3, EasyMediumHard, &CrundelDefaultSettings[0]),
    OPTIONS_END,
};

// Bytes 0 and 1 go to the device rows of DromquillanControls; this table uses bytes 3 to 5.
MenuItem DromquillanOptions[] = {
    OPTIONS_BEGIN("DROMQUILLAN GAME OPTIONS", 23),
    Byte("Drone difficulty", 2, 1, 3, EasyMediumHard, &DromquillanDefaultSettings[3]),
    Byte("Obstacle difficulty", 2, 1, 3, EasyMediumHard, &DromquillanDefaultSettings[4]),
    Byte("Wrenches needed to buy", 3, 2, 5, nullptr, &DromquillanDefaultSettings[5]),
    OPTIONS_END,
};

// Bytes 0 to 2 are the device rows of WuddleControls, so difficulty takes byte 3.
MenuItem WuddleOptions[] = {
    OPTIONS_BEGIN("WUDDLE GAME OPTIONS", 24),
    Byte("Lives at start", 3, 2, 5, nullptr, &DefaultLives[24]),
    Byte("Difficulty", 4, 1, 8, Bargraph0to7, &WuddleDefaultSettings[3]),
    OPTIONS_END,
};

// As in WuddleOptions, bytes 0 to 2 are device rows of the controller table, and this table takes
// bytes 3 to 5.
MenuItem GraskellonsOptions[] = {
    OPTIONS_BEGIN("GRASKELLONS GAME OPTIONS", 25),
    Byte("Starting fuel", 1, 0, 3, EasyMediumHard, &GraskellonsDefaultSettings[3]),
    Byte("Difficulty", 1, 0, 3, EasyMediumHard, &GraskellonsDefaultSettings[4]),
    Byte("T-shirt contest", 0, 0, 1, DisabledEnabled, &GraskellonsDefaultSettings[5]),
    OPTIONS_END,
};

// ---- game controller tables ----

MenuItem PlinsetControls[] = {
    CONTROLS_BEGIN("PLINSET CONTROLS"),
    Stick("Movement", 0),
    DPad(0),
    CONTROLS_END,
};

// The table the loading-screen test exercises most. Fire in slot 0 defaults to 1 and labels Cross;
// setting Smart Bomb's slot to 1 as well stacks both labels on Cross. An out-of-range value such
// as 0xFF in Thrust's slot still labels L1 "Thrust".
MenuItem VelquardControls[] = {
    CONTROLS_BEGIN("VELQUARD CONTROLS"),
    Stick("Movement", 1),
    DPad(1),
    Byte("Allow left/right", 0, 0, 1, NoYes, &VelquardDefaultSettings[3]),
    Button("Fire", 1, &ControlMap[1][0]),
    Button("Smart Bomb", 2, &ControlMap[1][1]),
    Button("Hyperspace", 3, &ControlMap[1][2]),
    Button("Reverse", 4, &ControlMap[1][3]),
    Button("Thrust", 5, &ControlMap[1][4]),
    CONTROLS_END,
};

MenuItem Velquard2Controls[] = {
    CONTROLS_BEGIN("VELQUARD II CONTROLS"),
    Stick("Movement", 2),
    DPad(2),
    Byte("Allow left/right", 0, 0, 1, NoYes, &Velquard2DefaultSettings[8]),
    Button("Fire", 1, &ControlMap[2][0]),
    Button("Smart Bomb", 2, &ControlMap[2][1]),
    Button("Hyperspace", 3, &ControlMap[2][2]),
    Button("Inviso", 4, &ControlMap[2][3]),
    Button("Reverse", 5, &ControlMap[2][4]),
    Button("Thrust", 6, &ControlMap[2][5]),
    CONTROLS_END,
};

MenuItem FraneControls[] = {
    CONTROLS_BEGIN("FRANE CONTROLS"),
    Stick("Movement", 3),
    DPad(3),
    Button("Flap", 1, &ControlMap[3][0]),
    CONTROLS_END,
};

// Twin-stick layout. Slots 0 to 3 default to 3, 1, 4, 2, the same as kInitialControlMap's row 4.
MenuItem KaltivorControls[] = {
    CONTROLS_BEGIN("KALTIVOR CONTROLS"),
    TWIN_STICK_ROWS(4),
    CONTROLS_END,
};

// Uses DisabledEnabled, so the stored 0 shows as "Disabled". The continuous-fire row edits an
// options byte, MurgasteDefaultSettings[1], from the controller table.
MenuItem MurgasteControls[] = {
    CONTROLS_BEGIN("MURGASTE CONTROLS"),
    Stick("Movement", 5),
    DPad(5, DisabledEnabled),
    Button("Fire", 1, &ControlMap[5][0]),
    Button("Murgbomb", 2, &ControlMap[5][1]),
    Byte("Continuous fire", 0, 0, 1, NoYes, &MurgasteDefaultSettings[1]),
    CONTROLS_END,
};

MenuItem DrupoControls[] = {
    CONTROLS_BEGIN("DRUPO! CONTROLS"),
    TWIN_STICK_ROWS(6),
    CONTROLS_END,
};

MenuItem VorthanControls[] = {
    CONTROLS_BEGIN("VORTHAN CONTROLS"),
    Stick("Movement", 7),
    DPad(7, DisabledEnabled),
    Button("Hexwin", 1, &ControlMap[7][0]),
    Button("Thrust", 2, &ControlMap[7][1]),
    CONTROLS_END,
};

MenuItem Frane2Controls[] = {
    CONTROLS_BEGIN("FRANE 2 CONTROLS"),
    Stick("Movement", 8),
    DPad(8),
    Button("Flap", 1, &ControlMap[8][0]),
    Button("Transform", 2, &ControlMap[8][1]),
    CONTROLS_END,
};

MenuItem ZeltHarwinControls[] = {
    CONTROLS_BEGIN(""),
    Stick("Speed", 9),
    DPad(9),
    Button("Fire", 1, &ControlMap[9][0]),
    Button("Jump", 2, &ControlMap[9][1]),
    CONTROLS_END,
};

MenuItem BrimmoControls[] = {
    CONTROLS_BEGIN("BRIMMO CONTROLS"),
    Stick("Movement", 10),
    DPad(10),
    Button("Tap", 1, &ControlMap[10][0]),
    CONTROLS_END,
};

// Three device rows come before six buttons. In the loading-screen test, defaults of 0 put
// steering and gear shift both on the directional buttons and gas on the left stick.
MenuItem QivGossinControls[] = {
    CONTROLS_BEGIN("QIV GOSSIN CONTROLS"),
    Byte("Steering", 0, 0, 2, StickPadList, &QivGossinDefaultSettings[6]),
    Byte("Gas", 0, 0, 5, StickPadWingList, &QivGossinDefaultSettings[7]),
    Byte("Gear shift", 0, 0, 2, StickPadList, &QivGossinDefaultSettings[9]),
    Button("Machine guns", 1, &ControlMap[11][0]),
    Button("Change gears", 2, &ControlMap[11][1]),
    Button("Weapons van", 3, &ControlMap[11][2]),
    Button("Missiles", 4, &ControlMap[11][3]),
    Button("Oil slick", 5, &ControlMap[11][4]),
    Button("Smoke screen", 6, &ControlMap[11][5]),
    CONTROLS_END,
};

// Level skip defaults to 9, matching kInitialControlMap's {1, 2, 9} for game 12.
MenuItem SkelmorControls[] = {
    CONTROLS_BEGIN("SKELMOR CONTROLS"),
    Stick("Movement", 12),
    DPad(12),
    Button("Punch", 1, &ControlMap[12][0]),
    Button("Jump", 2, &ControlMap[12][1]),
    Button("Level skip", 9, &ControlMap[12][2]),
    CONTROLS_END,
};

MenuItem MorvekDunlenControls[] = {
    CONTROLS_BEGIN("MORVEK'S DUNLEN CONTROLS"),
    Stick("Movement", 13),
    DPad(13),
    Button("Fire", 1, &ControlMap[13][0]),
    Button("Shield", 2, &ControlMap[13][1]),
    CONTROLS_END,
};

MenuItem VorqControls[] = {
    CONTROLS_BEGIN("VORQ\xB0 CONTROLS"),
    Stick("Steering", 15),
    DPad(15),
    Button("Kick", 1, &ControlMap[15][0]),
    Button("Jump", 2, &ControlMap[15][1]),
    CONTROLS_END,
};

MenuItem HolmgardControls[] = {
    CONTROLS_BEGIN("HOLMGARD CONTROLS"),
    Stick("Movement", 16),
    DPad(16),
    Button("Fire", 1, &ControlMap[16][0]),
    Button("Magic", 2, &ControlMap[16][1]),
    Button("Coin (Continue)", 3, &ControlMap[16][2]),
    CONTROLS_END,
};

MenuItem ZoffControls[] = {
    CONTROLS_BEGIN("ZOFF CONTROLS"),
    Stick("Movement", 17),
    DPad(17),
    Button("Flip", 1, &ControlMap[17][0]),
    CONTROLS_END,
};

MenuItem GleddoPerriskControls[] = {
    CONTROLS_BEGIN("GLEDDO PERRISK CONTROLS"),
    Stick("Movement", 18),
    DPad(18),
    CONTROLS_END,
};

// The steering and pedal rows take settings bytes 0 and 1.
MenuItem TumbrickControls[] = {
    CONTROLS_BEGIN("TUMBRICK CONTROLS"),
    Byte("Steering", 0, 0, 2, StickPadList, &TumbrickDefaultSettings[0]),
    Byte("Pedal", 0, 0, 5, StickPadWingList, &TumbrickDefaultSettings[1]),
    Button("Throw", 1, &ControlMap[19][0]),
    CONTROLS_END,
};

MenuItem TivveryControls[] = {
    CONTROLS_BEGIN("TIVVERY CONTROLS"),
    Stick("Movement", 20),
    DPad(20),
    Button("Place/fire", 1, &ControlMap[20][0]),
    Button("Rotate/speed up", 2, &ControlMap[20][1]),
    CONTROLS_END,
};

MenuItem HexwindrovesControls[] = {
    CONTROLS_BEGIN("HEXWINDROVES CONTROLS"),
    Byte("Steering", 0, 0, 2, StickPadList, &HexwindrovesDefaultSettings[0]),
    Byte("Gas", 0, 0, 5, StickPadWingList, &HexwindrovesDefaultSettings[1]),
    Button("Fire", 1, &ControlMap[21][0]),
    Button("Special weapon", 2, &ControlMap[21][1]),
    Button("Coin (Continue)", 3, &ControlMap[21][2]),
    CONTROLS_END,
};

// Adds a fifth slot, 4, after the shared twin-stick rows. kInitialControlMap's row 22 sets only
// slots 0 to 3, so slot 4 starts at 0.
MenuItem CrundelControls[] = {
    CONTROLS_BEGIN("CRUNDEL CONTROLS"),
    TWIN_STICK_ROWS(22),
    Button("Coin (Continue)", 5, &ControlMap[22][4]),
    CONTROLS_END,
};

MenuItem DromquillanControls[] = {
    CONTROLS_BEGIN("DROMQUILLAN CONTROLS"),
    Byte("Steering", 0, 0, 2, StickPadList, &DromquillanDefaultSettings[0]),
    Byte("Gas", 0, 0, 5, StickPadWingList, &DromquillanDefaultSettings[1]),
    Button("Coin (Continue)", 1, &ControlMap[23][0]),
    CONTROLS_END,
};

// The device rows default to 2, 3 and 1, which are left hand, right hand and movement. The button
// rows list slots 2 to 5 before slots 0 and 1. kInitialControlMap starts slots 2 to 5 at 7, 5, 8,
// 6 rather than these rows' defaults of 3 to 6.
MenuItem WuddleControls[] = {
    CONTROLS_BEGIN("WUDDLE CONTROLS"),
    Byte("Left analog stick", 2, 0, 3, NothingMoveLeftHandRightHand, &WuddleDefaultSettings[0]),
    Byte("Right analog stick", 3, 0, 3, NothingMoveLeftHandRightHand, &WuddleDefaultSettings[1]),
    Byte("Directional buttons", 1, 0, 3, NothingMoveLeftHandRightHand, &WuddleDefaultSettings[2]),
    Button("Left hand forward", 3, &ControlMap[24][2]),
    Button("Left hand reverse", 4, &ControlMap[24][3]),
    Button("Right hand forward", 5, &ControlMap[24][4]),
    Button("Right hand reverse", 6, &ControlMap[24][5]),
    Button("Throw", 1, &ControlMap[24][0]),
    Button("Coin (Continue)", 2, &ControlMap[24][1]),
    CONTROLS_END,
};

// kInitialControlMap starts the eight slots at 1, 2, 5, 7, 6, 8, 4, 3, while the rows' own
// defaults, in slot order, are 1 to 8.
MenuItem GraskellonsControls[] = {
    CONTROLS_BEGIN("GRASKELLONS CONTROLS"),
    Byte("Left analog stick", 3, 0, 4, NothingMoveTurretLeftTreadRightTread,
         &GraskellonsDefaultSettings[0]),
    Byte("Right analog stick", 4, 0, 4, NothingMoveTurretLeftTreadRightTread,
         &GraskellonsDefaultSettings[1]),
    Byte("Directional buttons", 2, 0, 4, NothingMoveTurretLeftTreadRightTread,
         &GraskellonsDefaultSettings[2]),
    Button("Left tread forward", 3, &ControlMap[25][2]),
    Button("Left tread reverse", 4, &ControlMap[25][3]),
    Button("Right tread forward", 5, &ControlMap[25][4]),
    Button("Right tread reverse", 6, &ControlMap[25][5]),
    Button("Turn turret left", 7, &ControlMap[25][6]),
    Button("Turn turret right", 8, &ControlMap[25][7]),
    Button("Fire", 1, &ControlMap[25][0]),
    Button("Special weapon", 2, &ControlMap[25][1]),
    CONTROLS_END,
};

// ---- dialogs ----

namespace {
// The "_n" row that shows the selected save at the left.
constexpr MenuItem SlotRow()
{
    // Ranges 0 to 3 over memcard_item, named by PresentFiles. Unlike the select rows, it carries
    // no action code.
    return {"_n", 0, 0, 3, 1, nullptr, PresentFiles, &memcard_item, 1};
}
// Dialogs built with this row take their text from FreeSpace rather than from a literal.
constexpr MenuItem Message() { return Text(FreeSpace); }
// The one-row way out: its text is a single space, and choosing it cancels.
constexpr MenuItem Continue() { return Action(" ", ActionCancel); }
}  // namespace

// Four rows: the slot row between two rules, then a spacer.
#define SLOT_BLOCK Rule(), SlotRow(), Rule(), Spacer()

MenuItem ConfirmHSReset[] = {
    Title("RESET HIGH SCORES"), Spacer(), Message(), Spacer(),
    Action("No", ActionCancel), Action("Yes", ActionConfirmReset), End()};

MenuItem NoFilesToLoad[] = {
    Title("NO SAVED DATA"), Spacer(), Text("_nNo saved scores or settings were found."), Spacer(),
    Action("Retry", ActionLoad), Action("Cancel", ActionCancel), End()};

MenuItem Loading[] = {
    Title("LOADING"), Spacer(), SLOT_BLOCK,
    Text("_nLoading scores and settings.  Please wait..."), End()};

// The row after the prompt both picks the save (0 to 3 in memcard_item) and carries
// ActionLoadSelected. The title's second value is 1 here, as it is in SELECT_SAVE_ROWS.
#define SELECT_LOAD_ROWS                                                                     \
    Title("SELECT DATA TO LOAD", 1), Spacer(),                                               \
        Text("_nMultiple saves were found.  Please use left/right to select which one you "  \
             "wish to load:"),                                                               \
        Spacer(), {"", ActionLoadSelected, 0, 3, 1, nullptr, PresentFiles, &memcard_item, 1}, \
        Spacer(), Action("Load selected data", ActionLoadSelected), Action("Cancel", ActionCancel)

MenuItem SelectLoad[] = {SELECT_LOAD_ROWS, End()};
// The same rows with one more action before the terminator.
MenuItem SelectAutoLoad[] = {SELECT_LOAD_ROWS,
                             Action("Cancel and turn off auto-save", ActionCancelAutoSave), End()};

MenuItem LoadError[] = {
    Title("ERROR"), Spacer(),
    Text("_nA problem occurred while trying to load your saved scores and settings!"), Spacer(),
    Action("Retry", ActionLoadSelected), Action("Cancel", ActionCancel), End()};

MenuItem LoadSuccessful[] = {
    Title("LOAD COMPLETE"), Spacer(), Text("_nYour scores and settings have been loaded."),
    Continue(), End()};

MenuItem SaveSuccessful[] = {
    Title("SAVE COMPLETE"), Spacer(), Text("_nYour scores and settings have been saved."),
    Continue(), End()};

MenuItem Removed[] = {Title("ERROR"), Spacer(), Message(), Spacer(), Continue(), End()};

MenuItem CriticalRemoved[] = {
    Title("ERROR"), Spacer(), SLOT_BLOCK,
    Text("_nData could not be saved correctly.  Data may be corrupted."), Spacer(), Continue(),
    End()};

MenuItem StartNoSave[] = {
    Title("ERROR"), Spacer(), Message(), Spacer(), Text("_nDo you want to start?"), Spacer(),
    Action("No", ActionRetryAutoLoad), Action("Yes", ActionCancel), End()};

MenuItem AutoSaveFailed[] = {
    Title("ERROR"), Spacer(), Message(), Spacer(), Text("_nDo you want to start?"), Spacer(),
    Action("No", ActionRetryAutoSave), Action("Yes", ActionCancel), End()};

MenuItem NoStorageDevices[] = {
    Title("CANNOT SAVE"), Spacer(),
    Text("_nMemory card (PS2) is not inserted into MEMORY CARD slot 1"), Spacer(),
    Action("Retry", ActionSave), Action("Cancel", ActionCancel), End()};

MenuItem NoStorageSpace[] = {
    Title("CANNOT SAVE"), Spacer(), Message(), Spacer(),
    Action("Retry", ActionSave), Action("Cancel", ActionCancel), End()};

MenuItem SaveError[] = {
    Title("ERROR"), Spacer(), SLOT_BLOCK,
    Text("_nA problem occurred while trying to save your scores and settings!"), Spacer(),
    Action("Retry", ActionSaveSelected), Action("Cancel", ActionCancel), End()};

// Mirrors SELECT_LOAD_ROWS, with ActionSaveSelected on the picker row and on the confirm action.
#define SELECT_SAVE_ROWS                                                                      \
    Title("SELECT LOCATION TO SAVE", 1), Spacer(),                                            \
        Text("_nPlease use left/right to select the location to which you wish to save:"),    \
        Spacer(), {"", ActionSaveSelected, 0, 3, 1, nullptr, PresentFiles, &memcard_item, 1}, \
        Spacer(), Action("Save to selected location", ActionSaveSelected),                    \
        Action("Cancel", ActionCancel)

MenuItem SelectSave[] = {SELECT_SAVE_ROWS, End()};
MenuItem SelectAutoSave[] = {SELECT_SAVE_ROWS,
                             Action("Cancel and turn off auto-save", ActionCancelAutoSave), End()};

MenuItem FormatConfirm[] = {
    Title("MEMORY CARD NOT FORMATTED"), Spacer(), SLOT_BLOCK,
    Text("_nMemory card (PS2) is unformatted.  Do you want to format it now?"), Spacer(),
    Action("No", ActionCancel), Action("Yes", ActionFormat), End()};

MenuItem ReplaceConfirm[] = {
    Title("OVERWRITE SAVED DATA"), Spacer(), SLOT_BLOCK,
    Text("_nA different set of saved scores and settings have been found.  Do you wish to "
         "overwrite them?"),
    Spacer(), Action("No", ActionCancel), Action("Yes", ActionOverwrite), End()};

MenuItem Saving[] = {
    Title("SAVING"), Spacer(), SLOT_BLOCK,
    Text("_nSaving to the memory card (PS2).  Do not remove memory card (PS2), reset or switch "
         "off the console."),
    End()};

MenuItem OverwriteCheck[] = {
    Title("SAVING"), Spacer(), SLOT_BLOCK,
    Text("_nChecking previously saved data.  Please wait..."), End()};

MenuItem Formatting[] = {Title("FORMATTING"), Spacer(), Message(), End()};

MenuItem FormatError[] = {
    Title("ERROR"), Spacer(),
    Text("_nA problem occurred while trying to format your Memory Card!"), Spacer(),
    Action("Retry", ActionFormat), Action("Cancel", ActionCancel), End()};

// ---- directories ----

MenuItem* GameOptions[26] = {
    PlinsetOptions,  VelquardOptions,   Velquard2Options,     FraneOptions,
    KaltivorOptions, MurgasteOptions,   DrupoOptions,         VorthanOptions,
    Frane2Options,   ZeltHarwinOptions, BrimmoOptions,        QivGossinOptions,
    SkelmorOptions,  MorvekDunlenOptions, SoundMenu,          VorqOptions,
    HolmgardOptions, ZoffOptions,       GleddoPerriskOptions, TumbrickOptions,
    TivveryOptions,  HexwindrovesOptions, CrundelOptions,     DromquillanOptions,
    WuddleOptions,   GraskellonsOptions};

// Indexed by game number like GameOptions. Entry 14 is MainOptions, just as GameOptions[14] is
// SoundMenu, so a walk over all 26 entries reaches those menus too.
MenuItem* ControllerMenus[26] = {
    PlinsetControls,  VelquardControls,   Velquard2Controls,     FraneControls,
    KaltivorControls, MurgasteControls,   DrupoControls,         VorthanControls,
    Frane2Controls,   ZeltHarwinControls, BrimmoControls,        QivGossinControls,
    SkelmorControls,  MorvekDunlenControls, MainOptions,         VorqControls,
    HolmgardControls, ZoffControls,       GleddoPerriskControls, TumbrickControls,
    TivveryControls,  HexwindrovesControls, CrundelControls,     DromquillanControls,
    WuddleControls,   GraskellonsControls};

// ---- counts and power-on ----

namespace {

// Pairs a list's address with its entry count; lookups compare addresses, never contents.
struct NamedCount {
    const void* list;
    int count;
};

// Applied while each name still denotes an array, so sizeof gives the whole array's size; a
// pointer would give a wrong count.
#define COUNT_OF(a) NamedCount{a, int(sizeof(a) / sizeof(a[0]))}
// Every name list defined here, plus ThisPlayers and PresentFiles. A list left out makes
// MenuNameCount return 0 for it.
const NamedCount kNameLists[] = {
    COUNT_OF(OnOff), COUNT_OF(OffOn), COUNT_OF(NoYes), COUNT_OF(EnabledDisabled),
    COUNT_OF(DisabledEnabled), COUNT_OF(SoundMode), COUNT_OF(EasyMediumHard),
    COUNT_OF(TumbrickDifficulty), COUNT_OF(Unlimited), COUNT_OF(ContestTrack),
    COUNT_OF(QivGossinTimer), COUNT_OF(ZeltHarwinLives), COUNT_OF(InfiniteVivudLives),
    COUNT_OF(NoVivudLives), COUNT_OF(NoNewPlanets), COUNT_OF(Bargraph0to9),
    COUNT_OF(Bargraph0to8), COUNT_OF(Bargraph0to7), COUNT_OF(Bargraph0to4), COUNT_OF(ButtonList),
    COUNT_OF(StickList), COUNT_OF(AntiStickList), COUNT_OF(MoveNothingFire),
    COUNT_OF(StickPadList), COUNT_OF(StickPadWingList), COUNT_OF(NothingMoveLeftHandRightHand),
    COUNT_OF(NothingMoveTurretLeftTreadRightTread), COUNT_OF(NormalPlayers),
    COUNT_OF(ThisPlayers), COUNT_OF(PresentFiles)};
// The value lists of the "_l" rows, for MenuListCount.
const NamedCount kValueLists[] = {
    COUNT_OF(KaltivorLives), COUNT_OF(VorthanLives), COUNT_OF(VorqTicketLevels),
    COUNT_OF(HolmgardHealth), COUNT_OF(TumbrickVivud), COUNT_OF(TumbrickLives),
    COUNT_OF(TivveryBattles)};
#undef COUNT_OF

// Linear search by address. Lists with equal contents but separate storage, such as OnOff and
// OffOn, each need their own entry. nullptr or any address not listed gives 0.
int countOf(const NamedCount* lists, size_t n, const void* list)
{
    for (size_t i = 0; i < n; ++i)
        if (lists[i].list == list)
            return lists[i].count;
    return 0;
}

// The dialogs and the menus outside the per-game directories, so that capture reaches them too.
MenuItem* const kAllDialogs[] = {
    MainOptions, SoundMenu, DemoMenu, ConfirmHSReset, NoFilesToLoad, Loading, SelectLoad,
    SelectAutoLoad, LoadError, LoadSuccessful, SaveSuccessful, Removed, CriticalRemoved,
    StartNoSave, AutoSaveFailed, NoStorageDevices, NoStorageSpace, SaveError, SelectSave,
    SelectAutoSave, FormatConfirm, ReplaceConfirm, Saving, OverwriteCheck, Formatting,
    FormatError};

// The compiled rows of every table, captured before main runs.
struct CompiledTables {
    // Each table's address, paired with copies of its rows up to but not including the null-text
    // terminator.
    std::vector<std::pair<MenuItem*, std::vector<MenuItem>>> tables;
    // The initial button map, copied from kInitialControlMap.
    uint8_t controlMap[26][12];
    // Each game's option bytes, filled only for games whose DefaultDifficulty entry is non-null;
    // ResetMenuCatalogue reads only those.
    uint8_t optionBytes[26][kGameSettingsSize];

    // Skips a table that has already been captured, since MainOptions and SoundMenu are reached
    // both through a directory and through kAllDialogs. Copying stops at the first terminator, so
    // rows after it are never saved or restored: MainOptions' two hidden leave-menus actions and
    // its second End.
    void capture(MenuItem* table)
    {
        for (const auto& t : tables)
            if (t.first == table)
                return;
        std::vector<MenuItem> rows;
        for (int i = 0; table[i].text; ++i)
            rows.push_back(table[i]);
        tables.emplace_back(table, std::move(rows));
    }

    // Order matters only for duplicates: the first capture of a table is the one kept.
    CompiledTables()
    {
        for (MenuItem* t : GameOptions)
            capture(t);
        for (MenuItem* t : ControllerMenus)
            capture(t);
        for (MenuItem* t : kAllDialogs)
            capture(t);
        std::memcpy(controlMap, kInitialControlMap, sizeof controlMap);
        // Copies kGameSettingsSize bytes from the array DefaultDifficulty[g] points to; a null
        // entry skips that game.
        for (int g = 0; g < 26; ++g)
            if (DefaultDifficulty[g])
                std::memcpy(optionBytes[g], DefaultDifficulty[g], kGameSettingsSize);
    }
};

// A function-local static, built on first call from whichever translation unit calls first, so no
// capture runs against an unconstructed object. The kCompiledCaptured initialiser below makes that
// first call during static initialisation.
CompiledTables& compiled()
{
    static CompiledTables c;
    return c;
}

// Taken during static initialisation, while the tables still hold their
// compiled values.
const bool kCompiledCaptured = (compiled(), true);

}  // namespace

// Returns the entry count of a list in kNameLists, or 0 when `names` is not one of them, nullptr
// included. For example, ButtonList gives 13 and Bargraph0to4 gives 5.
int MenuNameCount(const char* const* names)
{
    return countOf(kNameLists, sizeof kNameLists / sizeof kNameLists[0], names);
}

// The same lookup for value lists: KaltivorLives gives 5 and HolmgardHealth 32; an unlisted
// pointer gives 0.
int MenuListCount(const int32_t* list)
{
    return countOf(kValueLists, sizeof kValueLists / sizeof kValueLists[0], list);
}

// Restores the rows of each captured table, the button map and each game's option bytes, then
// zeroes the stick and directional-button modes and dummy. Tables are rewritten in place, so
// pointers to them, such as those in GameOptions and ControllerMenus, stay valid. The
// loading-screen test calls it before SetupMenu so each table starts as at first use. The
// kCompiledCaptured line below uses that constant here.
void ResetMenuCatalogue()
{
    (void)kCompiledCaptured;
    // Only the rows up to each table's first terminator are rewritten.
    for (auto& [table, rows] : compiled().tables)
        for (size_t i = 0; i < rows.size(); ++i)
            table[i] = rows[i];
    std::memcpy(ControlMap, compiled().controlMap, sizeof ControlMap);
    // Games with a null DefaultDifficulty entry have no option bytes to restore.
    for (int g = 0; g < 26; ++g)
        if (DefaultDifficulty[g])
            std::memcpy(DefaultDifficulty[g], compiled().optionBytes[g], kGameSettingsSize);
    // These modes are not in the captured copy; zero matches their start as zero-initialised
    // globals.
    std::memset(EmulatorStickMode, 0, sizeof EmulatorStickMode);
    std::memset(EmulatorDPadMode, 0, sizeof EmulatorDPadMode);
    dummy = 0;
}
