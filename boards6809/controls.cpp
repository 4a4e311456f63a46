// Control mapping of games 0 to 13.
#include "controls.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "boardsz80.h"
#include "game_interface.h"
#include "game_table.h"
#include "machine_memory.h"
#include "menu_catalogue.h"
#include "pads.h"
#include "shell.h"

namespace {

// Bits of the control word: kStart is bit 4, and two-player start is bit 31, outside the
// function-button bits.
constexpr uint32_t kStart = 0x10, kSelect = 0x20, kTwoPlayerStart = 0x80000000u;
constexpr uint32_t kStarts = kStart | kTwoPlayerStart;
constexpr uint32_t kCross = 0x40000, kCircle = 0x80000;
constexpr uint32_t kStickLeft = 0x1000, kStickRight = 0x2000;
constexpr uint32_t kEnd = 0;
// The low two bits of a row's mask name its player (0 for player 1). applyRows filters on them and
// drops them when it tests the word.
constexpr uint32_t P2 = 1, P3 = 2;  // player marks in a row's mask

}  // namespace

// ---- control maps ----------------------------------------------------------

const ControlRow PlinsetControlMap[] = {
    {0x400, 0xC804, 0x01}, {0x800, 0xC804, 0x02}, {0x1000, 0xC804, 0x04},          {0x2000, 0xC804, 0x08},
    {0x10, 0xC804, 0x20},  {kTwoPlayerStart, 0xC804, 0x10}, {kEnd, 0, 0}};

const ControlRow VelquardControlMap[] = {
    {0x400, 0xCC06, 0x01},    {0x800, 0xCC04, 0x80},   {0x200000, 0xCC04, 0x40}, {0x100000, 0xCC04, 0x08},
    {0x80000, 0xCC04, 0x04},  {0x400000, 0xCC04, 0x02}, {0x40000, 0xCC04, 0x01}, {0x1000, 0xCC04, 0x40},
    {0x2000, 0xCC04, 0x02},   {0x10, 0xCC04, 0x20},    {kTwoPlayerStart, 0xCC04, 0x10}, {kEnd, 0, 0}};

const ControlRow Velquard2ControlMap[] = {
    {0x400, 0xC806, 0x01},   {0x200000, 0xC806, 0x02}, {0x800, 0xC804, 0x80},   {0x400000, 0xC804, 0x40},
    {0x100000, 0xC804, 0x08}, {0x80000, 0xC804, 0x04},  {0x800000, 0xC804, 0x02}, {0x40000, 0xC804, 0x01},
    {0x1000, 0xC804, 0x40},  {0x2000, 0xC804, 0x02},   {0x10, 0xC804, 0x20},    {kTwoPlayerStart, 0xC804, 0x10},
    {kEnd, 0, 0}};

const ControlRow FraneControlMap[] = {
    {0x1000, 0xC804, 0x01},       {0x2000, 0xC804, 0x02},       {0x40000, 0xC804, 0x04},
    {0x10, 0xC804, 0x20},         {kTwoPlayerStart, 0xC804, 0x10}, {0x1000 | P2, 0xC814, 0x01},
    {0x2000 | P2, 0xC814, 0x02},  {0x40000 | P2, 0xC814, 0x04}, {0x10, 0xC814, 0x20},
    {kTwoPlayerStart, 0xC814, 0x10}, {kEnd, 0, 0}};

const ControlRow KaltivorControlMap[] = {
    {0x400, 0xC804, 0x01},  {0x800, 0xC804, 0x02},  {0x1000, 0xC804, 0x04},  {0x2000, 0xC804, 0x08},
    {0x4000, 0xC804, 0x40}, {0x8000, 0xC804, 0x80}, {0x10, 0xC804, 0x10},    {kTwoPlayerStart, 0xC804, 0x20},
    {0x10000, 0xC806, 0x01}, {0x20000, 0xC806, 0x02}, {kEnd, 0, 0}};

