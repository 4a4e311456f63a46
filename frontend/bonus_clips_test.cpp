// Bonus clips and pictures through their real entry points on a fixture disc:
// which clip plays, the end poll, the pause toggle, the abort in VIVUD, the
// movie hooks of the board programs, and pictures reaching the screen.
#include "bonus_clips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cd.h"
#include "clip_writer.h"
#include "disc.h"
#include "disc_builder.h"
#include "frontend_power.h"
#include "gs.h"
#include "media_writer.h"
#include "movie_hooks.h"
#include "pad.h"
#include "pcm.h"
#include "picture_viewer.h"
#include "recording_game.h"
#include "shell.h"
#include "video.h"

namespace {

using testsupport::ClipRecipe;
using testsupport::makeClip;

// Only the picture count differs between clips, so the count shown tells which file played.
ClipRecipe smallClip(int pictures)
{
    ClipRecipe recipe;
    recipe.pictures = pictures;
    return recipe;
}

// Every picture intra coded, so that the clip streams over many turns.
ClipRecipe streamedClip(int pictures)
{
    ClipRecipe recipe;
    recipe.width = 320;
    recipe.height = 224;
    recipe.pictures = pictures;
    // Every picture is intra coded, and the tone gives the clip sound to stream.
    recipe.picturesBetweenIntra = 1;
    recipe.toneHz = 700;
    return recipe;
}

class BonusClips : public ::testing::Test {
protected:
    // The order sets the program, CD and disc root before any clip is opened. PCM is started so
    // that a test can see a clip pause and resume it.
    void SetUp() override
    {
        powerOnFrontEnd();
        actAsVeskal();
        cdResetToPowerOn();
        hostSetDiscRoot(disc.path());
        SoundInit();
        DirectPCM_Play();
        // Each clip has its own number of pictures, to tell which one played.
        disc.file("MOVIES/ZOFF/ZOFF-1.PSS", makeClip(smallClip(6)));
        disc.file("MOVIES/VORQ/VORQ-1.PSS", makeClip(smallClip(7)));
        disc.file("MOVIES/VORQ/VORQ-2.PSS", makeClip(smallClip(8)));
    }
    // Releases the player and resets the viewer and clip state, so that the next test starts with
    // nothing shown.
    void TearDown() override
    {
        UnloadMpeg();
        PictureViewerPowerOn();
        BonusClipsPowerOn();
        actAsVeskal();
    }
    // Writes a 64 x 48 BMP filled with one colour.
    void putPicture(const std::string& file, uint32_t colour)
    {
        testsupport::BmpRecipe recipe;
        recipe.width = 64;
        recipe.height = 48;
        recipe.pixel = [colour](int, int) { return colour; };
        disc.file(file, testsupport::makeBmp(recipe));
    }
    testsupport::TempDisc disc;
};

TEST_F(BonusClips, TheChoiceOfClipPlayed)
{
    struct Case {
        const char* what;
        int game, item;
        int shownGame, shownItem;
        int pictures;  // of the clip that played; 0 none
    };
    const Case cases[] = {
        {"the menu plays nothing", 14, 0, 0, 0, 0},
        {"a game without clips plays game 17's", 0, 0, 17, 0, 6},
        {"and its first when the item is past game 17's count", 0, 6, 17, 0, 6},
        {"first clip", 15, 0, 15, 0, 7},
        {"second clip", 15, 1, 15, 1, 8},
        {"an item at the clip count plays the first", 15, 2, 15, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing shown, so every choice counts as new and is played.
        BonusClipsPowerOn();
        UnloadMpeg();
        PlayOrPauseClip(c.game, c.item, 320, 84, 240, 180, 0);
        EXPECT_EQ(hostMpegPicturesShown(), c.pictures);
        EXPECT_EQ(show_type, c.pictures ? 1 : 0);
        EXPECT_EQ(show_game, c.shownGame);
        EXPECT_EQ(show_item, c.shownItem);
        // The menu game returns before clip_mode is set, so only a played clip makes the first
        // poll report an end.
        EXPECT_EQ(ClipJustReachedEnd(), c.pictures ? 1 : 0);
    }
}

TEST_F(BonusClips, ChoosingTheSameClipAgainTogglesItsPauseWithoutPlaying)
{
    PlayOrPauseClip(15, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(clip_mode, 2);
    EXPECT_EQ(directPCM.IsPlaying, 0);  // paused for the clip
    const int fields = hostMpegFieldsShown();
    // A second choice of the same clip changes the mode from 2 to 1 and shows no new fields.
    PlayOrPauseClip(15, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(clip_mode, 1);
    EXPECT_EQ(ClipJustReachedEnd(), 0);  // paused: nothing reported
    PlayOrPauseClip(15, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(clip_mode, 2);
    // Resuming leaves the field count unchanged, so the clip is not replayed.
    EXPECT_EQ(hostMpegFieldsShown(), fields);
    EXPECT_EQ(ClipJustReachedEnd(), 1);
    EXPECT_EQ(ClipJustReachedEnd(), 0);
    UnloadClip();
    EXPECT_EQ(show_type, 0);
    EXPECT_EQ(readBuf.data, nullptr);  // the player is released
    EXPECT_EQ(directPCM.IsPlaying, 1);
}

TEST_F(BonusClips, CrossAbortsAClipInVivudOnceElevenPicturesAreDecoded)
{
    // This 48-picture streamed clip replaces the second VORQ clip, so decoding runs long enough
    // for the pad to interrupt it.
    disc.file("MOVIES/VORQ/VORQ-2.PSS", makeClip(streamedClip(48)));
    struct Case {
        const char* program;
        bool vivud;
        int decoded;
    };
    for (const Case& c : {Case{"VIVUD", true, 11}, Case{"VESKAL", false, 48}}) {
        SCOPED_TRACE(c.program);
        if (c.vivud)
            actAsVivud();
        else
            actAsVeskal();
        UnloadMpeg();
        BonusClipsPowerOn();
        // Cross is held for 400 polls of pad 1. VIVUD stops decoding after 11 pictures, while
        // VESKAL decodes all 48.
        scriptPad(1, std::vector<uint16_t>(400, kPadCross));
        PlayOrPauseClip(15, 1, 0, 0, 0, 0, 0);
        scriptPad(1, {});
        EXPECT_EQ(videoDec.mpeg.frameCount, c.decoded);
        // Whether aborted or played to the end, the first poll reports the end.
        EXPECT_EQ(ClipJustReachedEnd(), 1);
    }
}

TEST_F(BonusClips, ClipsThatCannotPlayEndAtOnceWithOneLine)
{
    // With the file gone, opening fails, one line is printed and the clip counts as ended.
    std::filesystem::remove(disc.root() / "MOVIES/VORQ/VORQ-1.PSS");
    testing::internal::CaptureStdout();
    PlayOrPauseClip(15, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "MPEG player, unable to open cdrom0:\\MOVIES\\VORQ\\VORQ-1.PSS;1\n");
    EXPECT_EQ(ClipJustReachedEnd(), 1);

    // A file that ends before its size said: the streaming loop ends the clip.
    disc.file("MOVIES/VORQ/VORQ-2.PSS", makeClip(streamedClip(60)));
    UnloadMpeg();
    initAll("cdrom0:\\MOVIES\\VORQ\\VORQ-2.PSS;1");
    // The file is opened before it is truncated to 100000 bytes, so the read runs out before the
    // declared size.
    std::filesystem::resize_file(disc.root() / "MOVIES/VORQ/VORQ-2.PSS", 100000);
    testing::internal::CaptureStdout();
    EXPECT_EQ(readMpeg(&videoDec, &readBuf, &infile), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "readMpeg, the movie file could not be read to its end\n");
    EXPECT_EQ(videoDecGetState(&videoDec), kVideoDecFinished);
}

TEST_F(BonusClips, BoardProgramsPlayNoClipAndTheEndPollReportsItAtOnce)
{
    // In board program 20 a clip is marked as shown, but nothing is decoded and the player is
    // never loaded.
    actAsBoardProgram(20);
    PlayOrPauseClip(17, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(show_type, 1);
    EXPECT_EQ(hostMpegPicturesShown(), 0);
    EXPECT_EQ(readBuf.data, nullptr);
    EXPECT_EQ(ClipJustReachedEnd(), 1);
    UnloadClip();
}

TEST_F(BonusClips, PromotionalClipsGoToTheMoviePlayer)
{
    recordProgramExecutions();
    // Game 26, item 1, maps to DEMO-2, which must reach the single program run as its ninth
    // string.
    PlayOrPauseClip(26, 1, 0, 0, 640, 480, 0);
    ASSERT_EQ(recordedExecutions().size(), 1u);
    const RecordedExecution& run = recordedExecutions()[0];
    EXPECT_NE(run.path.find("KLOVANE"), std::string::npos) << run.path;
    ASSERT_GE(run.strings.size(), 10u);
    EXPECT_EQ(run.strings[8], "cdrom0:\\MOVIES\\DEMO\\DEMO-2.PSS;1");
}

TEST_F(BonusClips, StillFramesAndPicturesAreLoadedOnceAndMovedAfterwards)
{
    putPicture("FRAMES/VORQ/VORQ-1.BMP", 0x20C040);
    PreviewClip(15, 0, 320, 84, 240, 180);
    EXPECT_EQ(show_type, 2);
    EXPECT_EQ(show_fullscreen, 0);
    EXPECT_EQ(clip_mode, 0);
    // The first box is kept to check that the second preview moved the picture.
    const VideoRect first = galleryDestRect;
    // Shown already: moved to the new box without reading the disc again.
    std::filesystem::remove(disc.root() / "FRAMES/VORQ/VORQ-1.BMP");
    PreviewClip(15, 0, 100, 84, 240, 180);
    EXPECT_EQ(show_type, 2);
    EXPECT_NE(galleryDestRect.x0, first.x0);
    testing::internal::CaptureStdout();
    // The next item has no file, so the load fails and show_type returns to 0.
    PreviewClip(15, 1, 100, 84, 240, 180);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "LoadBitmap, unable to open cdrom0:\\FRAMES\\VORQ\\VORQ-2.BMP;1\n");
    EXPECT_EQ(show_type, 0);

    // The gallery picture in its box, then the same picture full-screen.
    putPicture("PICTURES/VORQ/VORQ-1.BMP", 0x2040E0);
    PreviewPicture(15, 0, 320, 50, 240, 300);
    EXPECT_EQ(show_type, 2);
    std::filesystem::remove(disc.root() / "PICTURES/VORQ/VORQ-1.BMP");
    // The picture file is already gone, so success shows the full-screen view reused the loaded
    // picture.
    ViewPicture(15, 0, nullptr, 0, 431, 640, 17);
    EXPECT_EQ(show_fullscreen, 1);
    EXPECT_EQ(show_type, 2);
    // Fitted by height: 47 source lines x 448 / 47 = 448 frame lines.
    EXPECT_EQ(galleryDestRect.x0, 0);
    EXPECT_EQ(galleryDestRect.y1, 224);
}

TEST_F(BonusClips, APictureShownInItsBoxReachesTheScreen)
{
    gsDrawAlways(true);
    // Only the menu game draws the viewer here; three frames let the picture reach the screen.
    thisGame = kMenuGame;
    putPicture("PICTURES/VORQ/VORQ-1.BMP", 0x2040E0);
    PreviewPicture(15, 0, 320, 50, 240, 300);
    for (int i = 0; i < 3; ++i)
        YourBlitFrame();
    // 64 x 48 fitted by width into the box: frame x 318 to 543, field lines
    // 28 to 114 or so; its middle is the picture's colour.
    const uint32_t middle = gsPicture()[(2 * 60) * kPictureWidth + 430];
    // The colour 0x2040E0 reads back with red and blue swapped and alpha 255.
    EXPECT_EQ(middle, 0xFFE04020u);
    // Column 200 lies left of the box, so it must not show the picture's colour.
    const uint32_t outside = gsPicture()[(2 * 60) * kPictureWidth + 200];
    EXPECT_NE(outside, 0xFFE04020u);
}

}  // namespace
