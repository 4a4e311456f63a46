/*
 * Turns window keyboard events and SDL game controllers into the button words and stick positions
 * of four pads. Key and controller-button events update keyHeld and controllerButtons and append
 * each changed button word to pendingSteps. padWindowRead hands those steps over and clears them,
 * re-tracks controllers, and polls their buttons, triggers and sticks. It then lays the keyboard
 * over pad 1. Controllers are opened or read only after padWindowInit has started SDL's
 * game-controller subsystem; the keyboard works without it.
 */
#include "pad_window.h"

#include <SDL.h>

#include <cstdio>

#include "window.h"

namespace {

// Pad 1's keyboard layout (key positions of a US keyboard). Keep the README's
// table in step with this one.
struct KeyBinding {
    SDL_Scancode key;
    uint16_t button;
};
// Bits from several held keys OR together; L3 and R3 have no key and come only from a controller.
constexpr KeyBinding kKeyboard[] = {
    {SDL_SCANCODE_UP, kPadUp},         {SDL_SCANCODE_DOWN, kPadDown},
    {SDL_SCANCODE_LEFT, kPadLeft},     {SDL_SCANCODE_RIGHT, kPadRight},
    {SDL_SCANCODE_RETURN, kPadStart},  {SDL_SCANCODE_TAB, kPadSelect},
    {SDL_SCANCODE_X, kPadCross},       {SDL_SCANCODE_C, kPadCircle},
    {SDL_SCANCODE_V, kPadTriangle},    {SDL_SCANCODE_Z, kPadSquare},
    {SDL_SCANCODE_Q, kPadL1},          {SDL_SCANCODE_E, kPadR1},
    {SDL_SCANCODE_1, kPadL2},          {SDL_SCANCODE_3, kPadR2},
};

// Keys that push a stick fully in one direction.
struct StickKeys {
    SDL_Scancode up, down, left, right;
};
// Read through keyAxis in padWindowRead: each key sends its axis to an end, 0 or 255.
constexpr StickKeys kLeftStickKeys{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A,
                                   SDL_SCANCODE_D};
constexpr StickKeys kRightStickKeys{SDL_SCANCODE_I, SDL_SCANCODE_K, SDL_SCANCODE_J,
                                    SDL_SCANCODE_L};

struct ControllerBinding {
    SDL_GameControllerButton button;
    uint16_t padButton;
};
// L2 and R2 are absent because SDL reports them as trigger axes, which readController tests
// against kTriggerPressed.
constexpr ControllerBinding kController[] = {
    {SDL_CONTROLLER_BUTTON_A, kPadCross},
    {SDL_CONTROLLER_BUTTON_B, kPadCircle},
    {SDL_CONTROLLER_BUTTON_X, kPadSquare},
    {SDL_CONTROLLER_BUTTON_Y, kPadTriangle},
    {SDL_CONTROLLER_BUTTON_BACK, kPadSelect},
    {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadL1},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadR1},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadL3},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadR3},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
};
// SDL trigger axes run from 0 to 32767; past about half travel a trigger counts as L2 or R2.
constexpr int kTriggerPressed = 16384;

bool started = false;
SDL_GameController* controllers[4] = {};

// Keys and controller buttons as their events left them: a key pressed and
// released within one field is seen here, where the keyboard state polled at
// the field's end would have missed it.
bool keyHeld[SDL_NUM_SCANCODES] = {};
// Each pad's controller bits, set by button events and overwritten by every poll in padWindowRead,
// so a lost button-up event lasts at most until the next read.
uint16_t controllerButtons[4] = {};
PadWindowSteps pendingSteps;

uint16_t keyboardButtons()
{
    uint16_t buttons = 0;
    for (const KeyBinding& b : kKeyboard)
        if (keyHeld[b.key])
            buttons |= b.button;
    return buttons;
}

uint16_t padButtons(int pad) { return uint16_t(controllerButtons[pad] | (pad == 0 ? keyboardButtons() : 0)); }

// Skips a word equal to the last one kept, so an event that changes no button, such as pressing W,
// adds no step. With all kMax slots used, a 17th change overwrites the 16th, keeping the first 15.
void recordStep(int pad)
{
    int& n = pendingSteps.count[pad];
    uint16_t word = padButtons(pad);
    if (n > 0 && pendingSteps.words[pad][n - 1] == word)
        return;
    if (n == PadWindowSteps::kMax)
        pendingSteps.words[pad][n - 1] = word;  // a long backlog keeps its newest state
    else
        pendingSteps.words[pad][n++] = word;
}

// Slot holding the controller with this joystick instance id, or -1 when none does, e.g. a fifth
// controller that got no slot.
int padOfController(SDL_JoystickID id)
{
    for (int i = 0; i < 4; ++i)
        if (controllers[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers[i])) == id)
            return i;
    return -1;
}

// Shifts SDL's axis range -32768..32767 to 0..65535 and keeps the high byte: -32768 gives 0, 0
// gives 128, 32767 gives 255, matching keyAxis's centre of 128.
uint8_t axisPosition(SDL_GameController* c, SDL_GameControllerAxis axis)
{
    return uint8_t((SDL_GameControllerGetAxis(c, axis) + 32768) >> 8);
}

