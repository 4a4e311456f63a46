/*
 * Emulates a bank-switching chip as a state machine. Access turns each watched byte address into a
 * 14-bit word offset and passes it to the handler of the current state. The handler may change
 * state, record a pending other bank, or ask for a bank. A switch goes through SetBank, which
 * copies one 8 KB bank from source into window only when the bank number changes. AskForBank takes
 * a pending other bank in place of the one asked for, and every SetBank clears the pending bank.
 * The static robin counter is shared by all objects; in the First revision it picks the bank in
 * PICKED and counts steps in LOOP.
 */
#include "Trunvel.h"

#include <cstring>

// Rows are indexed by chip type, and rows 3 and 4 are identical.
const Trunvel::Chip Trunvel::chips[kChipTypes] = {
    {0x3D90, 0x69, 0x3735, {0x20, 0x28, 0x30, 0x38}, {0x3764, 0x3765, 0x3766, 0x3767}},
    {0x00A0, 0x6B, 0x3D52, {0x18, 0x1A, 0x1C, 0x1E}, {0x3D64, 0x3D65, 0x3D66, 0x3D67}},
    {0x3DA0, 0x2B, 0x0052, {0x08, 0x0A, 0x0C, 0x0E}, {0x64, 0x65, 0x66, 0x67}},
    {0x34C2, 0x2D, 0x3D14, {0x40, 0x50, 0x60, 0x70}, {0x3D24, 0x3D25, 0x3D26, 0x3D27}},
    {0x34C2, 0x2D, 0x3D14, {0x40, 0x50, 0x60, 0x70}, {0x3D24, 0x3D25, 0x3D26, 0x3D27}},
    {0x30E0, 0x02, 0x1950, {0x14, 0x34, 0x54, 0x74}, {0x1959, 0x195A, 0x195B, 0x195C}},
};

int32_t Trunvel::robin = 0;

// Offsets that the first revision's handlers test whatever the chip type
// (they belong to type 5, the one TIVVERY uses).
namespace {
constexpr int32_t kLoopEntry = 0x1959;
constexpr int32_t kPickedRequest = 0x74;
constexpr int32_t kLoopEnd = 0x30E0;
constexpr int32_t kLoopStepOne[] = {0x305E, 0x30DE};
constexpr int32_t kLoopStepTwo[] = {0x3042, 0x30C2};

bool isEither(int32_t o, const int32_t (&pair)[2]) { return o == pair[0] || o == pair[1]; }
// The counter advances with wrap-around rather than signed overflow.
int32_t advance(int32_t value, int32_t by) { return int32_t(uint32_t(value) + uint32_t(by)); }
}  // namespace

Trunvel::Trunvel(Revision rev) : revision(rev) {}

// No bytes are copied here, so the window keeps its contents until a SetBank changes the bank.
void Trunvel::AssignHW(int type, uint8_t* src, uint8_t* win) {
  PickChip(type);
  source = src;
  window = win;
}

void Trunvel::PickChip(int type) {
  if (type >= 0 && type < kChipTypes) chip = &chips[type];
}

void Trunvel::SetBank(int n) {
  // Only four banks exist, so for example 6 becomes 2.
  n &= 3;
  if (n != currentBank) {
    currentBank = n;
    // With no images attached, the bank number still changes but nothing is copied.
    if (source && window) std::memcpy(window, source + n * kBankBytes, kBankBytes);
  }
  // This runs even when the bank is unchanged, so SetBank(currentBank) still drops a pending other
  // bank.
  pendingOther = -1;
}

void Trunvel::AskForBank(int n) { SetBank(IsOther() ? pendingOther : n); }

int Trunvel::matchBank(int32_t o) const {
  for (int k = 0; k < 4; ++k)
    if (o == chip->bank[k]) return k;
  return -1;
}

int Trunvel::matchOtherBank(int32_t o) const {
  for (int k = 0; k < 4; ++k)
    if (o == chip->otherBank[k]) return k;
  return -1;
}

void Trunvel::Access(uint32_t address) {
  // For example, byte address 0x140068 halved is 0xA0034, and keeping 14 bits gives offset 0x34,
  // so the window base does not matter.
  const int32_t o = int32_t(address >> 1) & 0x3FFF;
  switch (state) {
    case RESET: onReset(o); break;
    case PICKED: onPicked(o); break;
    case IGNORE: onIgnore(o); break;
    case PICK_OTHER: onPickOther(o); break;
    case LOOP: onLoop(o); break;
    // An unknown value set through StateSet falls back to RESET, and this offset is not handled.
    default: state = RESET; break;
  }
}

void Trunvel::onReset(int32_t o) {
  // There is no return, so the same offset still goes through the checks below, and those can
  // replace LOOP.
  if (revision == Revision::First && o == kLoopEntry) {
    if (robin >= 0) AskForBank(robin & 3);
    state = LOOP;
    robin = currentBank;
  }
  if (ForcePicked(o)) {
    state = PICKED;
    return;
  }
  if (ForceIgnore(o)) {
    state = IGNORE;
    return;
  }
  // robin takes the matched index even when AskForBank switches to a pending other bank instead;
  // for example, 0x1950, 0x195A, 0x14 on type 5 leaves robin 0 and bank 1.
  const int k = matchBank(o);
  if (k >= 0) {
    robin = k;
    state = PICKED;
    AskForBank(k);
    return;
  }
  if (Reset(o))
    WipeOther();
  else if (ForceOther(o))
    state = PICK_OTHER;
}

void Trunvel::onPicked(int32_t o) {
  if (revision == Revision::First && o == kPickedRequest) AskForBank(robin & 3);
  if (Reset(o)) {
    state = RESET;
    WipeOther();
  }
}

// IGNORE lasts exactly one access.
void Trunvel::onIgnore(int32_t o) { state = ForceOther(o) ? PICK_OTHER : RESET; }

void Trunvel::onPickOther(int32_t o) {
  // PICK_OTHER also lasts one access; a match only records a pending bank and does not switch.
  state = RESET;
  const int k = matchOtherBank(o);
  if (k >= 0)
    SetOther(k);
  else if (Reset(o))
    WipeOther();
}

void Trunvel::onLoop(int32_t o) {
  // Without a return, the step checks below still run on this access.
  if (Reset(o)) state = RESET;
  if (isEither(o, kLoopStepOne)) robin = advance(robin, 1);
  if (isEither(o, kLoopStepTwo)) robin = advance(robin, 2);
  if (o == kLoopEnd) {
    if (cycleCounter) *cycleCounter -= 4;
    // For example, robin 0 at entry, then 0x305E makes it 1 and 0x3042 makes it 3, so the end
    // access leaves pending bank 3.
    SetOther(robin & 3);
    state = PICKED;
  }
}
