/*
 * Reads up to four pads through the pad library once per pass and turns them into the shared
 * control words and stick entries. InitPad aligns the receive buffers and opens the ports, and
 * GetPads reopens them on the two ports or on the multitap's four slots. CheckPad follows the
 * multitap connection, takes each pad through readPad's plug-in steps, then ORs the words into
 * thisControls. readPad keeps `state` per pad: a pad just found gets 1, and the next pass that
 * sees it ready asks for analog mode and sets 2. In the menu's full-screen picture, CheckPad also
 * runs the viewer keys.
 */
#include "pads.h"

#include <cstring>

#include "pad.h"
#include "picture_viewer.h"
#include "shell.h"

uint32_t controls[4];
uint16_t xaxis[8];
uint16_t yaxis[8];
int32_t status[4];
int32_t state[4];
int32_t multitapOpen;
int32_t multitapMode;
uint8_t* pad_dma_buf[4];
uint32_t lastControls;
uint32_t thisControls;

namespace {

constexpr int kPadBufferBytes = 256;
constexpr int kPadBufferAlignment = 64;
constexpr int kStickCentre = 128;
// A stick below this position sets its left or up bit.
constexpr int kStickLow = 90;
// A stick at or above this position sets its right or down bit.
constexpr int kStickHigh = 167;

// Pad word bit -> control word bit. L3 and R3 (pad bits 9 and 10) are not used.
struct ButtonMap {
    uint16_t pad;
    uint32_t control;
};
constexpr ButtonMap kButtons[] = {
    {kPadLeft, ControlLeft},         {kPadDown, ControlDown},       {kPadRight, ControlRight},
    {kPadUp, ControlUp},             {kPadStart, ControlStart},     {kPadSelect, ControlSelect},
    {kPadSquare, ControlSquare},     {kPadCross, ControlCross},     {kPadCircle, ControlCircle},
    {kPadTriangle, ControlTriangle}, {kPadR1, ControlR1},           {kPadL1, ControlL1},
    {kPadR2, ControlR2},             {kPadL2, ControlL2},
};

// Direction bits of one stick: up, down, left, right.
struct StickBits {
    uint32_t up, down, left, right;
};
constexpr StickBits kLeftStick{ControlLeftStickUp, ControlLeftStickDown, ControlLeftStickLeft,
                               ControlLeftStickRight};
constexpr StickBits kRightStick{ControlRightStickUp, ControlRightStickDown,
                                ControlRightStickLeft, ControlRightStickRight};

// Each buffer has 64 spare bytes so InitPad can round its start up to a 64-byte boundary and still
// keep 256 bytes.
uint8_t padBufferStore[4][kPadBufferBytes + kPadBufferAlignment];

// Only statuses 2 and 6 are read; the others leave the word zero.
bool ready(int32_t s) { return s == 2 || s == 6; }

uint32_t stickDirections(int x, int y, const StickBits& bits)
{
    uint32_t word = 0;
    // With the thresholds, 89 sets left or up, 90 to 166 set nothing, and 167 sets right or down.
    if (x >= kStickHigh)
        word |= bits.right;
    if (x < kStickLow)
        word |= bits.left;
    if (y >= kStickHigh)
        word |= bits.down;
    if (y < kStickLow)
        word |= bits.up;
    return word;
}

// Turns one pad's received data into its control word and stick entries.
void decodePad(int pad, const unsigned char* data)
{
    // Bytes 2 and 3 give the buttons with byte 2 as the high byte, a pressed button as a 0 bit;
    // the inversion makes it a 1.
    uint16_t buttons = uint16_t(~((data[2] << 8) | data[3]));
    uint32_t word = 0;
    for (const ButtonMap& b : kButtons)
        if (buttons & b.pad)
            word |= b.control;
    // Digital pads leave the entries centred as readPad set them and add no stick bits.
    if (data[1] != kPadModeDigital) {
        // Bytes 4 and 5 go to the odd (right stick) entry, bytes 6 and 7 to the even (left stick)
        // entry.
        xaxis[2 * pad + 1] = data[4];
        yaxis[2 * pad + 1] = data[5];
        xaxis[2 * pad] = data[6];
        yaxis[2 * pad] = data[7];
        word |= stickDirections(data[4], data[5], kRightStick);
        word |= stickDirections(data[6], data[7], kLeftStick);
    }
    controls[pad] = word;
}

void readPad(int pad, int port, int slot)
{
    // Reset first, so a pad that is not read this pass shows no buttons and centred sticks.
    xaxis[2 * pad] = xaxis[2 * pad + 1] = kStickCentre;
    yaxis[2 * pad] = yaxis[2 * pad + 1] = kStickCentre;
    controls[pad] = 0;
    int s = scePadGetState(port, slot);
    // Only a second report below 2 in a row drops `state` to 0; the first one after a ready pass
    // keeps it.
    if (s < 2 && status[pad] < 2) {
        status[pad] = s;
        state[pad] = 0;
        return;
    }
    // Analog mode is asked for once, on a pass after the pad was found and only if its last status
    // was ready.
    if (state[pad] == 1 && ready(status[pad])) {
        scePadSetMainMode(port, slot, 1, 3);
        state[pad] = 2;
    }
    // The pass that first sees a pad only records it, with a zero word; reading starts later.
    if (status[pad] < 2 && s >= 2) {
        state[pad] = 1;
        status[pad] = s;
        return;
    }
    status[pad] = s;
    if (!ready(s))
        return;
    unsigned char data[32];
    if (scePadRead(port, slot, data) > 0)
        decodePad(pad, data);
}

// Pads 3 and 4 went away with the multitap: without this their last words
// would stay held for ever and they would still count as plugged in.
void forgetMultitapPads()
{
    // Indices 2 and 3 are pads 3 and 4.
    for (int pad = 2; pad < 4; ++pad) {
        controls[pad] = 0;
        xaxis[2 * pad] = xaxis[2 * pad + 1] = kStickCentre;
        yaxis[2 * pad] = yaxis[2 * pad + 1] = kStickCentre;
        status[pad] = 0;
    }
}

// Pans and zooms the full-screen picture; held directions repeat every pass.
void pictureViewerKeys()
{
    // Zoom and Triangle act on edges between passes; the directions act on held bits, so they
    // repeat.
    uint32_t pressed = thisControls & ~lastControls;
    uint32_t released = lastControls & ~thisControls;
    // A pan is followed by UpdateBitmap(0) and a zoom step by UpdateBitmap(1).
    if ((thisControls & ControlRight) && CanMoveLeft()) {
        --zoomPosX;
        UpdateBitmap(0);
    }
    if ((thisControls & ControlLeft) && CanMoveRight()) {
        ++zoomPosX;
        UpdateBitmap(0);
    }
    if ((thisControls & ControlDown) && CanMoveUp()) {
        --zoomPosY;
        UpdateBitmap(0);
    }
    if ((thisControls & ControlUp) && CanMoveDown()) {
        ++zoomPosY;
        UpdateBitmap(0);
    }
    // L1 zooms in and R1 out, as the viewer's caption says.
    if ((pressed & ControlL1) && zoomLevel < kMaxZoomLevel) {
        ++zoomLevel;
        UpdateBitmap(1);
    }
    if ((pressed & ControlR1) && zoomLevel > 0) {
        --zoomLevel;
        UpdateBitmap(1);
    }
    // Leaving happens on release, so the press is never seen as a Triangle by the menu.
    if (released & ControlTriangle) {
        // The menu sees d-pad down on pad 1 in this same pass.
        controls[0] |= ControlDown;
        for (uint32_t& c : controls)
            c &= ~uint32_t(ControlTriangle);
        zoomLevel = 0;
        show_fullscreen = 0;
    }
}

}  // namespace

