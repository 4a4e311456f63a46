// The board contract of the 68000 board programs.
//
// A 68000 program is the core generic68, one board class `machine` derived
// from it, and a set of plain functions. The core and the framework call the
// members below; each program defines them once, in its board unit, for its
// own board, and they are bound when the program is linked:
//   core:       generic68::HW_WCHECKb/w/l, HW_special, clockdown, TRUNIT, HIT_ROM
//   framework:  everything declared here.
// Shared definitions a program takes instead of writing its own:
//   EepromMembers   the decoded-EEPROM members, over the program's kBoardEeprom
//   BoardStatus     selftest, vblank, writebufferfull, over its kBoardStatus
//   BoardDefaults   weak definitions for what a board does not have (extra
//                   inputs, play-field bank and scroll, sprite links), the
//                   level-4 blank interrupt, BGMessages, Suck68K and the
//                   factory reset ResetEE; a board's own definition wins.
// All board state is static, like the core's: one board per program, reached
// through the object `mac`.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Trunvel.h"
#include "generic68.h"

class machine : public generic68 {
public:
  // The core variant of this program (address mask, window test, hooks).
  static const Program68 program;

  // Board set-up, shut-down and reset of the processor and switches. Init
  // returns false when the program ROM images could not be read.
  static bool Init();
  static void DeInit();
  static void Reset();

  // EEPROM image: factory contents, load from the archive, factory reset,
  // load from a 4 KB image in memory, save (writes nothing).
  static void InitEE();
  static void LoadEE();
  static void ResetEE();
  static void LoadEE(const uint8_t* image);
  static void SaveEE();
  // Decoded EEPROM bytes: records in and out, and single bytes or words at
  // an offset of the decoded area.
  static void eerom_read(int record, uint8_t* data);
  static void eerom_write(int record, const uint8_t* data);
  static void RomToRam();
  static void RamToRom();
  static int eerom_readb(int offset);
  static int eerom_readw(int offset);
  static void eerom_writeb(int offset, int value);
  static void eerom_writew(int offset, int value);

  // Switch bits the board keeps in its input registers.
  static int selftest();
  static void selftest(bool on);
  static int vblank();
  static void vblank(bool on);
  static void switches(int value);
  static int writebufferfull();
  static void writebufferfull(bool full);
  // Trackball counts x and y of input n; analog input n.
  static void trakball(int x, int y, int n);
  static void analog(int n, int value);

  static void op_vinterrupt();
  static void op_cominterrupt();

  // Play-field bank and scroll, read by the planes.
  static int PlfBank();
  static int Hscroll();
  static int Vscroll();
  static void PlfBank(int bank);
  static void Hscroll(int x);
  static void Vscroll(int y);
  // Sprite link word n (boards with linked sprite lists) and the raster line.
  static int Slip(int n);
  static int ScanLine();

  // Sets the bits of `mask` at a board byte or 68000-order word to `value`.
  static void setbswitch(unsigned value, unsigned mask, uint32_t address);
  static void setwswitch(unsigned value, unsigned mask, uint32_t address);

  // Current raster line of the frame timing.
  static int32_t scanline;
  // The bank-switching chip, on the boards that carry one.
  static Trunvel trun;
};

extern machine mac;

// Plain functions of the contract.
bool LoadRomFiles();           // program ROM images in place; false when one is missing
void Send68K(unsigned value);  // reply byte to the 68000, with its interrupt
void Suck68K();                // the 68000 took the reply
void BGMessages();             // once a frame, at the blank
int offset_rdw(int nibble);    // 16-bit option word at a nibble of the decoded EEPROM bytes
int offset_wrw(int nibble, int value);

// Stores a write of `size` bytes (1, 2 or 4) at a translated address in
// 68000 byte order; the image has spare bytes past its end for a write at
// its last address. The boards' write decoding calls it for what they store.
inline void StoreWrite(unsigned address, unsigned value, int size) {
  for (int i = 0; i < size; ++i) generic68::prog_space[address + i] = uint8_t(value >> (8 * (size - 1 - i)));
}

// The contract's sound reply at the board's reply address: the latch's reply
// posted with a level-6 interrupt 1000 cycles later (op_cominterrupt), or a
// value with the interrupt at once (Send68K).
void PostReplyLater(uint32_t replyAddress, int reply);
void PostReplyNow(uint32_t replyAddress, unsigned value);

// Connects the bank-switching chip `chip` (machine::trun) as type `chipType`
// to the four 8 KB bank images at `bankImages` and the window at `window`
// (68000 addresses) and to the 68000's clock, and copies bank 0 into the window.
void StartBankChip(Trunvel& chip, int chipType, uint32_t bankImages, uint32_t window);

// The frame timing that GRAS, GLEDDO and ZOFF share: 101,433 cycles of display,
// then 17,900 cycles of vertical blank, which begins with the level-4
// interrupt (op_vinterrupt); the frame ends when the blank ends. A delayed
// interrupt that falls due is raised first. With tickSound the sample
// player's Update runs at every call. The boards' clockdown is this.
int BlankEndFrame(bool tickSound);

class CGame;
class GameProps;
class Sound65;
// Power-on of a board program's objects (tests call it in SetUp): the game
// object without planes or missing-board message and its tile store (if
// given: a cart that makes its stores in GameInit passes none) cleared,
// the links to the game, settings and sample player, the settings' records,
// the core's image and opcode table for this program, scan line 0 and the
// bank-switching chip's statics. The image's `keptBytes` bytes from
// `keptFrom` keep what they held: the cart's GameInit rewrites them whole.
void PowerOnBoardProgram(CGame& game, uint8_t* tiles, size_t tileBytes, GameProps& settings, Sound65& sound,
                         uint32_t keptFrom = 0, uint32_t keptBytes = 0);
constexpr int32_t kDisplayCycles = 101433;
constexpr int32_t kBlankCycles = 17900;
