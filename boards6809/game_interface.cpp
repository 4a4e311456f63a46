// The game interface of VESKAL and VIVUD: ROM loading from "main.sr" and
// the per-game dispatch of games 0 to 8 (6809 boards), 9 to 13 (Z80 boards)
// and 14 (the menu).
#include "game_interface.h"

#include <cstdio>
#include <cstring>

#include "archive.h"
#include "board6809.h"
#include "boards6809.h"
#include "boardsz80.h"
#include "cmos.h"
#include "controls.h"
#include "renderers.h"
#include "sample_players.h"
#include "menu_frame.h"
#include "menu_handler.h"
#include "program.h"
#include "shell.h"
#include "video.h"

uint8_t* CMOS = nullptr;
int32_t CMOSDataSize = 0;
int32_t VrxFrameDivider;

uint8_t MainROMBuffer[kMainROMBufferSize];
uint8_t SoundROMBuffer[kSoundROMBufferSize];

const char* const MainROMFile[15] = {"plinset.dat", "velquard.dat", "velqu2.dat", "frane.dat", "kaltivor.dat",
                                     "murgaste.dat", "drupo.dat",   "vorthan.dat", "frane2.dat", "",
                                     "brimmo.dat",  "qivgos.dat",   "skelmor.dat", "dunlen.dat", ""};
const char* const SoundROMFile[15] = {"plinset.snd", "velquard.snd", "velqu2.snd", "frane.snd", "kaltivor.snd",
                                      "murgaste.snd", "drupo.snd",   "vorthan.snd", "frane.snd", "",
                                      "brimmo.snd",  "qivgos.snd",   "",            "dunlen.snd", ""};

// Bytes of each game's images that its board reads (the image layouts): the
// 6809 files up to their last bank or factory page, the Z80 main images up to
// the end of their highest sprite or tile graphics (QivGossin's up to the end
// of its panel picture: headers, 16 colours and 416 rows of 64 bytes), the
// sound programs (Murgaste's 20 KB; QivGossin's followed by its music data).
const int32_t MainROMBytes[15] = {0xC400, 0x7400, 0xC400, 0x18400, 0xC400, 0xC400, 0xC400, 0x38400,
                                 0x2E400, 0, 0x4E000, 0x38000 + 54 + 64 + 416 * 64, 0x56000, 0x30000, 0};
const int32_t SoundROMBytes[15] = {0x1000, 0x1000, 0x1000, 0x1000, 0x1000, 0x5000, 0x1000, 0x1000,
                                  0x1000, 0, 0x4000, 0x2000 + 0x8000, 0, 0x3000, 0};

namespace {

// Why the game loaded last does not run (shown on its screen), or null.
const char* notRunning = nullptr;
char notRunningLine[128];

// The board of the game being loaded does not run: `line` on its screen,
// printed too unless another line has said it.
void refuseBoard(const char* line, bool print)
{
    std::snprintf(notRunningLine, sizeof notRunningLine, "%s", line);
    notRunning = notRunningLine;
    if (print)
        std::printf("%s: %s\n", thisProgram.name, notRunningLine);
}

// Reads member `name` into `buffer`, clipped to its size; the rest of the
// buffer is zeroed so no byte of an earlier game stays behind it. A member
// that is missing, empty or cannot be read leaves the buffer all zero and the
// board not running; one shorter than the `needed` bytes the board reads runs
// with the rest read as zeros. Either says so in one line.
bool readMember(const char* name, uint8_t* buffer, int size, int needed)
{
    std::memset(buffer, 0, size_t(size));
    char line[128];
    const int handle = bin_open(name);
    const int available = handle >= 0 ? bin_size(handle) : -1;
    if (available <= 0) {
        if (handle >= 0)
            bin_close(handle);
        std::snprintf(line, sizeof line, "ROM member %s %s; the board does not run", name,
                      available < 0 ? "is missing" : "is empty");
        refuseBoard(line, true);
        return false;
    }
    const int wanted = available < size ? available : size;
    const int got = bin_read(handle, buffer, wanted);
    bin_close(handle);
    if (got != wanted) {
        std::memset(buffer, 0, size_t(size));
        std::snprintf(line, sizeof line, "ROM member %s cannot be read whole; the board does not run", name);
        refuseBoard(line, true);
        return false;
    }
    if (available < needed)
        std::printf("%s: ROM member %s is too short (%d of %d bytes); the rest reads as zeros\n",
                    thisProgram.name, name, available, needed);
    return true;
}

bool validGame(int game) { return game >= 0 && game <= kMenuGame; }

uint8_t byteAt(uint32_t address) { return RAM[address]; }
bool bit7(uint32_t address) { return RAM[address] & 0x80; }

void copyVrxPalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue, uint8_t* toRed,
                    uint8_t* toGreen, uint8_t* toBlue)
{
    std::memcpy(toRed, red, 256);
    std::memcpy(toGreen, green, 256);
    std::memcpy(toBlue, blue, 256);
}

