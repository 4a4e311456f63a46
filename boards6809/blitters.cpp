// The three blitter variants share one block move; what differs (where the
// source is read, how it is remapped, the destination limit, the game rules)
// comes in a Variant.
#include "blitters.h"

#include "board6809.h"
#include "cpu6809.h"

namespace {

struct Blit {
    uint8_t control, colour;
    uint16_t source, destination;
    uint32_t width, height;
};

// Where the source bytes come from and where the destination stops.
struct Variant {
    const uint8_t* sourceArea;  // null: read through blockBase as the 6809 would
    const uint8_t* remap;       // null: none; else a 256-entry table
    uint32_t limit;             // bytes at and above this destination are not written
};

Blit readRegisters(uint16_t base, uint8_t control, uint8_t sizeXor)
{
    const uint8_t* r = RAM + base;
    return Blit{control, r[1], uint16_t(r[2] << 8 | r[3]), uint16_t(r[4] << 8 | r[5]),
                uint32_t(r[6] ^ sizeXor), uint32_t(r[7] ^ sizeXor)};
}

// The written part of mask m where q has non-zero nibbles.
uint8_t nonZeroMask(uint8_t m, uint8_t q)
{
    if (!(q & 0xF0))
        m &= 0x0F;
    if (!(q & 0x0F))
        m &= 0xF0;
    return m;
}

uint8_t merge(uint8_t old, uint8_t mask, uint8_t data) { return uint8_t((old & ~mask) | data); }

// The new destination byte by the mode rule of control bits 5, 4, 3.
uint8_t modeRule(const Blit& b, uint8_t m, uint8_t old, uint8_t p, uint8_t prev, bool firstOfRow)
{
    const uint8_t c = b.colour;
    const uint8_t shifted = uint8_t(((prev << 4) | (p >> 4)) & m);
    switch ((b.control >> 3) & 7) {
    case 0: return merge(old, m, p & m);
    case 1: { const uint8_t q = p & m; return merge(old, nonZeroMask(m, q), q); }
    case 2: return merge(old, m, c & m);
    case 3: { const uint8_t k = nonZeroMask(m, p & m); return merge(old, k, c & k); }
    case 4: return merge(old, m, shifted);
    case 5: return merge(old, nonZeroMask(m, shifted), shifted);
    case 6: return merge(old, m, firstOfRow ? (c & m & 0x0F) : (c & m));
    default: { const uint8_t k = nonZeroMask(m, shifted); return merge(old, k, c & k); }
    }
}

// The blit's duration comes off the processor's budget. The budget is 32
// bits wide, so a blit of up to 255 x 255 slow bytes cannot wrap it.
void charge(const Blit& b) { cpu6809.COUNT -= int32_t(b.width * b.height * ((b.control & 4) ? 2 : 1)); }

// Charges the blit and moves it.
void run(const Blit& b, const Variant& v)
{
    if (b.width == 0 || b.height == 0)
        return;
    charge(b);
    uint8_t m = (b.control & 0x80) ? 0x0F : 0xFF;
    if (b.control & 0x40)
        m &= 0xF0;
    const uint16_t sourceStride = (b.control & 1) ? 256 : 1;
    const uint16_t destinationStride = (b.control & 2) ? 256 : 1;
    uint16_t s = b.source, d = b.destination;
    for (uint32_t row = 0; row < b.height; ++row) {
        uint8_t prev = 0;
        for (uint32_t i = 0; i < b.width; ++i) {
            uint8_t p = v.sourceArea ? v.sourceArea[s] : bus6809.blockBase[s >> 11][s];
            if (v.remap)
                p = v.remap[p];
            if (d < v.limit)
                RAM[d] = modeRule(b, m, RAM[d], p, prev, i == 0);
            prev = p;
            s = uint16_t(s + sourceStride);
            d = uint16_t(d + destinationStride);
        }
        if (b.control & 1)
            s = uint16_t(s - b.width * 256 + 1);
        if (b.control & 2)
            d = uint16_t(d - b.width * 256 + 1);
    }
}

}  // namespace

void BLITTER(uint16_t address, uint8_t value)
{
    RAM[address] = value;
    if (address & 0xFF)
        return;
    Blit b = readRegisters(0xCA00, value, BlitterXOR);
    // Sources below 0x9000 are read from the ROM image for the whole blit.
    Variant v{b.source < 0x9000 ? RAM + 0x10000 : RAM, nullptr, 0xC000};
    switch (cpu6809.gameID) {
    case 0:
        b.width = b.width ? b.width : 1;
        b.height = b.height ? b.height : 1;
        break;
    case 3:
        v.limit = 0x9800;
        break;
    case 4:
        v.limit = 0x9800;
        if ((b.destination & 0xFF) < 8)
            return;
        break;
    case 5:
        v.limit = (RAM[0xC900] & 4) ? 0x7400 : 0xE000;
        break;
    default:
        break;
    }
    run(b, v);
}

void Frane2BLITTER(uint16_t address, uint8_t value)
{
    RAM[address] = value;
    if (address & 0x7F)
        return;
    run(readRegisters(0xC880, value, 0), Variant{nullptr, nullptr, 0x9000});
}

void VorthanBLITTER(uint16_t address, uint8_t value)
{
    RAM[address] = value;
    if (address & 0xFF)
        return;
    const Blit b = readRegisters(0xCA00, value, BlitterXOR);
    // A remap select the table does not hold leaves the colours as they are.
    const uint8_t select = RAM[0xC940] < kVorthanMaps ? RAM[0xC940] : 0;
    const bool solidRows = ((b.control >> 3) & 7) == 6 && !(b.control & 0xC0) && (b.control & 2);
    if (!solidRows || b.width == 0 || b.height == 0) {
        run(b, Variant{nullptr, VorthanPaletteMap + select * 256, 0x9600});
        return;
    }
    // Shift-solid rows down the screen: the first byte of each row keeps its
    // old high nibble.
    charge(b);
    uint16_t first = b.destination;
    for (uint32_t row = 0; row < b.height; ++row) {
        uint16_t d = first;
        for (uint32_t i = 0; i < b.width; ++i) {
            if (d < 0x9600)
                RAM[d] = i == 0 ? uint8_t((RAM[d] & 0xF0) | (b.colour & 0x0F)) : b.colour;
            d = uint16_t(d + 256);
        }
        first = uint16_t(first + 1);
    }
}
