// Core state, power-on, reset, the run loop, interrupts and the direct stores.
#include <cstring>

#include "t11.h"

uint16_t machine::r[8];
uint16_t machine::f;
uint32_t machine::iiC, machine::iiV, machine::iiZ, machine::iiN;
uint32_t machine::pending[8];
int32_t machine::clocks;
uint16_t machine::op;
uint8_t* machine::ptrbox[kPages];

namespace {
// Backs every page the board has not mapped: reads what was stored there.
uint8_t openBus[machine::kPageBytes];
}  // namespace

void machine::powerOn() {
  std::memset(r, 0, sizeof r);
  f = 0;
  iiC = iiV = iiZ = iiN = 0;
  std::memset(pending, 0, sizeof pending);
  clocks = 0;
  op = 0;
  std::memset(openBus, 0, sizeof openBus);
  for (uint8_t*& page : ptrbox) page = openBus;
  prepops();
}

void machine::Reset() {
  ResetBoard();
  std::memset(r, 0, sizeof r);
  std::memset(pending, 0, sizeof pending);
  r[7] = kResetPC;
  clocks = CLOCKS_PER_VBL;
  r[6] = kResetSP;
  setPSW(kResetPSW);
}

void machine::ongo() {
  // Every instruction costs one count, and the board's clockdown reloads the
  // count, so each call ends after at most one frame of slices.
  for (;;) {
    op = fetch();
    em_optable[op](op);
    if (--clocks <= 0 && clockdown()) return;
  }
}

uint16_t machine::foldFlags() {
  f = uint16_t((f & 0xFFF0) | iiC | iiV << 1 | iiZ << 2 | iiN << 3);
  return f;
}

void machine::loadPSW(uint16_t psw) {
  f = psw;
  iiC = psw & 1;
  iiV = (psw >> 1) & 1;
  iiZ = (psw >> 2) & 1;
  iiN = (psw >> 3) & 1;
}

void machine::setPSW(uint16_t psw) {
  loadPSW(psw);
  check_pending();
}

void machine::trap(uint16_t vector) {
  push(foldFlags());
  push(r[7]);
  r[7] = readWord(vector);
  loadPSW(readWord(uint16_t(vector + 2)));
}

void machine::raise_int(int level) {
  if (level < 0 || level > 7) return;
  if (priority() < level) {
    trap(uint16_t(kVectorBase + 16 * level));
    pending[level] = 0;
    check_pending();
  } else {
    pending[level] = 1;
  }
}

void machine::check_pending() {
  for (int level = 7; level > priority(); --level) {
    if (pending[level]) {
      raise_int(level);
      return;
    }
  }
}

void machine::storeWord(uint16_t address, uint16_t value) {
  address &= 0xFFFE;
  if (address >= kDirectStoreTop) return;
  uint8_t* p = hostAddress(address);
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

void machine::storeByte(uint16_t address, uint8_t value) {
  if (address >= kDirectStoreTop) return;
  *hostAddress(address) = value;
}

void machine::push(uint16_t value) {
  r[6] = uint16_t(r[6] - 2);
  storeWord(r[6], value);
}

uint16_t machine::pop() {
  const uint16_t value = readWord(r[6]);
  r[6] = uint16_t(r[6] + 2);
  return value;
}
