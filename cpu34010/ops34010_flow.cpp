// Jumps, calls, returns, loops, traps and the status, field and program-counter
// instructions.
#include "ops34010.h"

namespace ops34010 {

// Only bit 0 of each flag variable counts, and only the low four bits of cc, so callers can pass
// op >> 8 unmasked. For example, opcode 0xCA05 gives 0xCA, whose low four bits are 10, so the jump
// is taken only when Z is set.
bool condition(uint32_t cc) {
  const bool n = M::iiN & 1, c = M::iiC & 1, z = M::iiZ & 1, v = M::iiV & 1;
  switch (cc & 15) {
    case 0: return true;
    case 1: return !n && !z;
    case 2: return c || z;
    case 3: return !c && !z;
    case 4: return n != v;
    case 5: return n == v;
    case 6: return z || n != v;
    case 7: return !z && n == v;
    case 8: return c;
    case 9: return !c;
    case 10: return z;
    case 11: return !z;
    case 12: return v;
    case 13: return !v;
    case 14: return n;
    default: return !n;
  }
}

// The displacement is the signed low byte, counted in words, so 0xFE steps back two words. The
// table sends low bytes 0x00 and 0x80 to JRl and JA, so this handler never sees them.
void op_JRs(uint32_t op) {
  M::clocks -= 1;
  if (condition(op >> 8)) jumpWords(int8_t(op & 0xFF));
}
void op_JRl(uint32_t op) {
  // The extension word is fetched before the condition is tested, so the PC moves past it whether
  // or not the jump is taken.
  const int16_t d = int16_t(M::fetchWord());
  M::clocks -= 2;
  if (condition(op >> 8)) jumpWords(d);
}
void op_JA(uint32_t op) {
  const uint32_t a = M::fetchLong();
  M::clocks -= 2;
  if (!condition(op >> 8)) return;
  // A taken absolute jump costs one cycle more than a jump that is not taken.
  M::clocks -= 1;
  M::SetPC(a);
}
void op_JUMP(uint32_t op) {
  M::clocks -= 1;
  // Clearing the low four bits aligns the target to a 16-bit word in the bit address.
  M::SetPC(rd(op) & ~15u);
}

namespace {
// The register is decremented first, and the jump is skipped once it reaches zero. A register that
// starts at 0 wraps to 0xFFFFFFFF and keeps looping. A taken jump costs one extra cycle.
void decrementAndJump(uint32_t op, int16_t d) {
  M::clocks -= 1;
  if (--rd(op) == 0) return;
  M::clocks -= 1;
  jumpWords(d);
}
}  // namespace

void op_DSJ(uint32_t op) { decrementAndJump(op, int16_t(M::fetchWord())); }
void op_DSJeq(uint32_t op) {
  const int16_t d = int16_t(M::fetchWord());
  // When Z is clear the register is left alone and only one cycle is charged.
  if (M::iiZ & 1) decrementAndJump(op, d);
  else M::clocks -= 1;
}
void op_DSJne(uint32_t op) {
  const int16_t d = int16_t(M::fetchWord());
  if (!(M::iiZ & 1)) decrementAndJump(op, d);
  else M::clocks -= 1;
}
void op_DSJS(uint32_t op) {
  M::clocks -= 2;
  if (--rd(op) == 0) return;
  // The five-bit count is a word displacement, and bit 10 makes it a backward jump.
  const int32_t k = int32_t(kField(op));
  jumpWords((op & 0x400) ? -k : k);
}

// CALL Rs pushes through the board's decoding above the directly written
// memory (the store is skipped when the decoding consumes it).
void op_CALLi(uint32_t op) {
  M::clocks -= 1;
  const uint32_t target = rd(op);
  // The return address is the PC as it stands after the opcode has been fetched.
  const uint32_t ret = M::GetPC();
  uint32_t& sp = M::regTMS[15];
  sp -= 32;
  uint32_t a = sp;
  if (a <= M::kDirectWriteTop || M::HW_special(a, int(ret))) M::poke32(a, ret);
  M::SetPC(target);
}
void op_CALLA(uint32_t) {
  const uint32_t a = M::fetchLong();
  M::clocks -= 4;
  push32(M::GetPC());
  M::SetPC(a);
}
void op_CALLR(uint32_t) {
  const int16_t d = int16_t(M::fetchWord());
  M::clocks -= 3;
  push32(M::GetPC());
  jumpWords(d);
}
void op_RETS(uint32_t op) {
  M::clocks -= 6;
  M::SetPC(pop32());
  // After the pop, op & 31 further 16-bit words are dropped from the stack. For example, RETS 2
  // adds 32 to SP.
  M::regTMS[15] += 16 * (op & 31);
}
void op_RETI(uint32_t) {
  M::clocks -= 10;
  // The status word is popped before the PC. Its bits 31 to 28 (N, C, Z, V) are copied into the
  // separate flag variables that the other handlers read.
  const uint32_t st = pop32();
  const uint32_t pc = pop32();
  M::ST = st;
  M::iiC = (st >> 30) & 1;
  M::iiZ = (st >> 29) & 1;
  M::iiN = st >> 31;
  M::iiV = (st >> 28) & 1;
  M::SetPC(pc);
  // Interrupts are checked only after the restored status is in place, so an interrupt enabled by
  // that status can be taken at once.
  M::think_ints();
}
void op_TRAP(uint32_t op) { M::itrap(int(op & 31)); }

void op_EINT(uint32_t) {
  M::clocks -= 2;
  M::ST |= M::kStatusIE;  // no interrupt check here
}
void op_DINT(uint32_t) {
  M::clocks -= 2;
  M::ST &= ~M::kStatusIE;
}
// SETC and CLRC charge no extra cycles.
void op_SETC(uint32_t) { M::iiC = 1; }
void op_CLRC(uint32_t) { M::iiC = 0; }
void op_GETST(uint32_t op) { rd(op) = M::foldFlags(); }
void op_PUTST(uint32_t op) {
  M::clocks -= 2;
  M::SetPsw(rd(op));
}
void op_PUSHST(uint32_t) {
  M::clocks -= 2;
  push32(M::foldFlags());
}
void op_POPST(uint32_t) {
  M::clocks -= 5;
  M::SetPsw(pop32());
}

// SETF and EXGF are the only writers of the field descriptors.
void op_SETF(uint32_t op) {
  // Bit 9 selects field 1, whose six descriptor bits sit at ST bits 6 to 11. Field 0 uses bits 0
  // to 5. The low five bits are the size and bit 5 is passed to Set as the second argument.
  if (op & 0x200) {
    M::ST = (M::ST & ~0xFC0u) | (op & 0x3F) << 6;
    M::fields[1].Set(op & 31, (op >> 5) & 1);
  } else {
    M::ST = (M::ST & ~0x3Fu) | (op & 0x3F);
    M::fields[0].Set(op & 31, (op >> 5) & 1);
  }
}
// Rd receives only the old six descriptor bits, so everything above bit 5 of Rd is cleared by the
// swap.
void op_EXGF(uint32_t op) {
  const int f = (op >> 9) & 1;
  const uint32_t shift = f ? 6 : 0;
  uint32_t& r = rd(op);
  const uint32_t old = (M::ST >> shift) & 0x3F;
  const uint32_t now = r & 0x3F;
  M::ST = (M::ST & ~(0x3Fu << shift)) | now << shift;
  r = old;
  M::fields[f].Set(now & 31, now >> 5);
}
void op_GETPC(uint32_t op) { rd(op) = M::GetPC(); }
void op_EXGPC(uint32_t op) {
  M::clocks -= 1;
  // The PC is read before it is replaced, so Rd ends up holding the address that follows EXGPC.
  const uint32_t pc = M::GetPC();
  M::SetPC(rd(op));
  rd(op) = pc;
}
// The destination register always receives the constant 8.
void op_REV(uint32_t op) { rd(op) = 8; }
// The NOP in front of 0xFFF48ED0 also steps over the word there.
void op_NOP(uint32_t) {
  if (M::GetPC() != 0xFFF48ED0) return;
  M::clocks -= 1;
  M::AddVPC(1);
}
// EMU does whatever op_nothing does for any unassigned opcode.
void op_EMU(uint32_t op) { M::op_nothing(op); }

}  // namespace ops34010
