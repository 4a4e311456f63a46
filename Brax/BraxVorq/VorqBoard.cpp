/*
 * Emulates the arcade board around the T-11 core: its RAM, alphanumeric and playfield memory,
 * banked and program ROM, and I/O registers. These are all globals, reached by the core through
 * the page table machine::ptrbox. powerOn clears everything and installs opcode hooks that watch
 * the game's own code for window switches, sound-reply reads, idle loops and the steering value;
 * it then calls ResetBoard to build the page table. Stores go through bus_writew and bus_writeb,
 * which drop ROM writes and route I/O addresses to HW_write. clockdown ends each slice: every
 * seventh call runs the frame interrupt, and every call copies the motion list and may raise the
 * slice interrupt.
 */
#include "VorqBoard.h"

#include <cstring>

#include "t11.h"

namespace vorq {

uint8_t ram_space[kRamBytes];
uint8_t Alphanumeric_RAM[kAlphaBytes];
uint8_t Playfield_RAM[kPlayfieldBytes];
uint8_t page_space[kPageSpaceBytes];
uint8_t prog_space[kProgramBytes];
uint8_t memzone[kMotionSlots * kMotionListBytes];

uint16_t INTCNT;
uint16_t HSCREG, VSCREG, PPAGE0, PPAGE1;
uint8_t POTvalue[3];
int32_t POTreader;
int32_t icnt;
int32_t mcount;
int32_t WRANGL;
Links links;
bool programRomLoaded;

namespace {

// clockdown runs the frame interrupt on the seventh call, then restarts icnt and mcount.
constexpr int32_t kSlicesPerFrame = 7;
constexpr uint16_t kSelfTestBit = 0x8000;
constexpr uint16_t kSwitchesAfterSoundReset = 0x7FDF;

// Page table entries: the host base of each 8 KB page.
void mapRomBank(int page, uint16_t value) {
  // Bits 10-15 of the value pick the bank; for example, 0x0C00 maps page_space + 3 * kBankBytes.
  machine::ptrbox[page] = page_space + size_t(value >> 10) * kBankBytes;
}

// ---- game hooks ----

// TST @#a: the game tests the addresses 0x8030, 0x8038 and 0x803C to switch
// the video window.
void op_tstw_5737(uint16_t op) {
  // The absolute address is the word after the opcode, which r[7] points at before the instruction
  // runs. Subtracting 0x8000 turns 0x8038 into 0x38, the value compared with the window codes.
  const uint16_t a = machine::readWord(machine::r[7]);
  machine::op_tstw(op);
  const uint16_t code = uint16_t(a - 0x8000);
  if (code == kShowAlpha || code == kShowPlayfieldLow || code == kShowPlayfieldHigh) HWTRUN(code);
}

// TST in its other memory forms: the window switch routines.
void op_tstw(uint16_t op) {
  machine::op_tstw(op);
  // The PC after the instruction identifies the routine that ran; at 0x8094 and 0x80A2 the
  // routine's window code is in R0.
  const uint16_t pc = machine::r[7];
  if (pc == 0x8076) HWTRUN(kShowAlpha);
  else if (pc == 0x8094 || pc == 0x80A2) HWTRUN(machine::r[0]);
}

// BISB @#0x1C00, Rn reads the sound board's reply: refresh it first.
void op_bisbr_15370x(uint16_t op) {
  // Refreshed only for the reply address and only when a reader is linked; otherwise the byte last
  // stored in RAM is what the game reads.
  if (machine::readWord(machine::r[7]) == kSoundReply && links.soundRead)
    ram_space[kSoundReply] = links.soundRead();
  machine::op_bisbr(op);
}

// The game's idle loops end the slice.
void op_bra_000773(uint16_t op) {
  // Cutting clocks to 1 ends the slice early whenever the PC is at the idle loop's branch.
  if (machine::r[7] == 0x8D5E) machine::clocks = 1;
  machine::op_bra(op);
}

void op_bgt(uint16_t op) {
  machine::op_bgt(op);
  // Tested after the branch, so this fires only when execution lands on 0x8714.
  if (machine::r[7] == 0x8714) machine::clocks = 1;
}

// CMP (SP)+, (SP)+ at 0x8E2A: the game's steering value is poked in here.
void op_cmp_022626(uint16_t op) {
  machine::op_cmpw(op);
  // After the compare the PC is 0x8E2C; WRANGL is stored through the bus at 0x01C6 for the game to
  // read next.
  if (machine::r[7] == 0x8E2C) machine::bus_writew(0x01C6, uint16_t(WRANGL));
}

}  // namespace

void installHooks() {
  // Masks are octal: 0177400 matches every BGT whatever its offset, and 0177770 matches every BISB
  // @#,Rn whatever its register.
  machine::op_register(op_bgt, 0003000, 0177400);
  // Registers each TST destination field from 010 to 077 (every mode but register mode) one at a
  // time. The absolute form 0005737 is among them and gets its own hook after this loop.
  for (uint16_t field = 010; field < 0100; ++field) machine::op_registeri(op_tstw, uint16_t(0005700 | field));
  machine::op_register(op_bisbr_15370x, 0153700, 0177770);
  machine::op_registeri(op_tstw_5737, 0005737);
  machine::op_registeri(op_bra_000773, 0000773);
  machine::op_registeri(op_cmp_022626, 0022626);
}

void powerOn() {
  // Memory is cleared after the hooks are in and before ResetBoard, so the page table points at
  // zeroed arrays and selftest(0) writes into zeroed RAM.
  machine::powerOn();
  installHooks();
  std::memset(ram_space, 0, sizeof ram_space);
  std::memset(Alphanumeric_RAM, 0, sizeof Alphanumeric_RAM);
  std::memset(Playfield_RAM, 0, sizeof Playfield_RAM);
  std::memset(page_space, 0, sizeof page_space);
  std::memset(prog_space, 0, sizeof prog_space);
  std::memset(memzone, 0, sizeof memzone);
  INTCNT = 0;
  HSCREG = VSCREG = PPAGE0 = PPAGE1 = 0;
  std::memset(POTvalue, 0, sizeof POTvalue);
  POTreader = 0;
  icnt = 0;
  mcount = 0;
  WRANGL = 0;
  // Every callback is emptied; sound, ROM loading and vsync do nothing until they are set again.
  links = Links{};
  programRomLoaded = false;
  machine::ResetBoard();
}

int HW_write(uint16_t address, uint16_t value) {
  switch (address) {
    // Bank registers remap host pages 2 and 3; the three pot-select addresses each latch one
    // channel.
    case kBankLow: mapRomBank(2, value); return 0;
    case kBankHigh: mapRomBank(3, value); return 0;
    case kPotSelect: potpick(0); return 0;
    case kPotSelect + 2: potpick(1); return 0;
    case kPotSelect + 4: potpick(2); return 0;
    case kSoundReset:
      // The board's reply and switch word are reset before the low byte of the value is passed to
      // the linked handler.
      soundBoardReset();
      if (links.soundReset) links.soundReset(uint8_t(value));
      return 0;
    case kIntControl: INTCNT = value; return 0;
    case kSoundCommand:
      if (links.soundWrite) links.soundWrite(uint8_t(value));
      return 0;
    // Returning 0 drops the store, so the switch word changes only through setswitch, selftest and
    // soundBoardReset.
    case kSwitches: return 0;  // the inputs are read-only
    // Returning 1 tells the bus to store into memory as usual.
    default: return 1;
  }
}

void HWTRUN(uint16_t code) {
  switch (code) {
    // Page 1 is the video window. It shows alphanumeric RAM, or the playfield at offset 0 or
    // 0x2000; other codes leave it unchanged.
    case kShowAlpha: machine::ptrbox[1] = Alphanumeric_RAM; break;
    case kShowPlayfieldLow: machine::ptrbox[1] = Playfield_RAM; break;
    case kShowPlayfieldHigh: machine::ptrbox[1] = Playfield_RAM + 0x2000; break;
    default: break;
  }
}

void RePage() {
  HSCREG = ramWord(kHScroll);
  VSCREG = ramWord(kVScroll);
  // The low four bits of each scroll register select a 1 KB step; a horizontal scroll of 0x23
  // gives PPAGE0 = 3 << 10 = 0x0C00.
  PPAGE0 = uint16_t((HSCREG & 15) << 10);
  PPAGE1 = uint16_t((VSCREG & 15) << 10);
}

void setswitch(uint16_t pressed, uint16_t bits, uint16_t ramOffset) {
  // Refuses offsets whose word would run past the end of RAM.
  if (ramOffset > kRamBytes - 2) return;
  const uint16_t word = ramWord(ramOffset);
  // Active low: a pressed bit is stored as 0 and a released bit as 1, while bits outside `bits`
  // keep their value. For example, bits 0x0003 with pressed 0x0001 turns 0xFFFF into 0xFFFE.
  setRamWord(ramOffset, uint16_t((word & ~bits) | (bits & ~pressed)));
}

void selftest(int on) {
  const uint16_t word = ramWord(kSwitches);
  // Bit 15 is active low too: on clears it and off sets it.
  setRamWord(kSwitches, on ? uint16_t(word & ~kSelfTestBit) : uint16_t(word | kSelfTestBit));
}

int selftest() { return (ramWord(kSwitches) & kSelfTestBit) ? 0 : 1; }

void potpick(int channel) {
  if (channel < 0 || channel > 2) return;
  // The chosen channel's value is latched into the byte at kBankLow, and setpot keeps that byte
  // current.
  POTreader = channel;
  ram_space[kBankLow] = POTvalue[channel];
}

void setpot(int channel, uint8_t value) {
  if (channel < 0 || channel > 2) return;
  POTvalue[channel] = value;
  // Only the selected channel updates the latched byte at once; the others wait for the next
  // potpick.
  if (POTreader == channel) ram_space[kBankLow] = value;
}

void soundBoardReset() {
  ram_space[kSoundReply] = 0xFF;
  // Every switch bit except self-test takes the reset pattern, so a self-test setting survives a
  // sound reset.
  setRamWord(kSwitches, uint16_t((ramWord(kSwitches) & kSelfTestBit) | kSwitchesAfterSoundReset));
}

bool LoadRomFiles() {
  // A linked loadRom takes precedence over load, which must return 1 to count as success. The
  // paged ROM is attempted even when the program ROM fails, and the result is true only if both
  // load.
  if (links.loadRom) programRomLoaded = links.loadRom("fixedcpu.Vorq", prog_space, kProgramBytes);
  else programRomLoaded = links.load && links.load("fixedcpu.Vorq", prog_space, kProgramBytes, 1) == 1;
  const bool paged = links.load && links.load("pagedmmu.Vorq", page_space, kPagedRomFileBytes, 1) == 1;
  return programRomLoaded && paged;
}

void op_vinterrupt() {
  RePage();
  if (links.vsync) links.vsync();
  // The scroll pages are refreshed every frame; the interrupt needs both a zero block byte and the
  // enable bit in INTCNT.
  if (ram_space[kFrameBlock] == 0 && (INTCNT & kFrameEnable)) machine::raise_int(1);
}

void op_scinterrupt() {
  // Copies this slice's motion list into slot mcount; a count outside the slots skips the copy but
  // is still incremented.
  if (mcount >= 0 && mcount < kMotionSlots)
    std::memcpy(memzone + size_t(mcount) * kMotionListBytes, Alphanumeric_RAM + kMotionArea, kMotionListBytes);
  ++mcount;
  if (ram_space[kSliceBlock] == 0 && (INTCNT & kSliceEnable)) machine::raise_int(2);
}

}  // namespace vorq

