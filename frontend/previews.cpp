#include "previews.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive.h"
#include "game_table.h"
#include "program.h"
#include "shell.h"

PreviewState previewState;

namespace {

constexpr int kRingBytes = kPreviewRingFrames * kPreviewFrameBytes;
constexpr int kTileTableBytes = 256 * 12;
constexpr int kTilesAcross = kPreviewWidth / 2;
constexpr int kTilesDown = kPreviewHeight / 2;
constexpr uint32_t kPixelTop = 0x40000000u;
// bin_lseek mode: position from the member's start.
constexpr int kFromStart = 1;

PreviewState& s = previewState;

bool onePreviewForm() { return thisProgram.keepsOnePreviewOpen; }

const char* memberName(int game)
{
    return game >= 0 && game < kGameCount ? PreviewFile[game] : "";
}

int openMember(int game)
{
    const char* name = memberName(game);
    return name[0] ? bin_open(name) : -1;
}

void waitForRead(int handle)
{
    while (!bin_read_async_done(handle)) {
    }
}

bool readPending(int handle) { return !bin_read_async_done(handle); }

// The member handle the stream reads from, -1 when there is none.
int streamHandle()
{
    if (onePreviewForm())
        return s.handle;
    return s.lastid >= 0 && s.lastid < kGameCount ? s.PreviewHandle[s.lastid] : -1;
}

// Starts the stream of `handle` from its first frame. A member shorter than
// the ring fills only its own frames: the ring is cleared and the slots past
// them are never shown, so no frame of the previous game appears. Returns
// false when the member holds no whole frame.
bool restartStream(int handle)
{
    s.nframes = bin_size(handle) / kPreviewFrameBytes;
    if (s.nframes <= 0) {
        std::printf("Preview, member of game %d holds no whole frame\n", int(s.lastid));
        return false;
    }
    std::memset(s.preview_buffer, 0, kRingBytes);
    bin_lseek(handle, 0, kFromStart);
    s.pos = std::min(s.nframes, kPreviewRingFrames);
    bin_read_async(handle, s.preview_buffer, s.pos * kPreviewFrameBytes);
    s.play = 0;
    s.read = s.pos % kPreviewRingFrames;
    s.tick = -1;
    return true;
}

// Frame `slot` of the ring into the surface as 2 x 2 blocks.
void showFrame(int slot, uint32_t* surface, int pitch)
{
    const uint8_t* frame = s.preview_buffer + slot * kPreviewFrameBytes;
    for (int t = 0; t < 256; ++t)
        for (int k = 0; k < 4; ++k) {
            const uint8_t* p = frame + t * 12 + k * 3;
            s.tiles[t][k] = kPixelTop | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    const uint8_t* map = frame + kTileTableBytes;
    for (int r = 0; r < kTilesDown; ++r) {
        uint32_t* top = surface + size_t(2 * r) * size_t(pitch);
        uint32_t* bottom = top + pitch;
        for (int c = 0; c < kTilesAcross; ++c) {
            const uint32_t* tile = s.tiles[map[r * kTilesAcross + c]];
            top[2 * c] = tile[0];
            top[2 * c + 1] = tile[1];
            bottom[2 * c] = tile[2];
            bottom[2 * c + 1] = tile[3];
        }
    }
}

// Shows a frame every fourth call and refills the free slots of the ring.
int stepStream(int handle, uint32_t* surface, int pitch)
{
    ++s.tick;
    if (s.tick % 4 == 0) {
        int next = (s.play + 1) % kPreviewRingFrames;
        if (next == s.read || readPending(handle)) {
            // Tried again on the next call; the refill below still runs, so a
            // ring holding a single frame fills up.
            --s.tick;
        } else {
            showFrame(s.play, surface, pitch);
            s.play = next;
        }
    }
    if (s.play == s.read || readPending(handle))
        return 1;
    int count = s.read < s.play ? s.play - s.read : kPreviewRingFrames - s.read;
    if (s.pos >= s.nframes) {
        bin_lseek(handle, 0, kFromStart);  // the animation loops
        s.pos = 0;
    }
    count = std::min(count, s.nframes - s.pos);
    s.lastread = handle;
    bin_read_async(handle, s.preview_buffer + s.read * kPreviewFrameBytes, count * kPreviewFrameBytes);
    s.read = (s.read + count) % kPreviewRingFrames;
    s.pos += count;
    return 1;
}

void closeOneMember()
{
    if (s.handle >= 0) {
        waitForRead(s.handle);
        bin_close(s.handle);
    }
    s.handle = -1;
}

// Frees the ring and closes what is open, leaving the archive as it is.
void releasePlayer()
{
    if (onePreviewForm()) {
        closeOneMember();
    } else {
        if (s.lastread >= 0)
            waitForRead(s.lastread);
        s.lastid = -1;
        for (int32_t& h : s.PreviewHandle) {
            if (h >= 0)
                bin_close(h);
            h = -1;
        }
    }
    std::free(s.preview_buffer);
    s.preview_buffer = nullptr;
    s.lastread = -1;
}

}  // namespace

void PreviewPowerOn()
{
    std::free(s.preview_buffer);
    std::memset(&s, 0, sizeof s);
    s.lastid = -1;
    s.handle = -1;
    s.lastread = -1;
    for (int32_t& h : s.PreviewHandle)
        h = -1;
}

void InitPreview()
{
    // The menu starts at start-up and again on every switch into it: release
    // the previous set-up first, or its ring and handles would be lost.
    releasePlayer();
    s.preview_buffer = static_cast<uint8_t*>(std::aligned_alloc(64, kRingBytes));
    if (!s.preview_buffer)
        return;
    bin_init("previews.sr");
    s.lastid = -1;
    s.lastread = -1;
    s.handle = -1;
    if (onePreviewForm())
        return;
    for (int game = 0; game < kGameCount; ++game)
        s.PreviewHandle[game] = openMember(game);
}

void DeInitPreview()
{
    if (onePreviewForm()) {
        if (s.handle >= 0)
            waitForRead(s.handle);
    } else if (s.lastread >= 0) {
        waitForRead(s.lastread);
    }
    StopPreview();
    releasePlayer();
    // Leaves no archive current. (Initialising with the name of a file that
    // does not exist would do the same, but print that it could not open it.)
    bin_init(nullptr);
}

void SelectPreview(int game)
{
    if (!onePreviewForm()) {
        if (game != s.lastid) {
            s.lastid = game;
            if (s.preview_buffer)
                s.init_preview = 1;
        }
        return;
    }
    if (game == s.lastid && s.handle >= 0)
        return;
    s.lastid = game;
    if (!s.preview_buffer)
        return;
    closeOneMember();
    s.handle = openMember(game);
    if (s.handle >= 0 && !restartStream(s.handle)) {
        bin_close(s.handle);
        s.handle = -1;
    }
}

void StopPreview()
{
    if (onePreviewForm())
        closeOneMember();
    else
        s.lastid = -1;
}

int PreviewFrame(uint32_t* surface, int pitch)
{
    if (!s.preview_buffer || !surface || pitch < kPreviewWidth)
        return 0;
    int handle = streamHandle();
    if (handle < 0)
        return 0;
    if (!onePreviewForm() && s.init_preview) {
        if (s.lastread >= 0 && readPending(s.lastread))
            return 1;
        s.init_preview = 0;
        s.lastread = handle;
        if (!restartStream(handle))
            s.nframes = 0;
    }
    if (s.nframes <= 0)
        return 0;
    return stepStream(handle, surface, pitch);
}
