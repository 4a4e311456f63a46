// Fixture of the 68000 board programs' tests: the program's objects at
// power-on, a disc with the program's archive, the game switched in through
// the game interface, and small 68000 programs placed straight into the
// address-space image.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "archive_writer.h"
#include "disc_builder.h"

namespace board68test {

class Board68Test : public ::testing::Test {
protected:
  // `game`: the program's own game; `archiveName`: its archive in DATA;
  // `powerOn`: the program's power-on of its objects.
  Board68Test(int game, const char* archiveName, void (*powerOn)())
      : game(game), archiveName(archiveName), powerOn(powerOn) {}
  void SetUp() override;
  void TearDown() override;

  void writeArchive(const testsupport::ArchiveWriter& archive);
  // The game switch's share of the glue: InitEmulator, then EmulatorWriteCMOS
  // and EmulatorDifficulty with the front end's values (the game's option
  // bytes unless `settings` is given). Returns what was printed.
  std::string boot(unsigned char* settings = nullptr);
  // One DoCPU with the pads held as given (pad 0 first), sticks centred.
  void frame(std::initializer_list<uint32_t> held = {});
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Draws the game into a 16-bit surface of kWidth x kHeight pixels.
  void draw();
  // Draws, then compares the picture's hash; a picture that differs (or any
  // with TAK_WRITE_PICTURES set) is kept as `name`.png in the test's folder
  // to be looked at.
  void expectPicture(const char* name, uint32_t hash);
  // The archive on the disc and opened as the glue opens it (its lines kept
  // out of the test's output).
  void openArchive(const testsupport::ArchiveWriter& archive);
  // The left channel of n fields of the mixed sound (800 frames at 48000 Hz each).
  static std::vector<int16_t> soundFields(int n);
  // A tune of tones `seconds` long each, one after the other from the start
  // of `samples` (at 48000 Hz): each tone's pitch within 3%.
  static void expectTune(const std::vector<int16_t>& samples, std::initializer_list<double> hz, double seconds);

  static uint8_t* at(uint32_t address);
  // The characters (low bytes) of alpha row `row`, columns `from` to `to`, of a
  // map of 64 words a row at `map`; 0 reads as a space.
  static std::string alphaText(uint32_t map, int row, int from, int to);
  static uint32_t word(uint32_t address);
  static void pokeW(uint32_t address, uint32_t value);
  static void pokeL(uint32_t address, uint32_t value);
  // Places 68000 words at `address` of the image.
  static void code(uint32_t address, std::initializer_list<uint16_t> words);
  // Runs the instruction at MPC through the core's table (no slice end).
  static int step();
  // MOVE.s #value,(address).L (size 1, 2 or 4) at 0x1000, run through the
  // core and so through the board's write decoding.
  static void moveImmediate(int size, uint32_t address, uint32_t value);
  // Checks for tables of writes into an image whose bytes all start as 0xEE:
  // the `n` bytes at `address` are still 0xEE (the write was dropped), or the
  // bytes at `address` are `bytes`.
  static std::function<void()> unchanged(uint32_t address, int n);
  static std::function<void()> stored(uint32_t address, std::vector<uint8_t> bytes);

  static constexpr int kWidth = 1024, kHeight = 512;
  const int game;
  const char* const archiveName;
  void (*const powerOn)();
  std::vector<uint16_t> surface = std::vector<uint16_t>(size_t(kWidth) * kHeight, 0);
  uint32_t controls[4] = {};
  uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  uint16_t yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  testsupport::TempDisc disc;
};

// A copy of `archive` without `member`, or with `bytes` in its place.
testsupport::ArchiveWriter without(const testsupport::ArchiveWriter& archive, const char* member);
testsupport::ArchiveWriter replaced(const testsupport::ArchiveWriter& archive, const char* member,
                                    const std::vector<uint8_t>& bytes);

// FNV-1a of the 336 x 240 game picture at the top left of the surface.
uint32_t pictureHash(const std::vector<uint16_t>& surface, int pitch);
// Writes the picture as a PNG (to look at it before recording a hash).
void writePicture(const std::vector<uint16_t>& surface, int pitch, const std::string& path);

}  // namespace board68test
