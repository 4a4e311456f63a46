// machine: the T-11 interpreter of the T-11 board program.
//
// The T-11 runs the PDP-11 instruction set on a 16-bit little-endian address
// space. The core maps that space through a page table of eight 8 KB pages
// (ptrbox, set by the board), keeps every register as a 16-bit value (R6 is
// the stack pointer, R7 the program counter: there is no host pointer beside
// them, so a jump, a MOV to PC or a cleared SP can never leave a stale one),
// and charges one count per instruction. The board ends a slice when the
// count runs out (clockdown) and raises interrupts by level.
//
// One T-11 per program, so all state is static. Use:
//   machine::powerOn();        // clears every state field, builds the opcode table
//   machine::Reset();          // board share (pages), registers, PC 0x8000, SP 0x0800, PSW 0x00E0
//   machine::ongo();           // runs until the board's clockdown reports a frame end
//
// Memory rules:
//   - reads go straight to the mapped page (word reads clear bit 0 of the address);
//   - MOV, CLR, SXT, MOVB, CLRB and MFPS to memory store through the board's
//     decoding (bus_writew, bus_writeb);
//   - every read-modify-write result and every stack push is stored directly
//     into the mapped page, below 0x8000 only: at 0x8000 and above (the fixed
//     program ROM) the store is dropped, as the board drops it.
//
// The board supplies, once per executable (bound when it is linked):
//   machine::bus_writew(address, value)  word store of MOV, CLR, SXT
//   machine::bus_writeb(address, value)  byte store of MOVB, CLRB, MFPS
//   machine::clockdown()                 slice end: reload `clocks`, raise interrupts; true at a frame end
//   machine::ResetBoard()                the board's share of Reset (page table, board registers)
// Game hooks are handlers the board registers over the core's (op_register
// after prepops); the core exports the handlers they wrap.
#pragma once

#include <cstdint>

class machine {
public:
  using Handler = void (*)(uint16_t opcode);

  static constexpr int32_t CLOCKS_PER_VBL = 1200;  // instructions per slice
  static constexpr uint32_t kPageBytes = 0x2000;
  static constexpr int kPages = 8;
  static constexpr uint16_t kResetPC = 0x8000;
  static constexpr uint16_t kResetSP = 0x0800;
  static constexpr uint16_t kResetPSW = 0x00E0;     // priority 7
  static constexpr uint32_t kDirectStoreTop = 0x8000;  // direct stores at or above are dropped
  static constexpr uint16_t kVectorBase = 0x30;     // level n: PC at 0x30 + 16 n, PSW after it
  static constexpr uint16_t kIllegalVector = 0x04;  // JSR with a register destination

  // Processor state.
  static uint16_t r[8];               // R0-R5, R6 = SP, R7 = PC
  static uint16_t f;                  // PSW: priority in bits 5-7; bits 0-3 stale while running
  static uint32_t iiC, iiV, iiZ, iiN;  // live condition flags, 0 or 1
  static uint32_t pending[8];         // requests by level waiting for the priority to drop
  static int32_t clocks;              // instructions left in the slice
  static uint16_t op;                 // the opcode being executed
  static uint8_t* ptrbox[kPages];     // host base of each 8 KB page
  static Handler em_optable[65536];

  // Power-on: every state field cleared, every page mapped to the core's own
  // open-bus page, the opcode table built. Tests call it in SetUp.
  static void powerOn();
  static void prepops();
  // `remember` is accepted and has no effect.
  static void op_register(Handler handler, uint16_t value, uint16_t mask, int remember = 0);
  static void op_registeri(Handler handler, uint16_t value, int remember = 0);
  static void nothing(uint16_t opcode);

  // Run loop and interrupts.
  static void ongo();
  static void Reset();
  static void raise_int(int level);
  static void check_pending();
  // Takes a trap through `vector`: pushes the PSW and PC, loads both from the
  // vector (callers then admit pending requests).
  static void trap(uint16_t vector);
  // The PSW with the live flags folded into bits 0-3 (also stored in f).
  static uint16_t foldFlags();
  // Loads a whole PSW and unpacks its flags; setPSW then admits pending requests.
  static void loadPSW(uint16_t psw);
  static void setPSW(uint16_t psw);
  static int priority() { return (f >> 5) & 7; }

  // Memory through the page table.
  static uint8_t* hostAddress(uint16_t address) { return ptrbox[address >> 13] + (address & (kPageBytes - 1)); }
  static uint16_t readWord(uint16_t address) {
    const uint8_t* p = hostAddress(uint16_t(address & 0xFFFE));
    return uint16_t(p[0] | p[1] << 8);
  }
  static uint8_t readByte(uint16_t address) { return *hostAddress(address); }
  // Direct stores of read-modify-write results and stack pushes.
  static void storeWord(uint16_t address, uint16_t value);
  static void storeByte(uint16_t address, uint8_t value);
  static uint16_t fetch() {
    const uint16_t w = readWord(r[7]);
    r[7] = uint16_t(r[7] + 2);
    return w;
  }
  static void push(uint16_t value);
  static uint16_t pop();

  // Operand functions: the source field (bits 6-11) or the destination field
  // (bits 0-5) of `opcode`, with every addressing side effect.
  static uint16_t src_word(uint16_t opcode);
  static uint8_t src_byte(uint16_t opcode);
  static uint16_t sop_word(uint16_t opcode);
  static uint8_t sop_byte(uint16_t opcode);
  static uint16_t w_dest_addr(uint16_t opcode);
  static uint16_t b_dest_addr(uint16_t opcode);

  // Handlers the board's game hooks wrap.
  static void op_tstw(uint16_t opcode);   // TST, memory destination
  static void op_bisbr(uint16_t opcode);  // BISB src, Rn
  static void op_bra(uint16_t opcode);
  static void op_bgt(uint16_t opcode);
  static void op_cmpw(uint16_t opcode);   // CMP, memory destination

  // Board contract: defined by the program that links the core.
  static void bus_writew(uint16_t address, uint16_t value);
  static void bus_writeb(uint16_t address, uint8_t value);
  static bool clockdown();
  static void ResetBoard();
};
