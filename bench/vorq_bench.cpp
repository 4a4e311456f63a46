// vorq-bench [FIELDS]: VORQS's board running our T-11 test program (the demo
// disc's "Vorq.sr") with the stick turning and kick held now and then, and
// its three 8-bit surfaces drawn by the game object's planes into a 512 x 384
// surface each field; reports the host time of one field. Build Release to
// measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FrameSurface.h"
#include "VorqBoard.h"
#include "VorqControls.h"
#include "VorqGame.h"
#include "VorqTestProgram.h"
#include "board_program.h"
#include "mac65_Vorq.h"
#include "memory_members.h"
#include "t11.h"

int main(int argc, char** argv) {
  using namespace vorq;
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  testsupport::keepMemoryMembers(vorqtest::vorqTestArchive());
  actAsBoardProgram(15);
  VorqPowerOn();
  LinkBoard();
  links.load = testsupport::loadMemoryMember;
  links.loadRom = nullptr;  // the program ROM comes from memory too
  links.soundUpdate = nullptr;  // no sample player: the board and the planes only
  m65.links = {};
  theGameCart.loadMember = testsupport::loadMemoryMember;
  theGameCart.GameInit();
  LoadRomFiles();
  machine::Reset();
  theGameCart.ColorInit(nullptr, nullptr);
  std::vector<uint8_t> surface(size_t(kScreenWidth) * kScreenHeight);
  gVideo = reinterpret_cast<uint16_t*>(surface.data());
  gWidth = kScreenWidth;
  gHeight = kScreenHeight;
  gPixSize = 1;
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < fields; ++f) {
    uint16_t x = uint16_t(128 + (f % 200 < 100 ? 127 : -127)), y = 128;
    ClearAction();
    PlayerBits((f / 50) % 2 ? 0x40000u : 0u, &x, &y);
    AssignHW(false);
    theGameCart.RunFrame();
    for (int s = 0; s < 3; ++s) theGameCart.UpdateDibs(1 << s);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("vorq-bench: %d fields in %.3f s: %.3f ms of host time a field\n", fields, seconds,
              seconds * 1000.0 / fields);
  return 0;
}
