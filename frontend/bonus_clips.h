// Vivud clips and pictures: turns a (game, item) choice of the bonus pages
// into a disc path, plays a movie clip in place (or hands the promotional
// clips, game 26, to the movie-player program), shows a clip's still frame
// or a gallery picture in a box of the page or full-screen, and tells the
// menu handler when a clip has finished.
//
// Disc paths (n = item + 1, code = the game's GameStrings entry):
//   clip         cdrom0:\MOVIES\<code>\<code>-n.PSS;1
//   still frame  cdrom0:\FRAMES\<code>\<code>-n.BMP;1
//   picture      cdrom0:\PICTURES\<code>\<code>-n.BMP;1
#pragma once
#include <cstdint>

// show_type, show_game, show_item: with the viewer's state.
#include "picture_viewer.h"

// 0 no clip, 2 a clip has just been played, 1 the same clip chosen again
// after playing (paused).
extern int32_t clip_mode;
// End polls counted while clip_mode is 2.
extern int32_t clip_position;

// Plays clip `item` of `game` (it returns when the clip has ended or was
// aborted), or toggles the paused state when it is the clip shown. Game 14
// does nothing; a game without clips plays game 17's; game 26 starts the
// movie player. The box and the last argument are not used.
void PlayOrPauseClip(int game, int item, int x, int y, int w, int h, int);
// Stops showing a clip, releases the movie player, resumes PCM output.
void UnloadClip();
// Shows the still frame of clip `item` in the box (x, y, w, h) of the page.
void PreviewClip(int game, int item, int x, int y, int w, int h);
// Shows gallery picture `item` in the box.
void PreviewPicture(int game, int item, int x, int y, int w, int h);
// Shows gallery picture `item` full-screen (loaded only when it is not the
// picture shown already); the further arguments are not used.
void ViewPicture(int game, int item, const uint8_t* caption, int x, int y, int w, int h);
// 1 once after a clip has been played, else 0.
int ClipJustReachedEnd();

// Builds the disc path of `folder` ("MOVIES", "FRAMES" or "PICTURES") for
// item `item` of `game` into `path` (1024 bytes); false for a game outside
// the table.
bool BonusItemPath(char* path, const char* folder, int game, int item, const char* extension);

// Nothing shown, no clip (tests).
void BonusClipsPowerOn();
// Every media unit at power-on: no clip and the movie player released, no
// picture, no preview, every menu sound silent (tests).
void ResetMediaToPowerOn();
