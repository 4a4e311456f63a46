// The bit-addressed memory: the page map, field reads and writes of every size
// across word and page boundaries, the video mirror, byte and pixel access.
#include "fixture34010.h"

using namespace test34010;

namespace {

class Memory : public Cpu {
protected:
  void SetUp() override {
    Cpu::SetUp();
    pokeWords(kData, {0x1234, 0x5678, 0x9ABC, 0xDEF0});
  }
  static void setPixelSize(uint32_t size) { M::IoRegisterWrite(M::kIoBase + 16 * M::PSIZE, size); }
};

TEST_F(Memory, TheBoardMapBacksFortySevenPages) {
  EXPECT_EQ(M::pagesAllocated, 47u);
  EXPECT_EQ(M::page_map[0], M::byte_space);
  EXPECT_EQ(M::page_map[8192], M::page_map[8191] + M::kPageBytes);  // the ROM's allocation reaches past the top
  EXPECT_EQ(M::page_map[9], M::zero_page);
  EXPECT_EQ(M::reverse_map[0], 0u);
  M::SetPC(0xFFE12340);
  EXPECT_EQ(M::GetPC(), 0xFFE12340u);
}

// Power-on zeroes every page but those lying wholly inside the region its
// caller fills: a page the region only reaches into is zeroed too.
TEST_F(Memory, PowerOnLeavesOnlyWhollyFilledPagesUnzeroed) {
  constexpr uint32_t kGraphics = 0x2000000;                 // map pages 64 to 88, one allocation
  constexpr uint32_t kPageBits = 8 * M::kPageBytes;
  const uint32_t marked[] = {kData, kGraphics, kGraphics + kPageBits - 16, kGraphics + 2 * kPageBits,
                             kGraphics + 3 * kPageBits, 0xFFE00000};
  struct Case { uint32_t filledFrom, filledBytes; bool kept[6]; };
  const Case cases[] = {
      {0, 0, {false, false, false, false, false, false}},
      // Pages 64 and 65 whole, 66 only in part.
      {kGraphics, 2 * M::kPageBytes + 1, {false, true, true, false, false, false}},
      // From inside page 64 to inside page 67: pages 65 and 66 whole.
      {kGraphics + 8, 3 * M::kPageBytes, {false, false, false, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filled from 0x" << std::hex << c.filledFrom << ", " << c.filledBytes);
    for (uint32_t a : marked) M::poke16(a, 0xA55A);
    M::powerOn(c.filledFrom, c.filledBytes);
    for (size_t i = 0; i < std::size(marked); ++i) EXPECT_EQ(M::peek16(marked[i]), c.kept[i] ? 0xA55A : 0) << i;
  }
}

TEST_F(Memory, FieldReads) {
  struct Case { uint32_t offset; unsigned size; bool extend; uint32_t want; };
  const Case cases[] = {
      {8, 16, false, 0x7812},        // straddles two words
      {12, 24, true, 0xFFC56781},    // needs the second 32-bit fetch; bits 24-31 copy bit 23
      {12, 24, false, 0x00C56781},
      {4, 32, false, 0xC5678123},
      {2, 1, true, 0xFFFFFFFF},
      {0, 5, false, 0x14},
      {16, 16, true, 0x5678},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
    setField(0, c.size, c.extend);
    EXPECT_EQ(M::FieldRead0(kData + c.offset), c.want);
  }
}

// A field that reaches exactly one bit past the first 32-bit window (offset =
// 32 - size + 1) takes its top bit from the second fetch.
TEST_F(Memory, FieldReadsTheBitJustPastTheFirstWindow) {
  struct Case { uint32_t offset; unsigned size; uint32_t want; };
  for (const Case& c : {Case{9, 24, 0xFF800000}, Case{13, 20, 0xFFF80000}, Case{8, 24, 0x00000000}}) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
    pokeWords(kData, {0x0000, 0x0000, 0x0001, 0x0000});
    setField(0, c.size, true);
    EXPECT_EQ(M::FieldRead0(kData + c.offset), c.want);
  }
}

TEST_F(Memory, FieldWritesKeepTheBitsAround) {
  struct Case { uint32_t offset; unsigned size; uint32_t value; uint16_t w0, w1, w2, w3; };
  const Case cases[] = {
      {8, 16, 0xABCD, 0xCD34, 0x56AB, 0x9ABC, 0xDEF0},   // one 32-bit read-modify-write
      {0, 16, 0xFFFF1111, 0x1111, 0x5678, 0x9ABC, 0xDEF0},
      {16, 32, 0xCAFEBABE, 0x1234, 0xBABE, 0xCAFE, 0xDEF0},  // 64-bit window at an odd word
      {4, 8, 0xEE, 0x1EE4, 0x5678, 0x9ABC, 0xDEF0},
      {28, 20, 0xFFFFF, 0x1234, 0xF678, 0xFFFF, 0xDEF0},
      {0, 32, 0x0, 0x0000, 0x0000, 0x9ABC, 0xDEF0},
      {0, 17, 0x1FFFF, 0xFFFF, 0x5679, 0x9ABC, 0xDEF0},   // 17 bits: the 32-bit writer
      {16, 17, 0x10000, 0x1234, 0x0000, 0x9ABD, 0xDEF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
    pokeWords(kData, {0x1234, 0x5678, 0x9ABC, 0xDEF0});
    setField(1, c.size, false);
    M::FieldWrite1(kData + c.offset, c.value);
    EXPECT_EQ(M::peek16(kData), c.w0);
    EXPECT_EQ(M::peek16(kData + 16), c.w1);
    EXPECT_EQ(M::peek16(kData + 32), c.w2);
    EXPECT_EQ(M::peek16(kData + 48), c.w3);
  }
}

// With the palette plane shown to the CPU, bit 0x1FFFF0 is the last word of the
// palette plane and 0x200000 its first: a field across them uses both pages.
TEST_F(Memory, FieldsAcrossPagesFollowTheMap) {
  M::VRAM_ptr = M::page_map[4];
  M::PAL_ONLY_STATE = 1;
  M::poke16(0x1FFFF0, 0xAAAA);
  M::poke16(0x200000, 0xBBBB);
  EXPECT_EQ(M::page_map[4][0x3FFFE], 0xAA);
  setField(0, 32, false);
  EXPECT_EQ(M::FieldRead0(0x1FFFF0), 0xBBBBAAAAu);
  M::FieldWrite0(0x1FFFF8, 0x12345678);
  EXPECT_EQ(M::peek16(0x1FFFF0), 0x78AA);
  EXPECT_EQ(M::peek16(0x200000), 0x3456);
  EXPECT_EQ(M::peek16(0x200010), 0x0012);
}

TEST_F(Memory, ColourWritesMirrorThePaletteRegister) {
  M::PAL_ONLY_STATE = 0;
  M::PAL_WRITE_64 = 0x0077007700770077ull;
  M::ram_write_b(0x8, 0x12);
  EXPECT_EQ(M::page_map[0][1], 0x12);
  EXPECT_EQ(M::page_map[4][1], 0x77);
  setField(0, 16, false);
  M::FieldWrite0(0x100, 0xBEEF);
  EXPECT_EQ(M::peek16(0x100), 0xBEEF);
  EXPECT_EQ(M::peek16(0x200100), 0x0077);
  M::PAL_ONLY_STATE = 1;
  M::ram_write_b(0x10, 0x34);
  EXPECT_EQ(M::page_map[4][2], 0x00);
}

// A word written across two 16-bit words of the colour plane mirrors the
// palette register, unshifted, under the same shifted mask.
TEST_F(Memory, UnalignedColourWordsMirrorThePaletteRegister) {
  M::PAL_ONLY_STATE = 0;
  M::PAL_WRITE_64 = 0x1234123412341234ull;
  M::poke32(0x200100, 0xAAAAAAAA);
  M::ram_write_w(0x108, 0xBEEF, 0xFFFF);
  EXPECT_EQ(M::peek32(0x100), 0x00BEEF00u);
  EXPECT_EQ(M::peek32(0x200100), 0xAA3412AAu);
}

TEST_F(Memory, ByteAndPixelReads) {
  EXPECT_EQ(M::FieldReadB(kData + 3), uint32_t(int8_t(0x1234 >> 3)));
  EXPECT_EQ(M::FieldReadB(kData + 8), 0x12u);
  EXPECT_EQ(M::FieldReadB(kData + 40), 0xFFFFFF9Au);
  setPixelSize(8);
  EXPECT_EQ(M::SH_PSIZE, 3u);
  EXPECT_EQ(M::PIX_ADDR_MASK, 0xFFFFFFF8u);
  EXPECT_EQ(M::PIX_BIT_MASK, 255u);
  EXPECT_EQ(M::FieldReadP(kData + 8), 0x12u);
  // Below 8 bits a read gives the lowest pixel of the addressed byte, while a
  // write places the pixel at its bit position.
  setPixelSize(4);
  EXPECT_EQ(M::FieldReadP(kData + 4), 0x4u);
  M::FieldWriteP(kData + 4, 0x9);
  EXPECT_EQ(M::peek16(kData), 0x1294);
}

TEST_F(Memory, PixelSizeRegister) {
  struct Case { uint32_t size, shift, addrMask, bitMask; };
  for (const Case& c : {Case{1, 0, 0xFFFFFFFF, 1}, Case{2, 1, 0xFFFFFFFE, 3}, Case{16, 4, 0xFFFFFFF0, 65535},
                        Case{32, 5, 0xFFFFFFE0, 65535}}) {
    SCOPED_TRACE(c.size);
    setPixelSize(c.size);
    EXPECT_EQ(M::SH_PSIZE, c.shift);
    EXPECT_EQ(M::PIX_ADDR_MASK, c.addrMask);
    EXPECT_EQ(M::PIX_BIT_MASK, c.bitMask);
  }
  setPixelSize(0);  // ignored
  EXPECT_EQ(M::SH_PSIZE, 5u);
  M::IoRegisterWrite(M::kIoBase + 16 * M::CONVDP, 0x17);
  EXPECT_EQ(M::SH_CONVDP, 31u - 0x17);
}

// Pages with no memory read zeros and drop writes, with one line the first time.
TEST_F(Memory, UnmappedPagesReadZerosAndDropWrites) {
  setField(0, 32, false);
  testing::internal::CaptureStderr();
  M::FieldWrite0(0x800000, 0xFFFFFFFF);
  M::FieldWrite0(0x1200000, 0xFFFFFFFF);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(M::FieldRead0(0x800000), 0u);
  EXPECT_EQ(M::FieldRead0(0x1200000), 0u);
  for (size_t i = 0; i < M::kPageBytes; ++i) ASSERT_EQ(M::zero_page[i], 0) << i;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_NE(err.find("0x00800000"), std::string::npos);
}

TEST_F(Memory, WritesAboveTheDirectAreaPassTheDecoding) {
  setField(0, 16, false);
  M::FieldWrite0(0x1407FF0, 0x1111);
  EXPECT_TRUE(testboard34010::writes.empty());
  M::FieldWrite0(0x1408000, 0x2222);
  ASSERT_EQ(testboard34010::writes.size(), 1u);
  EXPECT_EQ(testboard34010::writes[0].bitaddr, 0x1408000u);
  M::FieldWrite0(0xFFE00000, 0x3333);  // refused by the board
  EXPECT_EQ(M::peek16(0xFFE00000), 0);
}

}  // namespace
