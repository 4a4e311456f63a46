// The game interface of the board programs (see glue.h).
#include "glue.h"

#include <cstdio>
#include <cstring>

#include "BraxSettings.h"
#include "ControlMaps.h"
#include "DFSound.h"
#include "FrameOutput8.h"
#include "Game.h"
#include "SimpleIO.h"
#include "archive.h"
#include "game_interface.h"
#include "game_table.h"
#include "menu_catalogue.h"
#include "menu_frame.h"
#include "menu_handler.h"
#include "pads.h"
#include "program.h"
#include "shell.h"

uint8_t* CMOS;
int32_t CMOSDataSize;
int32_t gBraxFrameCounter;
int32_t cmosAccessDelay;
int32_t cmosPendingOperation;
uint32_t braxInitFlag;
uint8_t CMOSData[1024];

namespace {

// Games 15 to 25; the rows of the two games outside the set are kept so that
// every program carries the same table.
constexpr BraxGameRow kBoardGames[] = {
    {"Vorq", "Vorq.sr", 180, 0},           {"Holmgard", "Holmg.sr", 200, 134},
    {"Zoff", "ZOFF.sr", 100, 8},           {"GleddoPerrisk", "Gled.sr", 50, 107},
    {"Tumbrick", "Wexlo.sr", 180, 0},      {"Tivvery", "Tivvery.sr", 150, 241},
    {"Hexwindroves", "Hexwin.sr", 50, 185}, {"Crundel", "Crund.sr", 320, 0},
    {"Dromquillan", "DQZ.sr", 180, 0},     {"Wuddle", "Wudd.sr", 50, 113},
    {"Graskellons", "Gras.sr", 75, 55}};
constexpr int kFirstBoardGame = 15;

constexpr uint32_t kStart = 0x10;
constexpr uint32_t kSelect = 0x20;
constexpr uint32_t kTwoPlayerStart = 0x80000000u;
constexpr int32_t kMenuPlayers = 35;  // pads 1 and 2, and Start counts as a game button

// Per pad: 1 when it was plugged in, or its player was not in play, at the
// previous DoCPU; and its control word then (edges of Start and Select).
uint32_t lastPlugged;
uint32_t lastStart[4];

bool isOwnGame(int game) { return game == thisProgram.startingGame && game != kMenuGame; }

// The board of the own game runs and may move high scores.
bool boardRuns() { return theGame != nullptr && theGame->MissingBoard() == nullptr; }

// A transfer asked for before the game has run its frames stays pending.
bool deferred(int32_t operation) {
  if (gBraxFrameCounter >= cmosAccessDelay) return false;
  cmosPendingOperation = operation;
  return true;
}

int highestPad(uint32_t mask) {
  int pad = 0;
  for (int i = 0; i < 4; ++i)
    if (mask & (1u << i)) pad = i;
  return pad;
}

}  // namespace

const BraxGameRow* BraxGameTable(int game) {
  const int row = game - kFirstBoardGame;
  if (row < 0 || row >= int(std::size(kBoardGames))) return nullptr;
  return &kBoardGames[row];
}

void BraxGlueResetToPowerOn() {
  ResetFrameSurface();
  CMOS = nullptr;
  CMOSDataSize = 0;
  gBraxFrameCounter = 0;
  cmosAccessDelay = 0;
  cmosPendingOperation = kCmosNone;
  braxInitFlag = 0;
  std::memset(CMOSData, 0, sizeof CMOSData);
  lastPlugged = 0;
  std::memset(lastStart, 0, sizeof lastStart);
}

namespace {

// Marks the board as not runnable with `line` for the placeholder screen
// (the first time only); prints the line when no other line has said it.
void markBoardMissing(const char* line, bool print) {
  if (theGame == nullptr || theGame->MissingBoard() != nullptr) return;
  // The line stays on the placeholder screen: keep a copy of it.
  static char kept[160];
  std::snprintf(kept, sizeof kept, "%s", line);
  if (print) std::printf("%s: %s\n", thisProgram.name, kept);
  theGame->SetMissingBoard(kept);
}

// Bytes of the member `name` of the open archive; -1 when it is missing.
int memberBytes(const char* name) {
  const int handle = bin_open(name);
  const int available = handle >= 0 ? bin_size(handle) : -1;
  if (handle >= 0) bin_close(handle);
  return available;
}

const char* shortfall(int available) {
  return available < 0 ? "is missing" : available == 0 ? "is empty" : "is too short";
}

}  // namespace

void BraxBoardMissing(const char* line) { markBoardMissing(line, true); }

