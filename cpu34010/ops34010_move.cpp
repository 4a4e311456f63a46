// Move instructions: field moves in every addressing form, byte moves,
// immediate and constant loads, register moves, X/Y half moves, MMTM and MMFM.
#include "ops34010.h"

namespace ops34010 {

namespace {

template <int F> inline uint32_t readField(uint32_t a) { return F ? M::FieldRead1(a) : M::FieldRead0(a); }
template <int F> inline void writeField(uint32_t a, uint32_t v) {
  if (F) M::FieldWrite1(a, v);
  else M::FieldWrite0(a, v);
}
template <int F> inline uint32_t fieldSize() { return M::fields[F].size; }

// The byte read of MOVB *Rs,Rd: nothing backs 0x2C00000-0xC0000000, which reads as all ones.
inline uint32_t guardedByte(uint32_t a) {
  if (a >= 0x2C00000 && a <= 0xC0000000) return 0xFFFFFFFF;
  return M::FieldReadB(a);
}

}  // namespace

template <int F> void op_MOVEfri(uint32_t op) { writeField<F>(rd(op), rs(op)); }
template <int F> void op_MOVEfrip(uint32_t op) {
  writeField<F>(rd(op), rs(op));
  rd(op) += fieldSize<F>();
}
template <int F> void op_MOVEfrmi(uint32_t op) {
  rd(op) -= fieldSize<F>();
  writeField<F>(rd(op), rs(op));
}
template <int F> void op_MOVEfir(uint32_t op) { loadFlags(rd(op) = readField<F>(rs(op))); }
template <int F> void op_MOVEfipr(uint32_t op) {
  rd(op) = readField<F>(rs(op));
  rs(op) += fieldSize<F>();
  loadFlags(rd(op));
}
template <int F> void op_MOVEfmir(uint32_t op) {
  rs(op) -= fieldSize<F>();
  loadFlags(rd(op) = readField<F>(rs(op)));
}
template <int F> void op_MOVEfii(uint32_t op) { writeField<F>(rd(op), readField<F>(rs(op))); }
template <int F> void op_MOVEfipip(uint32_t op) {
  const uint32_t v = readField<F>(rs(op));
  writeField<F>(rd(op), v);
  rd(op) += fieldSize<F>();
  rs(op) += fieldSize<F>();
}
template <int F> void op_MOVEfmimi(uint32_t op) {
  rd(op) -= fieldSize<F>();
  rs(op) -= fieldSize<F>();
  writeField<F>(rd(op), readField<F>(rs(op)));
}
template <int F> void op_MOVEfrio(uint32_t op) {
  const uint32_t d = fetchSignedWord();
  M::clocks -= 1;
  writeField<F>(rd(op) + d, rs(op));
}
template <int F> void op_MOVEfiro(uint32_t op) {
  const uint32_t d = fetchSignedWord();
  M::clocks -= 1;
  loadFlags(rd(op) = readField<F>(rs(op) + d));
}
template <int F> void op_MOVEfioip(uint32_t op) {
  const uint32_t d = fetchSignedWord();
  M::clocks -= 1;
  writeField<F>(rd(op), readField<F>(rs(op) + d));
  rd(op) += fieldSize<F>();
}
template <int F> void op_MOVEfiioo(uint32_t op) {
  const uint32_t ds = fetchSignedWord();
  const uint32_t dd = fetchSignedWord();
  M::clocks -= 2;
  writeField<F>(rd(op) + dd, readField<F>(rs(op) + ds));
}
template <int F> void op_MOVEfar(uint32_t op) {
  const uint32_t a = M::fetchLong();
  M::clocks -= 2;
  loadFlags(rd(op) = readField<F>(a));
}
template <int F> void op_MOVEfra(uint32_t op) {
  const uint32_t a = M::fetchLong();
  M::clocks -= 2;
  writeField<F>(a, rd(op));
}
template <int F> void op_MOVEfaip(uint32_t op) {
  const uint32_t a = M::fetchLong();
  M::clocks -= 2;
  writeField<F>(rd(op), readField<F>(a));
  rd(op) += fieldSize<F>();
}
template <int F> void op_MOVEfaa(uint32_t) {
  const uint32_t src = M::fetchLong();
  const uint32_t dst = M::fetchLong();
  M::clocks -= 4;
  writeField<F>(dst, readField<F>(src));
}

#define TMS_BOTH_FIELDS(name) template void name<0>(uint32_t); template void name<1>(uint32_t);
TMS_BOTH_FIELDS(op_MOVEfri) TMS_BOTH_FIELDS(op_MOVEfrip) TMS_BOTH_FIELDS(op_MOVEfrmi)
TMS_BOTH_FIELDS(op_MOVEfir) TMS_BOTH_FIELDS(op_MOVEfipr) TMS_BOTH_FIELDS(op_MOVEfmir)
TMS_BOTH_FIELDS(op_MOVEfii) TMS_BOTH_FIELDS(op_MOVEfipip) TMS_BOTH_FIELDS(op_MOVEfmimi)
TMS_BOTH_FIELDS(op_MOVEfrio) TMS_BOTH_FIELDS(op_MOVEfiro) TMS_BOTH_FIELDS(op_MOVEfioip)
TMS_BOTH_FIELDS(op_MOVEfiioo) TMS_BOTH_FIELDS(op_MOVEfar) TMS_BOTH_FIELDS(op_MOVEfra)
TMS_BOTH_FIELDS(op_MOVEfaip) TMS_BOTH_FIELDS(op_MOVEfaa)
#undef TMS_BOTH_FIELDS

void op_MOVBri(uint32_t op) { M::ram_write_b(rd(op), rs(op)); }
void op_MOVBir(uint32_t op) { loadFlags(rd(op) = guardedByte(rs(op))); }
void op_MOVBii(uint32_t op) { M::ram_write_b(rd(op), M::FieldReadB(rs(op))); }
void op_MOVBrio(uint32_t op) {
  const uint32_t d = fetchSignedWord();
  M::clocks -= 1;
  M::ram_write_b(rd(op) + d, rs(op));
}
void op_MOVBiro(uint32_t op) {
  const uint32_t d = fetchSignedWord();
  M::clocks -= 1;
  loadFlags(rd(op) = M::FieldReadB(rs(op) + d));
}
void op_MOVBiioo(uint32_t op) {
  const uint32_t ds = fetchSignedWord();
  const uint32_t dd = fetchSignedWord();
  M::clocks -= 2;
  M::ram_write_b(rd(op) + dd, M::FieldReadB(rs(op) + ds));
}
void op_MOVEbar(uint32_t op) {
  const uint32_t a = M::fetchLong();
  M::clocks -= 2;
  loadFlags(rd(op) = M::FieldReadB(a));
}
void op_MOVEbra(uint32_t op) {
  const uint32_t a = M::fetchLong();
  M::clocks -= 2;
  M::ram_write_b(a, rd(op));
}
void op_MOVEbaa(uint32_t) {
  const uint32_t src = M::fetchLong();
  const uint32_t dst = M::fetchLong();
  M::clocks -= 4;
  M::ram_write_b(dst, M::FieldReadB(src));
}

// MOVE Rs,Rd; bit 9 moves into the other file.
void op_MOVErr(uint32_t op) {
  const uint32_t v = rs(op);
  M::regTMS[M::regptrs[((op & 0x200) ? op ^ 0x10 : op) & 31]] = v;
  loadFlags(v);
}
void op_wMOVI(uint32_t op) {
  const uint32_t v = fetchSignedWord();
  M::clocks -= 1;
  loadFlags(rd(op) = v);
}
void op_lMOVI(uint32_t op) {
  const uint32_t v = M::fetchLong();
  M::clocks -= 2;
  loadFlags(rd(op) = v);
}
void op_kMOVK(uint32_t op) { rd(op) = kField(op) ? kField(op) : 32; }
void op_MOVX(uint32_t op) { rd(op) = (rd(op) & 0xFFFF0000) | (rs(op) & 0xFFFF); }
void op_MOVY(uint32_t op) { rd(op) = (rd(op) & 0xFFFF) | (rs(op) & 0xFFFF0000); }

// MMTM: bit 15 of the list = register 0 ... bit 1 = register 14, bit 0 = SP;
// each value is taken before Rp steps down, so a listed Rp stores its value of
// that moment. Stack traffic goes straight to memory.
void op_MMTM(uint32_t op) {
  const uint32_t list = M::fetchWord();
  M::clocks -= 1;
  uint32_t& rp = rd(op);
  const int file = rdIndex(op) >= 16 ? 16 : 0;
  for (int n = 0; n < 16; ++n) {
    if (!(list & (0x8000u >> n))) continue;
    const uint32_t v = n == 15 ? M::regTMS[15] : M::regTMS[file + n];
    rp -= 32;
    M::poke32(rp, v);
  }
}

// MMFM: bit 15 of the list = SP (also copied into the spare slot), then bit 14
// = register 14 down to bit 0 = register 0. The address is taken once, at the
// start: a listed Rp that is popped does not move the reads after it.
void op_MMFM(uint32_t op) {
  const uint32_t list = M::fetchWord();
  M::clocks -= 1;
  uint32_t& rp = rd(op);
  const int file = rdIndex(op) >= 16 ? 16 : 0;
  uint32_t from = rp;
  for (int bit = 15; bit >= 0; --bit) {
    if (!(list & (1u << bit))) continue;
    const uint32_t v = M::peek32(from);
    from += 32;
    rp += 32;
    if (bit == 15) M::regTMS[15] = M::regTMS[31] = v;
    else M::regTMS[file + bit] = v;
  }
}

}  // namespace ops34010
