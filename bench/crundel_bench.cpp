// crundel-bench [FIELDS]: CRUNDEL's board running our TMS34010 test program
// (the demo disc's "Crund.sr") with both sticks pushed, and its frame copied
// into a 1024 x 512 surface as the game's plane does; reports the host time of
// one field. Build Release to measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Blit.h"
#include "CrundBoard.h"
#include "CrundControls.h"
#include "CrundTestProgram.h"
#include "memory_members.h"
#include "tms34010.h"

int main(int argc, char** argv) {
  const int fields = argc > 1 ? std::atoi(argv[1]) : 3000;
  testsupport::keepMemoryMembers(crundtest::crundTestArchive());
  crund::links.load = testsupport::loadMemoryMember;
  crund::Init();
  crund::LoadEE();
  int shifts[3] = {0, 5, 10}, widths[3] = {5, 5, 5};
  CrundColorMap::InitializeMap(shifts, widths);
  std::vector<uint16_t> surface(1024 * 512);
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < fields; ++f) {
    // Sticks sweep around so the markers move, aim and score.
    const uint32_t pad = (0x400u << ((f / 40) % 4)) | (0x4000u << ((f / 25) % 4));
    crund::PlayerBits(0, pad);
    crund::PlayerBits(1, pad << 1);
    crund::FinalEval();
    crund::AssignHW();
    machine::ongo();
    memblit2(surface.data(), 1024, &crund::frame[0][0], crund::kFrameWidth, crund::kFrameWidth, crund::kFrameHeight);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("crundel-bench: %d fields in %.3f s: %.3f ms of host time a field\n", fields, seconds,
              seconds * 1000.0 / fields);
  return 0;
}
