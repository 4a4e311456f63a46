// asm34010: a compact TMS34010 encoder for our own test programs (no assembler
// for this processor exists in Debian). It emits 16-bit words at a bit-address
// origin, resolves labels at finish, and throws std::runtime_error for an
// operand that cannot be encoded (a short jump out of reach, registers of two
// files in one instruction, a constant out of range).
//
//   asm34010::Assembler a(0xFFE00000);
//   auto loop = a.newLabel();
//   a.movi(100, A1);
//   a.bind(loop);
//   a.op(Op2::ADD, A1, A2);
//   a.dsjs(A1, loop);
//   std::vector<uint8_t> image = a.bytes();   // little-endian words
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace asm34010 {

// 0-14 A0-A14, 15 SP (both files), 16-30 B0-B14.
enum Reg : uint8_t {
  A0, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, SP,
  B0, B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, B11, B12, B13, B14,
};

enum class Cond : uint16_t { UC, P, LS, HI, LT, GE, LE, GT, C, NC, EQ, NE, V, NV, N, NN };

// Two-register forms: opcode | Rs << 5 | R << 4 | Rd.
enum class Op2 : uint16_t {
  ADD = 0x4000, ADDC = 0x4200, SUB = 0x4400, SUBB = 0x4600, CMP = 0x4800, BTST = 0x4A00, AND = 0x5000,
  ANDN = 0x5200, OR = 0x5400, XOR = 0x5600, DIVS = 0x5800, DIVU = 0x5A00, MPYS = 0x5C00, MPYU = 0x5E00,
  SLA = 0x6000, SLL = 0x6200, SRA = 0x6400, SRL = 0x6600, RL = 0x6800, LMO = 0x6A00, MODS = 0x6C00,
  MODU = 0x6E00, ADDXY = 0xE000, SUBXY = 0xE200, CMPXY = 0xE400, CPW = 0xE600, CVXYL = 0xE800,
  MOVX = 0xEC00, MOVY = 0xEE00, DRAV = 0xF600,
  PIXT_R_IXY = 0xF000, PIXT_IXY_R = 0xF200, PIXT_IXY_IXY = 0xF400, PIXT_R_I = 0xF800, PIXT_I_R = 0xFA00,
  PIXT_I_I = 0xFC00, MOVB_R_I = 0x8C00, MOVB_I_R = 0x8E00, MOVB_I_I = 0x9C00,
};

// One-register forms: opcode | R << 4 | Rd.
enum class Op1 : uint16_t {
  REV = 0x0020, EXGPC = 0x0120, GETPC = 0x0140, JUMP = 0x0160, GETST = 0x0180, PUTST = 0x01A0,
  ABS = 0x0380, NEG = 0x03A0, NEGB = 0x03C0, NOT = 0x03E0, SEXT0 = 0x0500, ZEXT0 = 0x0520,
  SEXT1 = 0x0700, ZEXT1 = 0x0720, CALL = 0x0920, EXGF0 = 0xD500, EXGF1 = 0xD700,
};

// Field moves between registers and memory (F adds 0x200).
enum class FieldMove : uint16_t {
  R_I = 0x8000,      // MOVE Rs,*Rd
  I_R = 0x8400,      // MOVE *Rs,Rd
  I_I = 0x8800,      // MOVE *Rs,*Rd
  R_IP = 0x9000,     // MOVE Rs,*Rd+
  IP_R = 0x9400,     // MOVE *Rs+,Rd
  IP_IP = 0x9800,    // MOVE *Rs+,*Rd+
  R_MI = 0xA000,     // MOVE Rs,-*Rd
  MI_R = 0xA400,     // MOVE -*Rs,Rd
  MI_MI = 0xA800,    // MOVE -*Rs,-*Rd
};

// Opcodes without operands.
namespace word {
constexpr uint16_t NOP = 0x0300, EMU = 0x0100, RETI = 0x0940, PUSHST = 0x01E0, POPST = 0x01C0,
                   DINT = 0x0360, EINT = 0x0D60, SETC = 0x0DE0, CLRC = 0x0320, PIXBLT_LL = 0x0F00,
                   PIXBLT_LXY = 0x0F20, PIXBLT_XYL = 0x0F40, PIXBLT_XYXY = 0x0F60, PIXBLT_BL = 0x0F80,
                   PIXBLT_BXY = 0x0FA0, FILL_L = 0x0FC0, FILL_XY = 0x0FE0;
}

struct Label {
  int id = -1;
};

class Assembler {
public:
  explicit Assembler(uint32_t origin = 0) : origin_(origin) {}

  uint32_t origin() const { return origin_; }
  uint32_t here() const { return origin_ + uint32_t(words_.size()) * 16; }
  Label newLabel();
  void bind(Label label);
  Label here_label();  // a new label bound here
  uint32_t address(Label label) const;

  // The program: labels resolved. bytes() gives the words little-endian.
  const std::vector<uint16_t>& finish();
  std::vector<uint8_t> bytes();

  void emit(uint16_t w) { words_.push_back(w); }
  void emitLong(uint32_t v) { emit(uint16_t(v)); emit(uint16_t(v >> 16)); }
  // Pads with NOPs up to a bit address (not below here()).
  void padTo(uint32_t bitaddr);

  void op(Op2 o, Reg rs, Reg rd);
  void op(Op1 o, Reg rd);
  void move(Reg rs, Reg rd);  // MOVE Rs,Rd in one file or across
  void move(FieldMove form, Reg rs, Reg rd, int field = 0);
  void moveToDisp(Reg rs, Reg rd, int16_t d, int field = 0);           // MOVE Rs,*Rd(d)
  void moveFromDisp(Reg rs, int16_t d, Reg rd, int field = 0);         // MOVE *Rs(d),Rd
  void moveDispToPostinc(Reg rs, int16_t d, Reg rd, int field = 0);    // MOVE *Rs(d),*Rd+
  void moveDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd, int field = 0);
  void moveFromAbs(uint32_t src, Reg rd, int field = 0);               // MOVE @src,Rd
  void moveToAbs(Reg rs, uint32_t dst, int field = 0);                 // MOVE Rs,@dst
  void moveAbsToPostinc(uint32_t src, Reg rd, int field = 0);          // MOVE @src,*Rd+
  void moveAbsAbs(uint32_t src, uint32_t dst, int field = 0);
  void movbToDisp(Reg rs, Reg rd, int16_t d);
  void movbFromDisp(Reg rs, int16_t d, Reg rd);
  void movbDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd);
  void movbFromAbs(uint32_t src, Reg rd);
  void movbToAbs(Reg rs, uint32_t dst);
  void movbAbsAbs(uint32_t src, uint32_t dst);

  // Constants and immediates (the encodings that hold complements are made here).
  void movk(unsigned k, Reg rd);   // 1-32
  void addk(unsigned k, Reg rd);   // 1-32
  void subk(unsigned k, Reg rd);   // 1-32
  void btstk(unsigned bit, Reg rd);
  void slak(unsigned n, Reg rd);   // 0-31
  void sllk(unsigned n, Reg rd);
  void srak(unsigned n, Reg rd);   // 0-31
  void srlk(unsigned n, Reg rd);
  void rlk(unsigned n, Reg rd);
  void movi(uint32_t value, Reg rd);  // the word form when it sign-extends to value
  void moviLong(uint32_t value, Reg rd);
  void addi(uint32_t value, Reg rd);
  void subi(uint32_t value, Reg rd);
  void cmpi(uint32_t value, Reg rd);
  void andi(uint32_t value, Reg rd);
  void ori(uint32_t value, Reg rd);
  void xori(uint32_t value, Reg rd);

  void setf(unsigned size, bool extend, int field);
  void mmtm(Reg rp, uint16_t list);
  void mmfm(Reg rp, uint16_t list);
  void rets(unsigned n = 0) { emit(uint16_t(0x0960 | (n & 31))); }
  void trap(unsigned n) { emit(uint16_t(0x0900 | (n & 31))); }

  // Flow.
  void jr(Cond c, Label target);   // short form; throws when out of reach
  void jrl(Cond c, Label target);  // long relative form
  void ja(Cond c, Label target);
  void ja(Cond c, uint32_t target);
  void dsj(Reg rd, Label target);
  void dsjeq(Reg rd, Label target);
  void dsjne(Reg rd, Label target);
  void dsjs(Reg rd, Label target);  // within 31 words
  void calla(Label target);
  void calla(uint32_t target);
  void callr(Label target);

private:
  enum class Fix { Short, Word, Long, Dsjs };
  struct Fixup {
    Fix kind;
    size_t at;      // index of the word to patch
    size_t after;   // index of the word the displacement counts from
    int label;
  };
  uint16_t regs(uint16_t base, Reg rs, Reg rd) const;
  uint16_t reg(uint16_t base, Reg rd) const;
  void immediate(uint16_t wordForm, uint16_t longForm, uint32_t encoded, Reg rd);
  void fixup(Fix kind, size_t at, size_t after, Label target);

  uint32_t origin_;
  std::vector<uint16_t> words_;
  std::vector<int64_t> labels_;  // word index, -1 while unbound
  std::vector<Fixup> fixups_;
};

}  // namespace asm34010
