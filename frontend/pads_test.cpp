#include "pads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host.h"
#include "host_testing.h"
#include "pad.h"
#include "picture_viewer.h"
#include "shell.h"
#include "test_folder.h"

namespace {

class PadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hostUseTestSettings();
        hostPadsPowerOn();
        PadsPowerOn();
        ResetShellState();
        show_fullscreen = 0;
        hostPadsSetInput(input);
    }
    void apply() { hostPadsSetInput(input); }
    // Plug-in search, analog request and mode change: the pads read in analog
    // mode from the sixth pass on.
    void settle()
    {
        apply();
        InitPad();
        for (int i = 0; i < 6; ++i)
            CheckPad();
    }
    HostPadsInput input;
};

TEST_F(PadsTest, EveryButtonMapsToItsControlBit)
{
    struct Case {
        uint16_t button;
        uint32_t control;
    };
    const Case cases[] = {
        {kPadStart, ControlStart},       {kPadSelect, ControlSelect},
        {kPadUp, ControlUp},             {kPadDown, ControlDown},
        {kPadLeft, ControlLeft},         {kPadRight, ControlRight},
        {kPadCross, ControlCross},       {kPadCircle, ControlCircle},
        {kPadTriangle, ControlTriangle}, {kPadSquare, ControlSquare},
        {kPadL1, ControlL1},             {kPadR1, ControlR1},
        {kPadL2, ControlL2},             {kPadR2, ControlR2},
        {kPadL3, 0},                     {kPadR3, 0},  // not used
    };
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        input.pad[0].buttons = c.button;
        apply();
        CheckPad();
        EXPECT_EQ(controls[0], c.control);
        EXPECT_EQ(thisControls, c.control);
    }
    input.pad[0].buttons = 0xFFFF;
    apply();
    CheckPad();
    EXPECT_EQ(controls[0], 0x3FC03F0u);  // every button bit, no stick bits
}

TEST_F(PadsTest, StickThresholdsSetDirectionBitsPerStick)
{
    struct Case {
        uint8_t position;
        uint32_t leftX, leftY, rightX, rightY;  // bits from x alone and from y alone
    };
    const Case cases[] = {
        {0, ControlLeftStickLeft, ControlLeftStickUp, ControlRightStickLeft, ControlRightStickUp},
        {89, ControlLeftStickLeft, ControlLeftStickUp, ControlRightStickLeft, ControlRightStickUp},
        {90, 0, 0, 0, 0},
        {128, 0, 0, 0, 0},
        {166, 0, 0, 0, 0},
        {167, ControlLeftStickRight, ControlLeftStickDown, ControlRightStickRight,
         ControlRightStickDown},
        {255, ControlLeftStickRight, ControlLeftStickDown, ControlRightStickRight,
         ControlRightStickDown},
    };
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.position));
        struct Stick {
            uint8_t HostPadInput::*axis;
            uint32_t expected;
            uint16_t* entries;
            int entry;
        };
        const Stick sticks[] = {{&HostPadInput::lx, c.leftX, xaxis, 2},
                                {&HostPadInput::ly, c.leftY, yaxis, 2},
                                {&HostPadInput::rx, c.rightX, xaxis, 3},
                                {&HostPadInput::ry, c.rightY, yaxis, 3}};
        for (const Stick& s : sticks) {
            input.pad[1] = HostPadInput{};
            input.pad[1].*s.axis = c.position;
            apply();
            CheckPad();
            EXPECT_EQ(controls[1], s.expected);
            EXPECT_EQ(s.entries[s.entry], c.position);  // pad 2: entries 2 and 3
        }
    }
}

TEST_F(PadsTest, DigitalPadLeavesSticksCentredAndSetsNoStickBits)
{
    input.pad[0].digitalOnly = true;
    input.pad[0].lx = 0;
    input.pad[0].ly = 255;
    input.pad[0].rx = 10;
    input.pad[0].ry = 200;
    input.pad[0].buttons = kPadCross;
    settle();
    EXPECT_EQ(controls[0], ControlCross);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(xaxis[i], 128);
        EXPECT_EQ(yaxis[i], 128);
    }
}

TEST_F(PadsTest, PluggingInTakesAPassToFindAndAnotherToAskForAnalog)
{
    input.pad[2].plugged = false;
    input.pad[2].buttons = kPadCross;
    input.pad[2].lx = 0;
    settle();
    EXPECT_EQ(ControllersPluggedIn(), 0xBu);
    EXPECT_EQ(state[2], 0);
    input.pad[2].plugged = true;
    apply();
    // Pass by pass: status, state, control word.
    struct Step {
        int32_t status, state;
        uint32_t word;
    };
    const Step steps[] = {
        {1, 0, 0},                                        // searching
        {6, 1, 0},                                        // just found: zero word
        {6, 2, ControlCross},                             // analog asked; read digital
        {4, 2, 0},                                        // mode change: busy
        {4, 2, 0},
        {6, 2, ControlCross | ControlLeftStickLeft},      // analog
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(&s - steps);
        CheckPad();
        EXPECT_EQ(status[2], s.status);
        EXPECT_EQ(state[2], s.state);
        EXPECT_EQ(controls[2], s.word);
        // Plugged from the pass that finds it on, busy or not.
        EXPECT_EQ(ControllersPluggedIn() & 0x4u, s.status >= 2 ? 0x4u : 0u);
    }
    EXPECT_EQ(ControllersPluggedIn(), 0xFu);
}

