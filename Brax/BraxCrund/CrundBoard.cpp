#include "CrundBoard.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Audit.h"
#include "archive.h"
#include "Blitter.h"
#include "DecodedGraphics.h"
#include "tms34010.h"

static_assert(std::endian::native == std::endian::little, "the graphics banks hold little-endian words");

namespace crund {

Links links;
bool programRomLoaded;
uint32_t m_SYSCTRL;
int32_t cmosPage;
uint32_t autoerase[256];
uint32_t scanline;
int32_t want_skip;
uint16_t frame[kFrameHeight][kFrameWidth];
uint16_t pal[65536];
uint16_t palmapper2[256];

namespace {

bool palMapperBuilt;
constexpr int kLine = 512;

void InitPalMapper() {
  for (uint32_t g = 0; g < 256; ++g) palmapper2[g] = uint16_t((((g & 3) << 6) | ((g >> 2) & 15)) << 8);
  palMapperBuilt = true;
}

// Palette RAM word n.
uint16_t paletteWord(uint32_t n) { return machine::peek16(kPaletteRam + 16 * n); }

void load(const char* name, void* buffer, int size, int& ok) {
  if (!links.load || !links.load(name, buffer, size, 1)) ok = 0;
}

}  // namespace

uint8_t* colourPlane() { return machine::page_map[0]; }
uint8_t* palettePlane() { return machine::page_map[4]; }
uint8_t* cmosWindow() { return machine::hostByte(kCmosWindow); }
uint8_t* cmosBankPage(int page) { return machine::hostByte(kCmosBank) + kCmosPageBytes * (page & 3); }

namespace {
// The power-on of powerOn, leaving the memory LoadRomFiles fills whole unzeroed.
void powerOnFilling(uint32_t filledFrom, uint32_t filledBytes) {
  machine::powerOn(filledFrom, filledBytes);
  m_SYSCTRL = 0;
  cmosPage = -1;
  std::fill(std::begin(autoerase), std::end(autoerase), 0xFFFFFFFFu);
  scanline = 0;
  want_skip = 0;
  std::memset(frame, 0, sizeof frame);
  std::memset(pal, 0, sizeof pal);
  palMapperBuilt = false;
  SET_PAGE(0);
}
}  // namespace

void powerOn() { powerOnFilling(0, 0); }

int LoadRomFiles() {
  // The graphics banks are written whole below, from the image or the tiles kept.
  powerOnFilling(kGraphicsRom, 3 * kGraphicsBankBytes);
  int ok = 1;
  load("fixedcpu.KLD", machine::hostByte(kProgramRom), kProgramRomBytes, ok);
  programRomLoaded = ok;
  // Nine plane images, two bits a pixel; bank b takes planes 3b, 3b + 1, 3b + 2
  // of this offset table as its bit pairs 0-1, 2-3 and 4-5.
  static constexpr uint32_t kPlaneOffsets[9] = {0, 0x60000, 0xC0000, 0x20000, 0x80000,
                                                0xE0000, 0x40000, 0xA0000, 0x100000};
  // Kept from one start to the next, with the tiles the last images made.
  static std::vector<uint8_t> planes;
  static DecodedGraphics decoded;
  planes.assign(kGraphicsRomFileBytes, 0);
  int graphicsOk = 1;
  load("grom.KLD", planes.data(), kGraphicsRomFileBytes, graphicsOk);
  if (!graphicsOk) {
    // An archive that cannot be read has had its own line.
    if (ArchiveProblem() == nullptr)
      std::fprintf(stderr, "CRUNDEL: graphics ROM image \"grom.KLD\" missing or short; its missing planes stay blank\n");
    ok = 0;
  }
  uint8_t* graphics = machine::hostByte(kGraphicsRom);
  decoded.Decode(planes.data(), kGraphicsRomFileBytes, graphics, 3 * kGraphicsBankBytes, [&] {
    constexpr uint32_t kPlaneBytes = 0x20000;
    static_assert(4 * kPlaneBytes == kGraphicsBankBytes, "each plane byte gives four pixels of the bank");
    // Eight plane bytes at a time. The four 2-bit fields of a plane byte go
    // one to a pixel byte (the words are little-endian, as the board's
    // memory is); the planes above it are shifted by 2 and 4 in each byte.
    const auto spread = [](uint32_t v) { return (v | v << 6 | v << 12 | v << 18) & 0x03030303u; };
    for (int b = 0; b < 3; ++b) {
      uint8_t* bank = graphics + b * kGraphicsBankBytes;
      const uint8_t* low = planes.data() + kPlaneOffsets[3 * b];
      const uint8_t* middle = planes.data() + kPlaneOffsets[3 * b + 1];
      const uint8_t* high = planes.data() + kPlaneOffsets[3 * b + 2];
      static_assert(kPlaneBytes % 8 == 0);
      for (uint32_t i = 0; i < kPlaneBytes; i += 8) {
        uint8_t l[8], m[8], h[8];
        std::memcpy(l, low + i, 8);
        std::memcpy(m, middle + i, 8);
        std::memcpy(h, high + i, 8);
        uint32_t pixels[8];
        for (int k = 0; k < 8; ++k) pixels[k] = spread(l[k]) | spread(m[k]) << 2 | spread(h[k]) << 4;
        std::memcpy(bank + 4 * i, pixels, sizeof pixels);
      }
    }
  });
  return ok;
}

void LoadEE() {
  uint8_t* bank = cmosBankPage(0);
  if (!links.load || !links.load("EEROM.KLD", bank, kCmosPages * kCmosPageBytes, 0))
    std::memset(bank, 0xCD, kCmosPages * kCmosPageBytes);
  std::memcpy(cmosWindow(), cmosBankPage(0), kCmosPageBytes);
}

void SaveEE() {}

int Init() {
  const int ok = LoadRomFiles();
  machine::Reset();
  // The board program's patch of the game program.
  machine::poke16(0xFFE0F680, 0x0003);
  return ok;
}

void SYSCTRL(uint32_t v) {
  if (((m_SYSCTRL ^ v) & 0xFFFF) == 0) return;
  const uint32_t changed = m_SYSCTRL ^ v;
  m_SYSCTRL = v;
  if (changed & 0x20) {
    machine::PAL_ONLY_STATE = (v & 0x20) ? 0 : 1;
    machine::VRAM_ptr = (v & 0x20) ? colourPlane() : palettePlane();
  }
  const int page = int((v >> 6) & 3);
  if (page != cmosPage) {
    if (cmosPage >= 0) std::memcpy(cmosBankPage(cmosPage), cmosWindow(), kCmosPageBytes);
    std::memcpy(cmosWindow(), cmosBankPage(page), kCmosPageBytes);
    cmosPage = page;
  }
}

void VBlankRender(bool, unsigned from, unsigned to) {
  if (want_skip == 0 && to == 256) machine::gCrundHitVBlank_fraction = 1;
  const unsigned f = std::min(from, 255u), t = std::min(to, 256u);
  const uint8_t* colour = colourPlane();
  const uint8_t* palette = palettePlane();
  if (want_skip == 0) {
    if (!palMapperBuilt) InitPalMapper();
    // Palette changes made during a frame show from the next frame on.
    if (f == 0)
      for (uint32_t g = 0; g < 64; ++g)
        for (uint32_t k = 0; k < 64; ++k) pal[palmapper2[g] + k] = CrundColorMap::PaletteMap[paletteWord(64 * g + k)];
    for (unsigned y = f; y < t; ++y) {
      const uint8_t* c = colour + y * kLine;
      const uint8_t* p = palette + y * kLine;
      uint16_t* out = frame[y];
      static_assert(kFrameWidth % 8 == 0);
      for (int x = 0; x < kFrameWidth; x += 8) {
        // Eight pixels at a time: one read of each plane, one write of the line.
        uint8_t cs[8], ps[8];
        std::memcpy(cs, c + x, 8);
        std::memcpy(ps, p + x, 8);
        uint16_t pixels[8];
        for (int k = 0; k < 8; ++k) pixels[k] = pal[((ps[k] << 8) | cs[k]) & 0xCF3F];
        std::memcpy(out + x, pixels, sizeof pixels);
      }
    }
  }
  uint8_t* colourRw = colourPlane();
  uint8_t* paletteRw = palettePlane();
  for (unsigned y = f; y < t; ++y) {
    if (autoerase[y]) continue;
    std::memcpy(colourRw + y * kLine, colourRw + 510 * kLine, kLine);
    std::memcpy(paletteRw + y * kLine, paletteRw + 510 * kLine, kLine);
  }
}

}  // namespace crund

