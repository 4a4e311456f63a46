// Building a 6809 board: memory image, sound program, interpreter binding,
// device table, restart traps, patches and the reset of both processors.
#include "board6809.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "blitters.h"
#include "cmos.h"
#include "cpu6800.h"
#include "devices.h"
#include "frane2_tiles.h"
#include "game_interface.h"
#include "sample_players.h"
#include "video.h"

// Set by InitBoard6809 and null again after PowerOnBoard6809; while it is null FraneROM copies
// nothing and still returns 1.
uint8_t* LoadedROM;
// 4 at power-on and for every game but 6 and 7, for which InitBoard6809 sets 0.
uint8_t BlitterXOR;
// Zeroed at power-on and rebuilt from VorthanPaletteROM by every InitBoard6809, whichever game it
// builds.
uint8_t VorthanPaletteMap[kVorthanMaps * 256];

namespace {

// Each list holds pairs of (trap offset into RAM, resume address) and ends with a zero trap.
// ResetCPU arms only the first pair. A trap may lie above 0xFFFF, as Velquard's third does, in the
// banked part of the image.
constexpr RestartPair PlinsetRestartOrder[] = {{0xF057, 0xF069}, {0xF07C, 0xD200}, {0, 0}};
constexpr RestartPair VelquardRestartOrder[] = {{0xF662, 0xF72D}, {0xF758, 0xF79B}, {0x1247E, 0xC0FB}, {0, 0}};
constexpr RestartPair Velquard2RestartOrder[] = {{0xF50B, 0xF51E}, {0xF531, 0x5FD6}, {0, 0}};
constexpr RestartPair FraneRestartOrder[] = {{0xF05F, 0xF06F}, {0xF085, 0x3B10}, {0, 0}};
constexpr RestartPair KaltivorRestartOrder[] = {{0xF469, 0xF47C}, {0xF492, 0xD000}, {0, 0}};
constexpr RestartPair MurgasteRestartOrder[] = {{0xF05A, 0xF06C}, {0xF082, 0x49F9}, {0, 0}};
constexpr RestartPair DrupoRestartOrder[] = {{0xF063, 0xF06C}, {0xF07F, 0xFF97}, {0, 0}};
constexpr RestartPair VorthanRestartOrder[] = {{0xF361, 0xF36B}, {0xF38E, 0xD000}, {0, 0}};
constexpr RestartPair Frane2RestartOrder[] = {{0xF026, 0xF028}, {0xF030, 0xDA7A}, {0, 0}};

// Per-game binding of the interpreter.
struct PortValue {
    uint16_t address;
    uint8_t value;
};
// exitLines are the FrameExit entries set to 1. scanLine and the two PIA addresses become pointers
// into RAM. ports are written once with their start values. scanStep replaces the default step of
// 4.
struct Binding {
    std::initializer_list<uint8_t> exitLines;
    uint16_t scanLine;
    uint16_t interruptPIA, interruptPIA2;
    std::initializer_list<PortValue> ports;  // data ports and their input shadows
    uint8_t scanStep;
};
// Indexed by game. Games 0 to 7 differ only in their exit lines. Game 8 has its own scan counter
// and PIAs, input ports that start at 0xFF and a scan step of 2.
const Binding kBindings[kBoardGames] = {
    {{0x00}, 0xCB00, 0xC80C, 0xC80E, {{0xC80C, 1}, {0xC82C, 1}}, 4},
    {{0x00}, 0xC800, 0xCC00, 0xCC02, {{0xCC00, 1}, {0xCC20, 1}}, 4},
    {{0x00}, 0xCB00, 0xC80C, 0xC80E, {{0xC80C, 1}, {0xC82C, 1}}, 4},
    {{0x40}, 0xCB00, 0xC80C, 0xC80E, {{0xC80C, 1}, {0xC82C, 1}}, 4},
    {{0x00}, 0xCB00, 0xC80C, 0xC80E, {{0xC80C, 1}, {0xC82C, 1}}, 4},
    {{0x00, 0x40, 0x80, 0xC0}, 0xCB00, 0xC80C, 0xC80E, {{0xC80C, 1}, {0xC82C, 1}}, 4},
    {{0x00}, 0xCB00, 0xC80C, 0xC80E, {{0xC80C, 1}, {0xC82C, 1}}, 4},
    {{0x00, 0x80}, 0xCB00, 0xC80C, 0xC80E, {{0xC80C, 1}, {0xC82C, 1}}, 4},
    {{0x40}, 0xCBE0, 0xC984, 0xC980, {{0xC984, 0xFF}, {0xC9A4, 0xFF}, {0xC980, 1}, {0xC9A0, 1}}, 2},
};

// Device table: inclusive ranges laid over a default, in order.
struct Range {
    uint32_t first, last;
    DeviceWriteHandler handler;
};
// fillDeviceTable lays these ranges over the default in the listed order, so a later range wins
// where two overlap. Games 1 and 2 have no blitter range, and Velquard's battery page lies at
// 0xC400.
const std::initializer_list<Range> kDevices[kBoardGames] = {
    {{0xC800, 0xC8FF, PIAS}, {0xC900, 0xC9FF, BANK}, {0xCA00, 0xCAFF, BLITTER}, {0xCC00, 0xCFFF, BATTERY}},
    {{0xC400, 0xC7FF, BATTERY}, {0xCC00, 0xCCFF, PIAS}, {0xD000, 0xD000, VlqBank}},
    {{0xC800, 0xC8FF, PIAS}, {0xC900, 0xC9FF, BANK}, {0xCC00, 0xCFFF, BATTERY}},
    {{0xC800, 0xC8FF, PIAS}, {0xC900, 0xC9FF, BANK}, {0xCA00, 0xCAFF, BLITTER}, {0xCC00, 0xCFFF, BATTERY}},
    {{0xC800, 0xC8FF, PIAS}, {0xC900, 0xC9FF, BANK}, {0xCA00, 0xCAFF, BLITTER}, {0xCC00, 0xCFFF, BATTERY}},
    {{0xC800, 0xC8FF, PIAS},
     {0xC900, 0xC9FF, BANK},
     {0xCA00, 0xCAFF, BLITTER},
     {0xCC00, 0xCFFF, BATTERY},
     {0xD000, 0xDFFF, BATTERY}},
    {{0xC800, 0xC8FF, PIAS}, {0xC900, 0xC9FF, BANK}, {0xCA00, 0xCAFF, BLITTER}, {0xCC00, 0xCFFF, BATTERY}},
    {{0xC800, 0xC8FF, PIAS},
     {0xC900, 0xC9FF, VorthanBANK},
     {0xCA00, 0xCAFF, VorthanBLITTER},
     {0xCC00, 0xCFFF, BATTERY}},
    {{0xC800, 0xC87F, Frane2BANK},
     {0xC880, 0xC8FF, Frane2BLITTER},
     {0xC980, 0xC9FF, Frane2PIAS},
     {0xCB00, 0xCB3F, BATTERY},
     {0xCB40, 0xCB7F, SROLLL},
     {0xCC00, 0xCFFF, BATTERY}},
};

// Two-byte program-ROM patches (RAM offsets).
struct Patch {
    int game;
    uint32_t offset;
    uint8_t bytes[2];
};
// Applied last in InitBoard6809, after every copy into the image, so these bytes replace the main
// file's. Offsets above 0xFFFF fall in the banked part of the image.
constexpr Patch kPatches[] = {
    {1, 0xE7C5, {0x27, 0xFC}},
    {1, 0x134DE, {0xAF, 0xB4}},  // bank image, bank 4 address 0xC0DE
    {2, 0x10013, {0x27, 0xFC}},  // ROM behind BANK, address 0x0013
    // Game 3's patches lie in the revision area that FraneROM rewrites when
    // the options are applied, so the game always runs without them.
    {3, 0xE0F2, {0x26, 0xFC}},
    {3, 0xE451, {0x9E, 0x25}},
    {3, 0xE51F, {0x86, 0x96}},
    {4, 0xD19F, {0x25, 0xFA}},
};

// Both bounds are 6809 addresses and both are included; the table is indexed by address minus
// 0xC000.
void setHandlers(uint32_t first, uint32_t last, DeviceWriteHandler handler)
{
    for (uint32_t a = first; a <= last; ++a)
        bus6809.DeviceHandler[a - 0xC000] = handler;
}

// Game 8 gets Background as its default handler for 0xC000-0xC7FF, and the other games get CLUT
// for 0xC000-0xC3FF. Everything above that starts as UNUSED before the game's own ranges are laid
// over it.
void fillDeviceTable(int game)
{
    if (game == 8) {
        setHandlers(0xC000, 0xC7FF, Background);
        setHandlers(0xC800, 0x10000, UNUSED);
    } else {
        setHandlers(0xC000, 0xC3FF, CLUT);
        setHandlers(0xC400, 0x10000, UNUSED);
    }
    for (const Range& r : kDevices[game])
        setHandlers(r.first, r.last, r.handler);
}

// Maps that the listing does not give rotate the fifteen colours by the map
// number; map 0 is the identity and entry 0 always stays 0.
constexpr std::array<uint8_t, kVorthanMaps * 16> makeVorthanPaletteROM()
{
    // The loop starts at entry 1, so entry 0 of every map keeps its zero. For example, map 2 sends
    // entry 14 to (14 - 1 + 2) % 15 + 1 = 1.
    std::array<uint8_t, kVorthanMaps * 16> rom{};
    for (int m = 0; m < kVorthanMaps; ++m)
        for (int e = 1; e < 16; ++e)
            rom[m * 16 + e] = uint8_t((e - 1 + m) % 15 + 1);
    struct Known {
        int map;
        uint8_t entries[16];
    };
    // These four maps replace their rotated rows entry by entry; map 117 is the last of the 118.
    constexpr Known kKnown[] = {
        {1, {0, 1, 2, 3, 4, 5, 4, 1, 3, 9, 10, 1, 12, 13, 15, 15}},
        {2, {0, 1, 2, 3, 4, 5, 12, 13, 10, 9, 10, 12, 12, 13, 11, 15}},
        {40, {0, 9, 2, 3, 9, 5, 0, 7, 8, 13, 0, 11, 12, 13, 13, 15}},
        {117, {0, 1, 2, 3, 4, 15, 4, 1, 3, 15, 10, 11, 12, 13, 14, 15}},
    };
    for (const Known& k : kKnown)
        for (int e = 0; e < 16; ++e)
            rom[k.map * 16 + e] = k.entries[e];
    return rom;
}

void buildVorthanPaletteMap()
{
    // Both nibbles of a byte go through the same map. With map 2, byte 0x3E becomes 0x3B: entry 3
    // gives 3 and entry 14 gives 11.
    for (int m = 0; m < kVorthanMaps; ++m)
        for (int b = 0; b < 256; ++b)
            VorthanPaletteMap[m * 256 + b] =
                uint8_t(VorthanPaletteROM[m * 16 + (b >> 4)] * 16 + VorthanPaletteROM[m * 16 + (b & 15)]);
}

// Used for the reset vector, which the 6809 image stores high byte first.
uint16_t bigEndianWord(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

}  // namespace

// Ordered by game number, as the arrays above are.
const RestartPair* const RestartLists[kBoardGames] = {
    PlinsetRestartOrder, VelquardRestartOrder, Velquard2RestartOrder, FraneRestartOrder, KaltivorRestartOrder,
    MurgasteRestartOrder, DrupoRestartOrder, VorthanRestartOrder, Frane2RestartOrder};

// makeVorthanPaletteROM is constexpr, so the table can be filled before any code runs.
const std::array<uint8_t, kVorthanMaps * 16> VorthanPaletteROM = makeVorthanPaletteROM();

// After this, FraneROM does nothing, the blitter's size xor is back to 4 and every Vorthan byte
// table is zero until a board is built.
void PowerOnBoard6809()
{
    LoadedROM = nullptr;
    BlitterXOR = 4;
    std::memset(VorthanPaletteMap, 0, sizeof VorthanPaletteMap);
    ResetFrane2Banks();
    ResetFrane2Tiles();
}

// The order matters. The image is cleared and loaded before the factory CMOS page is copied in,
// ResetCPU reads the reset vector and arms its trap in the new image, and the patches come last.
void InitBoard6809(int game, uint8_t* mainROM, uint8_t* soundROM)
{
    const Binding& binding = kBindings[game];
    CMOS = RAM + CMOSPageOffset(game);
    CMOSDataSize = 1024;

    // -1 keeps ResetCPU from putting a byte it saved from an earlier board back into the image
    // that is about to be loaded.
    bus6809.RestartBase = -1;
    LoadedROM = mainROM;
    bus6809.VideoBase = RAM;
    bus6809.ScanStep = 4;

    // This also clears the I/O page, so the CMOS page is empty until the factory copy below fills
    // it.
    std::memset(RAM, 0, 0xD000);
    // The first 12 KB of the file land at 0xD000-0xFFFF, and the rest continues at 0x10000 and up,
    // at file offset + 0xD000.
    std::memcpy(RAM + 0xD000, mainROM, kMainFileCopy);
    ResetFrane2Banks();

    // 0xB000-0xEFFF is cleared. Game 5's 20 KB sound program fills 0xB000-0xFFFF, and the 4 KB of
    // every other game fills 0xF000-0xFFFF.
    std::memset(SRAM + 0xB000, 0, 0x4000);
    if (game == 5)
        std::memcpy(SRAM + 0xB000, soundROM, 0x5000);
    else
        std::memcpy(SRAM + 0xF000, soundROM, 0x1000);

    if (game == 8) {
        StopFrane2Sounds();
        ResetFrane2Tiles();
    }
    std::memset(bus6809.FrameExit, 0, sizeof bus6809.FrameExit);
    for (uint8_t line : binding.exitLines)
        bus6809.FrameExit[line] = 1;
    // This copy comes after the clear at 0xD000 and after the main file is loaded, since the
    // factory page lies in the banked area.
    std::memcpy(RAM + CMOSPageOffset(game), RAM + FactoryCMOSOffset(game), 1024);
    bus6809.ScanLine = RAM + binding.scanLine;
    bus6809.InterruptPIA = RAM + binding.interruptPIA;
    bus6809.InterruptPIA2 = RAM + binding.interruptPIA2;
    for (const PortValue& p : binding.ports)
        RAM[p.address] = p.value;
    bus6809.ScanStep = binding.scanStep;

    BlitterXOR = (game == 6 || game == 7) ? 0 : 4;
    buildVorthanPaletteMap();

    // ResetCPU sets SoundIndex to kNoSoundCommand, so game 1's value of 0 below has to come after
    // this call.
    ResetCPU(game);
    ClearScores(game);
    if (game == 1)
        cpu6800.SoundIndex = 0;  // command 0 waits for the sound program's first run

    // With every block base at RAM, the blitter's reads through blockBase see the flat image until
    // a bank handler changes them.
    for (auto& base : bus6809.blockBase)
        base = RAM;
    fillDeviceTable(game);
    for (const Patch& p : kPatches) {
        if (p.game == game) {
            RAM[p.offset] = p.bytes[0];
            RAM[p.offset + 1] = p.bytes[1];
        }
    }
}

void ResetCPU(int game)
{
    cpu6809.gameID = game;
    cpu6800.sregPC = 0;
    // Both mailbox slots empty, so no command of before the reset plays.
    cpu6800.SoundIndex = kNoSoundCommand;
    cpu6800.AltSoundIndex = kNoSoundCommand;

    const RestartPair* list = RestartLists[game];
    // RestartBase / 2 picks the pair that is armed now, so RestartBase counts two per pair. The
    // byte saved in breakByte goes back to that trap before the new list is armed.
    if (bus6809.RestartBase >= 0 && bus6809.RestartOrder) {
        const RestartPair& armed = bus6809.RestartOrder[bus6809.RestartBase / 2];
        // The zero trap that ends a list, and any trap past RAMSize, are never written.
        if (armed.trap != 0 && armed.trap < RAMSize)
            RAM[armed.trap] = cpu6809.breakByte;
    }
    bus6809.RestartOrder = list;
    // The original byte is kept in breakByte and 0x01 marks the trap. The next reset restores it
    // through the step above.
    if (list[0].trap != 0 && list[0].trap < RAMSize) {
        cpu6809.breakByte = RAM[list[0].trap];
        RAM[list[0].trap] = 0x01;
    }
    bus6809.RestartBase = 0;
    cpu6809.regFI = 0x50;
    cpu6809.MISSED_INTERRUPT = 0;
    cpu6809.asmBasePC = RAM;
    // The program counter is a host pointer into RAM. For example, vector bytes 0xF0 0x00 start
    // the 6809 at RAM + 0xF000.
    cpu6809.regPC = RAM + bigEndianWord(RAM + 0xFFFC);
}

int FraneROM(uint32_t revision)
{
    if (!LoadedROM)
        return 1;  // no board built yet
    // Revision 1 reads from file offset 0xC400 and revision 0 from 0. 0x2000 bytes go to
    // 0xD000-0xEFFF, then 0x9000 bytes from source + 0x3000 go to 0x10000-0x18FFF. The game 3
    // patches in that range are overwritten.
    const uint32_t source = revision ? 0xC400 : 0;
    std::memcpy(RAM + 0xD000, LoadedROM + source, 0x2000);
    std::memcpy(RAM + 0x10000, LoadedROM + source + 0x3000, 0x9000);
    return 1;
}
