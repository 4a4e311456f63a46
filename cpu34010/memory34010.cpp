// Bit-addressed memory: the page pool, the page map and the field readers and
// writers every instruction uses.
#include <bit>
#include <cstdio>
#include <cstring>

#include "tms34010.h"

static_assert(std::endian::native == std::endian::little, "the pool holds little-endian words");

namespace {

// The pool, then the zero page that backs every unmapped page, then a guard
// page that a program counter running off the pool's end can only reach.
alignas(16) uint8_t gPool[machine::kPoolBytes + 2 * machine::kPageBytes];

inline uint16_t load16(const uint8_t* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }
inline uint32_t load32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
inline void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The board's memory map: every region the program reaches, in allocation order.
struct Allocation { uint32_t bitaddr; int bytes; };
// Each entry is a bit address and a byte count. Overlapping entries share pages, because
// alloc_pages skips pages already mapped, and the pages of the first entry start the pool, where
// VRAM_ptr points.
constexpr Allocation kMemoryMap[] = {
    {0x0, 0x80000},         {0x0, 0x40000},        {0x200000, 0x40010},   {0xFFE00000, 0x40010},
    {0x1000000, 0x20200},   {0x1400000, 0x4200},   {0x1420000, 0x4000},   {0x1800000, 0x4200},
    {0x2000000, 0x180200},  {0xC0000000, 0x240},   {0x1A80000, 0x214},    {0x1C00000, 0x3E0},
};

// A write to a page that isUnbacked reports is dropped and noted.
void pokeByte(uint32_t a, uint8_t v) {
  uint8_t* p = machine::hostByte(a);
  if (machine::isUnbacked(p)) { machine::noteUnbacked(a); return; }
  *p = v;
}

// The mirror of a colour-plane write into the palette plane: the palette
// register's value under the same shifted mask.
inline bool mirrors(uint32_t aligned) { return machine::PAL_ONLY_STATE == 0 && aligned <= machine::kVideoTop; }

}  // namespace

uint8_t* machine::byte_space;
uint8_t* machine::byte_space_top;
uint8_t* machine::zero_page;
// Indexed by bit address >> 19; each entry covers 0x10000 bytes of host memory, and entries no
// region mapped point at the zero page.
uint8_t* machine::page_map[kMapEntries];
// Maps a pool page index to the byte address its page serves, so a host pointer can be turned back
// into an address; the slot at kPoolPages belongs to the zero page.
uint32_t machine::reverse_map[kPoolPages + 1];
uint32_t machine::pagesAllocated;
uint8_t* machine::VRAM_ptr;
uint32_t machine::PAL_ONLY_STATE;
uint64_t machine::PAL_WRITE_64;
uint32_t machine::SH_PSIZE, machine::PIX_ADDR_MASK, machine::PIX_BIT_MASK, machine::SH_CONVSP,
    machine::SH_CONVDP;
uint32_t machine::unbackedNoted;

void machine::alloc_pages(uint32_t bitaddr, int bytes) {
  // first and last are inclusive map indices. For {0x200000, 0x40010}: first = 0x200000 >> 19 = 4,
  // last = (0x40000 + 0x40010) >> 16 = 8, so pages 4 to 8.
  const uint32_t first = bitaddr >> 19;
  const uint32_t last = ((bitaddr >> 3) + uint32_t(bytes)) >> 16;
  // The kMapEntries bound matters for the top region: {0xFFE00000, 0x40010} gives last = 0x2000,
  // one past 0x1FFF, the highest index a 32-bit bit address yields.
  for (uint32_t p = first; p <= last && p < kMapEntries; ++p) {
    if (page_map[p] != zero_page) continue;
    // The return ends the whole call, so the rest of this region stays on the zero page; each
    // later region prints the same message at its first new page.
    if (pagesAllocated >= kPoolPages) {
      std::fprintf(stderr, "tms34010: page pool exhausted at page %u\n", p);
      return;
    }
    page_map[p] = byte_space + pagesAllocated * kPageBytes;
    reverse_map[pagesAllocated] = p << 16;
    ++pagesAllocated;
  }
}

