// machine: the TMS34010 interpreter of the TMS34010 board program.
//
// The TMS34010 addresses memory in bits: every address names one bit and every
// access is a field of 1 to 32 bits at any bit address. The core maps that
// space onto a 4 MB host pool through a page table of 64 KB pages (one page =
// 2^19 bits), keeps the program counter as a host pointer into the pool, and
// runs instructions in batches of four, charging one cycle each, until the
// scanline budget runs out; then clockdown() advances the board one line.
//
// One TMS34010 per program, so all state is static. Use:
//   machine::powerOn();           // clears every state field, builds the pool and the page map
//   ... load images into the pool (hostByte) ...
//   machine::Reset();             // registers cleared, PC from the reset vector
//   machine::ongo();              // once per emulated frame
//
// The board supplies, once per executable (bound when it is linked):
//   machine::HW_special(bitaddr, value)  every write above 0x1407FFF: 1 = store it, 0 = consumed
//   machine::ScanlineBump()              one scanline of video timing (may set the frame-end flag)
//   machine::ResetBoard()                the board's share of a reset
// The game object is reached through the optional links in machine::game.
#pragma once

#include <cstdint>

// One field descriptor: the six words the field moves use.
struct fieldset {
  uint32_t mask;      // the low `size` bits set (all ones for 32)
  uint32_t signbit;   // 1 << (size - 1); 0 for 32
  uint32_t signfill;  // ~mask when sign-extending, else 0
  uint32_t size;      // 1 to 32
  uint32_t shift;     // 32 - size
  uint32_t readmask;  // all ones when sign-extending, else mask
  void Set(uint32_t fs, uint32_t extend);
};

// Optional links from the core to the game object.
struct GameLinksTMS {
  int (*pauseReasons)() = nullptr;       // the game's pause-reason mask m_Paused
  void (*pause)(int reasons) = nullptr;  // the game object's Pause
  void (*logicFault)() = nullptr;        // clears m_LogicActive
};

class machine {
public:
  using Handler = void (*)(uint32_t opcode);

  // Memory layout constants.
  static constexpr uint32_t kPageBytes = 0x10000;             // one page: 2^19 bits
  static constexpr uint32_t kPoolBytes = 0x400000;            // 64 pool pages
  static constexpr uint32_t kPoolPages = kPoolBytes / kPageBytes;
  static constexpr uint32_t kMapEntries = 8193;               // the ROM allocation reaches one page past the top
  static constexpr uint32_t kDirectWriteTop = 0x1407FFF;      // writes above it pass the board's decoding
  static constexpr uint32_t kVideoTop = 0x1FFFFF;             // reached through VRAM_ptr
  static constexpr uint32_t kPaletteMirror = 0x200000;        // colour plane -> palette plane
  static constexpr uint32_t kIoBase = 0xC0000000;
  static constexpr int32_t CLOCKS_PER_SCANLINE = 325;
  // A call of ongo() ends after this many scanlines even when no frame ended,
  // so that a program that never reaches the frame's last band cannot hold the host.
  static constexpr int kMaxScanlinesPerCall = 2048;

  // TMS34010 I/O words (bit address 0xC0000000 + 16 n).
  enum IoWord {
    VTOTAL = 7, DPYINT = 10, CONTROL = 11, INTENB = 17, INTPEND = 18,
    CONVSP = 19, CONVDP = 20, PSIZE = 21, HCOUNT = 28, VCOUNT = 29,
  };
  static constexpr uint32_t kStatusIE = 0x200000;

  // Registers: 0-14 A0-A14, 15 SP, 16-30 B0-B14, 31 spare (MMFM, 64-bit results of B14).
  static uint32_t regTMS[32];
  static const uint8_t regptrs[32];   // opcode bits 0-4 -> regTMS index
  static const uint8_t sregptrs[32];  // opcode bits 4-8 as (n << 1) | R -> regTMS index
  static fieldset fields[2];
  static uint32_t ST;                  // flag bits current only after foldFlags()
  static uint8_t iiN, iiC, iiZ, iiV;   // condition flags, 0 or 1
  static uint8_t* vMPC;                // host pointer to the next instruction word
  static int32_t clocks;
  static uint32_t breakpt;
  static const char* lastBreak;        // message of the last hitbreak
  static bool leftMemoryReported;      // the run-off line is printed once a power-on
  static uint32_t gCrundHitVBlank_fraction;
  static GameLinksTMS game;

  // Memory.
  static uint8_t* byte_space;          // pool base (the pool is followed by the zero page)
  static uint8_t* byte_space_top;
  static uint8_t* zero_page;           // backs every unmapped page: reads zeros, writes dropped
  static uint8_t* page_map[kMapEntries];
  static uint32_t reverse_map[kPoolPages + 1];
  static uint32_t pagesAllocated;
  static uint8_t* VRAM_ptr;
  static uint32_t PAL_ONLY_STATE;
  static uint64_t PAL_WRITE_64;
  static uint32_t SH_PSIZE, PIX_ADDR_MASK, PIX_BIT_MASK, SH_CONVSP, SH_CONVDP;
  static uint32_t unbackedNoted;       // 1 once the first access to an unmapped page was reported