using namespace vorq;

// ---- the T-11 core's board contract ----

void machine::bus_writew(uint16_t address, uint16_t value) {
  // Word stores are forced to even addresses, and the low byte goes to the even one.
  address &= 0xFFFE;
  if (address >= kRomWindows) return;  // ROM
  // I/O addresses that HW_write handles stop here; the ones it does not handle fall through to
  // memory.
  if (address >= kIoWindow && address < kVideoWindow && HW_write(address, value) == 0) return;
  uint8_t* p = hostAddress(address);
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

// Byte stores into the ROM are dropped like word stores.
void machine::bus_writeb(uint16_t address, uint8_t value) {
  if (address >= kRomWindows) return;
  // Byte stores keep their exact address, so only an address that matches a HW_write case is
  // intercepted.
  if (address >= kIoWindow && address < kVideoWindow && HW_write(address, value) == 0) return;
  *hostAddress(address) = value;
}

bool machine::clockdown() {
  // Sound is updated once per slice, before the slice counters move.
  if (links.soundUpdate) links.soundUpdate();
  ++icnt;
  clocks = CLOCKS_PER_VBL;
  bool frameEnd = false;
  if (icnt >= kSlicesPerFrame) {
    icnt = 0;
    op_vinterrupt();
    // mcount restarts after the frame interrupt, so the slice interrupt that follows copies into
    // slot 0.
    mcount = 0;
    frameEnd = true;
  }
  // Runs on every call, including the one that ends a frame.
  op_scinterrupt();
  return frameEnd;
}

void machine::ResetBoard() {
  // Page 0 is RAM; page 1 is the video window, starting on alphanumeric RAM; pages 2 and 3 are the
  // banked ROM at bank 0; from page 4 on, consecutive pages of the program ROM.
  ptrbox[0] = ram_space;
  ptrbox[1] = Alphanumeric_RAM;
  ptrbox[2] = page_space;
  ptrbox[3] = page_space;
  for (int page = 4; page < kPages; ++page) ptrbox[page] = prog_space + (page - 4) * kPageBytes;
  INTCNT = 0;
  // Sets bit 15, so the self-test switch reads as off after every reset.
  selftest(0);
}
