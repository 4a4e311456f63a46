// GameProps: the settings bridge between the front end and the emulated board.
// Each board program builds one static settings object of its own class
// InputSettings (derived from GameProps); constructing it makes it
// `theSettings`. Through it the glue maps pads into the board's inputs, writes
// option choices into the game's storage, asks which players are in play and
// moves the high-score block between the game and the front end's window.
//
// The operations keep one order in every program; each program overrides the
// ones its board needs (empty bodies and 0 results otherwise).
#pragma once
#include <cstdint>

class KeySelection;
class JoySelection;
class CKeyboardPage;

class GameProps {
public:
  // One player's inputs for one frame; the position counters carry over.
  struct control {
    uint8_t buttons = 0;  // bit 0 Cross, bit 1 Circle
    uint8_t x = 0;        // position counters, 8 bits, wrapping
    uint8_t y = 0;
    int8_t dx = 0;        // steps of this frame
    int8_t dy = 0;
    void FinalEval() {
      x = uint8_t(x + dx);
      y = uint8_t(y + dy);
    }
    // Button 0 and 1 set record bits 0 and 1; button 2 is Start, shared by all.
    void MouseAction(int button);
    void ClearAction() {
      buttons = 0;
      dx = 0;
      dy = 0;
    }
    static uint8_t common;  // bit 0: a player pressed Start this frame
  };
  static constexpr int kMaxPlayers = 4;

  GameProps(int players, const char* const* axes, const char* const* buttons,
            const char* const* hats);
  GameProps(const GameProps&) = delete;
  GameProps& operator=(const GameProps&) = delete;
  virtual ~GameProps();

  virtual void ZeroInputs() {}
  virtual void UpdateHW() {}
  virtual void ClearAction() {}
  virtual void AssignHW() {}
  virtual void Load() {}
  virtual void PlayerOneBits(unsigned) {}
  virtual void PlayerTwoBits(unsigned) {}
  virtual void PlayerBits(int, unsigned, unsigned short*, unsigned short*) {}
  virtual void SetDifficulty(unsigned char, unsigned, unsigned, unsigned char*, unsigned char) {}
  virtual int GetPlayState() { return 0; }
  virtual void DumpRam() {}
  virtual int ResetHighScores() { return 0; }
  virtual void LoadHighScores(unsigned char*, int) {}
  virtual void ReadHighScores(unsigned char*, int) {}
  virtual void Init();
  virtual void InitDialog(KeySelection*, int) {}
  virtual void OnSetActive(CKeyboardPage*, int) {}
  virtual void OnKillActive(CKeyboardPage*, int) {}
  virtual void InitDialog(JoySelection*, int) {}
  virtual void OnDefault(JoySelection*, int) {}
  virtual void OnDefault(KeySelection*, int) {}
  virtual void DefaultHighScores(int) {}
  virtual int GetDefaultOptions() { return 0; }

  // Adds each record's steps to its position counters.
  void FinalEval();
  // Clears buttons and steps of the first `players` records (not `common`).
  void ClearRecords();
  // Power-on of the records and of `common` (tests).
  void PowerOnRecords();

  // Index of `value` among the first `count` entries of `table`; 0 when absent.
  static int MapValue(int value, const int* table, int count);
  // Stick value minus 128 with a dead zone of 48 either side, scaled so that
  // the remaining 79 steps reach 127 (toward zero).
  static int DeadZone(int v);

  int playerCount() const { return players; }
  control& record(int player) { return records[player]; }

protected:
  int32_t players;
  const char* const* axisNames;
  const char* const* buttonNames;
  const char* const* hatNames;
  uint8_t spare[8] = {};  // cleared by Init
  control records[kMaxPlayers];
};

// The settings object; set when it is constructed.
extern GameProps* theSettings;