bool BraxLoadRom(const char* name, void* buffer, int size) {
  const int available = memberBytes(name);
  if (available < size) {
    char line[128];
    std::snprintf(line, sizeof line, "ROM member %s %s; the board does not run", name, shortfall(available));
    BraxBoardMissing(line);
    return false;
  }
  return fload(name, buffer, size, 0) == 1;
}

bool BraxLoadGraphics(const char* name, void* buffer, int size) {
  const int available = memberBytes(name);
  if (available >= size && fload(name, buffer, size, 0) == 1) return true;
  std::memset(buffer, 0, size_t(size));
  // A board that does not run has said why already.
  if (boardRuns())
    std::printf("%s: graphics member %s %s; its tiles are blank\n", thisProgram.name, name, shortfall(available));
  return false;
}

int LoadROMData(int, uint8_t**, uint8_t**) { return 0; }

void InitEmulator(int game, uint8_t*, uint8_t*) {
  if (game == kMenuGame) {
    EmulatorVolume = 9;
    EmulatorStereo = 1;
    InitMainMenu();
    return;
  }
  const BraxGameRow* row = BraxGameTable(game);
  if (!isOwnGame(game) || row == nullptr || theGame == nullptr) return;
  CMOSDataSize = row->CMOSSize;
  CMOS = CMOSData;
  cmosAccessDelay = row->CMOSFrameDelay;
  gBraxFrameCounter = 0;
  cmosPendingOperation = kCmosNone;
  if (bin_init(row->resourceFile) < 0) {
    // The archive layer's line has said what is wrong with the archive; the
    // screen says it too, and the members it holds go unmentioned.
    char line[96];
    std::snprintf(line, sizeof line, "archive %s %s; the board does not run", row->resourceFile,
                  ArchiveProblem());
    markBoardMissing(line, false);
  }
  ResetDS();
  if (braxInitFlag) {
    theGame->ResetBoard();
    return;
  }
  EmulatorVolume = 9;
  EmulatorStereo = 1;
  int shifts[3] = {0, 5, 10};
  int widths[3] = {5, 5, 5};
  theGame->ColorInit(shifts, widths);
  HookDS(0);
  theGame->InitInstance();
  braxInitFlag = 1;
}

void DoCPU(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis) {
  if (game == kMenuGame) {
    MainMenuCPU(controls[0] | controls[1] | controls[2] | controls[3]);
    return;
  }
  if (!isOwnGame(game) || theGame == nullptr) return;
  if (boardRuns()) {
    CGame::m_LogicActive = 1;
    for (int32_t frame = 0; frame < gFrameSkip; ++frame) {
      theGame->RunFrame();
      ++gBraxFrameCounter;
    }
    CGame::m_LogicActive = 0;
  }
  gFrameSkip = 1;
  UpdateControls(game, controls, xaxis, yaxis);
  CmosUpdate(game);
}

void UpdateFrame(int game, uint8_t* surface, int width, int height) {
  if (game == kMenuGame) {
    UpdateMenuFrame(surface, width, height);
    return;
  }
  if (!isOwnGame(game) || theGame == nullptr) return;
  gVideo = reinterpret_cast<uint16_t*>(surface);
  gWidth = width;
  gHeight = height;
  gPixSize = EmulatorVideoModes[game] / 8;
  if (!boardRuns()) {
    DrawPlaceholderScreen(theGame->MissingBoard());
    return;
  }
  // 8-bit games draw one surface a call, each with its own palette.
  if (gPixSize == 1) {
    BraxUpdateFrame8(*theGame);
    return;
  }
  theGame->UpdateDibs(-1);
}

void EmulatorSound(int game, int16_t* left, int16_t* right, int count, int stride) {
  if (left == nullptr || !isOwnGame(game)) return;
  BraxEmulatorSound(left, right, count, stride);
}

void EmulatorDifficulty(int game, uint8_t lives, uint32_t bonus, uint32_t vivud2, uint8_t* settings,
                        uint8_t letters) {
  if (!isOwnGame(game) || theSettings == nullptr || settings == nullptr) return;
  theSettings->SetDifficulty(lives, bonus, vivud2, settings, letters);
  // The games whose pads are mapped through option-driven maps set them up here.
  switch (game) {
    case 19: case 21: case 23: SetDrivingMap(settings); break;
    case 24: SetTankMap(settings, 0); break;  // no turret
    case 25: SetTankMap(settings, 1); break;
    default: break;
  }
}

void ClearScores(int game) {
  if (!isOwnGame(game) || !boardRuns() || deferred(kCmosReset)) return;
  theSettings->ResetHighScores();
  cmosPendingOperation = kCmosNone;
}

