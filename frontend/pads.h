// Pads and control words.
//
// Up to four pads are read once per pass (CheckPad), on the two ports or on
// the four slots of a multitap in port 1, and each pad becomes one 32-bit
// control word in the front end's own layout (ControlBits) plus the raw
// positions of its two sticks. Every consumer reads these words, never the
// pad library. While the menu shows a picture full-screen, CheckPad also pans
// and zooms it.
#pragma once
#include <cstdint>

// The bits of one control word.
enum ControlBits : uint32_t {
    ControlStart = 0x10,
    ControlSelect = 0x20,
    ControlUp = 0x40,
    ControlDown = 0x80,
    ControlLeft = 0x100,
    ControlRight = 0x200,
    ControlLeftStickUp = 0x400,
    ControlLeftStickDown = 0x800,
    ControlLeftStickLeft = 0x1000,
    ControlLeftStickRight = 0x2000,
    ControlRightStickUp = 0x4000,
    ControlRightStickDown = 0x8000,
    ControlRightStickLeft = 0x10000,
    ControlRightStickRight = 0x20000,
    ControlCross = 0x40000,
    ControlCircle = 0x80000,
    ControlTriangle = 0x100000,
    ControlSquare = 0x200000,
    ControlL1 = 0x400000,
    ControlR1 = 0x800000,
    ControlL2 = 0x1000000,
    ControlR2 = 0x2000000,
};

// Control word of pad 1 to 4.
extern uint32_t controls[4];
// Stick positions, 0 to 255 with 128 = centre: entry 2i is pad i's left
// stick, 2i + 1 its right stick.
extern uint16_t xaxis[8];
extern uint16_t yaxis[8];
// The pad library's last reported state of each pad (0 disconnected,
// 1 searching, 2 and 6 ready, 7 error, other values busy).
extern int32_t status[4];
// 0 no pad (or port not opened); 1 port opened or pad just found, main mode
// still to be set; 2 analog mode requested.
extern int32_t state[4];
// 1 when the multitap port could be opened.
extern int32_t multitapOpen;
// 1 while a multitap is connected: the four pads are its slots; 0: the pads
// are port 1 and port 2, slot 1.
extern int32_t multitapMode;
// One 256-byte, 64-byte-aligned receive buffer per pad.
extern uint8_t* pad_dma_buf[4];
// OR of the four control words in the previous pass and in this pass.
extern uint32_t lastControls;
extern uint32_t thisControls;

// Start-up: pad and multitap libraries, receive buffers, opens the pads.
void InitPad();
// Closes and reopens every pad port, with or without the multitap.
void GetPads();
// Reads all pads once and rebuilds the control words.
void CheckPad();
// Bit i set when pad i + 1 is plugged in (its status is 2 to 6).
uint32_t ControllersPluggedIn();

// Pad state at power-on (every value above zeroed, sticks centred); tests.
void PadsPowerOn();