const ControlRow MurgasteControlMap[] = {
    {0x40, 0xC804, 0x0B},   {0x80, 0xC804, 0x03},   {0x100, 0xC804, 0x30}, {0x200, 0xC804, 0xB0},
    {0x40000, 0xC806, 0x01}, {0x80000, 0xC806, 0x02}, {0x10, 0xC806, 0x10}, {kTwoPlayerStart, 0xC806, 0x20},
    {kEnd, 0, 0}};

const ControlRow DrupoControlMap[] = {
    {0x400, 0xC804, 0x01},       {0x800, 0xC804, 0x02},       {0x1000, 0xC804, 0x04},
    {0x2000, 0xC804, 0x08},      {0x4000, 0xC804, 0x40},      {0x8000, 0xC804, 0x80},
    {0x10, 0xC804, 0x10},        {kTwoPlayerStart, 0xC804, 0x20}, {0x10000, 0xC806, 0x01},
    {0x20000, 0xC806, 0x02},     {0x400 | P2, 0xC814, 0x01},  {0x800 | P2, 0xC814, 0x02},
    {0x1000 | P2, 0xC814, 0x04}, {0x2000 | P2, 0xC814, 0x08}, {0x4000 | P2, 0xC814, 0x40},
    {0x8000 | P2, 0xC814, 0x80}, {0x10, 0xC814, 0x10},        {kTwoPlayerStart, 0xC814, 0x20},
    {0x10000 | P2, 0xC816, 0x01}, {0x20000 | P2, 0xC816, 0x02}, {kEnd, 0, 0}};

const ControlRow VorthanControlMap[] = {
    {0x40, 0xC804, 0x0F},   {0x80, 0xC804, 0x07},   {0x100, 0xC804, 0x70}, {0x200, 0xC804, 0xF0},
    {0x40000, 0xC806, 0x02}, {0x80000, 0xC806, 0x01}, {0x10, 0xC806, 0x10}, {kTwoPlayerStart, 0xC806, 0x20},
    {kEnd, 0, 0}};

const ControlRow Frane2ControlMap[] = {
    {0x1000, 0xC984, 0x01},      {0x2000, 0xC984, 0x02},      {0x40000, 0xC984, 0x04},
    {0x80000, 0xC984, 0x20},     {0x80000 | P2, 0xC984, 0x10}, {0x10, 0xC984, 0x20},
    {kTwoPlayerStart, 0xC984, 0x10}, {0x1000 | P2, 0xC994, 0x01}, {0x2000 | P2, 0xC994, 0x02},
    {0x40000 | P2, 0xC994, 0x04}, {0x80000, 0xC994, 0x20},     {0x80000 | P2, 0xC994, 0x10},
    {0x10, 0xC994, 0x20},        {kTwoPlayerStart, 0xC994, 0x10}, {kEnd, 0, 0}};

// Game 9 does not separate players: its 0xD002 rows follow the same word.
const ControlRow ZeltHarwinControlMap[] = {
    {0x1000, 0xD001, 0x02},      {0x2000, 0xD001, 0x01},      {0x40000, 0xD001, 0x80},
    {0x80000, 0xD001, 0x20},     {0x1000 | P2, 0xD002, 0x02}, {0x2000 | P2, 0xD002, 0x01},
    {0x40000 | P2, 0xD002, 0x80}, {0x80000 | P2, 0xD002, 0x20}, {0x10, 0xD000, 0x01},
    {kTwoPlayerStart, 0xD000, 0x02}, {kEnd, 0, 0}};

// For games 10 to 13 the target is a port index that updateZ80Board adds to the game's port base:
// 0xFA00, 0xFC00, 0xFA00 and 0xD000.
const ControlRow BrimmoControlMap[] = {
    {0x1000, 1, 0x02}, {0x2000, 1, 0x01}, {0x400, 1, 0x08},          {0x800, 1, 0x04},
    {0x40000, 1, 0x10}, {0x10, 0, 0x04},  {kTwoPlayerStart, 0, 0x08}, {kEnd, 0, 0}};

