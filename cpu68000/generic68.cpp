// Core state, power-on, reset, the fetch loop and interrupts of generic68.
#include "generic68.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "access68.h"
#include "zeroed_memory.h"

using namespace ops68;

uint32_t generic68::reg68[16];
uint32_t generic68::MPC;
int32_t generic68::clocks;
uint32_t generic68::f;
uint32_t generic68::iiC, generic68::iiV, generic68::iiZ, generic68::iiN, generic68::iiX;
uint32_t generic68::USP;
uint32_t generic68::pending[8];
int32_t generic68::tclocks;
uint32_t generic68::d_pend;
uint32_t generic68::breakpt;
const char* generic68::lastBreak;
uint32_t generic68::op;
uint32_t generic68::addr;
uint32_t generic68::in_vbl;
int32_t generic68::joycount;
uint8_t* generic68::prog_space;
generic68::Handler generic68::em_optable[65536];
const char* generic68::em_opnames[65536];
GameLinks68 generic68::game;
const Variant68* generic68::variant;
uint32_t generic68::addressMask;
bool generic68::foldHigh;
bool generic68::bankWindowTest;
uint32_t generic68::imageSize;
int generic68::registrations;
int generic68::unscreenedNothing;
int generic68::nothingEntries;

namespace {

constexpr Variant68 kVariants[] = {
    {Program68::Tivvery, "TIVVERY", 0x7FFFFF, false, true, false},
    {Program68::Gras, "GRAS", 0x3FFFFF, true, false, false},
    {Program68::Hexw, "HEXW", 0xFFFFFF, false, false, true},
    {Program68::Holmg, "HOLMG", 0xFFFFFF, false, false, false},
    {Program68::Wuddle, "WUDDLE", 0xFFFFFF, false, false, false},
    {Program68::Gleddo, "GLEDDO", 0xFFFFFF, false, false, false},
    {Program68::Zoff, "ZOFF", 0x3FFFFF, false, false, false},
};

// The image is allocated once per size and kept for the life of the program.
// Its pages cost nothing until the board touches them: most of a 16 MB
// address space is never used.
ZeroedMemory gImage;

// Delays asked for while another delay is counting down: each entry fires
// `after` cycles after the one before it. The parked slice remainder stays in
// tclocks until the last delay has fired.
struct LaterDelay {
  int32_t after;
  uint32_t level;
};
constexpr int kMaxLaterDelays = 8;
LaterDelay gLater[kMaxLaterDelays];
int gLaterCount;

// The fault of a reset address without an instruction is told once.
bool gResetFaultReported;

}  // namespace

const Variant68& variant68(Program68 program) { return kVariants[int(program)]; }

void generic68::powerOn(Program68 program, uint32_t keptFrom, uint32_t keptBytes) {
  variant = &variant68(program);
  addressMask = variant->addressMask;
  foldHigh = variant->foldHigh;
  bankWindowTest = variant->bankWindowTest;
  imageSize = addressMask + 1;
  const uint32_t bytes = imageSize + kImageSpare;
  if (gImage.size() != bytes)
    gImage.allocate(bytes);
  else
    gImage.zeroExcept(keptFrom, keptBytes);
  prog_space = gImage.data();

  std::memset(reg68, 0, sizeof reg68);
  std::memset(pending, 0, sizeof pending);
  MPC = 0;
  clocks = 0;
  f = 0;
  iiC = iiV = iiZ = iiN = iiX = 0;
  USP = 0;
  tclocks = 0;
  d_pend = 0;
  gLaterCount = 0;
  gResetFaultReported = false;
  breakpt = 0;
  lastBreak = nullptr;
  op = 0;
  addr = 0;
  in_vbl = 0;
  joycount = 0;
  game = GameLinks68{};
  prepops();
}

uint32_t generic68::translate(uint32_t address) { return T(address); }

int generic68::op_quick(int opcode) {
  static constexpr int kQuick[8] = {8, 1, 2, 3, 4, 5, 6, 7};
  return kQuick[(opcode >> 9) & 7];
}

uint32_t generic68::assembleSR() {
  f = (f & 0xFFE0) | (iiC & 1) | ((iiV & 1) << 1) | ((iiZ & 1) << 2) | ((iiN & 1) << 3) | ((iiX & 1) << 4);
  return f;
}

void generic68::loadSR(uint32_t value) {
  f = value & 0xFFFF;
  iiC = f & 1;
  iiV = (f >> 1) & 1;
  iiZ = (f >> 2) & 1;
  iiN = (f >> 3) & 1;
  iiX = (f >> 4) & 1;
  check_pending();
}

void generic68::bus_writeb(unsigned address, unsigned value) { HW_WCHECKb(T(address), value & 0xFF); }
void generic68::bus_writew(unsigned address, unsigned value) { HW_WCHECKw(T(address), value & 0xFFFF); }
void generic68::bus_writel(unsigned address, unsigned value) { HW_WCHECKl(T(address), value); }

