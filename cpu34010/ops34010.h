// Shared helpers of the instruction handlers and the handler declarations
// (one per form; names: op_ + mnemonic + operand-form letters + field number).
#pragma once

#include <cstdint>

#include "tms34010.h"

namespace ops34010 {

using M = machine;

// Operand registers: Rd = opcode bits 0-4, Rs = bits 4-8.
inline uint32_t& rd(uint32_t op) { return M::regTMS[M::regptrs[op & 31]]; }
// sregptrs maps bits 4-8 so that even values pick A registers and odd ones B registers; both
// tables send the SP codes to regTMS[15].
inline uint32_t& rs(uint32_t op) { return M::regTMS[M::sregptrs[(op >> 4) & 31]]; }
// The regTMS index itself, so a handler can reach the register stored after Rd.
inline int rdIndex(uint32_t op) { return M::regptrs[op & 31]; }
// Bits 5-9: the constant or count of the K forms, 0 to 31.
inline uint32_t kField(uint32_t op) { return (op >> 5) & 31; }

inline void setNZ(uint32_t v) { M::iiN = uint8_t(v >> 31); M::iiZ = v == 0; }
// Clears V for moves and loads; C keeps its value.
inline void loadFlags(uint32_t v) { setNZ(v); M::iiV = 0; }
inline bool outsideInt32(int64_t v) { return v < INT32_MIN || v > INT32_MAX; }

// a + b + carry with the add flags.
inline uint32_t addWithFlags(uint32_t a, uint32_t b, uint32_t carry) {
  // C is bit 32 of the unsigned sum, and V tells whether the signed sum leaves int32: 0x7FFFFFFF +
  // 1 gives 0x80000000 with C = 0 and V = 1.
  const uint64_t sum = uint64_t(a) + b + carry;
  const uint32_t r = uint32_t(sum);
  setNZ(r);
  M::iiC = uint8_t(sum >> 32);
  // The signed operands are widened to 64 bits, so the host addition cannot overflow.
  M::iiV = outsideInt32(int64_t(int32_t(a)) + int32_t(b) + carry);
  return r;
}

// a - b - borrow with the subtract flags (C = borrow).
inline uint32_t subWithFlags(uint32_t a, uint32_t b, uint32_t borrow) {
  const uint32_t r = a - b - borrow;
  setNZ(r);
  // With a borrow in, equal operands also borrow: 5 - 5 - 1 gives 0xFFFFFFFF and sets C.
  M::iiC = borrow ? a <= b : a < b;
  M::iiV = outsideInt32(int64_t(int32_t(a)) - int32_t(b) - int64_t(borrow));
  return r;
}

// Sign-extended 16-bit operand word.
inline uint32_t fetchSignedWord() { return uint32_t(int32_t(int16_t(M::fetchWord()))); }

// Relative move of the program pointer by a number of words. Inside the
// current page it is pointer arithmetic; across a page it goes through the map.
inline void jumpWords(int32_t words) {
  // Host pointer arithmetic is kept only when the target stays in the same 64 KiB pool page as
  // vMPC. Pool pages for adjacent addresses need not be adjacent, so otherwise the bit address
  // from GetPC moves 16 bits per word and SetPC maps it again.
  uint8_t* target = M::vMPC + 2 * int64_t(words);
  const uint64_t from = uint64_t(M::vMPC - M::byte_space);
  const uint64_t to = uint64_t(target - M::byte_space);
  if (target >= M::byte_space && (from >> 16) == (to >> 16)) M::vMPC = target;
  else M::SetPC(M::GetPC() + uint32_t(words) * 16);
}

// The stack grows down through bit addresses, 32 bits per long, with SP in regTMS[15].
inline void push32(uint32_t v) { M::regTMS[15] -= 32; M::poke32(M::regTMS[15], v); }
inline uint32_t pop32() { const uint32_t v = M::peek32(M::regTMS[15]); M::regTMS[15] += 32; return v; }

bool condition(uint32_t cc);

// Every handler receives the opcode word ongo already fetched; any operand words follow at vMPC
// and are fetched by the handler.
#define TMS_HANDLER(name) void name(uint32_t op)
// Move instructions.
template <int F> TMS_HANDLER(op_MOVEfri);
template <int F> TMS_HANDLER(op_MOVEfrip);
template <int F> TMS_HANDLER(op_MOVEfrmi);
template <int F> TMS_HANDLER(op_MOVEfir);
template <int F> TMS_HANDLER(op_MOVEfipr);
template <int F> TMS_HANDLER(op_MOVEfmir);
template <int F> TMS_HANDLER(op_MOVEfii);
template <int F> TMS_HANDLER(op_MOVEfipip);
template <int F> TMS_HANDLER(op_MOVEfmimi);
template <int F> TMS_HANDLER(op_MOVEfrio);
template <int F> TMS_HANDLER(op_MOVEfiro);
template <int F> TMS_HANDLER(op_MOVEfioip);
template <int F> TMS_HANDLER(op_MOVEfiioo);
template <int F> TMS_HANDLER(op_MOVEfar);
template <int F> TMS_HANDLER(op_MOVEfra);
template <int F> TMS_HANDLER(op_MOVEfaip);
template <int F> TMS_HANDLER(op_MOVEfaa);
TMS_HANDLER(op_MOVBri); TMS_HANDLER(op_MOVBir); TMS_HANDLER(op_MOVBii);
TMS_HANDLER(op_MOVBrio); TMS_HANDLER(op_MOVBiro); TMS_HANDLER(op_MOVBiioo);
TMS_HANDLER(op_MOVEbar); TMS_HANDLER(op_MOVEbra); TMS_HANDLER(op_MOVEbaa);
TMS_HANDLER(op_MOVErr); TMS_HANDLER(op_wMOVI); TMS_HANDLER(op_lMOVI); TMS_HANDLER(op_kMOVK);
TMS_HANDLER(op_MOVX); TMS_HANDLER(op_MOVY); TMS_HANDLER(op_MMTM); TMS_HANDLER(op_MMFM);
// Arithmetic, logic, shifts, multiply and divide.
TMS_HANDLER(op_ADD); TMS_HANDLER(op_ADDC); TMS_HANDLER(op_wADDI); TMS_HANDLER(op_lADDI); TMS_HANDLER(op_kADDK);
TMS_HANDLER(op_SUB); TMS_HANDLER(op_SUBB); TMS_HANDLER(op_wSUBI); TMS_HANDLER(op_lSUBI); TMS_HANDLER(op_kSUBK);
TMS_HANDLER(op_CMP); TMS_HANDLER(op_wCMPI); TMS_HANDLER(op_lCMPI);
TMS_HANDLER(op_NEG); TMS_HANDLER(op_NEGB); TMS_HANDLER(op_ABS);
TMS_HANDLER(op_AND); TMS_HANDLER(op_ANDN); TMS_HANDLER(op_OR); TMS_HANDLER(op_XOR);
TMS_HANDLER(op_lANDI); TMS_HANDLER(op_lORI); TMS_HANDLER(op_lXORI); TMS_HANDLER(op_NOT);
TMS_HANDLER(op_kBTST); TMS_HANDLER(op_BTST);
template <int F> TMS_HANDLER(op_SEXT);
template <int F> TMS_HANDLER(op_ZEXT);
TMS_HANDLER(op_LMO);
TMS_HANDLER(op_kSLA); TMS_HANDLER(op_SLA); TMS_HANDLER(op_kSLL); TMS_HANDLER(op_SLL);
TMS_HANDLER(op_kSRA); TMS_HANDLER(op_SRA); TMS_HANDLER(op_kSRL); TMS_HANDLER(op_SRL);
TMS_HANDLER(op_kRL); TMS_HANDLER(op_RL);
TMS_HANDLER(op_MPYS); TMS_HANDLER(op_MPYU); TMS_HANDLER(op_DIVS); TMS_HANDLER(op_DIVU);
TMS_HANDLER(op_MODS); TMS_HANDLER(op_MODU);
// Jumps, calls, loops and status.
TMS_HANDLER(op_JRs); TMS_HANDLER(op_JRl); TMS_HANDLER(op_JA); TMS_HANDLER(op_JUMP);
TMS_HANDLER(op_DSJ); TMS_HANDLER(op_DSJeq); TMS_HANDLER(op_DSJne); TMS_HANDLER(op_DSJS);
TMS_HANDLER(op_CALLi); TMS_HANDLER(op_CALLA); TMS_HANDLER(op_CALLR);
TMS_HANDLER(op_RETS); TMS_HANDLER(op_RETI); TMS_HANDLER(op_TRAP);
TMS_HANDLER(op_EINT); TMS_HANDLER(op_DINT); TMS_HANDLER(op_SETC); TMS_HANDLER(op_CLRC);
TMS_HANDLER(op_GETST); TMS_HANDLER(op_PUTST); TMS_HANDLER(op_PUSHST); TMS_HANDLER(op_POPST);
TMS_HANDLER(op_SETF); TMS_HANDLER(op_EXGF); TMS_HANDLER(op_GETPC); TMS_HANDLER(op_EXGPC);
TMS_HANDLER(op_REV); TMS_HANDLER(op_NOP); TMS_HANDLER(op_EMU);
// Pixel and XY instructions.
TMS_HANDLER(op_PIXTri); TMS_HANDLER(op_PIXTir); TMS_HANDLER(op_PIXTii);
TMS_HANDLER(op_PIXTrixy); TMS_HANDLER(op_PIXTixyr); TMS_HANDLER(op_PIXTixyixy);
TMS_HANDLER(op_DRAV); TMS_HANDLER(op_CVXYL); TMS_HANDLER(op_ADDXY); TMS_HANDLER(op_SUBXY);
TMS_HANDLER(op_CMPXY); TMS_HANDLER(op_CPW);
TMS_HANDLER(op_PIXBLT_LL); TMS_HANDLER(op_PIXBLT_LXY); TMS_HANDLER(op_PIXBLT_XYL);
TMS_HANDLER(op_PIXBLT_XYXY); TMS_HANDLER(op_PIXBLT_BL); TMS_HANDLER(op_PIXBLT_BXY);
TMS_HANDLER(op_FILL_L); TMS_HANDLER(op_FILL_XY);
#undef TMS_HANDLER

}  // namespace ops34010