// There are no start rows here; updateZ80Board handles game 11's start itself.
const ControlRow QivGossinControlMap[] = {
    {0x40000, 1, 0x10}, {0x100000, 1, 0x04}, {0x200000, 1, 0x02}, {0x400000, 1, 0x01}, {0x800000, 1, 0x08},
    {kEnd, 0, 0}};

// Players 1, 2 and 3 on ports 1, 2 and 4, each with its bit 0x40 of port 0.
#define SKELMOR_PLAYER(mark, port)                                                                  \
    {0x100000 | mark, 0, 0x40}, {0x400 | mark, port, 0x01}, {0x2000 | mark, port, 0x02},            \
        {0x800 | mark, port, 0x04}, {0x1000 | mark, port, 0x08}, {0x40000 | mark, port, 0x10},      \
        {0x10 | mark, port, 0x20}, {0x80000 | mark, port, 0x20}
// Eight rows per player. Start and 0x80000 both drive bit 0x20 of the player's port.
const ControlRow SkelmorControlMap[] = {SKELMOR_PLAYER(0, 1), SKELMOR_PLAYER(P2, 2), SKELMOR_PLAYER(P3, 4),
                                        {kEnd, 0, 0}};
#undef SKELMOR_PLAYER

const ControlRow MorvekDunlenControlMap[] = {
    {0x1000, 1, 0x11}, {0x2000, 1, 0x22}, {0x40000, 1, 0x88}, {0x80000, 1, 0x44},
    {0x10, 0, 0x04},   {kTwoPlayerStart, 0, 0x08}, {kEnd, 0, 0}};

// Indexed by game 0 to 13 and read by update6809Board and updateZ80Board.
const ControlRow* const ControlMaps[14] = {
    PlinsetControlMap, VelquardControlMap, Velquard2ControlMap, FraneControlMap,    KaltivorControlMap,
    MurgasteControlMap, DrupoControlMap,   VorthanControlMap,   Frane2ControlMap,   ZeltHarwinControlMap,
    BrimmoControlMap,  QivGossinControlMap, SkelmorControlMap,  MorvekDunlenControlMap};

namespace {

// Columns and rows share 0x7 at index 3, so the grid's centre byte is 0x77.
constexpr uint8_t kStickColumns[7] = {0x0, 0x4, 0x6, 0x7, 0xE, 0xC, 0x8};
constexpr uint8_t kStickRows[7] = {0x8, 0xC, 0xE, 0x7, 0x6, 0x4, 0x0};

// The high nibble comes from the column and the low nibble from the row. Column 0, row 0 gives
// 0x08, column 6, row 6 gives 0x80, and the centre gives 0x77.
constexpr std::array<uint8_t, 49> makeMurgasteMap()
{
    std::array<uint8_t, 49> map{};
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column)
            map[column + 7 * row] = uint8_t(kStickColumns[column] << 4 | kStickRows[row]);
    return map;
}

}  // namespace

const std::array<uint8_t, 49> MurgasteMap = makeMurgasteMap();

// Each pad's word from the last call, so pauses react only to a new press and not to a held
// button.
uint32_t lastStart[4];
// Pads counted as present on the last call; pads not in play are always counted as present.
uint32_t lastPlugged;
// The mapped word of the last call that reached the board; it is returned when a call pauses or
// names no game.
uint32_t lastResult;
// Gas position from 0 to 255; the relative modes of GasPedal build on it from call to call.
int yAbs;
uint8_t DisableLeftRight;
int8_t steeringDelta, gasDelta;
uint8_t SteeringMode, GasMode, GearShiftMode;

void ResetControls()
{
    std::fill(std::begin(lastStart), std::end(lastStart), 0u);
    lastPlugged = lastResult = 0;
    yAbs = 0;
    DisableLeftRight = 0;
    steeringDelta = gasDelta = 0;
    SteeringMode = GasMode = GearShiftMode = 0;
}

