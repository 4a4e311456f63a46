// The dormant board of game 9: its memory, the I/O page with the sound
// command queue, the scroll and plane registers, initialisation, high scores,
// options and the renderer of its 256 x 256 picture.
#include <cstring>

#include "board_state.h"
#include "boardsz80.h"
#include "cpu6800.h"
#include "game_interface.h"
#include "machine_memory.h"
#include "video.h"

uint8_t SavedScores[1024];
uint8_t TextHscroll, NearHscroll, NearVscroll, FarHscroll, FarVscroll, PlaneMask;

namespace boardsz80 {
const uint8_t* dormantMainImage;
}

namespace {

constexpr int kBoardBytes = 0x48000;     // RAM the board owns
constexpr int kProgramBytes = 0x4000;
constexpr int kGraphics = 0x10000;       // image 0x4000-0x2BFFF lands here
constexpr int kGraphicsSource = 0x4000;
constexpr int kGraphicsBytes = 0x28000;
constexpr int kExplosions = 0x20000;     // in the main image
constexpr int kFarLayer = 0x10000;
constexpr int kNearLayerA = 0x14000;
constexpr int kNearLayerB = 0x18000;
constexpr int kTiles = 0x1C000;
constexpr int kOpaqueTiles = 0x2C000;
constexpr int kSprites = 0x24000;
constexpr int kCharBitmap = 0x38000;
constexpr int kCodes = 0x8000;           // then attributes at 0x8400
constexpr int kCellCache = 0x9000;
constexpr int kEchoE = 0x8800;
constexpr int kSpriteList = 0xC800;
constexpr int kIoPage = 0xD000;
constexpr int kDipA = 0xD003;
constexpr int kDipB = 0xD004;
constexpr int kQueueRead = 0xD27E;
constexpr int kQueueWrite = 0xD27F;
constexpr int kQueue = 0xD280;
constexpr int kScores = 0xE008;
constexpr int kScoreBytes = 44;
constexpr int kScoreExtra = 0xE0FB;

uint8_t NullPort;
uint8_t* const PortMap[8] = {&TextHscroll, &NullPort,   &NearHscroll, &NearVscroll,
                             &FarHscroll,  &FarVscroll, &PlaneMask,   &NullPort};

// Sprite colours: the masked pixel value left transparent, 0xFF not drawn.
constexpr uint8_t PaletteCase[32] = {0, 0, 0, 0, 0x92, 0xFF, 0xFF, 0, 0, 0, 0xAB, 0xAF, 0, 0, 0xBA, 0xBD};

// Levels of red, green and blue as three digits each (0-7), entries 0x00-0xBF;
// entries 0xC0-0xFF are black.
constexpr const char* kPaletteRows[12] = {
    "000 056 776 710 016 710 770 016 056 100 710 016 056 050 704 000",
    "000 742 000 432 742 100 000 000 016 704 100 056 056 704 000 000",
    "000 776 000 000 016 100 710 000 056 704 000 000 534 704 124 056",
    "534 710 770 534 056 100 710 534 534 100 710 000 000 100 574 056",
    "000 742 574 056 000 700 574 056 000 742 574 056 000 742 574 100",
    "000 742 056 100 000 700 770 100 000 070 000 000 000 006 000 000",
    "000 000 040 062 000 000 040 062 006 000 040 062 044 000 040 062",
    "000 762 000 062 000 762 000 062 006 762 000 062 044 762 000 062",
    "000 001 606 067 000 470 606 600 000 600 070 400 000 400 677 670",
    "000 430 000 220 000 000 000 000 000 000 000 000 000 670 257 600",
    "000 600 067 030 000 670 001 600 000 001 677 000 000 001 600 000",
    "000 001 600 067 000 470 650 600 000 600 000 600 000 000 600 600",
};

// The palette as 8-bit levels, built once from the rows above.
struct ZeltPalette {
    uint8_t rgb[256][3] = {};
    ZeltPalette() {
        for (int e = 0; e < 0xC0; ++e) {
            const char* digits = kPaletteRows[e >> 4] + 4 * (e & 15);
            for (int c = 0; c < 3; ++c) rgb[e][c] = uint8_t(((digits[c] - '0') * 255 * 2 + 7) / 14);
        }
    }
};
const ZeltPalette zeltPalette;

void loadPalette() {
    for (int e = 0; e < 256; ++e) {
        EmulatorRed[e] = zeltPalette.rgb[e][0];
        EmulatorGreen[e] = zeltPalette.rgb[e][1];
        EmulatorBlue[e] = zeltPalette.rgb[e][2];
    }
}

void copyScores(uint8_t* to, const uint8_t* from, uint8_t& extraTo, const uint8_t& extraFrom) {
    std::memcpy(to, from, kScoreBytes);
    extraTo = extraFrom;
}

boardsz80::SurfaceCheck surfaceCheck = {"UpdateZeltHarwinFrame", 256, 256, false};

// --- renderer ------------------------------------------------------------------

void redrawChangedCells() {
    for (int i = 0; i < 2048; ++i) {
        if (RAM[kCodes + i] == RAM[kCellCache + i]) continue;
        const int n = i & 0x3FF;
        const uint8_t code = RAM[kCodes + n];
        const uint8_t attribute = RAM[kCodes + 0x400 + n];
        RAM[kCellCache + n] = code;
        RAM[kCellCache + 0x400 + n] = attribute;
        const int tile = code + ((attribute & 0x80) ? 256 : 0);
        uint8_t mask = uint8_t((attribute << 2) | 3);
        if (mask >= 0x60) mask |= 0x80;
        // The top eight rows show their tiles opaque.
        const uint8_t* source = RAM + (n < 256 ? kOpaqueTiles : kTiles) + 64 * tile;
        uint8_t* cell = RAM + kCharBitmap + 256 * 8 * (n >> 5) + 8 * (n & 31);
        for (int row = 0; row < 8; ++row)
            for (int k = 0; k < 8; ++k) cell[256 * row + k] = source[8 * row + k] & mask;
    }
}

using Lines = uint8_t* [256];

// A 64-line layer placed from screen line `top`, rotated right by `scroll`;
// the lines below it are filled.
void drawLayer(Lines& lines, int layer, int top, int scroll, bool blend, uint8_t fill) {
    int line = top;
    for (int k = 0; k < 64 && line < 256; ++k, ++line) {
        const uint8_t* source = RAM + layer + 256 * k;
        for (int x = 0; x < 256; ++x) {
            uint8_t& out = lines[line][(x + scroll) & 0xFF];
            out = blend ? uint8_t(out | source[x]) : source[x];
        }
    }
    for (; line < 256; ++line) std::memset(lines[line], fill, 256);
}

void drawCharacters(Lines& lines) {
    for (int line = 0; line < 256; ++line) {
        const uint8_t* source = RAM + kCharBitmap + 256 * line;
        const int scroll = line < 192 ? 0 : TextHscroll;
        for (int x = 0; x < 256; ++x)
            if (source[x]) lines[line][(x + scroll) & 0xFF] = source[x];
    }
}

void drawSprites(Lines& lines) {
    for (int i = 63; i >= 0; --i) {
        const int address = kSpriteList + 4 * i;
        const uint8_t* e = RAM + address;
        if ((e[2] & 0x80) || e[2] == 0) continue;
        const int x = e[3];
        const int y = (241 - e[0]) & 0xFF;
        const int colour = e[1] & 0x1F;
        const uint8_t transparent = PaletteCase[colour];
        // Entries 0-31 draw only in the top half, 32-63 only in the bottom.
        if ((y & 0x80) != (address & 0x80) || transparent == 0xFF) continue;
        const uint8_t mask = uint8_t((colour << 2) | 0x83);
        const uint8_t* image = RAM + kSprites + 256 * (e[2] & 0x7F);
        const bool flipX = e[1] & 0x40;
        const bool flipY = e[1] & 0x80;
        for (int r = 0; r < 16; ++r) {
            uint8_t* out = lines[(flipY ? y + 15 - r : y + r) & 0xFF];
            for (int k = 0; k < 16; ++k) {
                const uint8_t p = image[16 * r + k] & mask;
                if (p != 0 && p != transparent) out[(flipX ? x + 15 - k : x + k) & 0xFF] = p;
            }
        }
    }
}

}  // namespace