void PadsPowerOn()
{
    std::memset(controls, 0, sizeof controls);
    for (int i = 0; i < 8; ++i)
        xaxis[i] = yaxis[i] = kStickCentre;
    std::memset(status, 0, sizeof status);
    std::memset(state, 0, sizeof state);
    multitapOpen = 0;
    multitapMode = 0;
    std::memset(pad_dma_buf, 0, sizeof pad_dma_buf);
    lastControls = 0;
    thisControls = 0;
}

void InitPad()
{
    multitapMode = 0;
    multitapOpen = 0;
    scePadInit(0);
    sceMtapInit();
    if (sceMtapPortOpen(0) == 1) {
        multitapOpen = 1;
        if (sceMtapGetConnection(0) == 1)
            multitapMode = 1;
    }
    for (int i = 0; i < 4; ++i) {
        auto address = reinterpret_cast<uintptr_t>(padBufferStore[i]);
        // Rounds up to the next multiple of 64, e.g. 0x1010 becomes 0x1040.
        address = (address + kPadBufferAlignment - 1) & ~uintptr_t(kPadBufferAlignment - 1);
        pad_dma_buf[i] = reinterpret_cast<uint8_t*>(address);
    }
    GetPads();
}

void GetPads()
{
    // Both layouts' ports are closed before reopening either.
    for (int slot = 0; slot < 4; ++slot) {
        scePadPortClose(0, slot);
        state[slot] = 0;
    }
    scePadPortClose(0, 0);
    scePadPortClose(1, 0);
    // With the multitap, pad i is port 0 slot i; without it, port i slot 0.
    int pads = multitapMode ? 4 : 2;
    for (int i = 0; i < pads; ++i) {
        int port = multitapMode ? 0 : i;
        int slot = multitapMode ? i : 0;
        if (scePadPortOpen(port, slot, pad_dma_buf[i]) == 1) {
            scePadEnterPressMode(port, slot);
            state[i] = 1;
        } else {
            state[i] = 0;
        }
    }
}

void CheckPad()
{
    if (multitapOpen == 1) {
        int connected = sceMtapGetConnection(0) == 1 ? 1 : 0;
        // Only a change in the connection report reopens ports; a pulled multitap forgets pads 3
        // and 4 first.
        if (connected != multitapMode) {
            multitapMode = connected;
            if (!multitapMode)
                forgetMultitapPads();
            GetPads();
        }
    }
    // Without the multitap, words 3 and 4 are not rewritten and keep their values.
    int pads = multitapMode ? 4 : 2;
    for (int i = 0; i < pads; ++i)
        readPad(i, multitapMode ? 0 : i, multitapMode ? i : 0);
    lastControls = thisControls;
    thisControls = controls[0] | controls[1] | controls[2] | controls[3];
    // Runs after the merge, so the viewer sees this pass's edges.
    if (thisGame == kMenuGame && show_fullscreen)
        pictureViewerKeys();
}

uint32_t ControllersPluggedIn()
{
    uint32_t mask = 0;
    // Busy statuses 3 to 5 count too, so a pad changing mode is not dropped.
    for (int i = 0; i < 4; ++i)
        if (status[i] >= 2 && status[i] <= 6)
            mask |= 1u << i;
    return mask;
}
