/*
 * Per-game tables indexed by game number 0 to 25, with one extra entry in GameStrings and
 * NumMovies: display names, short tags, preview files, video modes, surface counts, option
 * defaults, save sizes and menu icons. Entries 9 and 14 have empty names and preview files and no
 * save size. The game switch reads EmulatorVideoModes for NewVideoMode and passes DefaultLives,
 * DefaultVivud, DefaultVivud2, DefaultDifficulty and DefaultLetters to EmulatorDifficulty. The
 * option arrays are writable and are read at each switch, so a value changed beforehand is the one
 * the game receives.
 */
#include "game_table.h"

const char* const GameNames[26] = {
    "Plinset",  "Velquard",   "Velquard II", "Frane",          "Kaltivor",
    "Murgaste", "Drupo!",     "Vorthan",     "Frane 2",        "",
    "Brimmo",   "Qiv Gossin", "Skelmor",     "Morvek's Dunlen", "",
    "Vorq\xB0", "Holmgard",   "ZOFF",        "Gleddo Perrisk", "Tumbrick",
    "Tivvery",  "Hexwindroves", "Crundel",   "Dromquillan",    "Wuddle",
    "Graskellons"};

// One entry longer than the 26-game tables; NumMovies shares the extra index 26.
const char* const GameStrings[27] = {
    "PLN",  "VLQ",   "VLQ2", "FRN",   "KLTVR", "MRGST", "DRUPO", "VRTHN", "FRN2",
    "ZELT", "BRM",   "QIV",  "SKLMR", "DNLEN", "PREV",  "VORQ",  "HLMGD", "ZOFF",
    "GLED", "WEXLO", "TVVRY", "HEXW", "CRUND", "DRMQL", "WUDD",  "GRAS",  "DEMO"};

// Same indexing as GameNames, with the same empty entries 9 and 14.
const char* const PreviewFile[26] = {
    "Plinset.vid",     "Velquard.vid",    "Velquard2.vid",     "Frane.vid",
    "Kaltivor.vid",    "Murgaste.vid",    "Drupo.vid",         "Vorthan.vid",
    "Frane2.vid",      "",                "Brimmo.vid",        "QivGossin.vid",
    "Skelmor.vid",     "MorvekDunlen.vid", "",                 "Vorq.vid",
    "Holmgard.vid",    "ZOFF.vid",        "GleddoPerrisk.vid", "Tumbrick.vid",
    "Tivvery.vid",     "Hexwindroves.vid", "Crundel.vid",      "Dromquillan.vid",
    "Wuddle.vid",      "Graskellons.vid"};

// Each value is 8 or 16 and is handed to NewVideoMode once the start press is released; a 16 gives
// a two-byte-per-pixel mode, as the switch tests check for game 16.
const int32_t EmulatorVideoModes[26] = {8, 8, 8, 8, 8,  8,  8,  8,  8, 8, 8,  8,  8,
                                        8, 8, 8, 16, 16, 16, 8, 16, 16, 16, 8, 8, 16};

// Each value is 1 or 3; games 14, 15, 19, 23 and 24 have 3.
const int32_t EmulatorSurfaces[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 3, 3, 1, 1, 1, 3, 1, 1, 1, 3, 3, 1};

const int32_t srcRects[26][4] = {
    {0, 6, 304, 242}, {0, 6, 304, 242}, {0, 6, 304, 242}, {0, 6, 304, 242},
    {0, 6, 304, 242}, {0, 0, 254, 304}, {0, 6, 304, 242}, {0, 0, 300, 240},
    {0, 0, 256, 288}, {0, 0, 256, 240}, {0, 0, 512, 480}, {0, 0, 544, 480},
    {0, 0, 512, 480}, {0, 0, 480, 512}, {0, 0, 640, 480}, {0, 0, 512, 384},
    {0, 0, 336, 240}, {0, 0, 336, 240}, {0, 0, 336, 240}, {0, 0, 512, 384},
    {0, 0, 336, 240}, {0, 0, 336, 240}, {0, 0, 400, 256}, {0, 0, 512, 384},
    {0, 0, 384, 480}, {0, 0, 336, 240}};

