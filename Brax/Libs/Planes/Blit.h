// Rectangle and tile copies used by the planes.
#pragma once

#include <cstdint>

// Copies `rows` rows of `width` bytes; each pointer advances by its own pitch
// (bytes, row start to row start). Nothing happens when width or rows is not positive.
void memblit1(void* destination, int destinationPitch, const void* source, int sourcePitch,
              int width, int rows);
// The same with 16-bit pixels: pitches and width in pixels.
void memblit2(uint16_t* destination, int destinationPitch, const uint16_t* source, int sourcePitch,
              int width, int rows);
// Copies a window of `width` x `rows` pixels (of `pixelBytes` bytes) whose top
// left is (x0, y0) in a buffer that wraps at bufferWidth x bufferHeight pixels
// (rows bufferWidth pixels apart) to `destination` (pitch in bytes): up to
// four rectangles where the window crosses the buffer's right or bottom edge.
// The window is at most the buffer's size; x0 and y0 lie inside it.
void blitWrappedWindow(void* destination, int destinationPitch, const void* source, int bufferWidth,
                       int bufferHeight, int pixelBytes, int x0, int y0, int width, int rows);
// One 8 x 8 tile of 8-bit pixels to `destination` (pitch in bytes): every
// non-zero pixel p becomes min(p + (add & 0xFF), 255), 0 stays 0; all 64
// pixels are written.
void asm_TileBlit0(const uint8_t* tile, uint8_t* destination, int pitch, int add);
