// Core state, power-on, reset, the run loop, the scanline step and interrupts.
#include <cstdio>
#include <cstring>

#include "tms34010.h"

uint32_t machine::regTMS[32];
// Opcode bits 0-4: n selects A n, 16 + n selects B n, 15 and 31 select SP.
const uint8_t machine::regptrs[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 15};
// Opcode bits 4-8 as (n << 1) | R: even 2n selects A n, odd 2n + 1 selects B n, 30 and 31 select SP.
const uint8_t machine::sregptrs[32] = {0, 16, 1, 17, 2,  18, 3,  19, 4,  20, 5,  21, 6,  22, 7,  23,
                                       8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 15};
fieldset machine::fields[2];
uint32_t machine::ST;
uint8_t machine::iiN, machine::iiC, machine::iiZ, machine::iiV;
uint8_t* machine::vMPC;
int32_t machine::clocks;
uint32_t machine::breakpt;
const char* machine::lastBreak;
bool machine::leftMemoryReported;
uint32_t machine::gCrundHitVBlank_fraction;
GameLinksTMS machine::game;
uint32_t machine::GRAPHICS_FLAG;

void fieldset::Set(uint32_t fs, uint32_t extend) {
  size = fs == 0 ? 32 : fs;
  mask = size == 32 ? 0xFFFFFFFFu : (1u << size) - 1;
  signbit = size == 32 ? 0 : 1u << (size - 1);
  signfill = extend ? ~mask : 0;
  shift = 32 - size;
  readmask = extend ? 0xFFFFFFFFu : mask;
}

void machine::powerOn(uint32_t filledFrom, uint32_t filledBytes) {
  std::memset(regTMS, 0, sizeof regTMS);
  std::memset(fields, 0, sizeof fields);
  ST = 0;
  iiN = iiC = iiZ = iiV = 0;
  clocks = 0;
  breakpt = 0;
  lastBreak = nullptr;
  leftMemoryReported = false;
  gCrundHitVBlank_fraction = 0;
  game = GameLinksTMS{};
  GRAPHICS_FLAG = 0;
  kludger = 0;
  PAL_ONLY_STATE = 0;
  PAL_WRITE_64 = 0;
  SH_PSIZE = SH_CONVSP = SH_CONVDP = 0;
  PIX_ADDR_MASK = 0xFFFFFFFF;
  PIX_BIT_MASK = 1;
  buildMemoryMap(filledFrom, filledBytes);
  vMPC = byte_space;
  prepops();
}

uint32_t machine::GetPC() {
  const uint64_t d = uint64_t(vMPC - byte_space);
  if (vMPC < byte_space || d >= uint64_t(kPoolBytes + kPageBytes)) return 0;
  return (reverse_map[d >> 16] + uint32_t(d & 0xFFFF)) * 8;
}

void machine::SetPC(uint32_t a) { vMPC = page_map[a >> 19] + ((a >> 3) & 0xFFFF); }

void machine::AddVPC(int words) { vMPC += 2 * words; }

uint16_t machine::fetchWord() {
  uint16_t w;
  std::memcpy(&w, vMPC, 2);
  vMPC += 2;
  return w;
}

uint32_t machine::fetchLong() {
  const uint32_t lo = fetchWord();
  return lo | uint32_t(fetchWord()) << 16;
}

uint32_t machine::foldFlags() {
  ST = (ST & 0x0FFFFFFF) | uint32_t(iiC & 1) << 30 | uint32_t(iiZ & 1) << 29 | uint32_t(iiV & 1) << 28 |
       uint32_t(iiN & 1) << 31;
  return ST;
}

void machine::SetPsw(uint32_t st) {
  ST = st;
  iiC = (st >> 30) & 1;
  iiV = (st >> 28) & 1;
  iiZ = (st >> 29) & 1;
  iiN = st >> 31;
  think_ints();
}

void machine::raise_int(int n) {
  setIoWord(INTPEND, uint16_t(ioWord(INTPEND) | (1u << (n & 15))));
  think_ints();
}

void machine::think_ints() {
  if (!(ST & kStatusIE)) return;
  const uint32_t p = ioWord(INTENB) & ioWord(INTPEND);
  if (p == 0) return;
  if (p & 0x200) itrap(9);          // host interrupt
  else if (p & 0x400) itrap(10);    // display interrupt
  else if (p & 0x800) itrap(11);    // window violation
  else if (p & 0x2) {               // external interrupt 1: the only one the core acknowledges
    itrap(1);
    setIoWord(INTPEND, uint16_t(ioWord(INTPEND) & ~0x2u));
  } else if (p & 0x4) itrap(2);     // external interrupt 2
}

void machine::itrap(int n) {
  clocks -= 16;
  uint32_t& sp = regTMS[15];
  sp -= 32;
  poke32(sp, GetPC());
  sp -= 32;
  poke32(sp, foldFlags());
  SetPC(peek32(0xFFFFFFE0u - 32u * uint32_t(n & 31)));
  SetPsw(0x00000010);
}

void machine::Reset() {
  ResetBoard();
  std::memset(regTMS, 0, sizeof regTMS);
  // A stale request would be taken by the SetPsw below with SP = 0 and push
  // into the program ROM's vector page; a reset starts with none pending.
  setIoWord(INTPEND, 0);
  clocks = 1;
  SetPC(peek32(0xFFFFFFE0u));
  regTMS[15] = 0;
  SetPsw(0xFFFFFFFF);
}

void machine::hitbreak(const char* message) {
  lastBreak = message;
  breakpt = 1;
  if (game.logicFault) game.logicFault();
}

void machine::op_nothing(uint32_t) {
  if (game.pause && !(game.pauseReasons && (game.pauseReasons() & 0x8000))) game.pause(0x8000);
  clocks = 1;
}

int machine::clockdown() {
  gCrundHitVBlank_fraction = 0;
  clocks = CLOCKS_PER_SCANLINE;
  // A program counter that ran off the pool's end sequentially (nothing maps
  // there) is sent to the zero page, whose zero opcodes pause the game. A
  // damaged image can do this every frame: one line is enough.
  if (vMPC < byte_space || vMPC >= zero_page + kPageBytes / 2) {
    if (!leftMemoryReported)
      std::fprintf(stderr, "tms34010: program counter left mapped memory; running the zero page\n");
    leftMemoryReported = true;
    vMPC = zero_page;
  }
  ScanlineBump();
  return int(gCrundHitVBlank_fraction);
}

int machine::ongo() {
  for (int lines = 0; lines < kMaxScanlinesPerCall; ++lines) {
    do {
      for (int i = 0; i < 4; ++i) {
        const uint32_t op = fetchWord();
        em_optable[op](op);
      }
      clocks -= 4;
    } while (clocks >= 0);
    if (const int done = clockdown()) return done;
  }
  return 0;
}
