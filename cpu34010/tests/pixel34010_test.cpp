// Pixel and XY instructions over the video colour plane (one byte a pixel,
// 512 bytes a line): pixel size 8, destination and source pitch 4096 bits.
// Where these follow the board program rather than the chip: PIXBLT B,XY and
// FILL XY leave the B registers unchanged, and only those two block forms draw.
#include "fixture34010.h"

using namespace test34010;

namespace {

class Pixel : public Cpu {
protected:
  void SetUp() override {
    Cpu::SetUp();
    io(M::PSIZE, 8);
    io(M::CONVDP, 31 - 12);
    io(M::CONVSP, 31 - 12);
  }
  static void io(int n, uint32_t v) {
    M::setIoWord(n, uint16_t(v));
    M::IoRegisterWrite(M::kIoBase + 16u * n, v);
  }
  static uint32_t xy(int x, int y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; }
  static uint8_t pixel(int x, int y) { return M::page_map[0][y * 512 + x]; }
  static uint8_t& pixelRef(int x, int y) { return M::page_map[0][y * 512 + x]; }
};

TEST_F(Pixel, PixelTransfers) {
  reg(A1) = 0x2A;
  reg(A2) = 8 * 513;
  run1([](Assembler& a) { a.op(Op2::PIXT_R_I, A1, A2); });
  EXPECT_EQ(pixel(1, 1), 0x2A);
  setFlags(0);
  run1([](Assembler& a) { a.op(Op2::PIXT_I_R, A2, A3); });
  EXPECT_EQ(reg(A3), 0x2Au);
  EXPECT_EQ(flags(), FV);
  reg(A4) = 8 * 514;
  run1([](Assembler& a) { a.op(Op2::PIXT_I_R, A4, A3); });  // a zero pixel clears V
  EXPECT_EQ(flags(), 0);
  run1([](Assembler& a) { a.op(Op2::PIXT_I_I, A2, A4); });
  EXPECT_EQ(pixel(2, 1), 0x2A);
  reg(A5) = xy(3, 2);
  run1([](Assembler& a) { a.op(Op2::PIXT_R_IXY, A1, A5); });
  EXPECT_EQ(pixel(3, 2), 0x2A);
  run1([](Assembler& a) { a.op(Op2::PIXT_IXY_R, A5, A6); });
  EXPECT_EQ(reg(A6), 0x2Au);
  reg(A7) = xy(7, 3);
  run1([](Assembler& a) { a.op(Op2::PIXT_IXY_IXY, A5, A7); });
  EXPECT_EQ(pixel(7, 3), 0x2A);
}

// XY reads use the source pitch, XY writes the destination pitch.
TEST_F(Pixel, XyReadsUseTheSourcePitch) {
  io(M::CONVSP, 31 - 11);  // 256 bytes a row
  pixelRef(3, 1) = 0x2A;   // row 2 of the source pitch
  pixelRef(3, 2) = 0x11;
  reg(A1) = xy(3, 2);
  run1([](Assembler& a) { a.op(Op2::PIXT_IXY_R, A1, A2); });
  EXPECT_EQ(reg(A2), 0x2Au);
  reg(A3) = xy(5, 2);
  run1([](Assembler& a) { a.op(Op2::PIXT_IXY_IXY, A1, A3); });
  EXPECT_EQ(pixel(5, 2), 0x2A);
  EXPECT_EQ(pixel(5, 1), 0);
}

TEST_F(Pixel, XyOffsetAndConversion) {
  reg(B4) = 0x100;
  reg(A1) = xy(5, 2);
  run1([](Assembler& a) { a.op(Op2::CVXYL, A1, A2); });
  EXPECT_EQ(reg(A2), 0x100u + (2u << 12) + (5u << 3));
  reg(A1) = xy(-1, 1);
  run1([](Assembler& a) { a.op(Op2::CVXYL, A1, A2); });
  EXPECT_EQ(reg(A2), 0x100u + (1u << 12) - 8);
}

TEST_F(Pixel, DravPlotsColourOneAndSteps) {
  reg(B9) = 0x1234;
  reg(A1) = xy(2, -1);
  reg(A2) = xy(1, 1);
  run1([](Assembler& a) { a.op(Op2::DRAV, A1, A2); });
  EXPECT_EQ(pixel(1, 1), 0x34);
  EXPECT_EQ(reg(A2), xy(3, 0));
}

TEST_F(Pixel, XyArithmeticFlags) {
  struct Case { const char* name; Op2 op; uint32_t rd, rs, want; int wantFlags; int cycles; };
  const Case cases[] = {
      {"ADDXY wraps to 0", Op2::ADDXY, 0xFFFFFFFF, 0x00010001, 0, FN | FZ, 0},
      {"ADDXY", Op2::ADDXY, xy(3, 4), xy(1, 1), xy(4, 5), 0, 0},
      {"SUBXY negative", Op2::SUBXY, 0, xy(1, 1), xy(-1, -1), FV | FC, 0},
      {"CMPXY", Op2::CMPXY, xy(5, 5), xy(5, 7), xy(5, 5), FN | FC, 2},
      {"CMPXY equal Y", Op2::CMPXY, xy(9, 5), xy(5, 5), xy(9, 5), FZ, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reg(A2) = c.rd;
    reg(A1) = c.rs;
    EXPECT_EQ(run1([&](Assembler& a) { a.op(c.op, A1, A2); }), c.cycles);
    EXPECT_EQ(reg(A2), c.want);
    EXPECT_EQ(flags(), c.wantFlags);
  }
}

TEST_F(Pixel, WindowCheck) {
  reg(B5) = xy(10, 10);
  reg(B6) = xy(20, 20);
  struct Case { uint32_t point, code; };
  for (const Case& c : {Case{xy(15, 15), 0}, Case{xy(5, 5), 0xA0}, Case{xy(25, 25), 0x140}, Case{xy(15, 21), 0x100}}) {
    SCOPED_TRACE(c.point);
    reg(A1) = c.point;
    run1([](Assembler& a) { a.op(Op2::CPW, A1, A2); });
    EXPECT_EQ(reg(A2), c.code);
    EXPECT_EQ(flags() & FV, c.code ? FV : 0);
  }
  reg(A0) = xy(15, 15);  // cleared before it is read: tests (0, 0)
  run1([](Assembler& a) { a.op(Op2::CPW, A0, A0); });
  EXPECT_EQ(reg(A0), 0xA0u);
}

TEST_F(Pixel, ExpandingBlockTransfer) {
  M::poke16(kData, 0x00A5);
  M::poke16(kData + 16, 0x00FF);
  reg(B0) = kData;
  reg(B1) = 16;
  reg(B2) = xy(4, 1);
  reg(B3) = 4096;
  reg(B7) = xy(8, 2);
  reg(B8) = 0x05;
  reg(B9) = 0x09;
  for (int x = 0; x < 16; ++x) pixelRef(x, 1) = pixelRef(x, 2) = 0x33;
  run1([](Assembler& a) { a.emit(word::PIXBLT_BXY); });
  const uint8_t row0[] = {9, 5, 9, 5, 5, 9, 5, 9};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pixel(4 + i, 1), row0[i]) << i;
    EXPECT_EQ(pixel(4 + i, 2), 9) << i;
  }
  EXPECT_EQ(pixel(3, 1), 0x33);
  EXPECT_EQ(pixel(12, 1), 0x33);
  EXPECT_EQ(reg(B2), xy(4, 1));  // registers unchanged
  // Transparency on, COLOR0 = 0: only the one bits are drawn.
  io(M::CONTROL, 0x20);
  reg(B8) = 0;
  reg(B9) = 0x07;
  for (int x = 0; x < 16; ++x) pixelRef(x, 1) = 0x33;
  run1([](Assembler& a) { a.emit(word::PIXBLT_BXY); });
  const uint8_t row0t[] = {7, 0x33, 7, 0x33, 0x33, 7, 0x33, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel(4 + i, 1), row0t[i]) << i;
}

