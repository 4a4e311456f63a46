// Filtered colours kept from one field to the next. The front end draws its
// menu layers afresh every field from textures that mostly stay the same, and
// filtering them is most of the cost of drawing the picture. A large
// sprite's colours (before they are blended over the frame), as the spans of
// one colour each row is drawn in and the colours between them, are kept
// with everything they came from: the registers and vertices, the palette and
// every texel the taps read. When the sprite comes again with the same
// registers and palette, each row whose texels are all the same takes its
// spans from here; only the others are filtered again. A palette whose
// alphas are all one value mixes to that alpha everywhere, so one that
// changes only that alpha (a layer fading) still finds its colours.
//
// Layers drawn with the same registers differ only in their texels: a
// sprite is known by its registers and by how many sprites with the same
// ones came before it in the field.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gs_internal.h"

namespace {

constexpr int kEntries = 8;  // a few layers, in each buffer of a double buffer
// Sprites smaller than this filter cheaper than they compare; larger ones
// are not kept, which bounds the memory the entries hold.
constexpr size_t kFewestPixels = size_t(1) << 14, kMostPixels = size_t(1) << 19;
constexpr size_t kMostTexelBytes = size_t(2) << 20;
constexpr int kLongestPause = 64;  // draws between tries to keep a changing sprite

struct Entry {
    bool used = false;
    long lastUse = 0;
    GsSpriteKey key{};
    int order = 0;  // sprites with the same key before it in the field
    bool indexed = false;
    uint32_t clut[256] = {};
    std::vector<uint8_t> texels;  // each row's texel rows, as forEachTexelRow visits them
    GsKeptRows rows;
    std::vector<uint8_t> changed;  // per row: its texels differ from those kept
    // Times in a row that most of the sprite's rows came with other texels,
    // and the draws to go before it is kept again.
    int changes = 0;
    int pause = 0;
};

Entry entries[kEntries];
long uses = 0;

// The keys of the field's kept sprites so far, and how many came with each.
struct KeyCount {
    GsSpriteKey key;
    int count;
};
std::vector<KeyCount> fieldKeys;

int orderInField(const GsSpriteKey& key)
{
    for (KeyCount& k : fieldKeys)
        if (k.key == key)
            return k.count++;
    fieldKeys.push_back({key, 1});
    return 0;
}

// The alpha all 256 palette colours share, or -1.
int paletteAlpha(const uint32_t* clut)
{
    const uint32_t alpha = clut[0] >> 24;
    for (int i = 1; i < 256; ++i)
        if (clut[i] >> 24 != alpha)
            return -1;
    return int(alpha);
}

// Whether the palette gives the kept colours: the same colours, or the same
// but for one alpha shared by all in both.
bool samePalette(const Entry& e, const uint32_t* clut)
{
    if (std::memcmp(e.clut, clut, sizeof e.clut) == 0)
        return true;
    if (paletteAlpha(e.clut) < 0 || paletteAlpha(clut) < 0)
        return false;
    for (int i = 0; i < 256; ++i)
        if ((e.clut[i] ^ clut[i]) & 0x00FFFFFF)
            return false;
    return true;
}

// Each row of pixels' texel rows, as `row` (0 to rows - 1): the first tap's
// row, then the second's where it is another row.
template <typename Visit>
void forEachTexelRow(const GsTexelsRead& read, Visit visit)
{
    const uint8_t* m = gsMemory();
    for (int32_t r = 0; r < read.rows; ++r) {
        visit(r, m + read.rowFirst[r] + read.columnStart);
        if (read.rowSecond[r] != read.rowFirst[r])
            visit(r, m + read.rowSecond[r] + read.columnStart);
    }
}

size_t texelBytes(const GsTexelsRead& read)
{
    size_t rows = 0;
    for (int32_t r = 0; r < read.rows; ++r)
        rows += read.rowSecond[r] != read.rowFirst[r] ? 2 : 1;
    return rows * (read.columnEnd - read.columnStart);
}

// Keeps every texel row the sprite reads: all its rows are to be drawn.
void keepAll(Entry& e, const GsTexelsRead& read, size_t bytes)
{
    e.indexed = read.clut != nullptr;
    if (read.clut)
        std::memcpy(e.clut, read.clut, sizeof e.clut);
    e.texels.resize(bytes);
    uint8_t* kept = e.texels.data();
    const size_t rowBytes = read.columnEnd - read.columnStart;
    forEachTexelRow(read, [&](int32_t, const uint8_t* row) {
        std::memcpy(kept, row, rowBytes);
        kept += rowBytes;
    });
    e.changed.assign(size_t(read.rows), 1);
}

// Marks the rows whose texels differ from those kept, and keeps the new
// ones; returns how many rows differ.
int32_t keepChangedRows(Entry& e, const GsTexelsRead& read)
{
    std::fill(e.changed.begin(), e.changed.end(), 0);
    uint8_t* kept = e.texels.data();
    const size_t rowBytes = read.columnEnd - read.columnStart;
    int32_t changed = 0;
    forEachTexelRow(read, [&](int32_t r, const uint8_t* row) {
        if (std::memcmp(kept, row, rowBytes) != 0) {
            std::memcpy(kept, row, rowBytes);
            changed += !e.changed[size_t(r)];
            e.changed[size_t(r)] = 1;
        }
        kept += rowBytes;
    });
    return changed;
}

Entry& freeEntry()
{
    Entry* e = &entries[0];
    for (Entry& candidate : entries)
        if (!candidate.used || (e->used && candidate.lastUse < e->lastUse))
            e = &candidate;
    return *e;
}

}  // namespace

bool gsKeptSpans(const GsSpriteKey& key, const GsTexelsRead& read, size_t pixels, GsKeptSpans& kept)
{
    const size_t bytes = texelBytes(read);
    if (pixels < kFewestPixels || pixels > kMostPixels || bytes > kMostTexelBytes)
        return false;
    const int order = orderInField(key);
    Entry* e = std::find_if(std::begin(entries), std::end(entries), [&](const Entry& candidate) {
        return candidate.used && candidate.key == key && candidate.order == order;
    });
    // Spans that draws put off are still to draw are drawn before they change.
    if (e != std::end(entries) ? e->rows.putOffDraws > 0 : freeEntry().rows.putOffDraws > 0)
        gsDrawPutOff();
    if (e == std::end(entries)) {
        e = &freeEntry();
        *e = Entry{};
        e->used = true;
        e->key = key;
        e->order = order;
        keepAll(*e, read, bytes);
    } else if (e->pause > 0) {
        --e->pause;
        return false;
    } else if (e->indexed != (read.clut != nullptr) || (read.clut && !samePalette(*e, read.clut))) {
        keepAll(*e, read, bytes);
    } else {
        if (read.clut)
            std::memcpy(e->clut, read.clut, sizeof e->clut);
        // A sprite whose rows mostly keep changing is kept again only after a
        // pause that doubles each time.
        if (keepChangedRows(*e, read) > read.rows / 2) {
            e->changes = std::min(e->changes + 1, 8);
            if (e->changes >= 2)
                e->pause = std::min(1 << (e->changes - 1), kLongestPause);
        } else {
            e->changes = 0;
        }
    }
    e->lastUse = ++uses;
    kept = {&e->rows, e->changed.data(), int32_t(std::count(e->changed.begin(), e->changed.end(), 1)),
            read.clut ? paletteAlpha(read.clut) : -1};
    return true;
}

void gsKeptSpansFieldEnded() { fieldKeys.clear(); }

void gsForgetKeptSpans()
{
    fieldKeys.clear();
    for (Entry& e : entries)
        e = Entry{};
    uses = 0;
}
