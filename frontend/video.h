// GS video output: the render surfaces the games and the menu draw into, their
// palettes, and the once-a-pass upload and drawing of them (with the pause
// overlay, menu preview and gallery picture) into the television frame.
//
// Surfaces are 1024 x 512 pixels, 8-bit palette indices (palette from the
// shared colour arrays) or 16-bit GS colour (red bits 0-4, green 5-9, blue
// 10-14). Palettes hold 256 32-bit entries alpha << 24 | blue << 16 |
// green << 8 | red, alpha on the GS scale (128 = opaque), colour i stored at
// position i with bits 3 and 4 exchanged.
//
// Start-up: InitScreen (shell) sets up the double buffer through
// InitScreenBuffers(); InitVideo() allocates the surfaces and overlays.
#pragma once
#include <cstdint>

struct sceGifPacket;

// What a draw needs to know about a texture.
struct TextureDesc {
    int32_t width;
    int32_t height;
    int32_t log2Width;
    int32_t log2Height;
    int32_t format;         // GS pixel format: 19 8-bit indices, 2 16-bit, 0 32-bit
    int32_t bytesPerPixel;  // 1, 2 or 4
    int32_t blend;          // 1 = alpha-blend with the palette alpha (8-bit only)
    void* pixels;
    uint32_t* palette;      // 256 entries (8-bit textures)
};

// Two corners: x0, y0, x1, y1 (source in texels, destination in frame pixels).
struct VideoRect {
    int32_t x0, y0, x1, y1;
};

constexpr int kSurfaceCount = 3;
constexpr int kSurfaceWidth = 1024;
constexpr int kSurfaceHeight = 512;
constexpr int32_t kFormat8 = 19;
constexpr int32_t kFormat16 = 2;
constexpr int32_t kFormat32 = 0;

// GS local memory places, in 256-byte blocks.
constexpr int kPaletteBlock = 6720;
constexpr int kTextureBlock = 6752;
constexpr int kUploadChunkBytes = 262144;

// The game window inside the 640 x 224 frame.
constexpr VideoRect kGameWindow = {20, 5, 620, 219};

extern uint8_t* surfaces[kSurfaceCount];
extern uint32_t* palettes[kSurfaceCount];
extern uint8_t SurfaceAlpha[kSurfaceCount];
extern uint8_t UsesPaletteAlpha[kSurfaceCount];
extern int32_t currentVideoFormat;
extern int32_t currentBytesPerPixel;

// Shared colour arrays: the palette of the surface being rendered.
extern uint8_t EmulatorRed[256];
extern uint8_t EmulatorGreen[256];
extern uint8_t EmulatorBlue[256];
extern uint8_t EmulatorAlpha[256];

// Overlays.
extern uint8_t* pauseSurface;    // 256 x 256 8-bit, drawn into by the pause menu
extern uint32_t* pausePalette;
extern uint32_t* blackPalette;   // all zero
extern uint32_t* previewSurface; // 512 x 256 32-bit, drawn into by the previews
extern TextureDesc pauseTexture;
extern TextureDesc blackTexture;
extern TextureDesc previewTexture;
extern VideoRect pauseSourceRect, pauseDestRect;
extern VideoRect blackSourceRect, blackDestRect;
extern VideoRect previewSourceRect, previewDestRect;
// The picture viewer's texture and rectangles (drawn while show_type is 2).
extern TextureDesc galleryTexture;
extern VideoRect gallerySourceRect, galleryDestRect;

// Sets up the two 640 x 224 display buffers with depth, cleared to black at
// every swap (the body of InitScreen).
void InitScreenBuffers();
void InitVideo();
// Back to the state right after InitVideo (tests): alphas, format, frame
// counter, surfaces and palettes cleared.
void ResetVideo();

int NewVideoMode(int bits);
void ClearSurfaces();
uint8_t* YourRenderPointer(int i);
void YourUpdatePalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue);
void YourUpdateAlphaPalette(int surface, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                            const uint8_t* alpha, int usePaletteAlpha, int surfaceAlpha);
void UpdatePausePalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                        const uint8_t* alpha);

void YourBlitFrame();
void BlitSimple8();
void Present();
void DrawTexturedQuad(const TextureDesc& texture, const VideoRect& source, const VideoRect& destination);
void BlackFrameBuffer();
void UploadGraphics(const uint8_t* pixels, const uint32_t* palette);
void DisplayGraphics();

// GIF packet pieces of one image transfer into GS memory.
void addTransferHeader(sceGifPacket* packet, int bufferWidth, int width, int height, int format,
                       int block);
void addTextureRef(sceGifPacket* packet, uint32_t quadwords, const void* address);
void addEndTransfer(sceGifPacket* packet);

// Helpers with testable results.
// Palette position of colour index i (bits 3 and 4 exchanged).
constexpr int PalettePosition(int i) { return (i & ~0x18) | ((i & 0x08) << 1) | ((i & 0x10) >> 1); }
// An 8-bit opacity on the GS alpha scale.
constexpr uint32_t GsAlpha(uint32_t opacity) { return (opacity * 128u) / 255u; }
// Frames presented since InitVideo.
uint32_t VideoFrameCounter();
