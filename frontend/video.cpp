/*
 * Turns the render surfaces, their palettes and the overlay textures into GS drawing. Each draw
 * builds a GIF packet in one of two scratchpad halves, uploads the texture's palette and pixels
 * into fixed GS memory blocks, then sends a sprite that maps a source rectangle onto a frame
 * rectangle. YourBlitFrame draws the game's surfaces in index order, then the gallery and preview
 * or, while paused, the pause overlay, and ends with Present, which waits for the vertical sync
 * and swaps the double buffer. InitScreenBuffers and InitVideo must run before any draw; InitVideo
 * allocates only once and may be called again.
 */
#include "video.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devcons.h"
#include "game_table.h"
#include "gs.h"
#include "kernel.h"
#include "picture_viewer.h"
#include "shell.h"

uint8_t* surfaces[kSurfaceCount];
uint32_t* palettes[kSurfaceCount];
// 128 is opaque on the GS scale; InitVideo and NewVideoMode put every entry back to it.
uint8_t SurfaceAlpha[kSurfaceCount] = {128, 128, 128};
uint8_t UsesPaletteAlpha[kSurfaceCount];
// Format and pixel size shared by every surface, changed only by NewVideoMode and ResetVideo and
// read by surfaceTexture at each draw.
int32_t currentVideoFormat = kFormat8;
int32_t currentBytesPerPixel = 1;

uint8_t EmulatorRed[256];
uint8_t EmulatorGreen[256];
uint8_t EmulatorBlue[256];
uint8_t EmulatorAlpha[256];

// Also the pixels of blackTexture, so BlackFrameBuffer wipes whatever the pause menu drew here.
uint8_t* pauseSurface;
uint32_t* pausePalette;
uint32_t* blackPalette;
uint32_t* previewSurface;
TextureDesc pauseTexture;
TextureDesc blackTexture;
TextureDesc previewTexture;
VideoRect pauseSourceRect, pauseDestRect;
VideoRect blackSourceRect, blackDestRect;
VideoRect previewSourceRect, previewDestRect;

// The picture viewer's texture and rectangles: set by the picture loader,
// drawn here while a picture is shown.
TextureDesc galleryTexture;
VideoRect gallerySourceRect, galleryDestRect;

