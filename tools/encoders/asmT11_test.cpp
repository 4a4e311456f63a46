// The assembler's encodings (octal, as the PDP-11 documents them), its
// directives and its diagnostics.
#include <stdexcept>

#include <gtest/gtest.h>

#include "asmT11.h"

namespace {

// Each source is assembled at origin 0x8000 and compared word by word. Branch offsets count words
// from the address after the instruction word: "BLO .-0x100+2" targets 0x7F02, and (0x7F02 -
// 0x8002) / 2 = -128 gives the low byte 0200 of 0103600. SOB counts backwards, so "SOB R1, ."
// gives (0x8002 - 0x8000) / 2 = 1.
TEST(AsmT11, EncodesEveryOperandFormAndFamily) {
  struct Case {
    const char* source;
    std::vector<uint16_t> words;
  } const cases[] = {
      {"MOV R1, R2", {0010102}},
      {"MOV #5, R0", {0012700, 5}},
      {"MOVB @#0x1000, (R3)+", {0113723, 0x1000}},
      {"ADD -(SP), @(R4)+", {0064634}},
      {"SUB @-(R2), -(R3)", {0165243}},
      {"CLR 4(R5)", {0005065, 4}},
      {"TST @6(R2)", {0005772, 6}},
      {"TST @(R2)", {0005772, 0}},
      {"CLRB @R3", {0105013}},
      {"MOV 0x8010, R0", {0016700, 0x000C}},   // PC-relative: target - address after the word
      {"MOV @0x8010, R0", {0017700, 0x000C}},
      {"MOV R0, 0x8010", {0010067, 0x000C}},
      {"CMP #1, #2", {0022727, 1, 2}},
      {"JSR PC, @#0x9000", {0004737, 0x9000}},
      {"JSR R5, (R1)", {0004511}},
      {"RTS PC", {0000207}},
      {"RTS R5", {0000205}},
      {"XOR R2, (R1)", {0074211}},
      {"BR .", {0000777}},
      {"BNE .+4", {0001001}},
      {"BLO .-0x100+2", {0103600}},
      {"SOB R1, .", {0077101}},
      {"SOB R1, .+2", {0077100}},
      {"EMT 3", {0104003}},
      {"TRAP 020", {0104420}},
      {"MTPS #0xE0", {0106427, 0xE0}},
      {"MFPS R0", {0106700}},
      {"SWAB R4", {0000304}},
      {"SXT (R1)", {0006711}},
      {"SEC", {0000261}},
      {"CCC", {0000257}},
      {"NOP", {0000240}},
      {"RTI", {0000002}},
      {"X = 3\n MOV #X*2+1, R1", {0012701, 7}},
      {"MOV #'A, R1 ; comment", {0012701, 'A'}},
      {".word 1, 0177777, -2", {1, 0xFFFF, 0xFFFE}},
      {".byte 1, 2, 3\n.even", {0x0201, 0x0003}},
      {".ascii \"AB;C\"", {0x4241, 0x433B}},
      {".asciz \"A\"", {0x0041}},
      {".blkw 2\n.word 5", {0, 0, 5}},
      {"BR fwd\n.blkw 3\nfwd: .word 0x77", {0000403, 0, 0, 0, 0x77}},
      {".org 0x8004\n.word 9", {0, 0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // words() pairs the little-endian bytes, so ".byte 1, 2, 3" plus the padding byte from .even
    // reads as 0x0201, 0x0003.
    EXPECT_EQ(asmT11::assemble(c.source, 0x8000).words(), c.words);
  }
}

// Expects symbol lookups to ignore case, two labels on one statement to share an address,
// predefined symbols to be visible, and a constant to take no space, so end() is 0x8004 after two
// two-byte instructions.
TEST(AsmT11, KnowsLabelsAndConstants) {
  const asmT11::Program p = asmT11::assemble("start: NOP\nloop: lab2: BR loop\nK = 0x20", 0x8000, {{"PRE", 5}});
  EXPECT_EQ(p.symbol("start"), 0x8000);
  EXPECT_EQ(p.symbol("LOOP"), 0x8002);
  EXPECT_EQ(p.symbol("lab2"), 0x8002);
  EXPECT_EQ(p.symbol("k"), 0x20);
  EXPECT_EQ(p.symbol("pre"), 5);
  EXPECT_EQ(p.end(), 0x8004);
}

// "BR .+0x200" would need (0x8200 - 0x8002) / 2 = 255 words, beyond the signed 8-bit offset; "BR
// .+3" lands on an odd address; "SOB R1, .+4" would need a forward count.
TEST(AsmT11, RejectsWhatItCannotEncode) {
  const char* bad[] = {"FOO R1",          "MOV R1",         "MOV R1, nowhere", "BR .+0x200", "BR .+3",
                       "SOB R1, .+4",     "JSR 5, R1",      "RTS #1",          "MOV (R9), R0", "EMT 256",
                       ".org 0x7000",     ".blah",          "MOV #0x1000000, R0", "a: NOP\na: NOP"};
  for (const char* source : bad) {
    SCOPED_TRACE(source);
    EXPECT_THROW(asmT11::assemble(source, 0x8000), std::runtime_error);
  }
}

}  // namespace
