// CMOS cells and the options of every game of VESKAL and VIVUD.
#include "cmos.h"

#include "board6809.h"
#include "boardsz80.h"
#include "controls.h"
#include "game_interface.h"
#include "sample_players.h"

// These are 6809 addresses with the end excluded. ClearCMOSScores keeps only the low 10 bits, so
// game 1's 0xC41D-0xC47C are cells 0x01D-0x07B of its page.
const CMOSRange CMOSscores[9] = {{0xCD00, 0xCFFF}, {0xC41D, 0xC47C}, {0xCD38, 0xCFFF},
                                 {0xCD3E, 0xCFFF}, {0xCD32, 0xCFFF}, {0xCD00, 0xCFFF},
                                 {0xCD00, 0xCFFF}, {0xCD00, 0xCFFF}, {0xCD00, 0xCFFF}};

// Row d - 1 replaces settings bytes 0 to 4 when game 2's difficulty setting is d, for d from 1 to
// 5.
const uint8_t vlq2diff[5][5] = {
    {0, 10, 0, 0, 0}, {3, 13, 0, 0, 0}, {5, 30, 0, 0, 0}, {5, 50, 2, 6, 1}, {5, 99, 2, 7, 2}};

namespace {
// Two cells of two digits: the common option field.
void loadPair(int16_t cell, uint32_t value) { LoadCMOS(cell, value, 2, 2); }
}  // namespace

// The low digits are divided away first, then the kept digits are written most significant first.
// For example, value 25000 with digits 5 and keep 2 becomes 25, giving cells 2 and 5. Digits above
// the kept count are lost: 125000 also gives 2 and 5.
void LoadCMOS(int16_t cell, uint32_t value, int8_t digits, int8_t keep)
{
    while (digits > keep) {
        value /= 10;
        --digits;
    }
    for (int i = digits - 1; i >= 0; --i) {
        CMOS[cell + i] = uint8_t(value % 10);
        value /= 10;
    }
}

// The sum starts at 0x37, adds the low nibble of each cell and wraps at 8 bits. Cell + 1 receives
// the whole byte and cell its high nibble. All-zero cells give 3 and 0x37.
void CMOSCheckSum(int16_t cell, int16_t first, int16_t last)
{
    uint8_t sum = 0x37;
    for (int i = first; i <= last; ++i)
        sum = uint8_t(sum + (CMOS[i] & 15));
    CMOS[cell + 1] = sum;
    CMOS[cell] = uint8_t(sum >> 4);
}

// The cells are written in order from cell + 2 up to last. When extended is set, its eight values
// come first and the zeroing starts after them.
void ForceFreePlay(int16_t cell, int16_t last, int extended)
{
    CMOS[cell] = 0;
    CMOS[cell + 1] = 9;
    int next = cell + 2;
    if (extended) {
        for (uint8_t v : {0, 1, 0, 4, 0, 1, 0, 1})
            CMOS[next++] = v;
    }
    for (; next <= last; ++next)
        CMOS[next] = 0;
}

// This writes through the CMOS window, so the window has to point at this game's page already.
void ClearCMOSScores(int game)
{
    const uint8_t* factory = RAM + FactoryCMOSOffset(game);
    for (uint32_t a = CMOSscores[game].start; a < CMOSscores[game].end; ++a)
        CMOS[a & 0x3FF] = factory[a & 0x3FF];
}

