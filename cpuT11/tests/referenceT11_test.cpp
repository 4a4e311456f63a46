// Small programs whose results were checked against a reference PDP-11
// simulator (simh's pdp11, CPU 11/23: the programs deposited at 0x1000 followed
// by HALT, R0-R5 = 0, SP = 0x0800, PSW = 0340, run to the HALT, then R0-R5,
// SP, the PSW's flags and the word at 0x2000 examined). The values are
// recorded here so the tests need no simulator. They use only instructions
// whose behaviour on this board agrees with the chip.
#include "fixtureT11.h"

namespace testT11 {
namespace {

// One program checked against results recorded from the simulator: registers holds the expected R0
// to R5 in order, memory the words read back after the run, and flags the final N Z V C packed as
// 8 4 2 1, so 9 means N and C.
struct ReferenceCase {
  const char* name;
  const char* program;
  uint16_t registers[6];
  WordValues memory;
  int flags;
};

// Each program ends at its own last byte, and data such as byte_copy's string sits behind a BR to
// the closing label, so leaving the code range means the run is over. In carry_chain the last
// instruction, COM R3 on 0, gives 0xFFFF with N and C set, the recorded 9.
const ReferenceCase kReference[] = {
    {"carry_chain",
     " MOV #0xFFFF, R0\n"
     " MOV #0x7FFF, R1\n"
     " MOV #1, R2\n"
     " CLR R3\n"
     " ADD R2, R0\n"
     " ADC R1\n"
     " ADC R3\n"
     " SUB #2, R0\n"
     " SBC R1\n"
     " SBC R3\n"
     " NEG R2\n"
     " COM R3\n",
     {0xfffe, 0x7fff, 0xffff, 0xffff, 0x0000, 0x0000}, {}, 9},
    {"shift_multiply",
     " MOV #1234, R0\n"
     " MOV #567, R1\n"
     " CLR R2\n"
     " CLR R3\n"
     " MOV #16, R4\n"
     "loop: ASR R1\n"
     " BCC skip\n"
     " ADD R0, R3\n"
     "skip: ASL R0\n"
     " SOB R4, loop\n"
     " ASL R2\n"
     " ROR R3\n"
     " ROL R3\n"
     " ASRB R3\n"
     " RORB R2\n",
     {0x0000, 0x0000, 0x0000, 0xad0f, 0x0000, 0x0000}, {}, 4},
    {"byte_copy",
     " MOV #src, R0\n"
     " MOV #0x2000, R1\n"
     " CLR R2\n"
     "next: MOVB (R0)+, (R1)+\n"
     " BEQ done\n"
     " INC R2\n"
     " BR next\n"
     "done: MOVB -(R1), R3\n"
     " MOVB @#src+1, R4\n"
     " BISB #0x80, R4\n"
     " BICB #1, R4\n"
     " MOVB R4, R5\n"
     " BR out\n"
     "src: .asciz \"T-11 ok\"\n"
     " .even\n"
     "out:\n",
     {0x102c, 0x2007, 0x0007, 0x0000, 0x00ac, 0xffac}, {{0x2000, 0x2d54}}, 8},
    {"compare_ladder",
     " CLR R5\n"
     " MOV #-5, R0\n"
     " MOV #3, R1\n"
     " CMP R0, R1\n"
     " BGE a1\n"
     " BIS #1, R5\n"
     "a1: CMP R0, R1\n"
     " BHI a2\n"
     " BIS #2, R5\n"
     "a2: CMPB R0, R1\n"
     " BLE a3\n"
     " BIS #4, R5\n"
     "a3: CMP #0x8000, #1\n"
     " BVC a4\n"
     " BIS #010, R5\n"
     "a4: TST R0\n"
     " BPL a5\n"
     " BIS #020, R5\n"
     "a5: BIT #4, R1\n"
     " BNE a6\n"
     " BIS #040, R5\n"
     "a6: CMP R1, #3\n"
     " BLOS a7\n"
     " BIS #0100, R5\n"
     "a7: DEC R1\n"
     " BGT a6\n"
     " MOV R1, R4\n",
     {0xfffb, 0x0000, 0x0000, 0x0000, 0x0000, 0x0039}, {}, 5},
    {"factorial",
     " MOV #6, R0\n"
     " JSR PC, fact\n"
     " BR out\n"
     "fact: CMP R0, #1\n"
     " BLE base\n"
     " MOV R0, -(SP)\n"
     " DEC R0\n"
     " JSR PC, fact\n"
     " MOV (SP)+, R2\n"
     " MOV R0, R3\n"
     " CLR R0\n"
     "mul: ADD R3, R0\n"
     " SOB R2, mul\n"
     " RTS PC\n"
     "base: MOV #1, R0\n"
     " RTS PC\n"
     "out:\n",
     {0x02d0, 0x0000, 0x0000, 0x0078, 0x0000, 0x0000}, {}, 0},
    {"logic_mix",
     " MOV #0x8001, R0\n"
     " SWAB R0\n"
     " MOV R0, R1\n"
     " SXT R2\n"
     " MOV #0x0F0F, R3\n"
     " XOR R3, R1\n"
     " BIC #0x00F0, R1\n"
     " SEC\n"
     " SEV\n"
     " MFPS R4\n"
     " MOVB #0x80, R5\n"
     " ROLB R5\n"
     " COMB R5\n"
     " NEGB R3\n"
     " INCB R3\n"
     " DECB R0\n"
     " TSTB R0\n"
     " MFPS -(SP)\n"
     " MOV (SP)+, R2\n",
     {0x017f, 0x0e0f, 0x00e0, 0x0ff2, 0xffe3, 0xfffe}, {}, 0},
    {"indexed_table",
     " MOV #tab, R0\n"
     " CLR R1\n"
     " MOV #4, R2\n"
     "sum: ADD (R0)+, R1\n"
     " SOB R2, sum\n"
     " MOV #tab, R3\n"
     " MOV 6(R3), R4\n"
     " MOV @ptr, R5\n"
     " ADD -(R0), R5\n"
     " SUB @#tab, R5\n"
     " BR out\n"
     "tab: .word 0x1111, 0x2222, 0x8000, 0x7FFF\n"
     "ptr: .word tab+2\n"
     "out:\n",
     {0x1028, 0x3332, 0x0000, 0x1022, 0x7fff, 0x9110}, {}, 8},
};

// The cases share one test, so SetUp is called again for each to restore power-on registers, flags
// and zeroed memory.
TEST_F(T11Test, ProgramsMatchTheReferenceSimulator) {
  for (const ReferenceCase& c : kReference) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Loading at 0x1000, where the simulator ran them, keeps address-derived results equal, such
    // as byte_copy's final R0 of 0x102c taken from MOV #src.
    const asmT11::Program p = load(c.program, 0x1000);
    // A program stuck in a loop stops at runUntilOutside's limit of 10000 steps and fails here; PC
    // must then equal the end exactly, so a jump out of the range elsewhere also fails.
    EXPECT_LT(runUntilOutside(p.origin, p.end()), 10000);
    EXPECT_EQ(M::r[7], p.end());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(M::r[i], c.registers[i]) << "R" << i;
    // SP back at 0x0800 shows that every push, including those of factorial's recursive calls, was
    // matched by a pop.
    EXPECT_EQ(M::r[6], 0x0800);
    EXPECT_EQ(flags(), c.flags);
    for (auto [a, v] : c.memory) EXPECT_EQ(peekWord(a), v);
  }
}

}  // namespace
}  // namespace testT11
