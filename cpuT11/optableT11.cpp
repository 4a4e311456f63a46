// The opcode table: every entry first does nothing (an unregistered opcode is
// a one-word no-op), then the instruction families are registered in order by
// value/mask; a later registration replaces an earlier one.
#include <cstdint>
#include <initializer_list>

#include "opsT11.h"

using namespace t11;

machine::Handler machine::em_optable[65536];

void machine::op_registeri(Handler handler, uint16_t value, int) { em_optable[value] = handler; }

// Visits only the entries that match: every subset of the bits outside the mask.
void machine::op_register(Handler handler, uint16_t value, uint16_t mask, int) {
  const uint32_t free = ~uint32_t(mask) & 0xFFFF;
  for (uint32_t bits = free;; bits = (bits - 1) & free) {
    em_optable[(value & mask) | bits] = handler;
    if (bits == 0) break;
  }
}

void machine::nothing(uint16_t) {}

// ---- operand functions ----

uint16_t machine::src_word(uint16_t o) { return readOperand<false>(sourceMode(o), sourceRegister(o)); }
uint8_t machine::src_byte(uint16_t o) { return uint8_t(readOperand<true>(sourceMode(o), sourceRegister(o))); }
uint16_t machine::sop_word(uint16_t o) { return readOperand<false>(destinationMode(o), destinationRegister(o)); }
uint8_t machine::sop_byte(uint16_t o) { return uint8_t(readOperand<true>(destinationMode(o), destinationRegister(o))); }
uint16_t machine::w_dest_addr(uint16_t o) { return destinationAddress<false>(destinationMode(o), destinationRegister(o)); }
uint16_t machine::b_dest_addr(uint16_t o) { return destinationAddress<true>(destinationMode(o), destinationRegister(o)); }

// ---- handlers outside the ALU families ----

namespace {

using H = M::Handler;

// JMP to a register has no effect.
void op_jmp(uint16_t o) { M::r[7] = M::w_dest_addr(o); }

// JSR Rn, dst. A register destination cannot be jumped to: the chip takes
// the illegal-instruction trap through vector 4.
void op_jsr(uint16_t o) {
  if (destinationMode(o) == 0) {
    M::trap(M::kIllegalVector);
    M::check_pending();
    return;
  }
  const uint16_t address = M::w_dest_addr(o);
  uint16_t& link = M::r[sourceRegister(o)];
  M::push(link);
  link = M::r[7];
  M::r[7] = address;
}

// RTS Rn (RTS PC pops PC).
void op_return(uint16_t o) {
  uint16_t& link = M::r[destinationRegister(o)];
  M::r[7] = link;
  link = M::pop();
}

void op_sob(uint16_t o) {
  uint16_t& counter = M::r[sourceRegister(o)];
  counter = uint16_t(counter - 1);
  if (counter != 0) M::r[7] = uint16_t(M::r[7] - 2 * (o & 077));
}

void op_rti(uint16_t) {
  M::r[7] = M::pop();
  M::setPSW(M::pop());
}

// MTPS loads the whole PSW from a word operand (a register in mode 0).
void op_mtps(uint16_t o) { M::setPSW(M::sop_word(o)); }

// CLx (000240-000257) and SEx (000260-000277): bits N 8, Z 4, V 2, C 1.
template <uint32_t Value>
void conditionCodes(uint16_t o) {
  if (o & 8) M::iiN = Value;
  if (o & 4) M::iiZ = Value;
  if (o & 2) M::iiV = Value;
  if (o & 1) M::iiC = Value;
}

// XOR Rn, dst.
template <bool RegisterDestination>
constexpr H kXor = &alu<Xor, false, RegisterDestination, FromRegister>;

// One row of registrations of a family: byte memory, word memory, byte
// register, word register.
struct FamilyRow {
  uint16_t byteValue, wordValue;
  H byteMemory, wordMemory, byteRegister, wordRegister;
};
template <class Family>
constexpr FamilyRow single(uint16_t byteValue, uint16_t wordValue) {
  return {byteValue, wordValue, kSingle<Family, true, false>, kSingle<Family, false, false>,
          kSingle<Family, true, true>, kSingle<Family, false, true>};
}

template <class Family>
constexpr FamilyRow twin(uint16_t byteValue, uint16_t wordValue) {
  return {byteValue, wordValue, kDouble<Family, true, false>, kDouble<Family, false, false>,
          kDouble<Family, true, true>, kDouble<Family, false, true>};
}

constexpr uint16_t kDoubleMask = 0170000, kDoubleRegisterMask = 0170070;
constexpr uint16_t kSingleMask = 0177700, kSingleRegisterMask = 0177770;

// Memory forms first, so the register forms replace them where the mask says.
void registerRow(const FamilyRow& row, uint16_t memoryMask, uint16_t registerMask) {
  M::op_register(row.byteMemory, row.byteValue, memoryMask);
  M::op_register(row.wordMemory, row.wordValue, memoryMask);
  M::op_register(row.byteRegister, row.byteValue, registerMask);
  M::op_register(row.wordRegister, row.wordValue, registerMask);
}
constexpr uint16_t kBranchMask = 0177400;

}  // namespace