  // Opcode table.
  static Handler em_optable[65536];
  static Handler lastover;
  static uint32_t kludger;
  static uint32_t GRAPHICS_FLAG;       // set by the ROM hook that switches the graphics pipeline on

  // Power-on: every state field cleared, pool zeroed and mapped (the board's
  // memory map), the opcode table built. Tests call it in SetUp. The pool
  // pages lying wholly inside the `filledBytes` bytes from bit address
  // `filledFrom` are not zeroed: the caller fills them before anything reads
  // them.
  static void powerOn(uint32_t filledFrom = 0, uint32_t filledBytes = 0);
  static void prepops();
  static void op_registeri(Handler handler, uint32_t opcode, int remember);
  static void op_register(Handler handler, uint32_t value, uint32_t mask, int remember);
  static void op_registerx(Handler handler, uint32_t value, uint32_t mask, uint32_t exclude_value,
                           uint32_t exclude_mask, int remember);

  // Run loop, scanline step, interrupts.
  static int ongo();
  static int clockdown();
  static void Reset();
  static void raise_int(int n);
  static void think_ints();
  static void itrap(int n);
  static void SetPsw(uint32_t st);
  static uint32_t foldFlags();  // ST with the flags folded in (also stored)
  static void hitbreak(const char* message);
  static void op_nothing(uint32_t opcode);
  static int selftest() { return 0; }
  static void selftest(bool) {}

  // Program counter.
  static uint32_t GetPC();            // bit address of vMPC
  static void SetPC(uint32_t bitaddr);
  static void AddVPC(int words);
  static uint16_t fetchWord();
  static uint32_t fetchLong();        // low word first

  // Memory map.
  static void alloc_pages(uint32_t bitaddr, int bytes);
  static void buildMemoryMap(uint32_t filledFrom = 0, uint32_t filledBytes = 0);
  // Inline: every field access and the board's views go through it.
  static uint8_t* hostByte(uint32_t bitaddr) {
    if (bitaddr <= kVideoTop) return VRAM_ptr + (bitaddr >> 3);
    return page_map[bitaddr >> 19] + pageOffset(bitaddr);
  }
  // The byte's offset inside its page.
  static uint32_t pageOffset(uint32_t bitaddr) { return (bitaddr >> 3) & (kPageBytes - 1); }
  static bool isUnbacked(const uint8_t* p) { return p >= zero_page && p < zero_page + kPageBytes; }
  static void noteUnbacked(uint32_t bitaddr);

  // Direct host access (no decoding, no mirror): 16 and 32 bits at a bit
  // address's byte; page crossings and unmapped pages are handled.
  static uint16_t peek16(uint32_t bitaddr);
  static uint32_t peek32(uint32_t bitaddr);
  static void poke16(uint32_t bitaddr, uint16_t value);
  static void poke32(uint32_t bitaddr, uint32_t value);
  static uint16_t ioWord(int n) { return peek16(kIoBase + 16u * n); }
  static void setIoWord(int n, uint16_t v) { poke16(kIoBase + 16u * n, v); }

  // Field access.
  static void ram_write_l(uint32_t bitaddr, uint32_t value, uint32_t mask);
  static void ram_write_w(uint32_t bitaddr, uint32_t value, uint32_t mask);
  static void ram_write_b(uint32_t bitaddr, uint32_t value);
  static void FieldWrite0(uint32_t a, uint32_t v);
  static void FieldWrite1(uint32_t a, uint32_t v);
  static void FieldWriteB(uint32_t a, uint32_t v) { ram_write_b(a, v); }
  static void FieldWriteP(uint32_t a, uint32_t v) { ram_write_w(a & PIX_ADDR_MASK, v, PIX_BIT_MASK); }
  static void FieldWritePxy(int16_t x, int16_t y, uint32_t v);
  static uint32_t FieldRead0(uint32_t a);
  static uint32_t FieldRead1(uint32_t a);
  static uint32_t FieldReadB(uint32_t a);
  static uint32_t FieldReadP(uint32_t a);
  static uint32_t FieldReadPxy(int16_t x, int16_t y);

  // The TMS34010's own I/O registers (pixel size, pitches, interrupt check):
  // the board's decoding calls it for writes to 0xC0000000-0xC00001F0.
  static void IoRegisterWrite(uint32_t bitaddr, uint32_t value);

  // Board contract: defined by the program that links the core.
  static int HW_special(uint32_t& bitaddr, int value);
  static void ScanlineBump();
  static void ResetBoard();
};

// The field of 32 - shift bits at a bit address, sign-extended to 32 bits.
uint32_t FieldReadH(uint32_t bitaddr, uint32_t shift);
