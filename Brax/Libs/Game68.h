// CGame68: the game class of the 68000 board programs. It binds the game
// operations to the board (`machine`, machine68.h) and to the program's
// sample player (`theSound`), and runs the 68000 one frame at a time.
#pragma once
#include "Game.h"

class CGame68 : public CGame {
public:
  void SoundResume() override;
  void SoundPause() override;
  void Reset() override;
  int GameSurfInit() override {
    initialised = 1;
    return 1;
  }
  void GameInit() override {}
  // Image allocated once (and the opcode table built), then the cart's
  // GameInit, the board's set-up and its EEPROM image.
  void InitInstance() override;
  void ExitInstance() override;
  int SelfTest() override;
  void SelfTest(int on) override;
  int GameSurfDeInit() override {
    initialised = 0;
    return 1;
  }
  virtual void GameDeInit() {}

  void RunFrame() override;
  void ResetBoard() override;
  void SaveProcessorClock() override;
  void RestoreProcessorClock() override;

private:
  // An opcode without a handler paused the game and its sound: a board reset
  // starts the program afresh, so the reason goes and the sound may start again.
  void liftFaultPause();
  int32_t savedClocks = 0;
};

// Loads a 4 KB EEPROM image into the board (no caller in the front end).
void Brax_LoadEE(const uint8_t* image);
