// Palettes and colour maps of the board programs.
//
// A board keeps its colours in palette RAM inside the emulated memory image,
// in its own colour-word format. Two pieces turn them into output pixels:
//   ColorMapK<Color>  a 65536-entry table, built once, from a colour index to an
//                     output pixel (16-bit: red bits 0-4, green 5-9, blue 10-14
//                     with the shifts and widths the glue passes);
//   metaPal...        a palette object over B banks of E entries of palette RAM;
//                     UpdatePal converts only the entries that changed since the
//                     last call and returns the mask of changed banks (pbits),
//                     so that the tile planes redraw only the cells drawn with them.
//
// A colour type says how one palette entry lies in memory and what it holds:
//   kEntryBytes         bytes of one entry in palette RAM
//   index(entry)        the colour index of an entry, read byte by byte (so
//                       independent of the host's byte order)
//   rgb8(index, r,g,b)  the colour of an index as 8-bit components
// The first palette conversion after construction converts every entry.
#pragma once

#include <algorithm>
#include <cstdint>

// Word n = 1 << n: the bank bit of bank n.
extern const uint32_t pbits[32];
// Colour indexes of the 16 colours of BasicPalette.
extern const uint16_t BasicMapping[16];

// The first board's colour word xRRRRRGGGGGBBBBB in a 4-byte entry: its high
// byte is the entry's first byte, its low byte the third; the index is
// (third << 8) | first, so the map is indexed by the byte-swapped word.
struct TivveryColor {
  static constexpr int kEntryBytes = 4;
  static uint16_t index(const uint8_t* entry) { return uint16_t((entry[2] << 8) | entry[0]); }
  static void rgb8(uint32_t index, int& r, int& g, int& b) {
    const uint32_t lo = index & 0xFF, hi = index >> 8;
    r = int((lo >> 2) & 31) * 8;
    g = int(((hi >> 5) & 7) | ((lo & 3) << 3)) * 8;
    b = int(hi & 31) * 8;
  }
};

// Colour map of one colour type: PaletteMap turns a colour index into a 16-bit
// output pixel, BasicPalette holds the 16 colours of BasicMapping.
template <class Color>
struct ColorMapK {
  using Out = uint16_t;
  static inline uint16_t PaletteMap[65536];
  static inline uint16_t BasicPalette[16];

  // The output pixel of one colour index: each 8-bit component cut to its
  // width and moved to its shift (red, green, blue; widths 1 to 8 bits).
  static uint16_t Convert(uint32_t index, const int* shifts, const int* widths) {
    int c[3];
    Color::rgb8(index, c[0], c[1], c[2]);
    uint32_t pixel = 0;
    for (int k = 0; k < 3; ++k) pixel |= uint32_t(c[k] >> (8 - widths[k])) << shifts[k];
    return uint16_t(pixel);
  }
  // Every power-on of a game asks for the map again, nearly always with the
  // same shifts and widths: then the map built before stands.
  static void InitializeMap(const int* shifts, const int* widths) {
    if (builtFor.built && std::equal(shifts, shifts + 3, builtFor.shifts) &&
        std::equal(widths, widths + 3, builtFor.widths))
      return;
    for (uint32_t i = 0; i < 65536; ++i) PaletteMap[i] = Convert(i, shifts, widths);
    for (int n = 0; n < 16; ++n) BasicPalette[n] = PaletteMap[BasicMapping[n]];
    std::copy(shifts, shifts + 3, builtFor.shifts);
    std::copy(widths, widths + 3, builtFor.widths);
    builtFor.built = true;
  }

private:
  struct Parameters {
    bool built = false;
    int shifts[3] = {}, widths[3] = {};
  };
  static inline Parameters builtFor;
};

// The later 68000 programs name their colour map ColorMap16; it is the same map.
template <class Color>
using ColorMap16 = ColorMapK<Color>;

// Palette base: the source (first entry in the memory image) and the converted
// colours, read through outbits.
template <class Out>
class basePal {
public:
  virtual ~basePal() = default;
  // Converts the entries that changed; returns the mask of changed banks.
  virtual uint32_t UpdatePal() = 0;
  // The first converted colour of `bank` (bank numbers wrap at the bank count).
  // At least 256 colours follow it, so any pixel byte indexes inside.
  virtual const Out* outbits(int bank) const = 0;

  const uint8_t* source = nullptr;
  int32_t banks = 1;  // bank count: bank numbers wrap at it
};

// B banks of E entries of palette RAM, consecutive from the source.
template <class Out, int B, int E, class Map, class Color>
class metaPal : public basePal<Out> {
  static_assert(B >= 1 && B <= 32, "one bank bit per bank in a 32-bit mask");
  static_assert(E >= 1);

public:
  static constexpr int kBanks = B;
  static constexpr int kEntries = E;

  explicit metaPal(const uint8_t* source = nullptr) {
    this->source = source;
    this->banks = B;
  }

  uint32_t UpdatePal() override {
    if (!this->source) return 0;
    uint32_t mask = 0;
    for (int b = 0; b < B; ++b) mask |= convertBank(b, this->source + b * E * Color::kEntryBytes);
    primed = true;
    return mask;
  }

  const Out* outbits(int bank) const override { return colours + (unsigned(bank) % B) * E; }

  // The next UpdatePal converts every entry.
  void Invalidate() { primed = false; }

protected:
  // Converts the changed entries of one bank read from `entries`; returns its
  // bank bit when anything changed.
  uint32_t convertBank(int b, const uint8_t* entries) {
    uint32_t changed = 0;
    for (int e = 0; e < E; ++e, entries += Color::kEntryBytes) {
      const int n = b * E + e;
      const uint16_t index = Color::index(entries);
      if (primed && index == shadow[n]) continue;
      shadow[n] = index;
      colours[n] = Out(Map::PaletteMap[index]);
      changed = pbits[b];
    }
    return changed;
  }

  // Spare colours after the last bank keep a pixel byte of any bank inside.
  Out colours[B * E + 256] = {};
  uint16_t shadow[B * E] = {};
  bool primed = false;
};

// The 16-bit-output palette.
template <int B, int E, class Map, class Color>
class metaPal16 : public metaPal<uint16_t, B, E, Map, Color> {
public:
  using metaPal<uint16_t, B, E, Map, Color>::metaPal;
};

// The first board's palette: 16 banks of 16 colours in 4-byte entries.
class TilePlanePal : public metaPal16<16, 16, ColorMapK<TivveryColor>, TivveryColor> {
public:
  using metaPal16::metaPal16;
};