// With transparency on, the X term of the destination keeps its low 16 bits:
// X = 0x2001 (at 8 bits a pixel, 0x10008) starts at pixel 1 of its row.
TEST_F(Pixel, ExpandingBlockTransferWrapsItsXTermUnderTransparency) {
  M::poke16(kData, 0x0003);
  reg(B0) = kData;
  reg(B1) = 16;
  reg(B2) = xy(0x2001, 1);
  reg(B3) = 4096;
  reg(B7) = xy(2, 1);
  reg(B8) = 0;
  reg(B9) = 0x07;
  io(M::CONTROL, 0x20);
  run1([](Assembler& a) { a.emit(word::PIXBLT_BXY); });
  EXPECT_EQ(pixel(1, 1), 7);
  EXPECT_EQ(pixel(2, 1), 7);
  EXPECT_EQ(pixel(1, 17), 0);
  // Without transparency the whole term counts: 0x10008 bits on is row 16 further.
  io(M::CONTROL, 0);
  reg(B9) = 0x05;
  run1([](Assembler& a) { a.emit(word::PIXBLT_BXY); });
  EXPECT_EQ(pixel(1, 17), 5);
  EXPECT_EQ(pixel(2, 17), 5);
  EXPECT_EQ(pixel(1, 1), 7);
}

TEST_F(Pixel, FillXy) {
  reg(B2) = xy(10, 3);
  reg(B3) = 4096;
  reg(B9) = 0x3C;
  reg(B7) = xy(3, 0);
  run1([](Assembler& a) { a.emit(word::FILL_XY); });
  EXPECT_EQ(pixel(10, 3), 0);
  reg(B7) = xy(3, 2);
  run1([](Assembler& a) { a.emit(word::FILL_XY); });
  for (int y = 3; y < 5; ++y)
    for (int x = 9; x < 14; ++x) EXPECT_EQ(pixel(x, y), x >= 10 && x < 13 ? 0x3C : 0) << x << "," << y;
  reg(B7) = xy(-5, -5);  // negative counts draw nothing
  pixelRef(10, 3) = 0;
  run1([](Assembler& a) { a.emit(word::FILL_XY); });
  run1([](Assembler& a) { a.emit(word::PIXBLT_BXY); });
  EXPECT_EQ(pixel(10, 3), 0);
}

TEST_F(Pixel, OtherBlockFormsOnlySignal) {
  struct Case { uint16_t op; const char* message; };
  for (const Case& c : {Case{word::PIXBLT_LL, "Unimplemented PIXBLT LL"}, Case{word::PIXBLT_LXY, "Unimplemented PIXBLT LXY"},
                        Case{word::PIXBLT_XYL, "Unimplemented PIXBLT XYL"}, Case{word::PIXBLT_BL, "Unimplemented PIXBLT BL"}}) {
    SCOPED_TRACE(c.message);
    run1([&](Assembler& a) { a.emit(c.op); });
    EXPECT_STREQ(M::lastBreak, c.message);
  }
}

}  // namespace
