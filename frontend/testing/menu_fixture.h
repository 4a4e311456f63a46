// Test fixture for the menus: the card fixture's folders and units at
// power-on, every menu unit at power-on, and passes of the menu as the main
// loop runs them (the menu step, then its three surfaces drawn).
#pragma once
#include <cstdint>
#include <vector>

#include "card_fixture.h"

class MenuFixture : public CardFixture {
protected:
    void SetUp() override;

public:
    // One pass: MainMenuCPU with `controls`, then surfaces 0, 1 and 2 drawn.
    void pass(uint32_t controls = 0);
    // Presses `buttons` for one pass and releases them for the next.
    void press(uint32_t buttons);
    // InitMainMenu with the auto-save switch as given, then passes until the
    // menu rests (fade 45).
    void startMenu(bool autoSave);
    void toRest();
    // Passes until `done` or `limit` passes; returns the passes run.
    template <typename Done>
    int passUntil(Done done, int limit = 1000)
    {
        int n = 0;
        while (n < limit && !done()) {
            pass();
            ++n;
        }
        return n;
    }

    // The three menu surfaces (1024 x 512, 8-bit).
    std::vector<uint8_t> layers[3];
    static constexpr int kPitch = 1024, kRows = 512;
    uint8_t at(int layer, int x, int y) const { return layers[layer][size_t(y) * kPitch + size_t(x)]; }
};
