// Control transfers: branches, JMP, JSR and RTS, SOB, RTI, ADD to PC; the
// instructions that do nothing on this board; the stores the board drops.
#include "fixtureT11.h"

namespace testT11 {
namespace {

TEST_F(T11Test, BranchesTakeTheirConditions) {
  struct Case {
    const char* branch;
    int flags;
    bool taken;
  } const cases[] = {
      {"BR", 0, true},           {"BNE", 0, true},         {"BNE", FZ, false},        {"BEQ", FZ, true},
      {"BEQ", 0, false},         {"BPL", FZ, true},        {"BPL", FN, false},        {"BMI", FN, true},
      {"BMI", 0, false},         {"BVC", FC, true},        {"BVC", FV, false},        {"BVS", FV, true},
      {"BVS", 0, false},         {"BHIS", FZ, true},       {"BHIS", FC, false},       {"BCC", FC, false},
      {"BLO", FC, true},         {"BCS", 0, false},        {"BHI", 0, true},          {"BHI", FC, false},
      {"BHI", FZ, false},        {"BLOS", FC, true},       {"BLOS", FZ, true},        {"BLOS", FN | FV, false},
      {"BGE", FN | FV, true},    {"BGE", FN, false},       {"BLT", FV, true},         {"BLT", FN | FV, false},
      {"BGT", FN | FV, true},    {"BGT", FZ, false},       {"BGT", FN, false},        {"BLE", FZ | FN | FV, true},
      {"BLE", FN, true},         {"BLE", FN | FV | FC, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.branch) + " flags " + std::to_string(c.flags));
    SetUp();
    const std::string program = std::string(c.branch) +
                                " target\n MOV #1, R0\n BR end\n target: MOV #2, R0\n end:";
    runCase({program.c_str(), {}, {}, c.flags, {{0, uint16_t(c.taken ? 2 : 1)}}, {}, -1});
  }
}

const ProgramCase kFlow[] = {
    // a backward branch and SOB counting down to 0
    {"MOV #5, R1\n CLR R0\nloop: INC R0\n SOB R1, loop", {}, {}, 0, {{0, 5}, {1, 0}}, {}, 0},
    {"MOV #3, R0\nloop: DEC R0\n BNE loop", {}, {}, 0, {{0, 0}}, {}, FZ},
    // the offset is six bits: 40 words back
    {"MOV #3, R1\n CLR R0\nloop: INC R0\n .blkw 38\n SOB R1, loop", {}, {}, 0, {{0, 3}, {1, 0}}, {}, 0},
    {"MOV #2, R1\n CLR R0\nloop: INC R0\n .blkw 61\n SOB R1, loop", {}, {}, 0, {{0, 2}, {1, 0}}, {}, 0},
    // SOB leaves the flags alone and wraps a counter of 0
    {"CLR R1\n SEC\n SOB R1, next\nnext:", {}, {}, 0, {{1, 0xFFFF}}, {}, FZ | FC},
    // JSR PC pushes the return address; RTS PC pops it
    {"JSR PC, sub\n MOV #1, R2\n BR end\nsub: MOV #7, R3\n RTS PC\nend:", {}, {}, 0,
     {{2, 1}, {3, 7}, {6, 0x0800}}, {{0x07FE, 0x8004}}, 0},
    // JSR R5 links through R5 to inline arguments; RTS R5 restores R5
    {"JSR R5, sub\n .word 0x1234\n BR end\nsub: MOV (R5)+, R0\n RTS R5\nend:", {{5, 0x5555}}, {}, 0,
     {{0, 0x1234}, {5, 0x5555}, {6, 0x0800}}, {{0x07FE, 0x5555}}, 0},
    {"JSR PC, @#sub\n BR end\nsub: MOV #9, R0\n RTS PC\nend:", {}, {}, 0, {{0, 9}}, {}, 0},
    {"MOV #t, R1\n JMP (R1)\n MOV #1, R0\nt: MOV #2, R2", {}, {}, 0, {{0, 0}, {2, 2}}, {}, 0},
    {"JMP @#t\n MOV #1, R0\nt: MOV #2, R2", {}, {}, 0, {{0, 0}, {2, 2}}, {}, 0},
    {"JMP t\n MOV #1, R0\nt: MOV #2, R2", {}, {}, 0, {{0, 0}, {2, 2}}, {}, 0},
    // JMP to a register has no effect on this board (the chip would trap)
    {"JMP R1\n MOV #1, R0", {{1, 0x9000}}, {}, 0, {{0, 1}}, {}, 0},
    // ADD and SUB to PC jump, with the flags of ADD and SUB
    {"ADD #4, PC\n MOV #1, R0\n MOV #2, R2", {}, {}, FC, {{0, 0}, {2, 2}}, {}, 0},
    {"BR over\nback: MOV #3, R0\n BR end\nover: SUB #012, PC\nend:", {}, {}, 0, {{0, 3}}, {}, 0},
};
class FlowT11 : public T11Test, public ::testing::WithParamInterface<ProgramCase> {};
TEST_P(FlowT11, Runs) { runCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Transfers, FlowT11, ::testing::ValuesIn(kFlow));

TEST_F(T11Test, RtiPopsPcAndTheWholePsw) {
  M::r[6] = 0x07FC;
  pokeWord(0x07FC, 0x9000);
  pokeWord(0x07FE, 0x002F);
  load("RTI");
  step();
  EXPECT_EQ(M::r[7], 0x9000);
  EXPECT_EQ(M::r[6], 0x0800);
  EXPECT_EQ(M::f, 0x002F);
  EXPECT_EQ(M::priority(), 1);
  EXPECT_EQ(flags(), FN | FZ | FV | FC);
}

// HALT, WAIT, RESET, IOT, BPT, TRAP, EMT and RTT, and every opcode nobody
// registered (MUL, DIV, ASH, ASHC, MARK, SPL, floating point), execute as
// one-word no-ops on this board: no trap is taken, nothing changes.
// The chip would halt, wait, trap or take the reserved-instruction trap.
TEST_F(T11Test, InstructionsWithoutEffectAreOneWordNoOps) {
  const uint16_t opcodes[] = {0000000, 0000001, 0000003, 0000004, 0000005, 0000006, 0104000, 0104377,
                              0104400, 0104777, 0070001, 0071002, 0072003, 0073004, 0006400, 0000230,
                              0170000, 0007000, 0177777};
  for (const uint16_t opcode : opcodes) {
    SCOPED_TRACE(opcode);
    SetUp();
    setFlags(FN | FC);
    M::r[1] = 0x1111;
    load(".word " + std::to_string(opcode));
    step();
    EXPECT_EQ(M::r[7], 0x8002);
    EXPECT_EQ(M::r[6], 0x0800);
    EXPECT_EQ(M::r[1], 0x1111);
    EXPECT_EQ(M::f, 0x00E0);
    EXPECT_EQ(flags(), FN | FC);
  }
}

// A read-modify-write result aimed at the fixed program ROM (0x8000 and up)
// is dropped, as the board drops writes there; the flags still follow the
// operation. Stack pushes into the ROM are dropped the same way.
TEST_F(T11Test, ReadModifyWriteIntoTheProgramRomIsDropped) {
  const char* programs[] = {"INC @#0x9000", "INCB @#0x9001", "ADD #1, @#0x9000", "SWAB @#0x9000",
                            "BIS #0x8000, @#0x9000"};
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    SetUp();
    pokeWord(0x9000, 0x7FFF);
    load(program);
    step();
    EXPECT_EQ(peekWord(0x9000), 0x7FFF);
    EXPECT_EQ(M::r[7], 0x8004 + (program[0] == 'A' || program[0] == 'B' ? 2 : 0));
  }
  // INC of 0x7FFF still reports the result it would have stored
  SetUp();
  pokeWord(0x9000, 0x7FFF);
  load("INC @#0x9000");
  step();
  EXPECT_EQ(flags(), FN | FV);
}