void machine::op_tstw(uint16_t o) { kSingle<Tst, false, false>(o); }
void machine::op_bisbr(uint16_t o) { kDouble<Bis, true, true>(o); }
void machine::op_bra(uint16_t o) { branch<Always>(o); }
void machine::op_bgt(uint16_t o) { branch<Greater>(o); }
void machine::op_cmpw(uint16_t o) { kDouble<Cmp, false, false>(o); }

void machine::prepops() {
  for (Handler& h : em_optable) h = nothing;

  // ADD and SUB (word only). PC and SP are plain registers here, so the
  // register forms serve R6 and R7 as well: no separate SP and PC forms.
  op_register(kDouble<Add, false, false>, 0060000, kDoubleMask);
  op_register(kDouble<Sub, false, false>, 0160000, kDoubleMask);
  op_register(kDouble<Add, false, true>, 0060000, kDoubleRegisterMask);
  op_register(kDouble<Sub, false, true>, 0160000, kDoubleRegisterMask);

  // Branches.
  struct BranchRow {
    uint16_t value;
    H handler;
  };
  constexpr BranchRow kBranches[] = {
      {0000400, op_bra},                 {0001000, branch<NotEqual>},      {0001400, branch<Equal>},
      {0002000, branch<GreaterOrEqual>}, {0002400, branch<Less>},          {0003000, op_bgt},
      {0003400, branch<LessOrEqual>},    {0100000, branch<Plus>},          {0100400, branch<Minus>},
      {0101000, branch<Higher>},         {0101400, branch<LowerOrSame>},   {0102000, branch<OverflowClear>},
      {0102400, branch<OverflowSet>},    {0103000, branch<CarryClear>},    {0103400, branch<CarrySet>},
  };
  for (const BranchRow& row : kBranches) op_register(row.handler, row.value, kBranchMask);

  op_registeri(nothing, 0000003);  // BPT: no trap is taken

  // BIC, BIS, BIT, CMP: memory forms, then register forms.
  constexpr FamilyRow kDoubles[] = {twin<Bic>(0140000, 0040000), twin<Bis>(0150000, 0050000),
                                    twin<Bit>(0130000, 0030000), twin<Cmp>(0120000, 0020000)};
  for (const FamilyRow& row : kDoubles) registerRow(row, kDoubleMask, kDoubleRegisterMask);

  op_register(op_jsr, 0004000, 0177000);
  op_register(conditionCodes<0>, 0000240, 0177760);
  op_register(conditionCodes<1>, 0000260, 0177760);

  // Single-operand groups.
  constexpr FamilyRow kSingles[] = {
      single<Clr>(0105000, 0005000), single<Com>(0105100, 0005100), single<Inc>(0105200, 0005200),
      single<Dec>(0105300, 0005300), single<Neg>(0105400, 0005400), single<Adc>(0105500, 0005500),
      single<Sbc>(0105600, 0005600), single<Tst>(0105700, 0005700), single<Ror>(0106000, 0006000),
      single<Rol>(0106100, 0006100), single<Asr>(0106200, 0006200), single<Asl>(0106300, 0006300),
  };
  for (const FamilyRow& row : kSingles) registerRow(row, kSingleMask, kSingleRegisterMask);
  op_register(kSingle<Swab, false, false>, 0000300, kSingleMask);
  op_register(kSingle<Swab, false, true>, 0000300, kSingleRegisterMask);
  op_register(kSingle<Sxt, false, false>, 0006700, kSingleMask);
  op_register(kSingle<Sxt, false, true>, 0006700, kSingleRegisterMask);

  // TRAP and EMT: decoded, no trap is taken.
  op_register(nothing, 0104000, kSingleMask);
  op_register(nothing, 0104400, kSingleMask);

  // HALT, WAIT, IOT, NOP, RESET and RTT do nothing (RTT does not return).
  for (uint16_t o : {0000000, 0000001, 0000004, 0000240, 0000005, 0000006}) op_registeri(nothing, o);
  op_registeri(op_rti, 0000002);

  op_register(op_return, 0000200, 0177770);
  op_register(op_jmp, 0000100, kSingleMask);
  op_register(nothing, 0000100, kSingleRegisterMask);  // JMP Rn has no effect

  op_register(kXor<false>, 0074000, 0177000);
  op_register(kXor<true>, 0074000, 0177070);

  op_register(kSingle<Mfps, true, false>, 0106700, kSingleMask);
  op_register(kSingle<Mfps, true, true>, 0106700, kSingleRegisterMask);

  registerRow(twin<Mov>(0110000, 0010000), kDoubleMask, kDoubleRegisterMask);

  op_register(op_mtps, 0106400, kSingleMask);

  op_register(op_sob, 0077000, 0177000);
}
