/*
 * Routes the 68000's sound-latch commands to the sample player and answers queries 3 and 7 itself;
 * each reply is read back through read() after machine::op_cominterrupt.
 */
#include "machine6502.h"

#include "Sound65.h"
#include "machine68.h"

// Each read clears the write-buffer-full flag that forcereset sets.
int machine6502::read() {
  machine::writebufferfull(false);
  switch (lastCommand) {
    case 7: return 0;
    case 3: {
      const int counters = coins;
      coins = 0;
      return counters;
    }
    case kNoCommand: return 0xFF;
    default: return 0xAA;
  }
}

void machine6502::reset(int line) {
  // Only a change in the low byte acts, so a line held high resets once.
  if ((line & 0xFF) == (resetLine & 0xFF)) return;
  resetLine = line & 0xFF;
  if (resetLine) forcereset();
}

void machine6502::forcereset() {
  lastCommand = kNoCommand;
  machine::writebufferfull(true);
  machine::op_cominterrupt();
}

void machine6502::write(int command) {
  lastCommand = command;
  scratch = 0;
  if (command == 3 || command == 7) {
    machine::op_cominterrupt();
    return;
  }
  Sound(command);
}

void machine6502::cn_addcoin(int count, int counter) {
  if (counter < 0 || counter > 3 || count <= 0) return;
  // Counter 1 holding 1, plus count 5: bits 2–3 become 3, not 6.
  const int shift = 2 * counter;
  int value = ((coins >> shift) & 3) + count;
  if (value > 3) value = 3;
  coins = uint8_t((coins & ~(3 << shift)) | (value << shift));
}

void machine6502::Sound(int command) {
  if (theSound) theSound->BaseAction(command);
}

void machine6502::Update() {
  if (theSound) theSound->Update();
}

void machine6502::Init() {
  if (theSound) theSound->Init();
}

void machine6502::DeInit() {
  if (theSound) theSound->DeInit();
}