namespace {

// Two bytes a pixel so one allocation serves both modes: 1024 x 512 x 2 = 1 MB, four upload chunks
// at 16-bit, two at 8-bit.
constexpr int kSurfaceBytes = kSurfaceWidth * kSurfaceHeight * 2;
constexpr int kPaletteBytes = 256 * 4;
constexpr int kPauseSize = 256;
constexpr int kPreviewWidth = 512, kPreviewHeight = 256;
// Primitive coordinates of the frame's top-left pixel.
constexpr int kOriginX = 1728, kOriginY = 1936;
// One 8 KB half of the scratchpad holds 512 quadwords.
constexpr uint32_t kPacketQwords = 512;

// frameCounter counts Present calls and picks the draw buffer and its half offset; drawCounter
// picks the scratchpad half for the next packet.
sceGsDBuff doubleBuffer;
uint32_t frameCounter = 0;
uint32_t drawCounter = 0;
alignas(64) Qword scratchpad[2][kPacketQwords];

template <typename T>
T* allocateAligned(size_t bytes)
{
    // aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded up:
    // 1000 bytes becomes 1024.
    void* p = std::aligned_alloc(128, (bytes + 127) / 128 * 128);
    if (!p) {
        // The program cannot draw without its surfaces.
        std::printf("Video: out of memory for the render surfaces\n");
        std::exit(1);
    }
    // Only the requested bytes are zeroed; the rounding tail is never read.
    std::memset(p, 0, bytes);
    return static_cast<T*>(p);
}

void convertPalette(uint32_t* out, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                    const uint8_t* alpha, uint32_t fixedAlpha)
{
    for (int i = 0; i < 256; ++i) {
        // A null alpha array gives every entry fixedAlpha, which callers pass already on the GS
        // scale; otherwise each 8-bit opacity is scaled, 255 becoming 128.
        uint32_t a = alpha ? GsAlpha(alpha[i]) : fixedAlpha;
        // Red sits in the low byte, and the entry goes to the swapped position, so colour 8 is
        // stored at 16 and colour 16 at 8.
        out[PalettePosition(i)] = a << 24 | uint32_t(blue[i]) << 16 | uint32_t(green[i]) << 8 | red[i];
    }
}

sceGifPacket nextPacket()
{
    sceGifPacket packet;
    // Even draw counts build in half 0, odd ones in half 1; a packet may hold at most 512
    // quadwords.
    sceGifPkInit(&packet, scratchpad[drawCounter++ & 1], kPacketQwords);
    return packet;
}

void send(sceGifPacket& packet)
{
    // Sends on DMA channel 2 and then waits on the GS path, so by return the GS has taken the
    // packet and its referenced pixels.
    sceDmaSend(sceDmaGetChan(2), packet.buffer);
    sceGsSyncPath(0, 0);
}

// GS buffer width of a texture, in the 64-pixel units the GS counts: at
// least one unit, so that a texture narrower than 64 pixels is still drawn.
int bufferWidthOf(const TextureDesc& texture) { return std::max(1, (texture.width + 63) / 64); }

// A texture narrower than its buffer (under 64 pixels: texture sizes are
// powers of two) is uploaded from rows padded to the buffer's width, the last
// texel repeated so that filtering at the edge sees no foreign colour; this
// also keeps the transfer in whole quadwords. Such a texture fits one chunk.
alignas(64) uint8_t paddedRows[kUploadChunkBytes];

// Rows are clamped to what fits in paddedRows: a 16 x 1024 32-bit picture pads to 64 texels, 256
// bytes a row, and 262144 / 256 = 1024 rows, all of it. rows is handed back so the caller uploads
// exactly that height.
const uint8_t* padRows(const TextureDesc& texture, int paddedWidth, int& rows)
{
    const int bpp = texture.bytesPerPixel;
    const int rowBytes = texture.width * bpp;
    const int paddedBytes = paddedWidth * bpp;
    rows = std::min(texture.height, kUploadChunkBytes / paddedBytes);
    const uint8_t* in = static_cast<const uint8_t*>(texture.pixels);
    for (int y = 0; y < rows; ++y) {
        uint8_t* out = paddedRows + size_t(y) * size_t(paddedBytes);
        std::memcpy(out, in + size_t(y) * size_t(rowBytes), size_t(rowBytes));
        // Each padding texel is a copy of the row's last real texel at out + rowBytes - bpp.
        for (int x = rowBytes; x < paddedBytes; x += bpp)
            std::memcpy(out + x, out + rowBytes - bpp, size_t(bpp));
    }
    return paddedRows;
}

// Palette and pixels of a texture into GS memory.
void uploadTexture(const TextureDesc& texture)
{
    const int bufferWidth = bufferWidthOf(texture);
    int width = texture.width;
    int height = texture.height;
    const uint8_t* pixels = static_cast<const uint8_t*>(texture.pixels);
    // Only widths that are not a whole number of 64-pixel units are padded: a 2-pixel-wide texture
    // is sent as 64 wide.
    if (width != bufferWidth * 64) {
        width = bufferWidth * 64;
        pixels = padRows(texture, width, height);
    }
    int rowBytes = width * texture.bytesPerPixel;
    int totalBytes = rowBytes * height;
    // Writes the data cache back so the DMA, which reads main memory, sees the pixels the CPU just
    // wrote.
    FlushCache(0);
    sceGifPacket packet = nextPacket();
    // The palette goes up as a 16 x 16 32-bit image in a buffer one unit wide, 1024 bytes or 64
    // quadwords; 16- and 32-bit textures carry none.
    if (texture.palette) {
        addTransferHeader(&packet, 1, 16, 16, kFormat32, kPaletteBlock);
        addTextureRef(&packet, kPaletteBytes / 16, texture.palette);
    }
    // A chunk of 262144 bytes is 1024 GS blocks of 256 bytes, so chunk k starts at kTextureBlock +
    // 1024 k and the chunks lie end to end: a 1024 x 512 8-bit surface goes as 256 rows at 6752
    // and 256 at 7776. The rowBytes test keeps chunk / rowBytes from dividing by zero.
    for (int k = 0, done = 0; done < totalBytes && rowBytes > 0; ++k) {
        int chunk = std::min(kUploadChunkBytes, totalBytes - done);
        addTransferHeader(&packet, bufferWidth, width, chunk / rowBytes, texture.format, kTextureBlock + 1024 * k);
        addTextureRef(&packet, uint32_t(chunk / 16), pixels + done);
        done += chunk;
    }
    // TEXFLUSH after the transfers so the following sprite does not sample texture data cached
    // from before the upload.
    addEndTransfer(&packet);
    send(packet);
}

// One sprite from the uploaded texture.
void drawSprite(const TextureDesc& texture, const VideoRect& source, const VideoRect& destination)
{
    // 16- and 32-bit textures are drawn opaque whatever their blend field says; only 8-bit
    // textures with blend 1 mix by palette alpha.
    bool blend = texture.format == kFormat8 && texture.blend == 1;
    sceGifPacket packet = nextPacket();
    sceGifPkCnt(&packet);
    sceGifPkOpenGifTag(&packet, gsGifTag(0, 1, 0, 0, GIF_PACKED, 1), GIF_REG_AD);
    // Clamping in both directions keeps filtering at the texture's edges from pulling texels in
    // from the opposite side.
    sceGifPkAddGsAD(&packet, GS_CLAMP_1, gsClamp(GS_WRAP_CLAMP, GS_WRAP_CLAMP));
    if (blend)
        sceGifPkAddGsAD(&packet, GS_ALPHA_1, gsAlpha(0, 1, 0, 1, 0));
    // The texture is read from kTextureBlock with the same buffer width the upload used, and 8-bit
    // indices look up 32-bit entries at kPaletteBlock.
    sceGifPkAddGsAD(&packet, GS_TEX0_1,
                    gsTex0(kTextureBlock, uint64_t(bufferWidthOf(texture)), uint64_t(texture.format),
                           uint64_t(texture.log2Width), uint64_t(texture.log2Height), 1, GS_TFX_DECAL,
                           kPaletteBlock, GS_PSMCT32, 0, 0, 1));
    sceGifPkAddGsAD(&packet, GS_TEX1_1, gsTex1(1, 1));
    sceGifPkAddGsAD(&packet, GS_PRIM, gsPrim(GS_PRIM_SPRITE, 1, blend ? 1 : 0, 1));
    // UV and XYZ2 take coordinates in sixteenths of a pixel, hence the shift by 4; destinations
    // are moved by kOriginX and kOriginY, so frame x 20 becomes 1748. The second XYZ2 completes
    // the sprite.
    sceGifPkAddGsAD(&packet, GS_UV, gsUv(uint64_t(source.x0) << 4, uint64_t(source.y0) << 4));
    sceGifPkAddGsAD(&packet, GS_XYZ2,
                    gsXyz(uint64_t(destination.x0 + kOriginX) << 4, uint64_t(destination.y0 + kOriginY) << 4, 1));
    sceGifPkAddGsAD(&packet, GS_UV, gsUv(uint64_t(source.x1) << 4, uint64_t(source.y1) << 4));
    sceGifPkAddGsAD(&packet, GS_XYZ2,
                    gsXyz(uint64_t(destination.x1 + kOriginX) << 4, uint64_t(destination.y1 + kOriginY) << 4, 1));
    sceGifPkEnd(&packet);
    send(packet);
}

// Log2 sizes 10 and 9 match 1024 and 512; format and pixel size follow the current video mode.
TextureDesc surfaceTexture(int i, int blend)
{
    return TextureDesc{kSurfaceWidth, kSurfaceHeight, 10, 9, currentVideoFormat, currentBytesPerPixel,
                       blend, surfaces[i], palettes[i]};
}

// Callers keep game inside the table: YourBlitFrame checks the range and BlitSimple8 passes
// kMenuGame.
VideoRect sourceRectOf(int game)
{
    return VideoRect{srcRects[game][0], srcRects[game][1], srcRects[game][2], srcRects[game][3]};
}

}  // namespace

