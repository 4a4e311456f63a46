// HEXW's settings bridge and sample player.
//
// InputSettings: one player with a wheel, a pedal, two buttons and a coin.
// The wheel becomes a steering value (-120 to 120) that the board reads as
// trackball 0's x byte (50 to 211, 130 at the centre); the pedal (0 to 240)
// is analog input 2; the buttons are the switch nibble, active low. The high-
// score block is 50 bytes of work RAM: 10 entries of a 3-byte BCD score and
// two bytes of packed initials.
//
// SoundHX: the sample table of the program, its own actions 35 to 40 (music
// with an intro, looping effects, two effect groups) and the engine: looped
// samples 230 to 237 whose pitch follows a revolution count.
#pragma once
#include <array>
#include <cstdint>

#include "BraxSettings.h"
#include "Sound65.h"

class InputSettings : public GameProps {
public:
  static constexpr int kHighScoreBytes = 50;
  static const std::array<uint8_t, kHighScoreBytes> defaultHS;

  InputSettings();
  void ZeroInputs() override;
  void UpdateHW() override;
  void ClearAction() override;
  void AssignHW() override;
  void SetDifficulty(unsigned char lives, unsigned bonus, unsigned vivud2, unsigned char* settings,
                     unsigned char letters) override;
  int GetPlayState() override;
  int ResetHighScores() override;
  void LoadHighScores(unsigned char* block, int len) override;
  void ReadHighScores(unsigned char* block, int len) override;
  int GetDefaultOptions() override;

  // One frame of the pad: the mapped control word, the wheel (0-255, centre
  // 128) and the pedal (0-255); `inPlay` is the play-state mask.
  void PadInputs(uint32_t word, int wheel, int pedalIn, int inPlay);
  // The trackball byte of a steering value.
  static int WheelByte(int steer);
  // The option word from the front end's option bytes over `word`.
  static uint16_t OptionWord(uint16_t word, const unsigned char* settings);
  // Power-on (tests).
  void PowerOn();

  int32_t steer = 0;    // left negative
  uint8_t pedal = 0;    // 0..240
  uint8_t buttons = 0;  // bit 0 second button, bit 1 first button
  uint8_t prevcoin = 0, coin = 0;
  int32_t GMOPT = 0;
};

class SoundHX : public Sound65 {
public:
  static constexpr int kEngineSample = 230;  // + engine sound 0 to 7
  static constexpr int kNone = 255;

  void Init() override;
  const char* PathName() override;
  void Action(int id, const s_data* d, int action) override;

  // Engine commands 23 and 25 to 30.
  void DoEngine(int id);
  int GetEnginePitch() const;
  void SetEnginePitch(int p);
  void SetEngineSound(int n);
  // Power-on of the engine and the remembered ids (tests).
  void PowerOn();

  int32_t rpm = 0;
  int32_t engineSound = kNone;
  int32_t engineOff = 1;
  int32_t pitch = 1024;  // 1024: the sample's own rate
  int32_t boost = 0;
  int32_t intro = kNone, followUp = kNone;
  int32_t loopingEffect = kNone;
};

extern InputSettings Settings;
extern SoundHX Soundit;