void EmulatorReadCMOS(int game) {
  if (!isOwnGame(game) || !boardRuns() || deferred(kCmosRead)) return;
  theSettings->ReadHighScores(CMOS, CMOSDataSize);
  cmosPendingOperation = kCmosNone;
}

void EmulatorWriteCMOS(int game) {
  if (!isOwnGame(game) || !boardRuns()) return;
  bool blank = true;
  for (int32_t i = 0; i < CMOSDataSize && blank; ++i) blank = CMOS[i] == 0;
  if (blank) {
    // A slot that was never saved gives the game its default table.
    ClearScores(game);
    return;
  }
  if (deferred(kCmosWrite)) return;
  theSettings->LoadHighScores(CMOS, CMOSDataSize);
  cmosPendingOperation = kCmosNone;
}

void CmosUpdate(int game) {
  switch (cmosPendingOperation) {
    case kCmosRead: EmulatorReadCMOS(game); break;
    case kCmosWrite: EmulatorWriteCMOS(game); break;
    case kCmosReset: ClearScores(game); break;
    default: break;
  }
}

int GetGamePlayers(int) { return kMenuPlayers; }

int BraxGetGamePlayers(GameProps* settings) {
  const int players = settings->GetPlayState();
  return players < 0 ? kMenuPlayers : players;
}

bool BraxControlPause(int game, const uint32_t* controls, int32_t& players, uint32_t& combined) {
  players = BraxGetGamePlayers(theSettings);
  const uint32_t plugged = ControllersPluggedIn();
  const uint32_t lost = lastPlugged & uint32_t(players) & ~plugged & 15;
  if (lost) EmulationPaused = 6 + highestPad(lost);
  lastPlugged = ~uint32_t(players) | plugged;

  combined = 0;
  if (players != 0) {
    for (int pad = 0; pad < 4; ++pad)
      if (players & (1 << pad)) combined |= controls[pad];
    const bool startIsButton = (players & 0x20) != 0;
    for (int pad = 0; pad < 4; ++pad) {
      const uint32_t pressed = controls[pad] & ~lastStart[pad];
      const bool inPlay = (players & (1 << pad)) != 0;
      if (inPlay && (pressed & (kStart | kSelect)) && (!startIsButton || (pressed & kSelect))) {
        EmulationPaused = 2 + pad;
        lastStart[pad] = controls[pad];
        return false;
      }
      lastStart[pad] = controls[pad];
    }
    if (!startIsButton) combined &= ~kStart;
    return true;
  }

  int pads = MaxPlayers[game] & 7;
  if (!(MaxPlayers[game] & 0x40) && EmulatorPlayers < pads) pads = EmulatorPlayers;
  for (int pad = 0; pad < pads && pad < 4; ++pad) {
    combined |= controls[pad];
    const uint32_t pressed = controls[pad] & ~lastStart[pad];
    lastStart[pad] = controls[pad];
    if (pressed & kSelect) {
      EmulationPaused = 1;
      return false;
    }
  }
  if (EmulatorPlayers == 2 && (MaxPlayers[game] & 0x7F) == 2 && (combined & kStart))
    combined = (combined & ~kStart) | kTwoPlayerStart;
  return true;
}

uint32_t MapControls(int game, uint32_t word) {
  constexpr uint32_t kLeftStick = 0x3C00, kRightStick = 0x3C000, kDpad = 0x3C0;
  switch (EmulatorStickMode[game]) {
    case 1: word = (word & ~(kLeftStick | kRightStick)) | ((word & kLeftStick) << 4) | ((word & kRightStick) >> 4); break;
    case 2: word |= (word & kRightStick) >> 4; break;
    default: break;
  }
  switch (EmulatorDPadMode[game]) {
    case 0: word |= (word & kDpad) << 4; break;   // d-pad bits stay set as well
    case 2: word |= (word & kDpad) << 8; break;
    default: break;
  }
  const uint8_t* map = ControlMap[game];
  if (map[0] == 0) return word;
  uint32_t mapped = word & ~0x3FFC0000u;
  for (int k = 0; k < 12; ++k)
    if (word & (0x20000u << (map[k] & 31))) mapped |= 0x40000u << k;
  return mapped;
}

uint32_t MapFirePad(int game, uint32_t word) {
  constexpr uint32_t kFaceButtons = 0x3C0000;
  switch (EmulatorDPadMode[game]) {
    case 0: return word | ((word & kFaceButtons) >> 4);
    case 2: return word | ((word & kFaceButtons) >> 8);
    default: return word;
  }
}
