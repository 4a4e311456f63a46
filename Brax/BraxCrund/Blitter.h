// The board's DMA blitter: ten 16-bit registers at bit address 0x1A80000 and a
// control word whose go bit copies a rectangle of one-byte pixels from the
// graphics ROM into the video colour plane, stamping the palette register into
// the palette plane under every pixel it writes. The transfer runs at once,
// inside the control write, and charges one cycle per destination pixel.
#pragma once

#include <cstdint>

class Blitter {
public:
  // The register page: word n at byte 2 n.
  explicit Blitter(uint16_t* registers) : r(registers) {}

  // A control write: 0 when no transfer started (no go bit), 1 otherwise.
  int Blit(unsigned control);

  int16_t offset() const { return int16_t(r[1]); }
  uint32_t src_addr() const { return r[2] | uint32_t(r[3]) << 16; }
  uint16_t dst_x() const { return r[4]; }
  uint16_t dst_y() const { return r[5]; }
  uint16_t width() const { return r[6]; }
  uint16_t height() const { return r[7]; }
  uint8_t palette() const { return uint8_t(r[8]); }
  uint8_t colour() const { return uint8_t(r[9]); }

private:
  uint16_t* r;
};

// The blitter over the board's register page.
Blitter boardBlitter();
