// The TMS34010 encoder: register fields, operand words and label fixups.
#include "asm34010.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace asm34010 {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("asm34010: " + what); }

// 0 = A file, 1 = B file, -1 = SP (either).
int fileOf(Reg r) { return r == SP ? -1 : r >= B0 ? 1 : 0; }

// Works out the one file bit that a two-register instruction carries. SP fits either file, two SPs
// give the A file, and mixing A and B registers throws. For example, SP with a B register gives 1.
int sharedFile(Reg a, Reg b) {
  const int fa = fileOf(a), fb = fileOf(b);
  if (fa >= 0 && fb >= 0 && fa != fb) fail("registers of two files in one instruction");
  return fa >= 0 ? fa : fb >= 0 ? fb : 0;
}

void checkRange(unsigned v, unsigned lo, unsigned hi, const char* what) {
  // Both bounds are inclusive.
  if (v < lo || v > hi) fail(std::string(what) + " out of range: " + std::to_string(v));
}

}  // namespace

uint16_t Assembler::regs(uint16_t base, Reg rs, Reg rd) const {
  // Packs the source register number into bits 5-8, the shared file bit into bit 4 and the
  // destination number into bits 0-3 of the base opcode.
  return uint16_t(base | (rs & 15) << 5 | sharedFile(rs, rd) << 4 | (rd & 15));
}

uint16_t Assembler::reg(uint16_t base, Reg rd) const {
  // Only the B file sets bit 4. SP's file of -1 counts as A here.
  return uint16_t(base | (fileOf(rd) == 1 ? 0x10 : 0) | (rd & 15));
}

Label Assembler::newLabel() {
  // A label is an index into labels_, and -1 means it is not bound yet.
  labels_.push_back(-1);
  return Label{int(labels_.size()) - 1};
}

void Assembler::bind(Label label) {
  if (label.id < 0 || size_t(label.id) >= labels_.size()) fail("unknown label");
  if (labels_[label.id] >= 0) fail("label bound twice");
  // A label records the word index of the next word to be emitted, so it must be bound before that
  // word is emitted.
  labels_[label.id] = int64_t(words_.size());
}

Label Assembler::here_label() {
  Label l = newLabel();
  bind(l);
  return l;
}

uint32_t Assembler::address(Label label) const {
  if (label.id < 0 || size_t(label.id) >= labels_.size() || labels_[label.id] < 0) fail("unbound label");
  // Converts a word index to a bit address, 16 per word. For example, with origin 0x1000 a label
  // at word 3 is 0x1030.
  return origin_ + uint32_t(labels_[label.id]) * 16;
}

void Assembler::fixup(Fix kind, size_t at, size_t after, Label target) {
  if (target.id < 0 || size_t(target.id) >= labels_.size()) fail("unknown label");
  // at is the word to patch. after is the word index that the relative displacement is counted
  // from.
  fixups_.push_back({kind, at, after, target.id});
}

// Patches every recorded fixup once all labels are known. Relative forms use the label's word
// index minus after; for example, a label at word 10 with after 14 gives -4.
const std::vector<uint16_t>& Assembler::finish() {
  for (const Fixup& f : fixups_) {
    if (labels_[f.label] < 0) fail("unbound label");
    const int64_t words = labels_[f.label] - int64_t(f.after);
    switch (f.kind) {
      case Fix::Short:
        // A low byte of 0 is the pattern jrl emits for its long form with a following word, so a
        // zero displacement can't use the short form. -128 is not accepted either.
        if (words < -127 || words > 127 || words == 0) fail("short jump out of reach");
        words_[f.at] = uint16_t((words_[f.at] & 0xFF00) | (uint16_t(words) & 0xFF));
        break;
      case Fix::Word:
        if (words < -32768 || words > 32767) fail("jump out of reach");
        words_[f.at] = uint16_t(words);
        break;
      case Fix::Long:
        words_[f.at] = uint16_t(address(Label{f.label}));
        // The absolute address is stored low word first.
        words_[f.at + 1] = uint16_t(address(Label{f.label}) >> 16);
        break;
      case Fix::Dsjs:
        if (words == 0 || words < -31 || words > 31) fail("DSJS out of reach");
        // The distance goes in as a 5-bit magnitude in bits 5-9, and bit 10 marks a backward jump.
        // For example, -4 ORs in 0x400 | 4 << 5 = 0x480.
        words_[f.at] = uint16_t(words_[f.at] | (words < 0 ? 0x400 : 0) | (std::abs(int(words)) & 31) << 5);
        break;
    }
  }
  // Clearing the list keeps a second call, such as the one bytes makes, from ORing the same bits
  // in again.
  fixups_.clear();
  return words_;
}