// TRXPOS is 0, 0 for every header, so each chunk starts at the top-left of its own base block;
// after TRXDIR the GS takes width x height pixels of image data.
void addTransferHeader(sceGifPacket* packet, int bufferWidth, int width, int height, int format, int block)
{
    sceGifPkCnt(packet);
    sceGifPkOpenGifTag(packet, gsGifTag(0, 0, 0, 0, GIF_PACKED, 1), GIF_REG_AD);
    sceGifPkAddGsAD(packet, GS_BITBLTBUF,
                    gsBitBltBuf(0, 0, 0, uint64_t(block), uint64_t(bufferWidth), uint64_t(format)));
    sceGifPkAddGsAD(packet, GS_TRXPOS, gsTrxPos(0, 0, 0, 0));
    sceGifPkAddGsAD(packet, GS_TRXREG, gsTrxReg(uint64_t(width), uint64_t(height)));
    sceGifPkAddGsAD(packet, GS_TRXDIR, GS_TRX_HOST_TO_LOCAL);
    sceGifPkCloseGifTag(packet);
}

void addTextureRef(sceGifPacket* packet, uint32_t quadwords, const void* address)
{
    sceGifPkImageRef(packet, address, quadwords);
}

// Ends the packet so the DMA stops after the flush.
void addEndTransfer(sceGifPacket* packet)
{
    sceGifPkCnt(packet);
    sceGifPkOpenGifTag(packet, gsGifTag(0, 1, 0, 0, GIF_PACKED, 1), GIF_REG_AD);
    sceGifPkAddGsAD(packet, GS_TEXFLUSH, 0);
    sceGifPkEnd(packet);
}

