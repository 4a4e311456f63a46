// machine6502: the sound latch of the 68000 boards whose sound board takes one
// command byte and answers a few queries. The sound board's processor is not
// run: commands go to the program's sample player (`theSound`), and the two
// queries are answered by this model through the board's reply path
// (machine::op_cominterrupt, which reads the reply back through read()).
#pragma once
#include <cstdint>

class machine6502 {
public:
  static constexpr int32_t kNoCommand = 0xFFFF;

  machine6502() = default;
  virtual ~machine6502() = default;

  // The reply the 68000 reads: 0 after query 7, the coin counters after
  // query 3 (which clears them), 0xFF after a reset, else 0xAA.
  virtual int read();

  // A change of the reset line; a non-zero line resets the sound board.
  void reset(int line);
  void forcereset();
  // Commands 3 and 7 are queries; every other command is a sound.
  void write(int command);
  // Adds to coin counter `counter` (0 to 3), saturating at 3.
  void cn_addcoin(int count, int counter);
  void Sound(int command);
  void Update();
  void Init();
  void DeInit();

  int32_t resetLine = 0;
  uint8_t coins = 0;            // four 2-bit counters, counter c in bits 2c and 2c + 1
  int32_t lastCommand = kNoCommand;
  int32_t scratch = 0;          // cleared by each write
};
