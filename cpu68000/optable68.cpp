// prepops: the 65536-entry opcode table, built from the ordered registration
// list (later registrations replace earlier ones), the program's trailing hooks,
// and a final screen that sends encodings the 68000 does not allow to `nothing`.
#include <optional>
#include <utility>

#include "generic68.h"
#include "ops68_alu.h"
#include "ops68_bits.h"
#include "ops68_flow.h"
#include "ops68_move.h"
#include "ops68_shift.h"

using namespace ops68;

namespace {

// Effective-address rules of the 68000, checked once per table entry against
// the handler that finally owns it.
enum class Ea : uint8_t {
  // Returned by eaAllowed for every mode, including the encodings that name no addressing mode, so
  // an entry whose last claim is a single-word registration is never screened.
  None,          // the field is no effective address
  All,           // Dn An (An) (An)+ -(An) d16(An) d8(An,Xn) abs.W abs.L d16(PC) d8(PC,Xn) #
  Data,          // All but An
  DataNoImm,     // Data but #
  DataAlt,       // Dn and the alterable memory modes
  MemAlt,        // the alterable memory modes
  Control,       // (An) d16(An) d8(An,Xn) abs.W abs.L d16(PC) d8(PC,Xn)
  ControlAlt,    // Control but the PC-relative modes
  // MoveByte and MoveWordLong each stand for two checks, one on the source field and one on the
  // destination field; legal splits them before eaAllowed sees them.
  MoveByte,      // source Data (no byte from An), destination DataAlt
  MoveWordLong,  // source All, destination DataAlt
};

// Decides from the 3-bit mode and 3-bit register fields whether one effective-address field
// satisfies a rule. Mode 7 uses the register field to pick the extended mode: 0 abs.W, 1 abs.L, 2
// d16(PC), 3 d8(PC,Xn), 4 #.
bool eaAllowed(Ea rule, unsigned mode, unsigned reg) {
  // None returns before the mode-7 check, so even the mode 7 register 5 to 7 encodings pass when
  // no rule applies.
  if (rule == Ea::None) return true;
  // True for d16(PC), d8(PC,Xn) and #, which can be read but never written.
  const bool pcOrImm = mode == 7 && reg >= 2;
  // Mode 7 with register 5, 6 or 7 is no addressing mode at all, so every rule but None rejects
  // it, All included.
  if (mode == 7 && reg > 4) return false;
  switch (rule) {
  case Ea::None: return true;
  case Ea::All: return true;
  case Ea::Data: return mode != 1;
  case Ea::DataNoImm: return mode != 1 && !(mode == 7 && reg == 4);
  case Ea::DataAlt: return mode != 1 && !pcOrImm;
  // Mode 2 or above drops Dn and An; for example (A0)+ (mode 3) passes, while d16(PC) (mode 7,
  // register 2) fails through pcOrImm.
  case Ea::MemAlt: return mode >= 2 && !pcOrImm;
  // JMP Dn, word 0x4EC0, has mode 0 and fails here, so the screen sends it to nothing.
  case Ea::Control: return mode == 2 || mode == 5 || mode == 6 || (mode == 7 && reg <= 3);
  case Ea::ControlAlt: return mode == 2 || mode == 5 || mode == 6 || (mode == 7 && reg <= 1);
  // legal splits the two MOVE rules before calling, so they never reach this; any other value
  // counts as allowed.
  default: return true;
  }
}

// Checks one opcode word against the rule recorded for it. MOVE keeps its source in bits 0 to 5 as
// mode then register, but its destination in bits 6 to 11 with the register above the mode.
bool legal(Ea rule, unsigned o) {
  const unsigned mode = (o >> 3) & 7, reg = o & 7;
  if (rule == Ea::MoveByte || rule == Ea::MoveWordLong) {
    const unsigned dmode = (o >> 6) & 7, dreg = (o >> 9) & 7;
    // A byte source must be Data: MOVE.B A1,D0 is 0x1009, whose source mode 1 fails, so it is
    // screened.
    if (!eaAllowed(rule == Ea::MoveByte ? Ea::Data : Ea::All, mode, reg)) return false;
    // The destination must be DataAlt: MOVE.B D0,A1 is 0x1240, with destination mode 1 taken from
    // bits 6 to 8, which fails.
    return eaAllowed(Ea::DataAlt, dmode, dreg);
  }
  return eaAllowed(rule, mode, reg);
}

// Holds the rule of whichever registration claimed each opcode last; prepops resets every entry to
// None before building.
Ea gRule[65536];

// The registration forms; each call counts as one registration.
struct Builder {
  using H = generic68::Handler;
  // Writes handler, name and rule together, so a later registration of the same word replaces all
  // three and its own rule is the one screened.
  static void claim(H h, const char* name, unsigned opcode, Ea rule) {
    generic68::em_optable[opcode] = h;
    generic68::em_opnames[opcode] = name;
    gRule[opcode] = rule;
  }
  // One exact word with rule None, so the final screen never removes it.
  void op_registeri(H h, const char* name, unsigned opcode) {
    ++generic68::registrations;
    claim(h, name, opcode, Ea::None);
  }
  // Every word with (o AND mask) = pattern except those with (o AND xmask) = xpattern.
  void op_registerx(H h, const char* name, unsigned pattern, unsigned mask, unsigned xpattern, unsigned xmask,
                    Ea rule = Ea::None) {
    // The counter counts calls, not opcodes: one call may claim thousands of words.
    ++generic68::registrations;
    // The matching words in rising order: the subsets of the free bits.
    const unsigned free = ~mask & 0xFFFF;
    // Starts at the empty subset, which is the pattern itself.
    unsigned bitsSet = 0;
    do {
      const unsigned o = pattern | bitsSet;
      // Pattern bits outside the mask are ORed in unchanged, so the pattern is expected to lie
      // within the mask.
      if ((o & xmask) != xpattern) claim(h, name, o, rule);
      // Steps to the next subset of the free bits in rising order and wraps to 0 after the full
      // set. With mask 0xFFF8, free is 7 and bitsSet runs 0, 1, 2 up to 7, then (7 - 7) & 7 = 0
      // ends the loop after 8 words; with mask 0xFFFF free is 0 and only the pattern itself is
      // claimed.
      bitsSet = (bitsSet - free) & free;
    } while (bitsSet != 0);
  }
  // xmask 0 leaves nothing out.
  void op_register(H h, const char* name, unsigned pattern, unsigned mask, Ea rule = Ea::None) {
    // Any word ANDed with xmask 0 gives 0, which never equals xpattern 1, so nothing is left out.
    op_registerx(h, name, pattern, mask, 1, 0, rule);
  }
  // Leaves out size field 3.
  void op_registers(H h, const char* name, unsigned pattern, unsigned mask, Ea rule = Ea::None) {
    // Words whose size bits 6 and 7 are both set are left for other instructions, which use that
    // size code as part of their own encodings.
    op_registerx(h, name, pattern, mask, 0x00C0, 0x00C0, rule);
  }
  // Memory modes only: leaves out Dn and An (mode field 0 or 1).
  void op_registerMemory(H h, const char* name, unsigned pattern, unsigned mask, Ea rule) {
    // Modes 0 and 1 are exactly the mode fields whose bits 4 and 5 are both clear; those words
    // keep whatever another registration gives them, or nothing.
    op_registerx(h, name, pattern, mask, 0x0000, 0x0030, rule);
  }
};

// Bit 5 of the register forms selects a count from Dx, clear means an immediate count in bits 9 to
// 11; bits 6 and 7 give the size, and bits 9 to 11 plus 0 to 2 stay free.
template <Shift OP> void registerShifts(Builder& b, const char* const names[7], unsigned regBase, unsigned memPattern,
                                        generic68::Handler memHandler) {
  b.op_registers(shift_r<OP, 1, true>, names[0], regBase | 0x20, 0xF1F8);
  b.op_registers(shift_r<OP, 2, true>, names[1], regBase | 0x60, 0xF1F8);
  b.op_registers(shift_r<OP, 4, true>, names[2], regBase | 0xA0, 0xF1F8);
  b.op_registers(shift_r<OP, 1, false>, names[3], regBase | 0x00, 0xF1F8);
  b.op_registers(shift_r<OP, 2, false>, names[4], regBase | 0x40, 0xF1F8);
  b.op_registers(shift_r<OP, 4, false>, names[5], regBase | 0x80, 0xF1F8);
  // The memory forms carry size code 3, so they never meet the register forms; MemAlt screens the
  // Dn and An words that would otherwise reach shift_m.
  b.op_register(memHandler, names[6], memPattern, 0xFFC0, Ea::MemAlt);
}

// OP ea,Dn and OP Dn,ea: Dn to memory (b, w, l), then ea to Dn (b, w, l). A byte
// source never comes from An; word and long sources follow wideSource.
template <Alu OP> void registerTwoOperand(Builder& b, const char* const names[6], unsigned base, Ea wideSource) {
  // Leaving out modes 0 and 1 keeps those words for the other instructions registered there, such
  // as ABCD at 0xC100 and EXG at 0xC140 and 0xC148.
  b.op_registerMemory(to_ea<OP, 1>, names[0], base | 0x100, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(to_ea<OP, 2>, names[1], base | 0x140, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(to_ea<OP, 4>, names[2], base | 0x180, 0xF1C0, Ea::MemAlt);
  // Opmode bit 8 clear separates these ea-to-Dn forms from the Dn-to-ea forms above, so the two
  // groups never overwrite each other.
  b.op_register(to_dn<OP, 1>, names[3], base, 0xF1C0, Ea::Data);
  b.op_register(to_dn<OP, 2>, names[4], base | 0x40, 0xF1C0, wideSource);
  b.op_register(to_dn<OP, 4>, names[5], base | 0x80, 0xF1C0, wideSource);
}

// OPI #,ea: memory (modes 2-7) b, w, l, then the data-register form b, w, l.
template <Alu OP> void registerImmediates(Builder& b, const char* const names[6], unsigned base) {
  // DataAlt rejects the PC-relative and # words of these patterns; mode 1 is left out here and
  // claimed by no form of this helper.
  b.op_registerMemory(imm_m<OP, 1>, names[0], base, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(imm_m<OP, 2>, names[1], base | 0x40, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(imm_m<OP, 4>, names[2], base | 0x80, 0xFFC0, Ea::DataAlt);
  // Mode 0 only, with rule None, so the Dn forms are never screened.
  b.op_register(imm_r<OP, 1>, names[3], base, 0xFFF8);
  b.op_register(imm_r<OP, 2>, names[4], base | 0x40, 0xFFF8);
  b.op_register(imm_r<OP, 4>, names[5], base | 0x80, 0xFFF8);
}

// Registered after the general list, so each of these words now runs the fast handler instead of
// the general MOVE. Every call here has rule None, so the screen leaves them in place.
template <Program68 P> void registerFastPaths(Builder& b) {
  b.op_registeri(move_33C0, "op_move_33C0", 0x33C0);
  // Mask 0xF1FF frees only the destination register in bits 9 to 11: eight words, MOVE.L (A0),D0
  // to D7.
  b.op_register(move_2x10<P>, "op_move_2x10", 0x2010, 0xF1FF);
  b.op_registeri(moveb_101x<P, 0>, "op_moveb_1010", 0x1010);
  b.op_registeri(moveb_101x<P, 1>, "op_moveb_1011", 0x1011);
  // Source mode 7 register 1 is abs.L; the eight words differ only in the destination Dn.
  b.op_register(movew_3x39<P>, "op_movew_3x39", 0x3039, 0xF1FF);
  b.op_registeri(movew_3491<P>, "op_movew_3491", 0x3491);
  b.op_registeri(movew_3030<P>, "op_movew_3030", 0x3030);
  // Mask 0xFFF8 frees the source register, so this claims MOVE.W (An),D0 for every An from A0 to
  // A7.
  b.op_register(movew_301x<P>, "op_movew_301x", 0x3010, 0xFFF8);
  b.op_registeri(movew_3290<P>, "op_movew_3290", 0x3290);
}

// The pack expands once per condition code 0 to 15, filling each handler table in the same order
// as its name table.
template <int... CC>
void registerBranches(Builder& b, std::integer_sequence<int, CC...>) {
  static constexpr const char* kSb[16] = {"op_sbra", "op_sbsr", "op_sbhi", "op_sbls", "op_sbcc", "op_sbcs",
                                          "op_sbne", "op_sbeq", "op_sbvc", "op_sbvs", "op_sbpl", "op_sbmi",
                                          "op_sbge", "op_sblt", "op_sbgt", "op_sble"};
  static constexpr const char* kLb[16] = {"op_lbra", "op_lbsr", "op_lbhi", "op_lbls", "op_lbcc", "op_lbcs",
                                          "op_lbne", "op_lbeq", "op_lbvc", "op_lbvs", "op_lbpl", "op_lbmi",
                                          "op_lbge", "op_lblt", "op_lbgt", "op_lble"};
  static constexpr const char* kS[16] = {"op_st",  "op_sf",  "op_shi", "op_sls", "op_scc", "op_scs",
                                         "op_sne", "op_seq", "op_svc", "op_svs", "op_spl", "op_smi",
                                         "op_sge", "op_slt", "op_sgt", "op_sle"};
  static constexpr const char* kDb[16] = {"op_dbt",  "op_dbf",  "op_dbhi", "op_dbls", "op_dbcc", "op_dbcs",
                                          "op_dbne", "op_dbeq", "op_dbvc", "op_dbvs", "op_dbpl", "op_dbmi",
                                          "op_dbge", "op_dblt", "op_dbgt", "op_dble"};
  // Condition slot 1 in the branch encoding is BSR, which pushes a return address instead of
  // testing a condition.
  static constexpr generic68::Handler kSbH[16] = {(CC == 1 ? sbsr : sbcc<CC>)...};
  static constexpr generic68::Handler kLbH[16] = {(CC == 1 ? lbsr : lbcc<CC>)...};
  static constexpr generic68::Handler kSH[16] = {scc<CC>...};
  // Condition 0 (true) ends DBcc at once, so dbt skips the displacement without looping.
  static constexpr generic68::Handler kDbH[16] = {(CC == 0 ? dbt : dbcc<CC>)...};
  // Mask 0xFF00 claims all 256 displacement bytes as short branches.
  for (int cc = 0; cc < 16; ++cc) b.op_register(kSbH[cc], kSb[cc], 0x6000 | (cc << 8), 0xFF00);
  // Must follow the short forms: a displacement byte of 0 means a 16-bit displacement word
  // follows, so 0x6700 becomes lbcc<7> while 0x6702 stays sbcc<7>.
  for (int cc = 0; cc < 16; ++cc) b.op_registeri(kLbH[cc], kLb[cc], 0x6000 | (cc << 8));
  // Only mode 0, Scc Dn, is registered; the memory modes of these words are claimed by no
  // registration in this list.
  for (int cc = 0; cc < 16; ++cc) b.op_register(kSH[cc], kS[cc], 0x50C0 | (cc << 8), 0xFFF8);
  // Mode 1 of the Scc patterns encodes DBcc, with the counter register in bits 0 to 2.
  for (int cc = 0; cc < 16; ++cc) b.op_register(kDbH[cc], kDb[cc], 0x50C8 | (cc << 8), 0xFFF8);
}

template <Program68 P> void registerList(Builder& b, bool withOverrides) {
  // True only for HEXW with overrides on, so a build without overrides uses the plain handlers
  // even for HEXW.
  const bool kHexw = P == Program68::Hexw && withOverrides;
  // Compare memory, unary forms.
  b.op_registers(cmpm<1>, "op_cmpmb", 0xB108, 0xF1F8);
  b.op_registers(cmpm<2>, "op_cmpmw", 0xB148, 0xF1F8);
  b.op_registers(cmpm<4>, "op_cmpml", 0xB188, 0xF1F8);
  b.op_registerMemory(neg_m<1>, "op_negb", 0x4400, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(neg_m<2>, "op_negw", 0x4440, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(neg_m<4>, "op_negl", 0x4480, 0xFFC0, Ea::DataAlt);
  b.op_register(neg_r<1>, "op_negb_r", 0x4400, 0xFFF8);
  b.op_register(neg_r<2>, "op_negw_r", 0x4440, 0xFFF8);
  b.op_register(neg_r<4>, "op_negl_r", 0x4480, 0xFFF8);
  b.op_registerMemory(not_m<1>, "op_notb", 0x4600, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(not_m<2>, "op_notw", 0x4640, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(not_m<4>, "op_notl", 0x4680, 0xFFC0, Ea::DataAlt);
  b.op_register(not_r<1>, "op_notb_r", 0x4600, 0xFFF8);
  b.op_register(not_r<2>, "op_notw_r", 0x4640, 0xFFF8);
  b.op_register(not_r<4>, "op_notl_r", 0x4680, 0xFFF8);
  // Two-operand forms with a data register.
  static constexpr const char* kOr[6] = {"op_orb_to_ea", "op_orw_to_ea", "op_orl_to_ea", "op_orb_to_dn", "op_orw_to_dn", "op_orl_to_dn"};
  static constexpr const char* kSub[6] = {"op_subb_to_ea", "op_subw_to_ea", "op_subl_to_ea", "op_subb_to_dn", "op_subw_to_dn", "op_subl_to_dn"};
  static constexpr const char* kAnd[6] = {"op_andb_to_ea", "op_andw_to_ea", "op_andl_to_ea", "op_andb_to_dn", "op_andw_to_dn", "op_andl_to_dn"};
  static constexpr const char* kAdd[6] = {"op_addb_to_ea", "op_addw_to_ea", "op_addl_to_ea", "op_addb_to_dn", "op_addw_to_dn", "op_addl_to_dn"};
  registerTwoOperand<Alu::Or>(b, kOr, 0x8000, Ea::Data);
  registerTwoOperand<Alu::Sub>(b, kSub, 0x9000, Ea::All);
  registerTwoOperand<Alu::And>(b, kAnd, 0xC000, Ea::Data);
  registerTwoOperand<Alu::Add>(b, kAdd, 0xD000, Ea::All);
  b.op_register(adda<Alu::Add, 2>, "op_addaw", 0xD0C0, 0xF1C0, Ea::All);
  b.op_register(adda<Alu::Add, 4>, "op_addal", 0xD1C0, 0xF1C0, Ea::All);
  b.op_register(adda<Alu::Sub, 2>, "op_subaw", 0x90C0, 0xF1C0, Ea::All);
  b.op_register(adda<Alu::Sub, 4>, "op_subal", 0x91C0, 0xF1C0, Ea::All);
  b.op_registers(cmp<1>, "op_cmpb", 0xB000, 0xF1C0, Ea::Data);
  b.op_registers(cmp<2>, "op_cmpw", 0xB040, 0xF1C0, Ea::All);
  b.op_registers(cmp<4>, "op_cmpl", 0xB080, 0xF1C0, Ea::All);
  b.op_registerMemory(to_ea<Alu::Eor, 1>, "op_eorb", 0xB100, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(to_ea<Alu::Eor, 2>, "op_eorw", 0xB140, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(to_ea<Alu::Eor, 4>, "op_eorl", 0xB180, 0xF1C0, Ea::MemAlt);
  b.op_register(eor_r<1>, "op_eorb_r", 0xB100, 0xF1F8);
  b.op_register(eor_r<2>, "op_eorw_r", 0xB140, 0xF1F8);
  b.op_register(eor_r<4>, "op_eorl_r", 0xB180, 0xF1F8);
  // Jumps, clear, address compares, MOVEQ, quick arithmetic, test.
  b.op_register(jsr, "op_jsr", 0x4E80, 0xFFC0, Ea::Control);
  // Replaces the general JSR only for the abs.L word 0x4EB9, and only with overrides on.
  if (withOverrides) b.op_registeri(jsr_4eb9, "op_jsr_4eb9", 0x4EB9);
  b.op_register(jmp, "op_jmp", 0x4EC0, 0xFFC0, Ea::Control);
  b.op_registerMemory(clr_m<1>, "op_clrb", 0x4200, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(clr_m<2>, "op_clrw", 0x4240, 0xFFC0, Ea::DataAlt);
  b.op_registerMemory(clr_m<4>, "op_clrl", 0x4280, 0xFFC0, Ea::DataAlt);
  b.op_register(clr_r<1>, "op_clrb_r", 0x4200, 0xFFF8);
  b.op_register(clr_r<2>, "op_clrw_r", 0x4240, 0xFFF8);
  b.op_register(clr_r<4>, "op_clrl_r", 0x4280, 0xFFF8);
  b.op_register(cmpa<2>, "op_cmpaw", 0xB0C0, 0xF1C0, Ea::All);
  b.op_register(cmpa<4>, "op_cmpal", 0xB1C0, 0xF1C0, Ea::All);
  b.op_register(moveq, "op_moveq", 0x7000, 0xF100);
  b.op_registerMemory(quick_m<Alu::Add, 1>, "op_addqb", 0x5000, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(quick_m<Alu::Add, 2>, "op_addqw", 0x5040, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(quick_m<Alu::Add, 4>, "op_addql", 0x5080, 0xF1C0, Ea::MemAlt);
  b.op_register(quick_r<Alu::Add, 1>, "op_addqb_r", 0x5000, 0xF1F8);
  b.op_register(quick_r<Alu::Add, 2>, "op_addqw_r", 0x5040, 0xF1F8);
  b.op_register(quick_r<Alu::Add, 4>, "op_addql_r", 0x5080, 0xF1F8);
  // An destinations get quick_a, since quick_m leaves out modes 0 and 1; a byte-sized ADDQ to An
  // (0x5008) is registered by nothing here.
  b.op_register(quick_a<Alu::Add>, "op_addqw_a", 0x5048, 0xF1F8);
  b.op_register(quick_a<Alu::Add>, "op_addql_a", 0x5088, 0xF1F8);
  b.op_registerMemory(quick_m<Alu::Sub, 1>, "op_subqb", 0x5100, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(quick_m<Alu::Sub, 2>, "op_subqw", 0x5140, 0xF1C0, Ea::MemAlt);
  b.op_registerMemory(quick_m<Alu::Sub, 4>, "op_subql", 0x5180, 0xF1C0, Ea::MemAlt);
  b.op_register(quick_r<Alu::Sub, 1>, "op_subqb_r", 0x5100, 0xF1F8);
  b.op_register(quick_r<Alu::Sub, 2>, "op_subqw_r", 0x5140, 0xF1F8);
  b.op_register(quick_r<Alu::Sub, 4>, "op_subql_r", 0x5180, 0xF1F8);
  b.op_register(quick_a<Alu::Sub>, "op_subqw_a", 0x5148, 0xF1F8);
  b.op_register(quick_a<Alu::Sub>, "op_subql_a", 0x5188, 0xF1F8);
  // The mask already fixes the size bits, so op_registers leaves nothing extra out; DataAlt still
  // screens TST of An, PC-relative and #.
  b.op_registers(tst<1>, "op_tstb", 0x4A00, 0xFFC0, Ea::DataAlt);
  b.op_registers(tst<2>, "op_tstw", 0x4A40, 0xFFC0, Ea::DataAlt);
  b.op_registers(tst<4>, "op_tstl", 0x4A80, 0xFFC0, Ea::DataAlt);
  // HEXW's TST.B abs.L is its raster-poll hook.
  if (withOverrides) b.op_registeri(kHexw ? tstbRasterPoll : tstAbsLong<1>, "op_tstb_4a39", 0x4A39);
  // Immediate forms: memory (modes 2-7), then the data-register form.
  static constexpr const char* kOri[6] = {"op_orib", "op_oriw", "op_oril", "op_orib_r", "op_oriw_r", "op_oril_r"};
  static constexpr const char* kAndi[6] = {"op_andib", "op_andiw", "op_andil", "op_andib_r", "op_andiw_r", "op_andil_r"};
  static constexpr const char* kSubi[6] = {"op_subib", "op_subiw", "op_subil", "op_subib_r", "op_subiw_r", "op_subil_r"};
  static constexpr const char* kAddi[6] = {"op_addib", "op_addiw", "op_addil", "op_addib_r", "op_addiw_r", "op_addil_r"};
  static constexpr const char* kEori[6] = {"op_eorib", "op_eoriw", "op_eoril", "op_eorib_r", "op_eoriw_r", "op_eoril_r"};
  registerImmediates<Alu::Or>(b, kOri, 0x0000);
  registerImmediates<Alu::And>(b, kAndi, 0x0200);
  registerImmediates<Alu::Sub>(b, kSubi, 0x0400);
  registerImmediates<Alu::Add>(b, kAddi, 0x0600);
  registerImmediates<Alu::Eor>(b, kEori, 0x0A00);
  b.op_registers(cmpi<1>, "op_cmpib", 0x0C00, 0xFFC0, Ea::DataAlt);
  b.op_registers(cmpi<2>, "op_cmpiw", 0x0C40, 0xFFC0, Ea::DataAlt);
  b.op_registers(cmpi<4>, "op_cmpil", 0x0C80, 0xFFC0, Ea::DataAlt);
  // Immediate to CCR and SR take the # words of ORI, ANDI and EORI.
  b.op_registeri(imm_sr<SrOp::Or, false>, "op_oriccr", 0x003C);
  b.op_registeri(imm_sr<SrOp::Or, true>, "op_orisr", 0x007C);
  b.op_registeri(imm_sr<SrOp::And, false>, "op_andiccr", 0x023C);
  b.op_registeri(imm_sr<SrOp::And, true>, "op_andisr", 0x027C);
  b.op_registeri(imm_sr<SrOp::Eor, false>, "op_eoriccr", 0x0A3C);
  b.op_registeri(imm_sr<SrOp::Eor, true>, "op_eorisr", 0x0A7C);
  // Single-bit operations: each pattern with its memory handler, then its register handler.
  b.op_registerMemory(bit_dyn_m<BitOp::Test>, "op_btst_dyn_m", 0x0100, 0xF1C0, Ea::Data);
  b.op_register(bit_dyn_r<BitOp::Test>, "op_btst_dyn_r", 0x0100, 0xF1F8);
  b.op_registerMemory(bit_dyn_m<BitOp::Change>, "op_bchg_dyn_m", 0x0140, 0xF1C0, Ea::DataAlt);
  b.op_register(bit_dyn_r<BitOp::Change>, "op_bchg_dyn_r", 0x0140, 0xF1F8);
  b.op_registerMemory(bit_dyn_m<BitOp::Clear>, "op_bclr_dyn_m", 0x0180, 0xF1C0, Ea::DataAlt);
  b.op_register(bit_dyn_r<BitOp::Clear>, "op_bclr_dyn_r", 0x0180, 0xF1F8);
  b.op_registerMemory(bit_dyn_m<BitOp::Set>, "op_bset_dyn_m", 0x01C0, 0xF1C0, Ea::DataAlt);
  b.op_register(bit_dyn_r<BitOp::Set>, "op_bset_dyn_r", 0x01C0, 0xF1F8);
  // DataNoImm allows PC-relative sources for BTST but not #, while the changing forms need
  // DataAlt.
  b.op_registerMemory(bit_static_m<BitOp::Test>, "op_btst_static_m", 0x0800, 0xFFC0, Ea::DataNoImm);
  b.op_register(bit_static_r<BitOp::Test>, "op_btst_static_r", 0x0800, 0xFFF8);
  b.op_registerMemory(bit_static_m<BitOp::Change>, "op_bchg_static_m", 0x0840, 0xFFC0, Ea::DataAlt);
  b.op_register(bit_static_r<BitOp::Change>, "op_bchg_static_r", 0x0840, 0xFFF8);
  b.op_registerMemory(bit_static_m<BitOp::Clear>, "op_bclr_static_m", 0x0880, 0xFFC0, Ea::DataAlt);
  b.op_register(bit_static_r<BitOp::Clear>, "op_bclr_static_r", 0x0880, 0xFFF8);
  b.op_registerMemory(bit_static_m<BitOp::Set>, "op_bset_static_m", 0x08C0, 0xFFC0, Ea::DataAlt);
  b.op_register(bit_static_r<BitOp::Set>, "op_bset_static_r", 0x08C0, 0xFFF8);
  // Mask 0xF138 frees the data register, the two opmode bits and the address register: 256 words,
  // every MOVEP direction and size, each with mode 1 and bit 8 set.
  b.op_register(movep, "op_movep", 0x0108, 0xF138);
  b.op_register(moves, "op_moves", 0x0E00, 0xFF00);
  // MOVE: memory destinations, then the register destinations.
  b.op_registerx(move_m<1>, "op_moveb_m", 0x1000, 0xF000, 0x0000, 0x01C0, Ea::MoveByte);
  b.op_register(move_r<1>, "op_moveb_r", 0x1000, 0xF1C0, Ea::Data);
  // xmask 0x0180 with xpattern 0 leaves out destination modes 0 and 1; the register form and MOVEA
  // below claim them.
  b.op_registerx(move_m<2>, "op_movew_m", 0x3000, 0xF000, 0x0000, 0x0180, Ea::MoveWordLong);
  b.op_register(move_r<2>, "op_movew_r", 0x3000, 0xF1C0, Ea::All);
  // MOVEA's rule All replaces nothing else for these words, since the memory form above left them
  // out.
  b.op_register(moveaw, "op_moveaw", 0x3040, 0xF1C0, Ea::All);
  b.op_registerx(move_m<4>, "op_movel_m", 0x2000, 0xF000, 0x0000, 0x0180, Ea::MoveWordLong);
  b.op_register(move_r<4>, "op_movel_r", 0x2000, 0xF1C0, Ea::All);
  b.op_register(moveal, "op_moveal", 0x2040, 0xF1C0, Ea::All);
  b.op_register(movetsr, "op_movetsr", 0x46C0, 0xFFC0, Ea::Data);
  b.op_registerMemory(movefsr, "op_movefsr", 0x40C0, 0xFFC0, Ea::DataAlt);
  b.op_register(movefsr_r, "op_movefsr_r", 0x40C0, 0xFFF8);
  b.op_register(lea, "op_lea", 0x41C0, 0xF1C0, Ea::Control);
  // Branches, Scc, DBcc.
  registerBranches(b, std::make_integer_sequence<int, 16>{});
  // Shifts and rotates.
  static constexpr const char* kAsr[7] = {"op_asr_dxdyb", "op_asr_dxdyw", "op_asr_dxdyl", "op_asr_idyb", "op_asr_idyw", "op_asr_idyl", "op_asr"};
  static constexpr const char* kAsl[7] = {"op_asl_dxdyb", "op_asl_dxdyw", "op_asl_dxdyl", "op_asl_idyb", "op_asl_idyw", "op_asl_idyl", "op_asl"};
  static constexpr const char* kLsr[7] = {"op_lsr_dxdyb", "op_lsr_dxdyw", "op_lsr_dxdyl", "op_lsr_idyb", "op_lsr_idyw", "op_lsr_idyl", "op_lsr"};
  static constexpr const char* kLsl[7] = {"op_lsl_dxdyb", "op_lsl_dxdyw", "op_lsl_dxdyl", "op_lsl_idyb", "op_lsl_idyw", "op_lsl_idyl", "op_lsl"};
  static constexpr const char* kRoxr[7] = {"op_roxr_dxdyb", "op_roxr_dxdyw", "op_roxr_dxdyl", "op_roxr_idyb", "op_roxr_idyw", "op_roxr_idyl", "op_roxr"};
  static constexpr const char* kRoxl[7] = {"op_roxl_dxdyb", "op_roxl_dxdyw", "op_roxl_dxdyl", "op_roxl_idyb", "op_roxl_idyw", "op_roxl_idyl", "op_roxl"};
  static constexpr const char* kRor[7] = {"op_ror_dxdyb", "op_ror_dxdyw", "op_ror_dxdyl", "op_ror_idyb", "op_ror_idyw", "op_ror_idyl", "op_ror"};
  static constexpr const char* kRol[7] = {"op_rol_dxdyb", "op_rol_dxdyw", "op_rol_dxdyl", "op_rol_idyb", "op_rol_idyw", "op_rol_idyl", "op_rol"};
  registerShifts<Shift::Asr>(b, kAsr, 0xE000, 0xE0C0, kHexw ? shift_m<Shift::Asr, true> : shift_m<Shift::Asr>);
  registerShifts<Shift::Asl>(b, kAsl, 0xE100, 0xE1C0, shift_m<Shift::Asl>);
  registerShifts<Shift::Lsr>(b, kLsr, 0xE008, 0xE2C0, shift_m<Shift::Lsr>);
  registerShifts<Shift::Lsl>(b, kLsl, 0xE108, 0xE3C0, shift_m<Shift::Lsl>);
  registerShifts<Shift::Roxr>(b, kRoxr, 0xE010, 0xE4C0, shift_m<Shift::Roxr>);
  registerShifts<Shift::Roxl>(b, kRoxl, 0xE110, 0xE5C0, shift_m<Shift::Roxl>);
  registerShifts<Shift::Ror>(b, kRor, 0xE018, 0xE6C0, shift_m<Shift::Ror>);
  registerShifts<Shift::Rol>(b, kRol, 0xE118, 0xE7C0, shift_m<Shift::Rol>);
  // PEA, program control, SWAP/EXT, multiply and divide.
  b.op_registerMemory(pea, "op_pea", 0x4840, 0xFFC0, Ea::Control);
  // RESET runs the same empty handler as NOP.
  b.op_registeri(nop, "op_reset", 0x4E70);
  b.op_registeri(nop, "op_nop", 0x4E71);
  b.op_registeri(stop, "op_stop", 0x4E72);
  b.op_registeri(rte, "op_rte", 0x4E73);
  b.op_registeri(rtd, "op_rtd", 0x4E74);
  b.op_registeri(rts, "op_rts", 0x4E75);
  b.op_registeri(trapv, "op_trapv", 0x4E76);
  b.op_registeri(rtr, "op_rtr", 0x4E77);
  b.op_register(swap, "op_swap", 0x4840, 0xFFF8);
  // EXT.W and EXT.L sit in mode 0 of the MOVEM register-to-memory patterns; MOVEM is registered
  // only for its own modes, so EXT keeps these words.
  b.op_register(extw, "op_extw", 0x4880, 0xFFF8);
  b.op_register(extl, "op_extl", 0x48C0, 0xFFF8);
  b.op_register(mulu, "op_mulu", 0xC0C0, 0xF1C0, Ea::Data);
  b.op_register(muls, "op_muls", 0xC1C0, 0xF1C0, Ea::Data);
  b.op_register(divu, "op_divu", 0x80C0, 0xF1C0, Ea::Data);
  b.op_register(divs, "op_divs", 0x81C0, 0xF1C0, Ea::Data);
  // MOVEM registers to memory, then memory to registers.
  b.op_register(movem_rm<2>, "op_movem_rmw", 0x4890, 0xFFF8, Ea::ControlAlt);
  b.op_register(movem_rm<4>, "op_movem_rml", 0x48D0, 0xFFF8, Ea::ControlAlt);
  b.op_register(movem_rm<2>, "op_movem_rmw", 0x48A8, 0xFFF8, Ea::ControlAlt);
  b.op_register(movem_rm<4>, "op_movem_rml", 0x48E8, 0xFFF8, Ea::ControlAlt);
  b.op_register(movem_rm<2>, "op_movem_rmw", 0x48B0, 0xFFF8, Ea::ControlAlt);
  b.op_register(movem_rm<4>, "op_movem_rml", 0x48F0, 0xFFF8, Ea::ControlAlt);
  b.op_register(movem_rm<2>, "op_movem_rmw", 0x48B8, 0xFFF8, Ea::ControlAlt);
  // Mode 7 claims all eight register values; ControlAlt keeps only abs.W and abs.L, since a store
  // never goes to a PC-relative address.
  b.op_register(movem_rm<4>, "op_movem_rml", 0x48F8, 0xFFF8, Ea::ControlAlt);
  b.op_register(movem_rmpd<2>, "op_movem_rmwpd", 0x48A0, 0xFFF8);
  b.op_register(movem_rmpd<4>, "op_movem_rmlpd", 0x48E0, 0xFFF8);
  b.op_register(movem_mr<2>, "op_movem_mrw", 0x4C90, 0xFFF8, Ea::Control);
  b.op_register(movem_mr<4>, "op_movem_mrl", 0x4CD0, 0xFFF8, Ea::Control);
  b.op_register(movem_mr<2>, "op_movem_mrw", 0x4CA8, 0xFFF8, Ea::Control);
  b.op_register(movem_mr<4>, "op_movem_mrl", 0x4CE8, 0xFFF8, Ea::Control);
  b.op_register(movem_mr<2>, "op_movem_mrw", 0x4CB0, 0xFFF8, Ea::Control);
  b.op_register(movem_mr<4>, "op_movem_mrl", 0x4CF0, 0xFFF8, Ea::Control);
  // Control also keeps d16(PC) and d8(PC,Xn) here, since loading from a PC-relative address is
  // allowed.
  b.op_register(movem_mr<2>, "op_movem_mrw", 0x4CB8, 0xFFF8, Ea::Control);
  b.op_register(movem_mr<4>, "op_movem_mrl", 0x4CF8, 0xFFF8, Ea::Control);
  // Mode 3, postincrement, goes to its own handler, which writes the final address back to An.
  b.op_register(movem_mrpi<2>, "op_movem_mrwpi", 0x4C98, 0xFFF8);
  b.op_register(movem_mrpi<4>, "op_movem_mrlpi", 0x4CD8, 0xFFF8);
  b.op_register(link, "op_link", 0x4E50, 0xFFF8);
  b.op_register(unlk, "op_unlk", 0x4E58, 0xFFF8);
  b.op_register(exgdd, "op_exgdd", 0xC140, 0xF1F8);
  b.op_register(exgaa, "op_exgaa", 0xC148, 0xF1F8);
  b.op_register(exgda, "op_exgda", 0xC188, 0xF1F8);
  b.op_register(movetusp, "op_movetusp", 0x4E60, 0xFFF8);
  b.op_register(movefusp, "op_movefusp", 0x4E68, 0xFFF8);
  b.op_register(movetccr, "op_movetccr", 0x44C0, 0xFFC0, Ea::Data);
  b.op_register(abcd_r, "op_abcd_r", 0xC100, 0xF1F8);
  b.op_register(addx_r<1>, "op_addxb_r", 0xD100, 0xF1F8);
  b.op_register(addx_r<2>, "op_addxw_r", 0xD140, 0xF1F8);
  b.op_register(addx_r<4>, "op_addxl_r", 0xD180, 0xF1F8);
  // Without overrides the table holds only the general forms above: no fast paths and no program
  // hooks.
  if (!withOverrides) return;
  // Fast paths of single MOVE words.
  registerFastPaths<P>(b);

  // Trailing hooks of the program.
  if constexpr (P == Program68::Tivvery) {
    // Overrides the general BSET for this single word only on TIVVERY.
    b.op_registeri(bset_01D0, "op_bset_01D0", 0x01D0);
    b.op_registeri(tstAbsLong<2>, "op_tstw_4a79", 0x4A79);
    b.op_registeri(tstAbsLong<4>, "op_tstl_4ab9", 0x4AB9);
    // Displacement byte 0xFE sign-extends to -2, so the branch target is the BGT.S word itself.
    b.op_registeri(bgt_6efe, "op_bgt_6efe", 0x6EFE);
    b.op_registeri(bra_60f6, "op_bra_60f6", 0x60F6);
    b.op_registeri(move_303b, "op_move_303b", 0x303B);
  } else if constexpr (P == Program68::Hexw) {
    // Re-registers the handler op_moveb_m already gives this word, under a name of its own and
    // with rule None.
    b.op_registeri(move_m<1>, "op_moveb_1184", 0x1184);
  } else if constexpr (P == Program68::Gleddo) {
    // The same handler the branch loop gives 0x67F8, registered again under a name of its own.
    b.op_registeri(sbcc<7>, "op_beq_67f8", 0x67F8);
    // The same handler the MOVEQ pattern gives this word, registered again under a name of its
    // own.
    b.op_registeri(moveq, "op_moveq_720c", 0x720C);
  }
}

// What the table holds now. Only prepops writes it, so a power-on that asks
// for the same table again (every start of the same program) keeps it.
struct TableChoice {
  // Program, screening flag and override flag fully decide the table contents, so equal choices
  // mean an equal table.
  Program68 program;
  bool screenIllegal, withOverrides;
  bool operator==(const TableChoice&) const = default;
};
// Empty until the first build and cleared again while a new table is built, so it only ever names
// a finished table.
std::optional<TableChoice> gBuilt;

}  // namespace

// Wipes all three arrays, runs the chosen program's registration list, counts the nothing entries,
// then optionally screens illegal encodings and counts again. Callers must call it before
// executing opcodes from em_optable.
void generic68::prepops(bool screenIllegal, bool withOverrides) {
  // With no variant set the table is built for Wuddle.
  const TableChoice choice{variant ? variant->program : Program68::Wuddle, screenIllegal, withOverrides};
  // A repeated choice returns early, and registrations and both counters keep the values of the
  // earlier build.
  if (gBuilt == choice) return;
  gBuilt.reset();
  // Every word starts as nothing with rule None, so any word no registration claims stays
  // unregistered and is never screened.
  for (unsigned o = 0; o < 65536; ++o) {
    em_optable[o] = nothing;
    em_opnames[o] = "nothing";
    gRule[o] = Ea::None;
  }
  registrations = 0;
  Builder b;
  // Each program's list is instantiated at compile time; this switch only picks one at run time.
  switch (choice.program) {
  case Program68::Tivvery: registerList<Program68::Tivvery>(b, withOverrides); break;
  case Program68::Gras: registerList<Program68::Gras>(b, withOverrides); break;
  case Program68::Hexw: registerList<Program68::Hexw>(b, withOverrides); break;
  case Program68::Holmg: registerList<Program68::Holmg>(b, withOverrides); break;
  case Program68::Wuddle: registerList<Program68::Wuddle>(b, withOverrides); break;
  case Program68::Gleddo: registerList<Program68::Gleddo>(b, withOverrides); break;
  case Program68::Zoff: registerList<Program68::Zoff>(b, withOverrides); break;
  }
  // The count before screening, so nothingEntries minus unscreenedNothing is the number of words
  // the screen removed.
  unscreenedNothing = 0;
  for (unsigned o = 0; o < 65536; ++o) unscreenedNothing += em_optable[o] == nothing;
  // Encodings the 68000 forbids (MOVE.B to An, JMP Dn, a memory shift of a
  // register, ...) fall inside registered patterns; they take the
  // unregistered-opcode path instead of reaching an impossible addressing mode.
  nothingEntries = 0;
  for (unsigned o = 0; o < 65536; ++o) {
    // Words whose last registration had rule None always pass legal, so only pattern registrations
    // with a rule can be screened.
    if (screenIllegal && !legal(gRule[o], o)) {
      em_optable[o] = nothing;
      em_opnames[o] = "nothing";
    }
    nothingEntries += em_optable[o] == nothing;
  }
  // Recorded last, once the table is complete.
  gBuilt = choice;
}
