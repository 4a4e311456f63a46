/*
 * Loads uncompressed BMP pictures of 8, 16, 24 or 32 bits into a power-of-two texture and places
 * that texture on screen for the picture viewer. LoadBitmap reads the header, has ReadBmpHeader
 * check it and work out the layout, reads the pixel rows and converts them top-down into
 * gallerySurface. It then sets galleryTexture and the image and source rectangles and calls
 * UpdateBitmap. UpdateBitmap turns the show_* box, zoom and pan globals into galleryDestRect,
 * which the CanMove* queries read. galleryDestRect only changes when UpdateBitmap runs, and
 * PictureViewerPowerOn frees the surface and zeroes all of this state.
 */
#include "picture_viewer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cd.h"

// The converted texture (128-byte aligned, owned here); null when no picture is loaded or after a
// failed load.
uint8_t* gallerySurface;
// File palette for 8-bit pictures, used only when the loaded picture has 8 bits per pixel.
uint32_t galleryPalette[256];
// The whole picture in inclusive pixel coordinates, e.g. 0,0 to 319,239 for a 320x240 file.
VideoRect galleryImageRect;
int32_t show_type;
int32_t show_game;
int32_t show_item;
// Nonzero: the zoomed and panned placement in frame coordinates; zero: the picture is fitted into
// the game window and zoom is ignored.
int32_t show_fullscreen;
int32_t show_x, show_y, show_w, show_h;
// Each zoom level grows the box by kZoomStep on every side and scales the pan offsets zoomPosX and
// zoomPosY.
int32_t zoomLevel, zoomPosX, zoomPosY;

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderSmallest = 40;
constexpr int kInfoHeaderLargest = 124;  // the version 5 header
constexpr int kPaletteBytes = 256 * 4;
// The largest header read: file header, version 5 header and a full palette.
constexpr int kHeaderBufferBytes = kFileHeaderBytes + kInfoHeaderLargest + kPaletteBytes;
constexpr int kLargestSide = 1024;
constexpr int kOpenAttempts = 5;
// Textures are uploaded from kTextureBlock up to the image parked there during
// a hand-off (blocks 16127 to 16382); a larger texture would overwrite it.
constexpr int kParkedImageBlock = 16127;
// The texture room in bytes, 256 per block between kTextureBlock and the parked image.
constexpr int kTextureBytesMost = (kParkedImageBlock - kTextureBlock) * 256;
// Field height and the offsets of the game window inside the frame.
constexpr int kFieldLines = 224;
constexpr int kFieldWidth = 640;
constexpr int kZoomStep = 50;

