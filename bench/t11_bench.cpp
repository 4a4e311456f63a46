// t11-bench [FRAMES]: runs a branchy T-11 workload (assembled with asmT11) on
// the interpreter through its run loop, 8400 instructions per frame, and
// reports instructions per host second. Build Release to measure.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "asmT11.h"
#include "t11.h"
#include "testboardT11.h"

namespace {

// A counter loop with a three-in-eight branch: a table read-modify-write with
// byte operations on one side, a subroutine (stack, shift, bit test,
// conditional add) on the other.
constexpr const char* kWorkload = R"(
        MOV   #0x2000, R2
loop:   INC   R0
        MOV   R0, R1
        BIC   #0177770, R1
        CMP   R1, #3
        BLT   small
        JSR   PC, sub
        BR    loop
small:  MOV   R0, R3
        BIC   #0177400, R3
        ASL   R3
        ADD   R2, R3
        XOR   R0, (R3)
        MOVB  (R3)+, R4
        BISB  R4, (R3)
        BR    loop
sub:    MOV   R4, -(SP)
        MOV   R0, R4
        ASR   R4
        ASR   R4
        BIT   #1, R4
        BEQ   skip
        ADD   #3, R5
skip:   MOV   (SP)+, R4
        RTS   PC
)";

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 5000;
  machine::powerOn();
  testboardT11::reset();
  testboardT11::settings.recordStores = false;
  const asmT11::Program p = asmT11::assemble(kWorkload, 0x8000);
  for (size_t i = 0; i < p.bytes.size(); ++i) testboardT11::memory[0x8000 + i] = p.bytes[i];
  machine::Reset();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) machine::ongo();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double instructions = double(frames) * 7 * machine::CLOCKS_PER_VBL;
  std::printf("t11-bench: %d frames, %.0f instructions in %.3f s: %.1f million instructions per second"
              " (%.1f us per 8400-instruction frame)\n",
              frames, instructions, seconds, instructions / seconds / 1e6, seconds / frames * 1e6);
  return machine::r[5] == 0xFFFF ? 1 : 0;  // keeps the work observable
}
