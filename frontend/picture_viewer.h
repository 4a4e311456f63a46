// Picture loader and viewer: loads one Windows BMP picture from the disc
// (a clip's still frame or a gallery picture) into the gallery texture that
// the video output draws over the menu while show_type is 2, and places it:
// fitted into a box of the menu page, or full-screen with ten zoom steps and
// panning (the pads move and zoom it while show_fullscreen is 1).
//
//   show_x = 320; show_y = 50; show_w = 240; show_h = 300; show_fullscreen = 0;
//   if (LoadBitmap("cdrom0:\\PICTURES\\ABC\\ABC-1.BMP;1")) show_type = 2;
//
// Pictures accepted: "BM", an information header of 40, 108 or 124 bytes,
// uncompressed, 8, 16, 24 or 32 bits a pixel, 2 to 1024 pixels each way,
// rows bottom-up padded to 4 bytes; an 8-bit picture's 256-entry palette
// (blue, green, red, unused) follows the information header. Anything else,
// a file too short for its pixels, or a texture too large for GS memory is
// rejected with one line.
#pragma once
#include <cstdint>

#include "video.h"

// The texels (texture width x height x bytes a texel, 128-byte aligned); null
// while no picture is loaded.
extern uint8_t* gallerySurface;
// Palette of an 8-bit picture, in the GS order (bits 3 and 4 of the index
// exchanged), alpha 0x80.
extern uint32_t galleryPalette[256];
// The picture's pixels: 0, 0, width - 1, height - 1 (inclusive).
extern VideoRect galleryImageRect;

// What the bonus pages show over the menu page (the video output draws the
// gallery texture while it is 2): 0 nothing, 1 a movie clip, 2 a picture;
// and the game index and 0-based item of what is shown.
extern int32_t show_type;
extern int32_t show_game;
extern int32_t show_item;
// 0 for a picture in a box of the page, 1 for the full-screen viewer.
extern int32_t show_fullscreen;
// The box the picture is fitted into, in 640 x 448 frame coordinates.
extern int32_t show_x, show_y, show_w, show_h;
// Full-screen zoom step (0 to 10) and pan position.
extern int32_t zoomLevel, zoomPosX, zoomPosY;
constexpr int32_t kMaxZoomLevel = 10;

// Loads the picture at the disc path, sets up the texture and places it;
// 1 on success, 0 (no picture) on failure.
int LoadBitmap(const char* path);
void UnloadBitmap();
// Recomputes gallerySourceRect and galleryDestRect from the state above.
void UpdateBitmap(int);
// Whether the full-screen picture reaches past the field's bottom, top,
// right and left edges (so that it can be moved that way).
int CanMoveUp();
int CanMoveDown();
int CanMoveLeft();
int CanMoveRight();

// What a BMP header says, once checked.
struct BmpLayout {
    int32_t width, height;
    int32_t bitsPerPixel;
    uint32_t pixelOffset;
    int32_t paletteOffset;   // start of an 8-bit picture's palette
    int32_t stride;          // bytes of one stored row
    int32_t storedWidth;     // texels a row takes, fill bytes included
    int32_t texelBytes;      // 1, 2 or 4
    int32_t format;          // GS pixel format
    int32_t textureWidth, textureHeight, log2Width, log2Height;
};
// Checks `bytes` header bytes (the file's start). Returns null and fills
// `layout`, or returns the reason for rejecting the file.
const char* ReadBmpHeader(const uint8_t* header, int bytes, BmpLayout& layout);

// No picture, viewer closed, zoom and pan at 0 (tests).
void PictureViewerPowerOn();