void InitZeltHarwinEmulator(int game, uint8_t* mainImage, uint8_t* soundImage) {
    InitZ80Properties(game);
    std::memset(RAM, 0, kBoardBytes);
    std::memcpy(RAM, mainImage, kProgramBytes);
    std::memcpy(SRAM + 0xF000, soundImage, 0x1000);
    std::memcpy(RAM + kGraphics, mainImage + kGraphicsSource, kGraphicsBytes);
    RAM[kDipA] = 0xFE;
    RAM[kDipB] = 0xFF;
    // The explosion samples stay in the main image; the 6803 gets their offset.
    boardsz80::dormantMainImage = mainImage;
    SetExplosionBaseCell(kExplosions);
    sound6803.PortTrap = PortTrap;
    sound6803.CommandRegister = &Regs8910[14];
    // The settings block has no slot for this game: an empty window.
    CMOS = SavedScores;
    CMOSDataSize = 0;
    for (int i = 0; i < 0x8000; ++i) RAM[kOpaqueTiles + i] = RAM[kTiles + i] | 0xFC;
    loadPalette();
    cpu6800.sregPC = 0;
    PowerUpZ80();
    RunZ80();
    copyScores(RAM + kScores, SavedScores, RAM[kScoreExtra], SavedScores[kScoreBytes]);
}

