// The menu catalogue: every menu table of the front end, the value-name lists
// and the value lists of the "_l" rows. The option and controller tables are
// also the registry of what the settings block stores.
#pragma once
#include <cstdint>

#include "menu_items.h"

// Action codes of rows without a variable.
enum MenuAction : int32_t {
    ActionLeaveMenus = 1,
    ActionGameOptions = 2,
    ActionControllerSetup = 3,
    ActionResetScores = 4,
    ActionSave = 5,
    ActionLoad = 6,
    ActionRestore = 7,
    ActionAccept = 8,
    ActionCancel = 9,
    ActionConfirmReset = 10,
    ActionSoundOptions = 11,
    ActionLoadSelected = 12,
    ActionSaveSelected = 13,
    ActionFormat = 14,
    ActionOverwrite = 15,
    ActionCancelAutoSave = 16,
    ActionOtherGames = 20,
    ActionDemoVideo1 = 21,
    ActionDemoVideo2 = 22,
    ActionRetryAutoLoad = 23,
    ActionRetryAutoSave = 24,
};

// Per-game option values that only the menus and the control mapping use.
extern uint8_t EmulatorStickMode[26];  // 0 left stick, 1 right stick, 2 both
extern uint8_t EmulatorDPadMode[26];   // 0, 1 or 2 (twin-stick games: fire)
extern uint8_t ControlMap[26][12];     // button of each game function, 1-9; 0 = none
extern uint8_t dummy;                  // the grey "_yFire" rows

// Directories indexed by GameIndex: entry 14 is SoundMenu / MainOptions.
extern MenuItem* GameOptions[26];
extern MenuItem* ControllerMenus[26];

extern MenuItem MainOptions[];
extern MenuItem SoundMenu[];
extern MenuItem DemoMenu[];

extern MenuItem PlinsetOptions[], VelquardOptions[], Velquard2Options[], FraneOptions[],
    KaltivorOptions[], MurgasteOptions[], DrupoOptions[], VorthanOptions[], Frane2Options[],
    ZeltHarwinOptions[], BrimmoOptions[], QivGossinOptions[], SkelmorOptions[],
    MorvekDunlenOptions[], VorqOptions[], HolmgardOptions[], ZoffOptions[],
    GleddoPerriskOptions[], TumbrickOptions[], TivveryOptions[], HexwindrovesOptions[],
    CrundelOptions[], DromquillanOptions[], WuddleOptions[], GraskellonsOptions[];

extern MenuItem PlinsetControls[], VelquardControls[], Velquard2Controls[], FraneControls[],
    KaltivorControls[], MurgasteControls[], DrupoControls[], VorthanControls[],
    Frane2Controls[], ZeltHarwinControls[], BrimmoControls[], QivGossinControls[],
    SkelmorControls[], MorvekDunlenControls[], VorqControls[], HolmgardControls[],
    ZoffControls[], GleddoPerriskControls[], TumbrickControls[], TivveryControls[],
    HexwindrovesControls[], CrundelControls[], DromquillanControls[], WuddleControls[],
    GraskellonsControls[];

// Memory-card and other dialogs.
extern MenuItem ConfirmHSReset[], NoFilesToLoad[], Loading[], SelectLoad[], SelectAutoLoad[],
    LoadError[], LoadSuccessful[], SaveSuccessful[], Removed[], CriticalRemoved[],
    StartNoSave[], AutoSaveFailed[], NoStorageDevices[], NoStorageSpace[], SaveError[],
    SelectSave[], SelectAutoSave[], FormatConfirm[], ReplaceConfirm[], Saving[],
    OverwriteCheck[], Formatting[], FormatError[];

// Value-name lists.
extern const char* const OnOff[2];
extern const char* const OffOn[2];
extern const char* const NoYes[2];
extern const char* const EnabledDisabled[2];
extern const char* const DisabledEnabled[2];
extern const char* const SoundMode[2];
extern const char* const EasyMediumHard[4];
extern const char* const TumbrickDifficulty[4];
extern const char* const Unlimited[4];
extern const char* const ContestTrack[4];
extern const char* const QivGossinTimer[2];
extern const char* const ZeltHarwinLives[4];
extern const char* const InfiniteVivudLives[1];
extern const char* const NoVivudLives[1];
extern const char* const NoNewPlanets[1];
extern const char* const Bargraph0to9[10];
extern const char* const Bargraph0to8[9];
extern const char* const Bargraph0to7[8];
extern const char* const Bargraph0to4[5];
extern const char* const ButtonList[13];
extern const char* const StickList[3];
extern const char* const AntiStickList[3];
extern const char* const MoveNothingFire[3];
extern const char* const StickPadList[3];
extern const char* const StickPadWingList[6];
extern const char* const NothingMoveLeftHandRightHand[4];
extern const char* const NothingMoveTurretLeftTreadRightTread[5];
extern const char* const NormalPlayers[2];

// Value lists of the "_l" rows.
extern const int32_t KaltivorLives[5];
extern const int32_t VorthanLives[5];
extern const int32_t VorqTicketLevels[4];
extern const int32_t HolmgardHealth[32];
extern const int32_t TumbrickVivud[4];
extern const int32_t TumbrickLives[4];
extern const int32_t TivveryBattles[4];

// Entries of a value-name list or an "_l" list (0 when the pointer is unknown).
int MenuNameCount(const char* const* names);
int MenuListCount(const int32_t* list);

// Puts every table's installed flag and default back to the compiled values and
// the per-game option values above to their initial values.
void ResetMenuCatalogue();
