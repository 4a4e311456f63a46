// The board's write decoding, system control with the CMOS page switch, the
// scanline step with its display interrupt, the band renderer and line erase,
// ROM and CMOS image loading.
#include <algorithm>

#include "Audit.h"
#include "crund_fixture.h"

using namespace crundtest;

namespace {

TEST_F(Board, WriteDecoding) {
  write16(0x1810020, 0x1234);  // aliases the palette RAM
  EXPECT_EQ(M::peek16(0x1800020), 0x1234);
  write16(crund::kSoundPort, 0x00A5);
  write16(crund::kSoundPort, 0xFF05);
  EXPECT_EQ(sounds, std::vector<int>{5});
  EXPECT_EQ(M::peek16(crund::kSoundPort), 0);  // unmapped: consumed, never stored
  write16(crund::kInputPort, 0x1111);
  EXPECT_EQ(M::peek16(crund::kInputPort), 0);
  write16(crund::kBlitterPalette, 0x0042);
  EXPECT_EQ(M::PAL_WRITE_64, 0x0042004200420042ull);
  EXPECT_EQ(M::peek16(crund::kBlitterPalette), 0x42);
  io(M::PSIZE, 8);
  EXPECT_EQ(M::SH_PSIZE, 3u);
  EXPECT_EQ(M::ioWord(M::PSIZE), 8);
  write16(crund::kProgramRom + 0x100, 0xBEEF);  // ROM is not written
  EXPECT_EQ(M::peek16(crund::kProgramRom + 0x100), 0);
  EXPECT_STREQ(M::lastBreak, "bad write");
}

TEST_F(Board, SystemControlPlanesAndCmosPages) {
  crund::LoadEE();
  crund::cmosBankPage(2)[0] = 0x22;
  crund::SYSCTRL(0x20);  // first change: loads page 0 without saving the window
  EXPECT_EQ(crund::cmosPage, 0);
  EXPECT_EQ(M::PAL_ONLY_STATE, 0u);
  EXPECT_EQ(M::VRAM_ptr, crund::colourPlane());
  crund::cmosWindow()[0] = 0x77;
  write16(crund::kSystemControl, 0x20 | 0x80);  // page 2: window saved into page 0
  EXPECT_EQ(crund::cmosBankPage(0)[0], 0x77);
  EXPECT_EQ(crund::cmosWindow()[0], 0x22);
  crund::cmosWindow()[0] = 0x99;
  write16(crund::kSystemControl, 0x20 | 0x80);  // the same value does nothing
  EXPECT_EQ(crund::cmosBankPage(2)[0], 0x22);
  crund::SYSCTRL(0x80);  // bit 5 clear: the CPU sees the palette plane only
  EXPECT_EQ(M::PAL_ONLY_STATE, 1u);
  EXPECT_EQ(M::VRAM_ptr, crund::palettePlane());
}

TEST_F(Board, ScanlineTimingAndDisplayInterrupt) {
  io(M::VTOTAL, 260);
  io(M::DPYINT, 200);
  for (int i = 0; i < 199; ++i) M::ScanlineBump();
  EXPECT_EQ(M::ioWord(M::INTPEND) & 0x400, 0);
  M::ScanlineBump();
  EXPECT_EQ(crund::scanline, 200u);
  EXPECT_EQ(M::ioWord(M::INTPEND) & 0x400, 0x400);
  for (int i = 0; i < 60; ++i) M::ScanlineBump();
  EXPECT_EQ(crund::scanline, 0u);
  EXPECT_EQ(M::ioWord(M::VCOUNT), 0);
}

// Colour 0x05 with palette byte 0x43 selects palette entry ((3 << 2) | 1) * 64 + 5.
TEST_F(Board, BandsConvertThroughThePalette) {
  const int shifts[3] = {0, 5, 10}, bits[3] = {5, 5, 5};
  CrundColorMap::InitializeMap(shifts, bits);
  EXPECT_EQ(CrundColorMap::PaletteMap[0x7C00], 0x001F);  // red
  EXPECT_EQ(CrundColorMap::BasicPalette[0], CrundColorMap::PaletteMap[0xFFFF]);
  M::poke16(crund::kPaletteRam + 16 * (13 * 64 + 5), 0x03E0);  // green
  crund::colourPlane()[20 * 512 + 7] = 0xC5;                   // colour bits 6-7 are ignored
  crund::palettePlane()[20 * 512 + 7] = 0x43;
  crund::VBlankRender(true, 0, 16);
  crund::VBlankRender(true, 16, 32);
  EXPECT_EQ(crund::frame[20][7], 0x03E0);
  EXPECT_EQ(crund::frame[20][8], 0);
  EXPECT_EQ(M::gCrundHitVBlank_fraction, 0u);
  crund::VBlankRender(true, 240, 256);
  EXPECT_EQ(M::gCrundHitVBlank_fraction, 1u);
  M::gCrundHitVBlank_fraction = 0;
  crund::want_skip = 1;  // a skipped frame does not end at line 256
  crund::VBlankRender(true, 240, 256);
  EXPECT_EQ(M::gCrundHitVBlank_fraction, 0u);
}

// The pixel index drops bits 4 and 5 of the palette byte (and 6 and 7 of the
// colour byte): palette bytes 0x43 and 0x73 select the same entry, 0x83 another.
TEST_F(Board, BandPixelIndexIgnoresPaletteBitsFourAndFive) {
  const int shifts[3] = {0, 5, 10}, bits[3] = {5, 5, 5};
  CrundColorMap::InitializeMap(shifts, bits);
  M::poke16(crund::kPaletteRam + 16 * (13 * 64 + 5), 0x03E0);  // (3 << 2 | 1) * 64 + 5
  M::poke16(crund::kPaletteRam + 16 * (14 * 64 + 5), 0x001F);  // (3 << 2 | 2) * 64 + 5
  const uint8_t paletteBytes[] = {0x43, 0x73, 0x53, 0x83};
  for (int x = 0; x < 4; ++x) {
    crund::colourPlane()[3 * 512 + x] = 0x05;
    crund::palettePlane()[3 * 512 + x] = paletteBytes[x];
  }
  crund::VBlankRender(true, 0, 16);
  EXPECT_EQ(crund::frame[3][0], 0x03E0);
  EXPECT_EQ(crund::frame[3][1], 0x03E0);
  EXPECT_EQ(crund::frame[3][2], 0x03E0);
  EXPECT_EQ(crund::frame[3][3], CrundColorMap::PaletteMap[0x001F]);
}

// The colours are taken from the palette RAM when the first band of a frame
// is drawn: a change in the middle of a frame shows from the next frame on.
TEST_F(Board, PaletteIsTakenAtTheFirstBand) {
  const int shifts[3] = {0, 5, 10}, bits[3] = {5, 5, 5};
  CrundColorMap::InitializeMap(shifts, bits);
  M::poke16(crund::kPaletteRam + 16 * 5, 0x03E0);
  crund::colourPlane()[3 * 512] = crund::colourPlane()[20 * 512] = 0x05;
  crund::VBlankRender(true, 0, 16);
  EXPECT_EQ(crund::frame[3][0], 0x03E0);
  M::poke16(crund::kPaletteRam + 16 * 5, 0x001F);
  crund::VBlankRender(true, 16, 32);
  EXPECT_EQ(crund::frame[20][0], 0x03E0);
  crund::VBlankRender(true, 0, 16);
  crund::VBlankRender(true, 16, 32);
  EXPECT_EQ(crund::frame[3][0], CrundColorMap::PaletteMap[0x001F]);
  EXPECT_EQ(crund::frame[20][0], CrundColorMap::PaletteMap[0x001F]);
}

// Lines whose erase bit was clear while the beam passed are copied from line 510
// right after their band is drawn; bands are drawn only once graphics are on.
TEST_F(Board, AutoEraseAfterTheBand) {
  io(M::VTOTAL, 300);
  crund::colourPlane()[510 * 512 + 3] = 0x11;
  crund::palettePlane()[510 * 512 + 3] = 0x22;
  for (int y : {100, 101, 255}) crund::colourPlane()[y * 512 + 3] = 0x33;
  crund::SYSCTRL(0x30);
  for (int i = 0; i < 99; ++i) M::ScanlineBump();
  crund::SYSCTRL(0x20);  // erase on while line 100 passes
  M::ScanlineBump();
  crund::SYSCTRL(0x30);
  for (int i = 100; i < 112; ++i) M::ScanlineBump();  // no graphics yet: no band
  EXPECT_EQ(crund::colourPlane()[100 * 512 + 3], 0x33);
  M::GRAPHICS_FLAG = 1;
  for (int i = 112; i < 254; ++i) M::ScanlineBump();
  crund::SYSCTRL(0x20);
  M::ScanlineBump();  // line 255 marked
  crund::SYSCTRL(0x30);
  EXPECT_EQ(crund::colourPlane()[255 * 512 + 3], 0x33);
  M::ScanlineBump();  // line 256 ends the band 240-255
  EXPECT_EQ(crund::colourPlane()[255 * 512 + 3], 0x11);
  EXPECT_EQ(crund::palettePlane()[255 * 512 + 3], 0x22);
  EXPECT_EQ(crund::colourPlane()[100 * 512 + 3], 0x33);  // its band went by before graphics were on
  EXPECT_EQ(crund::colourPlane()[101 * 512 + 3], 0x33);
  EXPECT_EQ(M::gCrundHitVBlank_fraction, 1u);
}

TEST_F(Board, ResetSetsTheBoardsShare) {
  crund::LoadEE();
  M::GRAPHICS_FLAG = 1;
  crund::autoerase[5] = 0;
  M::Reset();
  EXPECT_EQ(M::GRAPHICS_FLAG, 0u);
  EXPECT_NE(crund::autoerase[5], 0u);
  EXPECT_EQ(M::peek16(crund::kInputPort + 0x30), 0xFFFF);
  EXPECT_EQ(GET_AUD(33, nullptr), 0u);
}

TEST_F(Board, RomImagesLoadAndPlanesMerge) {
  std::vector<uint8_t> program(crund::kProgramRomBytes, 0);
  program[0] = 0x34;
  program[0x3FFFF] = 0x12;
  std::vector<uint8_t> grom(crund::kGraphicsRomFileBytes, 0);
  grom[0] = 0xE4;            // plane 0 of bank 0: pixels 0-3 get bit pairs 0, 1, 2, 3
  grom[0x60000] = 0x03;      // plane 1 of bank 0 (image 3): pixel 0 bits 2-3
  grom[0x20000 + 1] = 0xFF;  // plane 0 of bank 1 (image 1): pixels 4-7
  memoryMembers["fixedcpu.KLD"] = program;
  memoryMembers["grom.KLD"] = grom;
  EXPECT_EQ(crund::LoadRomFiles(), 1);
  EXPECT_EQ(M::peek16(crund::kProgramRom), 0x34);
  EXPECT_EQ(M::FieldReadB(0xFFFFFFF8) & 0xFF, 0x12u);
  const uint8_t* gfx = M::hostByte(crund::kGraphicsRom);
  EXPECT_EQ(gfx[0], 0x0C);
  EXPECT_EQ(gfx[1], 0x01);
  EXPECT_EQ(gfx[2], 0x02);
  EXPECT_EQ(gfx[3], 0x03);
  EXPECT_EQ(gfx[crund::kGraphicsBankBytes + 4], 0x03);
  // A short graphics image: one line, a failed load, the missing planes blank.
  memoryMembers["grom.KLD"].resize(0x10000);
  testing::internal::CaptureStderr();
  EXPECT_EQ(crund::LoadRomFiles(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("grom.KLD"), std::string::npos);
  EXPECT_EQ(gfx[0], 0x00);
  EXPECT_EQ(gfx[crund::kGraphicsBankBytes + 4], 0x00);
  memoryMembers.erase("fixedcpu.KLD");
  testing::internal::CaptureStderr();
  EXPECT_EQ(crund::LoadRomFiles(), 0);
  testing::internal::GetCapturedStderr();
}

// The first start patches one word of the game program: 0x0003 at 0xFFE0F680.
TEST_F(Board, FirstStartPatchesTheProgram) {
  std::vector<uint8_t> program(crund::kProgramRomBytes, 0xAB);
  memoryMembers["fixedcpu.KLD"] = program;
  memoryMembers["grom.KLD"] = std::vector<uint8_t>(crund::kGraphicsRomFileBytes, 0);
  EXPECT_EQ(crund::Init(), 1);
  EXPECT_EQ(M::peek16(0xFFE0F680), 0x0003);
  EXPECT_EQ(M::peek16(0xFFE0F670), 0xABAB);
  EXPECT_EQ(M::peek16(0xFFE0F690), 0xABAB);
}

TEST_F(Board, CmosImageMissingFillsWithCd) {
  crund::LoadEE();
  for (int p = 0; p < 4; ++p)
    EXPECT_TRUE(std::all_of(crund::cmosBankPage(p), crund::cmosBankPage(p) + 0x1000, [](uint8_t b) { return b == 0xCD; }));
  EXPECT_TRUE(std::all_of(crund::cmosWindow(), crund::cmosWindow() + 0x1000, [](uint8_t b) { return b == 0xCD; }));
  std::vector<uint8_t> image(0x4000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i / 0x1000 + 1);
  memoryMembers["EEROM.KLD"] = image;
  crund::LoadEE();
  EXPECT_EQ(crund::cmosBankPage(3)[0], 4);
  EXPECT_EQ(crund::cmosWindow()[0], 1);
}

}  // namespace