// Keeps each attached controller on the pad it was given; a new one takes
// the lowest free pad.
void trackControllers()
{
    // Unplugged controllers are closed first so their slots are free for the devices found below.
    for (SDL_GameController*& c : controllers)
        if (c && !SDL_GameControllerGetAttached(c)) {
            SDL_GameControllerClose(c);
            c = nullptr;
        }
    int devices = SDL_NumJoysticks();
    for (int d = 0; d < devices; ++d) {
        if (!SDL_IsGameController(d))
            continue;
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(d);
        // Matched by instance id, which stays with the device while it is attached, so a
        // controller already open keeps its pad.
        bool open = false;
        for (SDL_GameController* c : controllers)
            if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id)
                open = true;
        if (open)
            continue;
        // Lowest empty slot; with all four taken the device stays unopened, and a failed open
        // leaves the slot null to be retried on the next read.
        for (SDL_GameController*& c : controllers)
            if (!c) {
                c = SDL_GameControllerOpen(d);
                break;
            }
    }
}

void readController(SDL_GameController* c, HostPadInput& pad)
{
    for (const ControllerBinding& b : kController)
        if (SDL_GameControllerGetButton(c, b.button))
            pad.buttons |= b.padButton;
    if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerPressed)
        pad.buttons |= kPadL2;
    if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerPressed)
        pad.buttons |= kPadR2;
    pad.lx = axisPosition(c, SDL_CONTROLLER_AXIS_LEFTX);
    pad.ly = axisPosition(c, SDL_CONTROLLER_AXIS_LEFTY);
    pad.rx = axisPosition(c, SDL_CONTROLLER_AXIS_RIGHTX);
    pad.ry = axisPosition(c, SDL_CONTROLLER_AXIS_RIGHTY);
}

// Opposite keys cancel: low alone gives 0, high alone 255, neither or both 128.
uint8_t keyAxis(SDL_Scancode low, SDL_Scancode high)
{
    if (keyHeld[low] && !keyHeld[high])
        return 0;
    if (keyHeld[high] && !keyHeld[low])
        return 255;
    return 128;
}

}  // namespace

bool padWindowInit()
{
    // Registered before any early return, so keyboard events arrive even when the controller
    // subsystem fails to start.
    windowAddEventListener(padWindowEvent);
    if (started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::printf("Pads: no game controllers (%s)\n", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

void padWindowEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeats change no state and are dropped; a scancode outside keyHeld would index
        // past it.
        if (event.key.repeat || event.key.keysym.scancode >= SDL_NUM_SCANCODES)
            return;
        keyHeld[event.key.keysym.scancode] = event.type == SDL_KEYDOWN;
        recordStep(0);
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int pad = padOfController(event.cbutton.which);
        if (pad < 0)
            return;
        for (const ControllerBinding& b : kController)
            if (b.button == event.cbutton.button) {
                if (event.type == SDL_CONTROLLERBUTTONDOWN)
                    controllerButtons[pad] |= b.padButton;
                else
                    controllerButtons[pad] &= uint16_t(~b.padButton);
            }
        recordStep(pad);
        return;
    }
    default: return;
    }
}

void padWindowReset()
{
    std::fill(std::begin(keyHeld), std::end(keyHeld), false);
    std::fill(std::begin(controllerButtons), std::end(controllerButtons), uint16_t(0));
    pendingSteps = PadWindowSteps{};
}

void padWindowRead(HostPadsInput& input, PadWindowSteps& steps)
{
    // Steps taken here end at this read's events; the polled input below can differ from the last
    // step.
    steps = pendingSteps;
    pendingSteps = PadWindowSteps{};
    input = HostPadsInput{};
    for (int i = 0; i < 4; ++i)
        input.pad[i].plugged = i == 0;
    if (started) {
        trackControllers();
        for (int i = 0; i < 4; ++i) {
            controllerButtons[i] = 0;
            if (controllers[i]) {
                input.pad[i].plugged = true;
                readController(controllers[i], input.pad[i]);
                controllerButtons[i] = input.pad[i].buttons;
            }
        }
    }
    // The keyboard is pad 1 too; a held key overrides the first controller's stick.
    HostPadInput& pad = input.pad[0];
    pad.buttons |= keyboardButtons();
    struct StickTarget {
        const StickKeys& keys;
        uint8_t& x;
        uint8_t& y;
    };
    StickTarget sticks[] = {{kLeftStickKeys, pad.lx, pad.ly}, {kRightStickKeys, pad.rx, pad.ry}};
    for (StickTarget& s : sticks) {
        uint8_t x = keyAxis(s.keys.left, s.keys.right);
        uint8_t y = keyAxis(s.keys.up, s.keys.down);
        // Only an off-centre key result moves a stick; otherwise the controller's position stays.
        if (x != 128 || y != 128) {
            s.x = x;
            s.y = y;
        }
    }
}
