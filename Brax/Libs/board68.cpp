// Members of the 68000 board contract that are the same on every board.
#include "machine68.h"

#include <cstring>

#include "BraxSettings.h"
#include "Game.h"
#include "Sound65.h"

// Bits set in mask come from value and the rest are kept; for example, cell 0xF0, value 0x0F and
// mask 0x03 give 0xF3.
void machine::setbswitch(unsigned value, unsigned mask, uint32_t address) {
  uint8_t& cell = prog_space[translate(address)];
  cell = uint8_t((cell & ~mask) | (value & mask));
}

void machine::setwswitch(unsigned value, unsigned mask, uint32_t address) {
  const uint32_t at = translate(address);
  // The word is big-endian, so the high byte sits at the lower address.
  const unsigned old = (unsigned(prog_space[at]) << 8) | prog_space[at + 1];
  const unsigned word = (old & ~mask) | (value & mask);
  prog_space[at] = uint8_t(word >> 8);
  prog_space[at + 1] = uint8_t(word);
}

void StartBankChip(Trunvel& chip, int chipType, uint32_t bankImages, uint32_t window) {
  uint8_t* image = generic68::prog_space;
  // Both addresses are translated to offsets in the memory image before the chip gets its
  // pointers.
  chip.AssignHW(chipType, image + generic68::translate(bankImages), image + generic68::translate(window));
  chip.AttachClock(&generic68::clocks);
  // Through bank 3, so that bank 0 is copied whatever bank the chip held.
  chip.SetBank(3);
  chip.SetBank(0);
}

// The frame alternates between the two phases, and the call that leaves the blank returns 1. A
// pending delayed interrupt is serviced first and returns 0 without changing phase.
int BlankEndFrame(bool tickSound) {
  if (tickSound && theSound) theSound->Update();
  if (generic68::serviceDelayedInt()) return 0;
  if (machine::in_vbl) {
    machine::vblank(false);
    generic68::clocks = kDisplayCycles;
    return 1;
  }
  machine::vblank(true);
  generic68::clocks = kBlankCycles;
  machine::op_vinterrupt();
  return 0;
}

void PostReplyLater(uint32_t replyAddress, int reply) {
  generic68::prog_space[generic68::translate(replyAddress)] = uint8_t(reply);
  // The reply byte is written at once, and the level-6 interrupt follows after the delay;
  // PostReplyNow raises it immediately.
  generic68::DelayedInt(1000, 6);
}

void PostReplyNow(uint32_t replyAddress, unsigned value) {
  generic68::prog_space[generic68::translate(replyAddress)] = uint8_t(value);
  generic68::raise_int(6);
}

void PowerOnBoardProgram(CGame& game, uint8_t* tiles, size_t tileBytes, GameProps& settings, Sound65& sound,
                         uint32_t keptFrom, uint32_t keptBytes) {
  game.ReleasePlanes();
  game.SetMissingBoard(nullptr);
  if (tiles) std::memset(tiles, 0, tileBytes);
  CGame::ResetToPowerOn();
  theGame = &game;
  theSettings = &settings;
  theSound = &sound;
  settings.PowerOnRecords();
  generic68::powerOn(machine::program, keptFrom, keptBytes);
  machine::scanline = 0;
  // The shared bank counter goes back to 0, so a new board does not start from the previous
  // board's count.
  Trunvel::PowerOn();
}