std::vector<uint8_t> Assembler::bytes() {
  finish();
  std::vector<uint8_t> out;
  out.reserve(words_.size() * 2);
  for (uint16_t w : words_) {
    // Each word is written low byte first.
    out.push_back(uint8_t(w));
    out.push_back(uint8_t(w >> 8));
  }
  return out;
}

void Assembler::padTo(uint32_t bitaddr) {
  // The target must not lie behind here() and must be a whole number of words from the origin. The
  // gap is then filled with NOPs.
  if (bitaddr < here() || (bitaddr - origin_) % 16) fail("pad target behind the program or unaligned");
  while (here() < bitaddr) emit(word::NOP);
}

void Assembler::op(Op2 o, Reg rs, Reg rd) { emit(regs(uint16_t(o), rs, rd)); }
void Assembler::op(Op1 o, Reg rd) { emit(reg(uint16_t(o), rd)); }

void Assembler::move(Reg rs, Reg rd) {
  const int fs = fileOf(rs), fd = fileOf(rd);
  // A move between the A and B files uses the 0x4E00 form, whose file bit is the source's. Other
  // moves take the shared-file form.
  if (fs >= 0 && fd >= 0 && fs != fd)
    emit(uint16_t(0x4E00 | (rs & 15) << 5 | fs << 4 | (rd & 15)));
  else
    emit(regs(0x4C00, rs, rd));
}

void Assembler::move(FieldMove form, Reg rs, Reg rd, int field) {
  // A nonzero field selects field 1 through bit 9.
  emit(uint16_t(regs(uint16_t(form), rs, rd) | (field ? 0x200 : 0)));
}
void Assembler::moveToDisp(Reg rs, Reg rd, int16_t d, int field) {
  emit(uint16_t(regs(0xB000, rs, rd) | (field ? 0x200 : 0)));
  emit(uint16_t(d));
}
void Assembler::moveFromDisp(Reg rs, int16_t d, Reg rd, int field) {
  emit(uint16_t(regs(0xB400, rs, rd) | (field ? 0x200 : 0)));
  emit(uint16_t(d));
}
void Assembler::moveDispToPostinc(Reg rs, int16_t d, Reg rd, int field) {
  emit(uint16_t(regs(0xD000, rs, rd) | (field ? 0x200 : 0)));
  emit(uint16_t(d));
}
void Assembler::moveDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd, int field) {
  emit(uint16_t(regs(0xB800, rs, rd) | (field ? 0x200 : 0)));
  emit(uint16_t(ds));
  emit(uint16_t(dd));
}
void Assembler::moveFromAbs(uint32_t src, Reg rd, int field) {
  emit(uint16_t(reg(0x05A0, rd) | (field ? 0x200 : 0)));
  emitLong(src);
}
void Assembler::moveToAbs(Reg rs, uint32_t dst, int field) {
  emit(uint16_t(reg(0x0580, rs) | (field ? 0x200 : 0)));
  emitLong(dst);
}
void Assembler::moveAbsToPostinc(uint32_t src, Reg rd, int field) {
  emit(uint16_t(reg(0xD400, rd) | (field ? 0x200 : 0)));
  emitLong(src);
}
void Assembler::moveAbsAbs(uint32_t src, uint32_t dst, int field) {
  emit(field ? 0x07C0 : 0x05C0);
  emitLong(src);
  emitLong(dst);
}
void Assembler::movbToDisp(Reg rs, Reg rd, int16_t d) {
  emit(regs(0xAC00, rs, rd));
  emit(uint16_t(d));
}
void Assembler::movbFromDisp(Reg rs, int16_t d, Reg rd) {
  emit(regs(0xAE00, rs, rd));
  emit(uint16_t(d));
}
void Assembler::movbDispDisp(Reg rs, int16_t ds, Reg rd, int16_t dd) {
  emit(regs(0xBC00, rs, rd));
  emit(uint16_t(ds));
  emit(uint16_t(dd));
}
void Assembler::movbFromAbs(uint32_t src, Reg rd) {
  emit(reg(0x07E0, rd));
  emitLong(src);
}
void Assembler::movbToAbs(Reg rs, uint32_t dst) {
  emit(reg(0x05E0, rs));
  emitLong(dst);
}
void Assembler::movbAbsAbs(uint32_t src, uint32_t dst) {
  emit(0x0340);
  emitLong(src);
  emitLong(dst);
}

