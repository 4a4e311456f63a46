// SCAFFOLDING: stand-ins for functions and state of the preview, bonus-clip,
// picture, menu-sound and movie units that the shell, pads, video, sound and
// menu units call. They carry the real names and signatures and do the least
// (silence, "not showing"). The media issue replaces them unit by unit:
// delete the stand-in here when its real definition lands.
#pragma once
#include <cstdint>

// Animated previews: streams the next preview step; 1 while one is showing.
int PreviewFrame(uint32_t* surface, int pitch);
// Set up at menu start (safe to call again: a second call releases what the
// first set up), released when the menu hands over to a game.
void InitPreview();
void DeInitPreview();
void SelectPreview(int game);
void StopPreview();

// Bonus clips and pictures.
void PlayOrPauseClip(int game, int item, int x, int y, int w, int h, int);
void UnloadClip();
void PreviewClip(int game, int item, int x, int y, int w, int h);
void PreviewPicture(int game, int item, int x, int y, int w, int h);
void ViewPicture(int game, int item, uint8_t* caption, int x, int y, int w, int h);
int ClipJustReachedEnd();

// Menu sound effects.
extern const uint8_t MenuSoundFlare[];
extern const uint8_t MenuSoundBG[];
extern const uint8_t MenuSoundTextNav[];
extern const uint8_t MenuSoundIconNav[];
extern const uint8_t MenuSoundTextCancel[];
extern const uint8_t MenuSoundTextAccept[];
extern const uint8_t MenuSoundError[];
extern const uint8_t LoadingWaitSound[];
extern const uint8_t VivudSoundBG[];
void SetMenuSound(const uint8_t* image, int on, int loop);
int UseMenuSoundInGame();
void EmulatorMenuSound(int game, int16_t* left, int16_t* right, int count, int stride);
int QueryMenuSoundsPlaying();
void StopMenuSounds();

// Picture viewer state.
extern int32_t show_fullscreen;  // 1 while a picture is shown full-screen
extern int32_t show_type;        // 0 nothing, 1 movie clip, 2 picture

// Movie playback hooks.
int LoadMpeg(const char* path);
void UnloadMpeg();

// Puts the stand-ins' own state back to power-on.
void ResetScaffoldState();
