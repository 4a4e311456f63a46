#include "tivvery_fixture.h"

#include "CSound.h"
#include "DFSound.h"
#include "Game.h"
#include "SimpleIO.h"
#include "Sound65.h"
#include "archive.h"
#include "board_program.h"
#include "disc.h"
#include "game_interface.h"
#include "game_table.h"
#include "generic68.h"
#include "glue.h"
#include "png_file.h"
#include "sound_fixtures.h"
#include "tivvery_content.h"
#include "tivvery_program.h"

namespace tivvery_test {

testsupport::ArchiveWriter standardArchive() {
  testsupport::ArchiveWriter archive;
  tivvery::AddArchiveMembers(archive);
  return archive;
}

void TivveryTest::draw() { UpdateFrame(kTivvery, reinterpret_cast<uint8_t*>(surface.data()), kWidth, kHeight); }

int TivveryTest::step() {
  generic68::clocks = 100000;
  generic68::op = word(generic68::MPC);
  generic68::MPC += 2;
  generic68::clocks -= 4;
  generic68::em_optable[generic68::op]();
  return 100000 - generic68::clocks;
}

uint32_t pictureHash(const std::vector<uint16_t>& surface, int pitch) {
  uint32_t hash = 2166136261u;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 336; ++x) {
      const uint16_t p = surface[size_t(y) * pitch + x];
      for (uint8_t byte : {uint8_t(p), uint8_t(p >> 8)}) hash = (hash ^ byte) * 16777619u;
    }
  return hash;
}

void writePicture(const std::vector<uint16_t>& surface, int pitch, const std::string& path) {
  std::vector<uint32_t> rgb(336 * 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 336; ++x) {
      const uint16_t p = surface[size_t(y) * pitch + x];
      const uint32_t r = (p & 31) << 3, g = ((p >> 5) & 31) << 3, b = ((p >> 10) & 31) << 3;
      rgb[size_t(y) * 336 + x] = r | g << 8 | b << 16;
    }
  pngWrite(path.c_str(), rgb.data(), 336, 240);
}

}  // namespace tivvery_test
