// Previews, pictures and clips end to end: VESKAL's menu and VIVUD's bonus
// pages run headless on the demo disc with a formatted card and pad scripts;
// their captures (each picture looked at when its checks were written) and
// their sound.wav are checked.
//
// Set TAK_KEEP_CAPTURES to keep every run's pictures (a failing test keeps
// them anyway).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture_checks.h"
#include "program_run.h"
#include "sound_measure.h"

namespace media_run_test {
namespace {

using namespace capture;

// VIVUD opens on the bonus pages of Vorq (game 15), on its gallery, and takes
// input from field 100. The script: Cross (110) opens the first picture
// full-screen, L1 twice zooms it in two steps, Right held for 40 fields pans
// it, Triangle (170) leaves the viewer, L1 twice (180, 186) goes back over
// the trivia page to the interviews, which show the first clip's still frame;
// Cross (208) plays the first clip (60 pictures at 25 a second).
constexpr const char* kBonusPages =
    "*110 -\n*2 1:cross\n*6 -\n*2 1:l1\n*2 -\n*2 1:l1\n*2 -\n*40 1:right\n*4 -\n*2 1:triangle\n"
    "*8 -\n*2 1:l1\n*4 -\n*2 1:l1\n*20 -\n";
// The clip's sound plays from field 216 to 358: 2.4 s of its 622 Hz tone
// (220 Hz three half-octaves up).
constexpr int kClipFirstField = 216, kClipLastField = 358;
constexpr double kClipTone = 622.25;

class MediaRun : public ProgramRun {
protected:
    // Loudness and pitch of the left channel over fields [from, to).
    double level(int from, int to) const
    {
        return testsupport::soundLevel(sound, size_t(from) * kPairsPerField, size_t(to - from) * kPairsPerField, 1);
    }
    double pitch(int from, int to) const
    {
        return testsupport::soundPitch(sound, size_t(from) * kPairsPerField, size_t(to - from) * kPairsPerField, 1);
    }
};

// FNV-1a of the picture's pixels in [x0, x1) x [y0, y1).
uint64_t regionHash(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1)
{
    std::vector<uint8_t> region;
    for (int y = y0; y < y1; ++y)
        region.insert(region.end(), rgb.begin() + (y * 640 + x0) * 3, rgb.begin() + (y * 640 + x1) * 3);
    return fnv1a(region);
}

// How far `moved` shows `before` shifted left: the smallest shift at which
// every row matches, or -1.
int leftShift(const std::vector<uint8_t>& before, const std::vector<uint8_t>& moved)
{
    for (int d = 1; d < 320; ++d) {
        bool same = true;
        for (int y = 0; y < 448 && same; ++y)
            same = std::equal(before.begin() + (y * 640 + d) * 3, before.begin() + (y * 640 + 640) * 3,
                              moved.begin() + y * 640 * 3);
        if (same)
            return d;
    }
    return -1;
}

bool white(const Rgb& p) { return p.red > 220 && p.green > 220 && p.blue > 220; }
// The purple of Vorq's pictures and previews.
bool purple(const Rgb& p) { return p.blue > p.green + 60 && p.red > p.green + 20; }

TEST_F(MediaRun, VeskalMenuAnimatesTheHighlightedGamesPreview)
{
    // At rest from field 54, the menu shows Vorq's preview (frame area 168 to
    // 468 across, picture rows 100 to 314): its name in white over purple
    // stripes, a ball moving along the bottom. Four fields later the next
    // frame of the animation is up.
    const std::vector<uint8_t> first = run("first", "VESKAL", "", 70);
    const std::vector<uint8_t> later = run("later", "VESKAL", "", 74);
    for (const auto* rgb : {&first, &later}) {
        EXPECT_GT(count(*rgb, 240, 130, 400, 190, white), 400) << "the name";
        EXPECT_GT(count(*rgb, 170, 102, 466, 300, purple), 15000) << "the purple ground";
    }
    int changed = 0;
    for (int y = 250; y < 312; ++y)
        for (int x = 170; x < 466; ++x)
            changed += brightness(pixelAt(first, x, y)) != brightness(pixelAt(later, x, y));
    EXPECT_GT(changed, 800) << "the ball and the stripes move";
    EXPECT_EQ(regionHash(first, 170, 102, 466, 312), 6888989088990763931u);
    EXPECT_EQ(regionHash(later, 170, 102, 466, 312), 12686980571219227559u);
}

TEST_F(MediaRun, VeskalMenuSoundsReachTheSoundOutput)
{
    // The flare as the menu opens: a tone gliding up from 600 Hz, over by
    // field 50. Right (field 60) moves the highlight: the icon sound, a C5
    // recorded at 44100 Hz and played at 48000 Hz, heard from field 64 (the
    // sound ring's latency); the selection-screen music follows it.
    run("sound", "VESKAL", "*60 -\n*2 1:right\n", 100);
    EXPECT_GT(level(8, 30), 1500.0);
    EXPECT_NEAR(pitch(8, 12), 606.0, 20.0);
    EXPECT_GT(pitch(40, 46), 850.0);
    EXPECT_LT(level(50, 64), 1.0);
    EXPECT_NEAR(pitch(64, 68), 523.25 * 48000 / 44100, 10.0);
    EXPECT_GT(level(70, 100), 1000.0);
}

TEST_F(MediaRun, VivudShowsTheGalleryPictureThenZoomedAndPannedFullScreen)
{
    // Before any press: the first gallery picture in the box of the page.
    const std::vector<uint8_t> box = run("box", "VIVUD", kBonusPages, 108);
    EXPECT_GT(count(box, 322, 60, 540, 224, purple), 20000);
    EXPECT_GT(count(box, 380, 70, 480, 110, white), 200) << "its title";
    EXPECT_EQ(regionHash(box, 322, 60, 540, 224), 10659990181492899615u);
    // Full-screen at zoom step 2: the picture fills the frame, its title cut
    // at the top.
    const std::vector<uint8_t> zoomed = run("zoomed", "VIVUD", kBonusPages, 126);
    EXPECT_GT(count(zoomed, 0, 0, 640, 448, purple), 200000);
    EXPECT_TRUE(purple(pixelAt(zoomed, 636, 440))) << "no page beside or below it";
    EXPECT_GT(count(zoomed, 0, 0, 640, 4, white), 20) << "the title crossing the top edge";
    EXPECT_EQ(regionHash(zoomed, 0, 0, 640, 448), 3910739773556947400u);
    // Right held for 40 passes pans it left by the zoom step, 2 pixels a pass
    // (taken once the pad is let go, so that both fields show one place).
    const std::vector<uint8_t> panned = run("panned", "VIVUD", kBonusPages, 168);
    EXPECT_EQ(leftShift(zoomed, panned), 80);
    EXPECT_EQ(regionHash(panned, 0, 0, 640, 448), 7803502831945858808u);
}

TEST_F(MediaRun, VivudPlaysAClipToItsEndAfterItsStillFrame)
{
    const std::string pads = std::string(kBonusPages) + "*2 1:cross\n";
    // The interviews show the first clip's still in their box.
    const std::vector<uint8_t> still = run("still", "VIVUD", pads, 200);
    EXPECT_GT(count(still, 322, 92, 540, 246, [](const Rgb& p) { return p.red > 200 && p.green > 200 && p.blue < 60; }),
              1000)
        << "the yellow bar";
    EXPECT_EQ(regionHash(still, 322, 92, 540, 246), 15394358339359077617u);

    // Mid-clip the clip fills the picture: colour bars, the name on a black
    // band, the moving square.
    const std::vector<uint8_t> playing = run("playing", "VIVUD", pads, 260);
    EXPECT_GT(count(playing, 0, 10, 640, 140, [](const Rgb& p) { return p.red > 200 && p.green < 60 && p.blue > 200; }),
              5000)
        << "the magenta bar";
    EXPECT_GT(count(playing, 100, 160, 540, 280, [](const Rgb& p) { return brightness(p) < 90; }), 40000)
        << "the black band";
    EXPECT_GT(count(playing, 200, 160, 440, 230, white), 500) << "the name";
    EXPECT_GT(level(kClipFirstField, 260), 3000.0);
    EXPECT_NEAR(pitch(kClipFirstField + 4, 256), kClipTone, 10.0);

    // After its end the next interview's still is shown and the tone has
    // played for the whole clip.
    const std::vector<uint8_t> after = run("after", "VIVUD", pads, 372);
    EXPECT_NE(regionHash(after, 322, 92, 540, 246), regionHash(still, 322, 92, 540, 246));
    EXPECT_EQ(regionHash(after, 322, 92, 540, 246), 9825857624917676623u);
    EXPECT_LT(level(kClipFirstField - 4, kClipFirstField - 1), 1.0) << "the menu sound paused for the clip";
    EXPECT_NEAR(pitch(kClipFirstField + 4, kClipLastField - 4), kClipTone, 10.0);
    EXPECT_GT(level(kClipLastField - 10, kClipLastField - 2), 3000.0);
}

TEST_F(MediaRun, VivudAbortsAClipWhileCrossIsHeldOnceElevenPicturesAreDecoded)
{
    // Cross held from the clip's start: the clip ends after its 11th decoded
    // picture, its tone heard for a few fields only; the page goes on to the
    // next interview's still.
    const std::vector<uint8_t> after = run("aborted", "VIVUD", std::string(kBonusPages) + "*60 1:cross\n", 290);
    EXPECT_GT(level(kClipFirstField, kClipFirstField + 3), 3000.0);
    EXPECT_LT(level(kClipFirstField + 6, kClipFirstField + 9), 1.0);
    EXPECT_EQ(regionHash(after, 322, 92, 540, 246), 9825857624917676623u);
}

}  // namespace
}  // namespace media_run_test