// Lives, DefaultVivud as the bonus, DefaultVivud2, the settings block and letters go to
// EmulatorDifficulty in that order; for game 3 this gives EmulatorDifficulty(3, 5, 20000, 0,
// FraneDefaultSettings, 20).
uint8_t DefaultLives[26] = {3, 3, 3, 5, 3, 3, 3, 3, 5, 4, 3, 0, 0,
                            3, 0, 0, 0, 0, 0, 4, 7, 0, 3, 0, 3, 0};
int32_t DefaultVivud[26] = {25000, 10000, 10000, 20000, 25000, 30000, 25000,
                            100000, 25000, 3, 20000, 30000, 0, 10000, 0, 5000,
                            700, 0, 0, 15000, 0, 0, 0, 0, 0, 0};
// Non-zero only for games 5, 10 and 11.
int32_t DefaultVivud2[26] = {0, 0, 0, 0, 0, 30000, 0, 0, 0, 0, 60000, 30000, 0,
                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// 20 for games 0, 2, 3, 4, 6 and 8, and zero for every other game.
uint8_t DefaultLetters[26] = {20, 0, 20, 20, 20, 0, 20, 0, 20, 0, 0, 0, 0,
                              0,  0, 0, 0,  0,  0, 0, 0,  0, 0, 0, 0, 0};
// Every entry is 1.
uint8_t GameEmulatorPlayers[26] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
uint8_t MaxPlayers[26] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0x43,
                          2, 2, 2, 0x44, 2, 2, 2, 0x43, 2, 0x42, 0x43, 0x42, 0x42};

// Zero for entries 9 and 14. Game 3's 1024 matches the window size the switch tests store into its
// slot and restore from it.
const int32_t SaveScoreSize[26] = {1024, 1024, 1024, 1024, 1024, 1024, 1024,
                                   1024, 1024, 0,    64,   512,  32,   512,
                                   0,    180,  200,  100,  50,   180,  150,
                                   50,   320,  180,  50,   75};

// 27 entries, indexed like GameStrings.
const int32_t NumMovies[27] = {0, 8, 5, 7, 6, 4, 1, 7, 3, 0, 7, 4, 6, 0,
                               0, 2, 0, 6, 0, 0, 2, 0, 10, 4, 6, 0, 2};

// Option bytes of each game, at the defaults their option and controller
// menus show (a fresh start captures these values as the rows' defaults).
// Game 11's steering and gas steps (bytes 4 and 5) have no menu row.
uint8_t PlinsetDefaultSettings[kGameSettingsSize] = {5};
// Bytes past an initializer list are zero, so this block is 5, 15, 5, 0 followed by zeros up to
// kGameSettingsSize.
uint8_t VelquardDefaultSettings[kGameSettingsSize] = {5, 15, 5, 0};
uint8_t Velquard2DefaultSettings[kGameSettingsSize] = {0, 0, 0, 0, 0, 10, 5, 10, 0, 3};
uint8_t FraneDefaultSettings[kGameSettingsSize] = {5, 0};
uint8_t KaltivorDefaultSettings[kGameSettingsSize] = {5};
uint8_t MurgasteDefaultSettings[kGameSettingsSize] = {5, 0};
uint8_t DrupoDefaultSettings[kGameSettingsSize] = {5, 60};
uint8_t VorthanDefaultSettings[kGameSettingsSize] = {5};
uint8_t Frane2DefaultSettings[kGameSettingsSize] = {5, 1, 1};
// Has no initializer, so all of its bytes start at zero; it is entry 9's block.
uint8_t ZeltHarwinDefaultSettings[kGameSettingsSize];
uint8_t BrimmoDefaultSettings[kGameSettingsSize] = {5};
uint8_t QivGossinDefaultSettings[kGameSettingsSize] = {5, 60, 1, 1, 8, 4};
uint8_t SkelmorDefaultSettings[kGameSettingsSize] = {2, 0};
uint8_t MorvekDunlenDefaultSettings[kGameSettingsSize] = {5};
uint8_t VorqDefaultSettings[kGameSettingsSize] = {1, 1, 3};
uint8_t HolmgardDefaultSettings[kGameSettingsSize] = {4, 3, 1, 1};
uint8_t ZOFFDefaultSettings[kGameSettingsSize] = {2};
uint8_t GleddoPerriskDefaultSettings[kGameSettingsSize] = {3, 1};
uint8_t TumbrickDefaultSettings[kGameSettingsSize] = {0, 0, 2};
uint8_t TivveryDefaultSettings[kGameSettingsSize] = {2};
uint8_t HexwindrovesDefaultSettings[kGameSettingsSize] = {0, 0, 0, 3, 1, 0, 1, 0, 0};
uint8_t CrundelDefaultSettings[kGameSettingsSize] = {2};
uint8_t DromquillanDefaultSettings[kGameSettingsSize] = {0, 0, 0, 2, 2, 3};
uint8_t WuddleDefaultSettings[kGameSettingsSize] = {2, 3, 1, 4};
uint8_t GraskellonsDefaultSettings[kGameSettingsSize] = {3, 4, 2, 1, 1, 0};