// A pad in the middle of a mode change (busy) is still plugged in: the
// control mapping must not pause the game for it. Searching, disconnected
// and error are not.
TEST_F(PadsTest, PlugMaskCountsEveryStatusFromTwoToSix)
{
    struct Case {
        int32_t status;
        bool plugged;
    };
    const Case cases[] = {{-1, false}, {0, false}, {1, false}, {2, true}, {3, true},
                          {4, true},   {5, true},  {6, true},  {7, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        for (int pad = 0; pad < 4; ++pad) {
            status[0] = status[1] = status[2] = status[3] = 6;
            status[pad] = c.status;
            EXPECT_EQ(ControllersPluggedIn(), c.plugged ? 0xFu : 0xFu & ~(1u << pad)) << pad;
        }
    }
}

TEST_F(PadsTest, UnpluggingClearsThePlugMaskAndResetsTheState)
{
    input.pad[0].buttons = kPadStart;
    input.pad[0].lx = 0;
    settle();
    ASSERT_EQ(controls[0], ControlStart | ControlLeftStickLeft);
    input.pad[0].plugged = false;
    apply();
    CheckPad();
    EXPECT_EQ(controls[0], 0u);
    EXPECT_EQ(xaxis[0], 128);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(ControllersPluggedIn(), 0xEu);
    EXPECT_EQ(state[0], 2);  // one disconnected report keeps the state
    CheckPad();
    EXPECT_EQ(state[0], 0);  // the second one drops it
}

TEST_F(PadsTest, MultitapSlotsGiveFourWordsAndTheirSticks)
{
    for (int p = 0; p < 4; ++p) {
        input.pad[p].buttons = uint16_t(kPadL2 << p);  // L2, R2, L1, R1
        input.pad[p].rx = uint8_t(10 * (p + 1));
    }
    settle();
    EXPECT_EQ(multitapOpen, 1);
    EXPECT_EQ(multitapMode, 1);
    const uint32_t words[] = {ControlL2, ControlR2, ControlL1, ControlR1};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(controls[p], words[p] | ControlRightStickLeft);
        EXPECT_EQ(xaxis[2 * p + 1], 10 * (p + 1));
        EXPECT_EQ(xaxis[2 * p], 128);
    }
    EXPECT_EQ(thisControls, ControlL2 | ControlR2 | ControlL1 | ControlR1 | ControlRightStickLeft);
}

TEST_F(PadsTest, WithoutMultitapOnlyTwoPortsAreReadAndWordsThreeAndFourKeepTheirValue)
{
    input.multitap = false;
    input.pad[1].buttons = kPadSquare;
    settle();
    EXPECT_EQ(multitapMode, 0);
    EXPECT_EQ(controls[1], ControlSquare);  // pad 2 is port 2
    controls[2] = ControlUp;                // never rewritten without the multitap
    CheckPad();
    EXPECT_EQ(controls[2], ControlUp);
    EXPECT_EQ(thisControls, ControlSquare | ControlUp);
    EXPECT_EQ(ControllersPluggedIn(), 0x3u);
}

TEST_F(PadsTest, PullingTheMultitapReopensTwoPortsAndForgetsPadsThreeAndFour)
{
    input.pad[3].buttons = kPadRight;
    input.pad[3].ly = 0;
    settle();
    ASSERT_EQ(controls[3], ControlRight | ControlLeftStickUp);
    input.multitap = false;
    apply();
    CheckPad();
    EXPECT_EQ(multitapMode, 0);
    EXPECT_EQ(controls[3], 0u);  // not held for ever by a pad that is gone
    EXPECT_EQ(yaxis[6], 128);
    EXPECT_EQ(ControllersPluggedIn(), 0x3u);
    EXPECT_EQ(thisControls, 0u);
    input.multitap = true;
    apply();
    for (int i = 0; i < 6; ++i)
        CheckPad();
    EXPECT_EQ(multitapMode, 1);
    EXPECT_EQ(controls[3], ControlRight | ControlLeftStickUp);
}

TEST_F(PadsTest, LastAndThisControlsFollowThePasses)
{
    settle();
    input.pad[0].buttons = kPadCross;
    apply();
    CheckPad();
    input.pad[0].buttons = kPadCircle;
    input.pad[2].buttons = kPadUp;
    apply();
    CheckPad();
    EXPECT_EQ(lastControls, ControlCross);
    EXPECT_EQ(thisControls, ControlCircle | ControlUp);
}