void setColour(int entry, uint8_t red, uint8_t green, uint8_t blue)
{
    EmulatorRed[entry] = red;
    EmulatorGreen[entry] = green;
    EmulatorBlue[entry] = blue;
}

}  // namespace

void PowerOnBoards6809()
{
    PowerOnBoard6809();
    ResetFrameOutput();
    ResetControls();
    ResetSamplePlayers();
    CMOS = nullptr;
    CMOSDataSize = 0;
    VrxFrameDivider = 0;
    notRunning = nullptr;
    std::memset(MainROMBuffer, 0, sizeof MainROMBuffer);
    std::memset(SoundROMBuffer, 0, sizeof SoundROMBuffer);
}

int LoadROMData(int game, uint8_t** mainROM, uint8_t** soundROM)
{
    *mainROM = MainROMBuffer;
    *soundROM = SoundROMBuffer;
    notRunning = nullptr;
    if (!validGame(game))
        return 0;
    const bool named = MainROMFile[game][0] != '\0' || SoundROMFile[game][0] != '\0';
    if (bin_init("main.sr") < 0) {
        std::memset(MainROMBuffer, 0, sizeof MainROMBuffer);
        std::memset(SoundROMBuffer, 0, sizeof SoundROMBuffer);
        if (named) {
            // The archive layer's line said what is wrong with main.sr.
            char line[128];
            std::snprintf(line, sizeof line, "archive main.sr %s; the board does not run", ArchiveProblem());
            refuseBoard(line, false);
        }
        return 0;
    }
    if (MainROMFile[game][0] != '\0' &&
        !readMember(MainROMFile[game], MainROMBuffer, kMainROMBufferSize, MainROMBytes[game])) {
        // Neither image of an earlier game stays behind a missing member.
        std::memset(SoundROMBuffer, 0, sizeof SoundROMBuffer);
        return 0;
    }
    if (SoundROMFile[game][0] == '\0')
        return 1;
    return readMember(SoundROMFile[game], SoundROMBuffer, kSoundROMBufferSize, SoundROMBytes[game]) ? 1 : 0;
}

const char* BoardNotRunning() { return notRunning; }

void InitEmulator(int game, uint8_t* mainROM, uint8_t* soundROM)
{
    EmulatorRed[0] = EmulatorGreen[0] = EmulatorBlue[0] = 0;
    switch (game) {
    case 9:
        InitZeltHarwinEmulator(game, mainROM, soundROM);
        return;
    case 12:
        StopSkelmorSounds();
        [[fallthrough]];
    case 10:
    case 11:
    case 13:
        InitVrxEmulator(game, mainROM, soundROM);
        return;
    case kMenuGame:
        InitMainMenu();
        return;
    default:
        if (IsBoard6809Game(game))
            InitBoard6809(game, mainROM, soundROM);
        return;
    }
}

void DoCPU(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis)
{
    if (notRunning && game != kMenuGame) {
        // Nothing runs; the pads still pause, so the player can quit.
        UpdateControls(game, controls, xaxis, yaxis);
        return;
    }
    if (IsBoard6809Game(game)) {
        Run6809();
        UpdateControls(game, controls, xaxis, yaxis);
        return;
    }
    switch (game) {
    case 9:
        RunZ80();
        UpdateControls(game, controls, xaxis, yaxis);
        return;
    case 10:
    case 11:
    case 12:
    case 13:
        copyVrxPalette(VrxRed, VrxGreen, VrxBlue, EmulatorRed, EmulatorGreen, EmulatorBlue);
        if (game == 11) {
            setColour(33, 0, 255, 0);
            setColour(34, 0, 0, 255);
            setColour(35, 255, 255, 255);
            setColour(64, 0, 0, 0);
            for (int k = 0; k < 16; ++k) {
                const uint8_t* icon = IconPaletteBase + 4 * k;  // blue, green, red, unused
                setColour(80 + k, icon[2], icon[1], icon[0]);
            }
        }
        VrxFrameDivider ^= 1;
        if (VrxFrameDivider == 1) {
            RunZ80();
            NewSoundData(RAM + PORT_OUT_BASE + 0x1C);
            UpdateControls(game, controls, xaxis, yaxis);
        }
        copyVrxPalette(EmulatorRed, EmulatorGreen, EmulatorBlue, VrxRed, VrxGreen, VrxBlue);
        return;
    case kMenuGame:
        MainMenuCPU(controls[0] | controls[1] | controls[2] | controls[3]);
        return;
    default:
        return;
    }
}