// game 9 goes to its own handler before the window is moved. The window is pointed at the 6809
// page even for game 14 and up, which then return at once. Games 10 to 13 move it again to their
// own score area with its size.
void EmulatorDifficulty(int game, uint8_t lives, uint32_t bonus, uint32_t vivud2, uint8_t* settings,
                        uint8_t letters)
{
    if (game < 0)
        return;
    // The dormant board keeps the window its set-up pointed at its saved scores.
    if (game == 9) {
        SetZeltHarwinDifficulty(game, lives, bonus, vivud2, settings, letters);
        return;
    }
    CMOS = RAM + (game == 1 ? 0xC400 : 0xCC00);
    if (game >= 14)
        return;
    // Bonuses in thousands. For example, 30000 gives k = 30, and game 10 stores digits 3 and 0.
    const uint32_t k = bonus / 1000, k2 = vivud2 / 1000;
    switch (game) {
    case 3:
        // Game 3 first copies the program revision that settings[1] selects, then shares the
        // layout of games 0 and 4.
        FraneROM(settings[1]);
        [[fallthrough]];
    case 0:
    case 4:
        LoadCMOS(0, bonus, 5, 2);
        loadPair(2, lives);
        loadPair(20, settings[0]);
        loadPair(22, letters);
        if (game == 4)
            ForceFreePlay(4, 17, 1);
        else
            ForceFreePlay(6, 19, 0);
        // The checksum comes after all the cells it covers (0 to 35) have been written.
        CMOSCheckSum(140, 0, 35);
        break;
    case 1:
        LoadCMOS(129, bonus, 6, 3);
        loadPair(133, lives);
        loadPair(151, settings[0]);
        loadPair(153, settings[1]);
        loadPair(157, settings[2]);
        CMOS[149] = 0;
        CMOS[150] = 1;
        DisableLeftRight = settings[3] == 0;
        break;
    case 2:
        // A difficulty outside 1 to 5 leaves settings 0 to 4 as the caller gave them.
        if (settings[9] >= 1 && settings[9] <= 5)
            for (int i = 0; i < 5; ++i)
                settings[i] = vlq2diff[settings[9] - 1][i];
        LoadCMOS(0, bonus, 5, 2);
        loadPair(2, lives);
        loadPair(22, 0);
        for (int i = 0; i < 8; ++i)
            loadPair(int16_t(24 + 2 * i), settings[i]);
        loadPair(40, letters);
        CMOS[20] = 0;
        CMOS[21] = 1;
        CMOSCheckSum(158, 0, 53);
        DisableLeftRight = settings[8] == 0;
        break;
    case 5:
        LoadCMOS(0, bonus, 5, 2);
        LoadCMOS(2, vivud2, 5, 2);
        loadPair(4, lives);
        loadPair(6, settings[0]);
        loadPair(8, settings[1]);
        ForceFreePlay(12, 25, 0);
        CMOSCheckSum(40, 0, 35);
        break;
    case 6:
        loadPair(0, settings[1]);
        loadPair(2, lives);
        LoadCMOS(4, bonus, 5, 2);
        ForceFreePlay(6, 19, 0);
        loadPair(20, settings[0]);
        loadPair(22, letters);
        CMOSCheckSum(140, 0, 35);
        break;
    case 7:
        LoadCMOS(0, bonus, 6, 2);
        loadPair(2, lives);
        loadPair(20, settings[0]);
        ForceFreePlay(6, 19, 1);
        CMOSCheckSum(140, 0, 35);
        break;
    case 8:
        LoadCMOS(0, bonus, 5, 2);
        loadPair(2, lives);
        loadPair(6, settings[1]);
        loadPair(22, settings[0]);
        loadPair(24, letters);
        ForceFreePlay(8, 21, 0);
        CMOSCheckSum(142, 0, 37);
        EmulatorMusicEnable = settings[2];
        break;
    case 10:
        RAM[0xE005] = lives;
        RAM[0xE05C] = uint8_t(k);
        RAM[0xE00D] = RAM[0xE00F] = uint8_t(k / 10);
        RAM[0xE00E] = RAM[0xE010] = uint8_t(k % 10);
        RAM[0xE05D] = uint8_t(k2);
        RAM[0xE006] = settings[0];
        CMOS = RAM + 0xE014;
        CMOSDataSize = 60;
        break;
    case 11:
        RAM[0xF433] = uint8_t(k / 10);
        RAM[0xF434] = uint8_t(k % 10);
        RAM[0xF435] = uint8_t(k2 / 10);
        RAM[0xF436] = uint8_t(k2 % 10);
        RAM[0xF432] = settings[0];
        // Bit 0 of 0xFC03 is cleared when settings[1] is 60, and bit 1 is cleared when settings[2]
        // is non-zero; otherwise each bit is set.
        RAM[0xFC03] = uint8_t(settings[1] == 60 ? RAM[0xFC03] & ~1 : RAM[0xFC03] | 1);
        RAM[0xFC03] = uint8_t(settings[2] != 0 ? RAM[0xFC03] & ~2 : RAM[0xFC03] | 2);
        EmulatorMusicEnable = settings[3];
        steeringDelta = int8_t(settings[4]);
        gasDelta = int8_t(settings[5]);
        SteeringMode = settings[6];
        GasMode = settings[7];
        GearShiftMode = settings[9];
        CMOS = RAM + 0xF43A;
        CMOSDataSize = 492;
        break;
    case 12: {
        // Settings 1 and 3 clear bit 0 and bit 1, and any other value leaves 0xFF. A non-zero
        // settings[1] also clears bit 2, so {3, 1} gives 0xF9.
        uint8_t d = settings[0] == 1 ? 0xFE : settings[0] == 3 ? 0xFD : 0xFF;
        if (settings[1])
            d &= uint8_t(~4);
        SkelmorDipSwitches = d;
        RAM[0xFA03] = d;
        CMOS = RAM + 0xE631;
        CMOSDataSize = 28;
        break;
    }
    case 13:
        RAM[0xC606] = lives;
        RAM[0xC60F] = uint8_t(k / 100);
        RAM[0xC610] = uint8_t((k / 10) % 10);
        RAM[0xC611] = uint8_t(k % 10);
        RAM[0xC608] = settings[0];
        CMOS = RAM + 0xC600;
        CMOSDataSize = 394;
        break;
    default:
        break;
    }
}
