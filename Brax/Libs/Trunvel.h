// Trunvel: the bank-switching chip of some 68000 boards.
//
// The chip watches the processor's accesses to a region of the program ROM and,
// on particular access sequences, switches which of four 8 KB banks shows in
// the bank window. A switch copies the chosen bank from the bank source into
// the window of the 68000 memory image.
//
// Use: one object per board (`machine::trun`).
//   Trunvel trun(Trunvel::Revision::First);          // TIVVERY's revision
//   trun.AssignHW(5, image + 0x040000, image + 0x140000);
//   trun.AttachClock(&generic68::clocks);            // the LOOP state charges 4 cycles
//   trun.SetBank(3); trun.SetBank(0);                // window holds bank 0
//   ...then Access(address) for every watched access (the core's TRUNIT hook).
//
// The later revision (HEXW, HOLMG, WUDDLE, GLEDDO, ZOFF) has no LOOP entry
// from RESET and no bank request at offset 0x74 in PICKED.
#pragma once

#include <cstdint>

class DFile;

class Trunvel {
public:
  enum class Revision { First, Later };
  enum State : int32_t { RESET = 0, PICKED = 1, IGNORE = 2, PICK_OTHER = 3, LOOP = 4 };

  static constexpr int kChipTypes = 6;
  static constexpr int kBankBytes = 0x2000;
  // One row per chip type: word offsets within the watched region.
  struct Chip {
    int32_t picked, ignore, other;
    int32_t bank[4];
    int32_t otherBank[4];
  };
  static const Chip chips[kChipTypes];

  // The bank counter of the LOOP sequences, shared by every chip object.
  static int32_t robin;
  // Power-on value of the shared counter (tests call it in SetUp).
  static void PowerOn() { robin = 0; }

  explicit Trunvel(Revision revision = Revision::First);
  virtual ~Trunvel() = default;

  // Chip row `type` (a type outside 0-5 keeps the current row), bank source
  // (four 8 KB banks one after the other) and bank window.
  void AssignHW(int type, uint8_t* source, uint8_t* window);
  void PickChip(int type);
  // The processor's cycle countdown, charged 4 cycles by the LOOP state's
  // final access; none attached means no charge.
  void AttachClock(int32_t* clocks) { cycleCounter = clocks; }

  // One watched access at a byte address.
  void Access(uint32_t address);

  void SetBank(int n);
  void AskForBank(int n);
  void SetOther(int n) { pendingOther = n; }
  void WipeOther() { pendingOther = -1; }
  bool IsOther() const { return pendingOther >= 0; }
  void StateSet(int s) { state = s; }

  bool ForcePicked(int32_t o) const { return (o & 0x3FFF) == chip->picked; }
  bool ForceIgnore(int32_t o) const { return (o & 0x7F) == chip->ignore; }
  bool ForceOther(int32_t o) const { return o == chip->other; }
  static bool Reset(int32_t o) { return o == 0; }

  void Report(int) {}
  void Save(DFile*) {}
  int Load(DFile*) { return 1; }

  int32_t CurrentBank() const { return currentBank; }
  int32_t PendingOther() const { return pendingOther; }
  int32_t CurrentState() const { return state; }

private:
  void onReset(int32_t o);
  void onPicked(int32_t o);
  void onIgnore(int32_t o);
  void onPickOther(int32_t o);
  void onLoop(int32_t o);
  int matchBank(int32_t o) const;
  int matchOtherBank(int32_t o) const;

  int32_t currentBank = 3;
  int32_t pendingOther = -1;
  int32_t state = RESET;
  uint8_t* source = nullptr;
  uint8_t* window = nullptr;
  const Chip* chip = &chips[0];
  Revision revision;
  int32_t* cycleCounter = nullptr;
};