void machine::buildMemoryMap(uint32_t filledFrom, uint32_t filledBytes) {
  byte_space = gPool;
  byte_space_top = gPool + kPoolBytes;
  zero_page = byte_space_top;
  for (auto& entry : page_map) entry = zero_page;
  for (auto& entry : reverse_map) entry = 0xFFFFFFFF;
  reverse_map[kPoolPages] = 0;  // the zero page
  pagesAllocated = 0;
  VRAM_ptr = byte_space;
  for (const Allocation& a : kMemoryMap) alloc_pages(a.bitaddr, a.bytes);
  unbackedNoted = 0;
  // Cleared: the pool, the zero page and the guard page, but not the pages
  // the caller fills whole before anything reads them.
  const uint64_t filledStart = filledFrom >> 3, filledEnd = filledStart + filledBytes;
  // A pool page counts as filled only if it is allocated and lies wholly inside the filled bytes.
  // With filledFrom 0x200000 and filledBytes 0x40000 the range is bytes 0x40000 to 0x80000: the
  // pool page for map page 4 (start 0x40000) is filled, the one for map page 8 (start 0x80000) is
  // not.
  const auto filled = [&](uint32_t p) {
    if (p >= pagesAllocated) return false;
    const uint64_t start = uint64_t(reverse_map[p]);
    return start >= filledStart && start + kPageBytes <= filledEnd;
  };
  constexpr uint32_t kPages = sizeof gPool / kPageBytes;
  // Each run of consecutive unfilled pages is cleared with one memset; unused pool pages, the zero
  // page and the guard page always land in such runs, since filled rejects any p at or past
  // pagesAllocated.
  for (uint32_t p = 0; p < kPages;) {
    if (filled(p)) { ++p; continue; }
    uint32_t end = p + 1;
    while (end < kPages && !filled(end)) ++end;
    std::memset(gPool + size_t(p) * kPageBytes, 0, size_t(end - p) * kPageBytes);
    p = end;
  }
}

void machine::noteUnbacked(uint32_t bitaddr) {
  if (unbackedNoted) return;
  unbackedNoted = 1;
  std::fprintf(stderr, "tms34010: access to unmapped memory at bit address 0x%08X: reads give 0, writes are dropped\n",
               bitaddr);
}

// A word at the last byte of a page takes its high byte from the next page through the map,
// because pool pages for adjacent addresses need not be adjacent.
uint16_t machine::peek16(uint32_t a) {
  const uint8_t* p = hostByte(a);
  if (pageOffset(a) != 0xFFFF) return load16(p);
  return uint16_t(p[0] | (*hostByte(a + 8) << 8));
}

// Up to byte offset 0xFFFC all four bytes sit in one page; beyond it the halves are read
// separately, so offset 0xFFFE takes bytes 0xFFFE-0xFFFF and then bytes 0-1 of the next page, and
// a half starting at 0xFFFF is split again by peek16.
uint32_t machine::peek32(uint32_t a) {
  if (pageOffset(a) <= 0xFFFC) return load32(hostByte(a));
  return peek16(a) | uint32_t(peek16(a + 16)) << 16;
}

void machine::poke16(uint32_t a, uint16_t v) {
  if (pageOffset(a) == 0xFFFF) {
    pokeByte(a, uint8_t(v));
    pokeByte(a + 8, uint8_t(v >> 8));
    return;
  }
  uint8_t* p = hostByte(a);
  if (isUnbacked(p)) { noteUnbacked(a); return; }
  store16(p, v);
}

void machine::poke32(uint32_t a, uint32_t v) {
  if (pageOffset(a) > 0xFFFC) {
    poke16(a, uint16_t(v));
    poke16(a + 16, uint16_t(v >> 16));
    return;
  }
  uint8_t* p = hostByte(a);
  if (isUnbacked(p)) { noteUnbacked(a); return; }
  store32(p, v);
}