// Constants 1 to 32 fit in five bits because 32 is stored as 0.
void Assembler::movk(unsigned k, Reg rd) { checkRange(k, 1, 32, "MOVK"); emit(reg(uint16_t(0x1800 | (k & 31) << 5), rd)); }
void Assembler::addk(unsigned k, Reg rd) { checkRange(k, 1, 32, "ADDK"); emit(reg(uint16_t(0x1000 | (k & 31) << 5), rd)); }
void Assembler::subk(unsigned k, Reg rd) { checkRange(k, 1, 32, "SUBK"); emit(reg(uint16_t(0x1400 | (k & 31) << 5), rd)); }
// The bit number is stored as its five-bit one's complement, so bit 0 encodes as 31.
void Assembler::btstk(unsigned bit, Reg rd) { checkRange(bit, 0, 31, "BTST"); emit(reg(uint16_t(0x1C00 | (~bit & 31) << 5), rd)); }
void Assembler::slak(unsigned n, Reg rd) { checkRange(n, 0, 31, "SLA"); emit(reg(uint16_t(0x2000 | n << 5), rd)); }
void Assembler::sllk(unsigned n, Reg rd) { checkRange(n, 0, 31, "SLL"); emit(reg(uint16_t(0x2400 | n << 5), rd)); }
// Right shifts store (32 - n) mod 32, so n = 3 encodes as 29 and n = 0 encodes as 0.
void Assembler::srak(unsigned n, Reg rd) { checkRange(n, 0, 31, "SRA"); emit(reg(uint16_t(0x2800 | ((32 - n) & 31) << 5), rd)); }
void Assembler::srlk(unsigned n, Reg rd) { checkRange(n, 0, 31, "SRL"); emit(reg(uint16_t(0x2C00 | ((32 - n) & 31) << 5), rd)); }
void Assembler::rlk(unsigned n, Reg rd) { checkRange(n, 0, 31, "RL"); emit(reg(uint16_t(0x3000 | n << 5), rd)); }

