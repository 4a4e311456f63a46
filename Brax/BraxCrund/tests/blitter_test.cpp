// The DMA blitter through its control write: modes, clipping, source steps,
// the palette stamp, the cycle charge and the completion interrupt.
#include "Blitter.h"
#include "crund_fixture.h"

using namespace crundtest;

namespace {

class Blit : public Board {
protected:
  void SetUp() override {
    Board::SetUp();
    uint8_t* gfx = M::hostByte(crund::kGraphicsRom);
    for (int i = 0; i < 64; ++i) gfx[0x1000 + i] = uint8_t(i % 4 == 1 ? 0 : i);  // every fourth byte transparent
  }
  // Registers 1-9, then the control word through the write decoding.
  static void blit(uint32_t control, int16_t offset, uint32_t src, int x, int y, int w, int h, int palette = 0x5A,
                   int colour = 0x3C) {
    const uint32_t regs[] = {uint16_t(offset), src & 0xFFFF, src >> 16, uint32_t(x), uint32_t(y), uint32_t(w),
                             uint32_t(h), uint32_t(palette), uint32_t(colour)};
    for (int n = 0; n < 9; ++n) write16(crund::kBlitterBase + 16u * (n + 1), regs[n]);
    write16(crund::kBlitterBase, control);
  }
  static uint8_t at(int x, int y) { return crund::colourPlane()[y * 512 + x]; }
  static uint8_t paletteAt(int x, int y) { return crund::palettePlane()[y * 512 + x]; }
  static bool interrupted() { return M::ioWord(M::INTPEND) & 0x2; }
  static constexpr uint32_t kSrc = 0x1000 * 8;  // graphics byte 0x1000
};

TEST_F(Blit, ControlWithoutGoClearsSizeAndColours) {
  blit(0x0002, 0, kSrc, 0, 0, 4, 4);
  Blitter b = boardBlitter();
  EXPECT_EQ(b.width(), 0);
  EXPECT_EQ(b.height(), 0);
  EXPECT_EQ(b.palette(), 0);
  EXPECT_EQ(b.colour(), 0);
  EXPECT_EQ(b.dst_x(), 0);
  EXPECT_FALSE(interrupted());
  EXPECT_EQ(at(0, 0), 0);
}

TEST_F(Blit, ModesPerPixel) {
  struct Case { unsigned mode; uint8_t want[4]; bool stamped[4]; };
  // Source row from byte 0x1000: 0, 0 (transparent), 2, 3; the mirrored modes
  // start at byte 0x1003 and read 3, 2, 0 (transparent), 0.
  const Case cases[] = {
      {3, {0, 0, 2, 3}, {1, 1, 1, 1}},
      {2, {0xEE, 0xEE, 2, 3}, {0, 0, 1, 1}},
      {34, {0xEE, 0xEE, 2, 3}, {0, 0, 1, 1}},
      {8, {0xEE, 0xEE, 0x3C, 0x3C}, {0, 0, 1, 1}},
      {12, {0x3C, 0x3C, 0x3C, 0x3C}, {1, 1, 1, 1}},
      {18, {3, 2, 0xEE, 0xEE}, {1, 1, 0, 0}},
      {50, {3, 2, 0xEE, 0xEE}, {1, 1, 0, 0}},
      {19, {3, 2, 0, 0}, {1, 1, 1, 1}},
      {24, {0x3C, 0x3C, 0xEE, 0xEE}, {1, 1, 0, 0}},
      {0, {0xEE, 0xEE, 0xEE, 0xEE}, {0, 0, 0, 0}},
      {10, {0xEE, 0xEE, 0x3C, 0x3C}, {0, 0, 1, 1}},  // as 8
      {15, {0x3C, 0x3C, 0x3C, 0x3C}, {1, 1, 1, 1}},  // as 12
      {26, {0x3C, 0x3C, 0xEE, 0xEE}, {1, 1, 0, 0}},  // as 24
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    for (int x = 0; x < 8; ++x) crund::colourPlane()[10 * 512 + x] = 0xEE, crund::palettePlane()[10 * 512 + x] = 0;
    const bool mirrored = c.mode == 18 || c.mode == 50 || c.mode == 19 || c.mode == 24 || c.mode == 26;
    M::setIoWord(M::INTPEND, 0);
    M::clocks = 1000;
    blit(0x8000 | c.mode, 0, kSrc + (mirrored ? 3 * 8 : 0), 2, 10, 4, 1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(at(2 + i, 10), c.want[i]) << i;
      EXPECT_EQ(paletteAt(2 + i, 10), c.stamped[i] ? 0x5A : 0) << i;
    }
    EXPECT_EQ(at(6, 10), 0xEE);
    EXPECT_TRUE(interrupted());
    EXPECT_EQ(M::clocks, 1000 - 4);
    EXPECT_EQ(boardBlitter().src_addr(), kSrc + (mirrored ? 3 * 8 : 0));  // registers keep their values
  }
}

// Clipped at the right edge: 12 pixels a row, the source still steps by the
// whole width, (offset + 20 + 3) & ~3.
TEST_F(Blit, ClippingKeepsTheSourceStep) {
  uint8_t* gfx = M::hostByte(crund::kGraphicsRom);
  for (int i = 0; i < 64; ++i) gfx[0x2000 + i] = uint8_t(i + 1);
  blit(0x8003, 4, 0x2000 * 8, 500, 3, 20, 2);
  EXPECT_EQ(at(500, 3), 1);
  EXPECT_EQ(at(511, 3), 12);
  EXPECT_EQ(at(500, 4), 1 + ((4 + 20 + 3) & ~3));
  EXPECT_EQ(crund::colourPlane()[5 * 512 + 0], 0);  // nothing wrapped into the next line
  EXPECT_EQ(M::clocks, 1000 - 24);
}

// The mirrored modes read each row leftwards from its start and step the
// source by (offset - width + 3) & ~3, which may be negative.
TEST_F(Blit, MirroredRowsStepByOffsetLessWidth) {
  uint8_t* gfx = M::hostByte(crund::kGraphicsRom);
  for (int i = 0; i < 64; ++i) gfx[0x3000 + i] = uint8_t(i + 1);
  struct Case { int16_t offset; int step; };
  for (const Case& c : {Case{16, 12}, Case{0, -4}, Case{6, 4}}) {
    SCOPED_TRACE(c.offset);
    const int start = 0x3000 + 32;
    blit(0x8013, c.offset, uint32_t(start) * 8, 0, 7, 4, 2);
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(at(i, 7 + row), start + row * c.step - i - 0x3000 + 1) << row << " " << i;
  }
}

TEST_F(Blit, EmptyBadAndOutOfRangeBlits) {
  struct Case { const char* name; unsigned control; int x, y, w, h; int cycles; };
  const Case cases[] = {
      {"width 0", 0x8003, 0, 0, 0, 5, 0},
      {"start beyond the right edge", 0x8003, 600, 0, 20, 5, 0},
      {"start beyond the bottom", 0x8003, 0, 520, 20, 5, 0},
      {"mode 5 draws nothing", 0x8005, 0, 0, 2, 2, 4},
      {"mode above 50", 0x803F, 0, 0, 2, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    M::setIoWord(M::INTPEND, 0);
    M::clocks = 1000;
    blit(c.control, 0, kSrc, c.x, c.y, c.w, c.h);
    EXPECT_TRUE(interrupted());
    EXPECT_EQ(M::clocks, 1000 - c.cycles);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(1, 1), 0);
  }
  EXPECT_STREQ(M::lastBreak, "Bad Blit");
}

// A source near the top of the 32 Mbit window lies past the graphics memory:
// those bytes read as transparent.
TEST_F(Blit, SourceBeyondTheGraphicsMemory) {
  blit(0x8003, 0, 0x1FFFFF8, 0, 0, 16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(at(x, y), 0);
  uint8_t* gfx = M::hostByte(crund::kGraphicsRom);
  gfx[25 * 0x10000 - 1] = 0x21;  // the last byte that exists
  blit(0x8003, 0, (25 * 0x10000 - 2) * 8, 0, 0, 4, 1);
  EXPECT_EQ(at(1, 0), 0x21);
  EXPECT_EQ(at(2, 0), 0);
}

// With interrupts enabled the blit's completion enters trap 1 at once.
TEST_F(Blit, CompletionInterruptIsTaken) {
  M::poke32(0xFFFFFFE0u - 32, 0xFFE00400);
  M::regTMS[15] = 0x1010000;
  M::setIoWord(M::INTENB, 0x2);
  M::SetPsw(M::kStatusIE);
  blit(0x8003, 0, kSrc, 0, 0, 1, 1);
  EXPECT_EQ(M::GetPC(), 0xFFE00400u);
  EXPECT_FALSE(interrupted());
}

}  // namespace
