// Pieces shared by the GS stand-in's units (memory, packet interpreter,
// double buffer and picture). Not for use outside platform/.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gs.h"

// GIF path input: quadwords as the DMA channel delivers them.
void gsGifInput(const Qword* data, size_t quadwords);
// Drops an unfinished GIF tag or image transfer.
void gsResetGifPath();
// Power-on registers and path.
void gsResetRegisters();
// Reads the pixels of the local-to-host transfer the registers describe.
// Returns the bytes delivered (short when the area leaves GS memory).
size_t gsReadTransfer(void* data, size_t bytes);
// One register write, as a GIF packet's A+D form makes it.
void gsWriteRegister(uint32_t address, uint64_t value);
uint64_t gsRegisterValue(uint32_t address);

// GS memory as it stands, for the stand-in's own units: unlike gsLocalMemory
// it does not first draw what has been put off (gsDrawPutOff).
uint8_t* gsMemory();
// Maps or re-creates GS memory; `fresh` forces new zeroed memory.
void gsMapMemory(bool fresh);
// Every byte of GS memory zero again, without writing them where the memory
// file allows.
void gsZeroMemory();

// Bytes per pixel of a pixel format as stored in GS memory (0 = unsupported).
uint32_t gsBytesPerPixel(uint32_t format);

// The movie player's field: shows `picture` (640 x 448, bytes red, green,
// blue, 255; null keeps the picture as it is) and ends the field as a
// vertical blank does (paced in a window, hostFieldEnded).
void gsShowMovieField(const uint32_t* picture);
// In a window: whether the next field's time has come. Headless: never.
bool gsFieldDue();

// ---- Filtered colours kept across fields (gs_kept_spans.cpp) ---------------

// The registers and vertices that decide a sprite's pixels and taps: PRIM,
// FRAME_1, XYOFFSET_1, SCISSOR_1, TEX0_1, TEX1_1, CLAMP_1 and TEXA; x, y, u,
// v and colour of both vertices.
struct GsSpriteKey {
    uint64_t registers[8];
    int32_t vertices[10];
    bool operator==(const GsSpriteKey&) const = default;
};

// The texels a sprite's taps read: for each row of pixels the byte address
// of its first and its second row of taps, and the byte columns
// [columnStart, columnEnd) read in every one; and the palette of an indexed
// texture (else null).
struct GsTexelsRead {
    int32_t rows;
    const uint32_t* rowFirst;
    const uint32_t* rowSecond;
    uint32_t columnStart, columnEnd;
    const uint32_t* clut;
};

// Pixels [start, stop) of a row, of one colour before blending, or
// (`listed`) of the colours of a list from index `colour` on.
struct GsSpan {
    int32_t start, stop;
    uint32_t colour;
    bool listed;
};
// A row's spans: [first, end) of a sprite's list.
struct GsRowSpans {
    int32_t first, end;
};

// A sprite's spans, row after row, each row's, and the listed spans' colours.
struct GsKeptRows {
    std::vector<GsSpan> spans;
    std::vector<GsRowSpans> rows;
    std::vector<uint32_t> colours;
    int putOffDraws = 0;  // draws put off that are to draw these (gsDrawPutOff)
};

struct GsKeptSpans {
    GsKeptRows* rows;  // the spans kept for the sprite
    // Per row: 1 where the kept spans are not the row's own (the texels
    // changed, or nothing is kept yet): the caller draws those rows afresh
    // and keeps their spans in place of those.
    const uint8_t* changed;
    int32_t changedRows;
    // The alpha all palette colours share (-1: none), which then every colour
    // has: it replaces the alpha of colours kept with another.
    int paletteAlpha;
};

// The spans kept for a large filtered sprite of `pixels` pixels, and which of
// its rows are to be drawn afresh; false when the sprite is not kept.
bool gsKeptSpans(const GsSpriteKey& key, const GsTexelsRead& read, size_t pixels, GsKeptSpans& kept);
// The field has ended: sprites are counted afresh.
void gsKeptSpansFieldEnded();
// Power-on: nothing kept.
void gsForgetKeptSpans();

// ---- Draws put off (gs.cpp) -------------------------------------------------
// Fills and sprites drawn from kept spans wait until something else reads or
// writes GS memory where they draw, and are then drawn in their order.

// Draws all that has been put off.
void gsDrawPutOff();
// The same, before GS memory in [start, end) is read or written.
void gsDrawPutOffOver(uint64_t start, uint64_t end);
// GS memory zeroed or replaced: what has been put off is dropped.
void gsForgetPutOff();
