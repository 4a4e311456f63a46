#include "CrundTestProgram.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "asm34010.h"

using namespace asm34010;

namespace crundtest {

namespace {

constexpr uint32_t kRom = 0xFFE00000;
constexpr uint32_t kRomBytes = 0x40000;
constexpr uint32_t kGraphicsHook = 0xFFE95EA0;  // the board switches graphics on at this JREQ
constexpr uint32_t kMain = 0xFFE96130;          // the JREQ's target, 40 words on
constexpr uint32_t kPatched = 0xFFE0F680;       // a word the board program overwrites
constexpr uint32_t kData = 0xFFF00000;          // tables in the program ROM

// Board addresses.
constexpr uint32_t kIo = 0xC0000000;
constexpr uint32_t io(int n) { return kIo + 16u * n; }
constexpr int VTOTAL = 7, DPYINT = 10, CONTROL = 11, INTENB = 17, INTPEND = 18, CONVSP = 19, CONVDP = 20, PSIZE = 21;
constexpr uint32_t kPaletteRam = 0x1800000;
constexpr uint32_t kBlitter = 0x1A80000;
constexpr uint32_t kInput = 0x1C00000;
constexpr uint32_t kSound = 0x1E00000;
constexpr uint32_t kSysCtrl = 0x1F00000;
constexpr uint32_t kPlayMode = 0x10865A0;   // below 48: a game in play
constexpr uint32_t kPlayerActive = 0x1086360;

// Graphics memory (bank 0, one byte a pixel).
constexpr uint32_t kLogo = 0;            // 64 x 32
constexpr uint32_t kDigits = 0x4000;     // ten 8 x 12 cells, 96 bytes each
constexpr int kLogoW = 64, kLogoH = 32, kDigitW = 8, kDigitH = 12;

// ROM tables.
constexpr uint32_t kPaletteTable = kData;           // 64 colour words
constexpr uint32_t kStepTable = kData + 64 * 16;    // 16 packed XY steps by stick bits
constexpr uint32_t kTitleBits = kStepTable + 16 * 32;  // 8 rows of 32 bits

constexpr uint32_t xy(int x, int y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; }

constexpr uint16_t kColours[9] = {0x0000, 0x0C06, 0x7FFF, 0x7C00, 0x03E0, 0x7FE0, 0x03FF, 0x7C1F, 0x2108};
enum Colour : uint32_t { Background = 1, White = 2, Red = 3, Green = 4, Yellow = 5, Cyan = 6, Grey = 8 };

// Field 0 is 16 bits, field 1 32 bits throughout.
void set16(Assembler& a, uint32_t address, uint32_t value) {
  a.movi(value, A0);
  a.moveToAbs(A0, address, 0);
}

// BLIT: A1 source bit address, A2 destination XY, A3 width/height XY, A4
// control (go | mode), A5 colour. Uses A6, A7.
void blitRoutine(Assembler& a, Label entry) {
  a.bind(entry);
  a.movi(kBlitter + 16, A6);
  a.op(Op2::XOR, A7, A7);
  a.move(FieldMove::R_IP, A7, A6, 0);  // offset 0
  a.move(FieldMove::R_IP, A1, A6, 1);  // source
  a.move(FieldMove::R_IP, A2, A6, 1);  // x, y
  a.move(FieldMove::R_IP, A3, A6, 1);  // width, height
  a.move(FieldMove::R_IP, A7, A6, 0);  // palette byte 0
  a.move(FieldMove::R_IP, A5, A6, 0);  // colour
  a.moveToAbs(A4, kBlitter, 0);
  a.rets();
}

// DIGITS: six digits of A0 at XY A8 (leftmost), through BLIT. Uses A0-A8.
void digitsRoutine(Assembler& a, Label entry, Label blit) {
  a.bind(entry);
  a.mmtm(SP, 0x0060);  // A9, A10
  a.movk(10, A10);
  a.addi(5 * 10, A8);  // rightmost cell
  a.movk(6, A9);
  Label next = a.here_label();
  a.op(Op2::XOR, A2, A2);
  a.move(A0, A3);
  a.op(Op2::DIVU, A10, A2);  // A2 = quotient, A3 = digit
  a.move(A2, A0);
  a.movi(kDigitW * kDigitH * 8, A1);
  a.op(Op2::MPYU, A3, A1);
  a.addi(kDigits * 8, A1);
  a.move(A8, A2);
  a.movi(xy(kDigitW, kDigitH), A3);
  a.movi(0x8002, A4);
  a.mmtm(SP, 0x8000 >> 0);  // A0
  a.callr(blit);
  a.mmfm(SP, 0x0001);
  a.subk(10, A8);
  a.dsj(A9, next);
  a.mmfm(SP, 0x0600);
  a.rets();
}

// PLAYER: A0 the player's eight stick bits, A5 address of its XY, A4 marker
// colour, A3 x of its eight boxes. Moves, draws the marker, the aim and the boxes.
void playerRoutine(Assembler& a, Label entry, Label blit) {
  a.bind(entry);
  a.mmtm(SP, 0xFFF0);  // A0-A11
  a.move(A0, A11);
  a.move(A3, A10);
  a.move(A4, A9);
  // Move by the left stick, undone when the new place leaves the window.
  a.move(A11, A1);
  a.andi(15, A1);
  a.sllk(5, A1);
  a.addi(kStepTable, A1);
  a.move(FieldMove::I_R, A1, A2, 1);
  a.move(FieldMove::I_R, A5, A6, 1);
  a.op(Op2::ADDXY, A2, A6);
  a.op(Op2::CPW, A6, A7);
  Label inside = a.newLabel();
  a.jr(Cond::NV, inside);
  a.op(Op2::SUBXY, A2, A6);
  a.bind(inside);
  a.move(FieldMove::R_I, A6, A5, 1);
  // Marker: a blitter colour fill.
  a.move(A6, A2);
  a.movi(xy(kMarkerSize, kMarkerSize), A3);
  a.movi(0x800C, A4);
  a.move(A9, A5);
  a.callr(blit);
  // Aim: eight DRAV steps along the right stick from the marker's centre.
  a.move(A11, A1);
  a.srlk(4, A1);
  a.andi(15, A1);
  Label noAim = a.newLabel();
  a.jr(Cond::EQ, noAim);
  a.sllk(5, A1);
  a.addi(kStepTable, A1);
  a.move(FieldMove::I_R, A1, A2, 1);
  a.movi(xy(kMarkerSize / 2, kMarkerSize / 2), A7);
  a.op(Op2::ADDXY, A6, A7);
  a.movk(Yellow, A0);
  a.move(A0, B9);
  a.movk(10, A8);
  Label aim = a.here_label();
  a.op(Op2::DRAV, A2, A7);
  a.dsjs(A8, aim);
  a.bind(noAim);
  // Eight boxes: move bits 0-3, shoot bits 4-7; lit white, else grey.
  a.movi(xy(8, 8), A0);
  a.move(A0, B7);
  a.movi(xy(0, 226), A6);
  a.op(Op2::ADD, A10, A6);
  a.movk(8, A8);
  Label box = a.here_label();
  a.movk(Grey, A0);
  a.btstk(0, A11);
  Label unlit = a.newLabel();
  a.jr(Cond::EQ, unlit);
  a.movk(White, A0);
  a.bind(unlit);
  a.move(A0, B9);
  a.move(A6, B2);
  a.emit(word::FILL_XY);
  a.srlk(1, A11);
  a.addk(11, A6);
  a.dsjs(A8, box);
  a.mmfm(SP, 0x0FFF);
  a.rets();
}

// The high score's CMOS entry: four score bytes, "TAK", the check byte.
// LOADHS: A14 = the stored score when its check byte matches, else 0.
void loadHighScore(Assembler& a, Label entry) {
  a.bind(entry);
  a.movi(kHighScoreCmos, A1);
  a.op(Op2::XOR, A14, A14);
  a.op(Op2::XOR, A2, A2);  // sum
  a.movk(4, A3);
  Label score = a.here_label();
  a.op(Op2::MOVB_I_R, A1, A0);
  a.andi(0xFF, A0);
  a.op(Op2::ADD, A0, A2);
  a.sllk(8, A14);
  a.op(Op2::OR, A0, A14);
  a.addk(16, A1);
  a.dsjs(A3, score);
  a.movk(3, A3);
  Label initials = a.here_label();
  a.op(Op2::MOVB_I_R, A1, A0);
  a.andi(0xFF, A0);
  a.op(Op2::ADD, A0, A2);
  a.addk(16, A1);
  a.dsjs(A3, initials);
  a.op(Op1::NOT, A2);
  a.andi(0xFF, A2);
  a.op(Op2::MOVB_I_R, A1, A0);
  a.andi(0xFF, A0);
  a.op(Op2::CMP, A0, A2);
  Label valid = a.newLabel();
  a.jr(Cond::EQ, valid);
  a.op(Op2::XOR, A14, A14);
  a.bind(valid);
  a.rets();
}

// SAVEHS: A14 into the CMOS entry with its initials and check byte.
void saveHighScore(Assembler& a, Label entry) {
  a.bind(entry);
  a.movi(kHighScoreCmos, A1);
  a.op(Op2::XOR, A2, A2);
  a.move(A14, A4);
  a.movk(4, A3);
  Label score = a.here_label();
  a.rlk(8, A4);  // most significant byte first
  a.move(A4, A0);
  a.andi(0xFF, A0);
  a.op(Op2::ADD, A0, A2);
  a.op(Op2::MOVB_R_I, A0, A1);
  a.addk(16, A1);
  a.dsjs(A3, score);
  for (char c : {'T', 'A', 'K'}) {
    a.movi(uint32_t(c), A0);
    a.op(Op2::ADD, A0, A2);
    a.op(Op2::MOVB_R_I, A0, A1);
    a.addk(16, A1);
  }
  a.op(Op1::NOT, A2);
  a.op(Op2::MOVB_R_I, A2, A1);
  a.rets();
}

void sound(Assembler& a, int id) { set16(a, kSound, 0xFF00u | uint32_t(id)); }

// Plays `id` when any of `mask` is in A0 (the newly pressed bits).
void soundOnPress(Assembler& a, uint32_t mask, int id) {
  a.move(A0, A1);
  a.andi(mask, A1);
  Label none = a.newLabel();
  a.jr(Cond::EQ, none);
  a.mmtm(SP, 0x8000);
  sound(a, id);
  a.mmfm(SP, 0x0001);
  a.bind(none);
}

std::vector<uint16_t> program(uint32_t& irqAddress, uint32_t& mainEnd) {
  Assembler a(kRom);
  Label mainLoop = a.newLabel();
  // Start-up.
  a.setf(16, false, 0);
  a.setf(32, false, 1);
  a.movi(0x1100000, SP);
  set16(a, io(PSIZE), 8);
  set16(a, io(CONVDP), 31 - 12);  // 512 bytes a line
  set16(a, io(CONVSP), 31 - 12);
  set16(a, io(CONTROL), 0);
  set16(a, io(VTOTAL), 300);
  set16(a, io(DPYINT), 257);
  set16(a, kSysCtrl, 0x30);  // colour plane with the palette mirror, no erase, CMOS page 0
  // Palette: 64 colours from the ROM table into palette group 0.
  a.movi(kPaletteTable, A1);
  a.movi(kPaletteRam, A2);
  a.movi(64, A3);
  Label copy = a.here_label();
  a.move(FieldMove::IP_IP, A1, A2, 0);
  a.dsjs(A3, copy);
  // Players in play for the settings bridge, start places, score.
  set16(a, kPlayMode, 0);
  set16(a, kPlayerActive, 1);
  a.movi(xy(kPlayerStartX[0], kPlayerStartY), A0);
  a.moveToAbs(A0, kPlayerXY, 1);
  a.movi(xy(kPlayerStartX[1], kPlayerStartY), A0);
  a.moveToAbs(A0, kPlayerXY + 32, 1);
  a.op(Op2::XOR, A13, A13);
  a.op(Op2::XOR, A12, A12);
  a.op(Op2::XOR, A9, A9);
  a.moveToAbs(A9, kFrameCounter, 1);
  // Implied graphics registers.
  a.movi(4096, B3);  // DPTCH
  a.op(Op2::XOR, B4, B4);  // OFFSET
  a.movi(xy(0, 24), B5);  // WSTART
  a.movi(xy(400 - kMarkerSize, 210 - kMarkerSize), B6);  // WEND
  sound(a, kTuneId);
  set16(a, io(INTENB), 0x400);
  a.emit(word::EINT);
  a.op(Op2::CMP, A0, A0);  // Z set for the JREQ that switches graphics on
  a.ja(Cond::UC, kGraphicsHook);
  if (a.here() > kPatched) throw std::runtime_error("start-up code reaches the patched word");

  a.padTo(kGraphicsHook);
  a.jr(Cond::EQ, mainLoop);
  a.padTo(kMain);
  a.bind(mainLoop);
  Label blit = a.newLabel(), digits = a.newLabel(), player = a.newLabel(), loadHs = a.newLabel(),
        saveHs = a.newLabel();
  // Wait for the next frame.
  Label wait = a.here_label();
  a.moveFromAbs(kFrameCounter, A0, 1);
  a.op(Op2::CMP, A0, A9);
  a.jr(Cond::EQ, wait);
  a.move(A0, A9);
  // Clear 400 x 256 with a blitter colour fill.
  a.op(Op2::XOR, A1, A1);
  a.op(Op2::XOR, A2, A2);
  a.movi(xy(400, 256), A3);
  a.movi(0x800C, A4);
  a.movk(Background, A5);
  a.callr(blit);
  // Logo: transparent copy moving right, two pixels a frame.
  a.move(A9, A2);
  a.sllk(1, A2);
  a.andi(255, A2);
  a.addi(xy(60, 110), A2);
  a.movi(kLogo * 8, A1);
  a.movi(xy(kLogoW, kLogoH), A3);
  a.movi(0x8002, A4);
  a.callr(blit);
  // Title from eight rows of 32 one-bit pixels.
  a.movi(kTitleBits, B0);
  a.movk(32, A0);
  a.move(A0, B1);
  a.movi(xy(8, 6), B2);
  a.movi(xy(32, 8), B7);
  a.movk(Background, A0);
  a.move(A0, B8);
  a.movk(Cyan, A0);
  a.move(A0, B9);
  a.emit(word::PIXBLT_BXY);
  // Dotted line of single pixels.
  a.movi(xy(0, 20), A2);
  a.movi(xy(4, 0), A3);
  a.movk(White, A1);
  a.movi(100, A4);
  Label dot = a.here_label();
  a.op(Op2::PIXT_R_IXY, A1, A2);
  a.op(Op2::ADDXY, A3, A2);
  a.dsjs(A4, dot);
  // Inputs (active low) and the newly pressed bits.
  a.moveFromAbs(kInput, A11, 1);
  a.op(Op1::NOT, A11);
  a.move(A11, A0);
  a.op(Op2::ANDN, A12, A0);
  a.move(A11, A12);
  soundOnPress(a, 0x00F0, kShotId);
  soundOnPress(a, 0xF000, kRifleId);
  soundOnPress(a, 0x30000, kCoinId);
  // Score while a right stick is held; the high score follows it in CMOS.
  a.callr(loadHs);
  a.move(A11, A0);
  a.andi(0xF0F0, A0);
  Label noScore = a.newLabel();
  a.jr(Cond::EQ, noScore);
  a.addk(1, A13);
  a.op(Op2::CMP, A14, A13);
  a.jr(Cond::LS, noScore);
  a.move(A13, A14);
  a.callr(saveHs);
  a.bind(noScore);
  a.moveToAbs(A13, kScore, 1);
  a.move(A13, A0);
  a.movi(xy(150, 4), A8);
  a.callr(digits);
  a.move(A14, A0);
  a.movi(xy(300, 4), A8);
  a.callr(digits);
  // Both players.
  for (int p = 0; p < 2; ++p) {
    a.move(A11, A0);
    if (p) a.srlk(8, A0);
    a.andi(0xFF, A0);
    a.movi(kPlayerXY + 32u * p, A5);
    a.movk(p ? Green : Red, A4);
    a.movi(p ? 300 : 12, A3);
    a.callr(player);
  }
  a.jrl(Cond::UC, mainLoop);

  blitRoutine(a, blit);
  digitsRoutine(a, digits, blit);
  playerRoutine(a, player, blit);
  loadHighScore(a, loadHs);
  saveHighScore(a, saveHs);
  // Display interrupt: count the frame, clear the requests.
  irqAddress = a.here();
  a.mmtm(SP, 0x8000);
  a.moveFromAbs(kFrameCounter, A0, 1);
  a.addk(1, A0);
  a.moveToAbs(A0, kFrameCounter, 1);
  a.op(Op2::XOR, A0, A0);
  a.moveToAbs(A0, io(INTPEND), 0);
  a.mmfm(SP, 0x0001);
  a.emit(word::RETI);
  mainEnd = a.here();
  if (mainEnd > kData) throw std::runtime_error("program reaches its tables");
  return a.finish();
}

void put16(std::vector<uint8_t>& rom, uint32_t bitaddr, uint16_t v) {
  const uint32_t at = (bitaddr - kRom) / 8;
  rom[at] = uint8_t(v);
  rom[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& rom, uint32_t bitaddr, uint32_t v) {
  put16(rom, bitaddr, uint16_t(v));
  put16(rom, bitaddr + 16, uint16_t(v >> 16));
}

std::vector<uint8_t> programRom() {
  std::vector<uint8_t> rom(kRomBytes, 0);
  uint32_t irq = 0, end = 0;
  const std::vector<uint16_t> words = program(irq, end);
  for (size_t i = 0; i < words.size(); ++i) put16(rom, kRom + uint32_t(i) * 16, words[i]);
  // Palette: the named colours, then a 32-step rainbow from 16 on.
  for (int i = 0; i < 9; ++i) put16(rom, kPaletteTable + 16u * i, kColours[i]);
  for (int i = 0; i < 32; ++i) {
    const double h = i / 32.0 * 6.0;
    auto channel = [&](double offset) {
      double v = std::fabs(std::fmod(h + offset, 6.0) - 3.0) - 1.0;
      return uint16_t(std::lround(std::clamp(v, 0.0, 1.0) * 31));
    };
    put16(rom, kPaletteTable + 16u * (16 + i), uint16_t(channel(0) << 10 | channel(4) << 5 | channel(2)));
  }
  // Steps by stick bits: up 1, down 2, left 4, right 8; two pixels a frame.
  for (int bits = 0; bits < 16; ++bits) {
    const int dx = ((bits & 8) ? 2 : 0) - ((bits & 4) ? 2 : 0);
    const int dy = ((bits & 2) ? 2 : 0) - ((bits & 1) ? 2 : 0);
    put32(rom, kStepTable + 32u * bits, xy(dx, dy));
  }
  // "TAK" in a 5 x 7 hand font, 8 rows of 32 one-bit pixels (bit 0 leftmost).
  static const char* kTitle[8] = {"#####  ###  #   #", "  #   #   # #  # ", "  #   #   # # #  ",
                                  "  #   ##### ##   ", "  #   #   # # #  ", "  #   #   # #  # ",
                                  "  #   #   # #   #", "                 "};
  for (int row = 0; row < 8; ++row) {
    uint32_t bits = 0;
    for (int x = 0; kTitle[row][x]; ++x)
      if (kTitle[row][x] == '#') bits |= 1u << x;
    put32(rom, kTitleBits + 32u * row, bits);
  }
  put32(rom, 0xFFFFFFE0, kRom);                // reset
  put32(rom, 0xFFFFFFE0 - 32 * 10, irq);       // display interrupt
  return rom;
}

// 3 x 5 digit glyphs, drawn twice as large in 8 x 12 cells.
constexpr const char* kGlyphs[10][5] = {
    {"###", "# #", "# #", "# #", "###"}, {" # ", "## ", " # ", " # ", "###"}, {"###", "  #", "###", "#  ", "###"},
    {"###", "  #", "###", "  #", "###"}, {"# #", "# #", "###", "  #", "  #"}, {"###", "#  ", "###", "  #", "###"},
    {"###", "#  ", "###", "# #", "###"}, {"###", "  #", "  #", "  #", "  #"}, {"###", "# #", "###", "# #", "###"},
    {"###", "# #", "###", "  #", "###"}};

// Bank 0's pixels into the nine plane images (bank b's bit pair k from image 3b + k).
std::vector<uint8_t> graphicsRom() {
  std::vector<uint8_t> bank(0x80000, 0);
  for (int y = 0; y < kLogoH; ++y)
    for (int x = 0; x < kLogoW; ++x) {
      const double d = std::fabs(x - 31.5) / 32.0 + std::fabs(y - 15.5) / 16.0;
      if (d < 1.0) bank[kLogo + y * kLogoW + x] = uint8_t(16 + ((x + 2 * y) / 3) % 32);
    }
  for (int d = 0; d < 10; ++d)
    for (int y = 0; y < kDigitH; ++y)
      for (int x = 0; x < kDigitW; ++x) {
        const int gx = (x - 1) / 2, gy = (y - 1) / 2;
        const bool on = x >= 1 && gx < 3 && y >= 1 && gy < 5 && kGlyphs[d][gy][gx] == '#';
        bank[kDigits + d * kDigitW * kDigitH + y * kDigitW + x] = on ? uint8_t(White) : uint8_t(0);
      }
  static constexpr uint32_t kPlaneOffsets[9] = {0, 0x60000, 0xC0000, 0x20000, 0x80000,
                                                0xE0000, 0x40000, 0xA0000, 0x100000};
  std::vector<uint8_t> grom(0x120000, 0);
  for (int k = 0; k < 3; ++k) {
    uint8_t* plane = grom.data() + kPlaneOffsets[k];  // bank 0 uses images 0, 3, 6
    for (uint32_t i = 0; i < 0x20000; ++i)
      for (int j = 0; j < 4; ++j) plane[i] |= uint8_t(((bank[4 * i + j] >> (2 * k)) & 3) << (2 * j));
  }
  return grom;
}

// 16-bit mono PCM: a tone, or a short melody of tones.
std::vector<uint8_t> pcm(const std::vector<std::pair<double, double>>& notes) {
  std::vector<uint8_t> out;
  for (const auto& [hz, seconds] : notes) {
    const int n = int(seconds * kSampleRate);
    for (int i = 0; i < n; ++i) {
      const double fade = std::min(1.0, double(n - i) / 400.0);
      const auto v = uint16_t(int16_t(12000 * fade * std::sin(2 * M_PI * hz * i / kSampleRate)));
      out.push_back(uint8_t(v));
      out.push_back(uint8_t(v >> 8));
    }
  }
  return out;
}

// Every file of the sound table.
constexpr struct { int id; const char* file; } kSampleFiles[] = {
    {1, "01tune2.wav"}, {2, "02btune2.wav"}, {2, "02endt~1.wav"}, {3, "03tune1.wav"}, {4, "04btune1.wav"},
    {5, "05tune3.wav"}, {6, "06tune1b.wav"}, {9, "09vicmsc.wav"}, {10, "0abtune3.wav"}, {13, "0dbuymsc.wav"},
    {14, "0etune4.wav"}, {15, "0fhimusc.wav"}, {48, "30woo1.wav"}, {49, "31ugh2.wav"}, {50, "32mcsp.wav"},
    {51, "33ugh3.wav"}, {52, "34gogo.wav"}, {53, "35woo3.wav"}, {54, "36woo2.wav"}, {55, "37ha2snd.wav"},
    {56, "38ouch.wav"}, {57, "39awwsnd.wav"}, {58, "3aeesnd.wav"}, {59, "3bonosnd.wav"}, {60, "3chasnd.wav"},
    {61, "3dwpwp~1.wav"}, {62, "3ewpssnd.wav"}, {63, "3fnoway.wav"}, {80, "50bingo.wav"}, {81, "51mcspk2.wav"},
    {82, "52mcspk3.wav"}, {83, "53mcspk4.wav"}, {84, "54mcspk5.wav"}, {85, "55mcspk6.wav"}, {86, "56mcspk7.wav"},
    {87, "57mcspk8.wav"}, {88, "58lego~1.wav"}, {89, "59mcspk9.wav"}, {90, "5amcsp~1.wav"}, {128, "80scash.wav"},
    {129, "81gift.wav"}, {130, "82gdth1.wav"}, {131, "83door1.wav"}, {132, "84door2.wav"}, {133, "85fshot.wav"},
    {138, "8ahexp.wav"}, {139, "8bblds.wav"}, {145, "91icon.wav"}, {146, "92icsnd.wav"}, {149, "95gdth2.wav"},
    {154, "9ating.wav"}, {156, "9chexp2.wav"}, {157, "9dglsexp.wav"}, {159, "9fmonin.wav"}, {160, "A0mbang.wav"},
    {162, "A2beep1.wav"}, {163, "A3bubl.wav"}, {164, "A4beep3.wav"}, {166, "A6free~1.wav"}, {168, "A8lowsnd.wav"},
    {170, "Aagrnsnd.wav"}, {173, "Adflamo.wav"}, {174, "Aelazsnd.wav"}, {175, "Afbeep2.wav"}, {176, "B0beep1.wav"},
    {178, "B2bons1.wav"}, {179, "B3bons2.wav"}, {181, "B5scrm.wav"}, {192, "C0exp3.wav"}, {194, "C2exp1.wav"},
    {195, "C3miss.wav"}, {196, "C4shot.wav"}, {197, "C5rifl.wav"}, {201, "C9ugh.wav"}, {202, "Cacrowd1.wav"},
    {203, "Cbcrowd2.wav"}, {207, "Cfshksnd.wav"}};

std::vector<uint8_t> sampleFor(int id) {
  switch (id) {
    case kTuneId: return pcm({{523.25, 0.25}, {659.25, 0.25}, {783.99, 0.25}, {1046.5, 0.5}});
    case kShotId: return pcm({{880.0, 0.2}});
    case kRifleId: return pcm({{440.0, 0.2}});
    case kCoinId: return pcm({{1320.0, 0.2}});
    default: return pcm({{200.0 + 4.0 * id, 0.08}});
  }
}

}  // namespace

std::vector<ArchiveMember> crundTestArchive() {
  std::vector<ArchiveMember> members = {{"fixedcpu.KLD", programRom()}, {"grom.KLD", graphicsRom()}};
  for (const auto& sample : kSampleFiles) members.push_back({sample.file, sampleFor(sample.id), 1, kSampleRate, 16});
  return members;
}

}  // namespace crundtest
