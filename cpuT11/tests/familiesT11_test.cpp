// Results and condition codes of every instruction family, word and byte,
// register and memory destinations. Flags are N Z V C (8 4 2 1).
#include "fixtureT11.h"

namespace testT11 {
namespace {

class FamiliesT11 : public T11Test, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(FamiliesT11, ResultAndFlags) { runCase(GetParam()); }

const ProgramCase kDoubleOperand[] = {
    // MOV keeps C
    {"MOV #0, R0", {{0, 5}}, {}, FC | FN, {{0, 0}}, {}, FZ | FC},
    {"MOVB #0x80, R1", {}, {}, FV, {{1, 0xFF80}}, {}, FN},
    {"MOVB R0, @#0x1000", {{0, 0x1280}}, {{0x1000, 0xAAAA}}, 0, {}, {{0x1000, 0xAA80}}, FN},
    // ADD: signed overflow, carry out of bit 15
    {"ADD #1, R0", {{0, 0x7FFF}}, {}, 0, {{0, 0x8000}}, {}, FN | FV},
    {"ADD #1, R0", {{0, 0xFFFF}}, {}, 0, {{0, 0}}, {}, FZ | FC},
    {"ADD R1, R0", {{0, 0x8000}, {1, 0x8000}}, {}, 0, {{0, 0}}, {}, FZ | FV | FC},
    {"ADD R1, @#0x1000", {{1, 0x0010}}, {{0x1000, 0x0020}}, 0, {}, {{0x1000, 0x0030}}, 0},
    // SUB: C is the borrow
    {"SUB #2, R0", {{0, 1}}, {}, 0, {{0, 0xFFFF}}, {}, FN | FC},
    {"SUB #1, R0", {{0, 0x8000}}, {}, 0, {{0, 0x7FFF}}, {}, FV},
    {"SUB R0, R0", {{0, 0x1234}}, {}, FN | FC, {{0, 0}}, {}, FZ},
    // CMP computes source minus destination, stores nothing
    {"CMP #1, #2", {}, {}, 0, {{7, 0x8006}}, {}, FN | FC},
    {"CMP #2, #1", {}, {}, FN | FC, {}, {}, 0},
    {"CMP R0, R1", {{0, 0x8000}, {1, 1}}, {}, 0, {{0, 0x8000}, {1, 1}}, {}, FV},
    {"CMP R0, @#0x1000", {{0, 5}}, {{0x1000, 5}}, 0, {}, {{0x1000, 5}}, FZ},
    {"CMPB R0, #1", {{0, 0x0180}}, {}, 0, {}, {}, FV},
    {"CMPB #1, R0", {{0, 0x0002}}, {}, 0, {}, {}, FN | FC},
    // BIT, BIC, BIS keep C
    {"BIT #0x0F0F, R0", {{0, 0xF0F0}}, {}, FC | FV, {{0, 0xF0F0}}, {}, FZ | FC},
    {"BITB #0x80, R0", {{0, 0x0080}}, {}, 0, {}, {}, FN},
    {"BIC #0x00FF, R0", {{0, 0xFFFF}}, {}, FC, {{0, 0xFF00}}, {}, FN | FC},
    {"BICB #0x0F, R0", {{0, 0x12FF}}, {}, 0, {{0, 0x12F0}}, {}, FN},
    {"BIS #0x8000, R0", {{0, 0x0001}}, {}, FV, {{0, 0x8001}}, {}, FN},
    {"BISB #0x34, R1", {{1, 0x1200}}, {}, 0, {{1, 0x1234}}, {}, 0},
    {"BIS R0, @#0x1000", {{0, 0x0F00}}, {{0x1000, 0x00F0}}, 0, {}, {{0x1000, 0x0FF0}}, 0},
    {"BICB R0, @#0x1001", {{0, 0x0001}}, {{0x1000, 0x0303}}, 0, {}, {{0x1000, 0x0203}}, 0},
    // XOR Rn, dst
    {"XOR R1, R0", {{0, 0x0FF0}, {1, 0xFF00}}, {}, FC | FV, {{0, 0xF0F0}, {1, 0xFF00}}, {}, FN | FC},
    {"XOR R1, @#0x1000", {{1, 0x00FF}}, {{0x1000, 0x00FF}}, 0, {}, {{0x1000, 0}}, FZ},
};
INSTANTIATE_TEST_SUITE_P(Double, FamiliesT11, ::testing::ValuesIn(kDoubleOperand));

const ProgramCase kSingleOperand[] = {
    {"CLR R0", {{0, 0x1234}}, {}, FN | FV | FC, {{0, 0}}, {}, FZ},
    {"CLRB R0", {{0, 0x1234}}, {}, 0, {{0, 0x1200}}, {}, FZ},
    {"CLR @#0x1000", {}, {{0x1000, 0x1234}}, 0, {}, {{0x1000, 0}}, FZ},
    {"COM R0", {{0, 0}}, {}, 0, {{0, 0xFFFF}}, {}, FN | FC},
    {"COMB R0", {{0, 0x12FF}}, {}, 0, {{0, 0x1200}}, {}, FZ | FC},
    {"INC R0", {{0, 0x7FFF}}, {}, FC, {{0, 0x8000}}, {}, FN | FV | FC},
    {"INC R0", {{0, 0xFFFF}}, {}, 0, {{0, 0}}, {}, FZ},
    {"INCB R0", {{0, 0x127F}}, {}, 0, {{0, 0x1280}}, {}, FN | FV},
    {"INC @#0x1000", {}, {{0x1000, 5}}, 0, {}, {{0x1000, 6}}, 0},
    {"INCB @#0x1001", {}, {{0x1000, 0x00FF}}, 0, {}, {{0x1000, 0x01FF}}, 0},
    {"DEC R0", {{0, 0x8000}}, {}, FC, {{0, 0x7FFF}}, {}, FV | FC},
    {"DEC R0", {{0, 1}}, {}, 0, {{0, 0}}, {}, FZ},
    {"DECB R0", {{0, 0x0100}}, {}, 0, {{0, 0x01FF}}, {}, FN},
    {"NEG R0", {{0, 0x8000}}, {}, 0, {{0, 0x8000}}, {}, FN | FV | FC},
    {"NEG R0", {{0, 0}}, {}, FC, {{0, 0}}, {}, FZ},
    {"NEG R0", {{0, 1}}, {}, 0, {{0, 0xFFFF}}, {}, FN | FC},
    {"NEGB R0", {{0, 0x0080}}, {}, 0, {{0, 0x0080}}, {}, FN | FV | FC},
    {"ADC R0", {{0, 0x7FFF}}, {}, FC, {{0, 0x8000}}, {}, FN | FV},
    {"ADC R0", {{0, 0xFFFF}}, {}, FC, {{0, 0}}, {}, FZ | FC},
    {"ADC R0", {{0, 0x7FFF}}, {}, 0, {{0, 0x7FFF}}, {}, 0},
    {"ADCB R0", {{0, 0x017F}}, {}, FC, {{0, 0x0180}}, {}, FN | FV},
    {"SBC R0", {{0, 0}}, {}, FC, {{0, 0xFFFF}}, {}, FN | FC},
    {"SBC R0", {{0, 0x8000}}, {}, FC, {{0, 0x7FFF}}, {}, FV},
    {"SBCB R0", {{0, 0x1200}}, {}, FC, {{0, 0x12FF}}, {}, FN | FC},
    // without a carry in SBC subtracts nothing and clears V and C
    {"SBC R0", {{0, 0}}, {}, FN | FV, {{0, 0}}, {}, FZ},
    {"SBC R0", {{0, 0x8000}}, {}, FZ, {{0, 0x8000}}, {}, FN},
    {"SBC R0", {{0, 5}}, {}, 0, {{0, 5}}, {}, 0},
    {"SBCB R0", {{0, 0x1280}}, {}, 0, {{0, 0x1280}}, {}, FN},
    {"SBC @#0x1000", {}, {{0x1000, 0x0001}}, FC, {}, {{0x1000, 0}}, FZ},
    {"TST R0", {{0, 0x8000}}, {}, FC | FV, {{0, 0x8000}}, {}, FN},
    {"TSTB R0", {{0, 0xFF00}}, {}, FC, {}, {}, FZ},
    {"TST @#0x1000", {}, {{0x1000, 0}}, 0, {{7, 0x8004}}, {{0x1000, 0}}, FZ},
    // shifts: V = N xor C afterwards
    {"ROR R0", {{0, 0x0001}}, {}, 0, {{0, 0}}, {}, FZ | FV | FC},
    {"ROR R0", {{0, 0x0002}}, {}, FC, {{0, 0x8001}}, {}, FN | FV},
    {"RORB R0", {{0, 0x1201}}, {}, FC, {{0, 0x1280}}, {}, FN | FC},
    {"ROL R0", {{0, 0x8000}}, {}, 0, {{0, 0}}, {}, FZ | FV | FC},
    {"ROL R0", {{0, 0x4000}}, {}, FC, {{0, 0x8001}}, {}, FN | FV},
    {"ROLB R0", {{0, 0x0080}}, {}, FC, {{0, 0x0001}}, {}, FV | FC},
    {"ASR R0", {{0, 0x8001}}, {}, 0, {{0, 0xC000}}, {}, FN | FC},
    {"ASR R0", {{0, 0x0002}}, {}, FC, {{0, 0x0001}}, {}, 0},
    {"ASRB R0", {{0, 0x1281}}, {}, 0, {{0, 0x12C0}}, {}, FN | FC},
    {"ASL R0", {{0, 0x4000}}, {}, FC, {{0, 0x8000}}, {}, FN | FV},
    {"ASL R0", {{0, 0x8000}}, {}, 0, {{0, 0}}, {}, FZ | FV | FC},
    {"ASLB R0", {{0, 0x12C0}}, {}, 0, {{0, 0x1280}}, {}, FN | FC},
    {"ASL @#0x1000", {}, {{0x1000, 0x0101}}, 0, {}, {{0x1000, 0x0202}}, 0},
    // SWAB: N and Z from the new low byte
    {"SWAB R0", {{0, 0x80FF}}, {}, FV | FC, {{0, 0xFF80}}, {}, FN},
    {"SWAB R0", {{0, 0x00FF}}, {}, 0, {{0, 0xFF00}}, {}, FZ},
    {"SWAB @#0x1000", {}, {{0x1000, 0x1234}}, 0, {}, {{0x1000, 0x3412}}, 0},
    // SXT: N and C kept, Z = N was clear
    {"SXT R0", {{0, 0x1234}}, {}, FN | FC | FV, {{0, 0xFFFF}}, {}, FN | FC},
    {"SXT R0", {{0, 0x1234}}, {}, FZ, {{0, 0}}, {}, FZ},
    {"SXT @#0x1000", {}, {{0x1000, 0x1234}}, FN, {}, {{0x1000, 0xFFFF}}, FN},
};
INSTANTIATE_TEST_SUITE_P(Single, FamiliesT11, ::testing::ValuesIn(kSingleOperand));

// The PSW instructions and the condition-code operates.
const ProgramCase kStatus[] = {
    // MFPS to a register sign-extends the PSW's low byte (0xE0 priority 7 + N C)
    {"MFPS R0", {{0, 0x1234}}, {}, FN | FC, {{0, 0xFFE9}}, {}, FN | FC},
    {"MFPS @#0x1000", {}, {{0x1000, 0xAAAA}}, FZ, {}, {{0x1000, 0xAAE4}}, FN},
    // MTPS loads the whole word (the chip takes only the low byte)
    {"MTPS #0x010F", {}, {}, 0, {}, {}, FN | FZ | FV | FC},
    {"MTPS R0", {{0, 0x0004}}, {}, FN, {}, {}, FZ},
    {"CLC", {}, {}, 0xF, {}, {}, FN | FZ | FV},
    {"CCC", {}, {}, 0xF, {}, {}, 0},
    {"SEV", {}, {}, FC, {}, {}, FV | FC},
    {"SCC", {}, {}, 0, {}, {}, 0xF},
    {"NOP", {}, {}, FZ, {{7, 0x8002}}, {}, FZ},
};
INSTANTIATE_TEST_SUITE_P(Status, FamiliesT11, ::testing::ValuesIn(kStatus));

// Every condition-code operate, 000240-000277: the flags named in bits 0-3
// (N 8, Z 4, V 2, C 1) are cleared or set, the others kept.
TEST_F(T11Test, ConditionCodeOperatesChangeExactlyTheirFlags) {
  for (uint16_t opcode = 0000240; opcode <= 0000277; ++opcode) {
    const bool set = opcode & 020;
    const int named = opcode & 017;
    for (const int before : {0, 0xF, FN | FV, FZ | FC}) {
      SCOPED_TRACE(testing::Message() << std::oct << opcode << " flags " << before);
      SetUp();
      setFlags(before);
      load(".word " + std::to_string(opcode));
      step();
      EXPECT_EQ(flags(), set ? (before | named) : (before & ~named));
      EXPECT_EQ(M::r[7], 0x8002);
    }
  }
}

TEST_F(T11Test, MtpsKeepsTheWholeWordAndMfpsFoldsTheFlags) {
  load("MTPS #0x012B\nMFPS R0");
  step();
  EXPECT_EQ(M::f, 0x012B);  // whole word, as loaded
  EXPECT_EQ(M::priority(), 1);
  step();
  EXPECT_EQ(M::r[0], 0x002B);
}

}  // namespace
}  // namespace testT11