TEST_F(PadsTest, HeadlessPadScriptDrivesTheControlWordsFieldByField)
{
    const testsupport::TestFolder folder;
    const std::string path = (folder / "pads.txt").string();
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    for (long i = 0; i < hostFieldsElapsed(); ++i)  // fields other tests ended
        std::fputs("-\n", f);
    std::fputs("*6 1:cross,lx=0 2:square\n"
               "2:unplug\n"
               "tap:off 1:start\n",
               f);
    std::fclose(f);
    setenv("TAK_PADS", path.c_str(), 1);
    hostReloadSettings();
    hostPadsPowerOn();  // no override: the script
    InitPad();
    auto field = [] {
        CheckPad();
        hostFieldEnded();
    };
    for (int i = 0; i < 6; ++i)
        field();
    EXPECT_EQ(controls[0], ControlCross | ControlLeftStickLeft);
    EXPECT_EQ(controls[1], ControlSquare);
    EXPECT_EQ(ControllersPluggedIn(), 0xFu);
    field();
    EXPECT_EQ(controls[0], 0u);
    EXPECT_EQ(ControllersPluggedIn(), 0xDu);
    field();
    EXPECT_EQ(multitapMode, 0);
    EXPECT_EQ(ControllersPluggedIn(), 0x1u);
    field();  // the script has ended: nothing held
    EXPECT_EQ(thisControls, 0u);
    unsetenv("TAK_PADS");
    hostReloadSettings();
}

// The keys of the full-screen picture viewer, over a 640 x 448 picture's
// rectangle shown at zoom step 1: 790 pixels wide from x -50 and 567 frame
// lines high from line -50 (field lines -25 to 258), so it reaches past all
// four edges of the 640 x 224 field.
class PictureViewerTest : public PadsTest {
protected:
    void SetUp() override
    {
        PadsTest::SetUp();
        PictureViewerPowerOn();
        settle();
        thisGame = kMenuGame;
        galleryImageRect = gallerySourceRect = VideoRect{0, 0, 639, 447};
        show_w = 640;
        show_h = 448;
        show_fullscreen = 1;
        zoomLevel = 1;
        UpdateBitmap(1);
    }
    void hold(uint16_t buttons)
    {
        input.pad[1].buttons = buttons;
        apply();
        CheckPad();
    }
};

TEST_F(PictureViewerTest, HeldDirectionsPanEveryPassUntilThePictureMeetsTheEdge)
{
    struct Case {
        uint16_t button;
        int32_t* position;
        int32_t stop;  // where the edge of the picture meets the field's edge
    };
    // Right moves the picture left until its right edge (740 + x) is at 640,
    // left until its left edge (-50 + x) is at 0; down moves it up until its
    // bottom line ((517 + y) / 2) is 224, up until its top ((-50 + y) / 2) is 0.
    const Case cases[] = {{kPadRight, &zoomPosX, -100},
                          {kPadLeft, &zoomPosX, 50},
                          {kPadDown, &zoomPosY, -68},
                          {kPadUp, &zoomPosY, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        zoomPosX = zoomPosY = 0;
        UpdateBitmap(0);
        hold(c.button);
        hold(c.button);
        EXPECT_EQ(std::abs(*c.position), 2);
        for (int pass = 0; pass < 200; ++pass)
            hold(c.button);
        EXPECT_EQ(*c.position, c.stop);
        hold(0);
    }
}

TEST_F(PictureViewerTest, L1AndR1ZoomOnNewPressesWithinZeroToTen)
{
    zoomLevel = 0;
    hold(kPadL1);
    hold(kPadL1);  // held: no repeat
    EXPECT_EQ(zoomLevel, 1);
    EXPECT_EQ(galleryDestRect.x0, -50);
    for (int i = 0; i < 12; ++i) {
        hold(0);
        hold(kPadL1);
    }
    EXPECT_EQ(zoomLevel, 10);
    EXPECT_EQ(galleryDestRect.x0, -500);
    hold(kPadR1);
    EXPECT_EQ(zoomLevel, 9);
    zoomLevel = 0;
    hold(0);
    hold(kPadR1);
    EXPECT_EQ(zoomLevel, 0);
    // Cross and Circle belong to the menu, not to the zoom.
    hold(kPadCross);
    hold(kPadCircle);
    EXPECT_EQ(zoomLevel, 0);
}

TEST_F(PictureViewerTest, ReleasingTriangleLeavesTheViewerAndShowsDownOnPadOne)
{
    zoomLevel = 4;
    hold(kPadTriangle);
    EXPECT_EQ(show_fullscreen, 1);
    hold(0);
    EXPECT_EQ(controls[0], ControlDown);
    for (uint32_t c : controls)
        EXPECT_EQ(c & ControlTriangle, 0u);
    EXPECT_EQ(zoomLevel, 0);
    EXPECT_EQ(show_fullscreen, 0);
}

TEST_F(PictureViewerTest, OnlyInTheMenu)
{
    thisGame = 3;
    hold(kPadRight | kPadL1);
    EXPECT_EQ(zoomPosX, 0);
    EXPECT_EQ(zoomLevel, 1);
}

}  // namespace
