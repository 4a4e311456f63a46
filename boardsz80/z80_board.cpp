// Board properties of the Z80 games, their slice lists, the interpreter's
// hooks, and the colour map behind the palette window.
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "machine_memory.h"
#include "video.h"

namespace boardsz80 {
// Game number last given to InitZ80Properties, even one outside 9-13. Overwrite switches on it,
// and the value 0 left by resetBoardProperties makes palette writes change no colour.
int32_t thisGame;
}

// The next eight properties are filled from kBoards. Game 9 leaves all of them as the previous
// game set them.
int32_t BackgroundBase;
int32_t START_OF_SPRITES;
int32_t END_OF_SPRITES;
uint8_t BGPaletteXOR;
int32_t PORT_IN_BASE;
int32_t PORT_OUT_BASE;
int32_t SOUND_BUFFER;
int32_t CREDITS;

// RGB triples indexed by a 9-bit colour value: red from bits 6-8, blue from bits 3-5 and green
// from bits 0-2. Overwrite reads it with a byte, so it only reaches entries 0-255.
uint8_t ColourMap[512][3];
uint8_t VrxRed[256];
uint8_t VrxGreen[256];
uint8_t VrxBlue[256];

// Each list ends with a slice of 0 T-states.
const IRQslice ZeltHarwinIRQsequence[] = {{49989, 0x3056}, {0, 0}};
// The first two lists hold 149901 and 159923 T-states before their terminator. QivIRQsequence and
// SkelmorIRQsequence hold the same slices but are separate arrays, so a comparison of IRQsequence
// still tells the two games apart.
const IRQslice BrimmoIRQsequence[] = {{5717, 0xD0},  {14261, 0xD2}, {20533, 0xD4}, {19445, 0xD2},
                                      {11237, 0xD4}, {18741, 0xD2}, {39989, 0xD2}, {19829, 0xD6},
                                      {149, 0},      {0, 0}};
const IRQslice QivIRQsequence[] = {{5973, 0x08},  {14005, 0x0A}, {39989, 0x0A}, {39989, 0x0A},
                                   {39989, 0x0A}, {19829, 0x0E}, {149, 0},      {0, 0}};
const IRQslice SkelmorIRQsequence[] = {{5973, 0x08},  {14005, 0x0A}, {39989, 0x0A}, {39989, 0x0A},
                                       {39989, 0x0A}, {19829, 0x0E}, {149, 0},      {0, 0}};
const IRQslice DunlenIRQsequence[] = {{2901, 0x08}, {7077, 0x0A}, {19989, 0x0A}, {11717, 0x0C},
                                      {8261, 0x0A}, {19989, 0x0A}, {9909, 0x0E},  {69, 0},
                                      {0, 0}};

namespace {

// One row per game 9-13; -1 marks a property that game 9 leaves as it was.
struct BoardRow {
    uint16_t romBoundary, colourBase, colourSize;
    const IRQslice* sequence;
    // Each breakpoint is stored as an offset into RAM, and InitZ80Properties turns 0 into a null
    // pointer.
    int32_t breakpoint1, breakpoint2;  // Z80 address + 1 of the skipped CALL, or 0
    int32_t background, spritesStart, spritesEnd;
    int32_t paletteXor;
    int32_t portIn, portOut, soundBuffer, credits;
};

// Indexed by game - 9. Row 0 is game 9: its breakpoints of 0 clear both pointers, and its -1
// fields keep the earlier game's values.
constexpr BoardRow kBoards[5] = {
    {0x8000, 0xD000, 0xFF00, ZeltHarwinIRQsequence, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1},
    {0xE000, 0xF800, 0xFF00, BrimmoIRQsequence, 0x2D, 0xB4, 0xF000, 0xE804, 0xEA00, 0x40, 0xFA00,
     0xFB00, 0xFC00, 0xE011},
    {0xE000, 0xFA00, 0xFF00, QivIRQsequence, 0x7B8, 0x173, 0xE000, 0xF804, 0xFA00, 0, 0xFC00, 0xFD00,
     0xFE00, 0xF42F},
    {0xE000, 0xEC00, 0xFC00, SkelmorIRQsequence, 0x121, 0, 0xF000, 0xE804, 0xEA00, 0x70, 0xFA00,
     0xFB00, 0xFC00, 0xE635},
    {0xC000, 0xFF80, 0xFF80, DunlenIRQsequence, 0x127, 0, 0xF800, 0xF004, 0xF200, 0, 0xD000, 0xD100,
     0xD200, 0xC615},
};

// Only a negative value keeps the property, so a real 0 (such as paletteXor of games 11 and 13) is
// still written. The value is converted to the property's type, so paletteXor fits BGPaletteXOR's
// byte.
template <class T> void setUnlessKept(T& property, int32_t value) {
    if (value >= 0) property = T(value);
}

// Adapts PORTIN to the interpreter's port-read signature.
u8 portInHook(u8 port) { return PORTIN(port); }

// Level of a 3-bit colour component: 0 stays 0, the others spread over the
// top k levels of 255.
uint8_t colourLevel(int c, int k) { return c == 0 ? 0 : uint8_t(c * k / 7 + 255 - k); }

// Copies one RGB triple into the emulator palette entry `entry`.
void writeColour(int entry, const uint8_t* rgb) {
    EmulatorRed[entry] = rgb[0];
    EmulatorGreen[entry] = rgb[1];
    EmulatorBlue[entry] = rgb[2];
}

// The interpreter reaches the boards' memories and ports through these.
void bindInterpreter() {
    // Called from both InitZ80Properties and ResetZ80Boards, so the hooks point at these boards'
    // memories and handlers whatever game number follows.
    z80MainMemory = RAM;
    z80SoundMemory = sRAM;
    z80PortIn = portInHook;
    z80PortOut = PORTOUT;
    z80PaletteWrite = Overwrite;
}

}  // namespace