void ZeltHarwinOverwrite(uint16_t address, uint8_t value) {
    if (address == kIoPage && (value & 0x80)) {
        // The write index shares its byte with the write image: masked, it
        // always names one of the 128 slots.
        const uint8_t tail = RAM[kQueueWrite] & 0x7F;
        RAM[kQueue + tail] = value;
        RAM[kQueueWrite] = (tail + 1) & 0x7F;
        cpu6800.SoundIndex = 0;
    }
    if (address < kIoPage || address > kIoPage + 0xFF) return;
    RAM[address + 0x200] = value;
    RAM[address] = RAM[address + 0x100];
}

void ZeltHarwinPORTOUT(uint8_t port, uint8_t value) {
    *PortMap[port >> 5] = value;
    RAM[kEchoE] = regE;
}

uint8_t ZeltHarwinPORTIN(uint8_t) { return 0; }

void ClearZeltHarwinScores() {
    std::memset(RAM + kScores, 0, kScoreBytes);
    std::memset(SavedScores, 0, kScoreBytes + 1);
    PowerUpZ80();
}

void SetZeltHarwinDifficulty(int, uint8_t lives, uint32_t bonus, uint32_t, uint8_t* settings, uint8_t) {
    RAM[kDipB] |= 0x60;
    RAM[kDipA] = uint8_t((RAM[kDipA] & 0xF0) | ((bonus & 3) << 2) | (uint8_t(lives - 2) & 3));
    if (settings && settings[0]) RAM[kDipB] &= uint8_t(~0x20);
    if (settings && settings[1]) RAM[kDipB] &= uint8_t(~0x40);
}

void UpdateZeltHarwinFrame(int, uint8_t* surface, int pitch, int height) {
    // The board's palette never changes; it is put back every frame, as the
    // other Z80 renderers do theirs, since the front end's loading screen
    // uses the shared colour arrays after the initialisation set them.
    loadPalette();
    if (RAM[kDipB] & 0x80) copyScores(SavedScores, RAM + kScores, SavedScores[kScoreBytes], RAM[kScoreExtra]);
    if (!boardsz80::surfaceFits(surfaceCheck, surface, pitch, height)) return;
    Lines lines;
    for (int n = 0; n < 256; ++n) lines[n] = surface + pitch * n;
    redrawChangedCells();
    std::memset(surface, 0, size_t(pitch) * size_t(height));
    if ((PlaneMask & 0x30) != 0x30) drawLayer(lines, kFarLayer, FarVscroll, FarHscroll, false, 0x6C);
    if ((PlaneMask & 0x24) == 0) drawLayer(lines, kNearLayerB, NearVscroll, NearHscroll, true, 0x73);
    else if ((PlaneMask & 0x22) == 0) drawLayer(lines, kNearLayerA, NearVscroll, NearHscroll, true, 0x63);
    drawCharacters(lines);
    drawSprites(lines);
    for (uint8_t* line : lines) {
        std::memset(line, 0, 8);
        std::memset(line + 248, 0, 8);
    }
}

void boardsz80::resetDormantBoard() {
    std::memset(SavedScores, 0, sizeof SavedScores);
    TextHscroll = NearHscroll = NearVscroll = FarHscroll = FarVscroll = PlaneMask = NullPort = 0;
    dormantMainImage = nullptr;
    surfaceCheck.reported = false;
}