// ---- shaping the control word ------------------------------------------------

namespace {

// The d-pad is bits 6-9, the left stick 10-13, the right stick 14-17 and the function buttons
// 18-29.
constexpr uint32_t kDpadBits = 0x3C0, kLeftStickBits = 0x3C00, kRightStickBits = 0x3C000;
constexpr uint32_t kFunctionBits = 0x3FFC0000;

// Moves the four direction bits starting at bit `from` to bit `to`.
constexpr uint32_t directions(uint32_t bits, int from, int to) { return ((bits >> from) & 15) << to; }

}  // namespace

// Stick mode 1 swaps the sticks and mode 2 adds the right stick to the left. D-pad mode 0 turns
// the d-pad into the left stick and mode 2 adds it to the right stick. The function buttons are
// then rebuilt from the slot table, and bits 30 and 31 pass through.
uint32_t MapControls(int game, uint32_t bits)
{
    switch (EmulatorStickMode[game]) {
    case 1:
        bits = (bits & ~(kLeftStickBits | kRightStickBits)) | directions(bits, 10, 14) | directions(bits, 14, 10);
        break;
    case 2:
        bits |= directions(bits, 14, 10);
        break;
    default:
        break;
    }
    switch (EmulatorDPadMode[game]) {
    case 0:
        // The direction buttons act as the left stick and are not seen as
        // buttons themselves.
        bits = (bits & ~kDpadBits) | directions(bits, 6, 10);
        break;
    case 2:
        bits |= directions(bits, 6, 14);
        break;
    default:
        break;
    }
    const uint8_t* slots = ControlMap[game];
    if (slots[0] == 0)
        return bits;
    uint32_t mapped = bits & ~kFunctionBits;
    // Output bit 18 + k takes input bit 17 + slot k. For example, a slot of 2 moves 0x80000 onto
    // 0x40000. A first slot of 0 skips the remap.
    for (int k = 0; k < 12; ++k)
        if (bits & (0x20000u << (slots[k] & 31)))
            mapped |= 0x40000u << k;
    return mapped;
}

// The first four function buttons (bits 18-21) are added to the right stick in d-pad mode 0 and to
// the left stick in mode 2.
uint32_t MapFirePad(int game, uint32_t bits)
{
    switch (EmulatorDPadMode[game]) {
    case 0:
        return bits | directions(bits, 18, 14);
    case 2:
        return bits | directions(bits, 18, 10);
    default:
        return bits;
    }
}

// Modes 0 and 2 read stick 0 or 1 absolutely, upside down: y = 0 gives 255, and no stick gives
// 128. Modes 1 and 3 add to yAbs, clamped to 0-255. Mode 4 reads the d-pad bits 0x40 and 0x80, and
// mode 5 steps by 2 * gasDelta. Any other mode keeps the last value.
uint8_t GasPedal(int mode, uint32_t bits, uint16_t* yaxis)
{
    constexpr uint16_t kNoStick = 0x8000;
    auto relative = [](int step) { yAbs = std::clamp(yAbs + gasDelta * step / 16, 0, 255); };
    switch (mode) {
    case 0:
    case 2: {
        const uint16_t y = yaxis[mode == 0 ? 0 : 1];
        yAbs = y == kNoStick ? 128 : 255 - y;
        break;
    }
    case 1:
    case 3: {
        const uint16_t y = yaxis[mode == 1 ? 0 : 1];
        // Offsets within 15 of the centre count as none. y = 0 gives d = 128 and a step of 255,
        // which adds 127 when gasDelta is 8.
        int d = 128 - int(y);
        if (y == kNoStick || (d >= -15 && d <= 15))
            d = 0;
        relative(d * 255 / 128);
        break;
    }
    case 4:
        yAbs = (bits & 0x40) ? 255 : (bits & 0x80) ? 0 : 128;
        break;
    case 5:
        relative((bits & 0x40) ? 2 * gasDelta : (bits & 0x80) ? -2 * gasDelta : 0);
        break;
    default:
        break;
    }
    return uint8_t(yAbs);
}