// thisGame and the hooks are set before the range check, so a game outside 9-13 changes only those
// and leaves every property as it was.
void InitZ80Properties(int game) {
    boardsz80::thisGame = game;
    bindInterpreter();
    if (game < 9 || game > 13) return;
    const BoardRow& row = kBoards[game - 9];
    ROMBoundary = row.romBoundary;
    ColourBase = row.colourBase;
    ColourSize = row.colourSize;
    IRQsequence = row.sequence;
    Breakpoint1 = row.breakpoint1 ? RAM + row.breakpoint1 : nullptr;
    Breakpoint2 = row.breakpoint2 ? RAM + row.breakpoint2 : nullptr;
    setUnlessKept(BackgroundBase, row.background);
    setUnlessKept(START_OF_SPRITES, row.spritesStart);
    setUnlessKept(END_OF_SPRITES, row.spritesEnd);
    setUnlessKept(BGPaletteXOR, row.paletteXor);
    setUnlessKept(PORT_IN_BASE, row.portIn);
    setUnlessKept(PORT_OUT_BASE, row.portOut);
    setUnlessKept(SOUND_BUFFER, row.soundBuffer);
    setUnlessKept(CREDITS, row.credits);
}

// With k = 192, levels 1-7 span 63-255: level 1 is 1 × 192 / 7 + 63 = 90 and level 7 is 255. Game
// 12 uses k = 255 for the full range, where level 1 is 36. Example: value 0xFF has red 3, so red
// is 145 (109 for game 12), and green and blue are 255.
void InitColourMap(int game) {
    const int k = game == 12 ? 255 : 192;
    for (int i = 0; i < 512; ++i) {
        ColourMap[i][0] = colourLevel((i >> 6) & 7, k);
        ColourMap[i][1] = colourLevel(i & 7, k);
        ColourMap[i][2] = colourLevel((i >> 3) & 7, k);
    }
}

// Palette-write hook. The written byte picks the ColourMap entry, and the address picks the
// emulator palette slots per game. Each slot spans two bytes because of the address >> 1.
void Overwrite(uint16_t address, uint8_t value) {
    const uint8_t* rgb = ColourMap[value];
    switch (boardsz80::thisGame) {
    case 9:
        ZeltHarwinOverwrite(address, value);
        break;
    case 10:
    case 12:
        // 64 slots at entries 0x40-0x7F that repeat through the window. For example, 0xF87E gives
        // 0x3F → 0x7F, and 0xF880 wraps back to 0x40.
        writeColour(0x40 + ((address >> 1) & 0x3F), rgb);
        break;
    case 11: {
        // 32 slots with bit 4 flipped, each copied to both halves. For example, 0xFA00 gives 0 ^
        // 0x10 → entries 0x10 and 0x90, and 0xFA20 gives 0x10 ^ 0x10 → entries 0x00 and 0x80.
        const int n = ((address >> 1) ^ 0x10) & 0x1F;
        writeColour(n, rgb);
        writeColour(0x80 + n, rgb);
        break;
    }
    case 13: {
        // For example, 0xFF90 gives n = 0x08, which is written to entries 0x08, 0x48 and 0x88.
        const int n = (address >> 1) & 0x3F;
        writeColour(n, rgb);
        writeColour(0x40 + n, rgb);
        writeColour(0x80 + n, rgb);
        // Slots with bit 3 also feed both halves of their top-quarter group.
        if (n & 8) {
            // For n = 0x08 these are 0xC0 and 0xC8, and for n = 0x3F they are 0xF7 and 0xFF.
            writeColour(0xB8 + n, rgb);
            writeColour(0xC0 + n, rgb);
        }
        break;
    }
    default:
        break;
    }
}

namespace boardsz80 {

// Returns every property and colour table to zero, leaving no game selected.
void resetBoardProperties() {
    thisGame = 0;
    BackgroundBase = START_OF_SPRITES = END_OF_SPRITES = 0;
    BGPaletteXOR = 0;
    PORT_IN_BASE = PORT_OUT_BASE = SOUND_BUFFER = CREDITS = 0;
    std::memset(ColourMap, 0, sizeof ColourMap);
    std::memset(VrxRed, 0, sizeof VrxRed);
    std::memset(VrxGreen, 0, sizeof VrxGreen);
    std::memset(VrxBlue, 0, sizeof VrxBlue);
}

}  // namespace boardsz80

// Hooks are bound again right after the interpreter reset, and each board module then clears its
// own state.
void ResetZ80Boards() {
    ResetZ80Interpreter();
    bindInterpreter();
    boardsz80::resetBoardProperties();
    boardsz80::resetPorts();
    boardsz80::resetVrxInit();
    boardsz80::resetSoundBoard();
    boardsz80::resetTevraSarp();
    boardsz80::resetTileCache();
    boardsz80::resetVrxVideo();
    boardsz80::resetQivVideo();
    boardsz80::resetDormantBoard();
    boardsz80::resetDormantSound();
}
