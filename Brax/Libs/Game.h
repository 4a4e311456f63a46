// CGame: the base of the one game object of each board program. It owns the
// game's display planes and draws them in a fixed order, keeps the process-wide
// pause-reason mask, and declares the operations through which the glue starts,
// runs and draws the game. Each program derives its one concrete class
// CGameCart (through CGame68, CGameTMS or CGameT11) and builds one static
// object of it; constructing it makes it `theGame`.
//
// Besides the operations of the classic game object, CGame has per-processor
// hooks the glue calls (RunFrame, ResetBoard) and the pair that UpdateDibs
// runs around the planes (SaveProcessorClock, RestoreProcessorClock), so that
// nothing processor-specific lives in the shared class.
#pragma once
#include <cstdint>

class metaPlane;

class CGame {
public:
  enum PlaneIndex { PlayField = 0, Alpha = 1, Sprites = 2, Extra = 3 };

  CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;
  virtual ~CGame();

  virtual void Cheat(int) {}
  virtual void ResetCheats() {}
  virtual void PickLevel(int) {}
  virtual void DrawPause() {}
  virtual void SoundResume() {}
  virtual void SoundPause() {}
  virtual int InitialDelay() { return 0; }
  virtual void Reset();
  virtual void ForgetCheck() {}
  virtual int GameSurfInit() = 0;
  virtual void GameInit() = 0;
  virtual void InitInstance() { GameInit(); }
  virtual void ExitInstance() { m_Abort = 1; }
  virtual int fps_thinking();
  virtual int SelfTest() { return 0; }
  virtual void SelfTest(int) {}
  virtual void Pause(int reasons);
  virtual void UnPause(int reasons);
  virtual int GameSurfDeInit() { return 1; }
  virtual int UpdateDibs(int mask);
  virtual int SetRoms(unsigned) { return 0; }

  // Per-processor hooks. RunFrame runs one emulated frame of the board (the
  // processor until the board's timing reports the frame done); ResetBoard
  // restarts the board's processor and switches and lifts the pause that an
  // unregistered opcode raised. The clock pair keeps the processor's cycle
  // countdown across the planes' reads of emulated memory.
  virtual void RunFrame() {}
  virtual void ResetBoard() {}
  virtual void SaveProcessorClock() {}
  virtual void RestoreProcessorClock() {}

  // Defined by each program with its own colour type.
  void ColorInit(int* shifts, int* widths);

  void MarkWipe() { wipeCount = 3; }
  void ToggleStretch() { stretch ^= 1; }
  int Stretch() const { return stretch; }
  void TogglePlayField() { enables[0] ^= 1; }
  void ToggleAlpha() { enables[1] ^= 1; }
  void ToggleSprites() { enables[2] ^= 1; }
  int PlayFieldOn() const { return enables[0]; }
  int AlphaOn() const { return enables[1]; }
  int SpritesOn() const { return enables[2]; }
  int isInitialized() const { return initialised; }
  static bool IsPaused() { return m_Paused > 0; }
  bool IsRunning() const { return initialised && !IsPaused(); }
  void sPause(int reasons) {
    if (!(m_Paused & reasons)) Pause(reasons);
  }
  void sUnPause(int reasons) {
    if (m_Paused & reasons) UnPause(reasons);
  }
  void vsync() {}

  // A board whose archive or ROM images could not be read does not run; the
  // glue shows the placeholder screen with this line instead. Null while the
  // board runs.
  const char* MissingBoard() const { return missing; }
  void SetMissingBoard(const char* message) { missing = message; }

  metaPlane* planes[4] = {nullptr, nullptr, nullptr, nullptr};
  int32_t wipeCount = 10;
  int32_t stretch = 0;
  int32_t initialised = 0;
  int32_t timeMark = 0;
  int32_t counter = 0;
  int32_t initialDelay = 0;
  int32_t enables[3] = {1, 1, 1};
  uint8_t colours[256][4];  // output palette of the 8-bit programs

  // Process-wide pause and run state.
  static int32_t m_Paused;        // pause-reason bit mask
  static int32_t m_PauseRender;   // redraw request while paused
  static int32_t m_LogicActive;   // 1 while the game logic runs
  static int32_t m_Running;
  static int32_t m_Started;
  static int32_t m_Abort;
  static int32_t hidden;          // display hidden: no redraw requests
  static int32_t secondMark;      // last second mark of fps_thinking

  // The pause reason an opcode without a handler raises.
  static constexpr int32_t kFaultPause = 0x8000;

  // Power-on of the shared pause and run state (the game object stays).
  static void ResetToPowerOn();
  // Destroys the planes that exist: play field, alpha, extra, sprites.
  void ReleasePlanes();

protected:
  const char* missing = nullptr;
};

// The game object; set when it is constructed.
extern CGame* theGame;
