/*
 * Turns choices on the bonus pages into disc paths and drives the viewer state that the picture
 * viewer shares (show_type, show_game, show_item and the box). Clips set show_type to 1, while
 * still frames and pictures set it to 2. Each entry point first compares the choice with what is
 * already shown. Choosing the same clip again only flips clip_mode between playing and paused, and
 * showing the same picture again only redraws it in its new box without reading the disc. After a
 * clip has been played, ClipJustReachedEnd is polled to learn once that it has finished.
 */
#include "bonus_clips.h"

#include <cstdio>
#include <cstring>

#include "game_table.h"
#include "handoff.h"
#include "menu_sounds.h"
#include "movie_hooks.h"
#include "pcm.h"
#include "previews.h"
#include "shell.h"

int32_t clip_mode;
int32_t clip_position;

namespace {

constexpr int kPathBytes = 1024;
// Entry 26 of the movie columns: the promotional clips of the movie player.
constexpr int kPromotionalClips = 26;
// The game whose clips stand in for a game without any.
constexpr int kStandInClipGame = 17;
constexpr int kBonusEntries = 27;

// A type of 1 means a clip and 2 means a still frame or gallery picture, as set by the functions
// below.
bool isShown(int type, int game, int item)
{
    return show_type == type && show_game == game && show_item == item;
}

// Puts the picture at `path` in the box; loads it only when it is new.
void showPicture(bool isNew, const char* folder, int game, int item)
{
    // The type is set before loading, so a failed path or load must reset it to 0, leaving nothing
    // stale to draw.
    show_type = 2;
    if (!isNew) {
        UpdateBitmap(1);
        return;
    }
    char path[kPathBytes] = {};
    if (!BonusItemPath(path, folder, game, item, "BMP") || !LoadBitmap(path))
        show_type = 0;
}

void setBox(int x, int y, int w, int h)
{
    show_x = x;
    show_y = y;
    show_w = w;
    show_h = h;
}

}  // namespace

bool BonusItemPath(char* path, const char* folder, int game, int item, const char* extension)
{
    // The buffer is cleared first so that a false return leaves an empty string; callers must pass
    // kPathBytes bytes.
    std::memset(path, 0, kPathBytes);
    if (game < 0 || game >= kBonusEntries)
        return false;
    const char* code = GameStrings[game];
    // For example, game 15 with code VORQ and item 1 gives cdrom0:\MOVIES\VORQ\VORQ-2.PSS;1.
    std::snprintf(path, kPathBytes, "cdrom0:\\%s\\%s\\%s-%i.%s;1", folder, code, code, item + 1, extension);
    return true;
}

void PlayOrPauseClip(int game, int item, int, int, int, int, int)
{
    const bool isNew = !isShown(1, game, item);
    if (game == kMenuGame || game < 0 || game >= kBonusEntries)
        return;
    if (NumMovies[game] == 0)
        game = kStandInClipGame;
    // An item past the clip count falls back to the first clip, so with two clips item 2 plays
    // clip 0.
    if (item < 0 || item >= NumMovies[game])
        item = 0;
    show_game = game;
    show_item = item;
    show_type = 1;
    setBox(0, 0, 640, 224);
    // The mode goes from 0 or 1 to 2 and from 2 to 1, so the first choice plays, the second pauses
    // and the third resumes.
    clip_mode = clip_mode == 2 ? 1 : 2;
    if (!isNew)
        return;
    char path[kPathBytes];
    BonusItemPath(path, "MOVIES", game, item, "PSS");
    // Promotional clips go to another program, so menu PCM is not paused for them.
    if (game == kPromotionalClips) {
        LaunchMovieELF(path);
        return;
    }
    // Menu PCM stays paused while the clip plays, and UnloadClip resumes it.
    DirectPCM_Pause();
    LoadMpeg(path);
}

void UnloadClip()
{
    show_type = 0;
    clip_mode = 0;
    UnloadMpeg();
    InterlaceVSync();
    DirectPCM_Resume();
}

void PreviewClip(int game, int item, int x, int y, int w, int h)
{
    // Any clip is released and PCM restarted before the still frame is shown, so the clip state
    // goes back to 0.
    show_fullscreen = 0;
    const bool isNew = !isShown(2, game, item);
    UnloadMpeg();
    InterlaceVSync();
    DirectPCM_Play();
    show_game = game;
    show_item = item;
    clip_mode = 0;
    clip_position = 0;
    setBox(x, y, w, h);
    showPicture(isNew, "FRAMES", game, item);
}

void PreviewPicture(int game, int item, int x, int y, int w, int h)
{
    show_fullscreen = 0;
    const bool isNew = !isShown(2, game, item);
    show_game = game;
    show_item = item;
    setBox(x, y, w, h);
    showPicture(isNew, "PICTURES", game, item);
}

void ViewPicture(int game, int item, const uint8_t*, int, int, int, int)
{
    show_fullscreen = 1;
    // The type, game and item are not set here, so a picture counts as already shown only after a
    // preview of the same pair.
    const bool isNew = !isShown(2, game, item);
    setBox(0, 0, 640, 448);
    if (!isNew) {
        UpdateBitmap(1);
        return;
    }
    char path[kPathBytes] = {};
    if (!BonusItemPath(path, "PICTURES", game, item, "BMP") || !LoadBitmap(path))
        show_type = 0;
}

// The first poll in mode 2 raises the position to 1 and reports the end. It also resets the mode
// to 0, so later polls return 0. A paused clip (mode 1) reports nothing.
int ClipJustReachedEnd()
{
    if (clip_mode == 2)
        ++clip_position;
    if (clip_position >= 1) {
        clip_position = 0;
        clip_mode = 0;
        return 1;
    }
    return 0;
}

void BonusClipsPowerOn()
{
    show_type = 0;
    show_game = 0;
    show_item = 0;
    clip_mode = 0;
    clip_position = 0;
}

// Viewer, clip, preview and menu sound state are reset only after the current program is
// terminated.
void ResetMediaToPowerOn()
{
    termAll();  // whatever program the test acted as
    PictureViewerPowerOn();
    BonusClipsPowerOn();
    PreviewPowerOn();
    MenuSoundsPowerOn();
}
