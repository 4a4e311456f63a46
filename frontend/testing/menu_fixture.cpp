/*
 * Runs the menu for tests as the main loop does: each pass steps MainMenuCPU, then sets
 * TargetSurface to 0, 1 and 2 in turn and draws that surface into the matching layer.
 */
#include "menu_fixture.h"

#include "bonus_clips.h"
#include "menu_frame.h"
#include "menu_handler.h"
#include "shell.h"
#include "text.h"

void MenuFixture::SetUp()
{
    CardFixture::SetUp();
    ResetMediaToPowerOn();
    ResetMenusToPowerOn();
    InitKerning();
    // Each layer is kPitch x kRows zero bytes, the size UpdateMenuFrame is told.
    for (std::vector<uint8_t>& layer : layers)
        layer.assign(size_t(kPitch) * kRows, 0);
}

void MenuFixture::pass(uint32_t controls)
{
    MainMenuCPU(controls);
    for (int i = 0; i < 3; ++i) {
        TargetSurface = uint8_t(i);
        UpdateMenuFrame(layers[i].data(), kPitch, kRows);
    }
}

void MenuFixture::press(uint32_t buttons)
{
    pass(buttons);
    pass(0);
}

void MenuFixture::startMenu(bool autoSave)
{
    EmulatorAutoSave = autoSave ? 1 : 0;
    InitMainMenu();
    toRest();
}

void MenuFixture::toRest()
{
    passUntil([] { return fade >= 45; });
    pass();  // the first pass at rest
}
