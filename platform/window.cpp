/*
 * Keeps one SDL window, renderer and streaming texture in file-wide state for the whole run;
 * windowOpen creates them and giveUp tears them down together after any failed step.
 * windowShowField uploads each picture, draws it stretched over a 640 x 480 logical area and then
 * pumps events. Each event goes to every listener before the close check. Only one open attempt is
 * made per program: after a failure, every other call returns at once because window stays null.
 */
#include "window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "host.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureWidth = 0, textureHeight = 0;
// Set before the first SDL call, so a failed start is not retried on every field.
bool triedToOpen = false;

std::vector<WindowEventListener>& listeners()
{
    static std::vector<WindowEventListener> all;
    return all;
}

// Leaves all three pointers null, which every other function checks in order to act as if
// headless.
void giveUp(const char* what)
{
    std::printf("Window: %s failed (%s), running without a window\n", what, SDL_GetError());
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    texture = nullptr, renderer = nullptr, window = nullptr;
}

}  // namespace

bool windowIsOpen() { return window != nullptr; }

bool windowOpen()
{
    if (window)
        return true;
    if (triedToOpen || hostVideo() != HostVideo::Window)
        return false;
    triedToOpen = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        giveUp("SDL video start");
        return false;
    }
    // With no display server to reach, SDL falls back to a driver that shows
    // nothing: the player would otherwise see no window and no reason.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        std::printf("Window: no display answered (SDL's %s driver): nothing is shown and no keys are read\n", driver);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The television picture is 4:3: 640 x 448 lines shown as 640 x 480.
    window = SDL_CreateWindow("Tolven Arcade Keepsakes", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 960,
                              720, SDL_WINDOW_RESIZABLE);
    if (!window) {
        giveUp("window creation");
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        giveUp("renderer creation");
        return false;
    }
    // Keeps the picture 4:3 at any window size; a 448-line picture is stretched to the 480 logical
    // lines.
    SDL_RenderSetLogicalSize(renderer, 640, 480);
    return true;
}

void windowShowField(const uint32_t* picture, int width, int height)
{
    if (!window)
        return;
    // A failed creation leaves texture null with the new size recorded, so the next field tries
    // again.
    if (!texture || width != textureWidth || height != textureHeight) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        textureWidth = width, textureHeight = height;
    }
    if (texture) {
        SDL_UpdateTexture(texture, nullptr, picture, width * 4);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    windowPumpEvents();
}

void windowPumpEvents()
{
    if (!window)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Listeners run before the close check, so they see the closing event too.
        for (WindowEventListener listener : listeners())
            listener(event);
        // Closing the window is the console's power switch.
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
            hostPowerOff(0);
    }
}

void windowAddEventListener(WindowEventListener listener)
{
    // The same function registered twice is kept once, so it is never called twice for one event.
    for (WindowEventListener l : listeners())
        if (l == listener)
            return;
    listeners().push_back(listener);
}