// ---- the per-game input update --------------------------------------------

namespace {

// Set suits ports whose bits are on when pressed, and Clear suits ports whose bits are off when
// pressed.
enum class Rows { Set, Clear };

// Applies the rows of `player` (or of every player when it is -1) that the
// word selects: at target + shadow for the 6809 games, at base + target for
// the Z80 games' port windows, at the target address for game 9.
void applyRows(const ControlRow* map, uint32_t word, int player, Rows how, uint32_t base)
{
    for (const ControlRow* row = map; row->mask != 0; ++row) {
        // A row whose player mark differs is skipped, even where it targets another player's port.
        if (player >= 0 && int(row->mask & 3) != player)
            continue;
        if (!(word & row->mask & ~3u))
            continue;
        // The address wraps at 16 bits.
        uint8_t& target = RAM[(base + row->target) & 0xFFFF];
        target = how == Rows::Set ? uint8_t(target | row->bit) : uint8_t(target & ~row->bit);
    }
}

// The processor reads each input port through its selected shadow.
void refreshPorts(std::initializer_list<uint16_t> ports, uint16_t selectorOffset)
{
    // RAM[port + selectorOffset] picks which byte the port shows. A selector of 0x20 shows the
    // shadow that applyRows writes with base 0x20.
    for (uint16_t port : ports)
        RAM[port] = RAM[port + RAM[port + selectorOffset]];
}

void clearBytes(std::initializer_list<uint16_t> addresses)
{
    for (uint16_t a : addresses)
        RAM[a] = 0;
}

uint32_t exchangeStickLeftRight(uint32_t word)
{
    if (!(word & (kStickLeft | kStickRight)))
        return word;
    // Left (0x1000) becomes right (0x2000) and right becomes left.
    return (word & ~(kStickLeft | kStickRight)) | ((word & kStickLeft) << 1) | ((word & kStickRight) >> 1);
}

// The analog sticks of games 5 and 7 as the 49-way stick of port 0xC804.
void analogSticks(int game, uint16_t* xaxis, uint16_t* yaxis)
{
    // The stick mode plus 1 is a bit mask: mode 0 reads stick 0, mode 1 stick 1, and mode 2 both,
    // with stick 1 written last.
    for (int stick = 0; stick < 2; ++stick) {
        if (!((EmulatorStickMode[game] + 1) & (1 << stick)))
            continue;
        const uint16_t x = xaxis[stick], y = yaxis[stick];
        if (x == 0x8000 && y == 0x8000)
            continue;
        // Positions outside 0-255 are held to the edge of the grid.
        const int column = std::min((x * 7) >> 8, 6), row = std::min((y * 7) >> 8, 6);
        // A centred stick leaves the byte that the rows and the xor wrote.
        if (column == 3 && row == 3)
            continue;
        RAM[0xC824] = MurgasteMap[column + 7 * row];
    }
}

void update6809Board(int game, uint32_t word, uint32_t players, uint32_t* controls, uint16_t* xaxis,
                     uint16_t* yaxis)
{
    const ControlRow* map = ControlMaps[game];
    switch (game) {
    case 1:
        if (DisableLeftRight)
            word &= ~(kStickLeft | kStickRight);
        // Each start press that finds 0xA0B7 not yet 1 writes the three bytes once.
        if ((word & kStarts) && RAM[0xA0B7] != 1) {
            RAM[0xA0B7] = 1;
            RAM[0xA0B8] = 0x62;
            RAM[0xA0B9] = 0x45;
        }
        // Bit 7 of this program byte turns stick left into right and right into left.
        if (RAM[0xA0BB] & 0x80)
            word = exchangeStickLeftRight(word);
        clearBytes({0xCC24, 0xCC26});
        applyRows(map, word, -1, Rows::Set, 0x20);
        // Game 1's ports are 0xCC04/0xCC06, and returning here keeps the 0xC804 refresh at the end
        // from running.
        refreshPorts({0xCC04, 0xCC06}, 0xF0);
        return;
    case 2:
        if (DisableLeftRight)
            word &= ~(kStickLeft | kStickRight);
        if (RAM[0x9C94] & 0x80)
            word = exchangeStickLeftRight(word);
        clearBytes({0xC824, 0xC826});
        applyRows(map, word, -1, Rows::Set, 0x20);
        break;
    case 3:
    case 6:
        if (game == 3)
            clearBytes({0xC824, 0xC826, 0xC834});
        else
            clearBytes({0xC824, 0xC826, 0xC834, 0xC836});
        // Each player's own pad is mapped again, with both start bits removed by the 0x7FFFFFEF
        // mask. The shared starts are then added back, so either pad's start reaches both players'
        // rows.
        for (int p = 0; p < 2; ++p) {
            uint32_t w = MapControls(game, (controls[p] & 0x7FFFFFEF) | (word & kStarts));
            if (game == 6)
                w = MapFirePad(6, w);
            applyRows(map, w, p, Rows::Set, 0x20);
        }
        break;
    case 4:
        clearBytes({0xC824, 0xC826});
        applyRows(map, MapFirePad(4, word), -1, Rows::Set, 0x20);
        break;
    case 5:
    case 7:
        clearBytes({0xC824, 0xC826});
        applyRows(map, word, -1, Rows::Set, 0x20);
        // After the xor, a stick off the centre may overwrite the byte.
        RAM[0xC824] ^= 0x77;
        analogSticks(game, xaxis, yaxis);
        break;
    case 8:
        // UpdateControls has removed kStart from the word by now. Here pad 1's start becomes start
        // and pad 2's becomes two-player start.
        if (players) {
            if (controls[0] & kStart)
                word |= kStart;
            if (controls[1] & kStart)
                word |= kTwoPlayerStart;
        }
        // These shadows are active low: they are preset to 0xFF and the rows clear bits.
        for (uint16_t a : {0xC9A4, 0xC9A6, 0xC9B4, 0xC9B6})
            RAM[a] = 0xFF;
        for (int p = 0; p < 2; ++p)
            applyRows(map, MapControls(8, (controls[p] & 0x7FFFFFEF) | (word & kStarts)), p, Rows::Clear, 0x20);
        refreshPorts({0xC984, 0xC986}, 0x70);
        return;
    default:
        clearBytes({0xC824, 0xC826});
        applyRows(map, word, -1, Rows::Set, 0x20);
        break;
    }
    refreshPorts({0xC804, 0xC806}, 0xF0);
}

// Games 9 to 13: active-low port bytes of the Z80 boards.
void updateZ80Board(int game, uint32_t word, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis,
                    int steeringPad)
{
    const ControlRow* map = ControlMaps[game];
    switch (game) {
    case 9: {
        // Game 9's ports are active low. 0xD100 and 0xD101 mirror ports 0 and 1 after the rows
        // clear them.
        RAM[0xD000] = RAM[0xD001] = RAM[0xD002] = 0xFF;
        // While bit 7 of 0xD004 is set, 0xE04A follows either start: 2 while held, 0 otherwise.
        if (RAM[0xD004] & 0x80)
            RAM[0xE04A] = (word & kStarts) ? 2 : 0;
        applyRows(map, word, -1, Rows::Clear, 0);
        RAM[0xD100] = RAM[0xD000];
        RAM[0xD101] = RAM[0xD001];
        return;
    }
    case 10: {
        uint8_t* port = RAM + 0xFA00;
        port[0] |= 0x0C;
        port[1] = 0xFF;
        // A start with cross held does not count.
        if (port[0] & 0x80)
            RAM[0xE011] = ((word & kStarts) && !(word & kCross)) ? 2 : 0;
        applyRows(map, word, -1, Rows::Clear, 0xFA00);
        return;
    }
    case 11: {
        uint8_t* port = RAM + 0xFC00;
        port[1] = 0xFF;
        // When no left or right was held on the last call, steering snaps back to straight.
        if (!(lastResult & (kStickLeft | kStickRight)))
            port[0x10] = 0;
        // Only a new press of circle toggles the gear, so holding it does not flip the gear every
        // call.
        if (word & ~lastResult & kCircle)
            port[0] ^= 0x10;  // the gear
        static constexpr uint32_t kGearDown[3] = {0x80, 0x800, 0x8000};
        static constexpr uint32_t kGearUp[3] = {0x40, 0x400, 0x4000};
        // Modes 0, 1 and 2 take the up/down pair of the d-pad, the left stick or the right stick.
        // With both held, up wins because it comes last.
        if (GearShiftMode < 3) {
            if (word & kGearDown[GearShiftMode])
                port[0] &= uint8_t(~0x10);
            if (word & kGearUp[GearShiftMode])
                port[0] |= 0x10;
        }
        if ((port[0] & 0x80) && (word & kStart)) {
            RAM[0xF42F] = 1;
            RAM[0xFD1D] = 12;
            RAM[0xFD1E] = 0;
            RAM[0xFD1F] = 0;
            RAM[0xFD1C] ^= 0x80;  // a sound command through the sound latches
        }
        uint8_t& steering = port[0x10];  // signed position, 0 straight
        // With delta 16, left from 0x10 first jumps to 0xFF and then to 0xEF, stopping at 0x81.
        // Right from a negative value restarts at 0 and then goes to 0x10, stopping at 0x7F.
        if (SteeringMode == 0) {
            const int delta = steeringDelta;
            if (word & 0x100) {
                if (!(steering & 0x80))
                    steering = 0xFF;
                steering = steering > delta + 128 ? uint8_t(steering - delta) : 0x81;
            }
            if (word & 0x200) {
                if (steering & 0x80)
                    steering = 0;
                steering = steering < 127 - delta ? uint8_t(steering + delta) : 0x7F;
            }
        } else if (SteeringMode <= 2) {
            // Mode 1 or 2 picks the first or second stick of the steering pad. Positions 112-144
            // keep the last steering. x = 200 gives 36, and x = 0 gives -64 (0xC0).
            const int x = xaxis[steeringPad * 2 + SteeringMode - 1];
            if (x != 0x8000 && (x < 112 || x >= 145))
                steering = uint8_t((x - 128) / 2);
        }
        // The pedal's 0-255 becomes 45-229: 128 gives 92 + 45 = 137.
        port[0x11] = uint8_t(GasPedal(GasMode, word, yaxis) * 184 / 255 + 45);
        applyRows(map, word, -1, Rows::Clear, 0xFC00);
        return;
    }
    case 12: {
        uint8_t* port = RAM + 0xFA00;
        port[0] |= 0xDF;
        port[1] = port[2] = port[4] = 0xFF;
        // While bit 5 of port 0 is set, any input on the three pads sets VrxForceCredits. Nothing
        // here clears it again.
        if (port[0] & 0x20) {
            if (controls[0] | controls[1] | controls[2])
                VrxForceCredits = 1;
            RAM[0xE635] = VrxForceCredits ? 3 : 0;
        }
        for (int p = 0; p < 3; ++p)
            applyRows(map, MapControls(12, controls[p]), p, Rows::Clear, 0xFA00);
        return;
    }
    default: {  // 13
        uint8_t* port = RAM + 0xD000;
        port[0] |= 0x0C;
        port[1] = 0xFF;
        // A start with neither cross nor circle held is taken out of the word and kept in
        // DunlenStartState. 0xC615 is set to 2 while the hold lasts.
        if ((port[0] & 0x80) && (word & kStarts) && !(word & (kCross | kCircle))) {
            DunlenStartHold = 30;
            RAM[0xC615] = 2;
            const uint64_t held = word & kStarts;
            std::memcpy(DunlenStartState, &held, sizeof DunlenStartState);
            word &= ~kStarts;
        }
        if (DunlenStartHold) {
            --DunlenStartHold;
            uint64_t held;
            std::memcpy(&held, DunlenStartState, sizeof held);
            // The hold is 30 before the first decrement, so the kept starts are added from this
            // same call on, for 30 calls in all. On the last call 0xC615 goes back to 0.
            if (DunlenStartHold < 30)
                word |= uint32_t(held);
            if (DunlenStartHold == 0)
                RAM[0xC615] = 0;
        }
        applyRows(map, word, -1, Rows::Clear, 0xD000);
        return;
    }
    }
}

}  // namespace

