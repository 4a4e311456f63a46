// The encoder against the instruction encodings, and its refusals.
#include <stdexcept>

#include <gtest/gtest.h>

#include "asm34010.h"

using namespace asm34010;

namespace {

// Each case gets a fresh assembler and is compared after finish(). Register fields follow the
// header's layout: ADD A1,A2 is 0x4000 | 1 << 5 | 2 = 0x4022, and MOVK 32 keeps only 0 in its
// five-bit field, giving 0x1803.
TEST(Asm34010, Encodings) {
  struct Case { const char* name; std::function<void(Assembler&)> code; std::vector<uint16_t> words; };
  const Case cases[] = {
      {"ADD A1,A2", [](Assembler& a) { a.op(Op2::ADD, A1, A2); }, {0x4022}},
      {"SUB B3,B4", [](Assembler& a) { a.op(Op2::SUB, B3, B4); }, {0x4474}},
      {"MOVE B1,SP", [](Assembler& a) { a.move(B1, SP); }, {0x4C3F}},
      {"MOVE A5,B9", [](Assembler& a) { a.move(A5, B9); }, {0x4EA9}},
      {"MOVE *A0,A2,1", [](Assembler& a) { a.move(FieldMove::I_R, A0, A2, 1); }, {0x8602}},
      {"MOVE A11,*A0(8),0", [](Assembler& a) { a.moveToDisp(A11, A0, 8); }, {0xB160, 0x0008}},
      {"MOVE @x,A1,0", [](Assembler& a) { a.moveFromAbs(0xC00001C0, A1); }, {0x05A1, 0x01C0, 0xC000}},
      {"MOVK 10,A11", [](Assembler& a) { a.movk(10, A11); }, {0x194B}},
      {"MOVK 32,A3", [](Assembler& a) { a.movk(32, A3); }, {0x1803}},
      {"SRA 4,A2", [](Assembler& a) { a.srak(4, A2); }, {0x2B82}},
      {"BTST 3,A2", [](Assembler& a) { a.btstk(3, A2); }, {0x1F82}},
      {"CMPI 1,A2", [](Assembler& a) { a.cmpi(1, A2); }, {0x0B42, 0xFFFE}},
      {"MOVI 0x12345678,B1", [](Assembler& a) { a.movi(0x12345678, B1); }, {0x09F1, 0x5678, 0x1234}},
      {"SETF 16,1,0", [](Assembler& a) { a.setf(16, true, 0); }, {0x0570}},
      {"SETF 32,0,1", [](Assembler& a) { a.setf(32, false, 1); }, {0x0740}},
      {"EXGF A5,1", [](Assembler& a) { a.op(Op1::EXGF1, A5); }, {0xD705}},
      {"MMTM SP,list", [](Assembler& a) { a.mmtm(SP, 0x8001); }, {0x098F, 0x8001}},
      {"RETS 2", [](Assembler& a) { a.rets(2); }, {0x0962}},
      {"JAUC abs", [](Assembler& a) { a.ja(Cond::UC, 0xFFE00000u); }, {0xC080, 0x0000, 0xFFE0}},
      {"DSJS back 1", [](Assembler& a) { Label l = a.here_label(); a.dsjs(A10, l); }, {0x3C2A}},
      {"JREQ back 7", [](Assembler& a) {
         Label l = a.here_label();
         for (int i = 0; i < 6; ++i) a.emit(word::NOP);
         // The label is at word 0 and the jump at word 6, so the displacement counts from word 7:
         // 0 - 7 = -7, the low byte 0xF9 of 0xCAF9.
         a.jr(Cond::EQ, l);
       }, {0x0300, 0x0300, 0x0300, 0x0300, 0x0300, 0x0300, 0xCAF9}},
      {"JRUC long forward", [](Assembler& a) { Label l = a.newLabel(); a.jrl(Cond::UC, l); a.emit(0); a.bind(l); }, {0xC000, 0x0001, 0x0000}},
      {"CALLR self", [](Assembler& a) { Label l = a.here_label(); a.callr(l); }, {0x0D3F, 0xFFFE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Assembler a(0xFFE00000);
    c.code(a);
    // finish() resolves label fixups, so forward targets are filled in here; JRUC long forward
    // binds at word 3 and counts from word 2, giving 0x0001.
    EXPECT_EQ(a.finish(), c.words);
  }
}

TEST(Asm34010, LabelsAndBytes) {
  Assembler a(0x1000000);
  Label target = a.newLabel();
  a.calla(target);
  a.bind(target);
  // CALLA is its opcode word plus a 32-bit address, 3 words or 0x30 bits, and bytes() splits each
  // word low byte first: 0x0D5F, then 0x0030 and 0x0100.
  EXPECT_EQ(a.address(target), 0x1000030u);
  const std::vector<uint8_t> bytes = a.bytes();
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x5F, 0x0D, 0x30, 0x00, 0x00, 0x01}));
}

TEST(Asm34010, Refusals) {
  // In order: registers from both files, MOVK 0 below its 1-32 range, a short jump 200 words
  // forward beyond its reach, a label never bound, a label bound twice and padding below here().
  const std::function<void(Assembler&)> bad[] = {
      [](Assembler& a) { a.op(Op2::ADD, A1, B2); },
      [](Assembler& a) { a.movk(0, A1); },
      [](Assembler& a) { Label l = a.newLabel(); a.jr(Cond::UC, l); for (int i = 0; i < 200; ++i) a.emit(0); a.bind(l); },
      [](Assembler& a) { Label l = a.newLabel(); a.jr(Cond::UC, l); },
      [](Assembler& a) { Label l = a.here_label(); a.bind(l); },
      [](Assembler& a) { a.emit(0); a.padTo(0); },
  };
  for (size_t i = 0; i < std::size(bad); ++i) {
    SCOPED_TRACE(i);
    Assembler a(0);
    // finish() sits inside the block because the refusals that rest on labels come from their
    // resolution there.
    EXPECT_THROW({ bad[i](a); a.finish(); }, std::runtime_error);
  }
}

}  // namespace