uint32_t generic68::src_byte(int mode, int reg) { return src<1>(mode, reg); }
uint32_t generic68::src_word(int mode, int reg) { return src<2>(mode, reg); }
uint32_t generic68::src_long(int mode, int reg) { return src<4>(mode, reg); }
uint32_t generic68::b_dest_addr(int mode, int reg) { return destAddr<1>(mode, reg); }
uint32_t generic68::w_dest_addr(int mode, int reg) { return destAddr<2>(mode, reg); }
uint32_t generic68::l_dest_addr(int mode, int reg) { return destAddr<4>(mode, reg); }

int generic68::ongo() {
  for (;;) {
    reportProgram(MPC);
    clocks -= 4;
    op = peekW(T(MPC));
    MPC += 2;
    em_optable[op]();
    if (clocks < 0) {
      if (int done = clockdown()) return done;
    }
  }
}

void generic68::Reset() {
  std::memset(reg68, 0, sizeof reg68);
  std::memset(pending, 0, sizeof pending);
  clocks = -15;
  MPC = (peekW(4) << 16) | peekW(6);
  reg68[15] = (peekW(0) << 16) | peekW(2);
  f = 0xFFFF;
  iiC = iiV = iiZ = iiN = iiX = 1;
  check_pending();
}

void generic68::raise_int(int level, int vector) {
  level &= 7;
  vector &= 7;
  if (int((f >> 8) & 7) >= level) {
    pending[vector] = 1;
    return;
  }
  takeInterrupt(level, vector);
  if (vector == 2 && variant && variant->burstInterrupts) {
    // HEXW's raster burst: the level-2 handler runs joycount times a frame,
    // then level 3 follows.
    if (--joycount >= 1) {
      pending[2] = 1;
    } else {
      pending[2] = 0;
      raise_int(3);
    }
  }
}

void generic68::takeInterrupt(int level, int vector) {
  clocks -= 46;
  reg68[15] -= 4;
  bus_writel(reg68[15], MPC);
  assembleSR();
  reg68[15] -= 2;
  bus_writew(reg68[15], f);
  f = (f & ~0x700u) | (uint32_t(level) << 8);
  check_pending();
  const uint32_t vectorAddress = T(uint32_t(24 + vector) * 4);
  reportRead(vectorAddress);
  reportRead(vectorAddress + 2);
  clocks -= 8;
  pending[vector] = 0;
  MPC = (peekW(vectorAddress) << 16) | peekW(vectorAddress + 2);
}

void generic68::check_pending() {
  const int mask = (f >> 8) & 7;
  for (int level = 7; level > mask; --level) {
    if (pending[level]) {
      raise_int(level);
      return;
    }
  }
}

void generic68::DelayedInt(int cycles, int level) {
  if (d_pend == 0) {
    tclocks = clocks;
    clocks = cycles;
    d_pend = uint32_t(level);
    return;
  }
  // A delay is already counting down in clocks: keep both, in time order.
  if (cycles < clocks) {
    if (gLaterCount == kMaxLaterDelays) {
      raise_int(int(d_pend));  // no room left: the displaced delay fires now
    } else {
      std::memmove(gLater + 1, gLater, sizeof(LaterDelay) * gLaterCount);
      gLater[0] = {clocks - cycles, d_pend};
      ++gLaterCount;
    }
    clocks = cycles;
    d_pend = uint32_t(level);
    return;
  }
  int32_t at = cycles - clocks;
  int i = 0;
  for (; i < gLaterCount && at >= gLater[i].after; ++i) at -= gLater[i].after;
  if (gLaterCount == kMaxLaterDelays) {
    raise_int(level);
    return;
  }
  if (i < gLaterCount) gLater[i].after -= at;
  std::memmove(gLater + i + 1, gLater + i, sizeof(LaterDelay) * (gLaterCount - i));
  gLater[i] = {at, uint32_t(level)};
  ++gLaterCount;
}

bool generic68::serviceDelayedInt() {
  if (d_pend == 0) return false;
  const int level = int(d_pend);
  if (gLaterCount > 0) {
    // The next nested delay starts counting; the overshoot carries into it.
    clocks += gLater[0].after;
    d_pend = gLater[0].level;
    --gLaterCount;
    std::memmove(gLater, gLater + 1, sizeof(LaterDelay) * gLaterCount);
  } else {
    clocks = tclocks;
    d_pend = 0;
    tclocks = 0;
  }
  raise_int(level);
  return true;
}

void generic68::hitbreak(const char* message) {
  if (game.logicFault) game.logicFault();
  breakpt = 1;
  lastBreak = message;
}

void generic68::nothing() {
  if (game.pause) {
    const int reasons = game.pauseReasons ? game.pauseReasons() : 0;
    if (!(reasons & 0x8000)) game.pause(0x8000);
  }
  Reset();
  clocks = 1;
  // When the reset address itself holds no instruction this handler would run
  // again and again without the slice ever ending: end the slice now, so the
  // board's frame still ends.
  if (em_optable[peekW(T(MPC))] == nothing) {
    if (!gResetFaultReported)
      std::printf("68000: no instruction at the reset address %06X; the program does not run\n",
                  unsigned(T(MPC)));
    gResetFaultReported = true;
    clocks = -1;
  }
}
