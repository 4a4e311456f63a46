// vorq-bench [FIELDS]: VORQS's board running our T-11 test program (the demo
// disc's "Vorq.sr") with the stick turning and kick held now and then, and
// its three 8-bit surfaces drawn by the game object's planes into a 512 x 384
// surface each field; reports the host time of one field. Build Release to
// measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FrameSurface.h"
#include "VorqBoard.h"
#include "VorqControls.h"
#include "VorqGame.h"
#include "VorqTestProgram.h"
#include "board_program.h"
#include "mac65_Vorq.h"
#include "t11.h"

namespace {
std::map<std::string, std::vector<uint8_t>> members;
int load(const char* name, void* buffer, int size, int) {
  auto it = members.find(name);
  if (it == members.end()) return 0;
  const size_t n = std::min(it->second.size(), size_t(size));
  std::memcpy(buffer, it->second.data(), n);
  return n == size_t(size);
}
}  // namespace

int main(int argc, char** argv) {
  using namespace vorq;
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  for (const vorqtest::ArchiveMember& m : vorqtest::vorqTestArchive()) members[m.name] = m.bytes;
  actAsBoardProgram(15);
  VorqPowerOn();
  LinkBoard();
  links.load = load;
  links.soundUpdate = nullptr;  // no sample player: the board and the planes only
  m65.links = {};
  theGameCart.loadMember = load;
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