// Reads a field of 32 - shift bits at any bit address, sign-extended. One 32-bit read from the
// 16-aligned word covers the field when o <= shift; otherwise the next 32 bits supply the top.
// Size 32 at o = 5 takes 27 bits from the first read and 5 from the second; size 16 at o = 5 needs
// only the first.
uint32_t FieldReadH(uint32_t a, uint32_t shift) {
  const uint32_t aligned = a & ~15u;
  const uint32_t o = a & 15;
  uint32_t v = machine::peek32(aligned) >> o;
  if (o > shift) v |= machine::peek32(aligned + 32) << (32 - o);
  return uint32_t(int32_t(v << shift) >> shift);
}

// 16-bit store at a 16-aligned address under a mask: whole word, low byte, or
// read-modify-write.
static void storeWordMasked(uint32_t aligned, uint32_t value, uint32_t mask) {
  if (mask == 0xFFFF) machine::poke16(aligned, uint16_t(value));
  else if (mask == 0xFF) pokeByte(aligned, uint8_t(value));
  else machine::poke16(aligned, uint16_t((machine::peek16(aligned) & ~mask) | (value & mask)));
}

void machine::ram_write_w(uint32_t a, uint32_t value, uint32_t mask) {
  // Above kDirectWriteTop the store reaches memory only when HW_special returns nonzero.
  if (a > kDirectWriteTop && !HW_special(a, int(value))) return;
  const uint32_t o = a & 15;
  const uint32_t aligned = a & ~15u;
  const uint32_t pal = uint32_t(PAL_WRITE_64);
  // mask is at most 16 bits and o at most 15, so the shifted mask fits in the 32 bits at aligned.
  if (o != 0) {
    const uint32_t m = mask << o;
    poke32(aligned, (peek32(aligned) & ~m) | ((value << o) & m));
    if (mirrors(aligned)) {
      const uint32_t mirror = aligned + kPaletteMirror;
      poke32(mirror, (peek32(mirror) & ~m) | (pal & m));
    }
    return;
  }
  storeWordMasked(aligned, value, mask);
  if (mirrors(aligned)) storeWordMasked(aligned + kPaletteMirror, pal, mask);
}

void machine::ram_write_l(uint32_t a, uint32_t value, uint32_t mask) {
  if (a > kDirectWriteTop && !HW_special(a, int(value))) return;
  const uint32_t o = a & 31;
  const uint32_t aligned = a & ~31u;
  // A 32-bit mask shifted by up to 31 spans up to 63 bits, so the merge works on the 64 bits at
  // aligned; o = 20 with a full mask covers bits 20 to 51.
  if (o != 0) {
    const uint64_t m = uint64_t(mask) << o;
    auto rmw64 = [&](uint32_t at, uint64_t bits) {
      const uint64_t old = peek32(at) | uint64_t(peek32(at + 32)) << 32;
      const uint64_t now = (old & ~m) | (bits & m);
      poke32(at, uint32_t(now));
      poke32(at + 32, uint32_t(now >> 32));
    };
    rmw64(aligned, uint64_t(value) << o);
    if (mirrors(aligned)) rmw64(aligned + kPaletteMirror, PAL_WRITE_64);
    return;
  }
  auto store = [&](uint32_t at, uint32_t bits) {
    if (mask == 0xFFFFFFFF) poke32(at, bits);
    else poke32(at, (peek32(at) & ~mask) | (bits & mask));
  };
  store(aligned, value);
  if (mirrors(aligned)) store(aligned + kPaletteMirror, uint32_t(PAL_WRITE_64));
}

