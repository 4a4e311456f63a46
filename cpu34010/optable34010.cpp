// The opcode table: built from value/mask registrations (later ones replace
// earlier ones), then the fast paths and the game program's ROM hooks.
#include "ops34010.h"

using namespace ops34010;

machine::Handler machine::em_optable[65536];
machine::Handler machine::lastover;
uint32_t machine::kludger;

void machine::op_registeri(Handler handler, uint32_t opcode, int remember) {
  if (remember) lastover = em_optable[opcode & 0xFFFF];
  em_optable[opcode & 0xFFFF] = handler;
}

void machine::op_register(Handler handler, uint32_t value, uint32_t mask, int remember) {
  for (uint32_t o = 0; o < 65536; ++o)
    if ((o & mask) == value) op_registeri(handler, o, remember);
}

void machine::op_registerx(Handler handler, uint32_t value, uint32_t mask, uint32_t exclude_value,
                           uint32_t exclude_mask, int remember) {
  for (uint32_t o = 0; o < 65536; ++o)
    if ((o & mask) == value && (o & exclude_mask) != exclude_value) op_registeri(handler, o, remember);
}

namespace {

using M = machine;

// Handlers the ROM hooks wrap.
M::Handler saved3d29, saved3ec9, savedAE01, savedB160, savedCA28, savedCAF9, saved194B;

// The program counter as the hooks see it: the word after the opcode.
inline bool at(uint32_t pc) { return M::GetPC() == pc; }

// JRZ back 7 words: the game's wait for the next scanline; at its address the
// scanline ends after this batch.
void op_JREQ_CAF9(uint32_t op) {
  if (at(0xFFE0A350)) M::clocks = -1;
  op_JRs(op);
}
void op_MOVE_8600(uint32_t) { loadFlags(M::regTMS[0] = M::FieldRead1(M::regTMS[0])); }
void op_MOVE_8602(uint32_t) { loadFlags(M::regTMS[2] = M::FieldRead1(M::regTMS[0])); }
// MOVE @HCOUNT-reader: the program reads the position inside the scanline.
void op_MOVE_05A1(uint32_t op) {
  M::setIoWord(M::HCOUNT, uint16_t(-M::clocks));
  op_MOVEfar<0>(op);
}

// Delay loops that end at once.
void hook_3d29(uint32_t op) { if (!at(0xFFF4EE60)) saved3d29(op); }
void hook_3ec9(uint32_t op) { if (!at(0xFFF4F010)) saved3ec9(op); }
// A register the game loses between these two moves is kept aside and restored.
void hook_B160(uint32_t op) {
  if (at(0xFFE199A0)) M::kludger = M::regTMS[0];
  savedB160(op);
}
void hook_AE01(uint32_t op) {
  if (at(0xFFE190F0)) M::regTMS[0] = M::kludger;
  savedAE01(op);
}
// The game switches its graphics pipeline on here: frames start to be drawn.
void hook_CA28(uint32_t op) {
  if (at(0xFFE95EB0)) M::GRAPHICS_FLAG = 1;
  savedCA28(op);
}
void hook_CAF9(uint32_t op) {
  if (at(0xFFE0A350)) M::clocks = 0;
  savedCAF9(op);
}
void hook_194B(uint32_t op) { saved194B(op); }

struct Registration {
  uint32_t value, mask;
  M::Handler handler;
};

// Instruction registrations, in order, by family.
constexpr Registration kRegistrations[] = {
    // Constant shifts, ADDK, BTST K, SUBK, MOVK, RL K.
    {0x2000, 0xFC00, op_kSLA}, {0x2400, 0xFC00, op_kSLL}, {0x2800, 0xFC00, op_kSRA}, {0x2C00, 0xFC00, op_kSRL},
    {0x1000, 0xFC00, op_kADDK}, {0x1C00, 0xFC00, op_kBTST}, {0x1400, 0xFC00, op_kSUBK},
    {0x1800, 0xFC00, op_kMOVK}, {0x3000, 0xFC00, op_kRL},
    {0x0540, 0xFDC0, op_SETF},
    {0x8C00, 0xFE00, op_MOVBri}, {0x8E00, 0xFE00, op_MOVBir}, {0x9C00, 0xFE00, op_MOVBii},
};

constexpr Registration kRegistrationsAfterJumps[] = {
    {0x0D80, 0xFFE0, op_DSJ}, {0x0DA0, 0xFFE0, op_DSJeq}, {0x0DC0, 0xFFE0, op_DSJne}, {0x3800, 0xF800, op_DSJS},
    {0x0D5F, 0xFFFF, op_CALLA}, {0x0D3F, 0xFFFF, op_CALLR}, {0x0920, 0xFFE0, op_CALLi},
    {0x0940, 0xFFFF, op_RETI}, {0x01E0, 0xFFFF, op_PUSHST}, {0x01C0, 0xFFFF, op_POPST}, {0x0100, 0xFFFF, op_EMU},
    {0x0360, 0xFFFF, op_DINT}, {0x0DE0, 0xFFFF, op_SETC}, {0x0320, 0xFFFF, op_CLRC}, {0x0D60, 0xFFFF, op_EINT},
    {0x0300, 0xFFFF, op_NOP},
    {0x0F00, 0xFFFF, op_PIXBLT_LL}, {0x0F20, 0xFFFF, op_PIXBLT_LXY}, {0x0F40, 0xFFFF, op_PIXBLT_XYL},
    {0x0F60, 0xFFFF, op_PIXBLT_XYXY}, {0x0F80, 0xFFFF, op_PIXBLT_BL}, {0x0FA0, 0xFFFF, op_PIXBLT_BXY},
    {0x0FC0, 0xFFFF, op_FILL_L}, {0x0FE0, 0xFFFF, op_FILL_XY},
    {0x5600, 0xFE00, op_XOR},
    {0x4C00, 0xFC00, op_MOVErr},
    {0x07E0, 0xFFE0, op_MOVEbar}, {0x05E0, 0xFFE0, op_MOVEbra}, {0x0340, 0xFFFF, op_MOVEbaa},
    {0xAC00, 0xFE00, op_MOVBrio}, {0xAE00, 0xFE00, op_MOVBiro}, {0xBC00, 0xFE00, op_MOVBiioo},
    {0x0380, 0xFFE0, op_ABS}, {0x03A0, 0xFFE0, op_NEG}, {0x03C0, 0xFFE0, op_NEGB}, {0x03E0, 0xFFE0, op_NOT},
    {0x0120, 0xFFE0, op_EXGPC}, {0x0140, 0xFFE0, op_GETPC}, {0x0180, 0xFFE0, op_GETST},
    {0x01A0, 0xFFE0, op_PUTST}, {0x0020, 0xFFE0, op_REV}, {0x0160, 0xFFE0, op_JUMP},
    {0x0520, 0xFFE0, op_ZEXT<0>}, {0x0720, 0xFFE0, op_ZEXT<1>}, {0x0500, 0xFFE0, op_SEXT<0>},
    {0x0700, 0xFFE0, op_SEXT<1>},
    {0xD500, 0xFFE0, op_EXGF}, {0xD700, 0xFFE0, op_EXGF},
    {0x0B80, 0xFFE0, op_lANDI}, {0x0BA0, 0xFFE0, op_lORI}, {0x0BC0, 0xFFE0, op_lXORI},
    {0x0B40, 0xFFE0, op_wCMPI}, {0x0B60, 0xFFE0, op_lCMPI}, {0x09C0, 0xFFE0, op_wMOVI},
    {0x09E0, 0xFFE0, op_lMOVI}, {0x0B00, 0xFFE0, op_wADDI}, {0x0B20, 0xFFE0, op_lADDI},
    {0x0BE0, 0xFFE0, op_wSUBI}, {0x0D00, 0xFFE0, op_lSUBI},
    // Field moves: field 0, then field 1 (+0x200).
    {0x8000, 0xFE00, op_MOVEfri<0>}, {0x8400, 0xFE00, op_MOVEfir<0>}, {0x8800, 0xFE00, op_MOVEfii<0>},
    {0x9000, 0xFE00, op_MOVEfrip<0>}, {0x9400, 0xFE00, op_MOVEfipr<0>}, {0x9800, 0xFE00, op_MOVEfipip<0>},
    {0xA000, 0xFE00, op_MOVEfrmi<0>}, {0xA400, 0xFE00, op_MOVEfmir<0>}, {0xA800, 0xFE00, op_MOVEfmimi<0>},
    {0xB000, 0xFE00, op_MOVEfrio<0>}, {0xB400, 0xFE00, op_MOVEfiro<0>}, {0xB800, 0xFE00, op_MOVEfiioo<0>},
    {0xD000, 0xFE00, op_MOVEfioip<0>},
    {0x8200, 0xFE00, op_MOVEfri<1>}, {0x8600, 0xFE00, op_MOVEfir<1>}, {0x8A00, 0xFE00, op_MOVEfii<1>},
    {0x9200, 0xFE00, op_MOVEfrip<1>}, {0x9600, 0xFE00, op_MOVEfipr<1>}, {0x9A00, 0xFE00, op_MOVEfipip<1>},
    {0xA200, 0xFE00, op_MOVEfrmi<1>}, {0xA600, 0xFE00, op_MOVEfmir<1>}, {0xAA00, 0xFE00, op_MOVEfmimi<1>},
    {0xB200, 0xFE00, op_MOVEfrio<1>}, {0xB600, 0xFE00, op_MOVEfiro<1>}, {0xBA00, 0xFE00, op_MOVEfiioo<1>},
    {0xD200, 0xFE00, op_MOVEfioip<1>},
    {0x05A0, 0xFFE0, op_MOVEfar<0>}, {0x07A0, 0xFFE0, op_MOVEfar<1>}, {0x0580, 0xFFE0, op_MOVEfra<0>},
    {0x0780, 0xFFE0, op_MOVEfra<1>}, {0xD400, 0xFFE0, op_MOVEfaip<0>}, {0xD600, 0xFFE0, op_MOVEfaip<1>},
    {0x05C0, 0xFFFF, op_MOVEfaa<0>}, {0x07C0, 0xFFFF, op_MOVEfaa<1>},
    {0x0960, 0xFFE0, op_RETS}, {0x0900, 0xFFE0, op_TRAP},
    // Register ALU.
    {0x4000, 0xFE00, op_ADD}, {0x4200, 0xFE00, op_ADDC}, {0x5000, 0xFE00, op_AND}, {0x5200, 0xFE00, op_ANDN},
    {0x4A00, 0xFE00, op_BTST}, {0x4800, 0xFE00, op_CMP}, {0x5800, 0xFE00, op_DIVS}, {0x5A00, 0xFE00, op_DIVU},
    {0x6A00, 0xFE00, op_LMO}, {0x6C00, 0xFE00, op_MODS}, {0x6E00, 0xFE00, op_MODU}, {0x5C00, 0xFE00, op_MPYS},
    {0x5E00, 0xFE00, op_MPYU}, {0x5400, 0xFE00, op_OR}, {0x6800, 0xFE00, op_RL}, {0x6000, 0xFE00, op_SLA},
    {0x6200, 0xFE00, op_SLL}, {0x6400, 0xFE00, op_SRA}, {0x6600, 0xFE00, op_SRL}, {0x4400, 0xFE00, op_SUB},
    {0x4600, 0xFE00, op_SUBB},
    // XY moves and arithmetic.
    {0xEE00, 0xFE00, op_MOVY}, {0xEC00, 0xFE00, op_MOVX}, {0xE000, 0xFE00, op_ADDXY}, {0xE200, 0xFE00, op_SUBXY},
    {0xE400, 0xFE00, op_CMPXY}, {0xE600, 0xFE00, op_CPW}, {0xE800, 0xFE00, op_CVXYL}, {0xF600, 0xFE00, op_DRAV},
    {0x09A0, 0xFFE0, op_MMFM}, {0x0980, 0xFFE0, op_MMTM},
    // Pixel transfers.
    {0xF800, 0xFE00, op_PIXTri}, {0xF000, 0xFE00, op_PIXTrixy}, {0xFA00, 0xFE00, op_PIXTir},
    {0xFC00, 0xFE00, op_PIXTii}, {0xF200, 0xFE00, op_PIXTixyr}, {0xF400, 0xFE00, op_PIXTixyixy},
};

void hook(M::Handler handler, uint32_t opcode, M::Handler& saved) {
  M::op_registeri(handler, opcode, 1);
  saved = M::lastover;
}

}  // namespace

