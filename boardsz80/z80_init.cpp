// Initialisation of games 10-13: ROM into the Z80 space, board memory
// cleared, graphics pointers, sound board booted, factory high scores, the
// non-volatile window and the input ports, then the first run of the main Z80.
#include <cstdio>
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "game_interface.h"
#include "machine_memory.h"

const uint8_t* FGTileBase;
const uint8_t* BGTileBase;
const uint8_t* AlphaTileBase;
const uint8_t* IconPaletteBase;
const uint8_t* IconBitmapBase;

int32_t VrxForceCredits;
uint8_t DunlenStartState[8];
int32_t DunlenStartHold;
uint8_t SkelmorDipSwitches = 0xFF;

namespace {

struct VrxGameRow {
    int32_t soundBytes;              // sound program copied to sRAM 0x0000
    int32_t spriteGraphics;          // FGTileBase offset in the main image
    int32_t tileGraphics;            // BGTileBase offset
    uint16_t factoryTable;           // factory high scores in the program ROM
    uint16_t factoryBytes;
    uint16_t scoreArea;              // where they go
    uint16_t zeroedBytes;            // cleared right after them
    uint16_t cmosWindow;             // non-volatile window
    int32_t cmosBytes;
};

constexpr VrxGameRow kVrxGames[4] = {
    {16384, 0x0E000, 0x2E000, 0x0526, 94, 0xE000, 63, 0xE014, 60},
    {8192, 0x0E000, 0x2E000, 0x13BC, 103, 0xF42B, 404, 0xF43A, 492},
    {0, 0x0E000, 0x4E000, 0x0662, 28, 0xE631, 0, 0xE631, 28},
    {12288, 0x0C000, 0x2C000, 0x07BC, 84, 0xC600, 310, 0xC600, 394},
};

constexpr int kWorkRamStart = 0xE000;
constexpr int kWorkRamEnd = 0x30000;  // the background bitmap area included
constexpr int kQivMusicData = 0x2000;  // in the sound image
constexpr int kQivGlyphs = 0x36000;
constexpr int kQivPanel = 0x38000;     // a BMP file in the main image
constexpr int kBmpHeaderBytes = 54;
constexpr int kPanelBytes = 416 * 64;  // rows the renderer reads, 64 bytes each

uint32_t readLittle32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The pixel offset comes from the image: a picture whose rows would run past
// the image is not drawn (the panel shows its filler instead).
void findPanelPicture(const uint8_t* mainImage) {
    const uint8_t* bmp = mainImage + kQivPanel;
    IconPaletteBase = bmp + kBmpHeaderBytes;
    const uint32_t offset = readLittle32(bmp + 10);
    const uint32_t available = uint32_t(kZ80MainImageSize - kQivPanel);
    if (offset > available - kPanelBytes) {
        std::printf("boardsz80, panel picture's pixel offset %u lies outside the image\n", offset);
        IconBitmapBase = nullptr;
        return;
    }
    IconBitmapBase = bmp + offset;
}

void setInputPorts(int game) {
    std::memset(RAM + PORT_IN_BASE, 0xFF, 4);
    if (game == 12) {
        RAM[PORT_IN_BASE + 3] = SkelmorDipSwitches;
        RAM[PORT_IN_BASE + 4] = 0xFF;
    }
}

}  // namespace

void InitVrxEmulator(int game, uint8_t* mainImage, uint8_t* soundImage) {
    if (game < 10 || game > 13) return;
    const VrxGameRow& row = kVrxGames[game - 10];
    InitZ80Properties(game);
    InitColourMap(game);
    CMOSDataSize = 1024;
    std::memcpy(RAM, mainImage, ROMBoundary);
    std::memset(DirtyBG, 0, sizeof DirtyBG);
    boardsz80::redrawAllTiles = false;
    std::memset(RAM + kWorkRamStart, 0, kWorkRamEnd - kWorkRamStart);

    if (row.soundBytes) {
        std::memcpy(sRAM, soundImage, row.soundBytes);
        // Every cell of game 11 is drawn in the first frame.
        if (game == 11) {
            std::memset(DirtyBG, 0xFF, sizeof DirtyBG);
            boardsz80::redrawAllTiles = true;
        }
        ResetSoundCPU();
    }
    if (game == 11) {
        std::memcpy(TevraSarpROM, soundImage + kQivMusicData, kTevraSarpSize);
        ResetTevraSarp();
        TevraSarpCommand(3);
        AlphaTileBase = mainImage + kQivGlyphs;
        findPanelPicture(mainImage);
        std::memset(QivGossinLamp, 0, sizeof QivGossinLamp);
    }
    FGTileBase = mainImage + row.spriteGraphics;
    BGTileBase = mainImage + row.tileGraphics;
    setInputPorts(game);
    std::memcpy(RAM + row.scoreArea, RAM + row.factoryTable, row.factoryBytes);
    std::memset(RAM + row.scoreArea + row.factoryBytes, 0, row.zeroedBytes);
    CMOS = RAM + row.cmosWindow;
    CMOSDataSize = row.cmosBytes;
    if (game == 11) {
        RAM[0xFF00] = 0;
        RAM[SOUND_BUFFER] = 0;
    }

    PowerUpZ80();
    switch (game) {
    case 11:
        RAM[CREDITS] = 0;
        RAM[PORT_IN_BASE + 0x10] = 0x80;
        RAM[PORT_IN_BASE + 0x11] = 0x2D;
        RunZ80();
        break;
    case 12:
        VrxForceCredits = 0;
        RAM[CREDITS] = 0;
        RunZ80();
        break;
    case 13:
        std::memset(DunlenStartState, 0, sizeof DunlenStartState);
        DunlenStartHold = 0;
        RAM[CREDITS] = 0;
        break;
    default:
        RunZ80();
        break;
    }
}

void boardsz80::resetVrxInit() {
    FGTileBase = BGTileBase = AlphaTileBase = IconPaletteBase = IconBitmapBase = nullptr;
    VrxForceCredits = 0;
    std::memset(DunlenStartState, 0, sizeof DunlenStartState);
    DunlenStartHold = 0;
    SkelmorDipSwitches = 0xFF;
}
