/*
 * Replaces the game interface with stubs that log each call, its game and its arguments in order.
 * It also provides the globals the front end reads: the program profile, the program table and the
 * CMOS window. InitEmulator points the CMOS window at one static buffer, sized from SaveScoreSize
 * or from a test's override. The actAs functions clear the log, observer, players, sound source,
 * CMOS window and overrides before they switch profile and table.
 */
#include "recording_game.h"

#include <cstring>

#include "game_interface.h"
#include "game_table.h"
#include "program.h"
#include "shell.h"

// These start equal to what actAsVeskal sets, so a test that calls no actAs function acts as
// VESKAL.
ProgramProfile thisProgram = {"VESKAL", kMenuGame, false, true, true, false};
ProgramTable elfNames = MakeProgramTable(kVeskalGames);
uint8_t* CMOS = nullptr;
int32_t CMOSDataSize = 0;

namespace {
std::vector<GameCall> calls;
GameCallObserver observer = nullptr;
int playersInGame = 0;
RecordingSoundSource soundSource = nullptr;
uint8_t cmosBuffer[4096];
int cmosSizes[kGameCount];
uint8_t cmosFill[kGameCount];
// Sizes and fills are read only where this flag is set, so resetRecording clears just the flags.
bool cmosOverride[kGameCount];

void record(const char* name, int game, std::vector<int64_t> arguments = {}) {
  calls.push_back(GameCall{name, game, std::move(arguments)});
  // The observer runs after the append, so a log it reads already ends with this call.
  if (observer != nullptr) observer(calls.back());
}
}  // namespace

const std::vector<GameCall>& recordedGameCalls() { return calls; }

std::vector<std::string> recordedGameCallNames() {
  std::vector<std::string> names;
  for (const GameCall& call : calls) names.push_back(call.name);
  return names;
}

void clearRecordedGameCalls() { calls.clear(); }

void setRecordingCmos(int game, int size, uint8_t fill) {
  cmosOverride[game] = true;
  cmosSizes[game] = size;
  cmosFill[game] = fill;
}

uint8_t* recordingCmosBuffer() { return cmosBuffer; }

void setGameCallObserver(GameCallObserver newObserver) { observer = newObserver; }

namespace {
void resetRecording() {
  calls.clear();
  observer = nullptr;
  playersInGame = 0;
  soundSource = nullptr;
  CMOS = nullptr;
  CMOSDataSize = 0;
  std::memset(cmosOverride, 0, sizeof cmosOverride);
}
}  // namespace

void actAsVeskal() {
  resetRecording();
  thisProgram = ProgramProfile{"VESKAL", kMenuGame, false, true, true, false};
  elfNames = MakeProgramTable(kVeskalGames);
}

void actAsVivud() {
  resetRecording();
  thisProgram = ProgramProfile{"VIVUD", kMenuGame, true, true, true, false};
  elfNames = MakeProgramTable(kVeskalGames);
}

void actAsBoardProgram(int ownGame) {
  resetRecording();
  // HOLMG, GLEDDO, ZOFF and VORQS keep only the selected game's preview open.
  const bool onePreview = ownGame == 15 || ownGame == 16 || ownGame == 17 || ownGame == 18;
  thisProgram = ProgramProfile{"BOARD", ownGame, false, false, false, onePreview};
  elfNames = MakeProgramTable(ownGame);
}

int LoadROMData(int game, uint8_t** mainROM, uint8_t** soundROM) {
  // Pointers are logged as 1 or 0 for non-null or null; the answer is always 1.
  record("LoadROMData", game, {mainROM != nullptr, soundROM != nullptr});
  return 1;
}

void InitEmulator(int game, uint8_t* mainROM, uint8_t* soundROM) {
  record("InitEmulator", game, {mainROM != nullptr, soundROM != nullptr});
  int size = (game >= 0 && game < kGameCount) ? SaveScoreSize[game] : 0;
  uint8_t fill = 0;
  if (game >= 0 && game < kGameCount && cmosOverride[game]) {
    size = cmosSizes[game];
    fill = cmosFill[game];
  }
  // A size above the 4096-byte buffer is clamped, e.g. 5000 becomes 4096. The whole buffer is
  // filled, not only the window, and size 0 leaves CMOS null. For example, setRecordingCmos(3, 64,
  // 0xAA) gives CMOS at the buffer, all 0xAA, with CMOSDataSize 64.
  if (size > static_cast<int>(sizeof cmosBuffer)) size = sizeof cmosBuffer;
  std::memset(cmosBuffer, fill, sizeof cmosBuffer);
  CMOS = size > 0 ? cmosBuffer : nullptr;
  CMOSDataSize = size;
}

void EmulatorDifficulty(int game, uint8_t lives, uint32_t bonus, uint32_t vivud2, uint8_t* settings,
                        uint8_t letters) {
  record("EmulatorDifficulty", game, {lives, bonus, vivud2, settings != nullptr, letters});
}

void EmulatorSound(int game, int16_t* left, int16_t* right, int count, int stride) {
  // Each sample goes to both channels at index i * stride, with one source call per sample.
  for (int i = 0; i < count; ++i) left[i * stride] = right[i * stride] = soundSource ? soundSource(game) : int16_t(0);
  record("EmulatorSound", game, {count, stride});
}

void DoCPU(int game, uint32_t* controls, uint16_t*, uint16_t*) {
  // The four players' controls are ORed into one logged value.
  record("DoCPU", game, {controls[0] | controls[1] | controls[2] | controls[3]});
}

void UpdateFrame(int game, uint8_t*, int pitch, int height) {
  record("UpdateFrame", game, {TargetSurface, pitch, height});
}

void ClearScores(int game) { record("ClearScores", game); }

int GetGamePlayers(int game) {
  record("GetGamePlayers", game);
  // Games from kMenuGame up answer 35, whatever setRecordingPlayers set.
  return game >= kMenuGame ? 35 : playersInGame;
}

void setRecordingPlayers(int mask) { playersInGame = mask; }

void setRecordingSound(RecordingSoundSource source) { soundSource = source; }

void EmulatorReadCMOS(int game) { record("EmulatorReadCMOS", game); }
void EmulatorWriteCMOS(int game) { record("EmulatorWriteCMOS", game); }

void LoadFrane2Sounds() { record("LoadFrane2Sounds", 8); }
void LoadSkelmorSounds() { record("LoadSkelmorSounds", 12); }