// Little-endian value of `bytes` bytes (at most 4), built from the highest byte down.
uint32_t readLE(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

int log2Of(int powerOfTwo)
{
    int n = 0;
    while ((1 << n) < powerOfTwo)
        ++n;
    return n;
}

// Smallest power of two at least `pixels`, never below 2: 11 gives 16.
int textureSide(int pixels)
{
    int side = 2;
    while (side < pixels)
        side *= 2;
    return side;
}

// The platform file of `path`, tried a few times as the disc may be slow;
// the last refusal when every try failed.
int openPicture(const char* path)
{
    int fd = -1;
    for (int attempt = 0; attempt < kOpenAttempts && fd < 0; ++attempt)
        fd = sceOpen(path, SCE_RDONLY);
    // On failure this is the last try's negative result, which cdOpenRefusal turns into text.
    return fd;
}

// Reads exactly n bytes at offset; false on a short or failed read.
bool readAt(int fd, uint32_t offset, uint8_t* buffer, int n)
{
    // Offsets past the int range are refused before seeking, because sceLseek takes an int.
    if (offset > 0x7FFFFFFFu || sceLseek(fd, int(offset), SCE_SEEK_SET) != int(offset))
        return false;
    int done = 0;
    while (done < n) {
        // A read may return fewer bytes than asked, so it loops until n are in.
        int got = sceRead(fd, buffer + done, n - done);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

// File row `row` (bottom-up) converted into texture row `line`.
void convertRow(const BmpLayout& b, const uint8_t* in, uint8_t* out)
{
    switch (b.bitsPerPixel) {
    case 8:
        std::memcpy(out, in, size_t(b.storedWidth));
        break;
    case 16:
        // The file keeps blue in the low bits, the GS red.
        for (int p = 0; p < b.storedWidth; ++p) {
            uint32_t v = readLE(in + 2 * p, 2);
            // Bit 15 is always set on the GS value; green (bits 5 to 9) stays where it is.
            uint16_t gs = uint16_t((v >> 10 & 31) | (v & 0x3E0) | (v & 31) << 10 | 0x8000);
            out[2 * p] = uint8_t(gs);
            out[2 * p + 1] = uint8_t(gs >> 8);
        }
        break;
    case 24:
        // Only pixels whose three bytes lie wholly inside the padded row are converted: width 2
        // gives stride 8 and 2 pixels, width 3 gives stride 12 and 4.
        for (int p = 0; 3 * p < b.stride - 2; ++p) {
            out[4 * p] = in[3 * p + 2];
            out[4 * p + 1] = in[3 * p + 1];
            out[4 * p + 2] = in[3 * p];
            out[4 * p + 3] = 255;
        }
        break;
    default:  // 32
        for (int p = 0; p < b.storedWidth; ++p) {
            out[4 * p] = in[4 * p + 2];
            out[4 * p + 1] = in[4 * p + 1];
            out[4 * p + 2] = in[4 * p];
            out[4 * p + 3] = 255;
        }
        break;
    }
}

void convertPalette(const uint8_t* entries, int available)
{
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = entries + 4 * i;
        // File entries are blue, green, red; any entry beyond the bytes actually read becomes
        // black.
        uint32_t colour = 4 * i + 3 < available ? uint32_t(e[0]) << 16 | uint32_t(e[1]) << 8 | e[2] : 0;
        galleryPalette[PalettePosition(i)] = 0x80000000u | colour;
    }
}

// Maps a frame coordinate into the game window of the field.
int32_t windowX(int32_t x) { return int32_t(float(x + 20) * 0.9375f); }
int32_t windowY(int32_t y) { return int32_t(float(y + 5) * 0.95535713f); }

}  // namespace

const char* ReadBmpHeader(const uint8_t* h, int bytes, BmpLayout& b)
{
    // Returns the reason as text, or nullptr on success; `b` is written only on success.
    if (bytes < kFileHeaderBytes + kInfoHeaderSmallest)
        return "too short for a BMP header";
    if (h[0] != 'B' || h[1] != 'M')
        return "not a BMP file";
    uint32_t infoBytes = readLE(h + 14, 4);
    if (infoBytes < kInfoHeaderSmallest || infoBytes > kInfoHeaderLargest ||
        kFileHeaderBytes + int(infoBytes) > bytes)
        return "unknown header";
    BmpLayout l{};
    uint32_t width = readLE(h + 18, 4), height = readLE(h + 22, 4);
    // Read unsigned, a negative (top-down) height counts as too large.
    if (width > kLargestSide || height > kLargestSide)
        return "larger than 1024 pixels";
    if (width < 2 || height < 2)
        return "smaller than 2 pixels";
    l.width = int32_t(width);
    l.height = int32_t(height);
    l.bitsPerPixel = int32_t(readLE(h + 28, 2));
    if (l.bitsPerPixel != 8 && l.bitsPerPixel != 16 && l.bitsPerPixel != 24 && l.bitsPerPixel != 32)
        return "unknown type";
    // A nonzero compression field is refused; only uncompressed pixels are read.
    if (readLE(h + 30, 4) != 0)
        return "unknown type";
    l.pixelOffset = readLE(h + 10, 4);
    l.paletteOffset = kFileHeaderBytes + int32_t(infoBytes);
    int fileBytesPerPixel = l.bitsPerPixel / 8;
    // Rows are padded to 4 bytes. Worked example, 24 bits and width 10: stride 32, storedWidth 11,
    // textureWidth 16, texelBytes 4.
    l.stride = (l.width * fileBytesPerPixel + 3) & ~3;
    l.storedWidth = (l.stride + fileBytesPerPixel - 1) / fileBytesPerPixel;
    l.texelBytes = l.bitsPerPixel == 24 ? 4 : fileBytesPerPixel;
    l.format = l.bitsPerPixel == 8 ? kFormat8 : l.bitsPerPixel == 16 ? kFormat16 : kFormat32;
    l.textureWidth = textureSide(l.storedWidth);
    l.textureHeight = textureSide(l.height);
    l.log2Width = log2Of(l.textureWidth);
    l.log2Height = log2Of(l.textureHeight);
    if (l.textureWidth * l.textureHeight * l.texelBytes > kTextureBytesMost)
        return "too large for the texture memory";
    b = l;
    return nullptr;
}

void UnloadBitmap()
{
    std::free(gallerySurface);
    gallerySurface = nullptr;
}

int LoadBitmap(const char* path)
{
    UnloadBitmap();
    int fd = openPicture(path);
    if (fd < 0) {
        std::printf("LoadBitmap, unable to open %s%s\n", path, cdOpenRefusal(fd).c_str());
        return 0;
    }
    // Zeroed so that a short read leaves zeros, not garbage, in the palette area.
    uint8_t header[kHeaderBufferBytes] = {};
    int headerBytes = sceRead(fd, header, kHeaderBufferBytes);
    BmpLayout b{};
    const char* reason = ReadBmpHeader(header, headerBytes > 0 ? headerBytes : 0, b);
    std::vector<uint8_t> pixels;
    if (!reason) {
        // Checked against the file's size before any buffer is made for it.
        const int64_t fileBytes = sceLseek(fd, 0, SCE_SEEK_END);
        const int64_t pixelBytes = int64_t(b.stride) * b.height;
        // The file's end is compared as 64-bit so a huge stride times height cannot wrap.
        if (int64_t(b.pixelOffset) + pixelBytes > fileBytes)
            reason = "truncated";
        else
            pixels.resize(size_t(pixelBytes));
        if (!reason && !readAt(fd, b.pixelOffset, pixels.data(), int(pixelBytes)))
            reason = "truncated";
    }
    sceClose(fd);
    if (reason) {
        if (std::strcmp(reason, "unknown type") == 0)
            std::printf("File is of unknown type: %s\n", path);
        else
            std::printf("LoadBitmap, %s: %s\n", reason, path);
        return 0;
    }

    size_t textureBytes = size_t(b.textureWidth) * size_t(b.textureHeight) * size_t(b.texelBytes);
    // aligned_alloc takes whole multiples of the alignment.
    gallerySurface = static_cast<uint8_t*>(std::aligned_alloc(128, (textureBytes + 127) / 128 * 128));
    if (!gallerySurface) {
        std::printf("LoadBitmap, out of memory: %s\n", path);
        return 0;
    }
    // Clears the padding columns and rows beyond the picture inside the power-of-two texture.
    std::memset(gallerySurface, 0, textureBytes);
    if (b.bitsPerPixel == 8)
        convertPalette(header + b.paletteOffset, headerBytes - b.paletteOffset);
    size_t rowBytes = size_t(b.textureWidth) * size_t(b.texelBytes);
    // BMP rows are stored bottom-up, so file row y goes to texture row height-1-y.
    for (int y = 0; y < b.height; ++y)
        convertRow(b, pixels.data() + size_t(y) * size_t(b.stride),
                   gallerySurface + size_t(b.height - 1 - y) * rowBytes);

    galleryTexture = TextureDesc{b.textureWidth, b.textureHeight, b.log2Width, b.log2Height, b.format,
                                 b.texelBytes, 0, gallerySurface,
                                 b.bitsPerPixel == 8 ? galleryPalette : palettes[0]};
    galleryImageRect = gallerySourceRect = VideoRect{0, 0, b.width - 1, b.height - 1};
    UpdateBitmap(1);
    return 1;
}

void UpdateBitmap(int)
{
    // Zoom only counts in fullscreen.
    const int32_t z = show_fullscreen ? zoomLevel : 0;
    if (!show_fullscreen)
        gallerySourceRect = galleryImageRect;
    const int32_t grow = show_fullscreen ? kZoomStep * z : 0;
    VideoRect box{show_x - grow, show_y - grow, show_x + show_w + grow, show_y + show_h + grow};
    // A loaded picture is at least 2 pixels each way, so neither span is 0.
    int32_t sourceWidth = gallerySourceRect.x1 - gallerySourceRect.x0;
    int32_t sourceHeight = gallerySourceRect.y1 - gallerySourceRect.y0;
    if (sourceWidth <= 0 || sourceHeight <= 0) {
        galleryDestRect = VideoRect{};
        return;
    }
    float sx = float(box.x1 - box.x0) / float(sourceWidth);
    float sy = float(box.y1 - box.y0) / float(sourceHeight);
    // The smaller scale keeps the aspect: box 640x448 and source spans 319x239 give 1.874, so the
    // picture ends near x 598 and y 448.
    float s = sx < sy ? sx : sy;
    VideoRect d{box.x0, box.y0, int32_t(float(show_x) + float(sourceWidth) * s),
                int32_t(float(show_y) + float(sourceHeight) * s)};
    if (show_fullscreen) {
        d.x0 += zoomPosX * z;
        d.x1 += zoomPosX * z;
        d.y0 += zoomPosY * z;
        d.y1 += zoomPosY * z;
        // Halved because frame coordinates have twice the lines of a 224-line field.
        d.y0 /= 2;
        d.y1 /= 2;
    } else {
        d.y0 /= 2;
        d.y1 /= 2;
        // Maps the picture into the game window: x 0 becomes 18 and y 0 becomes 4.
        d = VideoRect{windowX(d.x0), windowY(d.y0), windowX(d.x1), windowY(d.y1)};
    }
    galleryDestRect = d;
}

// True while the picture's bottom edge reaches past the field (y1 at least 225); the other three
// test their own edges the same way.
int CanMoveUp() { return galleryDestRect.y1 >= kFieldLines + 1; }
int CanMoveDown() { return galleryDestRect.y0 < 0; }
int CanMoveLeft() { return galleryDestRect.x1 >= kFieldWidth + 1; }
int CanMoveRight() { return galleryDestRect.x0 < 0; }

// Leaves no picture loaded and every rectangle, palette entry, show box and zoom value at zero.
void PictureViewerPowerOn()
{
    UnloadBitmap();
    std::memset(galleryPalette, 0, sizeof galleryPalette);
    galleryImageRect = VideoRect{};
    galleryTexture = TextureDesc{};
    gallerySourceRect = galleryDestRect = VideoRect{};
    show_fullscreen = 0;
    show_x = show_y = show_w = show_h = 0;
    zoomLevel = zoomPosX = zoomPosY = 0;
}
