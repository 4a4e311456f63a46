// SCAFFOLDING (see scaffold.h): minimal stand-ins replaced by the preview,
// bonus, menu-sound and movie units when they land.
#include "scaffold.h"

#include "shell.h"

int32_t show_fullscreen;
int32_t show_type;

// One-byte placeholders: no recording is played yet.
const uint8_t MenuSoundFlare[1] = {0};
const uint8_t MenuSoundBG[1] = {0};
const uint8_t MenuSoundTextNav[1] = {0};
const uint8_t MenuSoundIconNav[1] = {0};
const uint8_t MenuSoundTextCancel[1] = {0};
const uint8_t MenuSoundTextAccept[1] = {0};
const uint8_t MenuSoundError[1] = {0};
const uint8_t LoadingWaitSound[1] = {0};
const uint8_t VivudSoundBG[1] = {0};

void ResetScaffoldState() {
  show_fullscreen = 0;
  show_type = 0;
}

// Always reports no preview, so the shell's drawPreview stays 0 and the shell never draws a
// preview.
int PreviewFrame(uint32_t*, int) { return 0; }
void InitPreview() {}
void DeInitPreview() {}
void SelectPreview(int) {}
void StopPreview() {}

void PlayOrPauseClip(int, int, int, int, int, int, int) {}
void UnloadClip() { show_type = 0; }
void PreviewClip(int, int, int, int, int, int) {}
void PreviewPicture(int, int, int, int, int, int) {}
void ViewPicture(int, int, uint8_t*, int, int, int, int) {}
int ClipJustReachedEnd() { return 0; }

void SetMenuSound(const uint8_t*, int, int) {}
int QueryMenuSoundsPlaying() { return 0; }
// QueryMenuSoundsPlaying is always 0 here, so the result follows EmulationPaused alone: a paused
// game gets 1 and skips its logic.
int UseMenuSoundInGame() { return EmulationPaused != 0 || QueryMenuSoundsPlaying() != 0; }
void StopMenuSounds() {}

// Writes silence into count samples of each channel, stepping by stride; for example, with stride
// 2 only every second slot is written, and count 0 writes nothing.
void EmulatorMenuSound(int, int16_t* left, int16_t* right, int count, int stride) {
  for (int i = 0; i < count; ++i) {
    left[i * stride] = 0;
    right[i * stride] = 0;
  }
}


// Reports success for any path without opening it.
int LoadMpeg(const char*) { return 1; }
void UnloadMpeg() {}
