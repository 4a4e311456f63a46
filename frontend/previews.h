// Animated previews: the highlighted game's short looping animation on the
// selection screen. Each game's animation is one member of "previews.sr", a
// run of 22528-byte frames:
//
//   offset 0      3072 bytes  256 tiles of 2 x 2 pixels, 3 bytes a pixel
//                             (top left, top right, bottom left, bottom right)
//   offset 3072  19200 bytes  160 x 120 tile numbers, rows from the top
//   offset 22272   256 bytes  not read
//
// A pixel's bytes b0 b1 b2 become the 32-bit output pixel 0x40 b0 b1 b2 (b0 in
// bits 16-23), so a frame is a 320 x 240 picture. The member streams into a
// ring of 15 frames with asynchronous archive reads; PreviewFrame shows one
// new frame every fourth call (one call a pass) and loops at the member's end.
//
// Two forms: most programs open every game's member when the menu starts and
// restart the stream on the next frame after a new game is selected; HOLMG,
// GLEDDO, ZOFF and VORQS (ProgramProfile::keepsOnePreviewOpen) open only the
// selected game's member and start reading it at once.
#pragma once
#include <cstdint>

constexpr int kPreviewFrameBytes = 22528;
constexpr int kPreviewRingFrames = 15;
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

// Player state, kept together so that tests can look at it.
struct PreviewState {
    uint8_t* preview_buffer;      // the ring of 15 frames; null when there is none
    uint32_t tiles[256][4];       // tile table of the frame shown, as output pixels
    int32_t lastid;               // game selected; -1 none
    int32_t PreviewHandle[26];    // first form: a member handle per game, -1 none
    int32_t handle;               // second form: the open member, -1 none
    int32_t lastread;             // first form: handle of the last read started, -1 none
    int32_t init_preview;         // first form: a restart of the stream is due
    int32_t play;                 // ring slot of the next frame shown
    int32_t read;                 // ring slot the next read fills
    int32_t tick;                 // calls since the restart; a frame every fourth
    int32_t nframes;              // frames in the member
    int32_t pos;                  // frames requested since the start or the last rewind
};
extern PreviewState previewState;

// Sets the player up when the menu starts; releases a previous set-up first,
// so calling it again is safe.
void InitPreview();
// Releases the player when the menu hands over to a game.
void DeInitPreview();
void SelectPreview(int game);
void StopPreview();
// Streams and shows the next step into `surface` (32-bit pixels, `pitch`
// pixels a row); 1 while a preview is showing, 0 when none is selected or
// the selected game has none.
int PreviewFrame(uint32_t* surface, int pitch);

// Power-on state (no ring, nothing open); tests.
void PreviewPowerOn();
