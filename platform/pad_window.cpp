#include "pad_window.h"

#include <SDL.h>

#include <cstdio>

namespace {

// Pad 1's keyboard layout (key positions of a US keyboard). Keep the README's
// table in step with this one.
struct KeyBinding {
    SDL_Scancode key;
    uint16_t button;
};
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
constexpr StickKeys kLeftStickKeys{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A,
                                   SDL_SCANCODE_D};
constexpr StickKeys kRightStickKeys{SDL_SCANCODE_I, SDL_SCANCODE_K, SDL_SCANCODE_J,
                                    SDL_SCANCODE_L};

struct ControllerBinding {
    SDL_GameControllerButton button;
    uint16_t padButton;
};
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
constexpr int kTriggerPressed = 16384;

bool started = false;
SDL_GameController* controllers[4] = {};

uint8_t axisPosition(SDL_GameController* c, SDL_GameControllerAxis axis)
{
    return uint8_t((SDL_GameControllerGetAxis(c, axis) + 32768) >> 8);
}

uint8_t keyAxis(const Uint8* keys, SDL_Scancode low, SDL_Scancode high)
{
    if (keys[low] && !keys[high])
        return 0;
    if (keys[high] && !keys[low])
        return 255;
    return 128;
}

// Keeps each attached controller on the pad it was given; a new one takes
// the lowest free pad.
void trackControllers()
{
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
        bool open = false;
        for (SDL_GameController* c : controllers)
            if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id)
                open = true;
        if (open)
            continue;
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

}  // namespace

bool padWindowInit()
{
    if (started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::printf("Pads: no game controllers (%s)\n", SDL_GetError());
        return false;
    }
    started = true;
    return true;
}

void padWindowRead(HostPadsInput& input)
{
    input = HostPadsInput{};
    for (int i = 0; i < 4; ++i)
        input.pad[i].plugged = i == 0;
    if (started) {
        trackControllers();
        for (int i = 0; i < 4; ++i)
            if (controllers[i]) {
                input.pad[i].plugged = true;
                readController(controllers[i], input.pad[i]);
            }
    }
    // The keyboard is pad 1 too; a held key overrides the first controller's stick.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (!keys)
        return;
    HostPadInput& pad = input.pad[0];
    for (const KeyBinding& b : kKeyboard)
        if (keys[b.key])
            pad.buttons |= b.button;
    struct StickTarget {
        const StickKeys& keys;
        uint8_t& x;
        uint8_t& y;
    };
    StickTarget sticks[] = {{kLeftStickKeys, pad.lx, pad.ly}, {kRightStickKeys, pad.rx, pad.ry}};
    for (StickTarget& s : sticks) {
        uint8_t x = keyAxis(keys, s.keys.left, s.keys.right);
        uint8_t y = keyAxis(keys, s.keys.up, s.keys.down);
        if (x != 128 || y != 128) {
            s.x = x;
            s.y = y;
        }
    }
}