void InitScreenBuffers()
{
    sceGsSetDefDBuff(&doubleBuffer, GS_PSMCT32, 640, 224, 2, GS_PSMZ24, 1);
    // Present draws frame n into buffer n & 1 after its swap; the frame drawn
    // before the first Present goes to buffer 1, as if frame -1 had swapped.
    sceGsSwapDBuff(&doubleBuffer, 1);
    // Frame 0 is next, so the first Present swaps with 0.
    frameCounter = 0;
}

void InitVideo()
{
    // Allocation happens only while surfaces[0] is null; later calls, such as from ResetVideo,
    // keep the memory and only reset descriptors and alphas.
    if (!surfaces[0]) {
        for (int i = 0; i < kSurfaceCount; ++i) {
            surfaces[i] = allocateAligned<uint8_t>(kSurfaceBytes);
            palettes[i] = allocateAligned<uint32_t>(kPaletteBytes);
        }
        pauseSurface = allocateAligned<uint8_t>(kPauseSize * kPauseSize);
        pausePalette = allocateAligned<uint32_t>(kPaletteBytes);
        blackPalette = allocateAligned<uint32_t>(kPaletteBytes);
        previewSurface = allocateAligned<uint32_t>(kPreviewWidth * kPreviewHeight * 4);
    }
    pauseTexture = TextureDesc{kPauseSize, kPauseSize, 8, 8, kFormat8, 1, 1, pauseSurface, pausePalette};
    pauseSourceRect = {0, 0, 256, 256};
    // The pause overlay covers only the game window; the black texture covers the whole 640 x 224
    // frame.
    pauseDestRect = kGameWindow;
    blackTexture = TextureDesc{kPauseSize, kPauseSize, 8, 8, kFormat8, 1, 0, pauseSurface, blackPalette};
    blackSourceRect = {0, 0, 256, 256};
    blackDestRect = {0, 0, 640, 224};
    previewTexture =
        TextureDesc{kPreviewWidth, kPreviewHeight, 9, 8, kFormat32, 4, 0, previewSurface, nullptr};
    previewSourceRect = {0, 0, 320, 240};
    // The menu art's preview box (160, 100)-(480, 340) in frame pixels.
    VideoRect art = {160, 100, 480, 340};
    // 0.9375 is 600 / 640 and 0.95535713 is 214 / 224, the game window's size over the frame's.
    // Traced: x0 = 180 x 0.9375 = 168.75, cut to 168; y1 = 345 x 0.9554 = 329.6, cut to 329,
    // halved to 164, less 7 gives 157.
    previewDestRect.x0 = int32_t(float(art.x0 + 20) * 0.9375f);
    previewDestRect.x1 = int32_t(float(art.x1 + 20) * 0.9375f);
    previewDestRect.y0 = int32_t(float(art.y0 + 5) * 0.95535713f) / 2;
    previewDestRect.y1 = int32_t(float(art.y1 + 5) * 0.95535713f) / 2 - 7;
    for (uint8_t& a : SurfaceAlpha)
        a = 128;
}