// Entry 14 is null, so EmulatorDifficulty receives no settings block for that game; every other
// entry points at its game's array above, in game order.
uint8_t* DefaultDifficulty[26] = {
    PlinsetDefaultSettings,      VelquardDefaultSettings,   Velquard2DefaultSettings,
    FraneDefaultSettings,        KaltivorDefaultSettings,   MurgasteDefaultSettings,
    DrupoDefaultSettings,        VorthanDefaultSettings,    Frane2DefaultSettings,
    ZeltHarwinDefaultSettings,   BrimmoDefaultSettings,     QivGossinDefaultSettings,
    SkelmorDefaultSettings,      MorvekDunlenDefaultSettings, nullptr,
    VorqDefaultSettings,         HolmgardDefaultSettings,   ZOFFDefaultSettings,
    GleddoPerriskDefaultSettings, TumbrickDefaultSettings,  TivveryDefaultSettings,
    HexwindrovesDefaultSettings, CrundelDefaultSettings,    DromquillanDefaultSettings,
    WuddleDefaultSettings,       GraskellonsDefaultSettings};

// Bonus page lists: bonus_lists.cpp.

const MenuIcon icon[kIconCount] = {
    {15, 0, 0, 35, 20, 55, 70, 0},   {7, 0, 1, 35, 90, 55, 70, 1},
    {0, 0, 2, 35, 160, 55, 70, 1},   {1, 0, 3, 35, 225, 55, 70, 1},
    {2, 0, 4, 35, 285, 55, 70, 1},   {16, 0, 5, 35, 355, 55, 80, 0},
    {3, 1, 0, 90, 20, 50, 70, 1},    {8, 1, 1, 90, 90, 50, 70, 1},
    {17, 1, 2, 90, 155, 50, 70, 0},  {18, 1, 3, 90, 220, 50, 70, 0},
    {19, 1, 4, 90, 285, 50, 70, 0},  {12, 1, 5, 90, 355, 50, 70, 1},
    {20, 2, 0, 570, 20, 50, 70, 1},  {21, 2, 1, 570, 90, 55, 70, 0},
    {4, 2, 2, 570, 155, 50, 70, 1},  {13, 2, 3, 570, 220, 50, 70, 1},
    {5, 2, 4, 570, 295, 50, 60, 1},  {22, 2, 5, 570, 355, 50, 70, 0},
    {6, 3, 0, 620, 20, 60, 60, 1},   {11, 3, 1, 625, 80, 55, 75, 1},
    {23, 3, 2, 620, 155, 60, 70, 0}, {10, 3, 3, 620, 225, 60, 70, 1},
    {24, 3, 4, 620, 295, 60, 70, 0}, {25, 3, 5, 620, 365, 60, 75, 0}};
