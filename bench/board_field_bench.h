// The 68000 board programs' benches: the game switched in from a disc with
// the program's archive, then the field loop: per field the pads set by the
// bench, one DoCPU, the frame drawn (by default one UpdateFrame into a 16-bit
// surface) and one field of mixed sound (800 frames); 60 fields to start,
// then `fields` timed ones.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "archive_writer.h"
#include "board_program.h"
#include "disc.h"
#include "disc_builder.h"
#include "game_interface.h"
#include "game_table.h"

// Game `game` of this board program switched in as the glue does at a game
// switch: the program's objects at power-on (`powerOn`), `disc` holding
// `archive` as `archiveName`, then InitEmulator,
// EmulatorWriteCMOS and EmulatorDifficulty with the option bytes `settings`
// (the game's defaults when null).
inline void switchInBenchGame(testsupport::TempDisc& disc, int game, const char* archiveName,
                              const testsupport::ArchiveWriter& archive, void (*powerOn)(),
                              unsigned char* settings = nullptr) {
  disc.archive(archiveName, archive);
  actAsBoardProgram(game);
  powerOn();
  hostSetDiscRoot(disc.path());
  InitEmulator(game, nullptr, nullptr);
  EmulatorWriteCMOS(game);
  EmulatorDifficulty(game, DefaultLives[game], uint32_t(DefaultVivud[game]), 0,
                     settings ? settings : DefaultDifficulty[game], 0);
}

// One UpdateFrame into a 1024 x 512 surface of 16-bit pixels.
struct DrawSurface16 {
  std::vector<uint16_t> surface = std::vector<uint16_t>(1024 * 512);
  void operator()(int game) { UpdateFrame(game, reinterpret_cast<uint8_t*>(surface.data()), 1024, 512); }
};

// `pads(n, controls)` sets the four control words of field n; `draw(game)`
// draws the frame as the front end does for the program.
template <class Pads, class Draw = DrawSurface16>
void runFieldBench(const char* name, int game, int fields, Pads pads, Draw draw = Draw()) {
  std::vector<int16_t> left(800), right(800);
  uint32_t controls[4] = {};
  uint16_t xaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  uint16_t yaxis[8] = {128, 128, 128, 128, 128, 128, 128, 128};
  auto field = [&](int n) {
    pads(n, controls);
    DoCPU(game, controls, xaxis, yaxis);
    draw(game);
    EmulatorSound(game, left.data(), right.data(), 800, 1);
  };
  for (int n = 0; n < 60; ++n) field(n);  // the program draws its screen

  const auto begin = std::chrono::steady_clock::now();
  long loud = 0;
  for (int n = 60; n < 60 + fields; ++n) {
    field(n);
    for (int16_t s : left) loud += s != 0;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("%s: %d fields, %.3f ms host time per field (68000, planes, sprites, mixing; %.0f%% of "
              "the fields' samples sound)\n",
              name, fields, seconds * 1000.0 / fields, 100.0 * double(loud) / (800.0 * fields));
}
