// metaPlane: the base of every display plane a game object owns (play field,
// alpha, sprites, extra). The game object sets the drawing origin and calls
// Render once a frame; Render returns 0 when there was no surface to draw on.
#pragma once
#include <cstdint>

class CSurface;
struct DFDRAW;

class metaPlane {
public:
  metaPlane() = default;
  metaPlane(const metaPlane&) = delete;
  metaPlane& operator=(const metaPlane&) = delete;
  virtual ~metaPlane() { delete[] buffer; }

  virtual int Render() = 0;
  // Surface-object form of the transfer; the planes here draw into the front
  // end's surface instead.
  virtual void Transfer(CSurface*, DFDRAW&) {}
  // Everything must be drawn again at the next Render.
  virtual void Forget() {}

  void SetOrigin(int32_t x, int32_t y) {
    originX = x;
    originY = y;
  }

  uint8_t* buffer = nullptr;  // the plane's own pixels, or null (owned)
  int32_t width = 0;          // of the buffer, in pixels
  int32_t height = 0;
  int32_t bytesPerPixel = 0;
  int32_t originX = 0;        // drawing origin in the front end's surface
  int32_t originY = 0;
};