using namespace crund;

int machine::HW_special(uint32_t& bitaddr, int value) {
  const uint32_t a = bitaddr;
  if (a >= 0x1800000 && a <= 0x1820000) {
    bitaddr = a & ~0x10000u;  // 0x1810000 and above alias the palette RAM
    return 1;
  }
  if (a == kBlitterBase) {
    Blitter blitter = boardBlitter();
    if (blitter.Blit(unsigned(value))) raise_int(1);
    return 0;
  }
  if (a == kBlitterPalette) {
    const uint64_t lane = uint16_t(value);
    PAL_WRITE_64 = lane | lane << 16 | lane << 32 | lane << 48;
    return 1;
  }
  if (a > kBlitterBase && a <= kBlitterBase + 0xA0) return 1;
  if (a >= kIoBase && a <= kIoBase + 0x1F0) {
    IoRegisterWrite(a, uint32_t(value));
    return 1;
  }
  if (a == kInputPort || a == kInputPort + 0x60) return 0;
  if (a == kSoundPort) {
    if ((value & 0xFF00) == 0xFF00 && links.soundCommand) links.soundCommand(value & 0xFF);
    return 0;
  }
  if (a == kSystemControl) {
    SYSCTRL(uint32_t(value));
    return 0;
  }
  hitbreak("bad write");
  return 0;
}

void machine::ScanlineBump() {
  const uint32_t vcount = uint16_t(ioWord(VCOUNT) + 1);
  setIoWord(VCOUNT, uint16_t(vcount));
  scanline = vcount & 0x1FF;
  if (scanline < 256) autoerase[scanline] = m_SYSCTRL & 0x10;
  if (scanline != 0 && scanline % 16 == 0 && GRAPHICS_FLAG) VBlankRender(true, scanline - 16, scanline);
  if (scanline == ioWord(DPYINT)) raise_int(10);
  if (scanline >= ioWord(VTOTAL)) {
    scanline = 0;
    setIoWord(VCOUNT, 0);
    const bool paused = game.pauseReasons && game.pauseReasons() != 0;
    if ((GRAPHICS_FLAG || paused) && links.vsync) links.vsync();
  }
}

void machine::ResetBoard() {
  GRAPHICS_FLAG = 0;
  std::fill(std::begin(autoerase), std::end(autoerase), 0xFFFFFFFFu);
  poke16(kInputPort + 0x30, 0xFFFF);
  STORE_AUDIT(33, 0, nullptr);
}
