// CRUNDEL's game objects on the framework: CGameTMS (the CGame of the
// TMS34010 board), the program's CGameCart with its play-field plane
// CrundPlane, the settings bridge InputSettings and the sample player
// SoundCrund. One static object each: theGameCart, Settings, Soundit.
#pragma once

#include "BraxSettings.h"
#include "Game.h"
#include "Planes.h"
#include "Sound65.h"

class CGameTMS : public CGame {
public:
  ~CGameTMS() override;
  void DrawPause() override {}
  void SoundResume() override;
  void SoundPause() override;
  void Reset() override;
  int GameSurfInit() override;
  void GameInit() override {}
  void InitInstance() override;
  void ExitInstance() override;
  int fps_thinking() override;
  int SelfTest() override;
  void SelfTest(int) override;
  int GameSurfDeInit() override;
  virtual void GameDeInit() {}

  // Glue hooks: one emulated frame; a later switch to the game.
  void RunFrame() override;
  void ResetBoard() override { Reset(); }

private:
  int32_t lastMark = 0;
};

class CGameCart : public CGameTMS {
public:
  ~CGameCart() override;
  void ForgetCheck() override {}
  void GameInit() override;
  void GameDeInit() override {}
};

// The play field: the board's frame of 400 x 256 16-bit pixels, which the band
// renderer fills as the beam passes, copied into the frame surface.
class CrundPlane : public metaPlane {
public:
  CrundPlane() { bytesPerPixel = 2; }
  int Render() override;
};

class InputSettings : public GameProps {
public:
  InputSettings();
  void UpdateHW() override;
  void ClearAction() override;
  void AssignHW() override;
  void PlayerBits(int p, unsigned bits, unsigned short*, unsigned short*) override;
  void SetDifficulty(unsigned char lives, unsigned bonus, unsigned vivud2, unsigned char* settings,
                     unsigned char letters) override;
  int GetPlayState() override;
  int ResetHighScores() override;
  void LoadHighScores(unsigned char* block, int len) override;
  void ReadHighScores(unsigned char* block, int len) override;
  void Init() override;
};

class SoundCrund : public Sound65 {
public:
  static const s_data DATA[];
  void Init() override { Sound65::Init(DATA); }
  void Action(int id, const s_data* d, int action) override { Sound65::Action(id, d, action); }
  const char* PathName() override { return "..\\..\\..\\..\\Sound\\Crundel\\"; }
};

extern SoundCrund Soundit;
extern InputSettings Settings;
extern CGameCart theGameCart;
CGame* NewGameCart();
