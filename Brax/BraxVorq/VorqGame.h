// VORQS's game objects on the framework: CGameT11 (the CGame of the T-11
// board), the program's CGameCart with its graphics stores and four planes,
// and the settings bridge InputSettings. One static object each:
// theGameCart, Settings (and the sample player Soundit, SoundVorq.h).
#pragma once

#include <memory>

#include "BraxSettings.h"
#include "DecodedGraphics.h"
#include "Game.h"
#include "KeptStore.h"
#include "VorqPlanes.h"

namespace vorq {

class CGameT11 : public CGame {
public:
  ~CGameT11() override;
  // The pause text would go through the alphanumeric plane's letters, which
  // this program does not draw: the front end draws its own pause screen.
  void DrawPause() override {}
  void SoundResume() override;
  void SoundPause() override;
  void Reset() override;
  int GameSurfInit() override;
  void GameInit() override {}
  void InitInstance() override;
  void ExitInstance() override;
  int SelfTest() override;
  void SelfTest(int on) override;
  int GameSurfDeInit() override;
  virtual void GameDeInit() {}
  void RunFrame() override;
  void ResetBoard() override { Reset(); }
};

class CGameCart : public CGameT11 {
public:
  ~CGameCart() override;
  void Cheat(int n) override;
  void ResetCheats() override;
  void ForgetCheck() override;
  // Makes the three graphics stores, decodes the graphics members into them
  // and builds the planes.
  void GameInit() override;
  // Releases the planes and the three graphics stores.
  void GameDeInit() override;

  // Reads a graphics ROM member (the framework's fload; a bench may read
  // from memory instead).
  int (*loadMember)(const char* name, void* buffer, int size, int musthave) = nullptr;
  // The decoded graphics: made by GameInit, given back to the shared store
  // pool by GameDeInit (null between the two).
  KeptStore<wintile8> alphaTiles, playfieldTiles;
  KeptStore<uint8_t> motionStore;
  VorqPriorityPlane* priority = nullptr;  // plane 3, kept for ForgetCheck
  int32_t cheat_9 = 0, cheat_10 = 0, cheat_11 = 0;
  uint16_t seenPage0 = 0, seenPage1 = 0;

private:
  DecodedGraphics alphaGraphics, playfieldGraphics, motionGraphics;
};

class InputSettings : public GameProps {
public:
  InputSettings();
  void UpdateHW() override;
  void ClearAction() override;
  void AssignHW() override;
  void Load() override;
  void PlayerBits(int p, unsigned bits, unsigned short* x, unsigned short* y) override;
  void SetDifficulty(unsigned char lives, unsigned bonus, unsigned vivud2, unsigned char* settings,
                     unsigned char letters) override;
  int GetPlayState() override;
  int ResetHighScores() override;
  void LoadHighScores(unsigned char* block, int len) override;
  void ReadHighScores(unsigned char* block, int len) override;
  void DefaultHighScores(int table) override;
  int GetDefaultOptions() override;
};

extern InputSettings Settings;
extern CGameCart theGameCart;

// Power-on of the whole program's state for tests: board, sound model,
// controls, tables, game object.
void VorqPowerOn();
// Connects the board to the framework's loader, the sound model and the
// sample player.
void LinkBoard();

}  // namespace vorq
