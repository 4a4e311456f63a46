/*
 * Fixture of a board program driven through its game interface. SetUp resets the process to act as
 * the game's program with its objects at power-on and its own disc. boot and frame then run the
 * glue's calls, and the accessors read and poke the 68000 image in big-endian order through the
 * translated address space.
 */
#include "board_fixture.h"

#include "Game.h"
#include "board_program.h"
#include "disc.h"
#include "game_interface.h"
#include "game_table.h"
#include "generic68.h"
#include "sound_fixtures.h"

// The disc root is set only after the program's power-on, pointing at this test's own temporary
// folder.
void BoardProgramTest::SetUp() {
  soundtest::powerOffSound();
  actAsBoardProgram(game);
  powerOn();
  hostSetDiscRoot(disc.path());
}

// The next test's SetUp powers the program on again; this one only lets go
// of the sound and of the planes (large buffers) it built.
void BoardProgramTest::TearDown() {
  soundtest::powerOffSound();
  if (theGame) theGame->ReleasePlanes();
}

void BoardProgramTest::writeArchive(const testsupport::ArchiveWriter& archive) { disc.archive(archiveName, archive); }

// Stdout is captured around the glue calls, which use the game's default lives and difficulty
// tables.
std::string BoardProgramTest::boot() {
  testing::internal::CaptureStdout();
  InitEmulator(game, nullptr, nullptr);
  EmulatorWriteCMOS(game);
  EmulatorDifficulty(game, DefaultLives[game], uint32_t(DefaultVivud[game]), uint32_t(DefaultVivud2[game]),
                     DefaultDifficulty[game], DefaultLetters[game]);
  return testing::internal::GetCapturedStdout();
}

void BoardProgramTest::frame(std::initializer_list<uint32_t> held) {
  int pad = 0;
  for (uint32_t w : held) controls[pad++] = w;
  for (; pad < 4; ++pad) controls[pad] = 0;
  DoCPU(game, controls, xaxis, yaxis);
}

// Addresses go through generic68::translate, so the pointer lands at the translated offset in
// prog_space, not at the raw address.
uint8_t* BoardProgramTest::at(uint32_t address) { return generic68::prog_space + generic68::translate(address); }
uint32_t BoardProgramTest::word(uint32_t address) { return (at(address)[0] << 8) | at(address)[1]; }
void BoardProgramTest::pokeW(uint32_t address, uint32_t value) {
  at(address)[0] = uint8_t(value >> 8);
  at(address)[1] = uint8_t(value);
}
void BoardProgramTest::pokeL(uint32_t address, uint32_t value) {
  pokeW(address, value >> 16);
  pokeW(address + 2, value);
}
void BoardProgramTest::code(uint32_t address, std::initializer_list<uint16_t> words) {
  for (uint16_t w : words) {
    pokeW(address, w);
    address += 2;
  }
}
