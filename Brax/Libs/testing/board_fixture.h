// Test fixture of a board program through its game interface: the program's
// objects at power-on (the program's own power-on function), a disc with the
// program's archive, the game switch's share of the glue, DoCPU with pads
// held, and the 68000 image of the 68000 boards read and written directly.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "archive_writer.h"
#include "disc_builder.h"

class BoardProgramTest : public ::testing::Test {
protected:
  // game: the program's game index; archive: its archive in the disc's DATA
  // folder; powerOn: the program's power-on of its objects.
  BoardProgramTest(int game, const char* archive, void (*powerOn)())
      : game(game), archiveName(archive), powerOn(powerOn) {}
  void SetUp() override;
  void TearDown() override;

  void writeArchive(const testsupport::ArchiveWriter& archive);
  // InitEmulator, then EmulatorWriteCMOS and EmulatorDifficulty with the front
  // end's values, as a game switch runs them. Returns what was printed.
  std::string boot();
  // One DoCPU with the pads held as given (pad 0 first), sticks centred.
  void frame(std::initializer_list<uint32_t> held = {});
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // The 68000 image (68000 byte order).
  static uint8_t* at(uint32_t address);
  static uint32_t word(uint32_t address);
  static void pokeW(uint32_t address, uint32_t value);
  static void pokeL(uint32_t address, uint32_t value);
  // Places 68000 words at `address`.
  static void code(uint32_t address, std::initializer_list<uint16_t> words);

  const int game;
  const char* const archiveName;
  void (*const powerOn)();
  uint32_t controls[4] = {};
  uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  uint16_t yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  testsupport::TempDisc disc;
};