void machine::prepops() {
  // The table never changes once built.
  static bool built = false;
  if (built) return;
  built = true;
  for (auto& entry : em_optable) entry = op_nothing;
  for (const Registration& r : kRegistrations) op_register(r.handler, r.value, r.mask, 0);
  // Jumps: the short form over the whole group, then its displacement bytes
  // 0x80 (absolute) and 0x00 (long relative).
  for (uint32_t c = 0; c < 16; ++c) {
    op_register(op_JRs, 0xC000 + 0x100 * c, 0xFF00, 0);
    op_register(op_JA, 0xC080 + 0x100 * c, 0xFFFF, 1);
    op_register(op_JRl, 0xC000 + 0x100 * c, 0xFFFF, 1);
  }
  for (const Registration& r : kRegistrationsAfterJumps) op_register(r.handler, r.value, r.mask, 0);
  // Fast paths of the game program's most frequent instructions.
  op_registeri(op_JREQ_CAF9, 0xCAF9, 1);
  op_registeri(op_MOVE_8600, 0x8600, 1);
  op_registeri(op_MOVE_8602, 0x8602, 1);
  op_registeri(op_MOVE_05A1, 0x05A1, 1);
  // ROM hooks: each wraps the handler it replaces (0xCAF9 wraps the fast path).
  hook(hook_3d29, 0x3D29, saved3d29);
  hook(hook_3ec9, 0x3EC9, saved3ec9);
  hook(hook_AE01, 0xAE01, savedAE01);
  hook(hook_B160, 0xB160, savedB160);
  hook(hook_CA28, 0xCA28, savedCA28);
  hook(hook_CAF9, 0xCAF9, savedCAF9);
  hook(hook_194B, 0x194B, saved194B);
  // The register-to-register moves keep the one decoding handler registered
  // above: it resolves both registers from the opcode as fixed copies would.
}
