// Board-contract members for what a 68000 board does not have: no extra
// switches, trackballs or analog inputs, a play field that neither banks nor
// scrolls, no linked sprite lists, the level-4 interrupt at the blank, nothing
// to do once a frame, a reply that needs no acknowledging beyond the buffer
// bit, and a factory EEPROM that is the erased chip with the program's option
// words. Each is a weak definition: a board that has the hardware defines the
// member in its own unit, and the linker takes that one.
#include "EepromWindow.h"
#include "machine68.h"

[[gnu::weak]] void machine::switches(int) {}
[[gnu::weak]] void machine::trakball(int, int, int) {}
[[gnu::weak]] void machine::analog(int, int) {}

[[gnu::weak]] int machine::PlfBank() { return 0; }
[[gnu::weak]] int machine::Hscroll() { return 0; }
[[gnu::weak]] int machine::Vscroll() { return 0; }
[[gnu::weak]] void machine::PlfBank(int) {}
[[gnu::weak]] void machine::Hscroll(int) {}
[[gnu::weak]] void machine::Vscroll(int) {}
[[gnu::weak]] int machine::Slip(int) { return 0; }
[[gnu::weak]] int machine::ScanLine() { return scanline; }

[[gnu::weak]] void machine::op_vinterrupt() { raise_int(4); }
[[gnu::weak]] void BGMessages() {}
[[gnu::weak]] void Suck68K() { machine::writebufferfull(false); }

[[gnu::weak]] void machine::ResetEE() {
  kBoardEeprom.erase();
  InitEE();
}