void ResetVideo()
{
    // InitVideo first, so the buffers cleared below exist even on a first call.
    InitVideo();
    ClearSurfaces();
    std::memset(pauseSurface, 0, kPauseSize * kPauseSize);
    std::memset(pausePalette, 0, kPaletteBytes);
    std::memset(previewSurface, 0, kPreviewWidth * kPreviewHeight * 4);
    for (uint8_t* a : {EmulatorRed, EmulatorGreen, EmulatorBlue, EmulatorAlpha})
        std::memset(a, 0, 256);
    std::memset(UsesPaletteAlpha, 0, sizeof UsesPaletteAlpha);
    currentVideoFormat = kFormat8;
    currentBytesPerPixel = 1;
    // An empty descriptor has null pixels, which DrawTexturedQuad skips.
    galleryTexture = TextureDesc{};
    gallerySourceRect = galleryDestRect = VideoRect{};
    // The next packet goes to scratchpad half 0; InitScreenBuffers zeroes frameCounter.
    drawCounter = 0;
    InitScreenBuffers();
}

int NewVideoMode(int bits)
{
    // Alphas are reset even for an unsupported depth, which then leaves the format unchanged and
    // returns 0.
    for (uint8_t& a : SurfaceAlpha)
        a = 128;
    if (bits == 8) {
        currentVideoFormat = kFormat8;
        currentBytesPerPixel = 1;
        return 1;
    }
    if (bits == 16) {
        currentVideoFormat = kFormat16;
        currentBytesPerPixel = 2;
        return 1;
    }
    return 0;
}

void ClearSurfaces()
{
    for (int i = 0; i < kSurfaceCount; ++i) {
        std::memset(surfaces[i], 0, kSurfaceBytes);
        std::memset(palettes[i], 0, kPaletteBytes);
    }
}

// Null for any index outside the three surfaces.
uint8_t* YourRenderPointer(int i) { return (i >= 0 && i < kSurfaceCount) ? surfaces[i] : nullptr; }

void YourUpdatePalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue)
{
    // Surface 0 only, every entry opaque whatever EmulatorAlpha holds.
    convertPalette(palettes[0], red, green, blue, nullptr, 128);
}

void YourUpdateAlphaPalette(int surface, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                            const uint8_t* alpha, int usePaletteAlpha, int surfaceAlpha)
{
    if (surface < 0 || surface >= kSurfaceCount)
        return;
    // With usePaletteAlpha off, the low 8 bits of surfaceAlpha are scaled for every entry: 254
    // gives 127.
    convertPalette(palettes[surface], red, green, blue, usePaletteAlpha ? alpha : nullptr,
                   GsAlpha(uint32_t(surfaceAlpha) & 0xFF));
}

void UpdatePausePalette(const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* alpha)
{
    // Always per-colour alpha; a null alpha array would leave every entry at 0, invisible when
    // blended.
    convertPalette(pausePalette, red, green, blue, alpha, 0);
}