uint32_t UpdateControls(int game, uint32_t* controls, uint16_t* xaxis, uint16_t* yaxis)
{
    if (game < 0 || game >= 14)
        return lastResult;
    const uint32_t players = uint32_t(GetGamePlayers(game));
    const uint32_t plugged = ControllersPluggedIn();

    // A pad of a player in play that went away pauses once; it is reported
    // again only after it came back.
    const uint32_t lost = ~plugged & players & lastPlugged & 15;
    if (lost) {
        int pad = 3;
        while (!(lost & (1u << pad)))
            --pad;
        EmulationPaused = 6 + pad;
    }
    // Pads out of play count as present, so a pad that joins play while unplugged still pauses.
    lastPlugged = ~players | plugged;

    uint32_t word = 0;
    int steeringPad = 0;
    if (players) {
        // With 0x20 in the players mask only select pauses, and start stays in the word. Otherwise
        // start pauses too and is removed from the word below.
        const uint32_t pauseButtons = (players & 0x20) ? kSelect : (kStart | kSelect);
        for (int i = 0; i < 4; ++i)
            if (players & (1u << i))
                word |= controls[i];
        for (int i = 0; i < 4; ++i) {
            // A new press pauses with code i + 2 and returns before any port is written. The pads
            // after i keep their lastStart from the call before.
            if ((players & (1u << i)) && (controls[i] & ~lastStart[i] & pauseButtons)) {
                EmulationPaused = i + 2;
                lastStart[i] = controls[i];
                return lastResult;
            }
            lastStart[i] = controls[i];
        }
        if (!(players & 0x20))
            word &= ~kStart;
        if (players == 2)
            steeringPad = 1;
    } else {
        // The low three bits of MaxPlayers give the count. EmulatorPlayers limits it unless bit
        // 0x40 is set, and at most 4 pads are read.
        int n = MaxPlayers[game] & 7;
        if (!(MaxPlayers[game] & 0x40))
            n = std::min<int>(n, EmulatorPlayers);
        for (int i = 0; i < n && i < 4; ++i) {
            word |= controls[i];
            if (controls[i] & ~lastStart[i] & kSelect) {
                EmulationPaused = 1;
                lastStart[i] = controls[i];
                return lastResult;
            }
            lastStart[i] = controls[i];
        }
        // With two players set and a game for two, start becomes two-player start.
        if (EmulatorPlayers == 2 && (MaxPlayers[game] & 0x7F) == 2 && (word & kStart))
            word = (word & ~kStart) | kTwoPlayerStart;
    }

    // Only the mapped word reaches the boards and lastResult. Games 3, 6, 8 and 12 also map each
    // pad's raw word themselves.
    word = MapControls(game, word);
    if (game <= 8)
        update6809Board(game, word, players, controls, xaxis, yaxis);
    else
        updateZ80Board(game, word, controls, xaxis, yaxis, steeringPad);
    lastResult = word;
    return word;
}
