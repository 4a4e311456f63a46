// Z80 boards: games 10 Brimmo, 11 QivGossin, 12 Skelmor, 13 MorvekDunlen and
// the dormant game 9 ZeltHarwin (Z80 main processor, 6803 sound processor).
//
// What the game interface calls, in the order of a game switch and a pass:
//   InitVrxEmulator (10-13) / InitZeltHarwinEmulator (9)   on a switch in
//   SetZeltHarwinDifficulty                                 game 9's options
//   RunZ80, NewSoundData(RAM + PORT_OUT_BASE + 0x1C)        DoCPU, 10-13
//   ProcessVrxVideo (10, 12, 13) / QivProcessVideo (11) /
//   UpdateZeltHarwinFrame (9)                               UpdateFrame
//   SynthVrxSoundBytes, TevraSarpCommand, SynthTevraSarp    EmulatorSound, 10, 11, 13
//   Run6800 (cpu6800.h), Convert8910Registers, SynthSoundBytes  EmulatorSound, 9
//   PowerUpZ80 / ClearZeltHarwinScores                      ClearScores
//
// Memory: the main Z80's space is the first 64 KB of RAM (machine_memory.h);
// the sound Z80's is sRAM. The main image passed to the initialisations must
// be a buffer of kZ80MainImageSize bytes and the sound image one of
// kZ80SoundImageSize bytes (LoadROMData's buffers); the graphics pointers stay
// inside them until the next switch.
#pragma once

#include <cstdint>

#include "z80.h"  // PowerUpZ80, RunZ80, EmulatorZ80SysStat, IRQslice

constexpr int kZ80MainImageSize = 352256;
constexpr int kZ80SoundImageSize = 40960;

// --- Board properties (set by InitZ80Properties) ------------------------------

void InitZ80Properties(int game);

extern int32_t BackgroundBase;    // Z80 address of the tile RAM
extern int32_t START_OF_SPRITES;  // Z80 address of the first sprite entry
extern int32_t END_OF_SPRITES;    // Z80 address just past the last entry
extern uint8_t BGPaletteXOR;      // XORed into background colour bits
extern int32_t PORT_IN_BASE;      // RAM offset of the input-port window
extern int32_t PORT_OUT_BASE;     // RAM offset of the output-port window
extern int32_t SOUND_BUFFER;      // RAM offset of the sound-command log
extern int32_t CREDITS;           // RAM offset of the credit counter

extern const IRQslice ZeltHarwinIRQsequence[];
extern const IRQslice BrimmoIRQsequence[];
extern const IRQslice QivIRQsequence[];
extern const IRQslice SkelmorIRQsequence[];
extern const IRQslice DunlenIRQsequence[];

// --- Colour map and palette writes ---------------------------------------------

void InitColourMap(int game);
// Palette-window write of the main Z80 (after the byte is stored in RAM).
void Overwrite(uint16_t address, uint8_t value);
// ColourMap entry i: red, green, blue.
extern uint8_t ColourMap[512][3];

// Board palette of games 10-13 between passes (DoCPU copies it in and out).
extern uint8_t VrxRed[256];
extern uint8_t VrxGreen[256];
extern uint8_t VrxBlue[256];

// --- Ports -----------------------------------------------------------------------

uint8_t PORTIN(int port);
void PORTOUT(uint8_t port, uint8_t value);

extern uint8_t QivGossinLamp[5];  // weapon lamps of game 11: 32 lit, 0 dark
extern uint8_t QivMusic;          // game 11's pending music command: 0 none, else 16 + command

// Game 12's sample player (the game interface's): the port handler sends
// the byte at RAM 0xE61D through it.
void SkelmorSoundCommand(uint8_t code);

// --- Initialisation of games 10-13 -------------------------------------------------

void InitVrxEmulator(int game, uint8_t* mainImage, uint8_t* soundImage);

extern const uint8_t* FGTileBase;       // sprite graphics in the main image
extern const uint8_t* BGTileBase;       // tile graphics in the main image
extern const uint8_t* AlphaTileBase;    // game 11's text-layer glyphs
extern const uint8_t* IconPaletteBase;  // game 11's panel colours: 16 x (blue, green, red, -)
extern const uint8_t* IconBitmapBase;   // game 11's panel pixels; null when the picture is unusable

// Game interface state these boards share (defined here, once).
extern int32_t VrxForceCredits;      // game 12's credit-forcing flag
extern uint8_t DunlenStartState[8];  // game 13's held start bits
extern int32_t DunlenStartHold;      // game 13's start hold, frames left
extern uint8_t SkelmorDipSwitches;   // game 12's dip byte (input port 3)

// --- Sound board of games 10, 11, 13 ----------------------------------------------

constexpr int kSRAMSize = 65536;
extern uint8_t sRAM[kSRAMSize];  // the sound Z80's address space

void ResetSoundCPU();
// Copies the four bytes at `commands` into the latches sRAM 0x9000-0x9003.
void NewSoundData(const uint8_t* commands);
// One 48 kHz sample: channel 0 chip 0, 1 chip 1, any other both averaged.
int SynthVrxSoundBytes(int channel);
// Runs 25 or 26 slices; returns the register images (sRAM + 0x8000).
uint8_t* SoundFrame();

// --- Wavetable music of game 11 ------------------------------------------------------

constexpr int kTevraSarpSize = 32768;
extern uint8_t TevraSarpROM[kTevraSarpSize];

// 1 repeat the piece, 2 play it once, 3 stop, 0 lead into the ending.
void TevraSarpCommand(int command);
void ResetTevraSarp();
int SynthTevraSarp();

// --- Renderers of games 10-13 ----------------------------------------------------------

extern uint8_t DirtyBG[2048];  // shadow of the tile RAM as last drawn
constexpr int kQivBackgroundBytes = 2048 * 1024;
extern uint8_t BG[kQivBackgroundBytes];  // game 11's background: 2048 lines of 1024 bytes
void BackgroundTile(int address);
void ProcessVrxVideo(uint8_t* surface, int pitch, int height);
void QivProcessVideo(uint8_t* surface, int pitch, int height);

// --- Dormant board, game 9 ---------------------------------------------------------------

void InitZeltHarwinEmulator(int game, uint8_t* mainImage, uint8_t* soundImage);
void ZeltHarwinOverwrite(uint16_t address, uint8_t value);
void ZeltHarwinPORTOUT(uint8_t port, uint8_t value);
uint8_t ZeltHarwinPORTIN(uint8_t port);
void ClearZeltHarwinScores();
void SetZeltHarwinDifficulty(int game, uint8_t lives, uint32_t bonus, uint32_t vivud2,
                             uint8_t* settings, uint8_t letters);
void UpdateZeltHarwinFrame(int game, uint8_t* surface, int pitch, int height);

extern uint8_t SavedScores[1024];  // game 9's high scores; CMOS points here
extern uint8_t TextHscroll, NearHscroll, NearVscroll, FarHscroll, FarVscroll, PlaneMask;

// AY-3-8910 pair behind the 6803's ports.
extern uint8_t Regs8910[32];
void PortTrap();
void Convert8910Registers();
int SynthSoundBytes();

// --- Power-on ---------------------------------------------------------------------------------

// Every static of the Z80 boards back to program start (tests call it).
void ResetZ80Boards();
