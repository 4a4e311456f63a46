// The board's DMA blitter: ten 16-bit registers at bit address 0x1A80000 and a
// control word whose go bit copies a rectangle of one-byte pixels from the
// graphics ROM into the video colour plane, stamping the palette register into
// the palette plane under every pixel it writes. The transfer runs at once,
// inside the control write, and charges one cycle per destination pixel.
#pragma once

#include <cstdint>
#include <cstring>

class Blitter {
public:
  // The register page: word n at byte 2 n.
  explicit Blitter(uint8_t* registers) : page(registers) {}

  // A control write: 0 when no transfer started (no go bit), 1 otherwise.
  int Blit(unsigned control);

  int16_t offset() const { return int16_t(reg(1)); }
  uint32_t src_addr() const { return reg(2) | uint32_t(reg(3)) << 16; }
  uint16_t dst_x() const { return reg(4); }
  uint16_t dst_y() const { return reg(5); }
  uint16_t width() const { return reg(6); }
  uint16_t height() const { return reg(7); }
  uint8_t palette() const { return uint8_t(reg(8)); }
  uint8_t colour() const { return uint8_t(reg(9)); }

private:
  uint16_t reg(int n) const {
    uint16_t v;
    std::memcpy(&v, page + 2 * n, 2);
    return v;
  }
  void setReg(int n, uint16_t v) { std::memcpy(page + 2 * n, &v, 2); }
  uint8_t* page;
};

// The blitter over the board's register page.
Blitter boardBlitter();