void machine::ram_write_b(uint32_t a, uint32_t value) {
  if (a > kDirectWriteTop && !HW_special(a, int(value))) return;
  const uint32_t o = a & 7;
  const uint32_t aligned = a & ~7u;
  const uint32_t pal = uint32_t(PAL_WRITE_64);
  if (o != 0) {
    const uint32_t m = 0xFFu << o;
    poke16(aligned, uint16_t((peek16(aligned) & ~m) | ((value << o) & m)));
    if (mirrors(aligned)) {
      const uint32_t mirror = aligned + kPaletteMirror;
      poke16(mirror, uint16_t((peek16(mirror) & ~m) | (pal & m)));
    }
    return;
  }
  pokeByte(aligned, uint8_t(value));
  if (mirrors(aligned)) pokeByte(aligned + kPaletteMirror, uint8_t(pal));
}

// Sizes 17 to 32 need the 64-bit window of ram_write_l.
static inline void fieldWrite(const fieldset& f, uint32_t a, uint32_t v) {
  if (int32_t(f.mask) < 0 || f.mask > 0xFFFF) machine::ram_write_l(a, v, f.mask);
  else machine::ram_write_w(a, v, f.mask);
}
void machine::FieldWrite0(uint32_t a, uint32_t v) { fieldWrite(fields[0], a, v); }
void machine::FieldWrite1(uint32_t a, uint32_t v) { fieldWrite(fields[1], a, v); }
// readmask is all ones for sign-extending fields, which keeps the fill from FieldReadH, and the
// field mask otherwise, which clears it.
uint32_t machine::FieldRead0(uint32_t a) { return FieldReadH(a, fields[0].shift) & fields[0].readmask; }
uint32_t machine::FieldRead1(uint32_t a) { return FieldReadH(a, fields[1].shift) & fields[1].readmask; }

uint32_t machine::FieldReadB(uint32_t a) { return uint32_t(int32_t(int8_t(peek16(a) >> (a & 7)))); }

uint32_t machine::FieldReadP(uint32_t a) { return peek16(a & PIX_ADDR_MASK) & PIX_BIT_MASK; }

void machine::FieldWritePxy(int16_t x, int16_t y, uint32_t v) {
  // regTMS[20] is B4 by regptrs; x scales by the pixel size and y by the CONVDP pitch shift, while
  // FieldReadPxy uses CONVSP.
  FieldWriteP(regTMS[20] + (uint32_t(int32_t(x)) << SH_PSIZE) + (uint32_t(int32_t(y)) << SH_CONVDP), v);
}

uint32_t machine::FieldReadPxy(int16_t x, int16_t y) {
  return FieldReadP(regTMS[20] + (uint32_t(int32_t(x)) << SH_PSIZE) + (uint32_t(int32_t(y)) << SH_CONVSP));
}

void machine::IoRegisterWrite(uint32_t a, uint32_t value) {
  switch (a) {
    case kIoBase + 16 * INTENB:
    case kIoBase + 16 * INTPEND:
      think_ints();  // sees the registers before the new value is stored
      break;
    // The value becomes a left shift: value 20 gives SH_CONVSP 11, so each y step adds 2048 bits.
    case kIoBase + 16 * CONVSP: SH_CONVSP = 31 - (value & 31); break;
    case kIoBase + 16 * CONVDP: SH_CONVDP = 31 - (value & 31); break;
    case kIoBase + 16 * PSIZE: {
      if (value == 0) break;
      static constexpr uint32_t kPixelMasks[] = {1, 3, 15, 255, 65535};
      // value is taken as a power of two: 8 gives PIX_ADDR_MASK 0xFFFFFFF8, SH_PSIZE 3 and
      // PIX_BIT_MASK 255.
      PIX_ADDR_MASK = uint32_t(-int32_t(value));
      SH_PSIZE = uint32_t(std::countr_zero(value));
      // Pixel sizes beyond 16 bits keep the 16-bit mask: pixel reads and writes are 16-bit accesses.
      PIX_BIT_MASK = kPixelMasks[SH_PSIZE < 4 ? SH_PSIZE : 4];
      break;
    }
    default: break;
  }
}
