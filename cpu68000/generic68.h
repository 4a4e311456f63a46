// generic68: the interpretive 68000 core of the 68000 board programs.
//
// One 68000 per program, so all state is static. A program (or a test) calls
// generic68::powerOn(program) once: it selects the program's variant (address
// translation, bank-window test, fast-path chip reports, trailing hooks and
// interrupt form), allocates the zeroed address-space image and builds the
// 65536-entry opcode table with prepops. Then per emulated frame: ongo().
//
// The board supplies, once per executable (bound when it is linked):
//   generic68::HW_WCHECKb/w/l(address, value)  every write (translated address)
//   generic68::HW_special(address, value)       called by the board's checks
//   generic68::clockdown()                      reload clocks; non-zero = frame done
//   generic68::TRUNIT(address)                  bank-switching chip reports
//   generic68::HIT_ROM(address)
// The game object is reached through the optional links in generic68::game.
#pragma once

#include <cstdint>

enum class Program68 { Tivvery, Gras, Hexw, Holmg, Wuddle, Gleddo, Zoff };

// What differs between the seven programs that carry the core.
struct Variant68 {
  Program68 program;
  const char* name;
  uint32_t addressMask;   // translation AND mask; the image holds addressMask + 1 bytes
  bool foldHigh;          // 0x3F8000-0x3FFFFF falls onto 0x3F0000-0x3F7FFF (GRAS)
  bool bankWindowTest;    // reads inside the bank window go to TRUNIT first (TIVVERY)
  bool burstInterrupts;   // vector 2 re-arms itself joycount times, then level 3 (HEXW)
};
const Variant68& variant68(Program68 program);

// Optional links from the core to the game object and the sound decoder.
struct GameLinks68 {
  int (*pauseReasons)() = nullptr;         // the game's pause-reason mask m_Paused
  void (*pause)(int reasons) = nullptr;    // the game object's Pause
  void (*logicFault)() = nullptr;          // clears m_LogicActive
  void (*soundCommand)(unsigned) = nullptr;  // TIVVERY: R_COM of the sound decoder m65
  void (*rasterReport)() = nullptr;        // HEXW: REPORTLINT(Hscroll(), Vscroll() + 1)
};

class generic68 {
public:
  using Handler = void (*)();

  // Register state.
  static uint32_t reg68[16];      // D0-D7, A0-A7; A7 is the only stack pointer
  static uint32_t MPC;            // address of the next program word, unmasked
  static int32_t clocks;          // cycle countdown of the current slice
  static uint32_t f;              // status register; bits 4-0 current only after assembly
  static uint32_t iiC, iiV, iiZ, iiN, iiX;  // condition codes, each 0 or 1
  static uint32_t USP;
  static uint32_t pending[8];     // interrupt requests waiting for the mask to drop
  static int32_t tclocks;         // countdown parked by DelayedInt
  static uint32_t d_pend;         // level of the delayed interrupt, 0 when none
  static uint32_t breakpt;        // set by hitbreak
  static const char* lastBreak;   // message of the last hitbreak
  static uint32_t op;             // opcode word being executed
  static uint32_t addr;           // translated address of the last memory destination
  static uint32_t in_vbl;         // board's vertical-blank state, read by RTE
  static int32_t joycount;        // HEXW: level-2 interrupts left in this frame
  static uint8_t* prog_space;     // address-space image, 68000 byte order
  static Handler em_optable[65536];
  static const char* em_opnames[65536];  // name of each entry's handler (tests, tracing)
  static GameLinks68 game;

  // Variant, copied into statics for the hot paths.
  static const Variant68* variant;
  static uint32_t addressMask;
  static bool foldHigh;
  static bool bankWindowTest;
  static uint32_t imageSize;      // addressMask + 1; the block carries kImageSpare more bytes
  static constexpr uint32_t kImageSpare = 4;

  // Table build statistics of the last prepops.
  static int registrations;       // registration calls made
  static int unscreenedNothing;   // entries left to `nothing` by the list itself
  static int nothingEntries;      // entries that run `nothing` after the illegal-encoding screen

  // Power-on: select the variant, allocate and clear the image, clear every state
  // field, build the opcode table. Tests call it in SetUp. The `keptBytes` bytes
  // of the image from `keptFrom` are left as they were: a board that rewrites
  // them whole before the first instruction keeps their pages.
  static void powerOn(Program68 program, uint32_t keptFrom = 0, uint32_t keptBytes = 0);
  // screenIllegal: send encodings the 68000 forbids to `nothing` (normal use).
  // withOverrides = false leaves out the fast paths, the program's hooks and its
  // handler variants, so tests can compare each with the plain handler.
  static void prepops(bool screenIllegal = true, bool withOverrides = true);

  static int ongo();
  static void Reset();
  static void raise_int(int level) { raise_int(level, level); }
  static void raise_int(int level, int vector);
  static void check_pending();
  static void DelayedInt(int cycles, int level);
  // Board helper for clockdown: when a delayed interrupt is due, restore the
  // parked slice (or start the next nested delay), raise it and return true.
  static bool serviceDelayedInt();
  static void hitbreak(const char* message);
  static void nothing();
  static void shaveclocks() { clocks = 1; }
  static int op_quick(int opcode);

  // SR assembly (flags into f) and SR load (f and flags from a word, then check_pending).
  static uint32_t assembleSR();
  static void loadSR(uint32_t value);

  // Bus writes: translate, then the board's write decoding.
  static void bus_writeb(unsigned address, unsigned value);
  static void bus_writew(unsigned address, unsigned value);
  static void bus_writel(unsigned address, unsigned value);
  static uint32_t translate(uint32_t address);

  // Operand routines (bench and tests use them directly too).
  static uint32_t src_byte(int mode, int reg);
  static uint32_t src_word(int mode, int reg);
  static uint32_t src_long(int mode, int reg);
  static uint32_t b_dest_addr(int mode, int reg);
  static uint32_t w_dest_addr(int mode, int reg);
  static uint32_t l_dest_addr(int mode, int reg);

  // Board contract: defined by the program that links the core.
  static void HW_WCHECKb(unsigned address, unsigned value);
  static void HW_WCHECKw(unsigned address, unsigned value);
  static void HW_WCHECKl(unsigned address, unsigned value);
  static int HW_special(unsigned address, unsigned value);
  static int clockdown();
  static void TRUNIT(unsigned address);
  static void HIT_ROM(unsigned address);

private:
  static void takeInterrupt(int level, int vector);
};
