// Palettes of the 8-bit board programs (WUDDLE, VORQS).
//
// An 8-bit game draws colour indices into 8-bit surfaces; the colours of those
// indices are the game object's colour array (CGame::colours, 256 entries of
// red, green, blue and a flags byte), which the frame output copies into the
// front end's colour arrays after each surface (FrameOutput8.h). Two pieces
// fill that array:
//   ColorMapK8<Color>  a 65536-entry table from a colour index (Color::index of
//                      a palette entry, read byte by byte) to red, green and
//                      blue, built once by the program's CGame::ColorInit;
//   metaPal8<..>       a palette object over B banks of E entries of palette
//                      RAM that writes them, converted, into colour-array
//                      entries First .. First + B x E - 1.
// A bank of an 8-bit palette is known by the first colour index it occupies:
// outbits(bank) is that index, which the planes add to a tile's pixel values.
#pragma once

#include <cstdint>
#include <cstring>

#include "Palettes.h"

// One entry of the game object's colour array. The flags byte carries no colour.
struct Color8 {
  uint8_t red, green, blue, flags;
};
static_assert(sizeof(Color8) == 4);

// Colour map of one colour type for 8-bit output.
template <class Color>
struct ColorMapK8 {
  using ColorType = Color;
  static inline Color8 PaletteMap[65536];

  // Built at the first power-on of the game; later ones find it ready.
  static void InitializeMap() {
    if (built) return;
    built = true;
    for (uint32_t i = 0; i < 65536; ++i) {
      int r = 0, g = 0, b = 0;
      Color::rgb8(i, r, g, b);
      PaletteMap[i] = Color8{uint8_t(r), uint8_t(g), uint8_t(b), 0};
    }
  }

private:
  static inline bool built = false;
};

// The 8-bit programs' palette base: the palette RAM it reads and the colour
// array it writes.
template <>
class basePal<uint8_t> {
public:
  virtual ~basePal() = default;
  // Converts the palette into the colour array; the result is a bank mask for
  // the planes that track palette changes (the 8-bit palettes report none).
  virtual uint32_t UpdatePal() = 0;
  // The first colour index of `bank` (bank numbers wrap at the bank count).
  virtual int outbits(int bank) const = 0;

  const uint8_t* source = nullptr;
  uint8_t (*colours)[4] = nullptr;  // the game object's colour array
  int32_t banks = 1;
};

// B banks of E entries of palette RAM, written to colour-array entries First
// onward every time UpdatePal runs (no change tracking: the colour array is
// shared by the surfaces of one frame, and each palette rewrites its part just
// before its plane draws).
template <int B, int E, int First, class Map>
class metaPal8 : public basePal<uint8_t> {
  static_assert(B >= 1 && E >= 1 && First >= 0 && First + B * E <= 256,
                "the palette fits inside the 256-entry colour array");
  using Color = typename Map::ColorType;

public:
  static constexpr int kBanks = B;
  static constexpr int kEntries = E;
  static constexpr int kFirst = First;

  metaPal8(const uint8_t* paletteRam, uint8_t (*colourArray)[4]) {
    source = paletteRam;
    colours = colourArray;
    banks = B;
  }

  uint32_t UpdatePal() override {
    if (!source || !colours) return 0;
    const uint8_t* entry = source;
    for (int k = 0; k < B * E; ++k, entry += Color::kEntryBytes)
      std::memcpy(colours[First + k], &Map::PaletteMap[Color::index(entry)], sizeof(Color8));
    return 0;
  }

  int outbits(int bank) const override { return First + int(unsigned(bank) % unsigned(B)) * E; }
};
