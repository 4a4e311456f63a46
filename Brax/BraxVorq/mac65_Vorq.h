// The sound board at the level of its protocol: the game's command and
// argument bytes (stored at 0x1680) and the reply bytes (read at 0x1C00).
// The sound board keeps the credits, the options, the statistics and the
// high-score tables for the game; every command byte is also a sound request
// for the sample player. No sound processor is run.
#pragma once

#include <cstdint>

#include "HS_Tables.h"

namespace vorq {

class mac65_Vorq {
public:
  static constexpr int32_t kNoCommand = 0xFFFF;
  static constexpr uint8_t kAck = 0xAA;
  static constexpr uint8_t kDone = 0x55;
  static constexpr uint8_t kAfterReset = 0xFF;
  static constexpr uint8_t kStart = 0xC0;
  static constexpr int32_t kMaxCredits = 25;
  static constexpr int kDumpBytes = 220;

  // What the model needs of the sample player.
  struct Links {
    void (*action)(int id) = nullptr;  // the sample player's action for a command byte
    bool (*tuneStreaming)() = nullptr;  // a tune (sound objects 58-65) is still streaming
  };

  void write(uint8_t byte);
  uint8_t read();
  // A store to the sound board's reset register (the board sets the reply
  // byte and the switch word itself).
  void reset(uint8_t);
  void powerOn();
  void addCredit();

  Links links;
  int32_t command = kNoCommand;
  int32_t count = 0;
  int32_t sub = 0;
  hst_ent entry{};
  uint8_t creditsPerGame = 0;
  int32_t credits = 0;
  uint8_t options[2] = {};
  uint8_t arg12 = 0, arg26 = 0;
  uint16_t spin = 0;
  uint8_t zeroCrossing = 0;
  uint8_t angle = 0;
  int32_t dumpTable = 0, dumpEntry = 0, dumpDone = 0, dumpByte = 0;

private:
  uint8_t startCheck();
  uint8_t dumpNext();
  uint16_t latchedSpin = 0;
  uint8_t latchedCrossing = 0, latchedAngle = 0;
};

extern mac65_Vorq m65;

}  // namespace vorq
