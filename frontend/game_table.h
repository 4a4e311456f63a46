// The game table: parallel, compiled-in arrays indexed by GameIndex. Every
// program carries the same values, except the program table `elfNames`, which
// each program defines in its own unit (null where it emulates the game).
// Readers index the columns directly; every index used must lie inside them.
#pragma once
#include <array>
#include <cstdint>

// Program table: 0-25 games, 26 the bonus program VIVUD, 27 the movie player.
constexpr int kProgramTableSize = 28;
constexpr int kVivudEntry = 26;
constexpr int kMoviePlayerEntry = 27;
constexpr int kIconCount = 24;
// Bytes of each game's option-byte array (DefaultDifficulty).
constexpr int kGameSettingsSize = 32;

using ProgramTable = std::array<const char*, kProgramTableSize>;

extern const char* const GameNames[26];
extern const char* const GameStrings[27];
extern ProgramTable elfNames;  // defined per program
extern const int32_t EmulatorVideoModes[26];
extern const int32_t EmulatorSurfaces[26];
extern const int32_t srcRects[26][4];

// Option columns: variables edited by the option menus and the settings block.
extern uint8_t DefaultLives[26];
extern int32_t DefaultVivud[26];
extern int32_t DefaultVivud2[26];
extern uint8_t* DefaultDifficulty[26];
extern uint8_t DefaultLetters[26];
extern uint8_t GameEmulatorPlayers[26];
extern uint8_t MaxPlayers[26];  // bits 0-2 players; 0x40 all pads play at once

extern const int32_t SaveScoreSize[26];
extern const int32_t NumMovies[27];
extern const char* const PreviewFile[26];

// Bonus material: lists of strings ended by an empty string; null = none.
using BonusList = const char* const*;
extern BonusList InterviewList[26];
extern BonusList GalleryList[26];
extern BonusList TriviaList[26];
extern BonusList HistoryList[26];

// Menu icon placement: x and w in 1/720 of the art width, y and h in rows.
struct MenuIcon {
  uint8_t game;
  uint8_t column;
  uint8_t row;
  int32_t x, y, w, h;
  int32_t randomStart;
};
extern const MenuIcon icon[kIconCount];

// Per-game option bytes (the settings argument of EmulatorDifficulty).
extern uint8_t PlinsetDefaultSettings[kGameSettingsSize];
extern uint8_t VelquardDefaultSettings[kGameSettingsSize];
extern uint8_t Velquard2DefaultSettings[kGameSettingsSize];
extern uint8_t FraneDefaultSettings[kGameSettingsSize];
extern uint8_t KaltivorDefaultSettings[kGameSettingsSize];
extern uint8_t MurgasteDefaultSettings[kGameSettingsSize];
extern uint8_t DrupoDefaultSettings[kGameSettingsSize];
extern uint8_t VorthanDefaultSettings[kGameSettingsSize];
extern uint8_t Frane2DefaultSettings[kGameSettingsSize];
extern uint8_t ZeltHarwinDefaultSettings[kGameSettingsSize];
extern uint8_t BrimmoDefaultSettings[kGameSettingsSize];
extern uint8_t QivGossinDefaultSettings[kGameSettingsSize];
extern uint8_t SkelmorDefaultSettings[kGameSettingsSize];
extern uint8_t MorvekDunlenDefaultSettings[kGameSettingsSize];
extern uint8_t VorqDefaultSettings[kGameSettingsSize];
extern uint8_t HolmgardDefaultSettings[kGameSettingsSize];
extern uint8_t ZOFFDefaultSettings[kGameSettingsSize];
extern uint8_t GleddoPerriskDefaultSettings[kGameSettingsSize];
extern uint8_t TumbrickDefaultSettings[kGameSettingsSize];
extern uint8_t TivveryDefaultSettings[kGameSettingsSize];
extern uint8_t HexwindrovesDefaultSettings[kGameSettingsSize];
extern uint8_t CrundelDefaultSettings[kGameSettingsSize];
extern uint8_t DromquillanDefaultSettings[kGameSettingsSize];
extern uint8_t WuddleDefaultSettings[kGameSettingsSize];
extern uint8_t GraskellonsDefaultSettings[kGameSettingsSize];

// Disc path of the program holding each entry, the same in every program.
inline constexpr const char* justELFNames[kProgramTableSize] = {
    "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1",
    "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1",
    "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1",
    "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1",
    "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1", "cdrom0:\\VESKAL.ELF;1",
    "cdrom0:\\VORQS.ELF;1",  "cdrom0:\\HOLMG.ELF;1",  "cdrom0:\\ZOFF.ELF;1",
    "cdrom0:\\GLEDDO.ELF;1", "cdrom0:\\WEXLO.ELF;1",  "cdrom0:\\TIVVERY.ELF;1",
    "cdrom0:\\HEXW.ELF;1",   "cdrom0:\\CRUNDEL.ELF;1", "cdrom0:\\HOMVA.ELF;1",
    "cdrom0:\\WUDDLE.ELF;1", "cdrom0:\\GRAS.ELF;1",   "cdrom0:\\VEVUD.UDU;1",
    "cdrom0:\\KLOVANE.ELF;1"};

// Program tables. VESKAL and VIVUD emulate games 0 to 14; a board program
// emulates the menu and its own game and starts VESKAL for games 0 to 13.
// MakeProgramTable(kVeskalGames) is the table of VESKAL and VIVUD.
constexpr int kVeskalGames = -1;
constexpr ProgramTable MakeProgramTable(int ownBoardGame) {
  ProgramTable table{};
  for (int i = 0; i < kProgramTableSize; ++i) {
    const bool own = (i == 14) || (ownBoardGame < 0 ? i < 14 : i == ownBoardGame);
    table[i] = own ? nullptr : justELFNames[i];
  }
  return table;
}