void DrawTexturedQuad(const TextureDesc& texture, const VideoRect& source, const VideoRect& destination)
{
    // A missing picture or zero size draws nothing and reads nothing; otherwise every call uploads
    // again before drawing.
    if (!texture.pixels || texture.width <= 0 || texture.height <= 0 || texture.bytesPerPixel <= 0)
        return;
    uploadTexture(texture);
    drawSprite(texture, source, destination);
}

void YourBlitFrame()
{
    if (thisGame >= 0 && thisGame < kGameCount) {
        // Never more than the three surfaces that exist.
        int count = std::min(EmulatorSurfaces[thisGame], kSurfaceCount);
        VideoRect source = sourceRectOf(thisGame);
        // Later surfaces go over earlier ones; blend 1 takes effect only in 8-bit mode.
        for (int i = 0; i < count; ++i)
            DrawTexturedQuad(surfaceTexture(i, 1), source, kGameWindow);
    }
    if (EmulationPaused == 0) {
        // The gallery goes before the preview so the preview covers their overlap; while paused
        // the pause overlay replaces both.
        if (show_type == 2)
            DrawTexturedQuad(galleryTexture, gallerySourceRect, galleryDestRect);
        if (drawPreview && thisGame == kMenuGame)
            DrawTexturedQuad(previewTexture, previewSourceRect, previewDestRect);
    } else {
        DrawTexturedQuad(pauseTexture, pauseSourceRect, pauseDestRect);
    }
    Present();
}

void BlitSimple8()
{
    // Blend 0 and 8-bit whatever the current mode, so surface 0 is drawn opaque even if its
    // palette alphas are 0, through the menu's source rectangle whatever thisGame is.
    TextureDesc texture{kSurfaceWidth, kSurfaceHeight, 10, 9, kFormat8, 1, 0, surfaces[0], palettes[0]};
    DrawTexturedQuad(texture, sourceRectOf(kMenuGame), kGameWindow);
    Present();
}

void Present()
{
    // The console goes into the frame before the wait and swap.
    sceDevConsDraw(consoleValue);
    int field = sceGsSyncV(0);
    // The half offset is set when the sync reports field 0 and cleared otherwise, on the draw
    // environment frameCounter & 1 selects.
    sceGsSetHalfOffset((frameCounter & 1) ? &doubleBuffer.draw1 : &doubleBuffer.draw0, 2048, 2048,
                       field == 0 ? 1 : 0);
    FlushCache(0);
    sceGsSwapDBuff(&doubleBuffer, int(frameCounter));
    ++frameCounter;
}

void BlackFrameBuffer()
{
    // blackPalette is all zero and blending is off, so every texel draws black at alpha 0 over the
    // whole frame.
    std::memset(pauseSurface, 0, kPauseSize * kPauseSize);
    DrawTexturedQuad(blackTexture, blackSourceRect, blackDestRect);
    Present();
}

void UploadGraphics(const uint8_t* pixels, const uint32_t* palette)
{
    // Uploads a full 1024 x 512 8-bit picture, two chunks, without drawing; DisplayGraphics draws
    // it.
    uploadTexture(TextureDesc{kSurfaceWidth, kSurfaceHeight, 10, 9, kFormat8, 1, 0, const_cast<uint8_t*>(pixels),
                              const_cast<uint32_t*>(palette)});
}

void DisplayGraphics()
{
    // Null pixels are never read: drawSprite is called directly, skipping the upload and
    // DrawTexturedQuad's guard, so whatever UploadGraphics last placed at kTextureBlock is drawn.
    // 512 source rows fill 256 lines from -16, two rows a line, so rows 0 to 31 fall above the
    // frame. There is no Present here.
    TextureDesc texture{kSurfaceWidth, kSurfaceHeight, 10, 9, kFormat8, 1, 0, nullptr, nullptr};
    drawSprite(texture, VideoRect{0, 0, 640, 512}, VideoRect{0, -16, 640, 240});
}

// Counts Present calls since InitScreenBuffers last ran.
uint32_t VideoFrameCounter() { return frameCounter; }
