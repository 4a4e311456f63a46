// tms34010-bench [FRAMES]: runs a branchy TMS34010 workload (encoded below with
// asm34010) on the interpreter through its run loop and reports instructions
// and emulated cycles per host second. Build Release to measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "asm34010.h"
#include "testboard34010.h"
#include "tms34010.h"

using namespace asm34010;

namespace {

constexpr uint32_t kCode = 0xFFE00000;
constexpr uint32_t kTable = 0x1000000;

// Counter loop with a three-in-eight branch: a field read-modify-write on one
// side, a subroutine (MMTM/MMFM, shift, bit test, conditional add) on the other.
void workload(Assembler& a) {
  a.setf(16, false, 0);
  a.setf(32, false, 1);
  a.movi(kTable + 0x10000, SP);
  a.movi(kTable, A2);
  a.movk(1, A0);
  a.subk(1, A0);
  Label loop = a.here_label(), small = a.newLabel(), sub = a.newLabel(), skip = a.newLabel();
  a.addk(1, A0);
  a.move(A0, A1);
  a.andi(7, A1);
  a.cmpi(3, A1);
  a.jr(Cond::LT, small);
  a.callr(sub);
  a.jr(Cond::UC, loop);
  a.bind(small);
  a.move(A0, A3);
  a.andi(0x3FF, A3);
  a.sllk(4, A3);
  a.op(Op2::ADD, A2, A3);
  a.move(FieldMove::I_R, A3, A4, 0);
  a.op(Op2::XOR, A0, A4);
  a.move(FieldMove::R_I, A4, A3, 0);
  a.jr(Cond::UC, loop);
  a.bind(sub);
  a.mmtm(SP, 0x0C00);  // A4, A5
  a.move(A0, A4);
  a.srlk(2, A4);
  a.btstk(0, A4);
  a.jr(Cond::EQ, skip);
  a.addk(3, A5);
  a.bind(skip);
  a.mmfm(SP, 0x0030);
  a.rets();
}

void powerOn() {
  machine::powerOn();
  testboard34010::reset();
  testboard34010::settings.recordWrites = false;
  Assembler a(kCode);
  workload(a);
  const auto& words = a.finish();
  for (size_t i = 0; i < words.size(); ++i) machine::poke16(kCode + uint32_t(i) * 16, words[i]);
  machine::poke32(0xFFFFFFE0, kCode);
  machine::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 2000;
  // Instructions per eight loop iterations, counted by single steps.
  powerOn();
  long perEight = 0;
  while (machine::regTMS[0] < 8 || machine::GetPC() != kCode + 16 * 10) {
    const uint32_t op = machine::fetchWord();
    machine::em_optable[op](op);
    ++perEight;
  }
  long setup = 0;
  powerOn();
  while (machine::GetPC() != kCode + 16 * 10) {
    const uint32_t op = machine::fetchWord();
    machine::em_optable[op](op);
    ++setup;
  }
  perEight -= setup;

  powerOn();
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) machine::ongo();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double instructions = double(machine::regTMS[0]) / 8.0 * double(perEight);
  const double cycles = double(testboard34010::scanlines) * machine::CLOCKS_PER_SCANLINE;
  std::printf("tms34010-bench: %d frames, %.0f instructions in %.3f s\n", frames, instructions, seconds);
  std::printf("tms34010-bench: %.1f million instructions per host second, %.1f emulated MHz\n",
              instructions / seconds / 1e6, cycles / seconds / 1e6);
  return 0;
}
