// The CRUNDEL board around the TMS34010: write decoding (palette alias, DMA
// blitter, the TMS34010's I/O registers, sound commands, system control), the
// system-control register with the CMOS page switch, the per-scanline video
// timing with the display interrupt, and the band renderer that converts the
// two video planes through the palette RAM into the board's own 400 x 256
// frame of 16-bit pixels (the game object copies it into the front end's
// surface).
//
// The board binds the TMS34010 core's board contract (machine::HW_special,
// machine::ScanlineBump, machine::ResetBoard). It reaches the framework only
// through the links below, so the board is tested on its own.
#pragma once

#include <cstdint>

#include "Palettes.h"

// The board's colour word xRRRRRGGGGGBBBBB (palette RAM, one 16-bit word an entry).
struct TMScolor {
  static constexpr int kEntryBytes = 2;
  static void rgb8(uint32_t v, int& r, int& g, int& b) {
    r = int(((v >> 10) & 31) << 3);
    g = int(((v >> 5) & 31) << 3);
    b = int((v & 31) << 3);
  }
};
using CrundColorMap = ColorMapK<TMScolor>;

namespace crund {

constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 256;

// Board addresses (bit addresses).
constexpr uint32_t kPaletteRam = 0x1800000;
constexpr uint32_t kBlitterBase = 0x1A80000;
constexpr uint32_t kBlitterPalette = 0x1A80080;
constexpr uint32_t kInputPort = 0x1C00000;
constexpr uint32_t kSoundPort = 0x1E00000;
constexpr uint32_t kSystemControl = 0x1F00000;
constexpr uint32_t kCmosWindow = 0x1400000;
constexpr uint32_t kCmosBank = 0x1420000;
constexpr int kCmosPageBytes = 0x1000;
constexpr int kCmosPages = 4;
constexpr uint32_t kGraphicsRom = 0x2000000;
constexpr uint32_t kProgramRom = 0xFFE00000;
constexpr int kProgramRomBytes = 0x40000;
constexpr int kGraphicsRomFileBytes = 0x120000;  // nine 128 KB plane images
constexpr int kGraphicsBankBytes = 0x80000;

// What the board needs of the framework.
struct Links {
  // fload: reads a member of the program's archive; 1 when all `size` bytes arrived.
  int (*load)(const char* name, void* buffer, int size, int musthave) = nullptr;
  void (*soundCommand)(int id) = nullptr;  // the sample player's BaseAction
  void (*vsync)() = nullptr;               // the game object's frame synchronisation
};
extern Links links;

// Board state.
extern uint32_t m_SYSCTRL;
extern int32_t cmosPage;           // page shown in the CMOS window; -1 before the first switch
extern uint32_t autoerase[256];
extern uint32_t scanline;
extern int32_t want_skip;          // the frame-skip flag; 0 until the framework sets it
extern uint16_t frame[kFrameHeight][kFrameWidth];
extern uint16_t pal[65536];
extern uint16_t palmapper2[256];

// Power-on: the core's power-on (pool, map, table) and every board field.
void powerOn();
// Builds the memory and loads "fixedcpu.KLD" and "grom.KLD"; 1 when both were
// read whole. A short or missing graphics image leaves its missing planes zero.
int LoadRomFiles();
extern bool programRomLoaded;  // "fixedcpu.KLD" was read whole
// Loads "EEROM.KLD" into the CMOS bank store (0xCD everywhere when it is
// missing or short) and shows page 0 in the window.
void LoadEE();
void SaveEE();
// The first start of the board: ROM images, reset, the program patch.
int Init();

void SYSCTRL(uint32_t value);
void VBlankRender(bool, unsigned from, unsigned to);

// Host views of the board memory.
uint8_t* colourPlane();    // 512 bytes a line, 512 lines
uint8_t* palettePlane();
uint8_t* cmosWindow();     // 4 KB
uint8_t* cmosBankPage(int page);

}  // namespace crund