// A cleared SP pushes to 0xFFFE (in the ROM: dropped) and pops from there:
// no host-side pointer can go stale or leave the address space.
TEST_F(T11Test, ClearedStackPointerWrapsWithinTheAddressSpace) {
  load("CLR SP\n JSR PC, sub\nsub: MOV (SP)+, R0\n MOV #0x1000, SP\n JSR PC, sub2\nsub2: MOV (SP), R1");
  step(3);
  EXPECT_EQ(M::r[6], 0x0000);
  EXPECT_EQ(M::r[0], peekWord(0xFFFE));  // the push was dropped
  step(3);
  EXPECT_EQ(M::r[6], 0x0FFE);
  EXPECT_EQ(M::r[1], 0x8010);  // return address of the second JSR
}

// JSR with a register destination cannot jump: it takes the illegal-instruction
// trap through vector 4, as the chip does, instead of stopping the program.
TEST_F(T11Test, JsrToARegisterTakesTheIllegalInstructionTrap) {
  pokeWord(0x0004, 0x9000);
  pokeWord(0x0006, 0x00E3);
  setFlags(FN);
  M::r[5] = 0x5555;
  load("JSR R5, R1");
  step();
  EXPECT_EQ(M::r[7], 0x9000);
  EXPECT_EQ(M::f, 0x00E3);
  EXPECT_EQ(flags(), FV | FC);
  EXPECT_EQ(M::r[5], 0x5555);
  EXPECT_EQ(M::r[6], 0x07FC);
  EXPECT_EQ(peekWord(0x07FE), 0x00E8);  // PSW with N folded in
  EXPECT_EQ(peekWord(0x07FC), 0x8002);  // return address
}

}  // namespace
}  // namespace testT11