void Assembler::immediate(uint16_t wordForm, uint16_t longForm, uint32_t encoded, Reg rd) {
  // Uses the one-word form only when there is one and the value equals the sign extension of its
  // low 16 bits. For example, 0xFFFFFF80 fits, but 0x8000 does not because it would extend to
  // 0xFFFF8000.
  if (wordForm && uint32_t(int32_t(int16_t(encoded))) == encoded) {
    emit(reg(wordForm, rd));
    emit(uint16_t(encoded));
  } else {
    emit(reg(longForm, rd));
    emitLong(encoded);
  }
}
void Assembler::movi(uint32_t v, Reg rd) { immediate(0x09C0, 0x09E0, v, rd); }
// A zero word form forces the long form whatever the value.
void Assembler::moviLong(uint32_t v, Reg rd) { immediate(0, 0x09E0, v, rd); }
void Assembler::addi(uint32_t v, Reg rd) { immediate(0x0B00, 0x0B20, v, rd); }
// SUBI, CMPI and ANDI carry the one's complement of their constant.
void Assembler::subi(uint32_t v, Reg rd) { immediate(0x0BE0, 0x0D00, ~v, rd); }
// The complement is taken before the size check. So cmpi(0) encodes 0xFFFFFFFF, which fits the
// one-word form.
void Assembler::cmpi(uint32_t v, Reg rd) { immediate(0x0B40, 0x0B60, ~v, rd); }
void Assembler::andi(uint32_t v, Reg rd) { immediate(0, 0x0B80, ~v, rd); }
void Assembler::ori(uint32_t v, Reg rd) { immediate(0, 0x0BA0, v, rd); }
void Assembler::xori(uint32_t v, Reg rd) { immediate(0, 0x0BC0, v, rd); }

void Assembler::setf(unsigned size, bool extend, int field) {
  // A size of 32 is stored as 0 in the five size bits.
  checkRange(size, 1, 32, "field size");
  emit(uint16_t(0x0540 | (field ? 0x200 : 0) | (extend ? 0x20 : 0) | (size & 31)));
}
// The word after the opcode is the register list.
void Assembler::mmtm(Reg rp, uint16_t list) { emit(reg(0x0980, rp)); emit(list); }
void Assembler::mmfm(Reg rp, uint16_t list) { emit(reg(0x09A0, rp)); emit(list); }

void Assembler::jr(Cond c, Label target) {
  // The displacement goes into the low byte, counted in words from the word after the opcode.
  emit(uint16_t(0xC000 | uint16_t(c) << 8));
  fixup(Fix::Short, words_.size() - 1, words_.size(), target);
}
void Assembler::jrl(Cond c, Label target) {
  emit(uint16_t(0xC000 | uint16_t(c) << 8));
  emit(0);
  fixup(Fix::Word, words_.size() - 1, words_.size(), target);
}
void Assembler::ja(Cond c, Label target) {
  emit(uint16_t(0xC080 | uint16_t(c) << 8));
  emitLong(0);
  // The two words after the opcode receive the label's absolute address in finish. after is not
  // used for this kind.
  fixup(Fix::Long, words_.size() - 2, 0, target);
}
void Assembler::ja(Cond c, uint32_t target) {
  emit(uint16_t(0xC080 | uint16_t(c) << 8));
  emitLong(target);
}
void Assembler::dsj(Reg rd, Label target) {
  emit(reg(0x0D80, rd));
  emit(0);
  fixup(Fix::Word, words_.size() - 1, words_.size(), target);
}
void Assembler::dsjeq(Reg rd, Label target) {
  emit(reg(0x0DA0, rd));
  emit(0);
  fixup(Fix::Word, words_.size() - 1, words_.size(), target);
}
void Assembler::dsjne(Reg rd, Label target) {
  emit(reg(0x0DC0, rd));
  emit(0);
  fixup(Fix::Word, words_.size() - 1, words_.size(), target);
}
void Assembler::dsjs(Reg rd, Label target) {
  emit(reg(0x3800, rd));
  // DSJS is a single word, and its distance is merged into the opcode's own bits.
  fixup(Fix::Dsjs, words_.size() - 1, words_.size(), target);
}
void Assembler::calla(Label target) {
  // The two words that follow receive the target's absolute address.
  emit(0x0D5F);
  emitLong(0);
  fixup(Fix::Long, words_.size() - 2, 0, target);
}
void Assembler::calla(uint32_t target) {
  emit(0x0D5F);
  emitLong(target);
}
void Assembler::callr(Label target) {
  emit(0x0D3F);
  emit(0);
  // The word after the opcode holds the distance in words, counted from the word that follows it.
  fixup(Fix::Word, words_.size() - 1, words_.size(), target);
}

}  // namespace asm34010
