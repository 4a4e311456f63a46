// The board contract of the 68000 board programs.
//
// A 68000 program is the core generic68, one board class `machine` derived
// from it, and a set of plain functions. The core and the framework call the
// members below; each program defines them once, in its board unit, for its
// own board, and they are bound when the program is linked:
//   core:       generic68::HW_WCHECKb/w/l, HW_special, clockdown, TRUNIT, HIT_ROM
//   framework:  everything declared here.
// All board state is static, like the core's: one board per program, reached
// through the object `mac`.
#pragma once
#include <cstdint>

#include "Trunvel.h"
#include "generic68.h"

class BoardEeprom;

class machine : public generic68 {
public:
  // The core variant of this program (address mask, window test, hooks).
  static const Program68 program;

  // Board set-up, shut-down and reset of the processor and switches. Init
  // returns false when the program ROM images could not be read.
  static bool Init();
  static void DeInit();
  static void Reset();

  // The board's EEPROM image and decoded bytes. A board that defines it gets
  // the EEPROM members below, except InitEE, from BoardEeprom.cpp.
  static const BoardEeprom eeprom;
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
  static void trakball(int player, int x, int y);
  static void analog(int x, int y);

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
