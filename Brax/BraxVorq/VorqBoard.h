// The VORQS board around the T-11: memory images and the page layout, the
// routing of stores (RAM, the I/O window, the video window, dropped ROM
// stores), the I/O registers, the scroll latch, the slice and frame interrupt
// sources with the motion-object snapshots, and the game hooks laid over the
// core's opcode table.
//
// The board binds the T-11 core's board contract (machine::bus_writew,
// machine::bus_writeb, machine::clockdown, machine::ResetBoard). It reaches the
// framework and the sound-board model only through the links below, so the
// board is tested on its own.
#pragma once

#include <cstdint>

namespace vorq {

// Memory images.
constexpr int kRamBytes = 0x2000;
constexpr int kAlphaBytes = 0x4000;
constexpr int kPlayfieldBytes = 0x4000;
constexpr int kPageSpaceBytes = 0x80000;     // 64 banks of 8 KB
constexpr int kPagedRomFileBytes = 0x60000;  // the ROM member fills 48 banks
constexpr int kProgramBytes = 0x8000;
constexpr int kBankBytes = 0x2000;
constexpr int kMotionListBytes = 2048;
constexpr int kMotionSlots = 6;

extern uint8_t ram_space[kRamBytes];
extern uint8_t Alphanumeric_RAM[kAlphaBytes];
extern uint8_t Playfield_RAM[kPlayfieldBytes];
extern uint8_t page_space[kPageSpaceBytes];
extern uint8_t prog_space[kProgramBytes];
extern uint8_t memzone[kMotionSlots * kMotionListBytes];

// I/O window locations (emulated addresses).
constexpr uint16_t kIoWindow = 0x1400;
constexpr uint16_t kBankLow = 0x1400;     // store: ROM bank at 0x4000; RAM byte: analog value
constexpr uint16_t kBankHigh = 0x1402;    // store: ROM bank at 0x6000
constexpr uint16_t kPotSelect = 0x1480;   // 0x1480, 0x1482, 0x1484: analog channel 0-2
constexpr uint16_t kSliceBlock = 0x15C0;  // nonzero byte blocks the slice interrupt
constexpr uint16_t kSoundReset = 0x15A0;
constexpr uint16_t kFrameBlock = 0x15E0;  // nonzero byte blocks the frame interrupt
constexpr uint16_t kIntControl = 0x1600;
constexpr uint16_t kSoundCommand = 0x1680;
constexpr uint16_t kHScroll = 0x1700;
constexpr uint16_t kVScroll = 0x1780;
constexpr uint16_t kSwitches = 0x1800;    // active low: bit 15 self-test, bits 7 and 6 the buttons
constexpr uint16_t kSoundReply = 0x1C00;
constexpr uint16_t kVideoWindow = 0x2000;
constexpr uint16_t kRomWindows = 0x4000;
constexpr uint16_t kMotionArea = 0x1800;  // offset of the motion-object lists in the alphanumeric RAM

// Interrupt control bits.
constexpr uint16_t kSliceEnable = 4;
constexpr uint16_t kFrameEnable = 8;

// Video window codes (HWTRUN).
constexpr uint16_t kShowAlpha = 0x30;
constexpr uint16_t kShowPlayfieldLow = 0x38;
constexpr uint16_t kShowPlayfieldHigh = 0x3C;

// Board registers.
extern uint16_t INTCNT;  // interrupt control written by the game
extern uint16_t HSCREG, VSCREG, PPAGE0, PPAGE1;
extern uint8_t POTvalue[3];
extern int32_t POTreader;
extern int32_t icnt;    // slices completed in the frame, 0-6
extern int32_t mcount;  // motion-object snapshot slot of the next slice end
extern int32_t WRANGL;  // steering value the hook at 0x8E2C stores for the game

// What the board needs of the framework and the sound-board model.
struct Links {
  // fload: reads a member of the program's archive; 1 when all `size` bytes arrived.
  int (*load)(const char* name, void* buffer, int size, int musthave) = nullptr;
  // Reads the program ROM member whole; false, after one line saying so, when
  // it is missing or short. Without it the program ROM goes through `load`.
  bool (*loadRom)(const char* name, void* buffer, int size) = nullptr;
  void (*vsync)() = nullptr;                // the game object's frame pacing
  void (*soundUpdate)() = nullptr;          // the sound-board model's step, once a slice
  void (*soundWrite)(uint8_t) = nullptr;    // a byte stored at 0x1680
  uint8_t (*soundRead)() = nullptr;         // the reply the hook stores at 0x1C00
  void (*soundReset)(uint8_t) = nullptr;    // a store at 0x15A0 (after the board's own share)
};
extern Links links;

// Power-on: the core's power-on (state, opcode table with the game hooks) and
// every board field and image cleared. Tests call it in SetUp.
void powerOn();
// The opcode table's game hooks, registered over the core's handlers.
void installHooks();

// I/O decoding of a store into 0x1400-0x1FFF: 0 when a register consumed
// it, 1 when it lands in RAM.
int HW_write(uint16_t address, uint16_t value);
// Selects what the video window 0x2000-0x3FFF shows (codes above; others: no change).
void HWTRUN(uint16_t code);
// Latches the scroll registers and the playfield page values (at every frame end).
void RePage();
// Switch word: each bit of `bits` becomes 1, or 0 when also set in `pressed`.
void setswitch(uint16_t pressed, uint16_t bits, uint16_t ramOffset = kSwitches);
void selftest(int on);
int selftest();
void potpick(int channel);
void setpot(int channel, uint8_t value);
// The board's share of a sound-board reset: reply byte 0xFF, switch bits 0-14 = 0x7FDF.
void soundBoardReset();
// Loads the program ROM members; false when one is missing or short (the
// images keep what arrived, the rest zero). Without its program ROM the board
// does not run (programRomLoaded stays false); a missing paged ROM leaves
// its banks zero.
bool LoadRomFiles();
extern bool programRomLoaded;

void op_vinterrupt();
void op_scinterrupt();

// RAM helpers for the board's own locations.
inline uint16_t ramWord(uint16_t address) { return uint16_t(ram_space[address] | ram_space[address + 1] << 8); }
inline void setRamWord(uint16_t address, uint16_t v) {
  ram_space[address] = uint8_t(v);
  ram_space[address + 1] = uint8_t(v >> 8);
}

}  // namespace vorq
