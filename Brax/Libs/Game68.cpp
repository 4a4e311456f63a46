#include "Game68.h"

#include "Sound65.h"
#include "glue.h"
#include "machine68.h"

namespace {
// The core's links back to the game object.
int pauseReasons() { return CGame::m_Paused; }
void pauseGame(int reasons) {
  if (theGame) theGame->Pause(reasons);
}
void logicFault() { CGame::m_LogicActive = 0; }
}  // namespace

void CGame68::SoundResume() {
  if (theSound) theSound->Unpause();
}

void CGame68::SoundPause() {
  if (theSound) theSound->Pause();
}

void CGame68::Reset() {
  machine::Reset();
  if (theSound) theSound->Reset();
  liftFaultPause();
  CGame::Reset();
}

void CGame68::InitInstance() {
  if (generic68::prog_space == nullptr || generic68::variant == nullptr ||
      generic68::variant->program != machine::program)
    generic68::powerOn(machine::program);
  generic68::game.pauseReasons = pauseReasons;
  generic68::game.pause = pauseGame;
  generic68::game.logicFault = logicFault;
  GameInit();
  // A board whose archive or ROM images are missing is not set up: it does not run.
  if (MissingBoard() == nullptr) machine::Init();
  machine::LoadEE();
}

void CGame68::ExitInstance() {
  machine::DeInit();
  GameDeInit();
  machine::SaveEE();
  CGame::ExitInstance();
}

int CGame68::SelfTest() { return machine::selftest(); }
void CGame68::SelfTest(int on) { machine::selftest(on > 0); }

void CGame68::RunFrame() { generic68::ongo(); }

void CGame68::ResetBoard() {
  machine::Reset();
  liftFaultPause();
}

void CGame68::SaveProcessorClock() { savedClocks = generic68::clocks; }
void CGame68::RestoreProcessorClock() { generic68::clocks = savedClocks; }

void CGame68::liftFaultPause() {
  if (!(m_Paused & kFaultPause)) return;
  m_Paused &= ~kFaultPause;
  if (m_Paused != 0 || theSound == nullptr) return;
  // The sounds of the program that went astray end; the player may start new ones.
  theSound->Stop();
  theSound->Unpause();
}

void Brax_LoadEE(const uint8_t* image) { machine::LoadEE(image); }
