// The eight addressing modes on general registers, SP and PC, as source and
// destination, word and byte. Each case is one assembled program run to its end.
#include "fixtureT11.h"

namespace testT11 {
namespace {

class AddressingT11 : public T11Test, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(AddressingT11, OperandAndSideEffects) { runCase(GetParam()); }

const ProgramCase kSourceModes[] = {
    // mode 0-7 on R1
    {"MOV R1, R0", {{1, 0x1234}}, {}, 0, {{0, 0x1234}}, {}, 0},
    {"MOV (R1), R0", {{1, 0x1000}}, {{0x1000, 0xBEEF}}, 0, {{0, 0xBEEF}, {1, 0x1000}}, {}, FN},
    {"MOV (R1)+, R0", {{1, 0x1000}}, {{0x1000, 0x0042}}, 0, {{0, 0x0042}, {1, 0x1002}}, {}, 0},
    {"MOVB (R1)+, R0", {{1, 0x1000}}, {{0x1000, 0x8012}}, 0, {{0, 0x0012}, {1, 0x1001}}, {}, 0},
    {"MOVB (R1)+, R0", {{1, 0x1001}}, {{0x1000, 0x8012}}, 0, {{0, 0xFF80}, {1, 0x1002}}, {}, FN},
    {"MOV @(R1)+, R0", {{1, 0x1000}}, {{0x1000, 0x1010}, {0x1010, 0x5555}}, 0, {{0, 0x5555}, {1, 0x1002}}, {}, 0},
    // a deferred byte operand keeps bit 0 of its pointer; the register steps by 2
    {"MOVB @(R1)+, R0", {{1, 0x1000}}, {{0x1000, 0x1011}, {0x1010, 0x7F01}}, 0, {{0, 0x007F}, {1, 0x1002}}, {}, 0},
    // a deferred word operand clears it
    {"MOV @(R1)+, R0", {{1, 0x1000}}, {{0x1000, 0x1011}, {0x1010, 0x7F01}}, 0, {{0, 0x7F01}}, {}, 0},
    {"MOV -(R1), R0", {{1, 0x1002}}, {{0x1000, 0xAAAA}}, 0, {{0, 0xAAAA}, {1, 0x1000}}, {}, FN},
    {"MOVB -(R1), R0", {{1, 0x1002}}, {{0x1000, 0x34AA}}, 0, {{0, 0x0034}, {1, 0x1001}}, {}, 0},
    {"MOV @-(R1), R0", {{1, 0x1002}}, {{0x1000, 0x1010}, {0x1010, 0x4321}}, 0, {{0, 0x4321}, {1, 0x1000}}, {}, 0},
    {"MOV 4(R1), R0", {{1, 0x1000}}, {{0x1004, 0x0F0F}}, 0, {{0, 0x0F0F}, {1, 0x1000}}, {}, 0},
    {"MOV -2(R1), R0", {{1, 0x1002}}, {{0x1000, 0x0101}}, 0, {{0, 0x0101}}, {}, 0},
    // the index wraps at 16 bits
    {"MOV 0x1010(R1), R0", {{1, 0xFFF0}}, {{0x1000, 0x0202}}, 0, {{0, 0x0202}}, {}, 0},
    // an odd indexed word address is made even (the chip would trap on it)
    {"MOV 1(R1), R0", {{1, 0x1000}}, {{0x1000, 0x0303}}, 0, {{0, 0x0303}}, {}, 0},
    {"MOVB 1(R1), R0", {{1, 0x1000}}, {{0x1000, 0x0303}}, 0, {{0, 0x0003}}, {}, 0},
    {"MOV @2(R1), R0", {{1, 0x1000}}, {{0x1002, 0x1010}, {0x1010, 0x2222}}, 0, {{0, 0x2222}}, {}, 0},
    // PC: immediate, absolute, relative, relative deferred
    {"MOV #0x1234, R0", {}, {}, FC, {{0, 0x1234}, {7, 0x8004}}, {}, FC},
    {"MOVB #0x80, R1", {}, {}, 0, {{1, 0xFF80}, {7, 0x8004}}, {}, FN},
    {"MOV @#0x1000, R0", {}, {{0x1000, 0x9999}}, 0, {{0, 0x9999}, {7, 0x8004}}, {}, FN},
    {"MOV data, R0\nBR end\ndata: .word 0x7777\nend:", {}, {}, 0, {{0, 0x7777}}, {}, 0},
    {"MOV @ptr, R0\nBR end\nptr: .word 0x1000\nend:", {}, {{0x1000, 0x6666}}, 0, {{0, 0x6666}}, {}, 0},
    // SP steps by 2 also in byte operations
    {"MOVB (SP)+, R0", {}, {{0x0800, 0x0055}}, 0, {{0, 0x0055}, {6, 0x0802}}, {}, 0},
    {"MOV (SP)+, R0", {}, {{0x0800, 0x1111}}, 0, {{0, 0x1111}, {6, 0x0802}}, {}, 0},
    {"MOVB -(SP), R0", {}, {{0x07FE, 0x2233}}, 0, {{0, 0x0033}, {6, 0x07FE}}, {}, 0},
    {"MOV 2(SP), R0", {}, {{0x0802, 0x1357}}, 0, {{0, 0x1357}, {6, 0x0800}}, {}, 0},
    {"MOV @2(SP), R0", {}, {{0x0802, 0x1000}, {0x1000, 0x0404}}, 0, {{0, 0x0404}}, {}, 0},
    {"MOV @(SP)+, R0", {}, {{0x0800, 0x1000}, {0x1000, 0x0505}}, 0, {{0, 0x0505}, {6, 0x0802}}, {}, 0},
    // an indexed byte source on SP is read where SP + X points, odd or not
    {"MOVB 1(SP), R0", {}, {{0x0800, 0x3412}}, 0, {{0, 0x0034}, {6, 0x0800}}, {}, 0},
    // @-(Rn) steps by 2 for bytes too: the register holds a pointer
    {"MOVB @-(R1), R0", {{1, 0x1002}}, {{0x1000, 0x1011}, {0x1010, 0x7F01}}, 0, {{0, 0x007F}, {1, 0x1000}}, {}, 0},
};
INSTANTIATE_TEST_SUITE_P(Source, AddressingT11, ::testing::ValuesIn(kSourceModes));

const ProgramCase kDestinationModes[] = {
    {"MOV R0, R1", {{0, 0x8000}}, {}, 0, {{1, 0x8000}}, {}, FN},
    {"MOV R0, (R1)", {{0, 0x4444}, {1, 0x1000}}, {}, 0, {{1, 0x1000}}, {{0x1000, 0x4444}}, 0},
    {"MOV R0, (R1)+", {{0, 0x4444}, {1, 0x1000}}, {}, 0, {{1, 0x1002}}, {{0x1000, 0x4444}}, 0},
    {"MOVB R0, (R1)+", {{0, 0x0044}, {1, 0x1001}}, {{0x1000, 0x1111}}, 0, {{1, 0x1002}}, {{0x1000, 0x4411}}, 0},
    {"MOV R0, @(R1)+", {{0, 0x4444}, {1, 0x1000}}, {{0x1000, 0x1010}}, 0, {{1, 0x1002}}, {{0x1010, 0x4444}}, 0},
    {"MOV R0, -(R1)", {{0, 0x4444}, {1, 0x1002}}, {}, 0, {{1, 0x1000}}, {{0x1000, 0x4444}}, 0},
    {"MOVB R0, -(R1)", {{0, 0x0044}, {1, 0x1002}}, {{0x1000, 0x1111}}, 0, {{1, 0x1001}}, {{0x1000, 0x4411}}, 0},
    {"MOV R0, @-(R1)", {{0, 0x4444}, {1, 0x1002}}, {{0x1000, 0x1010}}, 0, {{1, 0x1000}}, {{0x1010, 0x4444}}, 0},
    {"MOV R0, 6(R1)", {{0, 0x4444}, {1, 0x1000}}, {}, 0, {}, {{0x1006, 0x4444}}, 0},
    {"MOV R0, @6(R1)", {{0, 0x4444}, {1, 0x1000}}, {{0x1006, 0x1010}}, 0, {}, {{0x1010, 0x4444}}, 0},
    {"MOV R0, @#0x1000", {{0, 0x4444}}, {}, 0, {{7, 0x8004}}, {{0x1000, 0x4444}}, 0},
    {"MOV R0, -(SP)", {{0, 0x4444}}, {}, 0, {{6, 0x07FE}}, {{0x07FE, 0x4444}}, 0},
    {"MOVB R0, -(SP)", {{0, 0x0044}}, {{0x07FE, 0x1111}}, 0, {{6, 0x07FE}}, {{0x07FE, 0x1144}}, 0},
    {"MOV R0, 4(SP)", {{0, 0x4444}}, {}, 0, {{6, 0x0800}}, {{0x0804, 0x4444}}, 0},
    // Byte destinations X(SP) and @X(SP) take SP + X with bit 0 cleared, as
    // word destinations do. A PDP-11 would address the odd byte: MOVB to 1(SP)
    // would change the high byte of the word at SP.
    {"MOVB R0, 1(SP)", {{0, 0x0044}}, {{0x0800, 0x1111}}, 0, {{6, 0x0800}}, {{0x0800, 0x1144}}, 0},
    {"CLRB -1(SP)", {}, {{0x07FE, 0x1234}}, 0, {{6, 0x0800}}, {{0x07FE, 0x1200}}, FZ},
    {"INCB 3(SP)", {}, {{0x0802, 0x01FF}}, 0, {}, {{0x0802, 0x0100}}, FZ},
    // the pointer of @X(SP) comes from the even word; a byte operand keeps its odd address
    {"MOVB R0, @1(SP)", {{0, 0x0044}}, {{0x0800, 0x1001}, {0x1000, 0x1111}}, 0, {}, {{0x1000, 0x4411}}, 0},
    {"MOVB R0, @-(R1)", {{0, 0x0044}, {1, 0x1002}}, {{0x1000, 0x1011}, {0x1010, 0x1111}}, 0, {{1, 0x1000}},
     {{0x1010, 0x4411}}, 0},
    // source side effects happen before the destination's
    {"MOV (R1)+, (R1)+", {{1, 0x1000}}, {{0x1000, 0x5151}}, 0, {{1, 0x1004}}, {{0x1002, 0x5151}}, 0},
    {"ADD (R1)+, (R1)", {{1, 0x1000}}, {{0x1000, 3}, {0x1002, 4}}, 0, {{1, 0x1002}}, {{0x1002, 7}}, 0},
    // MOV to PC jumps: PC is the only record of where execution is
    {"MOV #0x9000, PC", {}, {}, 0, {{7, 0x9000}}, {}, FN},
    {"MOV R1, SP\nMOV #7, -(SP)", {{1, 0x1000}}, {}, 0, {{6, 0x0FFE}}, {{0x0FFE, 7}}, 0},
};
INSTANTIATE_TEST_SUITE_P(Destination, AddressingT11, ::testing::ValuesIn(kDestinationModes));

// MOV and MOVB to memory go through the board's store decoding; the
// read-modify-write families store straight into the page.
TEST_F(T11Test, StoresThroughTheBoardOnlyForMoveClearSignExtendAndMfps) {
  struct Case {
    const char* program;
    size_t boardStores;
  } const cases[] = {
      {"MOV R0, @#0x1000", 1}, {"MOVB R0, @#0x1000", 1}, {"CLR @#0x1000", 1},  {"CLRB @#0x1000", 1},
      {"SXT @#0x1000", 1},     {"MFPS @#0x1000", 1},     {"INC @#0x1000", 0},  {"ADD R0, @#0x1000", 0},
      {"BISB R0, @#0x1000", 0}, {"SWAB @#0x1000", 0},    {"XOR R0, @#0x1000", 0}, {"TST @#0x1000", 0},
      {"MOV R0, R1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    testboardT11::stores.clear();
    load(c.program);
    step();
    EXPECT_EQ(testboardT11::stores.size(), c.boardStores);
    if (c.boardStores) {
      EXPECT_EQ(testboardT11::stores[0].address, 0x1000);
    }
  }
}

}  // namespace
}  // namespace testT11
