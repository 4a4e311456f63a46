// BoardStatus: the three switch bits that the framework sets and reads on a
// 68000 board (self-test, vertical blank, sound write buffer full), described
// as data. The contract members machine::selftest, vblank and writebufferfull
// (both forms of each) are this description over kBoardStatus, which each
// program defines; a board that keeps these bits some other way defines all
// six members itself.
//
// A bit with mask 0 is one the board does not have: it reads 0 and setting it
// stores nothing. vblank() reads the vertical-blank state (in_vbl), which
// follows vblank(bool) on every board.
#pragma once
#include <cstdint>

struct StatusBit {
  enum class Width : uint8_t { Byte, Word };   // Word: a 68000-order word at `address`
  enum class Sense : uint8_t { ActiveHigh, ActiveLow };

  uint32_t address = 0;
  unsigned mask = 0;
  Width width = Width::Byte;
  Sense sense = Sense::ActiveHigh;

  bool on() const;
  void set(bool on) const;
};

struct BoardStatus {
  StatusBit selfTest;
  StatusBit vblank;
  StatusBit bufferFull;
};

// The board's status bits, defined by each program that uses these members.
extern const BoardStatus kBoardStatus;
