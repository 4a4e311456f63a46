#include "Game.h"

#include <initializer_list>

#include "Planes.h"
#include "debug.h"

CGame* theGame = nullptr;

int32_t CGame::m_Paused;
int32_t CGame::m_PauseRender;
int32_t CGame::m_LogicActive;
int32_t CGame::m_Running;
int32_t CGame::m_Started;
int32_t CGame::m_Abort;
int32_t CGame::hidden;
int32_t CGame::secondMark;

void CGame::ResetToPowerOn() {
  m_Paused = m_PauseRender = m_LogicActive = m_Running = m_Started = m_Abort = hidden = 0;
  secondMark = 0;
}

CGame::CGame() {
  m_LogicActive = m_Started = m_Running = m_Paused = m_Abort = 0;
  if (theGame != nullptr) dfAssertFailed("theGame == __null", "Brax/Libs/Game", 73);
  theGame = this;
}

CGame::~CGame() {
  ReleasePlanes();
  if (theGame == this) theGame = nullptr;
}

void CGame::ReleasePlanes() {
  // Play field, alpha, extra, sprites.
  for (int index : {PlayField, Alpha, Extra, Sprites}) {
    delete planes[index];
    planes[index] = nullptr;
  }
}

void CGame::Reset() {
  counter = 0;
  initialDelay = InitialDelay();
}

int CGame::fps_thinking() {
  if (timeMark - secondMark < 1001) return 1;
  secondMark = timeMark;
  return 0;
}

void CGame::Pause(int reasons) {
  const int32_t before = m_Paused;
  m_Paused |= reasons;
  if (before != 0) return;
  m_PauseRender = 1;
  // The logic runs on the same thread as this call, so there is no running
  // frame to wait for.
  SoundPause();
}

void CGame::UnPause(int reasons) {
  const int32_t remaining = m_Paused & ~reasons;
  if (remaining == 0) {
    SoundResume();
  } else if (!hidden) {
    m_PauseRender = 1;
  }
  m_Paused = remaining;
}

int CGame::UpdateDibs(int mask) {
  SaveProcessorClock();
  ForgetCheck();
  struct Step {
    int plane;
    int maskBit;
    int enable;  // index into enables, -1 for the extra plane, which has none
  };
  // Play field, extra, sprites, alpha: each drawn over the one before.
  constexpr Step kOrder[] = {{PlayField, 1, 0}, {Extra, 2, -1}, {Sprites, 2, 2}, {Alpha, 4, 1}};
  for (const Step& step : kOrder) {
    metaPlane* plane = planes[step.plane];
    if (!plane || !(mask & step.maskBit)) continue;
    if (step.enable >= 0) {
      if (enables[step.enable] != 1) continue;
      plane->SetOrigin(0, 0);
    }
    if (plane->Render() == 0) {
      RestoreProcessorClock();
      return 0;
    }
  }
  RestoreProcessorClock();
  return 1;
}