void ClearScores(int game)
{
    // A board that does not run keeps the saved scores as they were.
    if (notRunning && game != kMenuGame)
        return;
    if (IsBoard6809Game(game)) {
        ClearCMOSScores(game);
        ResetCPU(game);
        return;
    }
    switch (game) {
    case 9:
        ClearZeltHarwinScores();
        return;
    case 10:
        std::memset(RAM + 0xE014, 0, 60);
        break;
    case 11:
        for (int i = 15; i <= 102; ++i)
            RAM[0xF42B + i] = RAM[0x13BC + i];
        std::memset(RAM + 0xF492, 0, 404);
        break;
    case 12:
        for (int i = 7; i <= 27; ++i) {
            RAM[0xE631 + i] = RAM[0x662 + i];
            if (CMOS)
                CMOS[i] = RAM[0x662 + i];
        }
        break;
    case 13:
        for (int i = 24; i <= 83; ++i)
            RAM[0xC600 + i] = RAM[0x7BC + i];
        std::memset(RAM + 0xC654, 0, 310);
        break;
    default:
        return;
    }
    PowerUpZ80();
}

int GetGamePlayers(int game)
{
    if (notRunning && game < kMenuGame)
        return 0;
    switch (game) {
    case 0:
        return !bit7(0x9800) ? 0 : byteAt(0x9865) == 0x78 ? 2 : 1;
    case 1:
        return !bit7(0xA0BA) ? byteAt(0xA08B) : 0;
    case 2:
        return !bit7(0x9C91) ? byteAt(0x9C67) : 0;
    case 3:
        return !bit7(0xA090) ? 0 : (byteAt(0xA052) ? 1 : 0) | (byteAt(0xA05C) ? 2 : 0);
    case 4:
        return !bit7(0x9859) ? byteAt(0x983F) : 0;
    case 5:
        return (byteAt(0x988A) == 0 || byteAt(0x9896) != 0) ? 0 : byteAt(0xA00A) == 0xB4 ? 2 : 1;
    case 6:
        return bit7(0x9839) ? ~byteAt(0x9839) & 3 : 0;
    case 7:
        return !bit7(0x9745) ? byteAt(0x973C) + 1 : 0;
    case 8:
        return !bit7(0xA02F) ? 0 : (byteAt(0xA05A) ? 1 : 0) | (byteAt(0xA064) ? 2 : 0);
    case 9: {
        if (!bit7(0xE048))
            return 0;
        const int v = byteAt(0xE048) & 9;
        return v == 1 ? 1 : v == 9 ? 2 : 0;
    }
    case 10:
        return (byteAt(0xE3BD) != 0 || byteAt(0xE4A7) == 0) ? 0 : byteAt(0xE3F2) == 0 ? 1 : 2;
    case 11:
        return byteAt(0xF418) != 0 ? 1 : 0;
    case 12: {
        int players = 0;
        const uint32_t places[3] = {0xE49C, 0xE4EC, 0xE53C};
        for (int k = 0; k < 3; ++k) {
            const uint8_t v = byteAt(places[k]);
            if (v != 0 && (v < 3 || v >= 5))
                players |= 1 << k;
        }
        return players;
    }
    case 13:
        return byteAt(0xC393) == 0 ? 0 : byteAt(0xC470) == 0 ? 1 : 2;
    default:
        return 35;
    }
}

// These programs keep every game's non-volatile memory inside the emulated
// image, where the CMOS window points: nothing to move.
void EmulatorReadCMOS(int) {}
void EmulatorWriteCMOS(int) {}
